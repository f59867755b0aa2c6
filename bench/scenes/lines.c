/*
 * Lines and points: 1 200 colour-ramped line segments in a turning star,
 * a closed curve of 2 000 segments, 6 000 single-pixel points and 400
 * points of four pixels square, with the depth test off and no blending.
 */
#include <GL/gl.h>
#include <math.h>

#include "scenes.h"

#define SEGMENTS 1200
#define CURVE 2000
#define POINTS 6000
#define BIG_POINTS 400

/* The first POINTS entries are drawn one pixel wide, the remaining BIG_POINTS four pixels wide. */
static float dots[POINTS + BIG_POINTS][5]; /* x, y, r, g, b */

static void lines_setup(int width, int height) {
  (void)width;
  (void)height;
  /* A fixed seed gives the same dots in each run. The order of the calls below is part of the
     picture: the first value is about 0.5372, which puts the first x at about 0.073. */
  unsigned seed = 777u;
  for (int k = 0; k < POINTS + BIG_POINTS; k++) {
    dots[k][0] = 1.96f * bench_random(&seed) - 0.98f;
    dots[k][1] = 1.96f * bench_random(&seed) - 0.98f;
    for (int c = 2; c < 5; c++) dots[k][c] = 0.3f + 0.7f * bench_random(&seed);
  }
  glShadeModel(GL_SMOOTH);
}

static void lines_draw(int frame) {
  bench_begin_flat_frame();

  const float turn = 0.01f * (float)frame;
  glBegin(GL_LINES);
  for (int k = 0; k < SEGMENTS; k++) {
    const float a = turn + 6.2831853f * (float)k / SEGMENTS;
    /* The remainders vary the radii from line to line: inner runs from 0.05 to about 0.136, outer
       from 0.55 to about 0.919, inside the view volume's edge at 1. */
    const float inner = 0.05f + 0.1f * (float)(k % 7) / 7.0f, outer = 0.55f + 0.4f * (float)(k % 13) / 13.0f;
    glColor3f(1.0f, 0.3f, 0.1f);
    glVertex2f(inner * cosf(a), inner * sinf(a));
    glColor3f(0.1f, 0.4f + 0.5f * (float)(k % 5) / 5.0f, 1.0f);
    glVertex2f(outer * cosf(3.0f * a + 0.5f), outer * sinf(2.0f * a));
  }
  glEnd();

  glBegin(GL_LINE_LOOP);
  /* The loop stops one short of a full turn because GL_LINE_LOOP joins the last vertex to the
     first. */
  for (int k = 0; k < CURVE; k++) {
    const float a = 6.2831853f * (float)k / CURVE;
    glColor3f(0.5f + 0.5f * sinf(a * 3.0f), 0.9f, 0.5f + 0.5f * cosf(a * 2.0f));
    glVertex2f(0.97f * sinf(5.0f * a + turn), 0.97f * cosf(4.0f * a));
  }
  glEnd();

  glBegin(GL_POINTS);
  for (int k = 0; k < POINTS; k++) {
    glColor3f(dots[k][2], dots[k][3], dots[k][4]);
    glVertex2f(dots[k][0], dots[k][1]);
  }
  glEnd();
  /* The size cannot change between glBegin and glEnd, hence a second batch. */
  glPointSize(4.0f);
  glBegin(GL_POINTS);
  for (int k = POINTS; k < POINTS + BIG_POINTS; k++) {
    glColor3f(dots[k][2], dots[k][3], dots[k][4]);
    glVertex2f(dots[k][0], dots[k][1]);
  }
  glEnd();
  /* Point size outlasts the frame; without this the next frame's small dots would be four pixels
     wide. */
  glPointSize(1.0f);
}

const BenchScene bench_lines = {"lines", "1 200 lines, a curve and 6 400 points", lines_setup, lines_draw, NULL};
