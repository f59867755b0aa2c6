// Clearing the depth and colour buffers, and the clear commands.
#include "command/record.h"
#include "context/runtime.h"
#include "private.h"
#include "raster/pixel.h"

using mbc::View;

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

template <class T>
bool bytes_equal(T v) {
  for (size_t k = 1; k < sizeof v; k++)
    if (((v >> (8 * k)) & 0xFF) != (v & 0xFF)) return false;
  return true;
}

#if defined(__SSE2__)
__m128i broadcast(uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
__m128i broadcast(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
#endif

// A clear runs once per frame over the whole frame, so it is worth the
// fastest stores: a value whose bytes are all equal (depth 0, the only depth
// glClear writes, and a black colour) is a block fill; any other value is
// written sixteen bytes at a time to aligned addresses where the build has
// SSE2, four stores per step, and value by value at the unaligned ends.
template <class T>
void fill(T *p, size_t count, T value) {
  if (bytes_equal(value)) {
    std::memset(p, value & 0xFF, count * sizeof *p);
    return;
  }
  size_t k = 0;
#if defined(__SSE2__)
  constexpr size_t kPerStore = 16 / sizeof(T);
  for (; k < count && reinterpret_cast<uintptr_t>(p + k) % 16 != 0; k++) p[k] = value;
  const __m128i v = broadcast(value);
  for (; k + 4 * kPerStore <= count; k += 4 * kPerStore) {
    auto *at = reinterpret_cast<__m128i *>(p + k);
    _mm_store_si128(at, v);
    _mm_store_si128(at + 1, v);
    _mm_store_si128(at + 2, v);
    _mm_store_si128(at + 3, v);
  }
  for (; k + kPerStore <= count; k += kPerStore) _mm_store_si128(reinterpret_cast<__m128i *>(p + k), v);
#endif
  for (; k < count; k++) p[k] = value;
}

}  // namespace

extern "C" {

void ZB_clear(ZBuffer *zb, int clear_z, int z, int clear_color, int r, int g, int b) {
  if (zb->xsize <= 0 || zb->ysize <= 0) return;  // an empty frame has no buffers
  const size_t count = static_cast<size_t>(zb->xsize) * static_cast<size_t>(zb->ysize);
  if (clear_z) fill(zb->zbuf, count, static_cast<uint16_t>(z));
  if (!clear_color) return;
  const uint32_t pixel = mbc::pack_rgb(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
  const size_t width = static_cast<size_t>(zb->xsize), stride = static_cast<size_t>(zb->linesize);
  // Rows that follow each other without a gap are one fill.
  if (stride == width * sizeof(uint32_t)) {
    fill(zb->pbuf, count, pixel);
    return;
  }
  auto *row = reinterpret_cast<unsigned char *>(zb->pbuf);
  for (int y = 0; y < zb->ysize; y++)
    fill(reinterpret_cast<uint32_t *>(row + stride * static_cast<size_t>(y)), width, pixel);
}

// A native depth clear always writes 0, the farthest depth, and
// clear_depth is only kept; under OpenGL's conventions it writes the word of
// window depth clear_depth, (1 - d) x 65535 rounded, as the viewport
// transform stores depths.  With the scissor test on, only the scissor box is
// cleared.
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
  const int depth =
      mbc::opengl_conventions() ? mbc::trunc_to<int32_t>((1.0 - mbc::clamp01(c.clear_depth)) * 65535.0 + 0.5) : 0;
  const mbc::DrawRect rect = mbc::drawing_rect(c);
  if (!mbc::covers_frame(rect, *c.zb)) {
    mbc::clear_rect(*c.zb, rect, mask & GL_DEPTH_BUFFER_BIT, mask & GL_COLOR_BUFFER_BIT, rgb[0], rgb[1], rgb[2],
                    static_cast<uint16_t>(depth));
    return;
  }
  ZB_clear(c.zb, mask & GL_DEPTH_BUFFER_BIT, depth, mask & GL_COLOR_BUFFER_BIT, rgb[0], rgb[1], rgb[2]);
}

void glopClearColor(GLParam *p) {
  V4 &cc = gl_ctx.clear_color;
  for (int k = 0; k < 4; k++) cc.v[k] = p[1 + k].f;
}

void glopClearDepth(GLParam *p) { gl_ctx.clear_depth = View<OP_ClearDepth>(p).depth(); }

}  // extern "C"
