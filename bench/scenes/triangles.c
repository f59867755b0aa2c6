/*
 * Triangles: a lit torus of 40 000 independent triangles (three vertices
 * each, nothing shared) drawn with one glDrawArrays(GL_TRIANGLES) from
 * vertex, normal and colour arrays; the colour array drives the material
 * (GL_COLOR_MATERIAL).  With one vertex per triangle corner the frame is
 * bound by vertex work, not by pixels.
 */
#include <GL/gl.h>
#include <math.h>
#include <stdlib.h>

#include "scenes.h"

#define RINGS 200
#define SIDES 100
/* Two triangles for each of the 200 x 100 cells, 40 000 in all. */
#define TRIANGLES (2 * RINGS * SIDES)

static float *vertices, *normals, *colours;
static float aspect;

/* Writes one vertex, its normal and its colour. The remainders wrap i = RINGS and j = SIDES back
   to 0, so the seam closes on identical coordinates. Normals have unit length and GL_NORMALIZE is
   not enabled here, so a scale added to the drawing would change the lighting. The colours stay
   within 0.1 to 0.9. */
static void torus_point(int i, int j, float *v, float *n, float *c) {
  const float a = 6.2831853f * (float)(i % RINGS) / RINGS, b = 6.2831853f * (float)(j % SIDES) / SIDES;
  const float big = 1.0f, tube = 0.45f;
  n[0] = cosf(b) * cosf(a), n[1] = cosf(b) * sinf(a), n[2] = sinf(b);
  v[0] = (big + tube * cosf(b)) * cosf(a), v[1] = (big + tube * cosf(b)) * sinf(a), v[2] = tube * sinf(b);
  c[0] = 0.5f + 0.4f * sinf(3.0f * a), c[1] = 0.5f + 0.4f * cosf(2.0f * b), c[2] = 0.6f - 0.3f * sinf(a + b);
}

static void triangles_setup(int width, int height) {
  static const GLfloat light[4] = {-1.0f, 2.0f, 4.0f, 0.0f};
  /* Cell offsets of two triangles that share the diagonal from (0, 0) to (1, 1), both
     counter-clockwise from outside as culling requires. */
  static const int corner[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  /* Three corners of three floats per triangle: 360 000 floats in each array. */
  const size_t floats = (size_t)TRIANGLES * 3 * 3;
  aspect = (float)width / (float)height;
  vertices = malloc(floats * sizeof(float));
  normals = malloc(floats * sizeof(float));
  colours = malloc(floats * sizeof(float));
  /* On a failed allocation the arrays stay disabled; drawing then only clears the frame, and
     cleanup frees whatever was obtained. */
  if (!vertices || !normals || !colours) return;
  size_t at = 0;
  for (int i = 0; i < RINGS; i++) {
    for (int j = 0; j < SIDES; j++) {
      for (int k = 0; k < 6; k++, at += 3)
        torus_point(i + corner[k][0], j + corner[k][1], vertices + at, normals + at, colours + at);
    }
  }
  bench_lit_colour_arrays(light, vertices, normals, colours);
  glEnable(GL_CULL_FACE);
}

static void triangles_draw(int frame) {
  glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!vertices || !normals || !colours) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  bench_perspective(45.0f, aspect, 1.0f, 20.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -4.0f);
  glRotatef(50.0f + 0.6f * (float)frame, 1.0f, 0.0f, 0.0f);
  glRotatef(0.9f * (float)frame, 0.0f, 0.0f, 1.0f);
  /* The count is in vertices, not triangles: 120 000. */
  glDrawArrays(GL_TRIANGLES, 0, TRIANGLES * 3);
}

static void triangles_cleanup(void) {
  /* Comes before the frees, so that no enabled array points at released memory. */
  bench_disable_colour_arrays();
  free(vertices);
  free(normals);
  free(colours);
  vertices = normals = colours = NULL;
}

const BenchScene bench_triangles = {"triangles", "a lit torus of 40 000 independent triangles from one glDrawArrays",
                                    triangles_setup, triangles_draw, triangles_cleanup};
