// Lights, materials and the light model: their commands, the list of enabled
// lights, and the colour of a lit vertex.
//
// Natively only the front material shades, attenuation keeps its constant
// term alone and spot directions are taken as given.  Under OpenGL's
// conventions the equation is OpenGL's (shade_opengl): distance attenuation,
// spot directions in the eye coordinates of their glLight call, the spot
// factor on every term of the light, and under two-sided lighting a second
// colour for back faces from the back material and the reversed normal.
// Every length is the fast inverse square root with one refinement step, the
// distance of attenuation a correctly rounded square root.  The specular term
// is computed only while glSetEnableSpecular has it on (from the start under
// OpenGL's conventions).
#include <algorithm>

#include "command/record.h"
#include "context/runtime.h"
#include "geometry/vertex_stage.h"
#include "private.h"

using mbc::View;

using mbc::dot3;
using mbc::inv_length;
using mbc::scaled;

namespace {

using mbc::clamp01;

V4 clamped(const V4 &v) { return V4{{clamp01(v.v[0]), clamp01(v.v[1]), clamp01(v.v[2]), clamp01(v.v[3])}}; }

// The four values of a Material, Light or LightModel record.
template <typename ValuesRecord>
V4 values(const ValuesRecord &rec) {
  return V4{{rec.v(0), rec.v(1), rec.v(2), rec.v(3)}};
}

V3 xyz(const V4 &v) { return V3{{v.v[0], v.v[1], v.v[2]}}; }

bool known_material(int type) {
  switch (type) {
    case GL_EMISSION:
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_SHININESS:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_COLOR_INDEXES:
      return true;
    default:
      return false;
  }
}

bool in_range(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Whether a light or material value lies where OpenGL allows it: exponents
// and shininess in 0 .. 128, cutoffs in 0 .. 90 or 180, attenuations not
// negative.
bool allowed_value(int type, float v) {
  switch (type) {
    case GL_SHININESS:
    case GL_SPOT_EXPONENT:
      return in_range(v, 0.0f, 128.0f);
    case GL_SPOT_CUTOFF:
      return in_range(v, 0.0f, 90.0f) || v == 180.0f;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
      return v >= 0.0f;
    default:
      return true;
  }
}

}  // namespace

// Natively every colour is clamped to 0..1 as it is set; OpenGL keeps
// colours as given (a negative light darkens) and clamps only the lit result.
void mbc::set_material(GLMaterial &m, int type, const V4 &v, bool clamp) {
  const V4 c = clamp ? clamped(v) : v;
  switch (type) {
    case GL_EMISSION:
      m.emission = c;
      break;
    case GL_AMBIENT:
      m.ambient = c;
      break;
    case GL_DIFFUSE:
      m.diffuse = c;
      break;
    case GL_SPECULAR:
      m.specular = c;
      break;
    case GL_SHININESS:
      m.shininess = v.v[0];
      break;
    case GL_AMBIENT_AND_DIFFUSE:
      m.diffuse = c;
      m.ambient = c;
      break;
    default:
      break;
  }
}

namespace {

// The position is captured in the eye coordinates of the moment: it goes
// through the model-view top whatever the current matrix mode.
void set_position(GLLight &l, V4 v) {
  GLContext &c = gl_ctx;
  gl_M4_MulV4(&l.position, c.matrix_stack_ptr[0], &v);
  if (l.position.v[3] == 0.0f) {
    l.norm_position = xyz(l.position);
    gl_V3_Norm_Fast(&l.norm_position);
  }
}

V4 direction_to_eye(const V4 &d) {
  const M4 &m = *gl_ctx.matrix_stack_ptr[0];
  V4 e{};
  for (int i = 0; i < 3; i++) e.v[i] = m.m[i][0] * d.v[0] + m.m[i][1] * d.v[1] + m.m[i][2] * d.v[2];
  return e;
}

void set_light(GLLight &l, int type, V4 v) {
  if ((type < GL_POSITION || type > GL_QUADRATIC_ATTENUATION) && !mbc::opengl_conventions()) v = clamped(v);
  switch (type) {
    case GL_AMBIENT:
      l.ambient = v;
      break;
    case GL_DIFFUSE:
      l.diffuse = v;
      break;
    case GL_SPECULAR:
      l.specular = v;
      break;
    case GL_POSITION:
      set_position(l, v);
      break;
    case GL_SPOT_DIRECTION:
      // OpenGL takes the direction into eye coordinates with the model-view's
      // upper 3 x 3 as it is now.
      if (mbc::opengl_conventions()) v = direction_to_eye(v);
      l.spot_direction = xyz(v);
      l.norm_spot_direction = xyz(v);
      gl_V3_Norm_Fast(&l.norm_spot_direction);
      break;
    case GL_SPOT_EXPONENT:
      l.spot_exponent = v.v[0];
      break;
    case GL_SPOT_CUTOFF:
      // At exactly 180 the cone is off and its cosine is never consulted.
      l.spot_cutoff = v.v[0];
      if (v.v[0] != 180.0f) l.cos_spot_cutoff = static_cast<float>(std::cos(mbc::radians(v.v[0])));
      break;
    case GL_CONSTANT_ATTENUATION:
      l.attenuation[0] = v.v[0];
      break;
    case GL_LINEAR_ATTENUATION:
      l.attenuation[1] = v.v[0];
      break;
    case GL_QUADRATIC_ATTENUATION:
      l.attenuation[2] = v.v[0];
      break;
    default:
      break;
  }
}

float power(float base, float exponent) {
  return mbc::narrow(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// The specular term of light direction d for normal n at eye position e,
// added to lc: (n . h)^shininess with h the unit half-vector, for a vertex
// that faces the light.  Shared by both equations.
void add_specular(const GLContext &c, const GLLight &l, const GLMaterial &m, const V3 &n, const V4 &e, const V3 &d,
                  bool two, float lc[3]) {
  // A material without specular colour gains nothing from the term.
  const bool coloured = m.specular.v[0] != 0.0f || m.specular.v[1] != 0.0f || m.specular.v[2] != 0.0f;
  if (!c.zEnableSpecular || !coloured) return;
  // Local viewer: the direction to the eye is -e normalised.  Viewer at
  // infinity: it is (0, 0, 1), and h is the half-vector sum d + (0, 0, 1).
  V3 h;
  if (c.local_light_model) {
    V3 eye = xyz(e);
    gl_V3_Norm_Fast(&eye);
    h = V3{{d.v[0] - eye.v[0], d.v[1] - eye.v[1], d.v[2] - eye.v[2]}};
  } else {
    h = V3{{d.v[0], d.v[1], d.v[2] + 1.0f}};
  }
  // Only h's direction counts: one too short for its inverse length is rescaled.
  if (!mbc::normal_square(dot3(h, h))) mbc::rescale_to_unit_range(h);
  float ds = dot3(n, h);
  if (two) ds = std::fabs(ds);
  if (ds > 0.0f) {
    // The cosine of n and h: h is normalised first, so that the factor
    // reaches 1 where n and h align.
    const float cosine = std::min(ds * inv_length(h), 1.0f);
    const float f = power(cosine, m.shininess);
    for (int k = 0; k < 3; k++) lc[k] += f * l.specular.v[k] * m.specular.v[k];
  }
}

// What one light adds to a vertex with normal n at eye position e, per
// channel; false when the vertex lies outside the light's spot cone, where
// the light adds nothing at all, not even its ambient part.
bool light_contribution(const GLContext &c, const GLLight &l, const GLMaterial &m, const V3 &n, const V4 &e,
                        float out[3]) {
  const bool two = c.light_model_two_side != 0;
  float lc[3];
  for (int k = 0; k < 3; k++) lc[k] = l.ambient.v[k] * m.ambient.v[k];

  V3 d;
  float att;
  if (l.position.v[3] == 0.0f) {
    d = l.norm_position;
    att = 1.0f;
  } else {
    d = V3{{l.position.v[0] - e.v[0], l.position.v[1] - e.v[1], l.position.v[2] - e.v[2]}};
    gl_V3_Norm_Fast(&d);
    // The distance is taken as 0: only the constant coefficient counts.
    att = 1.0f / (l.attenuation[0] + 0.0f * (l.attenuation[1] + 0.0f * l.attenuation[2]));
  }

  float dot = dot3(n, d);
  if (two) dot = std::fabs(dot);

  if (dot > 0.0f) {
    for (int k = 0; k < 3; k++) lc[k] += dot * l.diffuse.v[k] * m.diffuse.v[k];

    if (l.spot_cutoff != 180.0f) {
      const float s = dot3(d, l.norm_spot_direction);
      const float dot_spot = two ? std::fabs(s) : -s;
      if (dot_spot < l.cos_spot_cutoff) return false;
      if (l.spot_exponent > 0.0f) {
        att = mbc::narrow(static_cast<double>(att) *
                          std::pow(static_cast<double>(dot_spot), static_cast<double>(l.spot_exponent)));
      }
    }

    add_specular(c, l, m, n, e, d, two, lc);
  }

  for (int k = 0; k < 3; k++) out[k] = att * lc[k];
  return true;
}

// OpenGL's contribution of one light: (ambient + diffuse + specular) times
// the attenuation 1 / (kc + kl d + kq d^2) of a positional light and the spot
// factor.  Outside the cone the spot factor is 0 and the light adds nothing;
// inside it is the cosine to the spot direction raised to the exponent.
bool opengl_light_contribution(const GLContext &c, const GLLight &l, const GLMaterial &m, const V3 &n, const V4 &e,
                               float out[3]) {
  float lc[3];
  for (int k = 0; k < 3; k++) lc[k] = l.ambient.v[k] * m.ambient.v[k];

  V3 d;
  float att = 1.0f;
  if (l.position.v[3] == 0.0f) {
    d = l.norm_position;
  } else {
    d = V3{{l.position.v[0] - e.v[0], l.position.v[1] - e.v[1], l.position.v[2] - e.v[2]}};
    const float square = dot3(d, d);
    const float distance = std::sqrt(square);
    att = 1.0f / (l.attenuation[0] + l.attenuation[1] * distance + l.attenuation[2] * square);
    gl_V3_Norm_Fast(&d);
  }

  if (l.spot_cutoff != 180.0f) {
    const float s = -dot3(d, l.norm_spot_direction);
    if (s < l.cos_spot_cutoff) return false;
    if (l.spot_exponent > 0.0f) att = mbc::spot_attenuation(att, s, l.spot_exponent);
  }

  const float dot = dot3(n, d);
  if (dot > 0.0f) {
    for (int k = 0; k < 3; k++) lc[k] += dot * l.diffuse.v[k] * m.diffuse.v[k];
    add_specular(c, l, m, n, e, d, false, lc);
  }

  for (int k = 0; k < 3; k++) out[k] = att * lc[k];
  return true;
}

}  // namespace

extern "C" {

// GL_FRONT_AND_BACK sets both materials without touching the record, so a
// recorded command means the same at every replay.
void glopMaterial(GLParam *p) {
  const View<OP_Material> r{p};
  GLContext &c = gl_ctx;
  const int face = r.face();
  const int type = r.pname();
  const V4 v = values(r);
  if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK && mbc::refuse(GL_INVALID_ENUM)) return;
  if (!known_material(type) && mbc::refuse(GL_INVALID_ENUM)) return;
  if (!allowed_value(type, v.v[0]) && mbc::refuse(GL_INVALID_VALUE)) return;
  mbc::runtime.batch.colour_sets_material = false;
  const bool clamp = !mbc::opengl_conventions();
  if (face == GL_FRONT_AND_BACK) {
    mbc::set_material(c.materials[0], type, v, clamp);
    mbc::set_material(c.materials[1], type, v, clamp);
  } else {
    mbc::set_material(c.materials[face == GL_FRONT ? 0 : 1], type, v, clamp);
  }
}

void glopColorMaterial(GLParam *p) {
  const View<OP_ColorMaterial> r{p};
  GLContext &c = gl_ctx;
  const bool face = r.face() == GL_FRONT || r.face() == GL_BACK || r.face() == GL_FRONT_AND_BACK;
  const bool mode = r.pname() == GL_AMBIENT_AND_DIFFUSE || (r.pname() != GL_SHININESS && known_material(r.pname()));
  if ((!face || !mode) && mbc::refuse(GL_INVALID_ENUM)) return;
  c.current_color_material_mode = r.face();
  c.current_color_material_type = r.pname();
  mbc::runtime.batch.colour_sets_material = false;
}

// A light number outside GL_LIGHT0 .. GL_LIGHT0 + 15 names no light: the
// command is ignored.
void glopLight(GLParam *p) {
  const View<OP_Light> r{p};
  GLContext &c = gl_ctx;
  const uint32_t i = r.light() - static_cast<uint32_t>(GL_LIGHT0);
  const int type = r.pname();
  if (i >= MAX_LIGHTS || type < GL_AMBIENT || type > GL_QUADRATIC_ATTENUATION) {
    mbc::set_error(GL_INVALID_ENUM);
    if (i >= MAX_LIGHTS) return;
  }
  if (!allowed_value(type, r.v(0)) && mbc::refuse(GL_INVALID_VALUE)) return;
  set_light(c.lights[i], type, values(r));
}

// The two switches take the word's raw bits: the front ends pack them as
// floats, so 0.0 is off and any other pattern (-0.0 too) is on.
void glopLightModel(GLParam *p) {
  const View<OP_LightModel> r{p};
  GLContext &c = gl_ctx;
  switch (r.pname()) {
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
      c.local_light_model = r.word(r.v_).i;
      break;
    case GL_LIGHT_MODEL_TWO_SIDE:
      c.light_model_two_side = r.word(r.v_).i;
      break;
    case GL_LIGHT_MODEL_AMBIENT:
      c.ambient_light_model = values(r);
      break;
    default:
      mbc::set_error(GL_INVALID_ENUM);
      break;
  }
}

void glopSetEnableSpecular(GLParam *p) {
  const View<OP_SetEnableSpecular> r{p};
  GLContext &c = gl_ctx;
  c.zEnableSpecular = r.enable();
}

// The enabled lights form a doubly linked list, the most recently enabled
// first.  An index outside 0 .. 15 is ignored.
void gl_enable_disable_light(int light, int enable) {
  GLContext &c = gl_ctx;
  if (light < 0 || light >= MAX_LIGHTS) return;
  GLLight &l = c.lights[light];
  if (enable && !l.enabled) {
    l.enabled = 1;
    l.prev = nullptr;
    l.next = c.first_light;
    if (c.first_light) c.first_light->prev = &l;
    c.first_light = &l;
  } else if (!enable && l.enabled) {
    l.enabled = 0;
    if (l.prev)
      l.prev->next = l.next;
    else
      c.first_light = l.next;
    if (l.next) l.next->prev = l.prev;
  }
}

void gl_shade_vertex(GLVertex *v) {
  if (mbc::opengl_conventions())
    mbc::shade_opengl(gl_ctx, gl_ctx.materials[0], v->normal, v->ec, v->color);
  else
    mbc::shade(gl_ctx, gl_ctx.materials[0], v->normal, v->ec, v->color);
}

}  // extern "C"

namespace {

// Emission and global ambient, then every enabled light, colour clamped to
// 0..1, alpha the diffuse material's.
template <bool (*Contribution)(const GLContext &, const GLLight &, const GLMaterial &, const V3 &, const V4 &,
                               float[3])>
void shade_with(const GLContext &c, const GLMaterial &m, const V3 &normal, const V4 &eye, V4 &colour) {
  float col[3];
  for (int k = 0; k < 3; k++) col[k] = m.emission.v[k] + m.ambient.v[k] * c.ambient_light_model.v[k];

  for (const GLLight *l = c.first_light; l; l = l->next) {
    float add[3];
    if (!Contribution(c, *l, m, normal, eye, add)) continue;
    for (int k = 0; k < 3; k++) col[k] += add[k];
  }

  for (int k = 0; k < 3; k++) colour.v[k] = clamp01(col[k]);
  colour.v[3] = m.diffuse.v[3];
}

}  // namespace

// The ambient part of a light counts on the dark side too.  Two-sided
// lighting only takes the absolute values of the dot products: the back
// material never shades.
void mbc::shade(const GLContext &c, const GLMaterial &m, const V3 &normal, const V4 &eye, V4 &colour) {
  shade_with<light_contribution>(c, m, normal, eye, colour);
}

void mbc::shade_opengl(const GLContext &c, const GLMaterial &m, const V3 &normal, const V4 &eye, V4 &colour) {
  shade_with<opengl_light_contribution>(c, m, normal, eye, colour);
}

// The base is kept from going negative: the cosine of a 90-degree cut-off
// rounds just below 0.
float mbc::spot_attenuation(float attenuation, float cosine, float exponent) {
  return mbc::narrow(static_cast<double>(attenuation) *
                     std::pow(static_cast<double>(std::max(cosine, 0.0f)), static_cast<double>(exponent)));
}
