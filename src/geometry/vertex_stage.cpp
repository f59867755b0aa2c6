// The plain vertex stage: one vertex after the other, the reference that the
// SSE2 stage must equal to the bit.
#include "geometry/vertex_stage.h"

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

// Lighting needs eye coordinates and an eye-space normal; the projection is
// then applied to the eye coordinates.  Natively the vertex's own w is
// ignored: every transform takes the point as (x, y, z, 1).
void transform_lit(const GLContext &c, bool homogeneous, GLVertex &v, const mbc::VertexIn &in) {
  const M4 &mv = top(c, 0), &proj = top(c, 1);
  for (int i = 0; i < 4; i++) v.ec.v[i] = row_vertex(homogeneous, mv, i, in.coord);
  for (int i = 0; i < 4; i++) v.pc.v[i] = row_vector(proj, i, v.ec);

  const M4 &n = c.matrix_model_view_inv;
  const float nx = in.normal.v[0], ny = in.normal.v[1], nz = in.normal.v[2];
  for (int i = 0; i < 3; i++) v.normal.v[i] = n.m[i][0] * nx + n.m[i][1] * ny + n.m[i][2] * nz;
  if (c.normalize_enabled) gl_V3_Norm_Fast(&v.normal);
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

  // Texture coordinates are transformed whether or not texturing is on.
  if (s.texture_matrix)
    gl_M4_MulV4(&v.tex_coord, const_cast<M4 *>(&top(c, 2)), const_cast<V4 *>(&in.tex));
  else
    v.tex_coord = in.tex;

  gl_transform_to_viewport_clip_c(&v);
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
