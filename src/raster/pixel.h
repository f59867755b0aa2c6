// The per-pixel rules every scan converter shares: packing a colour, the
// depth test and write, the blend arithmetic, texel addressing and lighting,
// and the no-draw texel.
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
//
// The arithmetic rules are templates over the lane type L: uint32_t for one
// pixel, or a vector of 32-bit lanes (span_sse2.h) that provides the same
// wrapping operators, so that one text defines what every lane computes.
// A lane type adds two primitives the operators cannot express alike:
// top_byte_of_product (bits 24..31 of a byte times a 32-bit value, modulo
// 2^32) and clamp_channel (a wrapped sum read as signed, clamped to
// 0..0xFFFFFF).
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "private.h"

// The rules are a few instructions each and must melt into the span loops,
// also in their vector form.
#if defined(__GNUC__)
#define MBC_RULE_INLINE inline __attribute__((always_inline))
#else
#define MBC_RULE_INLINE inline
#endif

namespace mbc {

// Fractions are dropped, not rounded; bits above a channel are masked away.
template <class L>
MBC_RULE_INLINE constexpr L pack_rgb(L r, L g, L b) {
  return (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | ((b >> 16) & 0xFFu);
}

// The pixel of a screen point's 8.16 colour.
inline uint32_t pack_point(const ZBufferPoint &p) {
  return pack_rgb(static_cast<uint32_t>(p.r), static_cast<uint32_t>(p.g), static_cast<uint32_t>(p.b));
}

constexpr uint32_t top_byte_of_product(uint32_t byte, uint32_t v) { return (byte * v) >> 24; }

constexpr uint32_t clamp_channel(uint32_t sum) {
  return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(sum), 0, 0xFFFFFF));
}

// Read unsigned, a z of 2^30 or more (or a negative one) yields a depth value
// above 0xFFFF, which is compared at full width and so passes against any
// stored word; only its low 16 bits are stored.
constexpr uint32_t depth_value(uint32_t z) { return z >> 14; }

// How a new depth value dv compares with the stored one for the test to
// pass, in the buffer's order (larger is nearer).  kAtLeast is the library's
// own rule: equal depths pass, so redrawing a surface overwrites it.  The
// others serve OpenGL's depth functions (fragments.cpp maps them).
enum class DepthCompare : unsigned char { kAtLeast, kGreater, kLess, kAtMost, kEqual, kNotEqual };

template <DepthCompare C>
constexpr bool depth_passes(uint32_t dv, uint32_t stored) {
  if constexpr (C == DepthCompare::kAtLeast) return dv >= stored;
  if constexpr (C == DepthCompare::kGreater) return dv > stored;
  if constexpr (C == DepthCompare::kLess) return dv < stored;
  if constexpr (C == DepthCompare::kAtMost) return dv <= stored;
  if constexpr (C == DepthCompare::kEqual) return dv == stored;
  if constexpr (C == DepthCompare::kNotEqual) return dv != stored;
}

// The depth test and write as compile-time switches.
template <bool Test, bool Write, DepthCompare C = DepthCompare::kAtLeast>
struct DepthRule {
  static constexpr bool kTest = Test;
  static constexpr bool kWrite = Write;
  static constexpr DepthCompare kCompare = C;
  static bool passes(uint32_t dv, uint16_t stored) { return !Test || depth_passes<C>(dv, stored); }
  static void store(uint16_t &stored, uint32_t dv) {
    if constexpr (Write) stored = static_cast<uint16_t>(dv);
  }
};

// A depth rule that neither tests nor writes, for ZB_line.
using NoDepth = DepthRule<false, false>;

// Only the lowest byte of depth_test and depth_write counts.
inline bool flag_byte(int v) { return (v & 0xFF) != 0; }

// Calls f with the tested DepthRule of the frame buffer's depth function
// (ZBuffer::depth_func); GL_NEVER calls nothing, GL_ALWAYS tests nothing.
template <bool Write, typename F>
inline void with_depth_compare(int func, F &&f) {
  switch (func) {
    case GL_NEVER:
      return;
    case GL_ALWAYS:
      return f(DepthRule<false, Write>{});
    case GL_GREATER:
      return f(DepthRule<true, Write, DepthCompare::kGreater>{});
    case GL_LESS:
      return f(DepthRule<true, Write, DepthCompare::kLess>{});
    case GL_LEQUAL:
      return f(DepthRule<true, Write, DepthCompare::kAtMost>{});
    case GL_EQUAL:
      return f(DepthRule<true, Write, DepthCompare::kEqual>{});
    case GL_NOTEQUAL:
      return f(DepthRule<true, Write, DepthCompare::kNotEqual>{});
    default:
      return f(DepthRule<true, Write>{});
  }
}

// Calls f with the DepthRule that the frame buffer's flags and depth
// function select; the converter body is instantiated once per rule.
template <typename F>
inline void with_depth_rule(const ZBuffer &zb, F &&f) {
  const bool test = flag_byte(zb.depth_test);
  const bool write = flag_byte(zb.depth_write);
  if (test) {
    if (write)
      with_depth_compare<true>(zb.depth_func, f);
    else
      with_depth_compare<false>(zb.depth_func, f);
  } else {
    if (write)
      f(DepthRule<false, true>{});
    else
      f(DepthRule<false, false>{});
  }
}

// Magenta texels are holes: the pixel keeps its colour and its depth.  For
// a vector of lanes the result is a lane mask.
template <class L>
MBC_RULE_INLINE constexpr auto is_no_draw(L texel) {
  return (texel & 0xFFFFFFu) == 0xFF00FFu;
}

// The texel of row (t >> 19) & 0xFF and column (s >> 11) & 0xFF of the
// 256 x 256 texture: coordinates repeat, and any s and t address a texel.
// Column and row are the top bytes of s << kColumnShift and t << kRowShift.
// Left shifts commute with wrapping sums, so a span may carry s and t so
// shifted and read the two bytes where they lie (span_sse2.h).
inline constexpr int kColumnShift = 13, kRowShift = 5;

template <class L>
MBC_RULE_INLINE constexpr L texel_index_of_shifted(L s_shifted, L t_shifted) {
  return ((t_shifted >> 24) << 8) | (s_shifted >> 24);
}

template <class L>
MBC_RULE_INLINE constexpr L texel_index(L s, L t) {
  return texel_index_of_shifted(s << kColumnShift, t << kRowShift);
}

// Each output channel is floor(texel channel * colour / 2^24) with the
// colour in 8.16 and the product unsigned 32-bit: its top byte.
template <class L>
MBC_RULE_INLINE L light(L texel, L r, L g, L b) {
  return (top_byte_of_product((texel >> 16) & 0xFFu, r) << 16) | (top_byte_of_product((texel >> 8) & 0xFFu, g) << 8) |
         top_byte_of_product(texel & 0xFFu, b);
}

// Channel terms: each channel as a 24-bit value whose bits 16..23 hold the
// 8-bit channel.  A terms-of-pixel triple has zero fraction bits.
template <class L>
struct BasicTerms {
  L r, g, b;
};
using Terms = BasicTerms<uint32_t>;

template <class L>
MBC_RULE_INLINE constexpr BasicTerms<L> terms_of_pixel(L c) {
  return {c & 0xFF0000u, (c << 8) & 0xFF0000u, (c << 16) & 0xFF0000u};
}

// Source terms of an interpolated or point colour: the fraction is kept.
template <class L>
MBC_RULE_INLINE constexpr BasicTerms<L> terms_of_rgb(L r, L g, L b) {
  return {r & 0xFFFFFFu, g & 0xFFFFFFu, b & 0xFFFFFFu};
}

// The blend rule without branches on the settings.  A factor is an AND mask
// and an XOR mask (zero: 0 and 0; one minus: all 24 bits and all 24 bits; any
// other value is one: all 24 bits and 0), and the equation is a sign for each
// term (0 or all ones: v ^ sign - sign negates) followed by a clamp to
// 0..0xFFFFFF.  For addition the sum is never negative and for the
// subtractions never above 0xFFFFFF, so one clamp gives the saturation of the
// one and the cut at zero of the others.  Terms and sums lie within
// -0xFFFFFF .. 2 * 0xFFFFFF, so the wrapped 32-bit sums read as signed are
// the true ones.
//
// The terms carry 16 fraction bits, so one-minus terms bring a fraction of
// 0xFFFF along and two of them added carry into the channel
// (0x3FFFFF + 0x3FFFFF = 0x7FFFFE, channel 0x7F).
//
// The rule is read from the frame buffer's settings as BlendRule and can be
// copied into any lane type.
template <class L>
class BasicBlendRule {
 public:
  // Source terms after the source factor and with the equation's sign.
  struct Source {
    L r, g, b;
  };

  explicit BasicBlendRule(const ZBuffer &zb) requires std::is_same_v<L, uint32_t> {
    factor(zb.sfactor, GL_ONE_MINUS_SRC_COLOR, smask_, sxor_);
    factor(zb.dfactor, GL_ONE_MINUS_DST_COLOR, dmask_, dxor_);
    ssign_ = zb.blendeq == GL_FUNC_REVERSE_SUBTRACT ? ~0u : 0u;
    dsign_ = zb.blendeq == GL_FUNC_SUBTRACT ? ~0u : 0u;
    additive_ = smask_ == 0xFFFFFFu && sxor_ == 0 && dmask_ == 0xFFFFFFu && dxor_ == 0 && ssign_ == 0 && dsign_ == 0;
  }

  // The same rule in another lane type: every setting is broadcast.
  template <class M>
  explicit BasicBlendRule(const BasicBlendRule<M> &rule)
      : smask_(rule.smask_),
        sxor_(rule.sxor_),
        dmask_(rule.dmask_),
        dxor_(rule.dxor_),
        ssign_(rule.ssign_),
        dsign_(rule.dsign_),
        additive_(rule.additive_) {}

  // Whether the settings add source and destination unchanged (one, one,
  // addition), which vector spans may do with a shortcut of equal result.
  bool additive() const { return additive_; }

  // t holds 24-bit terms (callers mask interpolated values with 0xFFFFFF).
  MBC_RULE_INLINE Source source(const BasicTerms<L> &t) const { return {src(t.r), src(t.g), src(t.b)}; }

  MBC_RULE_INLINE L apply(const Source &s, L dst) const {
    const BasicTerms<L> d = terms_of_pixel(dst);
    const L r = channel(s.r, d.r), g = channel(s.g, d.g), b = channel(s.b, d.b);
    return (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | (b >> 16);
  }

 private:
  template <class M>
  friend class BasicBlendRule;

  static void factor(int f, int one_minus, uint32_t &mask, uint32_t &x) {
    mask = f == GL_ZERO ? 0 : 0xFFFFFFu;
    x = f == one_minus ? 0xFFFFFFu : 0;
  }
  MBC_RULE_INLINE static L signed_by(L v, L sign) { return (v ^ sign) - sign; }
  MBC_RULE_INLINE L src(L t) const { return signed_by((t & smask_) ^ sxor_, ssign_); }
  MBC_RULE_INLINE L channel(L s, L d) const { return clamp_channel(s + signed_by((d & dmask_) ^ dxor_, dsign_)); }

  L smask_, sxor_, dmask_, dxor_, ssign_, dsign_;
  bool additive_;
};

using BlendRule = BasicBlendRule<uint32_t>;

}  // namespace mbc
