/*
 * Marbec: the exported lower layers.
 *
 * Command handlers, pipeline stages, texture objects and image utilities,
 * diagnostics and the built-in font.  Applications may drive these directly;
 * most programs need only GL/gl.h and the frame-buffer calls.
 */
#ifndef MARBEC_LOWLEVEL_H
#define MARBEC_LOWLEVEL_H

#include <marbec/context.h>
#include <marbec/export.h>
#include <marbec/opcodes.h>
#include <marbec/zbuffer.h>
#include <marbec/zmath.h>
#include <stdint.h>

MBC_BEGIN_C

/* Command handlers: one per opcode, each takes a pointer to word 0 of its record. */
#define MBC_OP_DECLARE(name, length, operands) MBC_API void glop##name(GLParam *p);
MBC_OPCODES(MBC_OP_DECLARE, MBC_OP_IGNORE_OPERAND, MBC_OP_IGNORE_OPERAND)
#undef MBC_OP_DECLARE

/* Diagnostics */
MBC_API void mbc_warning(const char *format, ...) MBC_PRINTF(1, 2);
MBC_API void mbc_trace(const char *format, ...) MBC_PRINTF(1, 2);
MBC_API void mbc_fixme(const char *format, ...) MBC_PRINTF(1, 2);
MBC_API MBC_NORETURN void gl_fatal_error(const char *format, ...) MBC_PRINTF(1, 2);
MBC_API void gl_print_matrix(const float *m);

/* Selection and feedback, for callers that clip and place primitives
 * themselves; both act only in their render mode.  gl_add_select adds a hit
 * with depths 0 .. 2^32 - 1; gl_add_feedback writes a token and its vertices
 * (three for GL_POLYGON_TOKEN, two for the line tokens, one otherwise) or the
 * pass-through value. */
MBC_API void gl_add_select(unsigned int zmin, unsigned int zmax);
MBC_API void gl_add_feedback(float token, GLVertex *v1, GLVertex *v2, GLVertex *v3, float passthrough_token_value);

/* Lighting */
MBC_API void gl_enable_disable_light(int light, int enable);
MBC_API void gl_shade_vertex(GLVertex *v);

/* Primitive drawing */
MBC_API void gl_draw_point(GLVertex *p0);
MBC_API void gl_draw_line(GLVertex *p1, GLVertex *p2);
MBC_API void gl_draw_triangle(GLVertex *p0, GLVertex *p1, GLVertex *p2);
MBC_API void gl_draw_triangle_fill(GLVertex *p0, GLVertex *p1, GLVertex *p2);
MBC_API void gl_draw_triangle_line(GLVertex *p0, GLVertex *p1, GLVertex *p2);
MBC_API void gl_draw_triangle_point(GLVertex *p0, GLVertex *p1, GLVertex *p2);
/* A triangle in clip coordinates to the selection or feedback recorder
 * (clipped, culled, then recorded by the render mode; nothing in GL_RENDER) */
MBC_API void gl_draw_triangle_select(GLVertex *p0, GLVertex *p1, GLVertex *p2);
MBC_API void gl_draw_triangle_feedback(GLVertex *p0, GLVertex *p1, GLVertex *p2);

/* Texture objects */
MBC_API GLTexture *alloc_texture(int h);
MBC_API void glInitTextures(void);

/* Image utilities: RGB sources are 3 bytes per pixel, rows without padding. */
MBC_API void gl_convertRGB_to_8A8R8G8B(uint32_t *pixmap, unsigned char *rgb, int xsize, int ysize);
MBC_API void gl_convertRGB_to_5R6G5B(uint16_t *pixmap, unsigned char *rgb, int xsize, int ysize);
MBC_API void gl_resizeImageNoInterpolate(unsigned char *dest, int xsize_dest, int ysize_dest, unsigned char *src,
                                         int xsize_src, int ysize_src);
MBC_API void gl_resizeImage(unsigned char *dest, int xsize_dest, int ysize_dest, unsigned char *src, int xsize_src,
                            int ysize_src);

/* The built-in 8 x 8 font: 8 row bytes per glyph, bit 0 the leftmost pixel. */
MBC_API extern const unsigned char font8x8_basic[256][8];

MBC_END_C

#endif
