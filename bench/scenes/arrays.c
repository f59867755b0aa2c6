/*
 * Arrays: a lit terrain of 160 x 120 cells (38 400 triangles) drawn from
 * client vertex, normal and colour arrays with glDrawArrays, one triangle
 * strip per row; the colour array drives the material (GL_COLOR_MATERIAL).
 * Strides are 0 (tightly packed floats), which both libraries read alike.
 */
#include <GL/gl.h>
#include <math.h>
#include <stdlib.h>

#include "scenes.h"

#define CELLS_X 160
#define CELLS_Z 120
/* Each of the CELLS_X + 1 grid columns gives two vertices, so a row's strip has 322 vertices and
   makes 320 triangles. */
#define STRIP (2 * (CELLS_X + 1))

static float *vertices, *normals, *colours;
static float aspect;

static float height_at(float x, float z) {
  return 0.35f * sinf(1.3f * x) * cosf(1.1f * z) + 0.15f * sinf(3.1f * x + 2.0f * z) + 0.05f * cosf(7.0f * z - x);
}

/* The normal is (-dx, 1, -dz) scaled to unit length, with the slopes taken as central differences
   of height_at over 2 * e. */
static void terrain_point(int i, int j, float *v, float *n, float *c) {
  const float x = -4.0f + 8.0f * (float)i / CELLS_X, z = -3.0f + 6.0f * (float)j / CELLS_Z, e = 0.01f;
  const float y = height_at(x, z);
  const float dx = (height_at(x + e, z) - height_at(x - e, z)) / (2 * e);
  const float dz = (height_at(x, z + e) - height_at(x, z - e)) / (2 * e);
  const float len = sqrtf(dx * dx + 1.0f + dz * dz);
  v[0] = x, v[1] = y, v[2] = z;
  n[0] = -dx / len, n[1] = 1.0f / len, n[2] = -dz / len;
  /* The three wave amplitudes sum to 0.55, which keeps h within 0 to 1; y = 0 gives h = 0.5 and
     the colour (0.55, 0.55, 0.35). */
  const float h = (y + 0.55f) / 1.1f; /* 0 in the valleys, 1 on the peaks */
  c[0] = 0.2f + 0.7f * h, c[1] = 0.7f - 0.3f * h, c[2] = 0.2f + 0.6f * h * h;
}

static void arrays_setup(int width, int height) {
  static const GLfloat light[4] = {1.0f, 2.0f, 1.5f, 0.0f};
  const size_t floats = (size_t)CELLS_Z * STRIP * 3;
  aspect = (float)width / (float)height;
  vertices = malloc(floats * sizeof(float));
  normals = malloc(floats * sizeof(float));
  colours = malloc(floats * sizeof(float));
  /* Draw repeats this test and then only clears the frame; cleanup can still free whichever blocks
     were obtained. */
  if (!vertices || !normals || !colours) return;
  for (int j = 0; j < CELLS_Z; j++) {
    for (int i = 0; i <= CELLS_X; i++) {
      for (int k = 0; k < 2; k++) {
        /* Index in floats: j = 1, i = 2, k = 1 gives (322 + 4 + 1) * 3 = 981. Rows shared by two
           strips are stored twice. */
        const size_t at = ((size_t)j * STRIP + 2 * i + k) * 3;
        terrain_point(i, j + 1 - k, vertices + at, normals + at, colours + at);
      }
    }
  }
  bench_lit_colour_arrays(light, vertices, normals, colours);
}

static void arrays_draw(int frame) {
  glClearColor(0.6f, 0.7f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!vertices || !normals || !colours) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  bench_perspective(50.0f, aspect, 1.0f, 30.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, -0.3f, -7.0f);
  glRotatef(35.0f, 1.0f, 0.0f, 0.0f);
  /* Applied to the vertices first, so the terrain spins about its own vertical axis before being
     tilted and moved back. */
  glRotatef(0.8f * (float)frame, 0.0f, 1.0f, 0.0f);
  /* The start offset counts vertices, not floats; one call per row keeps triangles from joining
     the end of a row to the next. */
  for (int j = 0; j < CELLS_Z; j++) glDrawArrays(GL_TRIANGLE_STRIP, j * STRIP, STRIP);
}

static void arrays_cleanup(void) {
  bench_disable_colour_arrays();
  free(vertices);
  free(normals);
  free(colours);
  /* Cleared pointers make a later draw skip the freed arrays. */
  vertices = normals = colours = NULL;
}

const BenchScene bench_arrays = {"arrays", "a lit terrain from vertex arrays", arrays_setup, arrays_draw,
                                 arrays_cleanup};
