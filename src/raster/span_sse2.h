// Four pixels at a time: the SSE2 lane type for the rules of pixel.h, and
// the memory side of a group of four pixels (loads, the depth rule, stores)
// for the vector span shader (shader_sse2.h).
//
// Lanes carries four uint32_t lanes with the operators of uint32_t, so the
// rules of pixel.h compute, lane by lane, exactly what they compute for one
// pixel.  Only the order of the stores changes: a group loads the colour
// and depth words it may change, merges in the lanes that pass, and stores
// back the words of its pixels.  Lanes that fail get their old words again,
// so the buffers end up exactly as the pixel-by-pixel walk leaves them.  A
// group of fewer than four pixels (a short row, a tail, a group cut by the
// frame) loads and stores only its own words; its other lanes compute on
// zeros and are never written, so no word outside the span is touched.
//
// One fact lets a signed SSE2 comparison stand in for an unsigned one: a
// depth value is z >> 14 of a 32-bit z, at most 2^18 - 1, so it and a stored
// 16-bit depth compare alike signed or unsigned.
//
// mbc::runtime.paths.sse2_spans chooses between the vector shader and the
// plain one at run time (read once per primitive), so that tests can hold
// one against the other and a whole run can take the plain one.
#pragma once

#include <cstring>

#include "raster/pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define MBC_SSE2_SPANS 1
#else
#define MBC_SSE2_SPANS 0
#endif

namespace mbc {

#if MBC_SSE2_SPANS
#define MBC_SPAN_INLINE MBC_RULE_INLINE

namespace sse2 {

// Four uint32_t lanes with wrapping arithmetic and logical shifts.  A
// uint32_t converts to four equal lanes, so that the constants of the
// shared rules read as they do for one pixel.  A comparison gives a lane
// mask: all ones where it holds.
struct Lanes {
  __m128i v;

  MBC_SPAN_INLINE Lanes() : v(_mm_setzero_si128()) {}
  MBC_SPAN_INLINE explicit Lanes(__m128i x) : v(x) {}
  MBC_SPAN_INLINE Lanes(uint32_t x) : v(_mm_set1_epi32(static_cast<int32_t>(x))) {}  // NOLINT: broadcast

  MBC_SPAN_INLINE friend Lanes operator&(Lanes a, Lanes b) { return Lanes(_mm_and_si128(a.v, b.v)); }
  MBC_SPAN_INLINE friend Lanes operator|(Lanes a, Lanes b) { return Lanes(_mm_or_si128(a.v, b.v)); }
  MBC_SPAN_INLINE friend Lanes operator^(Lanes a, Lanes b) { return Lanes(_mm_xor_si128(a.v, b.v)); }
  MBC_SPAN_INLINE friend Lanes operator+(Lanes a, Lanes b) { return Lanes(_mm_add_epi32(a.v, b.v)); }
  MBC_SPAN_INLINE friend Lanes operator-(Lanes a, Lanes b) { return Lanes(_mm_sub_epi32(a.v, b.v)); }
  MBC_SPAN_INLINE friend Lanes operator<<(Lanes a, int n) { return Lanes(_mm_slli_epi32(a.v, n)); }
  MBC_SPAN_INLINE friend Lanes operator>>(Lanes a, int n) { return Lanes(_mm_srli_epi32(a.v, n)); }
  MBC_SPAN_INLINE friend Lanes operator==(Lanes a, Lanes b) { return Lanes(_mm_cmpeq_epi32(a.v, b.v)); }
  MBC_SPAN_INLINE friend Lanes operator~(Lanes a) { return Lanes(_mm_xor_si128(a.v, _mm_set1_epi32(-1))); }
  MBC_SPAN_INLINE Lanes &operator+=(Lanes b) { return *this = *this + b; }
};

// Bits 24..31 of the lane-wise products c * v modulo 2^32, for bytes c
// (0..255): with v = hi * 2^16 + lo, c * lo = H * 2^16 + L with H below
// 2^8, and c * v = (H + c * hi) * 2^16 + L modulo 2^32, so the top byte is
// bits 8..15 of H + c * hi modulo 2^16.  H is the high word of c * lo, the
// low word of c * hi is all that counts of it, and both sit in the low
// word of each lane (c fills the low word, the high word is 0), where a
// 16-bit addition sums them.
MBC_SPAN_INLINE Lanes top_byte_of_product(Lanes c, Lanes v) {
  const __m128i h = _mm_mulhi_epu16(c.v, v.v), m = _mm_mullo_epi16(c.v, _mm_srli_epi32(v.v, 16));
  return Lanes(_mm_srli_epi32(_mm_add_epi16(h, m), 8));
}

// The low words of b and r side by side in each lane: b's in word 0, r's
// in word 1.  Sixteen-bit additions advance the pair exactly, since the
// low word of a wrapping sum depends only on the low words of its terms.
MBC_SPAN_INLINE Lanes low_words(Lanes r, Lanes b) {
  return Lanes(_mm_or_si128(_mm_and_si128(b.v, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(r.v, 16)));
}

MBC_SPAN_INLINE Lanes add_words(Lanes a, Lanes b) { return Lanes(_mm_add_epi16(a.v, b.v)); }

// light (pixel.h) of four lanes, two channels per 16-bit multiplication.
// As in top_byte_of_product, a channel's byte is bits 8..15 of the 16-bit
// sum of the high word of c * lo and the low word of c * hi.  Blue and red
// go as word pairs: the bytes in words 0 and 1 (texel & 0xFF00FF), lo the
// pair low_words(r, b) of the caller, hi the high words of b and r; each
// word's byte comes down to bits 0..7 of its word, which is where blue and
// red belong.  Green multiplies in word 0, where a 16-bit shift of the
// texel leaves its byte; its byte already sits in bits 8..15, and word 1
// (the texel's top byte times g's high word, plus zero) is masked away.
MBC_SPAN_INLINE Lanes light(Lanes texel, Lanes r, Lanes g, Lanes b, Lanes rb_low) {
  const __m128i c_rb = _mm_and_si128(texel.v, _mm_set1_epi32(0xFF00FF));
  const __m128i hi_rb = _mm_or_si128(_mm_srli_epi32(b.v, 16), _mm_and_si128(r.v, _mm_set1_epi32(-65536)));
  const __m128i rb = _mm_add_epi16(_mm_mulhi_epu16(c_rb, rb_low.v), _mm_mullo_epi16(c_rb, hi_rb));
  const __m128i c_g = _mm_srli_epi16(texel.v, 8);
  const __m128i gg = _mm_add_epi16(_mm_mulhi_epu16(c_g, g.v), _mm_mullo_epi16(c_g, _mm_srli_epi32(g.v, 16)));
  return Lanes(_mm_or_si128(_mm_srli_epi16(rb, 8), _mm_and_si128(gg, _mm_set1_epi32(0xFF00))));
}

// The texels of texel_index_of_shifted (pixel.h) for lanes holding
// s << kColumnShift and t << kRowShift: interleaving the bytes of the two
// puts each lane's top bytes, column then row, side by side in word 3 of
// its half, which is the index.
MBC_SPAN_INLINE Lanes fetch_texels(const uint32_t *tex, Lanes s, Lanes t) {
  const __m128i lo = _mm_unpacklo_epi8(s.v, t.v), hi = _mm_unpackhi_epi8(s.v, t.v);
  const __m128i t0 = _mm_cvtsi32_si128(static_cast<int32_t>(tex[_mm_extract_epi16(lo, 3)]));
  const __m128i t1 = _mm_cvtsi32_si128(static_cast<int32_t>(tex[_mm_extract_epi16(lo, 7)]));
  const __m128i t2 = _mm_cvtsi32_si128(static_cast<int32_t>(tex[_mm_extract_epi16(hi, 3)]));
  const __m128i t3 = _mm_cvtsi32_si128(static_cast<int32_t>(tex[_mm_extract_epi16(hi, 7)]));
  return Lanes(_mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3)));
}

MBC_SPAN_INLINE Lanes select(Lanes mask, Lanes yes, Lanes no) {
  return Lanes(_mm_or_si128(_mm_and_si128(mask.v, yes.v), _mm_andnot_si128(mask.v, no.v)));
}

// Lanes of a less those of mask.
MBC_SPAN_INLINE Lanes unless(Lanes mask, Lanes a) { return Lanes(_mm_andnot_si128(mask.v, a.v)); }

// The lanes read as signed and clamped to 0..top (top below 2^31).
MBC_SPAN_INLINE Lanes clamp_signed(Lanes v, uint32_t top) {
  const __m128i x = _mm_andnot_si128(_mm_srai_epi32(v.v, 31), v.v);
  const __m128i t = _mm_set1_epi32(static_cast<int32_t>(top));
  return select(Lanes(_mm_cmpgt_epi32(x, t)), Lanes(t), Lanes(x));
}

// The sums read as signed and clamped to 0..0xFFFFFF.
MBC_SPAN_INLINE Lanes clamp_channel(Lanes sum) { return clamp_signed(sum, 0xFFFFFF); }

// The lane primitives of fragment.h.  Products: both factors and the
// product below 2^16, so the 16-bit multiplication of each lane's low
// words is the whole product and the high words (zero) multiply to zero.
MBC_SPAN_INLINE Lanes product_of_bytes(Lanes a, Lanes b) { return Lanes(_mm_mullo_epi16(a.v, b.v)); }

// times_unit of each lane: a mask clears v where k is 0, a sign mask
// negates it where k is -1.
MBC_SPAN_INLINE Lanes times_unit(Lanes v, int32_t k) {
  const Lanes sign(k < 0 ? ~0u : 0u);
  return ((v & (k != 0 ? ~0u : 0u)) ^ sign) - sign;
}

// Unsigned a > b as the signed comparison of both with the top bit flipped.
MBC_SPAN_INLINE Lanes above(Lanes a, Lanes b) {
  const __m128i top = _mm_set1_epi32(INT32_MIN);
  return Lanes(_mm_cmpgt_epi32(_mm_xor_si128(a.v, top), _mm_xor_si128(b.v, top)));
}

// v, v + d, v + 2d, v + 3d in 32-bit wrapping arithmetic.
MBC_SPAN_INLINE Lanes ramp(uint32_t v, uint32_t d) {
  return Lanes(_mm_set_epi32(static_cast<int32_t>(v + 3 * d), static_cast<int32_t>(v + 2 * d),
                             static_cast<int32_t>(v + d), static_cast<int32_t>(v)));
}

// The one-plus-one addition of BlendRule::additive.  Then each channel is
// min(0xFFFFFF, s + d) >> 16 with d a whole channel value shifted up by 16:
// the fraction of s can never carry, so the result is the saturated sum of
// the two 8-bit channels, one byte-wise saturating addition of the packed
// source colour and the destination.
MBC_SPAN_INLINE Lanes add_pixels(Lanes packed_source, Lanes dst) {
  return Lanes(_mm_and_si128(_mm_adds_epu8(packed_source.v, dst.v), _mm_set1_epi32(0xFFFFFF)));
}

// The colour words of the n pixels (1 to 4) from p in the low lanes, and
// back; Whole says that n is 4.
template <bool Whole>
MBC_SPAN_INLINE Lanes load_pixels(const uint32_t *p, int n) {
  if constexpr (Whole) return Lanes(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
  if (n == 1) return Lanes(_mm_cvtsi32_si128(static_cast<int32_t>(p[0])));
  const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
  if (n == 2) return Lanes(two);
  return Lanes(_mm_unpacklo_epi64(two, _mm_cvtsi32_si128(static_cast<int32_t>(p[2]))));
}

template <bool Whole>
MBC_SPAN_INLINE void store_pixels(uint32_t *p, Lanes v, int n) {
  if constexpr (Whole) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v.v);
  } else if (n == 1) {
    p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(v.v));
  } else {
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p), v.v);
    if (n == 3) p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(v.v, v.v)));
  }
}

// The depth words of n pixels from p in the low four 16-bit lanes, and back.
template <bool Whole>
MBC_SPAN_INLINE __m128i load_depths(const uint16_t *p, int n) {
  if constexpr (Whole) return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
  if (n == 1) return _mm_cvtsi32_si128(p[0]);
  uint32_t two;
  std::memcpy(&two, p, sizeof two);
  const __m128i v = _mm_cvtsi32_si128(static_cast<int32_t>(two));
  return n == 2 ? v : _mm_insert_epi16(v, p[2], 2);
}

template <bool Whole>
MBC_SPAN_INLINE void store_depths(uint16_t *p, __m128i v, int n) {
  if constexpr (Whole) {
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p), v);
  } else if (n == 1) {
    p[0] = static_cast<uint16_t>(_mm_extract_epi16(v, 0));
  } else {
    const uint32_t two = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &two, sizeof two);
    if (n == 3) p[2] = static_cast<uint16_t>(_mm_extract_epi16(v, 2));
  }
}

// The depth rule for the n pixels from zrow[0].  One comparison gives the
// failing lanes of every rule but kEqual (the strict ones compare against
// the other side plus one) and the passing lanes of kEqual (kPassMask); the
// rule keeps whichever it has, so that no lane mask is inverted in the span
// loops: drawn() and kept() say which lanes a group draws or keeps, and
// store() and store_drawn() write their depths.  The failing form is the
// fast one: the span loops are laid out for it (a strict rule kept as a
// passing mask ran the fill scene a tenth slower).
template <class Depth, bool Whole = true>
class DepthGroup {
 public:
  static constexpr bool kPassMask = Depth::kTest && Depth::kCompare == DepthCompare::kEqual;

  MBC_SPAN_INLINE DepthGroup(const uint16_t *zrow, Lanes z, int n = 4) : dv_(_mm_srli_epi32(z.v, 14)), n_(n) {
    if constexpr (Depth::kTest) {
      stored_ = load_depths<Whole>(zrow, n);
      mask_ = compare(_mm_unpacklo_epi16(stored_, _mm_setzero_si128()));
    }
  }
  // Whether every lane fails (never without the test).
  MBC_SPAN_INLINE bool all_fail() const {
    if constexpr (kPassMask) return _mm_movemask_epi8(mask_.v) == 0;
    return Depth::kTest && _mm_movemask_epi8(mask_.v) == 0xFFFF;
  }
  // colour where a lane passes, dst where it fails.
  MBC_SPAN_INLINE Lanes choose(Lanes colour, Lanes dst) const {
    if constexpr (kPassMask) return select(mask_, colour, dst);
    if constexpr (Depth::kTest) return select(mask_, dst, colour);
    return colour;
  }
  // For textured runs: the lanes that pass and hold no hole (kPassMask), or
  // else the lanes that fail or hold a hole; holes is a lane mask.
  MBC_SPAN_INLINE Lanes drawn(Lanes holes) const { return unless(holes, mask_); }
  MBC_SPAN_INLINE Lanes kept(Lanes holes) const { return holes | mask_; }
  // The same without holes.
  MBC_SPAN_INLINE Lanes mask() const { return mask_; }
  // Writes the depth of every lane that passes.
  MBC_SPAN_INLINE void store(uint16_t *zrow) const {
    if constexpr (kPassMask)
      store_drawn(zrow, mask_);
    else if constexpr (Depth::kTest)
      store_unless(zrow, mask_);
    else if constexpr (Depth::kWrite)
      store_depths<Whole>(zrow, words(), n_);
  }
  // Writes the depth of every lane.
  MBC_SPAN_INLINE void store_all(uint16_t *zrow) const {
    if constexpr (Depth::kWrite) store_depths<Whole>(zrow, words(), n_);
  }
  // Writes the depth of the lanes outside mask: those that pass and are
  // drawn (mask: kept()).
  MBC_SPAN_INLINE void store_unless(uint16_t *zrow, Lanes mask) const {
    if constexpr (Depth::kWrite) {
      const __m128i old = Depth::kTest ? stored_ : load_depths<Whole>(zrow, n_);
      const __m128i m = _mm_packs_epi32(mask.v, mask.v);
      store_depths<Whole>(zrow, _mm_or_si128(_mm_and_si128(m, old), _mm_andnot_si128(m, words())), n_);
    }
  }
  // Writes the depth of the lanes inside mask (mask: drawn()).
  MBC_SPAN_INLINE void store_drawn(uint16_t *zrow, Lanes mask) const {
    if constexpr (Depth::kWrite) {
      const __m128i old = Depth::kTest ? stored_ : load_depths<Whole>(zrow, n_);
      const __m128i m = _mm_packs_epi32(mask.v, mask.v);
      store_depths<Whole>(zrow, _mm_or_si128(_mm_and_si128(m, words()), _mm_andnot_si128(m, old)), n_);
    }
  }

 private:
  // The failing lanes, or with kPassMask the passing ones.  Depth values
  // and stored words are below 2^18 (plus one), so the signed comparisons
  // order them as unsigned.
  MBC_SPAN_INLINE Lanes compare(__m128i stored) const {
    switch (Depth::kCompare) {
      case DepthCompare::kAtLeast:
        return Lanes(_mm_cmpgt_epi32(stored, dv_));
      case DepthCompare::kGreater:  // fails where stored >= dv, stored + 1 > dv
        return Lanes(_mm_cmpgt_epi32(_mm_add_epi32(stored, _mm_set1_epi32(1)), dv_));
      case DepthCompare::kLess:  // fails where dv >= stored, dv + 1 > stored
        return Lanes(_mm_cmpgt_epi32(_mm_add_epi32(dv_, _mm_set1_epi32(1)), stored));
      case DepthCompare::kAtMost:
        return Lanes(_mm_cmpgt_epi32(dv_, stored));
      case DepthCompare::kEqual:
        return Lanes(_mm_cmpeq_epi32(dv_, stored));
      case DepthCompare::kNotEqual:
        return Lanes(_mm_cmpeq_epi32(dv_, stored));
    }
    return Lanes();
  }

  // The low 16 bits of each depth value in the low four words, sign-extended
  // first so that the saturating pack keeps them unchanged.
  MBC_SPAN_INLINE __m128i words() const {
    const __m128i low = _mm_srai_epi32(_mm_slli_epi32(dv_, 16), 16);
    return _mm_packs_epi32(low, low);
  }

  __m128i dv_, stored_ = _mm_setzero_si128();
  Lanes mask_;
  int n_;
};

// trunc_to of each float lane: cvttps2dq gives INT_MIN for values at or
// below -2^31 (as trunc_to does), and the lanes at or above 2^31 (INT_MAX)
// and the NaN lanes (0) are corrected.  Those come out as INT_MIN too, so
// a conversion without an INT_MIN lane (nearly all) needs no correction.
MBC_SPAN_INLINE __m128i truncate(__m128 v) {
  __m128i t = _mm_cvttps_epi32(v);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, _mm_set1_epi32(INT32_MIN))) == 0) return t;
  const __m128i high = _mm_castps_si128(_mm_cmpge_ps(v, _mm_set1_ps(2147483648.0f)));
  t = _mm_or_si128(_mm_andnot_si128(high, t), _mm_and_si128(high, _mm_set1_epi32(INT32_MAX)));
  return _mm_andnot_si128(_mm_castps_si128(_mm_cmpunord_ps(v, v)), t);
}

}  // namespace sse2
#endif

}  // namespace mbc
