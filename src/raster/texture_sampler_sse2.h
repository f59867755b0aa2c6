// Texture sampling and the texture environment of OpenGL's conventions,
// four pixels at a time in SSE2: the twins of texture_sampler.h's sample_run
// and of the colour half of its combine_run, which give the same words.
//
// Every lane repeats the plain arithmetic: s/w, t/w and q/w at pixel k of a
// run are the start plus k times the step (a product, then a sum: no fused
// operation), the quotient by q/w is an IEEE division (0 where q/w is 0),
// and floor_index, the wrap rules, the linear weights and the rounding of
// the weighted sums are formed lane by lane from the same single-precision
// and integer operations.  Two facts make that possible:
//   - minps and maxps return their second operand where either is NaN, so
//     max(0, s) then min(1, s) is std::clamp(s, 0, 1) for NaN too, and
//     max(v, -1e9) then min(v, 1e9) are floor_index's two tests;
//   - the weighted sum of four texels regroups exactly, in integers, as
//     (256 - b) X + b Y with X = (256 - a) c00 + a c10 (and Y for the row
//     below), X and Y below 2^16; so 16-bit products give X and Y, and
//     pairs of 16-bit halves give the 32-bit products of the last step.
// A run whose q/w does not change (the plain shader's single division)
// gives the same quotients this way: q/w plus k times 0 is q/w.
//
// Covered: every filter under every wrap mode.  The level of detail is the
// plain sampler's, formed once per group of four at the group's first
// lane by the same scalar function, so all four lanes sample the same
// levels; mix2_lanes blends them.  The environment's vector twin covers
// the modes that set the colour from the texel by modulating or replacing
// it; select_combine returns nullptr for the rest, which stay on the plain
// shader.  The outputs are written in whole groups of four: a run's buffers
// hold n rounded up to a multiple of four words.
#pragma once

#include <bit>

#include "raster/span_sse2.h"
#include "raster/texture_sampler.h"

#if MBC_SSE2_SPANS
namespace mbc::sse2 {

// floor_index of each lane; NaN says whether a lane may be NaN (the rare
// case: sample_run looks once per group of four).
template <bool NaN>
MBC_SPAN_INLINE __m128i floor_lanes(__m128 v) {
  const __m128 c = _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-1e9f)), _mm_set1_ps(1e9f));
  const __m128i i = _mm_cvttps_epi32(c);
  const __m128i floor = _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(c, _mm_cvtepi32_ps(i))));
  if constexpr (!NaN) return floor;
  return _mm_andnot_si128(_mm_castps_si128(_mm_cmpunord_ps(v, v)), floor);
}

template <Wrap W>
MBC_SPAN_INLINE __m128 clamped_lanes(__m128 s) {
  if constexpr (W == Wrap::kClamp) return _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), s));
  return s;
}

// std::clamp(i, 0, top) of each lane.
MBC_SPAN_INLINE __m128i clamp_index(__m128i i, __m128i top) {
  const __m128i low = _mm_andnot_si128(_mm_srai_epi32(i, 31), i);
  return select(Lanes(_mm_cmpgt_epi32(low, top)), Lanes(top), Lanes(low)).v;
}

// One level's size as the lanes use it.
struct LevelLanes {
  const uint32_t *texels;
  __m128 size_s, size_t;  // width and height as floats
  __m128i top_s, top_t;   // width - 1 and height - 1
  __m128i row_shift;      // log2 of the width (sizes are powers of two)

  explicit LevelLanes(const TexLevel &l)
      : texels(l.texels),
        size_s(_mm_set1_ps(static_cast<float>(l.width))),
        size_t(_mm_set1_ps(static_cast<float>(l.height))),
        top_s(_mm_set1_epi32(l.width - 1)),
        top_t(_mm_set1_epi32(l.height - 1)),
        row_shift(_mm_cvtsi32_si128(std::countr_zero(static_cast<unsigned>(l.width)))) {}
};

template <Wrap W>
MBC_SPAN_INLINE __m128i wrapped_lanes(__m128i i, __m128i top) {
  if constexpr (W == Wrap::kRepeat) return _mm_and_si128(i, top);
  return clamp_index(i, top);
}

// The texels at four indices (each inside its level).  On x86-64 two
// moves bring the indices out in pairs.
MBC_SPAN_INLINE __m128i gather(const uint32_t *texels, __m128i index) {
#if defined(__x86_64__)
  const uint64_t lo = static_cast<uint64_t>(_mm_cvtsi128_si64(index));
  const uint64_t hi = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
  const __m128i t0 = _mm_cvtsi32_si128(static_cast<int32_t>(texels[lo & 0xFFFFFFFFu]));
  const __m128i t1 = _mm_cvtsi32_si128(static_cast<int32_t>(texels[lo >> 32]));
  const __m128i t2 = _mm_cvtsi32_si128(static_cast<int32_t>(texels[hi & 0xFFFFFFFFu]));
  const __m128i t3 = _mm_cvtsi32_si128(static_cast<int32_t>(texels[hi >> 32]));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3));
#else
  alignas(16) uint32_t k[4];
  _mm_store_si128(reinterpret_cast<__m128i *>(k), index);
  return _mm_setr_epi32(static_cast<int32_t>(texels[k[0]]), static_cast<int32_t>(texels[k[1]]),
                        static_cast<int32_t>(texels[k[2]]), static_cast<int32_t>(texels[k[3]]));
#endif
}

MBC_SPAN_INLINE __m128i texel_index(const LevelLanes &l, __m128i i, __m128i j) {
  return _mm_add_epi32(_mm_sll_epi32(j, l.row_shift), i);
}

template <Wrap WS, Wrap WT, bool NaN>
MBC_SPAN_INLINE __m128i nearest_lanes(const LevelLanes &l, __m128 s, __m128 t) {
  const __m128i i = wrapped_lanes<WS>(floor_lanes<NaN>(_mm_mul_ps(clamped_lanes<WS>(s), l.size_s)), l.top_s);
  const __m128i j = wrapped_lanes<WT>(floor_lanes<NaN>(_mm_mul_ps(clamped_lanes<WT>(t), l.size_t)), l.top_t);
  return gather(l.texels, texel_index(l, i, j));
}

// linear_pair of each lane.  Under GL_CLAMP an index outside the level is
// the border: its mask (out0, out1) is all ones and the index itself 0, so
// that the fetch stays inside the level.
struct PairLanes {
  __m128i i0, i1, weight, out0, out1;
};

template <Wrap W, bool NaN>
MBC_SPAN_INLINE PairLanes pair_lanes(__m128 s, __m128 size, __m128i top) {
  const __m128 u = _mm_sub_ps(_mm_mul_ps(clamped_lanes<W>(s), size), _mm_set1_ps(0.5f));
  const __m128i i = floor_lanes<NaN>(u);
  const __m128 frac = _mm_sub_ps(u, _mm_cvtepi32_ps(i));
  const __m128 inside = _mm_and_ps(_mm_cmpge_ps(frac, _mm_setzero_ps()), _mm_cmplt_ps(frac, _mm_set1_ps(1.0f)));
  // frac below 1 makes frac * 256 at most 256 - 2^-16: the truncation is at
  // most 255 without the plain code's min.
  const __m128i weight =
      _mm_and_si128(_mm_castps_si128(inside), _mm_cvttps_epi32(_mm_mul_ps(frac, _mm_set1_ps(256.0f))));
  const __m128i i1 = _mm_add_epi32(i, _mm_set1_epi32(1));
  if constexpr (W == Wrap::kClamp) {
    const __m128i below = _mm_set1_epi32(-1), past = _mm_add_epi32(top, _mm_set1_epi32(1));
    const __m128i in0 = _mm_and_si128(_mm_cmpgt_epi32(i, below), _mm_cmplt_epi32(i, past));
    const __m128i in1 = _mm_and_si128(_mm_cmpgt_epi32(i1, below), _mm_cmplt_epi32(i1, past));
    const __m128i ones = _mm_set1_epi32(-1);
    return {_mm_and_si128(in0, i), _mm_and_si128(in1, i1), weight, _mm_xor_si128(in0, ones), _mm_xor_si128(in1, ones)};
  } else {
    return {wrapped_lanes<W>(i, top), wrapped_lanes<W>(i1, top), weight, _mm_setzero_si128(), _mm_setzero_si128()};
  }
}

// Each pixel's weight in the four 16-bit words of its channels: pixels 0
// and 1 (Half 0) or 2 and 3 (Half 1).
template <int Half>
MBC_SPAN_INLINE __m128i channel_weights(__m128i w) {
  const __m128i words = _mm_packs_epi32(w, w);
  const __m128i pairs = _mm_unpacklo_epi16(words, words);
  return Half == 0 ? _mm_unpacklo_epi32(pairs, pairs) : _mm_unpackhi_epi32(pairs, pairs);
}

// weigh4 of two pixels' channels in 16-bit words (a and b their weights in
// s and t, spread by channel_weights): the eight rounded channels.
MBC_SPAN_INLINE __m128i weigh_half(__m128i c00, __m128i c10, __m128i c01, __m128i c11, __m128i a, __m128i b) {
  const __m128i k256 = _mm_set1_epi16(256);
  const __m128i na = _mm_sub_epi16(k256, a), nb = _mm_sub_epi16(k256, b);
  const __m128i x = _mm_add_epi16(_mm_mullo_epi16(c00, na), _mm_mullo_epi16(c10, a));
  const __m128i y = _mm_add_epi16(_mm_mullo_epi16(c01, na), _mm_mullo_epi16(c11, a));
  const __m128i xl = _mm_mullo_epi16(x, nb), xh = _mm_mulhi_epu16(x, nb);
  const __m128i yl = _mm_mullo_epi16(y, b), yh = _mm_mulhi_epu16(y, b);
  const __m128i half = _mm_set1_epi32(32768);
  const __m128i p0 = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(xl, xh), _mm_unpacklo_epi16(yl, yh)), half);
  const __m128i p1 = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(xl, xh), _mm_unpackhi_epi16(yl, yh)), half);
  return _mm_packs_epi32(_mm_srli_epi32(p0, 16), _mm_srli_epi32(p1, 16));
}

MBC_SPAN_INLINE __m128i weigh4_lanes(__m128i c00, __m128i c10, __m128i c01, __m128i c11, __m128i a, __m128i b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo =
      weigh_half(_mm_unpacklo_epi8(c00, zero), _mm_unpacklo_epi8(c10, zero), _mm_unpacklo_epi8(c01, zero),
                 _mm_unpacklo_epi8(c11, zero), channel_weights<0>(a), channel_weights<0>(b));
  const __m128i hi =
      weigh_half(_mm_unpackhi_epi8(c00, zero), _mm_unpackhi_epi8(c10, zero), _mm_unpackhi_epi8(c01, zero),
                 _mm_unpackhi_epi8(c11, zero), channel_weights<1>(a), channel_weights<1>(b));
  return _mm_packus_epi16(lo, hi);
}

template <Wrap WS, Wrap WT, bool NaN>
MBC_SPAN_INLINE __m128i linear_lanes(const LevelLanes &l, __m128 s, __m128 t, __m128i border) {
  const PairLanes x = pair_lanes<WS, NaN>(s, l.size_s, l.top_s), y = pair_lanes<WT, NaN>(t, l.size_t, l.top_t);
  __m128i c00 = gather(l.texels, texel_index(l, x.i0, y.i0)), c10 = gather(l.texels, texel_index(l, x.i1, y.i0));
  __m128i c01 = gather(l.texels, texel_index(l, x.i0, y.i1)), c11 = gather(l.texels, texel_index(l, x.i1, y.i1));
  if constexpr (WS == Wrap::kClamp || WT == Wrap::kClamp) {
    const Lanes b(border);
    c00 = select(Lanes(_mm_or_si128(x.out0, y.out0)), b, Lanes(c00)).v;
    c10 = select(Lanes(_mm_or_si128(x.out1, y.out0)), b, Lanes(c10)).v;
    c01 = select(Lanes(_mm_or_si128(x.out0, y.out1)), b, Lanes(c01)).v;
    c11 = select(Lanes(_mm_or_si128(x.out1, y.out1)), b, Lanes(c11)).v;
  }
  return weigh4_lanes(c00, c10, c01, c11, x.weight, y.weight);
}

// The texels of four pixels at s, t.
template <bool Linear, Wrap WS, Wrap WT, bool NaN>
MBC_SPAN_INLINE __m128i texels_at(const LevelLanes &l, __m128 s, __m128 t, __m128i border) {
  if constexpr (Linear) return linear_lanes<WS, WT, NaN>(l, s, t, border);
  return nearest_lanes<WS, WT, NaN>(l, s, t);
}

// The lanes of a run's group of four at j (k = j .. j + 3): s and t as the
// plain sampler divides them, tt the t sampled (after the one-dimensional
// scale, OneD), and 1 / (q/w).  A two-dimensional texture's t needs no
// scale and bias: t * 1 + 0 is t, but for a zero's sign, which no index
// sees.
struct GroupCoords {
  __m128 s, t, tt, qinv;
};

struct RunLanes {
  __m128 s0, t0, q0, ds, dt, dq;
  explicit RunLanes(const RunCoords &c)
      : s0(_mm_set1_ps(c.s)),
        t0(_mm_set1_ps(c.t)),
        q0(_mm_set1_ps(c.q)),
        ds(_mm_set1_ps(c.dsdx)),
        dt(_mm_set1_ps(c.dtdx)),
        dq(_mm_set1_ps(c.dqdx)) {}
};

template <bool OneD>
MBC_SPAN_INLINE GroupCoords group_coords(const TextureUnit &u, const RunLanes &r, __m128 k) {
  const __m128 q = _mm_add_ps(r.q0, _mm_mul_ps(k, r.dq));
  const __m128 qinv = _mm_andnot_ps(_mm_cmpeq_ps(q, _mm_setzero_ps()), _mm_div_ps(_mm_set1_ps(1.0f), q));
  const __m128 s = _mm_mul_ps(_mm_add_ps(r.s0, _mm_mul_ps(k, r.ds)), qinv);
  const __m128 t = _mm_mul_ps(_mm_add_ps(r.t0, _mm_mul_ps(k, r.dt)), qinv);
  if constexpr (!OneD) return {s, t, t, qinv};
  return {s, t, _mm_add_ps(_mm_mul_ps(t, _mm_set1_ps(u.t_scale)), _mm_set1_ps(u.t_bias)), qinv};
}

// Whether a lane of s or tt is NaN (the rare case, on its own path).
MBC_SPAN_INLINE bool any_nan(const GroupCoords &g) { return _mm_movemask_ps(_mm_cmpunord_ps(g.s, g.tt)) != 0; }

// sample_run for a filter that needs no level of detail (Linear: GL_LINEAR,
// else GL_NEAREST).
template <bool Linear>
struct SameFilter {
  template <Wrap WS, Wrap WT, bool OneD>
  static void run(const TextureUnit &u, const RunCoords &c, int n, uint32_t *out) {
    const LevelLanes l(u.level[0]);
    const RunLanes r(c);
    const __m128i border = _mm_set1_epi32(static_cast<int32_t>(u.border));
    __m128 k = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
    for (int j = 0; j < n; j += 4, k = _mm_add_ps(k, _mm_set1_ps(4.0f))) {
      const GroupCoords g = group_coords<OneD>(u, r, k);
      const __m128i texels = any_nan(g) ? texels_at<Linear, WS, WT, true>(l, g.s, g.tt, border)
                                        : texels_at<Linear, WS, WT, false>(l, g.s, g.tt, border);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out + j), texels);
    }
  }
};

// mix2 of each lane's texels with one weight w (0 .. 255 of 256): every
// channel's sum is below 2^16, so 16-bit lanes hold it.
MBC_SPAN_INLINE __m128i mix2_lanes(__m128i a, __m128i b, uint32_t w) {
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
  const __m128i wb = _mm_set1_epi16(static_cast<int16_t>(w)), wa = _mm_set1_epi16(static_cast<int16_t>(256 - w));
  const auto half = [&](__m128i x, __m128i y) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, wb)), round), 8);
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                          half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)));
}

// sample_one of texture_sampler.h for a group's four lanes, which share the
// level of detail lambda.
template <Filter Min, Filter Mag, Wrap WS, Wrap WT, bool NaN>
MBC_SPAN_INLINE __m128i lod_texels(const TextureUnit &u, const GroupCoords &g, float lambda, __m128i border) {
  constexpr bool kMagLinear = within_linear(Mag), kMinLinear = within_linear(Min);
  if (!(lambda > kMagnified<Min, Mag>))
    return texels_at<kMagLinear, WS, WT, NaN>(LevelLanes(u.level[0]), g.s, g.tt, border);
  if constexpr (!is_mipmap(Min)) {
    return texels_at<kMinLinear, WS, WT, NaN>(LevelLanes(u.level[0]), g.s, g.tt, border);
  } else {
    const float lod = std::min(lambda, static_cast<float>(u.last_level));
    if constexpr (Min == Filter::kNearestMipmapNearest || Min == Filter::kLinearMipmapNearest) {
      return texels_at<kMinLinear, WS, WT, NaN>(LevelLanes(u.level[nearest_level(u, lod)]), g.s, g.tt, border);
    } else {
      const int d = static_cast<int>(lod);
      const __m128i t1 = texels_at<kMinLinear, WS, WT, NaN>(LevelLanes(u.level[d]), g.s, g.tt, border);
      if (d >= u.last_level) return t1;
      const __m128i t2 = texels_at<kMinLinear, WS, WT, NaN>(LevelLanes(u.level[d + 1]), g.s, g.tt, border);
      return mix2_lanes(t1, t2, level_weight(lod, d));
    }
  }
}

// sample_run for filters that need the level of detail: the plain
// function's level_of_detail, once per group at its first lane (whose s, t
// and 1 / (q/w) are the plain sampler's at that pixel).
template <Filter Min, Filter Mag>
struct WithLod {
  template <Wrap WS, Wrap WT, bool OneD>
  static void run(const TextureUnit &u, const RunCoords &c, int n, uint32_t *out) {
    const RunLanes r(c);
    const __m128i border = _mm_set1_epi32(static_cast<int32_t>(u.border));
    __m128 k = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
    for (int j = 0; j < n; j += 4, k = _mm_add_ps(k, _mm_set1_ps(4.0f))) {
      const GroupCoords g = group_coords<OneD>(u, r, k);
      const float lambda = level_of_detail(u, c, _mm_cvtss_f32(g.s), _mm_cvtss_f32(g.t), _mm_cvtss_f32(g.qinv));
      const __m128i texels = any_nan(g) ? lod_texels<Min, Mag, WS, WT, true>(u, g, lambda, border)
                                        : lod_texels<Min, Mag, WS, WT, false>(u, g, lambda, border);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out + j), texels);
    }
  }
};

// The instance of R::run for the unit's wrap modes and dimensions.
template <class R, Wrap WS, bool OneD>
SampleRun by_wrap_t(Wrap wt) {
  switch (wt) {
    case Wrap::kRepeat:
      return R::template run<WS, Wrap::kRepeat, OneD>;
    case Wrap::kClamp:
      return R::template run<WS, Wrap::kClamp, OneD>;
    case Wrap::kEdge:
      break;
  }
  return R::template run<WS, Wrap::kEdge, OneD>;
}

template <class R, bool OneD>
SampleRun by_wrap(Wrap ws, Wrap wt) {
  switch (ws) {
    case Wrap::kRepeat:
      return by_wrap_t<R, Wrap::kRepeat, OneD>(wt);
    case Wrap::kClamp:
      return by_wrap_t<R, Wrap::kClamp, OneD>(wt);
    case Wrap::kEdge:
      break;
  }
  return by_wrap_t<R, Wrap::kEdge, OneD>(wt);
}

template <class R>
SampleRun instance(const TextureUnit &u) {
  if (u.t_scale == 1.0f && u.t_bias == 0.0f) return by_wrap<R, false>(u.wrap_s, u.wrap_t);
  return by_wrap<R, true>(u.wrap_s, u.wrap_t);
}

template <Filter Mag>
SampleRun lod_sampler(const TextureUnit &u) {
  switch (u.min) {
    case Filter::kNearest:
      return instance<WithLod<Filter::kNearest, Mag>>(u);
    case Filter::kLinear:
      return instance<WithLod<Filter::kLinear, Mag>>(u);
    case Filter::kNearestMipmapNearest:
      return instance<WithLod<Filter::kNearestMipmapNearest, Mag>>(u);
    case Filter::kLinearMipmapNearest:
      return instance<WithLod<Filter::kLinearMipmapNearest, Mag>>(u);
    case Filter::kNearestMipmapLinear:
      return instance<WithLod<Filter::kNearestMipmapLinear, Mag>>(u);
    case Filter::kLinearMipmapLinear:
      break;
  }
  return instance<WithLod<Filter::kLinearMipmapLinear, Mag>>(u);
}

// The vector sampler of the unit (every filter and wrap mode).
inline SampleRun select_sampler(const TextureUnit &u) {
  if (!needs_lod(u.min, u.mag))
    return u.mag == Filter::kLinear ? instance<SameFilter<true>>(u) : instance<SameFilter<false>>(u);
  return u.mag == Filter::kLinear ? lod_sampler<Filter::kLinear>(u) : lod_sampler<Filter::kNearest>(u);
}

// The colours of combine_run for an environment that modulates the
// fragment's colour by the texel's (Modulate) or replaces it.
template <bool Modulate>
void combine_rgb(const TextureUnit &, const uint32_t *texels, RunColour c, int n, uint32_t *rgb) {
  Lanes r = ramp(c.r, c.dr), g = ramp(c.g, c.dg), b = ramp(c.b, c.db);
  const Lanes r4(4u * c.dr), g4(4u * c.dg), b4(4u * c.db), bits(0xFFFFFFu);
  for (int k = 0; k < n; k += 4) {
    const Lanes t(_mm_loadu_si128(reinterpret_cast<const __m128i *>(texels + k)));
    Lanes out;
    if constexpr (Modulate) {
      out = light(t, r & bits, g & bits, b & bits, low_words(r, b));
      r += r4, g += g4, b += b4;
    } else {
      out = t & bits;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(rgb + k), out.v);
  }
}

// The vector environment of the unit, or nullptr.  A texture without
// colour (GL_ALPHA) leaves the fragment's colour, and GL_DECAL replaces the
// colour of every base format but GL_RGBA.
inline CombineRgb select_combine(const TextureUnit &u) {
  if (u.base == GL_ALPHA) return nullptr;
  if (u.env == GL_MODULATE) return combine_rgb<true>;
  const bool opaque_decal = u.env == GL_DECAL && (u.base == GL_RGB || u.base == GL_LUMINANCE ||
                                                  u.base == GL_LUMINANCE_ALPHA || u.base == GL_INTENSITY);
  if (u.env == GL_REPLACE || opaque_decal) return combine_rgb<false>;
  return nullptr;
}

}  // namespace mbc::sse2
#endif
