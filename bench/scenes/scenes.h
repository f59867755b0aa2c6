/*
 * Benchmark and reference scenes.  Each scene is written once against the
 * plain OpenGL 1.x interface of <GL/gl.h> and compiled twice: against this
 * library and against another off-screen renderer, each behind its backend
 * (backend.h).  A scene uses only calls and states that mean the same thing
 * in both: strides of 0, texture coordinates within 0..1, nearest texels of
 * 256 x 256 RGB images without the no-draw colour, the default depth test,
 * no alpha, blend factors of one and zero; the sprites and fog scenes add
 * source alpha, the alpha factors, RGBA textures and fog, which Marbec draws
 * as the other renderer does under OpenGL's conventions
 * (MARBEC_CONVENTIONS=opengl).  The classic_* scenes are written
 * as GLUT-era programs are, with the calls those programs use; each says
 * which of them it relies on.
 */
#ifndef BENCH_SCENES_H
#define BENCH_SCENES_H

#include <stddef.h>

typedef struct {
  const char *name;
  const char *title;
  /* Once after the context is made, for a frame of width x height pixels
     (the viewport already covers it); builds lists, textures, arrays. */
  void (*setup)(int width, int height);
  /* One frame; the frame number animates the scene. */
  void (*draw)(int frame);
  /* Before the context is released; may be NULL. */
  void (*cleanup)(void);
} BenchScene;

extern const BenchScene *const bench_scenes[];
extern const int bench_scene_count;

/* The scene of that name, or NULL. */
const BenchScene *bench_scene_find(const char *name);

/* Helpers shared by the scenes. */
/* Clears colour (to black) and depth, and loads the identity on the
   projection and model-view stacks, leaving the model-view stack current. */
void bench_begin_flat_frame(void);
void bench_perspective(float fovy_degrees, float aspect, float znear, float zfar);
/* A deterministic generator (the same sequence on every build): returns a
   float in [0, 1). */
float bench_random(unsigned *state);
/* Lit geometry coloured by colour material, from three arrays of x, y, z
   floats: light 0 at light_position, lighting, colour material, the depth
   test, smooth shading, and the vertex, normal and colour arrays enabled. */
void bench_lit_colour_arrays(const float light_position[4], const float *vertices, const float *normals,
                             const float *colours);
/* Disables the three arrays again. */
void bench_disable_colour_arrays(void);
/* Fills rgb (256 * 256 * 3 bytes) with a tiled test picture that never holds
   the no-draw colour; variant changes the palette. */
void bench_texture_image(unsigned char *rgb, int variant);

#endif
