/*
 * Textured: a floor that runs far into the distance under a turning cube,
 * both textured in perspective (nearest texels, modulated by the vertex
 * colour), with the depth test and back-face culling on.  The floor is a
 * grid of quads whose texture coordinates together span 0..1 once.
 */
#include <GL/gl.h>
#include <stdlib.h>

#include "scenes.h"

#define FLOOR_CELLS 6

static GLuint textures[2];
static float aspect;

static void load_texture(GLuint name, int variant) {
  unsigned char *rgb = malloc(256 * 256 * 3);
  if (!rgb) return;
  bench_texture_image(rgb, variant);
  glBindTexture(GL_TEXTURE_2D, name);
  /* The default minifying filter needs mipmaps, and only level 0 is uploaded, so the texture would
     be incomplete without this. */
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  /* glTexImage2D has read the pixels by the time it returns, so the buffer can go. */
  free(rgb);
}

static void textured_setup(int width, int height) {
  aspect = (float)width / (float)height;
  glGenTextures(2, textures);
  load_texture(textures[0], 0);
  load_texture(textures[1], 1);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

/* Lays the floor in the plane y = 0, from z = 2, behind the eye, to z = -40. Corners run
   counter-clockwise seen from above; reversing them would let back-face culling remove the floor. */
static void floor_grid(void) {
  const float x0 = -8.0f, x1 = 8.0f, z0 = 2.0f, z1 = -40.0f;
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  for (int j = 0; j < FLOOR_CELLS; j++) {
    for (int i = 0; i < FLOOR_CELLS; i++) {
      /* Cell i = 3, j = 1 spans u 0.5 to 0.667 and v 0.167 to 0.333, so x runs from 0 to 2.667 and
         z from -5 to -12. Neighbours compute their shared edge from the same fraction, which
         leaves no cracks. */
      const float u0 = (float)i / FLOOR_CELLS, u1 = (float)(i + 1) / FLOOR_CELLS;
      const float v0 = (float)j / FLOOR_CELLS, v1 = (float)(j + 1) / FLOOR_CELLS;
      const float xa = x0 + (x1 - x0) * u0, xb = x0 + (x1 - x0) * u1;
      const float za = z0 + (z1 - z0) * v0, zb = z0 + (z1 - z0) * v1;
      glTexCoord2f(u0, v0);
      glVertex3f(xa, 0.0f, za);
      glTexCoord2f(u1, v0);
      glVertex3f(xb, 0.0f, za);
      glTexCoord2f(u1, v1);
      glVertex3f(xb, 0.0f, zb);
      glTexCoord2f(u0, v1);
      glVertex3f(xa, 0.0f, zb);
    }
  }
  glEnd();
}

/* A unit cube centred on the origin, each face counter-clockwise from
   outside, tinted a little differently. */
static void cube(void) {
  /* Corners lie at plus and minus 1, so an edge is 2 long before the caller's scaling. */
  static const float corner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  /* Each row indexes corner in the same order as tex, so the first corner named gets texture
     coordinate (0, 0). Changing a row's order can flip its winding and have the face culled. */
  static const int face[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6}, {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
  static const float tint[6][3] = {{1.0f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.8f}, {0.8f, 1.0f, 0.8f},
                                   {0.8f, 0.8f, 1.0f}, {1.0f, 1.0f, 0.7f}, {0.7f, 1.0f, 1.0f}};
  static const float tex[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  glBegin(GL_QUADS);
  for (int f = 0; f < 6; f++) {
    glColor3f(tint[f][0], tint[f][1], tint[f][2]);
    for (int k = 0; k < 4; k++) {
      glTexCoord2f(tex[k][0], tex[k][1]);
      glVertex3fv(corner[face[f][k]]);
    }
  }
  glEnd();
}

static void textured_draw(int frame) {
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  bench_perspective(60.0f, aspect, 1.0f, 100.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  /* Lowers the world by 2, which puts the eye 2 above the floor. The cube's translation below adds
     to this one, so its centre ends at y = 0.2, z = -7 relative to the eye. */
  glTranslatef(0.0f, -2.0f, 0.0f);

  glBindTexture(GL_TEXTURE_2D, textures[0]);
  floor_grid();

  glBindTexture(GL_TEXTURE_2D, textures[1]);
  glTranslatef(0.0f, 2.2f, -7.0f);
  glRotatef(1.5f * (float)frame + 20.0f, 0.0f, 1.0f, 0.0f);
  /* The call nearest the drawing acts on the vertices first: the cube is scaled, tilted by this
     fixed angle, then turned about the vertical axis by the frame's angle. */
  glRotatef(25.0f, 1.0f, 0.0f, 0.3f);
  glScalef(1.6f, 1.6f, 1.6f);
  cube();
}

static void textured_cleanup(void) { glDeleteTextures(2, textures); }

const BenchScene bench_textured = {"textured", "a textured floor and cube in perspective", textured_setup,
                                   textured_draw, textured_cleanup};
