// The span shader of textured triangles under OpenGL's conventions, four
// pixels at a time in SSE2: the twin of texture_shader.h's, which it
// derives from and equals to the bit.
//
// A span goes in the plain shader's runs of up to kRun pixels, with the
// same coordinates at each run's start: the unit's vector sampler and
// environment (texture_sampler_sse2.h) fill the run's texels and colours,
// and the depth rule, the blend and the stores go in groups of four
// (span_sse2.h's DepthGroup), the last group of a run loading and storing
// only its own words.  The alpha after the environment is read only by the
// per-fragment operations, so this shader has none of them and forms no
// alpha.  Chosen per primitive where the unit has both vector instances
// (ztexture.cpp).
#pragma once

#include "raster/span_sse2.h"
#include "raster/texture_sampler_sse2.h"
#include "raster/texture_shader.h"

#if MBC_SSE2_SPANS
namespace mbc::sse2 {

template <bool Blend, class Depth>
class OpenGLTextureShader : public mbc::OpenGLTextureShader<Blend, Depth> {
  using Base = mbc::OpenGLTextureShader<Blend, Depth>;

 public:
  using Base::kRun;
  using typename Base::A;

  OpenGLTextureShader(const ZBuffer &zb, const TextureUnit &unit, const RowSteps &dy)
      : Base(zb, unit, dy), blend4_(this->blend_) {}

  void span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t, int start, int end, const A &left) const {
    const A &dx = this->dx_;
    const TextureUnit &unit = this->unit_;
    A v = left;
    v.add_ints(dx, static_cast<uint32_t>(start - xl));
    RunCoords c{0, 0, 0, dx.f[0], dx.f[1], dx.f[2], this->dy_.ds, this->dy_.dt, this->dy_.dq};
    alignas(16) uint32_t texels[kRun], rgb[kRun];
    const Lanes z4(4u * dx.i[0]);
    for (int x = start; x <= end;) {
      const int n = std::min(kRun, end - x + 1);
      const float from_left = static_cast<float>(x - xl);
      c.s = left.f[0] + from_left * dx.f[0];
      c.t = left.f[1] + from_left * dx.f[1];
      c.q = left.f[2] + from_left * dx.f[2];
      unit.sample4(unit, c, n, texels);
      unit.combine4(unit, texels, {v.i[1], v.i[2], v.i[3], v.i[4], dx.i[1], dx.i[2], dx.i[3], dx.i[4]}, n, rgb);
      Lanes z = ramp(v.i[0], dx.i[0]);
      int k = 0;
      for (; k + 4 <= n; k += 4, z += z4) four<true>(prow + x + k, zrow + x + k, z, rgb + k, 4);
      if (k < n) four<false>(prow + x + k, zrow + x + k, z, rgb + k, n - k);
      for (int a = 0; a < Base::kColourInts; a++) v.i[a] += static_cast<uint32_t>(n) * dx.i[a];
      x += n;
    }
  }

 private:
  using Rule4 = BasicBlendRule<Lanes>;

  // The n pixels (n = 4 when Whole) from prow[0], zrow[0]: put of the plain
  // shader, lane by lane.
  template <bool Whole>
  MBC_SPAN_INLINE void four(uint32_t *prow, uint16_t *zrow, Lanes z, const uint32_t *rgb, int n) const {
    const DepthGroup<Depth, Whole> depth(zrow, z, n);
    if (depth.all_fail()) return;
    const Lanes colour(_mm_load_si128(reinterpret_cast<const __m128i *>(rgb)));
    if constexpr (!Blend && Depth::kTest) {
      // Every lane passes (the common case): nothing of the old words stays.
      constexpr int kAll = DepthGroup<Depth, Whole>::kPassMask ? 0xFFFF : 0;
      if (_mm_movemask_epi8(depth.mask().v) == kAll) {
        store_pixels<Whole>(prow, colour, n);
        depth.store_all(zrow);
        return;
      }
    }
    Lanes out = colour;
    if constexpr (Blend) {
      const Lanes dst = load_pixels<Whole>(prow, n);
      out = blend4_.additive() ? add_pixels(colour, dst) : blend4_.apply(blend4_.source(terms_of_pixel(colour)), dst);
      out = depth.choose(out, dst);
    } else if constexpr (Depth::kTest) {
      out = depth.choose(colour, load_pixels<Whole>(prow, n));
    }
    store_pixels<Whole>(prow, out, n);
    depth.store(zrow);
  }

  struct NoBlend4 {
    explicit NoBlend4(const BlendRule &) {}
  };
  const std::conditional_t<Blend, Rule4, NoBlend4> blend4_;
};

}  // namespace mbc::sse2
#endif
