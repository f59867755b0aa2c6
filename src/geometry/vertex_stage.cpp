// The plain vertex stage: one vertex after the other, the reference that the
// SSE2 stage must equal to the bit.
#include "geometry/vertex_stage.h"

#include <cmath>

#include "context/runtime.h"
#include "geometry/clip.h"

namespace {

using mbc::row_point;
using mbc::row_vector;

const M4 &top(const GLContext &c, int mode) { return *c.matrix_stack_ptr[mode]; }

// Row i of m times the vertex: (x, y, z, w), or natively (x, y, z, 1).  For
// w = 1 the two give the same bits.
float row_vertex(bool homogeneous, const M4 &m, int i, const V4 &p) {
  return homogeneous ? row_vector(m, i, p) : row_point(m, i, p.v[0], p.v[1], p.v[2]);
}

// The eye-space normal as lighting takes it: through the inverse transpose
// of the model-view, normalised under GL_NORMALIZE.
V3 eye_normal(const GLContext &c, const V4 &normal) {
  const M4 &n = c.matrix_model_view_inv;
  const float nx = normal.v[0], ny = normal.v[1], nz = normal.v[2];
  V3 out;
  for (int i = 0; i < 3; i++) out.v[i] = n.m[i][0] * nx + n.m[i][1] * ny + n.m[i][2] * nz;
  if (c.normalize_enabled) gl_V3_Norm_Fast(&out);
  return out;
}

// Lighting needs eye coordinates and an eye-space normal; the projection is
// then applied to the eye coordinates.  Natively the vertex's own w is
// ignored: every transform takes the point as (x, y, z, 1).
void transform_lit(const GLContext &c, bool homogeneous, GLVertex &v, const mbc::VertexIn &in) {
  const M4 &mv = top(c, 0), &proj = top(c, 1);
  for (int i = 0; i < 4; i++) v.ec.v[i] = row_vertex(homogeneous, mv, i, in.coord);
  for (int i = 0; i < 4; i++) v.pc.v[i] = row_vector(proj, i, v.ec);

  v.normal = eye_normal(c, in.normal);
}

// Unlit vertices take one product with the cached model-view-projection
// matrix; an affine row 3 spares the products with x, y and z.
void transform_unlit(const GLContext &c, bool homogeneous, GLVertex &v, const mbc::VertexIn &in) {
  const M4 &m = c.matrix_model_projection;
  for (int i = 0; i < 3; i++) v.pc.v[i] = row_vertex(homogeneous, m, i, in.coord);
  const float m33 = m.m[3][3];
  if (c.matrix_model_projection_no_w_transform)
    v.pc.v[3] = homogeneous ? m33 * in.coord.v[3] : m33;
  else
    v.pc.v[3] = row_vertex(homogeneous, m, 3, in.coord);
}

float dot4(const V4 &a, const V4 &b) { return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2] + a.v[3] * b.v[3]; }

// The sphere map's s and t: r = u - 2 n (n . u) for the unit vector u from
// the eye to the vertex, then r.xy / (2 sqrt(rx^2 + ry^2 + (rz + 1)^2)) + 1/2.
void sphere_map(const V4 &eye, const V3 &n, float &s, float &t) {
  const float len2 = eye.v[0] * eye.v[0] + eye.v[1] * eye.v[1] + eye.v[2] * eye.v[2];
  const float inv = len2 > 0.0f ? 1.0f / std::sqrt(len2) : 0.0f;
  const float u[3] = {eye.v[0] * inv, eye.v[1] * inv, eye.v[2] * inv};
  const float nu = n.v[0] * u[0] + n.v[1] * u[1] + n.v[2] * u[2];
  const float r[3] = {u[0] - 2.0f * n.v[0] * nu, u[1] - 2.0f * n.v[1] * nu, u[2] - 2.0f * n.v[2] * nu};
  const float m = 2.0f * std::sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1.0f) * (r[2] + 1.0f));
  s = m > 0.0f ? r[0] / m + 0.5f : 0.5f;
  t = m > 0.0f ? r[1] / m + 0.5f : 0.5f;
}

// Replaces the coordinates glTexGen generates, before the texture matrix.
// Object-linear planes take the vertex as given (natively with w = 1), the
// eye-linear and sphere-map ones its eye coordinates.
void generate(const mbc::StageSetup &s, const mbc::VertexIn &in, const GLVertex &v, V4 &tex) {
  const GLContext &c = *s.c;
  V4 object = in.coord;
  if (!s.homogeneous) object.v[3] = 1.0f;
  V4 eye = v.ec;
  if (!s.lit)
    for (int i = 0; i < 4; i++) eye.v[i] = row_vertex(s.homogeneous, top(c, 0), i, in.coord);
  float sphere[2] = {0.5f, 0.5f};
  if (c.texgen_mode[0] == GL_SPHERE_MAP || c.texgen_mode[1] == GL_SPHERE_MAP)
    sphere_map(eye, s.lit ? v.normal : eye_normal(c, in.normal), sphere[0], sphere[1]);
  for (int k = 0; k < 4; k++) {
    if (!(s.texgen & (1 << k))) continue;
    switch (c.texgen_mode[k]) {
      case GL_OBJECT_LINEAR:
        tex.v[k] = dot4(c.texgen_object_plane[k], object);
        break;
      case GL_SPHERE_MAP:
        tex.v[k] = sphere[k & 1];
        break;
      default:
        tex.v[k] = dot4(c.texgen_eye_plane[k], eye);
        break;
    }
  }
}

// The library's own lighting equation or OpenGL's, chosen once per batch.
enum class Lighting { native, opengl };

// The material of one face, with the colour-material parameter from the
// vertex's colour when the batch's colours set it.
template <Lighting L>
GLMaterial face_material(const GLMaterial &m, bool from_colour, const mbc::StageSetup &s, const V4 &colour) {
  GLMaterial f = m;
  if (from_colour) mbc::set_material(f, s.material_type, colour, L == Lighting::native);
  return f;
}

template <Lighting L>
void light_vertex(const mbc::StageSetup &s, const mbc::VertexIn &in, GLVertex &v) {
  const GLContext &c = *s.c;
  if constexpr (L == Lighting::native) {
    if (s.colour_material)
      mbc::shade(c, face_material<L>(c.materials[0], true, s, in.colour), v.normal, v.ec, v.color);
    else
      mbc::shade(c, c.materials[0], v.normal, v.ec, v.color);
  } else {
    mbc::shade_opengl(c, face_material<L>(c.materials[0], s.colour_material, s, in.colour), v.normal, v.ec, v.color);
    if (s.two_sided) {
      const V3 back{{-v.normal.v[0], -v.normal.v[1], -v.normal.v[2]}};
      mbc::shade_opengl(c, face_material<L>(c.materials[1], s.colour_back, s, in.colour), back, v.ec, v.back_color);
    }
  }
}

template <Lighting L>
void plain_vertex(const mbc::StageSetup &s, const mbc::VertexIn &in, GLVertex &v) {
  const GLContext &c = *s.c;
  v.coord = in.coord;
  if (s.lit)
    transform_lit(c, s.homogeneous, v, in);
  else
    transform_unlit(c, s.homogeneous, v, in);

  v.clip_code = gl_vertex_clipcode(v.pc);

  if (s.lit)
    light_vertex<L>(s, in, v);
  else
    v.color = in.colour;

  // Texture coordinates are generated and transformed whether or not
  // texturing is on.
  V4 tex = in.tex;
  if (s.texgen) generate(s, in, v, tex);
  if (s.texture_matrix)
    gl_M4_MulV4(&v.tex_coord, const_cast<M4 *>(&top(c, 2)), &tex);
  else
    v.tex_coord = tex;

  gl_transform_to_viewport_clip_c(&v);
  if (s.window) mbc::set_window_position(v);
  v.edge_flag = in.edge_flag;
}

}  // namespace

mbc::StageSetup mbc::stage_setup(const GLContext &c, bool colour_material) {
  StageSetup s;
  s.c = &c;
  s.lit = c.lighting_enabled != 0;
  s.texture_matrix = c.apply_texture_matrix != 0;
  s.texture_2d = mbc::texturing(c);
  s.colour_material = colour_material;
  s.material_type = c.current_color_material_type;
  s.homogeneous = mbc::opengl_conventions();
  s.texgen = c.texgen_enabled & 0xF;
  s.opengl_lighting = mbc::opengl_conventions();
  s.two_sided = s.opengl_lighting && s.lit && c.light_model_two_side != 0;
  // Under OpenGL's conventions the colour sets the faces glColorMaterial
  // names; natively a batch's colours only ever set the front material.
  if (s.opengl_lighting) {
    const int face = c.current_color_material_mode;
    s.colour_material = colour_material && face != GL_BACK;
    s.colour_back = colour_material && face != GL_FRONT;
  } else {
    s.colour_back = false;
  }
  s.window = s.homogeneous;
  return s;
}

void mbc::plain_vertex_stage(const StageSetup &s, const VertexIn *in, int n, GLVertex *out) {
  if (s.opengl_lighting)
    for (int k = 0; k < n; k++) plain_vertex<Lighting::opengl>(s, in[k], out[k]);
  else
    for (int k = 0; k < n; k++) plain_vertex<Lighting::native>(s, in[k], out[k]);
}

void mbc::vertex_stage(const StageSetup &s, const VertexIn *in, int n, GLVertex *out) {
#if defined(__SSE2__)
  if (runtime.paths.sse2_vertices) {
    sse2_vertex_stage(s, in, n, out);
    return;
  }
#endif
  plain_vertex_stage(s, in, n, out);
}
