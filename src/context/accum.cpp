// The accumulation buffer: glAccum, glClearAccum and the accumulation part
// of glClear.
//
// Each pixel holds red, green and blue as signed 16-bit words, w standing
// for w / 32767, so -1 .. 1 in steps of 1/32767: finer than the 8-bit
// colour buffer, so that many frames can be summed with small weights, and
// signed, so that GL_ACCUM and GL_ADD may take away.  Every operation works
// in float on the words' values and rounds the result to the nearest word,
// clamped to -1 .. 1.  The colour buffer has no alpha, so neither has this
// buffer.
//
// The buffer is allocated at the first command that needs it, for the
// frame's size then; after the frame changes size its contents are not
// kept: the next command starts again from a zero-filled buffer of the new
// size (mbc::for_frame).  glClose releases it.
#include <cmath>

#include "command/record.h"
#include "context/runtime.h"
#include "private.h"
#include "raster/fragment.h"

using mbc::View;

namespace {

constexpr float kWordScale = 32767.0f;

// v clamped to -1 .. 1 (NaN as 0), to the nearest word.
int16_t to_word(float v) {
  if (v != v) v = 0.0f;
  v = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
  return static_cast<int16_t>(std::floor(static_cast<double>(v) * kWordScale + 0.5));
}

float value_of(int16_t w) { return static_cast<float>(w) / kWordScale; }

// A channel of the colour buffer, 0 .. 255, as 0 .. 1.
float channel(uint32_t pixel, int k) { return static_cast<float>((pixel >> (16 - 8 * k)) & 0xFFu) / 255.0f; }

// c clamped to 0 .. 1 (NaN as 0), to the nearest of 0 .. 255.
uint32_t to_channel(float c) {
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  return static_cast<uint32_t>(std::floor(static_cast<double>(c) * 255.0 + 0.5));
}

// Calls f(accumulation words of the pixel, the pixel) for every pixel that
// drawing may touch: the frame, or the scissor box while the test is on.
template <typename F>
void each_pixel(F f) {
  const GLContext &c = gl_ctx;
  ZBuffer &zb = *c.zb;
  int16_t *words = mbc::for_frame(mbc::runtime.accum, zb, "glAccum: out of memory for the accumulation buffer");
  if (!words) return;
  const mbc::DrawRect r = mbc::drawing_rect(c);
  for (int y = r.y0; y < r.y1; y++) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(zb.xsize);
    for (int x = r.x0; x < r.x1; x++) f(words + (row + static_cast<size_t>(x)) * 3, zb.pbuf[row + x]);
  }
}

}  // namespace

void mbc::release_accum() { release_store(runtime.accum); }

// Clears the accumulation buffer to the clear value (clear_commands.cpp).
void mbc::clear_accum() {
  const V4 &v = gl_ctx.accum_clear_value;
  const int16_t w[3] = {to_word(v.v[0]), to_word(v.v[1]), to_word(v.v[2])};
  each_pixel([&](int16_t *a, uint32_t &) {
    for (int k = 0; k < 3; k++) a[k] = w[k];
  });
}

extern "C" {

// GL_ACCUM adds value times the colour buffer, GL_LOAD replaces with it,
// GL_ADD and GL_MULT add or multiply by value, GL_RETURN writes value times
// the buffer, clamped, into the colour buffer's channels that glColorMask
// leaves writable.
void glopAccum(GLParam *p) {
  const View<OP_Accum> r{p};
  const float value = r.value();
  switch (r.op()) {
    case GL_ACCUM:
      return each_pixel([=](int16_t *a, uint32_t &pixel) {
        for (int k = 0; k < 3; k++) a[k] = to_word(value_of(a[k]) + value * channel(pixel, k));
      });
    case GL_LOAD:
      return each_pixel([=](int16_t *a, uint32_t &pixel) {
        for (int k = 0; k < 3; k++) a[k] = to_word(value * channel(pixel, k));
      });
    case GL_ADD:
      return each_pixel([=](int16_t *a, uint32_t &) {
        for (int k = 0; k < 3; k++) a[k] = to_word(value_of(a[k]) + value);
      });
    case GL_MULT:
      return each_pixel([=](int16_t *a, uint32_t &) {
        for (int k = 0; k < 3; k++) a[k] = to_word(value_of(a[k]) * value);
      });
    case GL_RETURN: {
      const int *m = gl_ctx.color_mask;
      const uint32_t mask = mbc::colour_write_mask(m[0] != 0, m[1] != 0, m[2] != 0);
      return each_pixel([=](int16_t *a, uint32_t &pixel) {
        uint32_t out = 0;
        for (int k = 0; k < 3; k++) out |= to_channel(value * value_of(a[k])) << (16 - 8 * k);
        pixel = (out & mask) | (pixel & (0xFFFFFFu & ~mask));
      });
    }
    default:
      mbc::set_error(GL_INVALID_ENUM);
      return;
  }
}

void glopClearAccum(GLParam *p) {
  const View<OP_ClearAccum> r{p};
  const auto clamped = [](float v) { return v != v ? 0.0f : v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v; };
  gl_ctx.accum_clear_value = V4{{clamped(r.r()), clamped(r.g()), clamped(r.b()), clamped(r.a())}};
}

}  // extern "C"
