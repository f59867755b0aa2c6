/*
 * A lit, textured cube in perspective.  The texture is made here: a checker
 * of warm and cool tiles with a bright border, 64 x 64 RGB, which the library
 * scales to its 256 x 256 texture.
 */
#include "scenes.h"

static GLuint cube_texture;

/* Fills size * size texels row by row; the border is two texels wide and wins over the tiles. */
static void make_texture(unsigned char *rgb, int size) {
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      unsigned char *p = rgb + 3 * (y * size + x);
      const int border = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
      /* Tiles are 8 texels wide and alternate by parity: x = 10, y = 3 gives 1 + 0, odd, so the
         warm 230, 140, 40; x = 10, y = 11 gives 2, so the cool one. */
      const int tile = ((x / 8) + (y / 8)) & 1;
      p[0] = (unsigned char)(border ? 255 : tile ? 230 : 40);
      p[1] = (unsigned char)(border ? 240 : tile ? 140 : 90);
      p[2] = (unsigned char)(border ? 200 : tile ? 40 : 200);
    }
  }
}

static void cube_setup(void) {
  static unsigned char rgb[64 * 64 * 3];
  static const float light_pos[4] = {-2.0f, 3.0f, 4.0f, 0.0f};
  static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  make_texture(rgb, 64);
  glGenTextures(1, &cube_texture);
  glBindTexture(GL_TEXTURE_2D, cube_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glEnable(GL_TEXTURE_2D);
  /* A light position is transformed by the modelview matrix current at this call. Setup runs
     before cube_draw loads its rotations, so the light stays put while the cube turns. The w of 0
     makes it a direction, not a point. */
  glLightfv(GL_LIGHT0, GL_POSITION, light_pos);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
  glEnable(GL_DEPTH_TEST);
  /* Back faces are dropped, so the corner order in cube_draw decides which sides are seen. */
  glEnable(GL_CULL_FACE);
}

/* Sends one quad and must be called between glBegin(GL_QUADS) and glEnd. The normal stays current
   for all four corners, so the face is lit as flat, and corner k takes texture corner k. */
static void face(float nx, float ny, float nz, const float v[4][3]) {
  static const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glNormal3f(nx, ny, nz);
  for (int k = 0; k < 4; k++) {
    glTexCoord2f(st[k][0], st[k][1]);
    glVertex3f(v[k][0], v[k][1], v[k][2]);
  }
}

static void cube_draw(int frame) {
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  glClearColor(0.15f, 0.15f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  /* The aspect comes from the viewport, so the cube keeps its shape if the scene size changes. */
  scene_perspective(45.0f, (float)vp[2] / (float)vp[3], 1.0f, 20.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f);
  /* The turn about y acts on the vertices first, then the tilt about x. Frame 10 tilts by 55
     degrees and turns by 85. */
  glRotatef(25.0f + 3.0f * (float)frame, 1.0f, 0.0f, 0.0f);
  glRotatef(35.0f + 5.0f * (float)frame, 0.0f, 1.0f, 0.0f);

  const float s = 1.0f;
  /* Corners run counter-clockwise seen from outside, the default front side; reversing a row would
     make culling remove that face. */
  const float faces[6][4][3] = {
      {{-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}},      /* +z */
      {{s, -s, -s}, {-s, -s, -s}, {-s, s, -s}, {s, s, -s}},  /* -z */
      {{s, -s, s}, {s, -s, -s}, {s, s, -s}, {s, s, s}},      /* +x */
      {{-s, -s, -s}, {-s, -s, s}, {-s, s, s}, {-s, s, -s}},  /* -x */
      {{-s, s, s}, {s, s, s}, {s, s, -s}, {-s, s, -s}},      /* +y */
      {{-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {-s, -s, s}},  /* -y */
  };
  /* Same order as faces. The modelview only rotates and moves, so these unit normals keep their
     length and lighting needs no GL_NORMALIZE. */
  const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  glBegin(GL_QUADS);
  for (int f = 0; f < 6; f++) face(normals[f][0], normals[f][1], normals[f][2], faces[f]);
  glEnd();
}

static void cube_cleanup(void) { glDeleteTextures(1, &cube_texture); }

const Scene scene_cube = {"cube", "lit, textured cube in perspective", 320, 240, cube_setup, cube_draw, cube_cleanup};
