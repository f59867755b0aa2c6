// Four pixels at a time: SSE2 forms of the per-pixel rules of pixel.h, for
// the spans of the triangle fillers.
//
// Each function computes, lane by lane, exactly what its scalar rule
// computes for one pixel: the same 32-bit wrapping sums, the same masks and
// shifts, the same clamps.  Only the order of the stores changes: a group
// of four loads the colour and depth words it may change, merges in the
// lanes that pass, and stores all four back.  Lanes that fail get their old
// words again, so the buffers end up exactly as the pixel-by-pixel walk
// leaves them, and no word outside the span is touched.
//
// Two facts let signed SSE2 instructions stand in for unsigned ones:
// - a depth value is z >> 14 of a 32-bit z, at most 2^18 - 1, so it and a
//   stored 16-bit depth compare alike signed or unsigned;
// - blend terms and their sums lie within -0xFFFFFF .. 2 * 0xFFFFFF.
//
// sse2_spans chooses between these spans and the plain ones at run time
// (read once per primitive), so that tests can hold one against the other.
#pragma once

#include "raster/pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define MBC_SSE2_SPANS 1
#else
#define MBC_SSE2_SPANS 0
#endif

namespace mbc {

// True (the default) to draw triangle spans four pixels at a time where the
// build has SSE2; false for the plain pixel-by-pixel spans.
extern bool sse2_spans;

#if MBC_SSE2_SPANS
// The helpers are a few instructions each and must melt into the span loops.
#if defined(__GNUC__)
#define MBC_SPAN_INLINE inline __attribute__((always_inline))
#else
#define MBC_SPAN_INLINE inline
#endif

namespace sse2 {

using V = __m128i;

MBC_SPAN_INLINE V splat(uint32_t v) { return _mm_set1_epi32(static_cast<int32_t>(v)); }

// v, v + d, v + 2d, v + 3d in 32-bit wrapping arithmetic.
MBC_SPAN_INLINE V ramp(uint32_t v, uint32_t d) {
  return _mm_set_epi32(static_cast<int32_t>(v + 3 * d), static_cast<int32_t>(v + 2 * d), static_cast<int32_t>(v + d),
                       static_cast<int32_t>(v));
}

MBC_SPAN_INLINE V pack_rgb(V r, V g, V b) {
  return _mm_or_si128(
      _mm_or_si128(_mm_and_si128(r, splat(0xFF0000u)), _mm_and_si128(_mm_srli_epi32(g, 8), splat(0xFF00u))),
      _mm_and_si128(_mm_srli_epi32(b, 16), splat(0xFFu)));
}

MBC_SPAN_INLINE V select(V mask, V yes, V no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

MBC_SPAN_INLINE bool none(V mask) { return _mm_movemask_epi8(mask) == 0; }

// The depth rule for the four pixels from zrow[0]: pass() gives the lanes
// that pass (all ones) and store() writes the depth of those lanes.
template <class Depth>
class DepthGroup {
 public:
  DepthGroup(const uint16_t *zrow, V z) : dv_(_mm_srli_epi32(z, 14)) {
    if constexpr (Depth::kTest) {
      stored_ = _mm_loadl_epi64(reinterpret_cast<const V *>(zrow));
      const V wide = _mm_unpacklo_epi16(stored_, _mm_setzero_si128());
      pass_ = _mm_xor_si128(_mm_cmpgt_epi32(wide, dv_), splat(0xFFFFFFFFu));
    } else {
      pass_ = splat(0xFFFFFFFFu);
    }
  }
  V pass() const { return pass_; }
  // Writes the depth of every lane that passes.
  void store(uint16_t *zrow) const {
    if constexpr (Depth::kTest)
      store(zrow, pass_);
    else if constexpr (Depth::kWrite)
      _mm_storel_epi64(reinterpret_cast<V *>(zrow), words());
  }
  // Writes the depth of the lanes of mask: those that pass and are drawn
  // (pass() less the no-draw texels).
  void store(uint16_t *zrow, V mask) const {
    if constexpr (Depth::kWrite) {
      const V old = Depth::kTest ? stored_ : _mm_loadl_epi64(reinterpret_cast<const V *>(zrow));
      _mm_storel_epi64(reinterpret_cast<V *>(zrow), select(_mm_packs_epi32(mask, mask), words(), old));
    }
  }

 private:
  // The low 16 bits of each depth value in the low four words, sign-extended
  // first so that the saturating pack keeps them unchanged.
  V words() const {
    const V low = _mm_srai_epi32(_mm_slli_epi32(dv_, 16), 16);
    return _mm_packs_epi32(low, low);
  }

  V dv_, stored_ = _mm_setzero_si128(), pass_;
};

// The blend rule of BlendRule on four pixels.
class Blend4 {
 public:
  explicit Blend4(const BlendRule &rule) {
    const BlendRule::Masks m = rule.masks();
    smask_ = splat(static_cast<uint32_t>(m.smask));
    sxor_ = splat(static_cast<uint32_t>(m.sxor));
    dmask_ = splat(static_cast<uint32_t>(m.dmask));
    dxor_ = splat(static_cast<uint32_t>(m.dxor));
    ssign_ = splat(static_cast<uint32_t>(m.ssign));
    dsign_ = splat(static_cast<uint32_t>(m.dsign));
    additive_ =
        m.smask == 0xFFFFFF && m.sxor == 0 && m.dmask == 0xFFFFFF && m.dxor == 0 && m.ssign == 0 && m.dsign == 0;
  }

  // Whether the settings add source and destination unchanged (one, one,
  // addition).  Then each channel is min(0xFFFFFF, s + d) >> 16 with d a
  // whole channel value shifted up by 16: the fraction of s can never carry,
  // so the result is the saturated sum of the two 8-bit channels, and
  // add_pixels gives it from the packed source colour with one byte-wise
  // saturating addition.
  bool additive() const { return additive_; }
  static V add_pixels(V packed_source, V dst) {
    return _mm_and_si128(_mm_adds_epu8(packed_source, dst), splat(0xFFFFFFu));
  }

  struct Source {
    V r, g, b;
  };

  // t holds 24-bit terms.
  Source source(V r, V g, V b) const { return {src(r), src(g), src(b)}; }
  // Source terms of packed pixels (fraction bits zero).
  Source source_of_pixels(V c) const {
    const V r = _mm_and_si128(c, splat(0xFF0000u));
    const V g = _mm_and_si128(_mm_slli_epi32(c, 8), splat(0xFF0000u));
    const V b = _mm_and_si128(_mm_slli_epi32(c, 16), splat(0xFF0000u));
    return source(r, g, b);
  }

  V apply(const Source &s, V dst) const {
    const V dr = _mm_and_si128(dst, splat(0xFF0000u));
    const V dg = _mm_and_si128(_mm_slli_epi32(dst, 8), splat(0xFF0000u));
    const V db = _mm_and_si128(_mm_slli_epi32(dst, 16), splat(0xFF0000u));
    const V r = channel(s.r, dr), g = channel(s.g, dg), b = channel(s.b, db);
    return _mm_or_si128(
        _mm_or_si128(_mm_and_si128(r, splat(0xFF0000u)), _mm_and_si128(_mm_srli_epi32(g, 8), splat(0xFF00u))),
        _mm_srli_epi32(b, 16));
  }

 private:
  static V signed_by(V v, V sign) { return _mm_sub_epi32(_mm_xor_si128(v, sign), sign); }
  V src(V t) const { return signed_by(_mm_xor_si128(_mm_and_si128(t, smask_), sxor_), ssign_); }
  // clamp(s + d', 0, 0xFFFFFF)
  V channel(V s, V d) const {
    V v = _mm_add_epi32(s, signed_by(_mm_xor_si128(_mm_and_si128(d, dmask_), dxor_), dsign_));
    v = _mm_andnot_si128(_mm_srai_epi32(v, 31), v);
    const V top = splat(0xFFFFFFu);
    return select(_mm_cmpgt_epi32(v, top), top, v);
  }

  V smask_, sxor_, dmask_, dxor_, ssign_, dsign_;
  bool additive_;
};

// The low 32 bits of the lane-wise products c * v for bytes c (0..255):
// with v = hi * 2^16 + lo, c * v = c * lo + (c * hi mod 2^16) * 2^16 modulo
// 2^32, and two 16-bit multiplications of c, held in both halves of each
// lane, by v give every piece: the low words of c * lo and c * hi, and the
// high word of c * lo.
MBC_SPAN_INLINE V byte_times(V c, V v) {
  const V cc = _mm_or_si128(c, _mm_slli_epi32(c, 16));
  return _mm_add_epi32(_mm_mullo_epi16(cc, v), _mm_slli_epi32(_mm_mulhi_epu16(cc, v), 16));
}

// The texel lighting of the textured fillers: each channel
// floor(texel channel * colour / 2^24), with unsigned 32-bit products.
MBC_SPAN_INLINE V light(V texel, V r, V g, V b) {
  const V byte = splat(0xFFu);
  const V red =
      _mm_and_si128(_mm_srli_epi32(byte_times(_mm_and_si128(_mm_srli_epi32(texel, 16), byte), r), 8), splat(0xFF0000u));
  const V green =
      _mm_and_si128(_mm_srli_epi32(byte_times(_mm_and_si128(_mm_srli_epi32(texel, 8), byte), g), 16), splat(0xFF00u));
  const V blue = _mm_srli_epi32(byte_times(_mm_and_si128(texel, byte), b), 24);
  return _mm_or_si128(_mm_or_si128(red, green), blue);
}

}  // namespace sse2
#endif

}  // namespace mbc
