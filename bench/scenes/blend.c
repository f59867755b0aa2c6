/*
 * Blend: 400 smooth-shaded triangles of dim colours added to each other
 * (GL_ONE, GL_ONE, GL_FUNC_ADD) with the depth test off, so that the frame
 * reads back at every pixel they cover and saturates where many overlap.
 * The triangles are separate: none shares an edge with another, because
 * Marbec draws the pixels of a shared edge for both triangles, which
 * additive blending would count twice.
 */
#include <GL/gl.h>

#include "scenes.h"

#define TRIANGLES 400

static float vertex[TRIANGLES][3][2], colour[TRIANGLES][3][3];

static void blend_setup(int width, int height) {
  (void)width;
  (void)height;
  unsigned seed = 12345u;
  for (int t = 0; t < TRIANGLES; t++) {
    const float cx = 1.8f * bench_random(&seed) - 0.9f, cy = 1.8f * bench_random(&seed) - 0.9f;
    const float size = 0.1f + 0.3f * bench_random(&seed);
    for (int k = 0; k < 3; k++) {
      vertex[t][k][0] = cx + size * (2.0f * bench_random(&seed) - 1.0f);
      vertex[t][k][1] = cy + size * (2.0f * bench_random(&seed) - 1.0f);
      for (int c = 0; c < 3; c++) colour[t][k][c] = 0.25f * bench_random(&seed);
    }
  }
  glShadeModel(GL_SMOOTH);
  glBlendFunc(GL_ONE, GL_ONE);
  glBlendEquation(GL_FUNC_ADD);
  glEnable(GL_BLEND);
}

static void blend_draw(int frame) {
  bench_begin_flat_frame();
  glRotatef(0.5f * (float)frame, 0.0f, 0.0f, 1.0f);
  glScalef(0.9f, 0.9f, 1.0f);
  glBegin(GL_TRIANGLES);
  for (int t = 0; t < TRIANGLES; t++) {
    for (int k = 0; k < 3; k++) {
      glColor3fv(colour[t][k]);
      glVertex2f(vertex[t][k][0], vertex[t][k][1]);
    }
  }
  glEnd();
}

const BenchScene bench_blend = {"blend", "400 triangles added together", blend_setup, blend_draw, NULL};
