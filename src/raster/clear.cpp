// Clearing the depth and colour buffers of a frame (the clear commands are
// in context/clear_commands.cpp).
#include "private.h"
#include "raster/pixel.h"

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

}  // extern "C"
