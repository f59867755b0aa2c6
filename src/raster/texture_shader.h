// The span shader of textured triangles under OpenGL's conventions.
//
// Attributes: z and the fragment colour r, g, b, a in 8.16 (integers), and
// s/w, t/w, q/w (floats, w the clip w), which interpolate linearly across the
// screen; every pixel divides s/w and t/w by q/w, so the coordinates are
// perspective-correct at each pixel and projective (s/q, t/q) as OpenGL
// takes them.  A span is drawn in runs of up to kRun pixels: the sampler
// fills the run's texels, the environment turns them and the fragment
// colours into colours and alphas, and then each pixel is tested and
// written.  Sampler and environment are the instances the texture unit
// chose for the primitive (texture_sampler.h), so no pixel branches on a
// mode; with the fragment operations the sampler may be the unit's vector
// twin (texture_sampler_sse2.h), which gives the same texels.
#pragma once

#include "raster/fragment.h"
#include "raster/texture_sampler.h"
#include "raster/triangle_walk.h"

namespace mbc {

// The steps of s/w, t/w and q/w along the frame's rows (y): the level of
// detail needs them beside the walk's per-pixel steps.
struct RowSteps {
  float ds, dt, dq;
};

// Ops: void, or the fragment operations (shader.h's WithFragmentOps<B>,
// whose blend replaces Blend): then the fog factor is a sixth integer and
// each pixel goes through write_fragment with the environment's alpha.
template <bool Blend, class Depth, class Ops = void>
class OpenGLTextureShader {
  struct NoOps {};

 public:
  static constexpr bool kOps = !std::is_void_v<Ops>;
  static constexpr int kColourInts = 5;             // z, r, g, b, a
  static constexpr int kInts = kColourInts + kOps;  // and the fog factor
  static constexpr int kFloats = 3;                 // s/w, t/w, q/w
  static constexpr int kRun = 64;
  using A = Attrs<kInts, kFloats>;

  OpenGLTextureShader(const ZBuffer &zb, const TextureUnit &unit, const RowSteps &dy)
      : blend_(zb), unit_(unit), sample_(unit.sample), dy_(dy) {}
  // sample: the unit's sampler or its vector twin (the same texels).
  OpenGLTextureShader(const ZBuffer &zb, const TextureUnit &unit, SampleRun sample, const RowSteps &dy,
                      const FragmentOps &ops) requires kOps : blend_(zb),
                                                              unit_(unit),
                                                              sample_(sample),
                                                              dy_(dy),
                                                              ops_(&ops) {}

  static A attributes(const GLVertex &v) {
    A a{};
    a.i[0] = static_cast<uint32_t>(v.zp.z);
    a.i[1] = static_cast<uint32_t>(v.zp.r);
    a.i[2] = static_cast<uint32_t>(v.zp.g);
    a.i[3] = static_cast<uint32_t>(v.zp.b);
    a.i[4] = alpha_of(v);
    if constexpr (kOps) a.i[5] = static_cast<uint32_t>(v.fog);
    const float winv = v.pc.v[3] == 0.0f ? 1.0f : 1.0f / v.pc.v[3];
    a.f[0] = v.tex_coord.v[0] * winv;
    a.f[1] = v.tex_coord.v[1] * winv;
    a.f[2] = v.tex_coord.v[3] * winv;
    return a;
  }

  // The fragment alpha in 8.16, rounded to the nearest 8-bit value so that
  // 1 is 255 (fragment.h's unit_fixed, as the untextured fillers take it).
  static uint32_t alpha_of(const GLVertex &v) { return static_cast<uint32_t>(unit_fixed(v.color.v[3])); }

  void prepare(const A &dx) { dx_ = dx; }

  void span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t, int start, int end, const A &left) const {
    A v = left;
    v.add_ints(dx_, static_cast<uint32_t>(start - xl));
    RunCoords c{0, 0, 0, dx_.f[0], dx_.f[1], dx_.f[2], dy_.ds, dy_.dt, dy_.dq};
    uint32_t texels[kRun], rgb[kRun];
    uint8_t alpha[kRun];
    for (int x = start; x <= end;) {
      const int n = std::min(kRun, end - x + 1);
      const float from_left = static_cast<float>(x - xl);
      c.s = left.f[0] + from_left * dx_.f[0];
      c.t = left.f[1] + from_left * dx_.f[1];
      c.q = left.f[2] + from_left * dx_.f[2];
      sample_(unit_, c, n, texels);
      unit_.combine(unit_, texels, {v.i[1], v.i[2], v.i[3], v.i[4], dx_.i[1], dx_.i[2], dx_.i[3], dx_.i[4]}, n, rgb,
                    alpha);
      for (int k = 0; k < n; k++, x++) {
        if constexpr (kOps) {
          fragment(prow[x], zrow[x], v.i[0], rgb[k], alpha[k], v.i[5]);
          v.i[5] += dx_.i[5];
        } else {
          put(prow[x], zrow[x], v.i[0], rgb[k], alpha[k]);
        }
        v.i[0] += dx_.i[0];
      }
      for (int k = 1; k < kColourInts; k++) v.i[k] += static_cast<uint32_t>(n) * dx_.i[k];
    }
  }

 protected:
  // alpha is the fragment's alpha after the texture environment, for the
  // per-fragment operations that read it.
  void put(uint32_t &pixel, uint16_t &depth, uint32_t z, uint32_t colour, [[maybe_unused]] uint8_t alpha) const {
    const uint32_t dv = depth_value(z);
    if (!Depth::passes(dv, depth)) return;
    pixel = Blend ? blend_.apply(blend_.source(terms_of_pixel(colour)), pixel) : colour;
    Depth::store(depth, dv);
  }

  void fragment(uint32_t &pixel, uint16_t &depth, uint32_t z, uint32_t colour, uint8_t alpha, uint32_t fog) const {
    const uint32_t dv = depth_value(z);
    const Rgba c = rgba_of_pixel(colour, alpha);
    if constexpr (Ops::kStencil) {
      write_stencilled_fragment<Ops::kBlend, Depth>(*ops_, blend_, c, clamped_channel(fog), pixel, depth, dv);
    } else {
      if (!Depth::passes(dv, depth)) return;
      if (!write_fragment<Ops::kBlend>(*ops_, blend_, c, clamped_channel(fog), pixel)) return;
      Depth::store(depth, dv);
    }
  }

  const BlendRule blend_;
  const TextureUnit &unit_;
  const SampleRun sample_;
  const RowSteps dy_;
  A dx_{};
  [[no_unique_address]] std::conditional_t<kOps, const FragmentOps *, NoOps> ops_{};
};

}  // namespace mbc
