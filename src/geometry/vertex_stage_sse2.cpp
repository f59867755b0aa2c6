// The vertex stage four vertices at a time: structure of arrays in SSE2
// registers, one lane per vertex.
//
// Every lane computes what plain_vertex computes for its vertex, operation
// for operation: the same sums in the same order, float arithmetic where the
// plain code is float and packed doubles where it is double (the texture
// matrix, the widened w of the clip code), the same conversions.  Branches
// of the plain code become masks that select, per lane, the value the taken
// branch gives; a select never adds a zero, since x + 0 is not x for x = -0.
// What has no vector form runs per lane with the plain code's own
// expressions: pow for spot exponents and the specular term, and the clip
// code while the frame-edge planes are in use.
#include "geometry/vertex_stage.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cfloat>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "geometry/clip.h"

namespace {

using F = __m128;
using I = __m128i;
using D = __m128d;

#if defined(__GNUC__)
#define MBC_LANE_INLINE inline __attribute__((always_inline))
#else
#define MBC_LANE_INLINE inline
#endif

MBC_LANE_INLINE F splat(float v) { return _mm_set1_ps(v); }
MBC_LANE_INLINE F add(F a, F b) { return _mm_add_ps(a, b); }
MBC_LANE_INLINE F sub(F a, F b) { return _mm_sub_ps(a, b); }
MBC_LANE_INLINE F mul(F a, F b) { return _mm_mul_ps(a, b); }
MBC_LANE_INLINE F select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
MBC_LANE_INLINE I select(I mask, I a, I b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
MBC_LANE_INLINE F abs(F a) { return _mm_and_ps(a, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }
MBC_LANE_INLINE F negate(F a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set1_epi32(INT32_MIN))); }
MBC_LANE_INLINE bool any(F mask) { return _mm_movemask_ps(mask) != 0; }

struct Vec3 {
  F x, y, z;
};

MBC_LANE_INLINE F dot3(const Vec3 &a, const Vec3 &b) { return add(add(mul(a.x, b.x), mul(a.y, b.y)), mul(a.z, b.z)); }
MBC_LANE_INLINE Vec3 scaled(const Vec3 &v, F k) { return {mul(v.x, k), mul(v.y, k), mul(v.z, k)}; }
MBC_LANE_INLINE Vec3 select(F mask, const Vec3 &a, const Vec3 &b) {
  return {select(mask, a.x, b.x), select(mask, a.y, b.y), select(mask, a.z, b.z)};
}
Vec3 splat(const V3 &v) { return {splat(v.v[0]), splat(v.v[1]), splat(v.v[2])}; }

// mbc::fast_inv_sqrt: shifting the pattern right with its sign bit kept is
// the arithmetic shift.
MBC_LANE_INLINE F fast_inv_sqrt(F n) {
  const I half = _mm_srai_epi32(_mm_castps_si128(n), 1);
  const F r = _mm_castsi128_ps(_mm_sub_epi32(_mm_set1_epi32(0x5f1ffff9), half));
  return mul(mul(sub(splat(2.3892446f), mul(mul(n, r), r)), splat(0.70395225f)), r);
}

// The lanes as an array, for the pieces done lane by lane.
union Lanes {
  F v;
  float f[4];
};

// Lanes whose squared length n is a normal finite float (mbc::normal_square).
MBC_LANE_INLINE F normal_square(F n) {
  return _mm_and_ps(_mm_cmpge_ps(n, splat(FLT_MIN)), _mm_cmple_ps(n, splat(FLT_MAX)));
}

// Applies the plain routine f (taking a V3 &) to each lane of v outside
// the mask ok: the rare lengths, which the plain code rescales.
template <class Fn>
void per_rare_lane(F ok, Vec3 &v, Fn f) {
  const int rare = ~_mm_movemask_ps(ok) & 0xF;
  Lanes x{v.x}, y{v.y}, z{v.z};
  for (int k = 0; k < 4; k++) {
    if (!(rare >> k & 1)) continue;
    V3 lane{{x.f[k], y.f[k], z.f[k]}};
    f(lane);
    x.f[k] = lane.v[0], y.f[k] = lane.v[1], z.f[k] = lane.v[2];
  }
  v = {x.v, y.v, z.v};
}

// gl_V3_Norm_Fast: four lanes at once while every squared length is a
// normal float, the rare lanes through the plain routine itself.
MBC_LANE_INLINE Vec3 norm_fast(Vec3 v) {
  const F n = dot3(v, v);
  const F ok = normal_square(n);
  if (_mm_movemask_ps(ok) == 0xF) [[likely]]
    return scaled(v, fast_inv_sqrt(n));
  Vec3 u = select(ok, scaled(v, fast_inv_sqrt(n)), v);
  per_rare_lane(ok, u, [](V3 &lane) { gl_V3_Norm_Fast(&lane); });
  return u;
}

// mbc::clamp01, NaN passing through: maxps(a, b) is a > b ? a : b and
// minps(a, b) is a < b ? a : b, lane by lane, so with the bound first a NaN
// or a -0 of c comes through unchanged, as from the plain comparisons.
MBC_LANE_INLINE F clamp01(F c) { return _mm_min_ps(splat(1.0f), _mm_max_ps(_mm_setzero_ps(), c)); }

// mbc::trunc_to<int32_t>: the conversion gives INT32_MIN for NaN and every
// value out of range, which is right below the range only.
MBC_LANE_INLINE I trunc_to(F v) {
  const I t = _mm_cvttps_epi32(v);
  const I high = _mm_castps_si128(_mm_cmpge_ps(v, splat(2147483648.0f)));
  const I nan = _mm_castps_si128(_mm_cmpunord_ps(v, v));
  return _mm_andnot_si128(nan, select(high, _mm_set1_epi32(INT32_MAX), t));
}

// mbc::narrow of two doubles each into the low and high halves: the
// conversion rounds to nearest and overflows to infinity exactly where
// narrow does.
MBC_LANE_INLINE F narrow(D lo, D hi) { return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)); }
MBC_LANE_INLINE D low_doubles(F v) { return _mm_cvtps_pd(v); }
MBC_LANE_INLINE D high_doubles(F v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); }

// The vertex inputs of four lanes, transposed.
struct Group {
  F x, y, z, w;
  F colour[4];
  F tex[4];
  Vec3 normal;
};

// Four V4 fields of consecutive inputs as four lane vectors.
MBC_LANE_INLINE void load_v4(const mbc::VertexIn *in, V4 mbc::VertexIn::*field, F out[4]) {
  F a = _mm_loadu_ps((in[0].*field).v), b = _mm_loadu_ps((in[1].*field).v), c = _mm_loadu_ps((in[2].*field).v),
    d = _mm_loadu_ps((in[3].*field).v);
  _MM_TRANSPOSE4_PS(a, b, c, d);
  out[0] = a, out[1] = b, out[2] = c, out[3] = d;
}

// What a batch reads of its inputs, fixed per call.
struct Needs {
  bool colour, tex, normal;
};

// Only the inputs the batch computes with are transposed; the others are
// left unset (colour and texture coordinates that pass through unchanged
// are copied whole by store).
void load_group(const mbc::VertexIn *in, const Needs &needs, Group &g) {
  F coord[4];
  load_v4(in, &mbc::VertexIn::coord, coord);
  g.x = coord[0], g.y = coord[1], g.z = coord[2], g.w = coord[3];
  if (needs.colour) load_v4(in, &mbc::VertexIn::colour, g.colour);
  if (needs.tex) load_v4(in, &mbc::VertexIn::tex, g.tex);
  if (needs.normal) {
    F n[4];
    load_v4(in, &mbc::VertexIn::normal, n);
    g.normal = {n[0], n[1], n[2]};
  }
}

// A matrix with every element in all four lanes.
struct SplatM4 {
  F m[4][4];
  explicit SplatM4(const M4 &a) {
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) m[i][j] = splat(a.m[i][j]);
  }
};

// Row i times (x, y, z, 1), as mbc::row_point.
MBC_LANE_INLINE F row_point(const SplatM4 &m, int i, F x, F y, F z) {
  return add(add(add(mul(m.m[i][0], x), mul(m.m[i][1], y)), mul(m.m[i][2], z)), m.m[i][3]);
}

// Row i times (x, y, z, w), as row_vector, or (x, y, z, 1) natively.
MBC_LANE_INLINE F row_vertex(bool homogeneous, const SplatM4 &m, int i, const Group &g) {
  if (!homogeneous) return row_point(m, i, g.x, g.y, g.z);
  return add(add(add(mul(m.m[i][0], g.x), mul(m.m[i][1], g.y)), mul(m.m[i][2], g.z)), mul(m.m[i][3], g.w));
}

// A material with a value per lane.
struct LaneMaterial {
  F emission[3], ambient[3], diffuse[3], specular[3];
  F shininess, alpha;
};

LaneMaterial splat(const GLMaterial &m) {
  LaneMaterial l;
  for (int k = 0; k < 3; k++) {
    l.emission[k] = splat(m.emission.v[k]);
    l.ambient[k] = splat(m.ambient.v[k]);
    l.diffuse[k] = splat(m.diffuse.v[k]);
    l.specular[k] = splat(m.specular.v[k]);
  }
  l.shininess = splat(m.shininess);
  l.alpha = splat(m.diffuse.v[3]);
  return l;
}

// The fields of the material that colour material sets from each lane's
// colour, as mbc::set_material chooses them from the parameter.
enum ColourSets { kSetsEmission = 1, kSetsAmbient = 2, kSetsDiffuse = 4, kSetsSpecular = 8, kSetsShininess = 16 };

int colour_sets(int type) {
  switch (type) {
    case GL_EMISSION:
      return kSetsEmission;
    case GL_AMBIENT:
      return kSetsAmbient;
    case GL_DIFFUSE:
      return kSetsDiffuse;
    case GL_SPECULAR:
      return kSetsSpecular;
    case GL_SHININESS:
      return kSetsShininess;
    case GL_AMBIENT_AND_DIFFUSE:
      return kSetsAmbient | kSetsDiffuse;
    default:
      return 0;
  }
}

// The material four lanes are lit with: the call's material, with the
// fields colour material sets taken from the lanes' colours, clamped
// natively, as they are under OpenGL's conventions.
struct GroupMaterial {
  const F *emission, *ambient, *diffuse, *specular;
  F shininess, alpha;
};

MBC_LANE_INLINE GroupMaterial group_material(const LaneMaterial &m, int sets, bool clamp, const F colour[4],
                                             F clamped[4]) {
  GroupMaterial g{m.emission, m.ambient, m.diffuse, m.specular, m.shininess, m.alpha};
  if (sets == 0) return g;
  for (int k = 0; k < 4; k++) clamped[k] = clamp ? clamp01(colour[k]) : colour[k];
  if (sets & kSetsEmission) g.emission = clamped;
  if (sets & kSetsAmbient) g.ambient = clamped;
  if (sets & kSetsDiffuse) {
    g.diffuse = clamped;
    g.alpha = clamped[3];
  }
  if (sets & kSetsSpecular) g.specular = clamped;
  if (sets & kSetsShininess) g.shininess = colour[0];
  return g;
}

// A light's parameters in all four lanes, made once per call.
struct LaneLight {
  const GLLight *l;
  F ambient[3], diffuse[3], specular[3];
  Vec3 position;                  // the normalised direction of a directional light
  F attenuation;                  // of a positional light, natively
  F constant, linear, quadratic;  // the attenuation coefficients, for OpenGL's equation
  Vec3 spot_direction;
  F cos_spot_cutoff;
};

LaneLight splat(const GLLight &l) {
  LaneLight s;
  s.l = &l;
  for (int k = 0; k < 3; k++) {
    s.ambient[k] = splat(l.ambient.v[k]);
    s.diffuse[k] = splat(l.diffuse.v[k]);
    s.specular[k] = splat(l.specular.v[k]);
  }
  if (l.position.v[3] == 0.0f) {
    s.position = splat(l.norm_position);
    s.attenuation = splat(1.0f);
  } else {
    s.position = {splat(l.position.v[0]), splat(l.position.v[1]), splat(l.position.v[2])};
    s.attenuation = splat(1.0f / (l.attenuation[0] + 0.0f * (l.attenuation[1] + 0.0f * l.attenuation[2])));
  }
  s.constant = splat(l.attenuation[0]);
  s.linear = splat(l.attenuation[1]);
  s.quadratic = splat(l.attenuation[2]);
  s.spot_direction = splat(l.norm_spot_direction);
  s.cos_spot_cutoff = splat(l.cos_spot_cutoff);
  return s;
}

float power(float base, float exponent) {
  return mbc::narrow(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// The specular term added to lc in the lanes of facing (lit and inside the
// cone), as add_specular in light.cpp.
void add_specular(const GLContext &c, const LaneLight &ll, const GroupMaterial &m, const Vec3 &n, const F e[4],
                  const Vec3 &d, bool two, F facing, F lc[3]) {
  // The lanes whose material has a specular colour, as add_specular tests.
  F coloured = _mm_setzero_ps();
  for (int k = 0; k < 3; k++) coloured = _mm_or_ps(coloured, _mm_cmpneq_ps(m.specular[k], _mm_setzero_ps()));
  if (!c.zEnableSpecular || !any(coloured)) return;
  Vec3 h;
  if (c.local_light_model) {
    const Vec3 eye = norm_fast({e[0], e[1], e[2]});
    h = {sub(d.x, eye.x), sub(d.y, eye.y), sub(d.z, eye.z)};
  } else {
    h = {d.x, d.y, add(d.z, splat(1.0f))};
  }
  const F h_ok = normal_square(dot3(h, h));
  if (_mm_movemask_ps(h_ok) != 0xF) [[unlikely]]
    per_rare_lane(h_ok, h, [](V3 &lane) { mbc::rescale_to_unit_range(lane); });
  F ds = dot3(n, h);
  if (two) ds = abs(ds);
  const F shiny = _mm_and_ps(_mm_and_ps(facing, coloured), _mm_cmpgt_ps(ds, _mm_setzero_ps()));
  if (!any(shiny)) return;
  const F cosine = _mm_min_ps(splat(1.0f), mul(ds, fast_inv_sqrt(dot3(h, h))));
  const int lanes = _mm_movemask_ps(shiny);
  Lanes f{_mm_setzero_ps()}, cs{cosine}, sh{m.shininess};
  for (int k = 0; k < 4; k++)
    if (lanes >> k & 1) f.f[k] = power(cs.f[k], sh.f[k]);
  for (int k = 0; k < 3; k++) lc[k] = select(shiny, add(lc[k], mul(mul(f.v, ll.specular[k]), m.specular[k])), lc[k]);
}

// The light's contribution added to col, as light_contribution and shade do.
void add_light(const GLContext &c, const LaneLight &ll, const GroupMaterial &m, const Vec3 &n, const F e[4], F col[3]) {
  const GLLight &l = *ll.l;
  const bool two = c.light_model_two_side != 0;
  F lc[3];
  for (int k = 0; k < 3; k++) lc[k] = mul(ll.ambient[k], m.ambient[k]);

  Vec3 d;
  F att = ll.attenuation;
  if (l.position.v[3] == 0.0f) {
    d = ll.position;
  } else {
    d = norm_fast({sub(ll.position.x, e[0]), sub(ll.position.y, e[1]), sub(ll.position.z, e[2])});
  }

  F dot = dot3(n, d);
  if (two) dot = abs(dot);
  const F lit = _mm_cmpgt_ps(dot, _mm_setzero_ps());
  F keep = _mm_castsi128_ps(_mm_set1_epi32(-1));

  if (any(lit)) {
    for (int k = 0; k < 3; k++) lc[k] = select(lit, add(lc[k], mul(mul(dot, ll.diffuse[k]), m.diffuse[k])), lc[k]);

    if (l.spot_cutoff != 180.0f) {
      const F s = dot3(d, ll.spot_direction);
      const F dot_spot = two ? abs(s) : negate(s);
      keep = _mm_andnot_ps(_mm_and_ps(lit, _mm_cmplt_ps(dot_spot, ll.cos_spot_cutoff)), keep);
      if (l.spot_exponent > 0.0f) {
        const int lanes = _mm_movemask_ps(_mm_and_ps(lit, keep));
        Lanes a{att}, ds{dot_spot};
        for (int k = 0; k < 4; k++) {
          if (!(lanes >> k & 1)) continue;
          a.f[k] = mbc::narrow(static_cast<double>(a.f[k]) *
                               std::pow(static_cast<double>(ds.f[k]), static_cast<double>(l.spot_exponent)));
        }
        att = a.v;
      }
    }

    add_specular(c, ll, m, n, e, d, two, _mm_and_ps(lit, keep), lc);
  }

  // keep is all ones without a spot cut-off, and the select gives the sum.
  if (l.spot_cutoff != 180.0f) {
    for (int k = 0; k < 3; k++) col[k] = select(keep, add(col[k], mul(att, lc[k])), col[k]);
  } else {
    for (int k = 0; k < 3; k++) col[k] = add(col[k], mul(att, lc[k]));
  }
}

// OpenGL's contribution of the light added to col, as
// opengl_light_contribution and shade_opengl do.
void add_light_opengl(const GLContext &c, const LaneLight &ll, const GroupMaterial &m, const Vec3 &n, const F e[4],
                      F col[3]) {
  const GLLight &l = *ll.l;
  F lc[3];
  for (int k = 0; k < 3; k++) lc[k] = mul(ll.ambient[k], m.ambient[k]);

  Vec3 d;
  F att = splat(1.0f);
  if (l.position.v[3] == 0.0f) {
    d = ll.position;
  } else {
    const Vec3 v{sub(ll.position.x, e[0]), sub(ll.position.y, e[1]), sub(ll.position.z, e[2])};
    const F square = dot3(v, v);
    const F distance = _mm_sqrt_ps(square);
    att = _mm_div_ps(splat(1.0f), add(add(ll.constant, mul(ll.linear, distance)), mul(ll.quadratic, square)));
    d = norm_fast(v);
  }

  F keep = _mm_castsi128_ps(_mm_set1_epi32(-1));
  if (l.spot_cutoff != 180.0f) {
    const F s = negate(dot3(d, ll.spot_direction));
    keep = _mm_cmpnlt_ps(s, ll.cos_spot_cutoff);
    if (l.spot_exponent > 0.0f) {
      const int lanes = _mm_movemask_ps(keep);
      Lanes a{att}, cs{s};
      for (int k = 0; k < 4; k++)
        if (lanes >> k & 1) a.f[k] = mbc::spot_attenuation(a.f[k], cs.f[k], l.spot_exponent);
      att = a.v;
    }
  }

  const F dot = dot3(n, d);
  const F lit = _mm_cmpgt_ps(dot, _mm_setzero_ps());
  if (any(lit)) {
    for (int k = 0; k < 3; k++) lc[k] = select(lit, add(lc[k], mul(mul(dot, ll.diffuse[k]), m.diffuse[k])), lc[k]);
    add_specular(c, ll, m, n, e, d, false, _mm_and_ps(lit, keep), lc);
  }

  if (l.spot_cutoff != 180.0f) {
    for (int k = 0; k < 3; k++) col[k] = select(keep, add(col[k], mul(att, lc[k])), col[k]);
  } else {
    for (int k = 0; k < 3; k++) col[k] = add(col[k], mul(att, lc[k]));
  }
}

// Per-call constants of the stage.
struct Constants {
  SplatM4 model_view, projection, combined;
  F inverse[3][3];
  F scale[3], trans[3];
  F win_scale[2], win_trans[2];  // mbc::window_scale, with s.window
  F global_ambient[3];
  LaneMaterial material, back_material;
  int sets;       // ColourSets of the batch's colour material, 0 without
  int sets_back;  // the same for the back material
  LaneLight lights[MAX_LIGHTS];
  int light_count = 0;
  bool inside_frame;  // and no user clip plane: the six-bit clip codes suffice
  Needs needs;

  Constants(const mbc::StageSetup &s, const GLContext &c)
      : model_view(*c.matrix_stack_ptr[0]),
        projection(*c.matrix_stack_ptr[1]),
        combined(c.matrix_model_projection),
        material(splat(c.materials[0])),
        back_material(splat(c.materials[1])),
        sets(s.colour_material ? colour_sets(s.material_type) : 0),
        sets_back(s.colour_back ? colour_sets(s.material_type) : 0),
        inside_frame(gl_viewport_inside_frame()),
        needs{c.lighting_enabled == 0 || s.colour_material || s.colour_back, s.texture_matrix || s.texture_2d, s.lit} {
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) inverse[i][j] = splat(c.matrix_model_view_inv.m[i][j]);
    const mbc::WindowScale w = s.window ? mbc::window_scale(c) : mbc::WindowScale{};
    win_scale[0] = splat(w.sx), win_trans[0] = splat(w.tx);
    win_scale[1] = splat(w.sy), win_trans[1] = splat(w.ty);
    for (int k = 0; k < 3; k++) {
      scale[k] = splat(c.viewport.scale.v[k]);
      trans[k] = splat(c.viewport.trans.v[k]);
      global_ambient[k] = splat(c.ambient_light_model.v[k]);
    }
    if (s.lit) {
      for (const GLLight *l = c.first_light; l && light_count < MAX_LIGHTS; l = l->next)
        lights[light_count++] = splat(*l);
    }
  }
};

// The results of four lanes before they are stored.
struct Result {
  F pc[4], ec[4], colour[4], tex[4], back_colour[4];
  Vec3 normal;
  I clip_code;
  I zp[8];   // x, y, z, s, t, r, g, b
  I win[2];  // win_x, win_y
};

void transform(const mbc::StageSetup &s, const Constants &k, const Group &g, Result &r) {
  const GLContext &c = *s.c;
  if (s.lit) {
    for (int i = 0; i < 4; i++) r.ec[i] = row_vertex(s.homogeneous, k.model_view, i, g);
    const auto &p = k.projection.m;
    for (int i = 0; i < 4; i++)
      r.pc[i] =
          add(add(add(mul(p[i][0], r.ec[0]), mul(p[i][1], r.ec[1])), mul(p[i][2], r.ec[2])), mul(p[i][3], r.ec[3]));
    F nv[3];
    for (int i = 0; i < 3; i++)
      nv[i] = add(add(mul(k.inverse[i][0], g.normal.x), mul(k.inverse[i][1], g.normal.y)),
                  mul(k.inverse[i][2], g.normal.z));
    r.normal = {nv[0], nv[1], nv[2]};
    if (c.normalize_enabled) r.normal = norm_fast(r.normal);
  } else {
    for (int i = 0; i < 3; i++) r.pc[i] = row_vertex(s.homogeneous, k.combined, i, g);
    const F m33 = k.combined.m[3][3];
    if (c.matrix_model_projection_no_w_transform)
      r.pc[3] = s.homogeneous ? mul(m33, g.w) : m33;
    else
      r.pc[3] = row_vertex(s.homogeneous, k.combined, 3, g);
  }
}

// gl_clipcode: every bit for a point the viewport cannot map, else the six
// comparisons against w widened by a double factor.
I clip_code(const F pc[4]) {
  const F max = splat(FLT_MAX);
  F finite = _mm_cmple_ps(abs(pc[0]), max);
  for (int i = 1; i < 4; i++) finite = _mm_and_ps(finite, _mm_cmple_ps(abs(pc[i]), max));
  const F mappable = _mm_and_ps(finite, _mm_cmpge_ps(abs(pc[3]), splat(FLT_MIN)));
  const D factor = _mm_set1_pd(1.00001);
  const F wp = narrow(_mm_mul_pd(low_doubles(pc[3]), factor), _mm_mul_pd(high_doubles(pc[3]), factor));
  const F wn = negate(wp);
  I code = _mm_setzero_si128();
  for (int i = 0; i < 3; i++) {
    const I below = _mm_and_si128(_mm_castps_si128(_mm_cmplt_ps(pc[i], wn)), _mm_set1_epi32(1 << (2 * i)));
    const I above = _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(pc[i], wp)), _mm_set1_epi32(2 << (2 * i)));
    code = _mm_or_si128(code, _mm_or_si128(below, above));
  }
  return select(_mm_castps_si128(mappable), code, _mm_set1_epi32(kClipViewMask));
}

// The library's own lighting equation or OpenGL's, chosen once per call.
enum class Lighting { native, opengl };

template <Lighting L>
void shade_face(const GLContext &c, const Constants &k, const GroupMaterial &m, const Vec3 &n, const F e[4], F out[4]) {
  F col[3];
  for (int i = 0; i < 3; i++) col[i] = add(m.emission[i], mul(m.ambient[i], k.global_ambient[i]));
  for (int i = 0; i < k.light_count; i++) {
    if constexpr (L == Lighting::native)
      add_light(c, k.lights[i], m, n, e, col);
    else
      add_light_opengl(c, k.lights[i], m, n, e, col);
  }
  for (int i = 0; i < 3; i++) out[i] = clamp01(col[i]);
  out[3] = m.alpha;
}

template <Lighting L>
void shade(const mbc::StageSetup &s, const Constants &k, const Group &g, Result &r) {
  const GLContext &c = *s.c;
  F clamped[4];
  constexpr bool clamp = L == Lighting::native;
  shade_face<L>(c, k, group_material(k.material, k.sets, clamp, g.colour, clamped), r.normal, r.ec, r.colour);
  if constexpr (L == Lighting::opengl) {
    if (s.two_sided) {
      const Vec3 back{negate(r.normal.x), negate(r.normal.y), negate(r.normal.z)};
      F back_clamped[4];
      shade_face<L>(c, k, group_material(k.back_material, k.sets_back, clamp, g.colour, back_clamped), back, r.ec,
                    r.back_colour);
    }
  }
}

// gl_M4_MulV4: each row summed in double from zero in column order, rounded
// once.
void texture_matrix(const M4 &m, const F v[4], F out[4]) {
  D lo[4], hi[4];
  for (int j = 0; j < 4; j++) lo[j] = low_doubles(v[j]), hi[j] = high_doubles(v[j]);
  for (int i = 0; i < 4; i++) {
    D sl = _mm_setzero_pd(), sh = _mm_setzero_pd();
    for (int j = 0; j < 4; j++) {
      const D e = _mm_set1_pd(static_cast<double>(m.m[i][j]));
      sl = _mm_add_pd(sl, _mm_mul_pd(e, lo[j]));
      sh = _mm_add_pd(sh, _mm_mul_pd(e, hi[j]));
    }
    out[i] = narrow(sl, sh);
  }
}

// gl_transform_to_viewport_clip_c.
void map_to_screen(const mbc::StageSetup &s, const Constants &k, Result &r) {
  const F winv = _mm_div_ps(splat(1.0f), r.pc[3]);
  for (int i = 0; i < 3; i++) r.zp[i] = trunc_to(add(mul(mul(r.pc[i], winv), k.scale[i]), k.trans[i]));
  // mbc::window_fixed: min and max pick their second operand for a NaN.
  if (s.window) {
    const F limit = splat(268435456.0f), low = splat(-268435456.0f);
    for (int i = 0; i < 2; i++) {
      const F v = add(mul(mul(r.pc[i], winv), k.win_scale[i]), k.win_trans[i]);
      r.win[i] = _mm_cvttps_epi32(_mm_max_ps(_mm_min_ps(v, limit), low));
    }
  }
  // A clamped colour gives 65535 .. 16711679 or NaN, where the conversion
  // needs no range check: NaN becomes INT32_MIN, whose low 24 bits are the
  // 0 that trunc_to gives.  Lit colours are clamped already.
  const I channel = _mm_set1_epi32(0xFFFFFF);
  for (int i = 0; i < 3; i++) {
    const F c = s.lit ? r.colour[i] : clamp01(r.colour[i]);
    r.zp[5 + i] = _mm_and_si128(_mm_cvttps_epi32(add(mul(c, splat(16646144.0f)), splat(65535.0f))), channel);
  }
  if (s.texture_2d) {
    r.zp[3] = trunc_to(add(mul(r.tex[0], splat(522240.0f)), splat(1024.0f)));
    r.zp[4] = trunc_to(add(mul(r.tex[1], splat(133693440.0f)), splat(262144.0f)));
  } else {
    r.zp[3] = r.zp[4] = _mm_setzero_si128();  // not stored
  }
}

void store_v4(const F v[4], V4 GLVertex::*field, GLVertex *out) {
  F a = v[0], b = v[1], c = v[2], d = v[3];
  _MM_TRANSPOSE4_PS(a, b, c, d);
  _mm_storeu_ps((out[0].*field).v, a);
  _mm_storeu_ps((out[1].*field).v, b);
  _mm_storeu_ps((out[2].*field).v, c);
  _mm_storeu_ps((out[3].*field).v, d);
}

MBC_LANE_INLINE char *field_at(GLVertex *out, int lane, size_t offset) {
  return reinterpret_cast<char *>(&out[lane]) + offset;
}

// Two adjacent 32-bit fields of four vertices, from a lane vector each.
MBC_LANE_INLINE void store_pairs(GLVertex *out, size_t offset, I first, I second) {
  static_assert(std::is_same_v<decltype(ZBufferPoint::x), int32_t> && sizeof(int) == 4);
  const I lo = _mm_unpacklo_epi32(first, second), hi = _mm_unpackhi_epi32(first, second);
  _mm_storel_epi64(reinterpret_cast<I *>(field_at(out, 0, offset)), lo);
  _mm_storel_epi64(reinterpret_cast<I *>(field_at(out, 1, offset)), _mm_unpackhi_epi64(lo, lo));
  _mm_storel_epi64(reinterpret_cast<I *>(field_at(out, 2, offset)), hi);
  _mm_storel_epi64(reinterpret_cast<I *>(field_at(out, 3, offset)), _mm_unpackhi_epi64(hi, hi));
}

// One 32-bit field of four vertices.
MBC_LANE_INLINE void store_ints(GLVertex *out, size_t offset, I v) {
  for (int l = 0; l < 4; l++) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(field_at(out, l, offset), &x, sizeof x);
    v = _mm_srli_si128(v, 4);
  }
}

static_assert(offsetof(ZBufferPoint, y) == offsetof(ZBufferPoint, x) + 4 &&
              offsetof(ZBufferPoint, t) == offsetof(ZBufferPoint, s) + 4 &&
              offsetof(ZBufferPoint, g) == offsetof(ZBufferPoint, r) + 4 &&
              offsetof(GLVertex, edge_flag) == offsetof(GLVertex, clip_code) + 4);

// The normal is stored 16 bytes wide, its fourth float landing on the
// first of coord, which is stored after it.
static_assert(offsetof(GLVertex, coord) == offsetof(GLVertex, normal) + sizeof(V3));

void store(const mbc::StageSetup &s, const mbc::VertexIn *in, const Result &r, GLVertex *out) {
  if (s.lit) {
    F a = r.normal.x, b = r.normal.y, c = r.normal.z, d = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(a, b, c, d);
    _mm_storeu_ps(out[0].normal.v, a);
    _mm_storeu_ps(out[1].normal.v, b);
    _mm_storeu_ps(out[2].normal.v, c);
    _mm_storeu_ps(out[3].normal.v, d);
    store_v4(r.ec, &GLVertex::ec, out);
  }
  store_v4(r.pc, &GLVertex::pc, out);
  if (s.two_sided) store_v4(r.back_colour, &GLVertex::back_color, out);
  if (s.lit)
    store_v4(r.colour, &GLVertex::color, out);
  else
    for (int l = 0; l < 4; l++) out[l].color = in[l].colour;
  if (s.texture_matrix)
    store_v4(r.tex, &GLVertex::tex_coord, out);
  else
    for (int l = 0; l < 4; l++) out[l].tex_coord = in[l].tex;
  for (int l = 0; l < 4; l++) out[l].coord = in[l].coord;
  // The integer fields go out as adjacent pairs where they are stored
  // together (x and y, r and g, s and t, the clip code and the edge flag),
  // the rest one by one.
  constexpr size_t zp = offsetof(GLVertex, zp);
  store_pairs(out, zp + offsetof(ZBufferPoint, x), r.zp[0], r.zp[1]);
  store_ints(out, zp + offsetof(ZBufferPoint, z), r.zp[2]);
  if (s.texture_2d) store_pairs(out, zp + offsetof(ZBufferPoint, s), r.zp[3], r.zp[4]);
  store_pairs(out, zp + offsetof(ZBufferPoint, r), r.zp[5], r.zp[6]);
  store_ints(out, zp + offsetof(ZBufferPoint, b), r.zp[7]);
  const I edge = _mm_setr_epi32(in[0].edge_flag, in[1].edge_flag, in[2].edge_flag, in[3].edge_flag);
  store_pairs(out, offsetof(GLVertex, clip_code), r.clip_code, edge);
  if (s.window) store_pairs(out, offsetof(GLVertex, win_x), r.win[0], r.win[1]);
}

template <Lighting L>
void run_group(const mbc::StageSetup &s, const Constants &k, const mbc::VertexIn *in, GLVertex *out) {
  const GLContext &c = *s.c;
  Group g;
  load_group(in, k.needs, g);
  Result r;
  transform(s, k, g, r);
  if (k.inside_frame) {
    r.clip_code = clip_code(r.pc);
  } else {
    alignas(16) int32_t code[4];
    for (int l = 0; l < 4; l++) {
      const Lanes x{r.pc[0]}, y{r.pc[1]}, z{r.pc[2]}, w{r.pc[3]};
      code[l] = gl_vertex_clipcode(V4{{x.f[l], y.f[l], z.f[l], w.f[l]}});
    }
    r.clip_code = _mm_load_si128(reinterpret_cast<const I *>(code));
  }
  if (s.lit) {
    shade<L>(s, k, g, r);
  } else {
    for (int i = 0; i < 4; i++) r.colour[i] = g.colour[i];
  }
  if (s.texture_matrix)
    texture_matrix(*c.matrix_stack_ptr[2], g.tex, r.tex);
  else if (s.texture_2d)
    for (int i = 0; i < 4; i++) r.tex[i] = g.tex[i];
  map_to_screen(s, k, r);
  store(s, in, r, out);
}

}  // namespace

// Texture coordinate generation has no vector form: such batches take the
// plain stage, which gives the same bits by definition.
void mbc::sse2_vertex_stage(const StageSetup &s, const VertexIn *in, int n, GLVertex *out) {
  if (s.texgen) return plain_vertex_stage(s, in, n, out);
  const Constants k(s, *s.c);
  int done = 0;
  if (s.opengl_lighting)
    for (; done + 4 <= n; done += 4) run_group<Lighting::opengl>(s, k, in + done, out + done);
  else
    for (; done + 4 <= n; done += 4) run_group<Lighting::native>(s, k, in + done, out + done);
  plain_vertex_stage(s, in + done, n - done, out + done);
}

#endif
