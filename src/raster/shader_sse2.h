// The span shader of the triangle fillers, four pixels at a time in SSE2.
//
// It has the interface of the plain shader (shader.h), derives from it and
// computes the same buffers: every lane applies the rules of pixel.h to its
// pixel (span_sse2.h).  Flat and smooth spans go in groups of four as long
// as four pixels remain and hand the pixels left over to the plain shader.
// Textured spans are drawn wholly in groups of four lanes: each group of 8
// of the plain shader (and the tail) is divided into runs of four pixels
// and a last run of one to three, which loads and stores only its own
// words; a group cut by the frame starts its runs at the frame's edge.
//
// The perspective step of a group takes one vector: s*z, t*z and z sit in
// the lanes of one float vector and advance by one addition per group, one
// division gives 1/z, and s, t and their steps come out of one saturating
// conversion, the same single-precision operations as the plain shader's.
// The lanes of s and t are a broadcast plus lane offsets 0, d, 2d, 3d, in
// the wrapping arithmetic of the plain shader's running sums, shifted left
// once per group so that the texel's column and row are their top bytes.
// The lighting multiplies blue and red as one pair of 16-bit words, whose
// low words the lanes carry beside r, g and b.
#pragma once

#include <type_traits>

#include "raster/shader.h"
#include "raster/span_sse2.h"

#if MBC_SSE2_SPANS
namespace mbc::sse2 {

template <Source S, bool Blend, class Depth, bool Holes = true, class Ops = void>
class SpanShader : public mbc::SpanShader<S, Blend, Depth, Holes, Ops> {
  using Base = mbc::SpanShader<S, Blend, Depth, Holes, Ops>;

 public:
  using Base::kInts;
  using Base::kOps;
  using Base::kTextured;
  using typename Base::A;
  static_assert(!(kOps && kTextured), "textured spans with the fragment operations have no vector form");

  SpanShader(const ZBuffer &zb, uint32_t flat) : Base(zb, flat), blend4_(this->blend_) {}
  SpanShader(const ZBuffer &zb, uint32_t flat, uint32_t flat_alpha, const FragmentOps &ops) requires kOps
      : Base(zb, flat, flat_alpha, ops),
        blend4_(this->blend_) {}

  // The four integer gradients at once, to the bit as the walk's loop forms
  // them: each difference is exact in double (it needs at most 33 bits) and
  // rounds to float once, as the 64-bit difference does; the products and
  // differences are the same single-precision operations; and the
  // truncation is trunc_to's.
  static void int_gradients(float sx1, float sy1, float sx2, float sy2, const A &a0, const A &a1, const A &a2, A &dx,
                            A &dy) requires(kInts == 4) {
    const __m128 d1 = differences(a1, a0), d2 = differences(a2, a0);
    const __m128 x = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(sy2), d1), _mm_mul_ps(_mm_set1_ps(sy1), d2));
    const __m128 y = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(sx1), d2), _mm_mul_ps(_mm_set1_ps(sx2), d1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dx.i.data()), truncate(x));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dy.i.data()), truncate(y));
  }

  void prepare(const A &dx) {
    Base::prepare(dx);
    if constexpr (kTextured) {
      for (int k = 0; k < kInts; k++) lanes_[k] = ramp(0, dx.i[k]);
      const Lanes r4(4u * dx.i[1]), b4(4u * dx.i[3]);
      span_ = {this->tex_,
               {Lanes(4u * dx.i[0]), r4, Lanes(4u * dx.i[2]), b4, low_words(r4, b4)},
               _mm_setr_ps(this->dszdx8_, this->dtzdx8_, this->fdzdx8_, 0.0f),
               _mm_setr_ps(dx.f[0], dx.f[1], dx.f[0], dx.f[1]),
               _mm_set1_ps(this->fdzdx_)};
      colour_ = (dx.i[1] | dx.i[2] | dx.i[3]) != 0;
    }
  }

  void span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end, const A &left) const {
    if constexpr (kTextured) {
      textured_span(prow, zrow, xl, xr, start, end, left);
    } else {
      A v = left;
      v.add_ints(this->dx_, static_cast<uint32_t>(start - xl));
      int x;
      if constexpr (kOps)
        x = groups_with_ops(prow, zrow, start, end, v);
      else
        x = groups_of_four(prow, zrow, start, end, v);
      this->pixels(prow, zrow, x, end, v);
    }
  }

 private:
  using Rule4 = BasicBlendRule<Lanes>;
  static constexpr BlendKind kOpsBlend = [] {
    if constexpr (kOps)
      return Ops::kBlend;
    else
      return BlendKind::kNone;
  }();
  // Whether the spans blend by the library's own rule.
  static constexpr bool kOwnRule = Blend || kOpsBlend == BlendKind::kOwn;

  static __m128 differences(const A &b, const A &a) {
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b.i.data()));
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a.i.data()));
    const __m128 lo = _mm_cvtpd_ps(_mm_sub_pd(_mm_cvtepi32_pd(vb), _mm_cvtepi32_pd(va)));
    const __m128 hi = _mm_cvtpd_ps(
        _mm_sub_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(vb, vb)), _mm_cvtepi32_pd(_mm_unpackhi_epi64(va, va))));
    return _mm_movelh_ps(lo, hi);
  }

  // Pixels x .. end of a flat or smooth span in groups of four, as long as
  // four remain; returns the first pixel left over, with v advanced to it.
  int groups_of_four(uint32_t *prow, uint16_t *zrow, int x, int end, A &v) const {
    constexpr bool kSmooth = S == Source::kSmooth;
    const A &dx = this->dx_;
    const int groups = (end - x + 1) >> 2;
    if (groups <= 0) return x;
    Lanes z = ramp(v.i[0], dx.i[0]);
    const Lanes z4(4u * dx.i[0]);
    Lanes r, g, b, r4, g4, b4;
    if constexpr (kSmooth) {
      r = ramp(v.i[1], dx.i[1]), g = ramp(v.i[2], dx.i[2]), b = ramp(v.i[3], dx.i[3]);
      r4 = Lanes(4u * dx.i[1]), g4 = Lanes(4u * dx.i[2]), b4 = Lanes(4u * dx.i[3]);
    }
    const Lanes flat(this->flat_);
    const typename Rule4::Source flat_src = {this->flat_src_.r, this->flat_src_.g, this->flat_src_.b};
    for (int k = 0; k < groups; k++, x += 4) {
      const DepthGroup<Depth> depth(zrow + x, z);
      if (!depth.all_fail()) {
        Lanes colour;
        if constexpr (Blend) {
          const Lanes dst = load_pixels<true>(prow + x, 4);
          if (blend4_.additive())
            colour = add_pixels(kSmooth ? pack_rgb(r, g, b) : flat, dst);
          else if constexpr (kSmooth)
            colour = blend4_.apply(blend4_.source(terms_of_rgb(r, g, b)), dst);
          else
            colour = blend4_.apply(flat_src, dst);
          colour = depth.choose(colour, dst);
        } else {
          colour = kSmooth ? pack_rgb(r, g, b) : flat;
          if constexpr (Depth::kTest) colour = depth.choose(colour, load_pixels<true>(prow + x, 4));
        }
        store_pixels<true>(prow + x, colour, 4);
        depth.store(zrow + x);
      }
      z += z4;
      if constexpr (kSmooth) r += r4, g += g4, b += b4;
    }
    v.add_ints(dx, 4u * static_cast<uint32_t>(groups));
    return x;
  }

  // The same with the fragment operations (write_fragment for each lane):
  // the colour, fog, the alpha test, the blend, the logic operation and the
  // mask, and a pixel's colour and depth are written where it passes both
  // the depth and the alpha test.  A span whose fog factor stays 1 skips
  // fog (which would give the colour unchanged), and one without a logic
  // operation applies the mask alone.
  int groups_with_ops(uint32_t *prow, uint16_t *zrow, int x, int end, A &v) const {
    constexpr bool kSmooth = S == Source::kSmooth;
    constexpr int kFog = kInts - 1;
    const A &dx = this->dx_;
    const int groups = (end - x + 1) >> 2;
    if (groups <= 0) return x;
    // Copies that the stores to the buffers (which could alias the
    // operations) leave in registers.
    const FragmentOps &ops = *this->fragments_.ops;
    const AlphaTest alpha = ops.alpha;
    const Fog fog = ops.fog;
    const MultiplyingBlend multiplying = ops.multiplying;
    const PixelWrite write = ops.write;
    const bool fogged = dx.i[kFog] != 0 || clamped_channel(v.i[kFog]) != 255;
    const bool copies = write.copies();
    Lanes z = ramp(v.i[0], dx.i[0]), f = ramp(v.i[kFog], dx.i[kFog]);
    const Lanes z4(4u * dx.i[0]), f4(4u * dx.i[kFog]);
    Lanes r, g, b, a, r4, g4, b4, a4;
    if constexpr (kSmooth) {
      r = ramp(v.i[1], dx.i[1]), g = ramp(v.i[2], dx.i[2]), b = ramp(v.i[3], dx.i[3]), a = ramp(v.i[4], dx.i[4]);
      r4 = Lanes(4u * dx.i[1]), g4 = Lanes(4u * dx.i[2]), b4 = Lanes(4u * dx.i[3]), a4 = Lanes(4u * dx.i[4]);
    }
    const BasicRgba<Lanes> flat = rgba_of_pixel(Lanes(this->flat_), this->fragments_.flat_alpha);
    for (int k = 0; k < groups; k++, x += 4) {
      const DepthGroup<Depth> depth(zrow + x, z);
      if (!depth.all_fail()) {
        BasicRgba<Lanes> c = flat;
        if constexpr (kSmooth) c = rgba_of_pixel(pack_rgb(r, g, b), clamped_channel(a));
        if (fogged) c = fog.apply(c, clamped_channel(f));
        const Lanes discarded = alpha.fails(c.a);
        const Lanes dst = load_pixels<true>(prow + x, 4);
        Lanes out = pixel_of(c);
        if constexpr (kOpsBlend == BlendKind::kOwn) out = blend4_.apply(blend4_.source(terms_of_pixel(out)), dst);
        if constexpr (kOpsBlend == BlendKind::kMultiplying) out = multiplying.apply(c, dst);
        out = copies ? write.masked(out, dst) : write.apply(out, dst);
        if constexpr (DepthGroup<Depth>::kPassMask) {
          const Lanes drawn = depth.drawn(discarded);
          store_pixels<true>(prow + x, select(drawn, out, dst), 4);
          depth.store_drawn(zrow + x, drawn);
        } else {
          const Lanes kept = depth.kept(discarded);
          store_pixels<true>(prow + x, select(kept, dst, out), 4);
          depth.store_unless(zrow + x, kept);
        }
      }
      z += z4, f += f4;
      if constexpr (kSmooth) r += r4, g += g4, b += b4, a += a4;
    }
    v.add_ints(dx, 4u * static_cast<uint32_t>(groups));
    return x;
  }

  // The lanes of a textured run: z, r, g, b as the plain shader's running
  // sums, rb their low_words(r, b), and s << kColumnShift, t << kRowShift.
  struct TexturedLanes {
    Lanes z, r, g, b, rb, s, t;
  };
  // Their steps over a run of four pixels (s and t: per group of 8).
  struct TexturedSteps {
    Lanes z, r, g, b, rb;
  };

  // Colour is false where r, g and b do not change along the span: then
  // they stay out of the loop, and so does what the lighting derives from
  // them.
  template <bool Colour = true>
  MBC_SPAN_INLINE static void advance(TexturedLanes &a, const TexturedSteps &d) {
    a.z += d.z;
    if constexpr (Colour) {
      a.r += d.r, a.g += d.g, a.b += d.b;
      a.rb = add_words(a.rb, d.rb);
    }
  }

  // The steps over n pixels.
  TexturedSteps steps(uint32_t n) const {
    const A &dx = this->dx_;
    const Lanes r(n * dx.i[1]), b(n * dx.i[3]);
    return {Lanes(n * dx.i[0]), r, Lanes(n * dx.i[2]), b, low_words(r, b)};
  }

  // What a textured span reads from the shader, set once per triangle.
  struct TexturedSpan {
    const uint32_t *tex;
    TexturedSteps four;
    __m128 step8, dstz, dz;
  };

  // The groups of 8 from the first that reaches the frame: one cut by the
  // frame's left edge, then the groups wholly inside the frame, then one cut
  // by its right edge or the tail.
  void textured_span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end, A v) const {
    const typename Base::GroupStart g = this->first_group(xl, xr, start, v);
    const TexturedSpan &k = span_;
    // z, r, g, b of the lanes, from the first pixel drawn on
    v = g.v;
    v.add_ints(this->dx_, static_cast<uint32_t>(start - g.x));
    TexturedLanes a;
    a.z = Lanes(v.i[0]) + lanes_[0];
    a.r = Lanes(v.i[1]) + lanes_[1];
    a.g = Lanes(v.i[2]) + lanes_[2];
    a.b = Lanes(v.i[3]) + lanes_[3];
    a.rb = low_words(a.r, a.b);
    __m128 f = _mm_setr_ps(g.sz, g.tz, g.fz, 0.0f);  // s*z, t*z, z at the group's first pixel
    const int tail = static_cast<int>((xr - xl + 1) & 7);
    int64_t group = g.group, x = g.x;
    if (x < start) {
      cut_group(prow, zrow, x, static_cast<int>(start - x), std::min<int64_t>(group < g.groups ? 7 : tail - 1, end - x),
                k, a, f);
      group++, x += 8;
    }
    if (group < g.groups && x + 7 <= end) {
      const int64_t last = std::min(g.groups, group + (end - x + 1) / 8);
      if (colour_)
        whole_groups<true>(prow, zrow, x, last - group, k, a, f);
      else
        whole_groups<false>(prow, zrow, x, last - group, k, a, f);
      x += 8 * (last - group), group = last;
    }
    if (x <= end && group <= g.groups)
      cut_group(prow, zrow, x, 0, std::min<int64_t>(group < g.groups ? 7 : tail - 1, end - x), k, a, f);
  }

  // The count groups of 8 from x, wholly inside the frame.
  template <bool Colour>
  void whole_groups(uint32_t *prow, uint16_t *zrow, int64_t x, int64_t count, const TexturedSpan &k, TexturedLanes &a,
                    __m128 &f) const {
    // Copies that cut_group never sees stay in registers, and locals are
    // not read again after each store to the buffers (which could alias
    // them).
    TexturedLanes w = a;
    __m128 fw = f;
    const TexturedSpan l = k;
    for (int64_t j = 0; j < count; j++, x += 8) {
      const Coordinates c = coordinates(perspective(fw, l.dstz, l.dz));
      fw = _mm_add_ps(fw, l.step8);
      w.s = c.s, w.t = c.t;
      textured_four<true>(prow + x, zrow + x, w, l.tex, 4);
      advance<Colour>(w, l.four);
      w.s += c.ds4, w.t += c.dt4;
      textured_four<true>(prow + x + 4, zrow + x + 4, w, l.tex, 4);
      advance<Colour>(w, l.four);
    }
    a = w, f = fw;
  }

  // Pixels x + kmin .. x + kmax of the group at x (kmax may be -1 for an
  // empty tail): runs of four, and a last run of one to three.
  void cut_group(uint32_t *prow, uint16_t *zrow, int64_t x, int kmin, int64_t last, const TexturedSpan &k,
                 TexturedLanes &a, __m128 &f) const {
    const int kmax = static_cast<int>(last);
    const __m128i p = perspective(f, k.dstz, k.dz);
    f = _mm_add_ps(f, k.step8);
    // the lanes of s and t from pixel x + kmin on
    const Coordinates c = coordinates(p);
    a.s = c.s, a.t = c.t;
    if (kmin > 0) {
      const uint32_t skip = static_cast<uint32_t>(kmin);
      a.s += Lanes(skip * static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(p, 0xAA)))) << kColumnShift;
      a.t += Lanes(skip * static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(p, 0xFF)))) << kRowShift;
    }
    for (int j = kmin; j <= kmax; j += 4) {
      const int n = std::min(4, kmax - j + 1);
      if (n == 4) {
        textured_four<true>(prow + x + j, zrow + x + j, a, k.tex, 4);
        advance(a, k.four);
      } else {
        textured_four<false>(prow + x + j, zrow + x + j, a, k.tex, n);
        advance(a, steps(static_cast<uint32_t>(n)));
      }
      a.s += c.ds4, a.t += c.dt4;
    }
  }

  // s, t and their steps (the plain shader's Persp) for f = s*z, t*z, z at
  // one pixel.  The division is that of reciprocal: for a zero z the IEEE
  // quotient is the infinity reciprocal returns.
  // dstz and dz are those of TexturedSpan.
  MBC_SPAN_INLINE static __m128i perspective(__m128 f, __m128 dstz, __m128 dz) {
    const __m128 zinv = _mm_div_ps(_mm_set1_ps(1.0f), _mm_shuffle_ps(f, f, 0xAA));
    const __m128 st = _mm_mul_ps(_mm_movelh_ps(f, f), zinv);                  // s, t, s, t
    const __m128 d = _mm_mul_ps(_mm_sub_ps(dstz, _mm_mul_ps(st, dz)), zinv);  // ds, dt, ds, dt
    return truncate(_mm_movelh_ps(st, d));
  }

  // The lanes s + k ds and t + k dt (k = 0..3) of p = s, t, ds, dt, shifted
  // by kColumnShift and kRowShift, and their steps over four lanes.  The
  // four sums are formed in pairs (s and t side by side) and transposed;
  // both shift by kRowShift first, s by the rest at the end, which in
  // wrapping arithmetic is the same.
  struct Coordinates {
    Lanes s, t, ds4, dt4;
  };
  MBC_SPAN_INLINE static Coordinates coordinates(__m128i p) {
    constexpr int kRest = kColumnShift - kRowShift;
    const __m128i q = _mm_slli_epi32(p, kRowShift);
    const __m128i d = _mm_unpackhi_epi64(q, q);  // ds, dt, ds, dt
    const __m128i k0 = _mm_unpacklo_epi64(q, q), k1 = _mm_add_epi32(k0, d), k2 = _mm_add_epi32(k1, d),
                  k3 = _mm_add_epi32(k2, d);
    const __m128i lo = _mm_unpacklo_epi32(k0, k1), hi = _mm_unpacklo_epi32(k2, k3);  // s, s+ds, t, t+dt; ...
    const __m128i d4 = _mm_slli_epi32(d, 2);
    return {Lanes(_mm_slli_epi32(_mm_unpacklo_epi64(lo, hi), kRest)), Lanes(_mm_unpackhi_epi64(lo, hi)),
            Lanes(_mm_slli_epi32(_mm_shuffle_epi32(d4, 0x00), kRest)), Lanes(_mm_shuffle_epi32(d4, 0x55))};
  }

  // The n textured pixels (n = 4 when Whole) from prow[0], zrow[0].
  template <bool Whole>
  MBC_SPAN_INLINE void textured_four(uint32_t *prow, uint16_t *zrow, const TexturedLanes &a, const uint32_t *tex,
                                     int n) const {
    // One test of the lanes left as they are, after the fetch: a run that
    // fails the depth test wholly costs its fetch, but every run drawn
    // (nearly all) saves a test.
    const DepthGroup<Depth, Whole> depth(zrow, a.z, n);
    const Lanes texel = fetch_texels(tex, a.s, a.t);
    // The lanes drawn (with a rule that gives its passing lanes), or else
    // the lanes not drawn: no mask is inverted.
    constexpr bool kDrawnMask = DepthGroup<Depth, Whole>::kPassMask;
    Lanes m = depth.mask();
    if constexpr (Holes) m = kDrawnMask ? depth.drawn(is_no_draw(texel)) : depth.kept(is_no_draw(texel));
    const int lanes = _mm_movemask_epi8(m.v);
    constexpr int kNone = kDrawnMask ? 0 : 0xFFFF, kAll = kDrawnMask ? 0xFFFF : 0;
    if (lanes == kNone) return;
    const Lanes lit = light(texel, a.r, a.g, a.b, a.rb);
    // Every lane drawn (the common case): nothing of the old words stays.
    if (Whole && !Blend && lanes == kAll) {
      store_pixels<Whole>(prow, lit, n);
      depth.store_all(zrow);
      return;
    }
    const Lanes dst = load_pixels<Whole>(prow, n);
    Lanes colour = lit;
    if constexpr (Blend)
      colour = blend4_.additive() ? add_pixels(lit, dst) : blend4_.apply(blend4_.source(terms_of_pixel(lit)), dst);
    if constexpr (kDrawnMask) {
      store_pixels<Whole>(prow, select(m, colour, dst), n);
      depth.store_drawn(zrow, m);
    } else {
      store_pixels<Whole>(prow, select(m, dst, colour), n);
      depth.store_unless(zrow, m);
    }
  }

  // Nothing to set up for the fillers that do not blend: a shader is made
  // for every triangle, and small triangles are many.
  struct NoBlend4 {
    explicit NoBlend4(const BlendRule &) {}
  };
  const std::conditional_t<kOwnRule, Rule4, NoBlend4> blend4_;
  // Textured fills: the lanes' offsets from the first pixel of a group of
  // four for z, r, g, b, and what the spans read (TexturedSpan).
  static constexpr int kLaneSets = kTextured ? kInts : 1;
  Lanes lanes_[kLaneSets];
  TexturedSpan span_{};
  bool colour_ = true;  // whether r, g or b change along a span
};

}  // namespace mbc::sse2
#endif
