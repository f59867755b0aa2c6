// Texture sampling and the texture environment of OpenGL's conventions.
//
// A texture is a chain of levels of 0xAARRGGBB words (GLTextureImage).  A
// coordinate s addresses texel floor(s * width) of a level under nearest
// filtering; linear filtering weighs the two texels around s * width - 0.5
// by the fraction, taken to 8 bits (a weight of 0 .. 255 out of 256), and
// rounds the weighted sum to nearest.  Wrapping acts on texel indices:
// GL_REPEAT takes them modulo the size, GL_CLAMP_TO_EDGE clamps them into
// the level, GL_CLAMP clamps s into 0 .. 1 first and lets linear filtering
// reach one texel beyond either edge, where the border colour stands.
//
// The level of detail is lambda = log2(rho), rho the larger of the lengths
// of (du/dx, dv/dx) and (du/dy, dv/dy) in level-0 texels; lambda above c
// minifies (c = 0.5 for a linear magnification with a nearest-within-level
// mipmap filter, else 0).  A _MIPMAP_NEAREST filter takes the level nearest
// lambda, a _MIPMAP_LINEAR one blends the two around it by its fraction (8
// bits).  The level of detail is taken at the first pixel of each group
// of four from a run's start and serves the group (sample_run), so that
// the vector sampler forms it once per group and its lanes share levels.
//
// Every filter and wrap combination is one instance of sample_run, chosen
// once per primitive (select_sampler); the environment likewise is one
// instance of combine_run per mode and base format (select_combine).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "private.h"
#include "raster/pixel.h"

namespace mbc {

enum class Wrap : unsigned char { kRepeat, kClamp, kEdge };
enum class Filter : unsigned char {
  kNearest,
  kLinear,
  kNearestMipmapNearest,
  kLinearMipmapNearest,
  kNearestMipmapLinear,
  kLinearMipmapLinear
};

struct TexLevel {
  const uint32_t *texels;
  int width, height;
};

// A run of pixels' texture coordinates: s/w, t/w and q/w at the first pixel,
// their steps to the next pixel and to the next row (for the level of
// detail), and the scale and bias that turn t into the coordinate sampled
// (0 and 0.5 for one-dimensional textures, whose t is ignored).
struct RunCoords {
  float s, t, q;
  float dsdx, dtdx, dqdx;
  float dsdy, dtdy, dqdy;
};

struct TextureUnit;
using SampleRun = void (*)(const TextureUnit &u, const RunCoords &c, int n, uint32_t *out);
// Fragment colours in 8.16 (r, g, b, a) at the first pixel and their steps.
struct RunColour {
  uint32_t r, g, b, a, dr, dg, db, da;
};
using CombineRun = void (*)(const TextureUnit &u, const uint32_t *texels, RunColour c, int n, uint32_t *rgb,
                            uint8_t *alpha);
// The colours alone, for the spans that do not read the alpha.
using CombineRgb = void (*)(const TextureUnit &u, const uint32_t *texels, RunColour c, int n, uint32_t *rgb);

struct TextureUnit {
  TexLevel level[MAX_TEXTURE_LEVELS];
  int last_level;  // the chain's last level (0 without mipmaps)
  GLenum base;     // the base format of level 0
  Filter min, mag;
  Wrap wrap_s, wrap_t;
  uint32_t border;                      // 0xAARRGGBB
  float t_scale = 1, t_bias = 0;        // 0 and 0.5 for one-dimensional textures
  int env;                              // GL_MODULATE, GL_REPLACE, GL_DECAL or GL_BLEND
  uint32_t env_r, env_g, env_b, env_a;  // GL_TEXTURE_ENV_COLOR, 0..255
  SampleRun sample = nullptr;
  CombineRun combine = nullptr;
  // The SSE2 instances (texture_sampler_sse2.h), or nullptr where there is
  // none for the unit's settings.
  SampleRun sample4 = nullptr;
  CombineRgb combine4 = nullptr;
};

// Whole texel indices of a coordinate, rounded down; the float is clamped
// first so that no conversion leaves the int range (NaN becomes 0).  Floor
// by hand: the library call costs more than the rest of a nearest fetch.
inline int floor_index(float v) {
  if (!(v > -1e9f)) return v != v ? 0 : -1000000000;
  if (v > 1e9f) return 1000000000;
  const int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

// Sizes are powers of two, so repeating is a mask (also for negative i).
template <Wrap W>
inline int wrapped(int i, int size) {
  if constexpr (W == Wrap::kRepeat) {
    return i & (size - 1);
  } else {
    return std::clamp(i, 0, size - 1);
  }
}

template <Wrap W>
inline float clamped_coordinate(float s) {
  if constexpr (W == Wrap::kClamp) return std::clamp(s, 0.0f, 1.0f);
  return s;
}

template <Wrap WS, Wrap WT>
inline uint32_t nearest(const TexLevel &l, float s, float t) {
  const int i = wrapped<WS>(floor_index(clamped_coordinate<WS>(s) * static_cast<float>(l.width)), l.width);
  const int j = wrapped<WT>(floor_index(clamped_coordinate<WT>(t) * static_cast<float>(l.height)), l.height);
  return l.texels[static_cast<size_t>(j) * static_cast<size_t>(l.width) + static_cast<size_t>(i)];
}

// The two texel indices and the weight of the second (0..255 of 256); an
// index of -1 is the border (GL_CLAMP only).
struct LinearPair {
  int i0, i1, weight;
};

template <Wrap W>
inline LinearPair linear_pair(float s, int size) {
  const float u = clamped_coordinate<W>(s) * static_cast<float>(size) - 0.5f;
  const int i = floor_index(u);
  const float frac = u - static_cast<float>(i);
  const int weight = frac >= 0.0f && frac < 1.0f ? std::min(static_cast<int>(frac * 256.0f), 255) : 0;
  if constexpr (W == Wrap::kClamp) {
    return {i >= 0 && i < size ? i : -1, i + 1 >= 0 && i + 1 < size ? i + 1 : -1, weight};
  } else {
    return {wrapped<W>(i, size), wrapped<W>(i + 1, size), weight};
  }
}

inline uint32_t texel_or_border(const TexLevel &l, int i, int j, uint32_t border) {
  if (i < 0 || j < 0) return border;
  return l.texels[static_cast<size_t>(j) * static_cast<size_t>(l.width) + static_cast<size_t>(i)];
}

// Rounds the weighted sum of four texels channel by channel; the weights sum
// to 65536.
inline uint32_t weigh4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wa, uint32_t wb, uint32_t wc,
                       uint32_t wd) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sum = (a >> shift & 0xFFu) * wa + (b >> shift & 0xFFu) * wb + (c >> shift & 0xFFu) * wc +
                         (d >> shift & 0xFFu) * wd + 32768u;
    out |= (sum >> 16) << shift;
  }
  return out;
}

template <Wrap WS, Wrap WT>
inline uint32_t linear(const TexLevel &l, float s, float t, uint32_t border) {
  const LinearPair x = linear_pair<WS>(s, l.width), y = linear_pair<WT>(t, l.height);
  const uint32_t a = static_cast<uint32_t>(x.weight), b = static_cast<uint32_t>(y.weight);
  return weigh4(texel_or_border(l, x.i0, y.i0, border), texel_or_border(l, x.i1, y.i0, border),
                texel_or_border(l, x.i0, y.i1, border), texel_or_border(l, x.i1, y.i1, border), (256 - a) * (256 - b),
                a * (256 - b), (256 - a) * b, a * b);
}

// Blends two texels channel by channel, the second weighted w of 256.
inline uint32_t mix2(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sum = (a >> shift & 0xFFu) * (256 - w) + (b >> shift & 0xFFu) * w + 128u;
    out |= (sum >> 8) << shift;
  }
  return out;
}

template <bool Linear, Wrap WS, Wrap WT>
inline uint32_t filtered(const TexLevel &l, float s, float t, uint32_t border) {
  if constexpr (Linear) return linear<WS, WT>(l, s, t, border);
  return nearest<WS, WT>(l, s, t);
}

inline constexpr bool is_mipmap(Filter f) { return f != Filter::kNearest && f != Filter::kLinear; }
inline constexpr bool within_linear(Filter f) {
  return f == Filter::kLinear || f == Filter::kLinearMipmapNearest || f == Filter::kLinearMipmapLinear;
}

// The level of detail at one pixel whose coordinates are s and t (t before
// the one-dimensional scale) and whose q/w has the reciprocal qinv: the
// derivative of s = (s/w) / (q/w) is (d(s/w) - s d(q/w)) / (q/w).
inline float level_of_detail(const TextureUnit &u, const RunCoords &c, float s, float t, float qinv) {
  const float w = static_cast<float>(u.level[0].width), h = static_cast<float>(u.level[0].height) * u.t_scale;
  const float dudx = (c.dsdx - s * c.dqdx) * qinv * w, dvdx = (c.dtdx - t * c.dqdx) * qinv * h;
  const float dudy = (c.dsdy - s * c.dqdy) * qinv * w, dvdy = (c.dtdy - t * c.dqdy) * qinv * h;
  const float rho2 = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
  return 0.5f * std::log2(rho2);
}

inline constexpr bool needs_lod(Filter min, Filter mag) { return min != mag; }

// The lambda at or below which a pixel is magnified: 0.5 for a linear
// magnification with a nearest-within-level mipmap filter, else 0.
template <Filter Min, Filter Mag>
inline constexpr float kMagnified = Mag == Filter::kLinear && (Min == Filter::kNearestMipmapNearest ||
                                                               Min == Filter::kNearestMipmapLinear)
                                        ? 0.5f
                                        : 0.0f;

// The level _MIPMAP_NEAREST takes for a level of detail lod (0 .. the last
// level), and the level below the blend of _MIPMAP_LINEAR with the second
// level's weight (8 bits).
inline int nearest_level(const TextureUnit &u, float lod) {
  return lod <= 0.5f ? 0 : std::min(u.last_level, static_cast<int>(std::ceil(lod + 0.5f)) - 1);
}
inline uint32_t level_weight(float lod, int d) {
  return static_cast<uint32_t>(std::clamp(trunc_to((lod - static_cast<float>(d)) * 256.0f), 0, 255));
}

// One texel at s and tt (t after the one-dimensional scale) for the level
// of detail lambda (unused where the filters need none).
template <Filter Min, Filter Mag, Wrap WS, Wrap WT>
inline uint32_t sample_one(const TextureUnit &u, float s, float tt, float lambda) {
  if constexpr (!needs_lod(Min, Mag)) {
    return filtered<within_linear(Mag), WS, WT>(u.level[0], s, tt, u.border);
  } else {
    if (!(lambda > kMagnified<Min, Mag>)) return filtered<within_linear(Mag), WS, WT>(u.level[0], s, tt, u.border);
    if constexpr (!is_mipmap(Min)) {
      return filtered<within_linear(Min), WS, WT>(u.level[0], s, tt, u.border);
    } else {
      const float lod = std::min(lambda, static_cast<float>(u.last_level));
      if constexpr (Min == Filter::kNearestMipmapNearest || Min == Filter::kLinearMipmapNearest) {
        return filtered<within_linear(Min), WS, WT>(u.level[nearest_level(u, lod)], s, tt, u.border);
      } else {
        const int d = static_cast<int>(lod);  // lod is at least 0 here
        const uint32_t t1 = filtered<within_linear(Min), WS, WT>(u.level[d], s, tt, u.border);
        if (d >= u.last_level) return t1;
        const uint32_t t2 = filtered<within_linear(Min), WS, WT>(u.level[d + 1], s, tt, u.border);
        return mix2(t1, t2, level_weight(lod, d));
      }
    }
  }
}

// Texels of n pixels from c: s/w, t/w and q/w step linearly and every pixel
// divides (perspective-correct at each pixel).  Where q/w does not change
// along the run (a face parallel to the screen's rows, or no perspective)
// one division serves the run, with the same quotient at every pixel.  The
// level of detail is that of the first pixel of each group of four from
// the run's start, for all four (so that the vector sampler forms it once
// per group: the levels of nearby pixels differ by little).
template <Filter Min, Filter Mag, Wrap WS, Wrap WT>
void sample_run(const TextureUnit &u, const RunCoords &c, int n, uint32_t *out) {
  const bool one_q = c.dqdx == 0.0f;
  const float run_qinv = c.q == 0.0f ? 0.0f : 1.0f / c.q;
  float lambda = 0.0f;
  for (int k = 0; k < n; k++) {
    const float fk = static_cast<float>(k);
    const float sw = c.s + fk * c.dsdx, tw = c.t + fk * c.dtdx;
    float qinv = run_qinv;
    if (!one_q) {
      const float q = c.q + fk * c.dqdx;
      qinv = q == 0.0f ? 0.0f : 1.0f / q;
    }
    const float s = sw * qinv, t = tw * qinv;
    if constexpr (needs_lod(Min, Mag))
      if ((k & 3) == 0) lambda = level_of_detail(u, c, s, t, qinv);
    out[k] = sample_one<Min, Mag, WS, WT>(u, s, t * u.t_scale + u.t_bias, lambda);
  }
}

template <Filter Min, Filter Mag, Wrap WS>
SampleRun sampler_t(Wrap wt) {
  switch (wt) {
    case Wrap::kRepeat:
      return sample_run<Min, Mag, WS, Wrap::kRepeat>;
    case Wrap::kClamp:
      return sample_run<Min, Mag, WS, Wrap::kClamp>;
    case Wrap::kEdge:
      break;
  }
  return sample_run<Min, Mag, WS, Wrap::kEdge>;
}

template <Filter Min, Filter Mag>
SampleRun sampler_st(Wrap ws, Wrap wt) {
  switch (ws) {
    case Wrap::kRepeat:
      return sampler_t<Min, Mag, Wrap::kRepeat>(wt);
    case Wrap::kClamp:
      return sampler_t<Min, Mag, Wrap::kClamp>(wt);
    case Wrap::kEdge:
      break;
  }
  return sampler_t<Min, Mag, Wrap::kEdge>(wt);
}

template <Filter Mag>
SampleRun sampler_min(Filter min, Wrap ws, Wrap wt) {
  switch (min) {
    case Filter::kNearest:
      return sampler_st<Filter::kNearest, Mag>(ws, wt);
    case Filter::kLinear:
      return sampler_st<Filter::kLinear, Mag>(ws, wt);
    case Filter::kNearestMipmapNearest:
      return sampler_st<Filter::kNearestMipmapNearest, Mag>(ws, wt);
    case Filter::kLinearMipmapNearest:
      return sampler_st<Filter::kLinearMipmapNearest, Mag>(ws, wt);
    case Filter::kNearestMipmapLinear:
      return sampler_st<Filter::kNearestMipmapLinear, Mag>(ws, wt);
    case Filter::kLinearMipmapLinear:
      break;
  }
  return sampler_st<Filter::kLinearMipmapLinear, Mag>(ws, wt);
}

inline SampleRun select_sampler(const TextureUnit &u) {
  return u.mag == Filter::kLinear ? sampler_min<Filter::kLinear>(u.min, u.wrap_s, u.wrap_t)
                                  : sampler_min<Filter::kNearest>(u.min, u.wrap_s, u.wrap_t);
}

// --- The texture environment -----------------------------------------------------------

// a * b / 255 rounded to nearest, for bytes.
inline uint32_t mul255(uint32_t a, uint32_t b) {
  const uint32_t p = a * b + 128u;
  return (p + (p >> 8)) >> 8;
}
// (a * (255 - w) + b * w) / 255 rounded to nearest.
inline uint32_t lerp255(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t p = a * (255u - w) + b * w + 128u;
  return (p + (p >> 8)) >> 8;
}

// One channel K (red, green, blue, alpha) of a fragment after the
// environment: the fragment's channel f in 8.16, the texel's channel t and
// alpha ta (bytes), for mode M and base format B.  The fragment's byte is
// the top byte of its 8.16 value, and modulation takes the top byte of the
// product (as the library's own textured spans light texels).
template <int M, GLenum B, int K>
MBC_RULE_INLINE uint32_t combined(const TextureUnit &u, uint32_t t, uint32_t ta, uint32_t f) {
  constexpr bool kHas =
      K < 3 ? B != GL_ALPHA : B == GL_ALPHA || B == GL_LUMINANCE_ALPHA || B == GL_RGBA || B == GL_INTENSITY;
  const uint32_t fb = f >> 16 & 0xFFu;
  if constexpr (!kHas) {
    return fb;
  } else if constexpr (M == GL_REPLACE) {
    return t;
  } else if constexpr (M == GL_DECAL) {
    // RGBA blends by the texel's alpha, other formats replace the colour;
    // alpha stays the fragment's.
    if constexpr (K == 3) return fb;
    if constexpr (B == GL_RGBA) return lerp255(fb, t, ta);
    return t;
  } else if constexpr (M == GL_BLEND && (K < 3 || B == GL_INTENSITY)) {
    // Alpha blends with the environment only for intensity textures; the
    // other formats modulate it.
    const uint32_t env = K == 0 ? u.env_r : K == 1 ? u.env_g : K == 2 ? u.env_b : u.env_a;
    return lerp255(fb, env, t);
  } else {
    return (t * (f & 0xFFFFFFu)) >> 24;
  }
}

template <int M, GLenum B>
void combine_run(const TextureUnit &u, const uint32_t *texels, RunColour c, int n, uint32_t *rgb, uint8_t *alpha) {
  for (int k = 0; k < n; k++) {
    const uint32_t t = texels[k], ta = t >> 24;
    rgb[k] = combined<M, B, 0>(u, t >> 16 & 0xFFu, ta, c.r) << 16 | combined<M, B, 1>(u, t >> 8 & 0xFFu, ta, c.g) << 8 |
             combined<M, B, 2>(u, t & 0xFFu, ta, c.b);
    alpha[k] = static_cast<uint8_t>(combined<M, B, 3>(u, ta, ta, c.a));
    c.r += c.dr;
    c.g += c.dg;
    c.b += c.db;
    c.a += c.da;
  }
}

template <int M>
CombineRun combine_for(GLenum base) {
  switch (base) {
    case GL_ALPHA:
      return combine_run<M, GL_ALPHA>;
    case GL_LUMINANCE:
      return combine_run<M, GL_LUMINANCE>;
    case GL_LUMINANCE_ALPHA:
      return combine_run<M, GL_LUMINANCE_ALPHA>;
    case GL_INTENSITY:
      return combine_run<M, GL_INTENSITY>;
    case GL_RGB:
      return combine_run<M, GL_RGB>;
    default:
      return combine_run<M, GL_RGBA>;
  }
}

inline CombineRun select_combine(const TextureUnit &u) {
  switch (u.env) {
    case GL_REPLACE:
      return combine_for<GL_REPLACE>(u.base);
    case GL_DECAL:
      return combine_for<GL_DECAL>(u.base);
    case GL_BLEND:
      return combine_for<GL_BLEND>(u.base);
    default:
      return combine_for<GL_MODULATE>(u.base);
  }
}

}  // namespace mbc
