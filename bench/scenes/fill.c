/*
 * Fill: ten smooth-shaded layers that each cover the whole frame, drawn from
 * the farthest to the nearest with the depth test on, so that every layer
 * passes the test and writes colour and depth at every pixel: ten times the
 * frame in pixel work per frame, nearly nothing else.  The projection is the
 * identity; each layer is one quad on the edges of the view volume, tilted a
 * little in depth, and never meets another.
 */
#include <GL/gl.h>

#include "scenes.h"

#define LAYERS 10

static void fill_setup(int width, int height) {
  (void)width;
  (void)height;
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
}

static void fill_draw(int frame) {
  bench_begin_flat_frame();

  const float phase = (float)(frame % 64) / 64.0f;
  glBegin(GL_QUADS);
  for (int k = 0; k < LAYERS; k++) {
    /* from z = 0.9 (far) to z = -0.9 (near), tilted by +-0.05 */
    const float z = 0.9f - 0.18f * (float)k, tilt = 0.05f * (phase - 0.5f);
    const float c = (float)k / (LAYERS - 1);
    glColor3f(c, 0.2f + 0.6f * phase, 1.0f - c);
    glVertex3f(-1.0f, -1.0f, z - tilt);
    glColor3f(1.0f - c, c, 0.5f);
    glVertex3f(1.0f, -1.0f, z);
    glColor3f(0.9f, 0.9f - 0.8f * c, 0.1f + 0.8f * phase);
    glVertex3f(1.0f, 1.0f, z + tilt);
    glColor3f(0.3f * c, 0.6f, 0.9f * c);
    glVertex3f(-1.0f, 1.0f, z);
  }
  glEnd();
}

const BenchScene bench_fill = {"fill", "ten full-frame smooth layers, far to near", fill_setup, fill_draw, NULL};
