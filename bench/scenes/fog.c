/*
 * Fog: a lit, smooth-shaded landscape of 40 000 triangles (a height field
 * in strips, immediate mode) running into linear fog, the camera gliding
 * over it, with the depth test and back-face culling on.
 */
#include <GL/gl.h>
#include <math.h>

#include "scenes.h"

#define CELLS 140

static float aspect;
/* One more point than cells in both directions, because a strip reads row i + 1 as well as row i. */
static float height_at[CELLS + 1][CELLS + 1], normal_at[CELLS + 1][CELLS + 1][3];

static void fog_setup(int width, int height) {
  static const GLfloat light[4] = {-1.0f, 3.0f, 2.0f, 0.0f};
  static const GLfloat fog_colour[4] = {0.6f, 0.65f, 0.7f, 1.0f};
  static const GLfloat ground[4] = {0.35f, 0.6f, 0.25f, 1.0f};
  aspect = (float)width / (float)height;
  for (int i = 0; i <= CELLS; i++)
    for (int j = 0; j <= CELLS; j++)
      height_at[i][j] = 0.6f * sinf(0.21f * (float)i) * cosf(0.17f * (float)j) + 0.25f * sinf(0.6f * (float)(i + j));
  /* A second pass, since a normal needs the heights of neighbours on both sides. At the borders
     the index stays on the edge point, which keeps the reads inside the array. */
  for (int i = 0; i <= CELLS; i++) {
    for (int j = 0; j <= CELLS; j++) {
      const float dx = height_at[i < CELLS ? i + 1 : i][j] - height_at[i > 0 ? i - 1 : i][j];
      const float dz = height_at[i][j < CELLS ? j + 1 : j] - height_at[i][j > 0 ? j - 1 : j];
      /* 0.4 is the width of two cells of 0.2, and 0.16 its square. Dividing by len gives unit
         normals, which lighting needs here because GL_NORMALIZE is not enabled. */
      const float len = sqrtf(dx * dx + 0.16f + dz * dz);
      normal_at[i][j][0] = -dx / len;
      normal_at[i][j][1] = 0.4f / len;
      normal_at[i][j][2] = -dz / len;
    }
  }
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, ground);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, fog_colour);
  /* Fog grows linearly with distance: at 16 the ground keeps (28 - 16) / 24 = half of its own
     colour. */
  glFogf(GL_FOG_START, 4.0f);
  glFogf(GL_FOG_END, 28.0f);
  glEnable(GL_FOG);
}

static void fog_draw(int frame) {
  const float step = 0.2f;
  /* Must equal the fog colour set in fog_setup, or the fully fogged ground would stand out against
     the background. */
  glClearColor(0.6f, 0.65f, 0.7f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  bench_perspective(55.0f, aspect, 0.5f, 40.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(12.0f, 1.0f, 0.0f, 0.0f);
  /* Centres the 28 units of width on the camera. The offset in z runs from -1 to -2.98 over 100
     frames, then starts again. */
  glTranslatef(-0.5f * CELLS * step, -2.0f, -1.0f - 0.02f * (float)(frame % 100));
  for (int i = 0; i < CELLS; i++) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j <= CELLS; j++) {
      /* Row i comes before row i + 1 so that the triangles wind counter-clockwise seen from above;
         swapping the pair would get the ground culled. */
      glNormal3fv(normal_at[i][j]);
      glVertex3f(step * (float)i, height_at[i][j], -step * (float)j);
      glNormal3fv(normal_at[i + 1][j]);
      glVertex3f(step * (float)(i + 1), height_at[i + 1][j], -step * (float)j);
    }
    glEnd();
  }
}

const BenchScene bench_fog = {"fog", "a lit landscape of 40 000 triangles in linear fog", fog_setup, fog_draw, NULL};
