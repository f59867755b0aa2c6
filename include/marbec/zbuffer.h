/*
 * Marbec: the frame buffer and the scan converters.
 *
 * A pixel is 0x00RRGGBB in a 32-bit word; depth is 16 bits, larger is nearer.
 * Pixel (x, y) is word y * xsize + x of pbuf and of zbuf; row 0 is the top.
 */
#ifndef MARBEC_ZBUFFER_H
#define MARBEC_ZBUFFER_H

#include <marbec/export.h>
#include <stdint.h>

/* Only mode 3 (32-bit pixels) is supported by ZB_open. */
#define ZB_MODE_RGBA 3

/*
 * A screen-space vertex.  x, y are whole pixels; z is depth with 14 fraction
 * bits (depth value = z >> 14); s and t are the texel column with 11 and the
 * texel row with 19 fraction bits; r, g, b are 8.16 fixed point (channel in
 * bits 16..23).  sz and tz are scratch written by the textured fillers.
 */
typedef struct {
  int x, y, z;
  int s, t;
  int r, g, b;
  float sz, tz;
} ZBufferPoint;

typedef struct {
  uint16_t *zbuf;
  uint32_t *pbuf;
  uint32_t *current_texture;
  float pointsize;
  int blendeq;
  int sfactor;
  int dfactor;
  int enable_blend;
  int xsize; /* always a multiple of 4 */
  int ysize;
  int linesize; /* bytes per colour row: 4 * xsize */
  int depth_test;
  int depth_write;
  unsigned char frame_buffer_allocated;
  unsigned char draw_magenta; /* non-zero: magenta texels are drawn; 0: they are holes */
  /*
   * The comparison of the depth test: 0 passes a depth value at least the
   * stored one; otherwise a GL_ depth function comparing the new depth value
   * with the stored one as the buffer holds them (larger is nearer), so
   * GL_GREATER passes only what is strictly nearer.
   */
  int depth_func;
} ZBuffer;

MBC_BEGIN_C

MBC_API ZBuffer *ZB_open(int xsize, int ysize, int mode, void *frame_buffer);
MBC_API void ZB_close(ZBuffer *zb);
MBC_API void ZB_resize(ZBuffer *zb, void *frame_buffer, int xsize, int ysize);
MBC_API void ZB_copyFrameBuffer(ZBuffer *zb, void *buf, int linesize);
MBC_API void ZB_clear(ZBuffer *zb, int clear_z, int z, int clear_color, int r, int g, int b);
MBC_API uint32_t pxReverse32(uint32_t x);

MBC_API void ZB_plot(ZBuffer *zb, ZBufferPoint *p);
MBC_API void ZB_line(ZBuffer *zb, ZBufferPoint *p1, ZBufferPoint *p2);
MBC_API void ZB_line_z(ZBuffer *zb, ZBufferPoint *p1, ZBufferPoint *p2);

MBC_API void ZB_fillTriangleFlat(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2);
MBC_API void ZB_fillTriangleFlatNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2);
MBC_API void ZB_fillTriangleSmooth(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2);
MBC_API void ZB_fillTriangleSmoothNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2);
MBC_API void ZB_setTexture(ZBuffer *zb, uint32_t *texture);
MBC_API void ZB_fillTriangleMappingPerspective(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2);
MBC_API void ZB_fillTriangleMappingPerspectiveNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1,
                                                      ZBufferPoint *p2);

MBC_END_C

#endif
