// The triangle fillers: flat, smooth and perspective-correct textured, each
// blended or not.  All six run the one walk of triangle_walk.h; they differ
// only in the shader below, a template over the colour source, the blend
// switch and the depth rule, whose differences are compile-time branches.
//
// Textured spans carry s*z and t*z as floats and divide by z only at the
// first pixel of every group of 8 and at the first pixel of the tail: there
// s and t are exact (up to truncation), and in between they follow the
// derivative of s*z / z and t*z / z taken at that pixel,
//   ds/dx = (d(sz)/dx - s * dz/dx) / z,
// so one division serves 8 pixels.  The groups are counted from the true
// left end of the span, also when the frame cuts it, so that clipping never
// changes where the divisions fall.
//
// Where the build has SSE2, spans go four pixels at a time (span_sse2.h):
// flat and smooth spans while four pixels remain, textured spans for every
// group of 8 that lies wholly inside the frame; the pixels left over, and
// every pixel when mbc::sse2_spans is false, take the plain per-pixel path,
// which gives the same buffers.
#include <cmath>
#include <limits>
#include <type_traits>

#include "raster/span_sse2.h"
#include "raster/triangle_walk.h"

bool mbc::sse2_spans = true;

namespace {

using mbc::BlendRule;

enum class Source { kFlat, kSmooth, kTexture };

// Each output channel is floor(texel channel * colour / 2^24) with the
// colour in 8.16: the products are unsigned 32-bit, the shifts put the
// result into its channel position.
uint32_t light(uint32_t texel, uint32_t r, uint32_t g, uint32_t b) {
  const uint32_t red = ((((texel >> 16) & 0xFFu) * r) >> 8) & 0xFF0000u;
  const uint32_t green = ((((texel >> 8) & 0xFFu) * g) >> 16) & 0xFF00u;
  const uint32_t blue = ((texel & 0xFFu) * b) >> 24;
  return red | green | blue;
}

// The texel of row (t >> 19) & 0xFF and column (s >> 11) & 0xFF: texture
// coordinates repeat, and any s and t address a texel of the 256 x 256 array.
uint32_t texel_index(uint32_t s, uint32_t t) { return ((t >> 11) & 0xFF00u) | ((s >> 11) & 0xFFu); }

// 1 / f with the IEEE result for a zero f (an infinity of f's sign), without
// dividing by zero: a span whose depth reaches 0 still gets defined values.
float reciprocal(float f) {
  if (f == 0.0f) return std::copysign(std::numeric_limits<float>::infinity(), f);
  return 1.0f / f;
}

uint32_t packed(const ZBufferPoint &p) {
  return mbc::pack_rgb(static_cast<uint32_t>(p.r), static_cast<uint32_t>(p.g), static_cast<uint32_t>(p.b));
}

template <Source S, bool Blend, class Depth>
class Shader {
 public:
  static constexpr bool kTextured = S == Source::kTexture;
  static constexpr int kInts = S == Source::kFlat ? 1 : 4;  // z, then r, g, b
  static constexpr int kFloats = kTextured ? 2 : 0;         // s*z, t*z
  using A = mbc::Attrs<kInts, kFloats>;

  Shader(const ZBuffer &zb, uint32_t flat)
      : blend_(zb),
        flat_(flat),
        flat_src_(blend_.source(mbc::terms_of_pixel(flat))),
        tex_(zb.current_texture)
#if MBC_SSE2_SPANS
        ,
        sse2_(mbc::sse2_spans),
        blend4_(blend_)
#endif
  {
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

  void prepare(const A &dx) {
    dx_ = dx;
    if constexpr (kTextured) {
      fdzdx_ = static_cast<float>(static_cast<int32_t>(dx.i[0]));
      fdzdx8_ = 8.0f * fdzdx_;
      dszdx8_ = 8.0f * dx.f[0];
      dtzdx8_ = 8.0f * dx.f[1];
#if MBC_SSE2_SPANS
      for (int k = 0; k < kInts; k++) {
        lanes_[k] = mbc::sse2::ramp(0, dx.i[k]);
        four_[k] = mbc::sse2::splat(4u * dx.i[k]);
      }
#endif
    }
  }

  void span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end, const A &left) {
    if constexpr (kTextured)
      textured_span(prow, zrow, xl, xr, start, end, left);
    else
      plain_span(prow, zrow, xl, start, end, left);
  }

 private:
  // s and t at a pixel, and their per-pixel steps until the next division.
  struct Persp {
    uint32_t s, t, ds, dt;
  };

  void plain_span(uint32_t *prow, uint16_t *zrow, int64_t xl, int start, int end, A v) const {
    v.add_ints(dx_, static_cast<uint32_t>(start - xl));
    int x = start;
#if MBC_SSE2_SPANS
    if (sse2_) x = groups_of_four(prow, zrow, x, end, v);
#endif
    for (; x <= end; x++) {
      put(prow[x], zrow[x], v, 0, 0);
      for (int k = 0; k < kInts; k++) v.i[k] += dx_.i[k];
    }
  }

#if MBC_SSE2_SPANS
  // Pixels x .. end of a flat or smooth span in groups of four, as long as
  // four remain; returns the first pixel left over, with v advanced to it.
  int groups_of_four(uint32_t *prow, uint16_t *zrow, int x, int end, A &v) const {
    namespace s4 = mbc::sse2;
    const int groups = (end - x + 1) >> 2;
    if (groups <= 0) return x;
    s4::V z = s4::ramp(v.i[0], dx_.i[0]);
    const s4::V z4 = s4::splat(4u * dx_.i[0]);
    s4::V r{}, g{}, b{}, r4{}, g4{}, b4{};
    if constexpr (S == Source::kSmooth) {
      r = s4::ramp(v.i[1], dx_.i[1]), g = s4::ramp(v.i[2], dx_.i[2]), b = s4::ramp(v.i[3], dx_.i[3]);
      r4 = s4::splat(4u * dx_.i[1]), g4 = s4::splat(4u * dx_.i[2]), b4 = s4::splat(4u * dx_.i[3]);
    }
    const s4::V flat = s4::splat(flat_);
    const s4::Blend4::Source flat_src = {s4::splat(static_cast<uint32_t>(flat_src_.r)),
                                         s4::splat(static_cast<uint32_t>(flat_src_.g)),
                                         s4::splat(static_cast<uint32_t>(flat_src_.b))};
    for (int k = 0; k < groups; k++, x += 4) {
      const s4::DepthGroup<Depth> depth(zrow + x, z);
      if (!Depth::kTest || !s4::none(depth.pass())) {
        s4::V *at = reinterpret_cast<s4::V *>(prow + x);
        s4::V colour;
        if constexpr (Blend) {
          const s4::V dst = _mm_loadu_si128(at);
          if (blend4_.additive()) {
            colour = s4::Blend4::add_pixels(S == Source::kSmooth ? s4::pack_rgb(r, g, b) : flat, dst);
          } else if constexpr (S == Source::kSmooth) {
            const s4::V m = s4::splat(0xFFFFFFu);
            colour = blend4_.apply(blend4_.source(_mm_and_si128(r, m), _mm_and_si128(g, m), _mm_and_si128(b, m)), dst);
          } else {
            colour = blend4_.apply(flat_src, dst);
          }
          if constexpr (Depth::kTest) colour = s4::select(depth.pass(), colour, dst);
        } else {
          colour = S == Source::kSmooth ? s4::pack_rgb(r, g, b) : flat;
          if constexpr (Depth::kTest) colour = s4::select(depth.pass(), colour, _mm_loadu_si128(at));
        }
        _mm_storeu_si128(at, colour);
        depth.store(zrow + x);
      }
      z = _mm_add_epi32(z, z4);
      if constexpr (S == Source::kSmooth) {
        r = _mm_add_epi32(r, r4), g = _mm_add_epi32(g, g4), b = _mm_add_epi32(b, b4);
      }
    }
    v.add_ints(dx_, 4u * static_cast<uint32_t>(groups));
    return x;
  }
#endif

  // Divides by z at one pixel: the conversions saturate, so a span whose
  // left z is 0 or negative (infinite or negative reciprocal) still yields
  // defined s and t, and the masks of texel_index keep the fetch inside.
  Persp perspective(float sz, float tz, float zinv) const {
    const float ss = sz * zinv, tt = tz * zinv;
    return {static_cast<uint32_t>(mbc::trunc_to(ss)), static_cast<uint32_t>(mbc::trunc_to(tt)),
            static_cast<uint32_t>(mbc::trunc_to((dx_.f[0] - ss * fdzdx_) * zinv)),
            static_cast<uint32_t>(mbc::trunc_to((dx_.f[1] - tt * fdzdx_) * zinv))};
  }

  // Groups of 8 from xl, then a tail of (xr - xl + 1) mod 8 pixels.  Groups
  // that lie wholly left of the frame only advance the state, summing the
  // floats group by group as a drawn group would.
  void textured_span(uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end, A v) const {
    float fzl = static_cast<float>(static_cast<int32_t>(v.i[0]));
    float zinv = reciprocal(fzl);
    float sz = v.f[0], tz = v.f[1];
    const int64_t count = xr - xl + 1, groups = count >> 3;
    int64_t g = std::min(groups, (start - xl) >> 3);
    if (g > 0) {
      if (g <= mbc::kExactFloatSkip) {
        for (int64_t j = 0; j < g; j++) {
          fzl += fdzdx8_;
          sz += dszdx8_;
          tz += dtzdx8_;
        }
      } else {
        const float gf = static_cast<float>(g);
        fzl += gf * fdzdx8_;
        sz += gf * dszdx8_;
        tz += gf * dtzdx8_;
      }
      zinv = reciprocal(fzl);
      v.add_ints(dx_, 8u * static_cast<uint32_t>(g));
    }
    int64_t x = xl + 8 * g;
    for (; g < groups && x <= end; g++, x += 8) {
      const Persp p = perspective(sz, tz, zinv);
      fzl += fdzdx8_;
      zinv = reciprocal(fzl);
      run(prow, zrow, x, 8, start, end, v, p);
      sz += dszdx8_;
      tz += dtzdx8_;
      v.add_ints(dx_, 8u);
    }
    if (g == groups && x <= end)
      run(prow, zrow, x, static_cast<int>(count & 7), start, end, v, perspective(sz, tz, zinv));
  }

  // Pixels x + k of a group or tail of len pixels, for the k that fall in
  // start..end; v and p hold the values at k = 0.
  void run(uint32_t *prow, uint16_t *zrow, int64_t x, int len, int start, int end, A v, Persp p) const {
    const int kmin = static_cast<int>(std::max<int64_t>(0, start - x));
    const int kmax = static_cast<int>(std::min<int64_t>(len - 1, end - x));
#if MBC_SSE2_SPANS
    if (sse2_ && kmin == 0 && kmax == 7) {
      namespace s4 = mbc::sse2;
      s4::V a[6];
      for (int k = 0; k < kInts; k++) a[k] = _mm_add_epi32(s4::splat(v.i[k]), lanes_[k]);
      a[4] = s4::ramp(p.s, p.ds);
      a[5] = s4::ramp(p.t, p.dt);
      textured_four(prow + x, zrow + x, a);
      for (int k = 0; k < kInts; k++) a[k] = _mm_add_epi32(a[k], four_[k]);
      a[4] = _mm_add_epi32(a[4], s4::splat(4u * p.ds));
      a[5] = _mm_add_epi32(a[5], s4::splat(4u * p.dt));
      textured_four(prow + x + 4, zrow + x + 4, a);
      return;
    }
#endif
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

#if MBC_SSE2_SPANS
  // Four textured pixels from prow[0], zrow[0]; a holds the lanes' z, r,
  // g, b, s and t.
  void textured_four(uint32_t *prow, uint16_t *zrow, const mbc::sse2::V (&a)[6]) const {
    namespace s4 = mbc::sse2;
    const s4::DepthGroup<Depth> depth(zrow, a[0]);
    if (Depth::kTest && s4::none(depth.pass())) return;
    alignas(16) uint32_t index[4];
    _mm_store_si128(reinterpret_cast<s4::V *>(index),
                    _mm_or_si128(_mm_and_si128(_mm_srli_epi32(a[5], 11), s4::splat(0xFF00u)),
                                 _mm_and_si128(_mm_srli_epi32(a[4], 11), s4::splat(0xFFu))));
    const s4::V texel = _mm_set_epi32(static_cast<int32_t>(tex_[index[3]]), static_cast<int32_t>(tex_[index[2]]),
                                      static_cast<int32_t>(tex_[index[1]]), static_cast<int32_t>(tex_[index[0]]));
    const s4::V hole = _mm_cmpeq_epi32(_mm_and_si128(texel, s4::splat(0xFFFFFFu)), s4::splat(0xFF00FFu));
    const s4::V drawn = _mm_andnot_si128(hole, depth.pass());
    if (s4::none(drawn)) return;
    const s4::V lit = s4::light(texel, a[1], a[2], a[3]);
    s4::V *at = reinterpret_cast<s4::V *>(prow);
    const s4::V dst = _mm_loadu_si128(at);
    s4::V colour = lit;
    if constexpr (Blend)
      colour =
          blend4_.additive() ? s4::Blend4::add_pixels(lit, dst) : blend4_.apply(blend4_.source_of_pixels(lit), dst);
    _mm_storeu_si128(at, s4::select(drawn, colour, dst));
    depth.store(zrow, drawn);
  }
#endif

  // One pixel: depth test, then for textures the no-draw texel, then the
  // colour (stored or blended), then the depth write.
  void put(uint32_t &pixel, uint16_t &depth, const A &v, uint32_t s, uint32_t t) const {
    const uint32_t dv = mbc::depth_value(v.i[0]);
    if (!Depth::passes(dv, depth)) return;
    if constexpr (kTextured) {
      const uint32_t texel = tex_[texel_index(s, t)];
      if (mbc::is_no_draw(texel)) return;
      const uint32_t lit = light(texel, v.i[1], v.i[2], v.i[3]);
      pixel = Blend ? blend_.apply(blend_.source(mbc::terms_of_pixel(lit)), pixel) : lit;
    } else if constexpr (S == Source::kSmooth) {
      pixel = Blend ? blend_.apply(blend_.source(mbc::terms_of_rgb(v.i[1], v.i[2], v.i[3])), pixel)
                    : mbc::pack_rgb(v.i[1], v.i[2], v.i[3]);
    } else {
      pixel = Blend ? blend_.apply(flat_src_, pixel) : flat_;
    }
    Depth::store(depth, dv);
  }

  const BlendRule blend_;
  const uint32_t flat_;  // packed colour of the third argument
  const BlendRule::Source flat_src_;
  const uint32_t *const tex_;
  A dx_{};
  float fdzdx_ = 0, fdzdx8_ = 0, dszdx8_ = 0, dtzdx8_ = 0;
#if MBC_SSE2_SPANS
  // Nothing to set up for the fillers that do not blend: a shader is made
  // for every triangle, and small triangles are many.
  struct NoBlend4 {
    explicit NoBlend4(const BlendRule &) {}
  };
  const bool sse2_;
  const std::conditional_t<Blend, mbc::sse2::Blend4, NoBlend4> blend4_;
  // Textured fills: the lanes' offsets from the first pixel of a group of
  // four, and the step from one group to the next, for z, r, g, b (set by
  // prepare).
  static constexpr int kLaneSets = kTextured ? kInts : 1;
  mbc::sse2::V lanes_[kLaneSets], four_[kLaneSets];
#endif
};

template <Source S, bool Blend>
void fill(const ZBuffer &zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  if constexpr (S == Source::kTexture) {
    for (ZBufferPoint *p : {p0, p1, p2}) {
      p->sz = static_cast<float>(p->s) * static_cast<float>(p->z);
      p->tz = static_cast<float>(p->t) * static_cast<float>(p->z);
    }
  }
  const uint32_t flat = packed(*p2);
  mbc::with_depth_rule(zb, [&](auto depth) {
    Shader<S, Blend, decltype(depth)> shader(zb, flat);
    mbc::TriangleWalk walk(zb, shader);
    walk.run(p0, p1, p2);
  });
}

}  // namespace

extern "C" {

void ZB_fillTriangleFlat(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kFlat, true>(*zb, p0, p1, p2);
}
void ZB_fillTriangleFlatNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kFlat, false>(*zb, p0, p1, p2);
}
void ZB_fillTriangleSmooth(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kSmooth, true>(*zb, p0, p1, p2);
}
void ZB_fillTriangleSmoothNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kSmooth, false>(*zb, p0, p1, p2);
}

void ZB_setTexture(ZBuffer *zb, uint32_t *texture) { zb->current_texture = texture; }

void ZB_fillTriangleMappingPerspective(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kTexture, true>(*zb, p0, p1, p2);
}
void ZB_fillTriangleMappingPerspectiveNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kTexture, false>(*zb, p0, p1, p2);
}

}  // extern "C"
