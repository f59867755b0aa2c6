// Test support for the scan converters: a bare frame buffer (no context),
// image comparison that prints a character grid on failure, and plain
// reference models of the per-pixel rules.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "private.h"

namespace rastertest {

// A frame buffer from ZB_open with the settings glInit would give it,
// cleared to black and depth 0.
class Frame {
 public:
  explicit Frame(int w = 16, int h = 16) : zb(ZB_open(w, h, ZB_MODE_RGBA, nullptr)) {
    zb->pointsize = 1.0f;
    zb->blendeq = GL_FUNC_ADD;
    zb->sfactor = GL_ONE;
    zb->dfactor = GL_ZERO;
    zb->enable_blend = 0;
    zb->depth_test = 0;
    zb->depth_write = 1;
    ZB_clear(zb, 1, 0, 1, 0, 0, 0);
  }
  ~Frame() { ZB_close(zb); }
  Frame(const Frame &) = delete;
  Frame &operator=(const Frame &) = delete;

  int w() const { return zb->xsize; }
  int h() const { return zb->ysize; }
  uint32_t &pixel(int x, int y) { return zb->pbuf[y * zb->xsize + x]; }
  uint16_t &depth(int x, int y) { return zb->zbuf[y * zb->xsize + x]; }
  std::vector<uint32_t> image() const { return {zb->pbuf, zb->pbuf + zb->xsize * zb->ysize}; }
  std::vector<uint16_t> depths() const { return {zb->zbuf, zb->zbuf + zb->xsize * zb->ysize}; }
  void fill(uint32_t c) {
    for (int k = 0; k < w() * h(); k++) zb->pbuf[k] = c;
  }

  ZBuffer *zb;
};

// Compares two images of w x h values.  On a mismatch the message shows
// the frame as a grid: '.' equal to bg in both, '#' equal and drawn, 'X'
// different; then the first differing values.
template <typename T>
::testing::AssertionResult same_image(const std::vector<T> &actual, const std::vector<T> &expected, int w, T bg = 0) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::ostringstream grid, list;
  int listed = 0;
  for (int y = 0; y < static_cast<int>(actual.size()) / w; y++) {
    grid << '\n';
    for (int x = 0; x < w; x++) {
      const T a = actual[y * w + x], e = expected[y * w + x];
      grid << (a != e ? 'X' : a == bg ? '.' : '#');
      if (a != e && listed++ < 8)
        list << "\n  (" << x << "," << y << ") actual 0x" << std::hex << +a << " expected 0x" << +e << std::dec;
    }
  }
  return ::testing::AssertionFailure() << grid.str() << list.str();
}

// Which pixels differ from bg, as a grid ('#' drawn, '.' not).
inline std::string drawn(const Frame &f, uint32_t bg = 0) {
  std::string s = "\n";
  for (int y = 0; y < f.h(); y++) {
    for (int x = 0; x < f.w(); x++) s += f.zb->pbuf[y * f.w() + x] == bg ? '.' : '#';
    s += '\n';
  }
  return s;
}

// The pixels that differ from 0, as a set of (x, y).
using PixelSet = std::set<std::pair<int, int>>;

inline PixelSet drawn_set(const Frame &f) {
  PixelSet s;
  for (int y = 0; y < f.h(); y++)
    for (int x = 0; x < f.w(); x++)
      if (f.zb->pbuf[y * f.w() + x] != 0) s.insert({x, y});
  return s;
}

inline ZBufferPoint pt(int x, int y, int z = 0, int r = 0, int g = 0, int b = 0, int s = 0, int t = 0) {
  ZBufferPoint p{};
  p.x = x;
  p.y = y;
  p.z = z;
  p.s = s;
  p.t = t;
  p.r = r;
  p.g = g;
  p.b = b;
  return p;
}

// Plain restatements of the per-pixel rules, written for clarity.
namespace ref {

inline uint32_t pack(int r, int g, int b) {
  return (static_cast<uint32_t>(r) & 0xFF0000u) | ((static_cast<uint32_t>(g) >> 8) & 0xFF00u) |
         ((static_cast<uint32_t>(b) >> 16) & 0xFFu);
}

// s holds three 24-bit source terms; d is the frame-buffer pixel.
inline uint32_t blend(const uint32_t s_in[3], uint32_t d_pixel, int sfactor, int dfactor, int eq) {
  const uint32_t d_in[3] = {d_pixel & 0xFF0000u, (d_pixel << 8) & 0xFF0000u, (d_pixel << 16) & 0xFF0000u};
  int32_t out[3];
  for (int c = 0; c < 3; c++) {
    int32_t s = static_cast<int32_t>(s_in[c]), d = static_cast<int32_t>(d_in[c]);
    if (sfactor == GL_ZERO)
      s = 0;
    else if (sfactor == GL_ONE_MINUS_SRC_COLOR)
      s = 0xFFFFFF - s;
    if (dfactor == GL_ZERO)
      d = 0;
    else if (dfactor == GL_ONE_MINUS_DST_COLOR)
      d = 0xFFFFFF - d;
    int32_t v;
    if (eq == GL_FUNC_SUBTRACT) {
      v = s - d;
      if (v < 0) v = 0;
    } else if (eq == GL_FUNC_REVERSE_SUBTRACT) {
      v = d - s;
      if (v < 0) v = 0;
    } else {
      v = s + d;
      if (v > 0xFFFFFF) v = 0xFFFFFF;
    }
    out[c] = v;
  }
  return (static_cast<uint32_t>(out[0]) & 0xFF0000u) | ((static_cast<uint32_t>(out[1]) >> 8) & 0xFF00u) |
         (static_cast<uint32_t>(out[2]) >> 16);
}

inline uint32_t blend_pixel(uint32_t src_pixel, uint32_t d, int sf, int df, int eq) {
  const uint32_t s[3] = {src_pixel & 0xFF0000u, (src_pixel << 8) & 0xFF0000u, (src_pixel << 16) & 0xFF0000u};
  return blend(s, d, sf, df, eq);
}

inline uint32_t blend_rgb(int r, int g, int b, uint32_t d, int sf, int df, int eq) {
  const uint32_t s[3] = {static_cast<uint32_t>(r) & 0xFFFFFFu, static_cast<uint32_t>(g) & 0xFFFFFFu,
                         static_cast<uint32_t>(b) & 0xFFFFFFu};
  return blend(s, d, sf, df, eq);
}

inline uint32_t light(uint32_t texel, uint32_t r, uint32_t g, uint32_t b) {
  return (((((texel >> 16) & 0xFF) * r) >> 8) & 0xFF0000) | (((((texel >> 8) & 0xFF) * g) >> 16) & 0xFF00) |
         (((texel & 0xFF) * b) >> 24);
}

}  // namespace ref

// Blend settings worth covering: each supported value and one unsupported
// value that must act as the default.
inline const int kSourceFactors[] = {GL_ZERO, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA};
inline const int kDestFactors[] = {GL_ZERO, GL_ONE, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
inline const int kEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, 0x8007};

}  // namespace rastertest
