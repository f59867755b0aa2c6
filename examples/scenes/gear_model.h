/*
 * The gear model shared by the showcase scene (examples/scenes/gears.c) and
 * the benchmark scene (bench/scenes/gears.c).  It uses OpenGL 1.x calls only,
 * so it compiles against either renderer's <GL/gl.h>.
 */
#ifndef MARBEC_GEAR_MODEL_H
#define MARBEC_GEAR_MODEL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Emits one gear around the z axis, centred on z = 0: a hole of radius
   `hole`, `teeth` teeth between radius `root` and `tip`, `width` thick.
   Flat faces are flat shaded with one normal each, the wall of the hole is
   smooth; the shade model is left at GL_SMOOTH. */
void gear_model(float hole, float root, float tip, float width, int teeth);

#ifdef __cplusplus
}
#endif

#endif
