// The per-fragment operations that classic fillers do not have: source
// alpha, the alpha test, fog, blending as OpenGL multiplies it, the logic
// operation and the colour mask.  They work on 8-bit channels (0..255) and
// are plain functions of one fragment, so that a triangle span, a line or a
// point can call the same rules.
//
// Rounding.  A product of two channels read as fractions of 255 is
// round(x / 255) of their integer product x, computed exactly by div255
// (x + 128, plus its top byte, then the top byte: exact for every x in
// 0..65025).  A blend rounds once, the whole sum s * Fs + d * Fd, after
// clamping it to 0..255 * 255: the result is the nearest 8-bit value to the
// exact blend, clamped (x / 255 never falls halfway between integers).
//
// The destination has no alpha: it reads as 255 (so GL_DST_ALPHA is one,
// GL_ONE_MINUS_DST_ALPHA zero and GL_SRC_ALPHA_SATURATE, min(As, 1 - Ad),
// zero for the colour channels).
//
// Alpha and the fog factor travel in 8.16 like the colour, rounded to the
// nearest 8-bit value: v * 0xFF0000 + 0x8000, so 1 is 0xFF8000 (channel 255)
// and 0.5 is channel 128; an interpolated value is clamped before its
// channel is read.
//
// Like those of pixel.h, the rules that a span applies to each pixel are
// templates over the lane type L (uint32_t, or the four lanes of
// span_sse2.h), so that one text defines what every lane computes.  Beyond
// pixel.h's, a lane type provides product_of_bytes (the product of two
// values whose product is below 2^16), times_unit (v times k for k = -1, 0
// or 1, wrapping), above (a lane mask where a > b, unsigned) and
// clamp_signed (a wrapped value read as signed, clamped to 0..top), with ~
// besides the operators of pixel.h.  The constants of a
// rule are plain uint32_t and broadcast where a lane type meets them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

#include "private.h"
#include "raster/pixel.h"

namespace mbc {

template <class L>
MBC_RULE_INLINE constexpr L div255(L x) {
  x += 128u;
  return (x + (x >> 8)) >> 8;
}

constexpr uint32_t product_of_bytes(uint32_t a, uint32_t b) { return a * b; }
constexpr uint32_t times_unit(uint32_t v, int32_t k) { return v * static_cast<uint32_t>(k); }
constexpr uint32_t above(uint32_t a, uint32_t b) { return a > b ? ~0u : 0u; }
constexpr uint32_t clamp_signed(uint32_t v, uint32_t top) {
  return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(v), 0, static_cast<int32_t>(top)));
}

// A 0..1 value in the 8.16 form of alpha and fog factors.
inline int unit_fixed(float v) { return static_cast<int>(trunc_to(clamp01(v) * 16711680.0f + 32768.0f)); }

// The 8-bit channel of an interpolated 8.16 value, clamped: read as signed,
// values a rounding step outside 0..0xFFFFFF saturate instead of wrapping.
template <class L>
MBC_RULE_INLINE constexpr L clamped_channel(L v) {
  return clamp_channel(v) >> 16;
}

// One fragment: 8-bit channels.
template <class L>
struct BasicRgba {
  L r, g, b, a;
};
using Rgba = BasicRgba<uint32_t>;

template <class L>
MBC_RULE_INLINE constexpr BasicRgba<L> rgba_of_pixel(L p, std::type_identity_t<L> a) {
  return {(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu, a};
}
template <class L>
MBC_RULE_INLINE constexpr L pixel_of(const BasicRgba<L> &c) {
  return (c.r << 16) | (c.g << 8) | c.b;
}

// A texel's alpha in the library's own textured spans, which a fragment's
// alpha is multiplied by (as GL_MODULATE does).  Their 256 x 256 images keep
// no alpha: each texel reads as 255, which leaves the fragment's alpha as it
// is.  (Under OpenGL's conventions the texture environment combines the
// texel's own alpha: texture_shader.h.)
constexpr uint32_t texel_alpha(uint32_t /*texel*/) { return 255; }

// A blend factor as a sum of terms, the same for each colour channel:
// F = one * 255 + src * Cs + dst * Cd + alpha * As, each coefficient -1, 0
// or 1 (GL_ONE_MINUS_SRC_ALPHA is one = 1, alpha = -1).  Every factor
// blend_factor_of makes is 0..255 for channels 0..255, which the lane
// products (product_of_bytes) rely on.
struct BlendFactor {
  int32_t one = 0, src = 0, dst = 0, alpha = 0;

  // The arithmetic wraps at 32 bits: read as signed, it is the true sum.
  template <class L>
  MBC_RULE_INLINE constexpr L of(L s, L d, L a) const {
    return times_unit(s, src) + times_unit(d, dst) + times_unit(a, alpha) + static_cast<uint32_t>(one) * 255u;
  }
};

// The factor of a GL_ blend factor name; unknown names act as GL_ONE.
constexpr BlendFactor blend_factor_of(int f) {
  switch (f) {
    case GL_ZERO:
    case GL_ONE_MINUS_DST_ALPHA:
    case GL_SRC_ALPHA_SATURATE:
      return {};
    case GL_SRC_COLOR:
      return {.src = 1};
    case GL_ONE_MINUS_SRC_COLOR:
      return {.one = 1, .src = -1};
    case GL_DST_COLOR:
      return {.dst = 1};
    case GL_ONE_MINUS_DST_COLOR:
      return {.one = 1, .dst = -1};
    case GL_SRC_ALPHA:
      return {.alpha = 1};
    case GL_ONE_MINUS_SRC_ALPHA:
      return {.one = 1, .alpha = -1};
    default:  // GL_ONE, GL_DST_ALPHA
      return {.one = 1};
  }
}

// OpenGL's blend: each channel is the clamped, rounded s * Fs + d * Fd with
// the equation's signs (addition, source minus destination, or the reverse).
struct MultiplyingBlend {
  BlendFactor s, d;
  int32_t ssign = 1, dsign = 0;

  static MultiplyingBlend of(int sfactor, int dfactor, int equation) {
    return {blend_factor_of(sfactor), blend_factor_of(dfactor), equation == GL_FUNC_REVERSE_SUBTRACT ? -1 : 1,
            equation == GL_FUNC_SUBTRACT ? -1 : 1};
  }

  template <class L>
  MBC_RULE_INLINE constexpr L channel(L cs, L cd, L as) const {
    const L x = times_unit(product_of_bytes(cs, s.of(cs, cd, as)), ssign) +
                times_unit(product_of_bytes(cd, d.of(cs, cd, as)), dsign);
    return div255(clamp_signed(x, 255u * 255u));
  }

  template <class L>
  MBC_RULE_INLINE constexpr L apply(const BasicRgba<L> &src, L dst) const {
    const BasicRgba<L> d = rgba_of_pixel(dst, 255u);
    return (channel(src.r, d.r, src.a) << 16) | (channel(src.g, d.g, src.a) << 8) | channel(src.b, d.b, src.a);
  }
};

// Whether the library's own rule (BlendRule) gives every pixel exactly what
// the multiplying one gives, so that OpenGL's blending may take the classic
// fillers (and their vector spans).  So it is where each factor is zero or
// one in both rules (GL_ZERO, GL_ONE, GL_DST_ALPHA): the sums and
// differences are then those of the channels, and the source's fraction
// bits never reach the channel, except in destination minus source with
// both factors one, where a fraction borrows one from the difference.
constexpr bool own_blend_multiplies(int sfactor, int dfactor, int equation) {
  const auto unit = [](int f) { return f == GL_ZERO || f == GL_ONE || f == GL_DST_ALPHA; };
  if (!unit(sfactor) || !unit(dfactor)) return false;
  return equation != GL_FUNC_REVERSE_SUBTRACT || sfactor == GL_ZERO || dfactor == GL_ZERO;
}

// The logic operation and the colour mask, the last steps before a pixel is
// stored.  The operation is its truth table over (source, destination) bits
// as four masks (the low four bits of GL_CLEAR .. GL_SET are that table:
// bit 0 source and destination, bit 1 source only, bit 2 destination only,
// bit 3 neither); GL_COPY keeps the source.  The mask keeps the destination's
// bits of the channels that are not written.
struct PixelWrite {
  uint32_t both = ~0u, src_only = ~0u, dst_only = 0, neither = 0;
  uint32_t mask = 0xFFFFFFu;

  static PixelWrite of(bool logic, int op, uint32_t mask) {
    const int t = logic ? op - GL_CLEAR : GL_COPY - GL_CLEAR;
    const auto m = [&](int bit) { return (t >> bit) & 1 ? ~0u : 0u; };
    return {m(0), m(1), m(2), m(3), mask};
  }

  template <class L>
  MBC_RULE_INLINE constexpr L apply(L s, L d) const {
    return masked((s & d & both) | (s & ~d & src_only) | (~s & d & dst_only) | (~s & ~d & neither), d);
  }
  // The mask alone, which is apply where the operation copies.
  template <class L>
  MBC_RULE_INLINE constexpr L masked(L s, L d) const {
    return (s & mask) | (d & ~mask);
  }
  bool copies() const { return both == ~0u && src_only == ~0u && dst_only == 0 && neither == 0; }
};

// The colour mask's pixel bits of glColorMask's red, green and blue.
constexpr uint32_t colour_write_mask(bool r, bool g, bool b) {
  return (r ? 0xFF0000u : 0u) | (g ? 0xFF00u : 0u) | (b ? 0xFFu : 0u);
}

// The alpha test as a range of passing 8-bit alphas, inverted for
// GL_NOTEQUAL: the reference is rounded to 8 bits as the fragment's alpha
// is, and the two compared as integers (so a fragment of alpha 0.5 equals a
// reference of 0.5).  Without the test every alpha passes.
struct AlphaTest {
  uint32_t lo = 0, width = 255;  // lo .. lo + width pass (before the inversion)
  bool invert = false;

  // A lane mask of the alphas the test discards.
  template <class L>
  MBC_RULE_INLINE constexpr L fails(L a) const {
    return above(a - lo, width) ^ (invert ? ~0u : 0u);
  }
  MBC_RULE_INLINE constexpr bool passes(uint32_t a) const { return fails(a) == 0; }

  static AlphaTest of(bool test, int func, float ref) {
    const uint32_t r = static_cast<uint32_t>(unit_fixed(ref)) >> 16;
    if (!test) return {};
    switch (func) {
      case GL_NEVER:
        return {0, 255, true};
      case GL_LESS:
        return r == 0 ? AlphaTest{0, 255, true} : AlphaTest{0, r - 1, false};
      case GL_EQUAL:
        return {r, 0, false};
      case GL_LEQUAL:
        return {0, r, false};
      case GL_GREATER:
        return {0, r, true};
      case GL_NOTEQUAL:
        return {r, 0, true};
      case GL_GEQUAL:
        return r == 0 ? AlphaTest{} : AlphaTest{0, r - 1, true};
      default:
        return {};
    }
  }
};

// Fog: C = f * C + (1 - f) * fog colour per channel, f the 8-bit factor.
struct Fog {
  uint32_t r = 0, g = 0, b = 0;

  template <class L>
  MBC_RULE_INLINE constexpr BasicRgba<L> apply(const BasicRgba<L> &c, L f) const {
    const L rest = L(255u) - f;
    const auto k = [&](L cc, uint32_t fc) { return div255(product_of_bytes(f, cc) + product_of_bytes(rest, fc)); };
    return {k(c.r, r), k(c.g, g), k(c.b, b), c.a};
  }
};

// The fog factor at eye distance z (|z_eye|): GL_LINEAR (end - z) / (end -
// start), GL_EXP e^(-density z), GL_EXP2 e^(-(density z)^2), clamped to 0..1.
float fog_factor(int mode, float density, float start, float end, float z);

// One stencil operation as arithmetic on the stored byte s, the same for
// every operation so that no fragment branches on which it is:
// ((s & keep) | set) ^ flip, then plus step clamped to 0..255.  GL_KEEP
// keeps s, GL_ZERO and GL_REPLACE set 0 or the reference, GL_INVERT flips
// every bit, GL_INCR and GL_DECR step by one and stop at 255 and 0.
struct StencilOp {
  uint32_t keep = 0xFF, set = 0, flip = 0;
  int32_t step = 0;

  static constexpr StencilOp of(int op, uint32_t ref) {
    switch (op) {
      case GL_ZERO:
        return {0, 0, 0, 0};
      case GL_REPLACE:
        return {0, ref, 0, 0};
      case GL_INCR:
        return {0xFF, 0, 0, 1};
      case GL_DECR:
        return {0xFF, 0, 0, -1};
      case GL_INVERT:
        return {0xFF, 0, 0xFF, 0};
      default:  // GL_KEEP
        return {};
    }
  }

  MBC_RULE_INLINE constexpr uint32_t apply(uint32_t s) const {
    const int32_t v = static_cast<int32_t>(((s & keep) | set) ^ flip) + step;
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
  }
};

// The stencil test: the reference and the stored byte, both through the
// value mask, compared as a range of passing masked bytes (inverted as the
// alpha test's), and the operations for a fragment that fails it (fail),
// fails the depth test after it (zfail) or passes both (zpass).  Only the
// write mask's bits of a byte change.  bytes is the stencil buffer, laid
// out as the depth buffer depths: a fragment's byte has its depth word's
// index.
struct StencilTest {
  uint32_t mask = 0xFF, lo = 0, width = 255;
  bool invert = false;
  StencilOp fail, zfail, zpass;
  uint32_t write = 0xFF;
  uint8_t *bytes = nullptr;
  const uint16_t *depths = nullptr;
  bool depth_never = false;  // the depth test is on with GL_NEVER: every fragment that passes takes zfail

  // func compares the reference with the stored byte: GL_LESS passes where
  // ref & mask < s & mask.
  static constexpr StencilTest of(int func, uint32_t ref, uint32_t mask, int fail, int zfail, int zpass,
                                  uint32_t write) {
    mask &= 0xFF;
    const uint32_t r = ref & mask;
    StencilTest t{.mask = mask,
                  .fail = StencilOp::of(fail, ref),
                  .zfail = StencilOp::of(zfail, ref),
                  .zpass = StencilOp::of(zpass, ref),
                  .write = write & 0xFF};
    const auto range = [&](uint32_t lo, uint32_t width, bool invert) {
      t.lo = lo;
      t.width = width;
      t.invert = invert;
    };
    switch (func) {
      case GL_NEVER:
        range(0, 255, true);
        break;
      case GL_LESS:  // s > r
        range(0, r, true);
        break;
      case GL_LEQUAL:  // s >= r
        r == 0 ? range(0, 255, false) : range(0, r - 1, true);
        break;
      case GL_GREATER:  // s < r
        r == 0 ? range(0, 255, true) : range(0, r - 1, false);
        break;
      case GL_GEQUAL:  // s <= r
        range(0, r, false);
        break;
      case GL_EQUAL:
        range(r, 0, false);
        break;
      case GL_NOTEQUAL:
        range(r, 0, true);
        break;
      default:  // GL_ALWAYS
        break;
    }
    return t;
  }

  MBC_RULE_INLINE constexpr bool passes(uint32_t s) const { return ((s & mask) - lo <= width) != invert; }

  MBC_RULE_INLINE constexpr uint8_t update(const StencilOp &op, uint32_t s) const {
    return static_cast<uint8_t>((s & ~write) | (op.apply(s) & write));
  }

  uint8_t &byte_of(const uint16_t &depth) const { return bytes[&depth - depths]; }
};

// The depth rule of GL_NEVER for the stencilled fillers, which still run
// the stencil test and its operations on every fragment.
struct NoDepthPasses {
  static bool passes(uint32_t, uint16_t) { return false; }
  static void store(uint16_t &, uint32_t) {}
};

// How a primitive's fragments blend: not at all, by the library's own rule
// (BlendRule of pixel.h), or multiplying as OpenGL does.
enum class BlendKind { kNone, kOwn, kMultiplying };

// The fragment operations as a span shader's last parameter (SpanShader,
// OpenGLTextureShader): with them a span interpolates alpha and the fog
// factor too, and each pixel takes the alpha test, fog, the blend B, the
// logic operation and the colour mask (FragmentOps); the shader's own Blend
// parameter is then unused.
// With Stencil the stencil test comes between the alpha and depth tests
// (write_stencilled_fragment).
template <BlendKind B, bool Stencil = false>
struct WithFragmentOps {
  static constexpr BlendKind kBlend = B;
  static constexpr bool kStencil = Stencil;
};

// Everything a triangle's fragments need beyond the classic rules, read
// from the context once per primitive (fragment_ops in fragments.cpp).
struct FragmentOps {
  AlphaTest alpha;
  Fog fog;
  bool fogged;   // the fog factor is computed per vertex (else 1)
  int fog_mode;  // GL_LINEAR, GL_EXP, GL_EXP2
  float fog_density, fog_start, fog_end;
  float eye_z[4], eye_w[4];  // rows 2 and 3 of the inverse projection: eye z and w of clip coordinates
  BlendKind blend;
  MultiplyingBlend multiplying;
  PixelWrite write;
  StencilTest stencil;  // applied where stencil.bytes is set
};

// Whether a triangle needs the operations: under the library's own
// conventions the alpha test, fog, the logic operation, a colour mask or
// the stencil test; under OpenGL's also blending, unless the library's rule
// gives the same (own_blend_multiplies).  fragment_ops allocates the
// stencil buffer, zero-filled, when the test is on and there is none yet.
bool takes_fragment_ops(const GLContext &c);
FragmentOps fragment_ops(const GLContext &c);
// The context's stencil test and its buffer.
StencilTest stencil_test(const GLContext &c);
// Writes each vertex's alpha and fog fields.
void set_fragment_attributes(const FragmentOps &ops, GLVertex *const (&v)[3]);
void set_fragment_attributes(const FragmentOps &ops, GLVertex &v);

// The last stages of a fragment that passed every test: the blend B (own:
// the library's rule, read for kOwn only), the logic operation and the mask.
template <BlendKind B>
MBC_RULE_INLINE void store_fragment(const FragmentOps &ops, const BlendRule &own, const Rgba &c, uint32_t &pixel) {
  uint32_t out = pixel_of(c);
  if constexpr (B == BlendKind::kOwn) out = own.apply(own.source(terms_of_pixel(out)), pixel);
  if constexpr (B == BlendKind::kMultiplying) out = ops.multiplying.apply(c, pixel);
  pixel = ops.write.apply(out, pixel);
}

// The stages of one fragment after its colour is known and its depth test
// passed: fog with the 8-bit factor fog, the alpha test, then store_fragment.
// Returns false when the alpha test discards the fragment: then nothing is
// written, and the caller must not write its depth either.  Every scan
// converter with the operations can call it for each of its pixels.
template <BlendKind B>
MBC_RULE_INLINE bool write_fragment(const FragmentOps &ops, const BlendRule &own, Rgba c, uint32_t fog,
                                    uint32_t &pixel) {
  c = ops.fog.apply(c, fog);
  if (!ops.alpha.passes(c.a)) return false;
  store_fragment<B>(ops, own, c, pixel);
  return true;
}

// A fragment with the stencil test, in OpenGL's order: fog, the alpha test,
// the stencil test (a failure takes the fail operation), the depth test of
// dv against depth (zfail), then zpass, the colour and the depth write.
// Without the depth test every fragment that passes the stencil test takes
// zpass (Depth then passes everything).
template <BlendKind B, class Depth>
MBC_RULE_INLINE void write_stencilled_fragment(const FragmentOps &ops, const BlendRule &own, Rgba c, uint32_t fog,
                                               uint32_t &pixel, uint16_t &depth, uint32_t dv) {
  c = ops.fog.apply(c, fog);
  if (!ops.alpha.passes(c.a)) return;
  const StencilTest &st = ops.stencil;
  uint8_t &s = st.byte_of(depth);
  if (!st.passes(s)) {
    s = st.update(st.fail, s);
    return;
  }
  if (!Depth::passes(dv, depth)) {
    s = st.update(st.zfail, s);
    return;
  }
  s = st.update(st.zpass, s);
  store_fragment<B>(ops, own, c, pixel);
  Depth::store(depth, dv);
}

// The triangle fillers with the operations (ztriangle.cpp): the vertices'
// alpha and fog fields must hold their values (set_fragment_attributes).
void fill_triangle_with_ops(const ZBuffer &zb, const DrawRect &clip, Source s, const FragmentOps &ops, GLVertex *p0,
                            GLVertex *p1, GLVertex *p2);

// The same under OpenGL's conventions for a textured triangle (ztexture.cpp).
struct TextureUnit;
void fill_opengl_textured_with_ops(const ZBuffer &zb, const DrawRect &clip, const TextureUnit &unit,
                                   const FragmentOps &ops, const GLVertex *p0, const GLVertex *p1, const GLVertex *p2);

}  // namespace mbc
