// The span shader of the triangle fillers, four pixels at a time in SSE2.
//
// It has the interface of the plain shader (shader.h), derives from it and
// computes the same buffers: every lane applies the rules of pixel.h to its
// pixel (span_sse2.h).  Flat and smooth spans go in groups of four as long
// as four pixels remain and hand the pixels left over to the plain shader;
// textured spans draw every group of 8 that lies wholly inside the frame as
// two groups of four, and hand the other pixels to the plain shader.
#pragma once

#include <type_traits>

#include "raster/shader.h"
#include "raster/span_sse2.h"

#if MBC_SSE2_SPANS
namespace mbc::sse2 {

template <Source S, bool Blend, class Depth>
class SpanShader : public mbc::SpanShader<S, Blend, Depth> {
  using Base = mbc::SpanShader<S, Blend, Depth>;

 public:
  using typename Base::A;
  using Base::kInts;
  using Base::kTextured;

  SpanShader(const ZBuffer &zb, uint32_t flat) : Base(zb, flat), blend4_(this->blend_) {}

  // The four integer gradients at once, to the bit as the walk's loop forms
  // them: each difference is exact in double (it needs at most 33 bits) and
  // rounds to float once, as the 64-bit difference does; the products and
  // differences are the same single-precision operations; and the
  // truncation is trunc_to's.
  static void int_gradients(float sx1, float sy1, float sx2, float sy2, const A &a0, const A &a1, const A &a2,
                            A &dx, A &dy)
    requires(kInts == 4)
  {
    const __m128 d1 = differences(a1, a0), d2 = differences(a2, a0);
    const __m128 x = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(sy2), d1), _mm_mul_ps(_mm_set1_ps(sy1), d2));
    const __m128 y = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(sx1), d2), _mm_mul_ps(_mm_set1_ps(sx2), d1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dx.i.data()), truncate(x));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dy.i.data()), truncate(y));
  }

  void prepare(const A &dx) {
    Base::prepare(dx);
    if constexpr (kTextured) {
      for (int k = 0; k < kInts; k++) {
        lanes_[k] = ramp(0, dx.i[k]);
        four_[k] = Lanes(4u * dx.i[k]);
      }
    }
  }

  void span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end, const A &left) const {
    if constexpr (kTextured) {
      textured_span(prow, zrow, xl, xr, start, end, left);
    } else {
      A v = left;
      v.add_ints(this->dx_, static_cast<uint32_t>(start - xl));
      const int x = groups_of_four(prow, zrow, start, end, v);
      this->pixels(prow, zrow, x, end, v);
    }
  }

 private:
  using Persp = typename Base::Persp;
  using Rule4 = BasicBlendRule<Lanes>;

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
      if (!Depth::kTest || !none(depth.pass())) {
        Lanes colour;
        if constexpr (Blend) {
          const Lanes dst = load_pixels<true>(prow + x, 4);
          if (blend4_.additive())
            colour = add_pixels(kSmooth ? pack_rgb(r, g, b) : flat, dst);
          else if constexpr (kSmooth)
            colour = blend4_.apply(blend4_.source(terms_of_rgb(r, g, b)), dst);
          else
            colour = blend4_.apply(flat_src, dst);
          if constexpr (Depth::kTest) colour = select(depth.pass(), colour, dst);
        } else {
          colour = kSmooth ? pack_rgb(r, g, b) : flat;
          if constexpr (Depth::kTest) colour = select(depth.pass(), colour, load_pixels<true>(prow + x, 4));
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

  void textured_span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end, A v) const {
    typename Base::GroupStart g = this->first_group(xl, xr, start, v);
    float zinv = reciprocal(g.fz);
    for (; g.group < g.groups && g.x <= end; g.group++, g.x += 8) {
      const Persp p = this->perspective(g.sz, g.tz, zinv);
      g.fz += this->fdzdx8_;
      zinv = reciprocal(g.fz);
      if (g.x >= start && g.x + 7 <= end)
        whole_group(prow + g.x, zrow + g.x, g.v, p);
      else
        this->textured_pixels(prow, zrow, g.x, 8, start, end, g.v, p);
      g.sz += this->dszdx8_;
      g.tz += this->dtzdx8_;
      g.v.add_ints(this->dx_, 8u);
    }
    if (g.group == g.groups && g.x <= end)
      this->textured_pixels(prow, zrow, g.x, static_cast<int>((xr - xl + 1) & 7), start, end, g.v,
                            this->perspective(g.sz, g.tz, zinv));
  }

  // A group of 8 from prow[0], zrow[0]; v and p hold the values at its first
  // pixel.
  void whole_group(uint32_t *prow, uint16_t *zrow, const A &v, const Persp &p) const {
    Lanes a[6];
    for (int k = 0; k < kInts; k++) a[k] = Lanes(v.i[k]) + lanes_[k];
    a[4] = ramp(p.s, p.ds);
    a[5] = ramp(p.t, p.dt);
    textured_four<true>(prow, zrow, a, 4);
    for (int k = 0; k < kInts; k++) a[k] += four_[k];
    a[4] += Lanes(4u * p.ds);
    a[5] += Lanes(4u * p.dt);
    textured_four<true>(prow + 4, zrow + 4, a, 4);
  }

  // The texels of the four lanes of index, each below 2^16.
  Lanes fetch(Lanes index) const {
    const uint32_t *tex = this->tex_;
    const __m128i t0 = _mm_cvtsi32_si128(static_cast<int32_t>(tex[_mm_extract_epi16(index.v, 0)]));
    const __m128i t1 = _mm_cvtsi32_si128(static_cast<int32_t>(tex[_mm_extract_epi16(index.v, 2)]));
    const __m128i t2 = _mm_cvtsi32_si128(static_cast<int32_t>(tex[_mm_extract_epi16(index.v, 4)]));
    const __m128i t3 = _mm_cvtsi32_si128(static_cast<int32_t>(tex[_mm_extract_epi16(index.v, 6)]));
    return Lanes(_mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3)));
  }

  // The n textured pixels (n = 4 when Whole) from prow[0], zrow[0]; a holds
  // the lanes' z, r, g, b, s and t.
  template <bool Whole>
  void textured_four(uint32_t *prow, uint16_t *zrow, const Lanes (&a)[6], int n) const {
    const DepthGroup<Depth, Whole> depth(zrow, a[0], n);
    if (Depth::kTest && none(depth.pass())) return;
    const Lanes texel = fetch(texel_index(a[4], a[5]));
    const Lanes drawn = unless(is_no_draw(texel), depth.pass());
    if (none(drawn)) return;
    const Lanes lit = light(texel, a[1], a[2], a[3]);
    const Lanes dst = load_pixels<Whole>(prow, n);
    Lanes colour = lit;
    if constexpr (Blend)
      colour = blend4_.additive() ? add_pixels(lit, dst) : blend4_.apply(blend4_.source(terms_of_pixel(lit)), dst);
    store_pixels<Whole>(prow, select(drawn, colour, dst), n);
    depth.store(zrow, drawn);
  }

  // Nothing to set up for the fillers that do not blend: a shader is made
  // for every triangle, and small triangles are many.
  struct NoBlend4 {
    explicit NoBlend4(const BlendRule &) {}
  };
  const std::conditional_t<Blend, Rule4, NoBlend4> blend4_;
  // Textured fills: the lanes' offsets from the first pixel of a group of
  // four, and the step from one group to the next, for z, r, g, b.
  static constexpr int kLaneSets = kTextured ? kInts : 1;
  Lanes lanes_[kLaneSets], four_[kLaneSets];
};

}  // namespace mbc::sse2
#endif
