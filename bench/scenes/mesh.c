/*
 * Mesh: a lit, smooth-shaded torus of 50 000 triangles sent in immediate
 * mode every frame (strips of one normal and one vertex call per vertex),
 * turning, with the depth test and back-face culling on.
 */
#include <GL/gl.h>
#include <math.h>

#include "scenes.h"

#define RINGS 250 /* around the big circle */
#define SIDES 100 /* around the tube */

static float aspect;
/* The torus' points and normals, computed once: the frame measures the
   library, not the sine function. */
static float point[RINGS + 1][SIDES + 1][3], normal[RINGS + 1][SIDES + 1][3];

static void mesh_setup(int width, int height) {
  static const GLfloat light[4] = {-2.0f, 3.0f, 6.0f, 0.0f};
  static const GLfloat colour[4] = {0.9f, 0.6f, 0.2f, 1.0f};
  const float big = 1.0f, tube = 0.42f;
  aspect = (float)width / (float)height;
  for (int i = 0; i <= RINGS; i++) {
    const float a = 6.2831853f * (float)(i % RINGS) / RINGS;
    for (int j = 0; j <= SIDES; j++) {
      /* a wavy tube, so that the shading varies along the ring too */
      const float b = 6.2831853f * (float)(j % SIDES) / SIDES;
      const float r = tube * (1.0f + 0.12f * sinf(7.0f * a));
      normal[i][j][0] = cosf(b) * cosf(a);
      normal[i][j][1] = cosf(b) * sinf(a);
      normal[i][j][2] = sinf(b);
      point[i][j][0] = (big + r * cosf(b)) * cosf(a);
      point[i][j][1] = (big + r * cosf(b)) * sinf(a);
      point[i][j][2] = r * sinf(b);
    }
  }
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
}

static void mesh_draw(int frame) {
  glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  bench_perspective(45.0f, aspect, 1.0f, 20.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -4.2f);
  glRotatef(60.0f + 0.7f * (float)frame, 1.0f, 0.0f, 0.0f);
  glRotatef(1.1f * (float)frame, 0.0f, 0.0f, 1.0f);
  for (int i = 0; i < RINGS; i++) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j <= SIDES; j++) {
      glNormal3fv(normal[i][j]);
      glVertex3fv(point[i][j]);
      glNormal3fv(normal[i + 1][j]);
      glVertex3fv(point[i + 1][j]);
    }
    glEnd();
  }
}

const BenchScene bench_mesh = {"mesh", "a lit torus of 50 000 triangles in immediate mode", mesh_setup, mesh_draw,
                               NULL};
