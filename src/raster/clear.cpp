// Clearing the depth and colour buffers, and the clear commands.
#include "command/record.h"
#include "private.h"

using mbc::View;

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A clear runs once per frame over the whole frame, so it is worth wide
// stores: a depth that repeats one byte (0, the only depth glClear writes)
// is a block fill, any other depth and the colour rows are written sixteen
// bytes at a time where the build has SSE2, the remainder value by value.
void fill_depth(uint16_t *d, size_t count, uint16_t depth) {
  if ((depth & 0xFF) == depth >> 8) {
    std::memset(d, depth & 0xFF, count * sizeof *d);
    return;
  }
  size_t k = 0;
#if defined(__SSE2__)
  const __m128i eight = _mm_set1_epi16(static_cast<short>(depth));
  for (; k + 8 <= count; k += 8) _mm_storeu_si128(reinterpret_cast<__m128i *>(d + k), eight);
#endif
  for (; k < count; k++) d[k] = depth;
}

void fill_row(uint32_t *p, size_t count, uint32_t pixel) {
  size_t k = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
  for (; k + 4 <= count; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i *>(p + k), four);
#endif
  for (; k < count; k++) p[k] = pixel;
}

}  // namespace

extern "C" {

void ZB_clear(ZBuffer *zb, int clear_z, int z, int clear_color, int r, int g, int b) {
  const size_t count = static_cast<size_t>(zb->xsize) * static_cast<size_t>(zb->ysize);
  if (clear_z) fill_depth(zb->zbuf, count, static_cast<uint16_t>(z));
  if (clear_color) {
    const uint32_t pixel = static_cast<uint32_t>((r & 0xFF0000) | ((g >> 8) & 0xFF00) | ((b >> 16) & 0xFF));
    auto *row = reinterpret_cast<unsigned char *>(zb->pbuf);
    for (int y = 0; y < zb->ysize; y++)
      fill_row(reinterpret_cast<uint32_t *>(row + static_cast<size_t>(zb->linesize) * static_cast<size_t>(y)),
               static_cast<size_t>(zb->xsize), pixel);
  }
}

// A depth clear always writes 0, the farthest depth; clear_depth is only kept.
// With the scissor test on, only the scissor box is cleared.
// Each colour component, clamped to [0, 1] (NaN counts as 0), becomes
// floor(255 * c) in 8.16 form; the product with 0xFF0000 is exact in double.
void glopClear(GLParam *p) {
  const View<OP_Clear> r{p};
  GLContext &c = gl_ctx;
  const int mask = r.mask();
  int rgb[3];
  for (int k = 0; k < 3; k++) {
    rgb[k] = mbc::trunc_to<int32_t>(static_cast<double>(mbc::clamp01(c.clear_color.v[k])) * 16711680.0);
  }
  const mbc::DrawRect rect = mbc::drawing_rect(c);
  if (!mbc::covers_frame(rect, *c.zb)) {
    mbc::clear_rect(*c.zb, rect, mask & GL_DEPTH_BUFFER_BIT, mask & GL_COLOR_BUFFER_BIT, rgb[0], rgb[1], rgb[2]);
    return;
  }
  ZB_clear(c.zb, mask & GL_DEPTH_BUFFER_BIT, 0, mask & GL_COLOR_BUFFER_BIT, rgb[0], rgb[1], rgb[2]);
}

void glopClearColor(GLParam *p) {
  V4 &cc = gl_ctx.clear_color;
  for (int k = 0; k < 4; k++) cc.v[k] = p[1 + k].f;
}

void glopClearDepth(GLParam *p) { gl_ctx.clear_depth = View<OP_ClearDepth>(p).depth(); }

}  // extern "C"
