// The formats and component types of caller images in pixel rectangles
// (glDrawPixels, glReadPixels, glGetTexImage), and the conversions between
// their components and what the frame holds: 8-bit channels and 16-bit
// depths.
//
// Every conversion is exact integer arithmetic.  A frame channel v (0..255)
// or depth d (0..65535) is first widened to 32 bits by repeating its bits
// (v x 0x01010101, d x 0x00010001: the largest value becomes 0xFFFFFFFF);
// an unsigned component of b bits is that value rounded to b bits, a signed
// one half the unsigned value rounded down (0 stays 0, the largest value
// becomes the largest positive one), a float the value divided by its
// largest.  Reading goes the other way: an unsigned component u of b bits is
// the channel round(255 u / (2^b - 1)), a signed one round(255 (2u + 1) /
// (2^b - 1)) clamped at 0, a float round(255 f) clamped to 0..255 (NaN
// reads as 0).
#pragma once

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

#include "pixel/unpack.h"
#include "private.h"

namespace mbc {

// What one component of a caller pixel holds.
enum class Channel : unsigned char { red, green, blue, alpha, luminance, depth };

struct PixelFormat {
  GLenum name;
  int count;           // components per pixel
  Channel channel[4];  // each component, in memory order
};

// The format called `name`, or null when it is not one of GL_RED, GL_GREEN,
// GL_BLUE, GL_ALPHA, GL_RGB, GL_BGR, GL_RGBA, GL_BGRA, GL_LUMINANCE,
// GL_LUMINANCE_ALPHA and GL_DEPTH_COMPONENT.
const PixelFormat *pixel_format(GLenum name);

// Bytes of one component of `type`, or 0 when it is not one of GL_BYTE,
// GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_INT, GL_UNSIGNED_INT and
// GL_FLOAT.
int component_bytes(GLenum type);

// The one place that says what a stored depth means as a window depth
// 0 (nearest) .. 65535 (farthest): stored depths are larger when nearer and
// a depth clear stores 0, the farthest (docs/internals.md).  Both
// conventions answer depth reads with it, so a cleared buffer reads 1.0.
inline uint32_t window_depth(uint16_t stored) { return 65535u - stored; }

// --- Writing components ---------------------------------------------------------

// The largest value of each frame quantity a component can carry.
constexpr uint32_t kChannelMax = 255, kDepthMax = 65535;

template <class T>
T packed_component(uint32_t v, uint32_t max) {
  const uint64_t wide = uint64_t{v} * (0xFFFFFFFFu / max);  // 0 .. 2^32 - 1
  if constexpr (std::is_same_v<T, GLfloat>) {
    return static_cast<float>(v) / static_cast<float>(max);
  } else if constexpr (std::is_same_v<T, GLuint>) {
    return static_cast<GLuint>(wide);
  } else if constexpr (std::is_same_v<T, GLint>) {
    return static_cast<GLint>(wide >> 1);
  } else if constexpr (std::is_same_v<T, GLushort>) {
    return static_cast<GLushort>((wide + 32768) / 65537);  // 65537 = (2^32 - 1) / (2^16 - 1)
  } else if constexpr (std::is_same_v<T, GLshort>) {
    return static_cast<GLshort>(wide / 131074);
  } else if constexpr (std::is_same_v<T, GLubyte>) {
    return static_cast<GLubyte>((wide + 8421504) / 16843009);  // 16843009 = (2^32 - 1) / (2^8 - 1)
  } else {
    static_assert(std::is_same_v<T, GLbyte>);
    return static_cast<GLbyte>(wide / 33686018);
  }
}

// Caller memory may be aligned to anything: components are copied bytewise.
template <class T>
void store_component(unsigned char *dst, uint32_t v, uint32_t max) {
  const T c = packed_component<T>(v, max);
  std::memcpy(dst, &c, sizeof c);
}

// The value of component `ch` of a pixel, out of its largest: `held` is
// 0x00RRGGBB for colours (alpha is always the largest: there is no
// destination alpha) and a window depth for GL_DEPTH_COMPONENT.  Luminance
// is the sum of the three channels, saturated, as pixels read from the frame
// give it, or the red channel alone, as textures give it.  OpenGL texels
// (rgba_texel) hold 0xAARRGGBB: their alpha is the top byte.
enum class Luminance : unsigned char { sum, red, rgba_texel };

inline uint32_t channel_value(Channel ch, uint32_t held, Luminance lum) {
  if (lum == Luminance::rgba_texel && ch == Channel::alpha) return held >> 24;
  const uint32_t r = held >> 16 & 0xFFu, g = held >> 8 & 0xFFu, b = held & 0xFFu;
  switch (ch) {
    case Channel::red:
      return r;
    case Channel::green:
      return g;
    case Channel::blue:
      return b;
    case Channel::alpha:
      return kChannelMax;
    case Channel::luminance:
      return lum == Luminance::sum ? std::min<uint32_t>(r + g + b, kChannelMax) : r;
    case Channel::depth:
      return held;
  }
  return 0;
}

// The pixels (i, j) with i0 <= i < i1 and j0 <= j < j1 of an image laid out
// by l; other pixels of the image are left as the caller had them.
struct PackWindow {
  int64_t i0, i1, j0, j1;
};

template <class T, class Fetch>
void pack_as(const PixelFormat &f, Luminance lum, const ImageLayout &l, const PackWindow &w, Fetch &&fetch,
             unsigned char *out) {
  const uint32_t max = f.channel[0] == Channel::depth ? kDepthMax : kChannelMax;
  const uint64_t pixel_bytes = static_cast<uint64_t>(f.count) * sizeof(T);
  for (int64_t j = w.j0; j < w.j1; j++) {
    unsigned char *row = out + static_cast<size_t>(l.first + static_cast<uint64_t>(j) * l.stride);
    for (int64_t i = w.i0; i < w.i1; i++) {
      const uint32_t held = fetch(i, j);
      unsigned char *dst = row + static_cast<size_t>(static_cast<uint64_t>(i) * pixel_bytes);
      for (int k = 0; k < f.count; k++)
        store_component<T>(dst + k * sizeof(T), channel_value(f.channel[k], held, lum), max);
    }
  }
}

// Calls f with a value of the C type of component type `type` (one that
// component_bytes accepts; any other calls nothing): the type is chosen
// once, outside the loops f runs.
template <class F>
void with_component_type(GLenum type, F &&f) {
  switch (type) {
    case GL_UNSIGNED_BYTE:
      return f(GLubyte{});
    case GL_BYTE:
      return f(GLbyte{});
    case GL_UNSIGNED_SHORT:
      return f(GLushort{});
    case GL_SHORT:
      return f(GLshort{});
    case GL_UNSIGNED_INT:
      return f(GLuint{});
    case GL_INT:
      return f(GLint{});
    case GL_FLOAT:
      return f(GLfloat{});
    default:
      return;
  }
}

// Writes the window's pixels as components of `type`; fetch(i, j) gives what
// pixel (i, j) holds, as channel_value reads it.
template <class Fetch>
void pack_pixels(const PixelFormat &f, GLenum type, Luminance lum, const ImageLayout &l, const PackWindow &w,
                 Fetch &&fetch, void *out) {
  with_component_type(type, [&](auto component) {
    pack_as<decltype(component)>(f, lum, l, w, fetch, static_cast<unsigned char *>(out));
  });
}

// --- Reading components ---------------------------------------------------------

// The frame channel 0..255 a component of type T gives.
template <class T>
uint32_t channel_of(const unsigned char *src) {
  T c;
  std::memcpy(&c, src, sizeof c);
  if constexpr (std::is_same_v<T, GLfloat>) {
    if (!(c > 0.0f)) return 0;
    if (c >= 1.0f) return 255;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
  } else {
    constexpr uint64_t top = std::numeric_limits<std::make_unsigned_t<T>>::max();  // 2^b - 1
    int64_t scaled = 255 * int64_t{c};
    if constexpr (std::is_signed_v<T>) scaled = 255 * (2 * int64_t{c} + 1);
    if (scaled <= 0) return 0;
    return static_cast<uint32_t>((2 * static_cast<uint64_t>(scaled) + top) / (2 * top));
  }
}

// One caller pixel as the frame's 0x00RRGGBB: missing colour components are
// 0, luminance gives all three, alpha has nowhere to go.
template <class T>
uint32_t frame_pixel(const PixelFormat &f, const unsigned char *src) {
  uint32_t r = 0, g = 0, b = 0;
  for (int k = 0; k < f.count; k++) {
    const unsigned char *at = src + k * sizeof(T);
    switch (f.channel[k]) {
      case Channel::red:
        r = channel_of<T>(at);
        break;
      case Channel::green:
        g = channel_of<T>(at);
        break;
      case Channel::blue:
        b = channel_of<T>(at);
        break;
      case Channel::luminance:
        r = g = b = channel_of<T>(at);
        break;
      case Channel::alpha:
      case Channel::depth:
        break;
    }
  }
  return r << 16 | g << 8 | b;
}

}  // namespace mbc
