// The per-pixel rules every scan converter shares: packing a colour, the
// depth test and write, the blend arithmetic and the no-draw texel.
//
// Formats.  A colour channel travels in 8.16 fixed point: the 8-bit value in
// bits 16..23, a fraction below it.  A pixel is 0x00RRGGBB.  Depth travels as
// z with 14 fraction bits; the depth value is z >> 14 and is stored as a
// 16-bit word where larger means nearer.
//
// Every rule works on uint32_t: interpolated values wrap at 32 bits by design
// and reading them unsigned keeps that wrap defined.  A converter reads the
// settings once, on entry, into a DepthRule type and a BlendRule value, so
// that no per-pixel decision depends on a mode fixed for the primitive.
#pragma once

#include <algorithm>
#include <cstdint>

#include "private.h"

namespace mbc {

// Fractions are dropped, not rounded; bits above a channel are masked away.
constexpr uint32_t pack_rgb(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | ((b >> 16) & 0xFFu);
}

// Read unsigned, a z of 2^30 or more (or a negative one) yields a depth value
// above 0xFFFF, which is compared at full width and so passes against any
// stored word; only its low 16 bits are stored.
constexpr uint32_t depth_value(uint32_t z) { return z >> 14; }

// The depth test and write as compile-time switches.  Equal depths pass, so
// redrawing a surface overwrites it.
template <bool Test, bool Write>
struct DepthRule {
  static constexpr bool kTest = Test;
  static constexpr bool kWrite = Write;
  static bool passes(uint32_t dv, uint16_t stored) { return !Test || dv >= stored; }
  static void store(uint16_t &stored, uint32_t dv) {
    if constexpr (Write) stored = static_cast<uint16_t>(dv);
  }
};

// A depth rule that neither tests nor writes, for ZB_line.
using NoDepth = DepthRule<false, false>;

// Only the lowest byte of depth_test and depth_write counts.
inline bool flag_byte(int v) { return (v & 0xFF) != 0; }

// Calls f with the DepthRule that the frame buffer's flags select; the
// converter body is instantiated once per rule.
template <typename F>
inline void with_depth_rule(const ZBuffer &zb, F &&f) {
  const bool test = flag_byte(zb.depth_test);
  const bool write = flag_byte(zb.depth_write);
  if (test) {
    if (write)
      f(DepthRule<true, true>{});
    else
      f(DepthRule<true, false>{});
  } else {
    if (write)
      f(DepthRule<false, true>{});
    else
      f(DepthRule<false, false>{});
  }
}

// Magenta texels are holes: the pixel keeps its colour and its depth.
constexpr bool is_no_draw(uint32_t texel) { return (texel & 0xFFFFFFu) == 0xFF00FFu; }

// Channel terms: each channel as a 24-bit value whose bits 16..23 hold the
// 8-bit channel.  A terms-of-pixel triple has zero fraction bits.
struct Terms {
  uint32_t r, g, b;
};

constexpr Terms terms_of_pixel(uint32_t c) { return {c & 0xFF0000u, (c << 8) & 0xFF0000u, (c << 16) & 0xFF0000u}; }

// The blend rule without branches on the settings.  A factor is an AND mask
// and an XOR mask (zero: 0 and 0; one minus: all 24 bits and all 24 bits; any
// other value is one: all 24 bits and 0), and the equation is a sign for each
// term followed by a clamp to 0..0xFFFFFF.  For addition the sum is never
// negative and for the subtractions never above 0xFFFFFF, so one clamp gives
// the saturation of the one and the cut at zero of the others.
//
// The terms carry 16 fraction bits, so one-minus terms bring a fraction of
// 0xFFFF along and two of them added carry into the channel
// (0x3FFFFF + 0x3FFFFF = 0x7FFFFE, channel 0x7F).
class BlendRule {
 public:
  // Source terms after the source factor and with the equation's sign.
  struct Source {
    int32_t r, g, b;
  };

  explicit BlendRule(const ZBuffer &zb) {
    factor(zb.sfactor, GL_ONE_MINUS_SRC_COLOR, smask_, sxor_);
    factor(zb.dfactor, GL_ONE_MINUS_DST_COLOR, dmask_, dxor_);
    ssign_ = zb.blendeq == GL_FUNC_REVERSE_SUBTRACT ? -1 : 0;
    dsign_ = zb.blendeq == GL_FUNC_SUBTRACT ? -1 : 0;
  }

  // t holds 24-bit terms (callers mask interpolated values with 0xFFFFFF).
  Source source(Terms t) const { return {src(t.r), src(t.g), src(t.b)}; }

  uint32_t apply(Source s, uint32_t dst) const {
    const Terms d = terms_of_pixel(dst);
    const uint32_t r = channel(s.r, d.r), g = channel(s.g, d.g), b = channel(s.b, d.b);
    return (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | (b >> 16);
  }

  // The settings as the masks and signs above, for the vector spans that
  // apply the same rule to four pixels at once (span_sse2.h).
  struct Masks {
    int32_t smask, sxor, dmask, dxor, ssign, dsign;
  };
  Masks masks() const { return {smask_, sxor_, dmask_, dxor_, ssign_, dsign_}; }

 private:
  static void factor(int f, int one_minus, int32_t &mask, int32_t &x) {
    mask = f == GL_ZERO ? 0 : 0xFFFFFF;
    x = f == one_minus ? 0xFFFFFF : 0;
  }
  static int32_t signed_by(int32_t v, int32_t sign) { return (v ^ sign) - sign; }
  int32_t src(uint32_t t) const { return signed_by((static_cast<int32_t>(t) & smask_) ^ sxor_, ssign_); }
  uint32_t channel(int32_t s, uint32_t d) const {
    const int32_t v = s + signed_by((static_cast<int32_t>(d) & dmask_) ^ dxor_, dsign_);
    return static_cast<uint32_t>(std::clamp(v, 0, 0xFFFFFF));
  }

  int32_t smask_, sxor_, dmask_, dxor_, ssign_, dsign_;
};

// Source terms of an interpolated or point colour: the fraction is kept.
constexpr Terms terms_of_rgb(uint32_t r, uint32_t g, uint32_t b) {
  return {r & 0xFFFFFFu, g & 0xFFFFFFu, b & 0xFFFFFFu};
}

}  // namespace mbc
