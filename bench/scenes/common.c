/*
 * Holds the table of scenes that the runner lists and searches by name, and the helpers that
 * scenes share for projection, random numbers, the test picture and lit arrays. The helpers that
 * call GL change the current context, so they must run after the backend has opened. The generator
 * keeps its state in the caller's variable, so a scene that starts from a fixed seed gets a
 * repeatable sequence.
 */
#include <GL/gl.h>
#include <math.h>
#include <string.h>

#include "scenes.h"

extern const BenchScene bench_gears, bench_textured, bench_fill, bench_mesh, bench_blend, bench_lines, bench_arrays,
    bench_triangles;
extern const BenchScene bench_classic_lit, bench_classic_text, bench_classic_texture;
extern const BenchScene bench_sprites, bench_fog;

/* The runner's list command prints the scenes in this order. A new scene needs an extern
   declaration above and an entry here; the count follows from the array's size. */
const BenchScene *const bench_scenes[] = {
    &bench_gears,           &bench_textured, &bench_fill,      &bench_mesh,        &bench_blend,
    &bench_lines,           &bench_arrays,   &bench_triangles, &bench_classic_lit, &bench_classic_text,
    &bench_classic_texture, &bench_sprites,  &bench_fog};
const int bench_scene_count = (int)(sizeof bench_scenes / sizeof bench_scenes[0]);

/* Compares names in table order with strcmp, so name must not be NULL and case matters. */
const BenchScene *bench_scene_find(const char *name) {
  for (int k = 0; k < bench_scene_count; k++)
    if (strcmp(bench_scenes[k]->name, name) == 0) return bench_scenes[k];
  return NULL;
}

/* Multiplies the current matrix, so select the projection stack and load the identity first.
   Dividing by 360 halves the angle: 50 degrees with znear 1 gives top = tan(25 degrees), about
   0.466. */
void bench_perspective(float fovy_degrees, float aspect, float znear, float zfar) {
  const double top = znear * tan(fovy_degrees * 3.14159265358979 / 360.0);
  glFrustum(-top * aspect, top * aspect, -top, top, znear, zfar);
}

/* A 32-bit linear congruential generator; the top 24 bits make the float,
   so the value is exact and the same on every build. */
float bench_random(unsigned *state) {
  *state = *state * 1664525u + 1013904223u;
  return (float)(*state >> 8) * (1.0f / 16777216.0f);
}

/* 8 x 8 tiles of 32 texels, each in its own colour with a soft diagonal
   shade, separated by darker joints two texels wide.  Channels stay within
   16..239, so no texel is the no-draw colour (pure magenta). */
void bench_texture_image(unsigned char *rgb, int variant) {
  for (int y = 0; y < 256; y++) {
    for (int x = 0; x < 256; x++) {
      /* For x = 40, y = 70, variant 2 the tile is 2 * 8 + 1 + 22 = 39, whose base colour is 63,
         69, 117; the shade then adds 14 to each channel. */
      const int tile = (y >> 5) * 8 + (x >> 5) + variant * 11;
      const int shade = ((x & 31) + (y & 31)) * 2;
      const int joint = (x & 31) < 2 || (y & 31) < 2;
      int c[3] = {60 + (tile * 37) % 120, 60 + (tile * 71) % 120, 60 + (tile * 23) % 120};
      for (int k = 0; k < 3; k++) {
        c[k] += shade / 2;
        if (joint) c[k] /= 2;
        if (c[k] < 16) c[k] = 16;
        /* The brightest sum is 179 + 62 = 241, so this limit does take effect. */
        if (c[k] > 239) c[k] = 239;
        rgb[(y * 256 + x) * 3 + k] = (unsigned char)c[k];
      }
    }
  }
}

void bench_begin_flat_frame(void) {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void bench_lit_colour_arrays(const float light_position[4], const float *vertices, const float *normals,
                             const float *colours) {
  /* GL transforms the position by the model-view matrix current at this call, so load the wanted
     matrix beforehand. */
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  /* GL keeps the pointers and reads the arrays when drawing, so they must outlive the draw calls. */
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glNormalPointer(GL_FLOAT, 0, normals);
  glColorPointer(3, GL_FLOAT, 0, colours);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
}

/* Lighting, colour material and the depth test stay enabled. */
void bench_disable_colour_arrays(void) {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
}
