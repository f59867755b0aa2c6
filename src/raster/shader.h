// The span shader of the triangle fillers, pixel by pixel: the reference
// that the vector shader (shader_sse2.h) reproduces to the bit.
//
// One template over the colour source (flat, smooth or textured), the blend
// switch and the depth rule, whose differences are compile-time branches.
// It has the interface TriangleWalk asks of a shader.
//
// Textured spans carry s*z and t*z as floats and divide by z only at the
// first pixel of every group of 8 and at the first pixel of the tail: there
// s and t are exact (up to truncation), and in between they follow the
// derivative of s*z / z and t*z / z taken at that pixel,
//   ds/dx = (d(sz)/dx - s * dz/dx) / z,
// so one division serves 8 pixels.  The groups are counted from the true
// left end of the span, also when the frame cuts it, so that clipping never
// changes where the divisions fall.
#pragma once

#include <cmath>
#include <limits>

#include "raster/fragment.h"
#include "raster/triangle_walk.h"

namespace mbc {

// 1 / f with the IEEE result for a zero f (an infinity of f's sign), without
// dividing by zero: a span whose depth reaches 0 still gets defined values.
inline float reciprocal(float f) {
  if (f == 0.0f) return std::copysign(std::numeric_limits<float>::infinity(), f);
  return 1.0f / f;
}

// Holes: whether magenta texels are holes (the library's no-draw colour) or
// drawn like any other; it matters to textured spans only.  Ops: void for
// the classic rules, or a WithFragmentOps.
template <Source S, bool Blend, class Depth, bool Holes = true, class Ops = void>
class SpanShader {
  struct NoOps {};
  struct OpsState {
    const FragmentOps *ops;
    uint32_t flat_alpha;
  };

 public:
  static constexpr bool kTextured = S == Source::kTexture;
  static constexpr bool kOps = !std::is_void_v<Ops>;
  // z, then r, g, b; with the operations alpha after them and the fog factor last.
  static constexpr int kInts = (S == Source::kFlat ? 1 : 4) + (kOps ? (S == Source::kFlat ? 1 : 2) : 0);
  static constexpr int kFloats = kTextured ? 2 : 0;  // s*z, t*z
  using A = Attrs<kInts, kFloats>;

  // flat: the packed colour of the triangle's third point.
  SpanShader(const ZBuffer &zb, uint32_t flat)
      : blend_(zb), flat_(flat), flat_src_(blend_.source(terms_of_pixel(flat))), tex_(zb.current_texture) {}

  // With the operations: flat_alpha is the third point's 8-bit alpha.
  SpanShader(const ZBuffer &zb, uint32_t flat, uint32_t flat_alpha, const FragmentOps &ops) requires kOps
      : SpanShader(zb, flat) {
    fragments_ = {&ops, flat_alpha};
  }

  static A attributes(const ZBufferPoint &p) {
    A a{};
    a.i[0] = static_cast<uint32_t>(p.z);
    if constexpr (kInts == 4) {
      a.i[1] = static_cast<uint32_t>(p.r);
      a.i[2] = static_cast<uint32_t>(p.g);
      a.i[3] = static_cast<uint32_t>(p.b);
    }
    if constexpr (kTextured) {
      a.f[0] = p.sz;
      a.f[1] = p.tz;
    }
    return a;
  }
  static A attributes(const GLVertex &v) {
    if constexpr (kOps) {
      A a{};
      const Attrs<kInts - (S == Source::kFlat ? 1 : 2), kFloats> c =
          SpanShader<S, Blend, Depth, Holes>::attributes(v.zp);
      for (size_t k = 0; k < c.i.size(); k++) a.i[k] = c.i[k];
      a.f = c.f;
      if constexpr (S != Source::kFlat) a.i[4] = static_cast<uint32_t>(v.alpha);
      a.i[kInts - 1] = static_cast<uint32_t>(v.fog);
      return a;
    } else {
      return attributes(v.zp);
    }
  }

  void prepare(const A &dx) {
    dx_ = dx;
    if constexpr (kTextured) {
      fdzdx_ = static_cast<float>(static_cast<int32_t>(dx.i[0]));
      fdzdx8_ = 8.0f * fdzdx_;
      dszdx8_ = 8.0f * dx.f[0];
      dtzdx8_ = 8.0f * dx.f[1];
    }
  }

  void span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end, const A &left) const {
    if constexpr (kTextured) {
      textured_span(prow, zrow, xl, xr, start, end, left);
    } else {
      A v = left;
      v.add_ints(dx_, static_cast<uint32_t>(start - xl));
      pixels(prow, zrow, start, end, v);
    }
  }

 protected:
  // Pixels x .. end of a flat or smooth span; v holds the values at x.
  void pixels(uint32_t *prow, uint16_t *zrow, int x, int end, A v) const {
    for (; x <= end; x++) {
      put(prow[x], zrow[x], v, 0, 0);
      for (int k = 0; k < kInts; k++) v.i[k] += dx_.i[k];
    }
  }

  // Where a textured span's drawing begins: the first group of 8 that
  // reaches the frame, its integer attributes, and z, s*z and t*z at its
  // first pixel as floats.
  struct GroupStart {
    int64_t group, groups, x;  // group index, groups in the span, first pixel
    A v;
    float fz, sz, tz;
  };

  // Groups that lie wholly left of the frame only advance the state,
  // summing the floats group by group as a drawn group would.
  GroupStart first_group(int64_t xl, int64_t xr, int start, A v) const {
    GroupStart g{0, (xr - xl + 1) >> 3, xl, v, static_cast<float>(static_cast<int32_t>(v.i[0])), v.f[0], v.f[1]};
    const int64_t skip = std::min(g.groups, (start - xl) >> 3);
    if (skip <= 0) return g;
    if (skip <= kExactFloatSkip) {
      for (int64_t j = 0; j < skip; j++) {
        g.fz += fdzdx8_;
        g.sz += dszdx8_;
        g.tz += dtzdx8_;
      }
    } else {
      const float n = static_cast<float>(skip);
      g.fz += n * fdzdx8_;
      g.sz += n * dszdx8_;
      g.tz += n * dtzdx8_;
    }
    g.v.add_ints(dx_, 8u * static_cast<uint32_t>(skip));
    g.group = skip;
    g.x = xl + 8 * skip;
    return g;
  }

  // s and t at a pixel, and their per-pixel steps until the next division.
  struct Persp {
    uint32_t s, t, ds, dt;
  };

  // Divides by z at one pixel: the conversions saturate, so a span whose
  // left z is 0 or negative (infinite or negative reciprocal) still yields
  // defined s and t, and the masks of texel_index keep the fetch inside.
  Persp perspective(float sz, float tz, float zinv) const {
    const float ss = sz * zinv, tt = tz * zinv;
    return {static_cast<uint32_t>(trunc_to(ss)), static_cast<uint32_t>(trunc_to(tt)),
            static_cast<uint32_t>(trunc_to((dx_.f[0] - ss * fdzdx_) * zinv)),
            static_cast<uint32_t>(trunc_to((dx_.f[1] - tt * fdzdx_) * zinv))};
  }

  // Groups of 8 from xl, then a tail of (xr - xl + 1) mod 8 pixels.
  void textured_span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end, A v) const {
    GroupStart g = first_group(xl, xr, start, v);
    float zinv = reciprocal(g.fz);
    for (; g.group < g.groups && g.x <= end; g.group++, g.x += 8) {
      const Persp p = perspective(g.sz, g.tz, zinv);
      g.fz += fdzdx8_;
      zinv = reciprocal(g.fz);
      textured_pixels(prow, zrow, g.x, 8, start, end, g.v, p);
      g.sz += dszdx8_;
      g.tz += dtzdx8_;
      g.v.add_ints(dx_, 8u);
    }
    if (g.group == g.groups && g.x <= end)
      textured_pixels(prow, zrow, g.x, static_cast<int>((xr - xl + 1) & 7), start, end, g.v,
                      perspective(g.sz, g.tz, zinv));
  }

  // Pixels x + k of a group or tail of len pixels, for the k that fall in
  // start..end; v and p hold the values at k = 0.
  void textured_pixels(uint32_t *prow, uint16_t *zrow, int64_t x, int len, int start, int end, A v, Persp p) const {
    const int kmin = static_cast<int>(std::max<int64_t>(0, start - x));
    const int kmax = static_cast<int>(std::min<int64_t>(len - 1, end - x));
    const uint32_t skip = static_cast<uint32_t>(kmin);
    v.add_ints(dx_, skip);
    uint32_t s = p.s + skip * p.ds, t = p.t + skip * p.dt;
    for (int k = kmin; k <= kmax; k++) {
      const int at = static_cast<int>(x + k);
      put(prow[at], zrow[at], v, s, t);
      for (int a = 0; a < kInts; a++) v.i[a] += dx_.i[a];
      s += p.ds;
      t += p.dt;
    }
  }

  // One pixel: depth test, then for textures the no-draw texel (with Holes), then the
  // colour (stored or blended), then the depth write.
  void put(uint32_t &pixel, uint16_t &depth, const A &v, uint32_t s, uint32_t t) const {
    if constexpr (kOps) return fragment(pixel, depth, v, s, t);
    const uint32_t dv = depth_value(v.i[0]);
    if (!Depth::passes(dv, depth)) return;
    if constexpr (kTextured) {
      const uint32_t texel = tex_[texel_index(s, t)];
      if (Holes && is_no_draw(texel)) return;
      const uint32_t lit = light(texel, v.i[1], v.i[2], v.i[3]);
      pixel = Blend ? blend_.apply(blend_.source(terms_of_pixel(lit)), pixel) : lit;
    } else if constexpr (S == Source::kSmooth) {
      pixel = Blend ? blend_.apply(blend_.source(terms_of_rgb(v.i[1], v.i[2], v.i[3])), pixel)
                    : pack_rgb(v.i[1], v.i[2], v.i[3]);
    } else {
      pixel = Blend ? blend_.apply(flat_src_, pixel) : flat_;
    }
    Depth::store(depth, dv);
  }

  // One pixel with the fragment operations, in OpenGL's order: the colour
  // (texturing), fog, the alpha test, the depth test (their order changes
  // nothing: both only discard), blending, the logic operation and the mask,
  // then the depth write.
  // With the stencil test the depth test waits for it (write_stencilled_fragment).
  void fragment(uint32_t &pixel, uint16_t &depth, const A &v, uint32_t s, uint32_t t) const {
    const uint32_t dv = depth_value(v.i[0]);
    if constexpr (!Ops::kStencil) {
      if (!Depth::passes(dv, depth)) return;
    }
    Rgba c;
    if constexpr (kTextured) {
      const uint32_t texel = tex_[texel_index(s, t)];
      if (Holes && is_no_draw(texel)) return;
      c = rgba_of_pixel(light(texel, v.i[1], v.i[2], v.i[3]), div255(texel_alpha(texel) * clamped_channel(v.i[4])));
    } else if constexpr (S == Source::kSmooth) {
      c = rgba_of_pixel(pack_rgb(v.i[1], v.i[2], v.i[3]), clamped_channel(v.i[4]));
    } else {
      c = rgba_of_pixel(flat_, fragments_.flat_alpha);
    }
    const uint32_t fog = clamped_channel(v.i[kInts - 1]);
    if constexpr (Ops::kStencil) {
      write_stencilled_fragment<Ops::kBlend, Depth>(*fragments_.ops, blend_, c, fog, pixel, depth, dv);
    } else {
      if (!write_fragment<Ops::kBlend>(*fragments_.ops, blend_, c, fog, pixel)) return;
      Depth::store(depth, dv);
    }
  }

  const BlendRule blend_;
  const uint32_t flat_;
  const BlendRule::Source flat_src_;
  const uint32_t *const tex_;
  A dx_{};
  float fdzdx_ = 0, fdzdx8_ = 0, dszdx8_ = 0, dtzdx8_ = 0;
  [[no_unique_address]] std::conditional_t<kOps, OpsState, NoOps> fragments_{};
};

}  // namespace mbc
