// Image utilities: RGB converters to 32-bit and 16-bit pixels, and two image
// resizers (nearest pixel and bilinear) over 3-byte RGB images.
//
// Pixel counts and byte offsets are computed in 64-bit unsigned arithmetic:
// any product of two int sizes (times 3) fits, so none can overflow.
#include <algorithm>

#include "private.h"

namespace {

// The number of pixels of an xsize x ysize image, 0 when the product is not
// positive.
uint64_t pixel_count(int xsize, int ysize) {
  const int64_t n = int64_t{xsize} * ysize;
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

// Byte offset of pixel (x, y) in an RGB image xsize pixels wide.
size_t rgb_offset(int x, int y, int xsize) {
  return static_cast<size_t>((static_cast<uint64_t>(y) * static_cast<uint64_t>(xsize) + static_cast<uint64_t>(x)) * 3u);
}

// The bilinear resizer's running coordinate split into its pixel index
// (clamped into the image, as rounding in the running sum may overshoot) and
// its fraction in 1/65536.
struct Sample {
  int index;
  int frac;
};

Sample split(float v, int size) {
  const int index = std::clamp(mbc::trunc_to<int>(v), 0, size - 1);
  const float below = std::floor(v);
  const int frac = std::clamp(mbc::trunc_to<int>((v - below) * 65536.0f), 0, 65535);
  return {index, frac};
}

// One destination pixel of the bilinear resizer: two triangles over the four
// neighbours, the one next to p00 when xf + yf <= 65536 (the tie included).
void blend_pixel(unsigned char *d, const unsigned char *p00, const unsigned char *p10, const unsigned char *p01,
                 const unsigned char *p11, int xf, int yf) {
  // The shifts are arithmetic, so the weighted sums round toward minus infinity.
  if (xf + yf <= 65536) {
    for (int k = 0; k < 3; k++) {
      d[k] = static_cast<unsigned char>(p00[k] + (((p10[k] - p00[k]) * xf + (p01[k] - p00[k]) * yf) >> 16));
    }
  } else {
    for (int k = 0; k < 3; k++) {
      d[k] = static_cast<unsigned char>(p11[k] +
                                        (((p10[k] - p11[k]) * (65536 - yf) + (p01[k] - p11[k]) * (65536 - xf)) >> 16));
    }
  }
}

}  // namespace

extern "C" {

void gl_convertRGB_to_8A8R8G8B(uint32_t *pixmap, unsigned char *rgb, int xsize, int ysize) {
  const uint64_t n = pixel_count(xsize, ysize);
  for (uint64_t i = 0; i < n; i++, rgb += 3) {
    pixmap[i] = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | uint32_t{rgb[2]};
  }
}

// 5-6-5: the low bits of each channel are dropped.
void gl_convertRGB_to_5R6G5B(uint16_t *pixmap, unsigned char *rgb, int xsize, int ysize) {
  const uint64_t n = pixel_count(xsize, ysize);
  for (uint64_t i = 0; i < n; i++, rgb += 3) {
    pixmap[i] = static_cast<uint16_t>(((rgb[0] & 0xF8u) << 8) | ((rgb[1] & 0xFCu) << 3) | (rgb[2] >> 3));
  }
}

// Steps through the source in 16.16 fixed point.  The increment is the
// truncated quotient src * 65536 / dest; for int sizes the exact integer
// division gives the same value as a floating-point division truncated, and
// being a floor it keeps every index at most size - 1.  An image with no
// pixels, source or destination, is not touched.
void gl_resizeImageNoInterpolate(unsigned char *dest, int xsize_dest, int ysize_dest, unsigned char *src, int xsize_src,
                                 int ysize_src) {
  if (xsize_dest <= 0 || ysize_dest <= 0 || xsize_src <= 0 || ysize_src <= 0) return;
  const int64_t x1inc = int64_t{xsize_src} * 65536 / xsize_dest;
  const int64_t y1inc = int64_t{ysize_src} * 65536 / ysize_dest;
  int64_t y1 = 0;
  for (int j = 0; j < ysize_dest; j++, y1 += y1inc) {
    const int sy = static_cast<int>(y1 >> 16);
    int64_t x1 = 0;
    for (int i = 0; i < xsize_dest; i++, x1 += x1inc, dest += 3) {
      const unsigned char *s = src + rgb_offset(static_cast<int>(x1 >> 16), sy, xsize_src);
      dest[0] = s[0];
      dest[1] = s[1];
      dest[2] = s[2];
    }
  }
}

// The increments make the first and last destination pixels land on the first
// and last source pixels; the coordinates are running float sums.  A
// destination size of 1 keeps its coordinate at 0.  Neighbours beyond the last
// column or row are replaced by the last pixel inside the image.
void gl_resizeImage(unsigned char *dest, int xsize_dest, int ysize_dest, unsigned char *src, int xsize_src,
                    int ysize_src) {
  if (xsize_dest <= 0 || ysize_dest <= 0 || xsize_src <= 0 || ysize_src <= 0) return;
  const float x1inc = xsize_dest > 1 ? static_cast<float>(xsize_src - 1) / static_cast<float>(xsize_dest - 1) : 0.0f;
  const float y1inc = ysize_dest > 1 ? static_cast<float>(ysize_src - 1) / static_cast<float>(ysize_dest - 1) : 0.0f;
  float y1 = 0.0f;
  for (int j = 0; j < ysize_dest; j++, y1 += y1inc) {
    const Sample y = split(y1, ysize_src);
    const int y_next = std::min(y.index + 1, ysize_src - 1);
    float x1 = 0.0f;
    for (int i = 0; i < xsize_dest; i++, x1 += x1inc, dest += 3) {
      const Sample x = split(x1, xsize_src);
      const int x_next = std::min(x.index + 1, xsize_src - 1);
      blend_pixel(dest, src + rgb_offset(x.index, y.index, xsize_src), src + rgb_offset(x_next, y.index, xsize_src),
                  src + rgb_offset(x.index, y_next, xsize_src), src + rgb_offset(x_next, y_next, xsize_src), x.frac,
                  y.frac);
    }
  }
}

}  // extern "C"
