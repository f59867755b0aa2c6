// Texture coordinate generation: glTexGen's modes and planes and their
// queries; the vertex stage generates the coordinates (vertex_stage.cpp).
#include <cmath>

#include "command/record.h"
#include "context/runtime.h"
#include "private.h"

using mbc::View;

namespace {

// 0 .. 3 for GL_S .. GL_Q, else -1.
int coordinate_index(int coord) { return coord >= GL_S && coord <= GL_Q ? coord - GL_S : -1; }

// Whether a query names a coordinate and a parameter; raises
// GL_INVALID_ENUM when not.
bool known(GLenum coord, GLenum pname) {
  if (coordinate_index(static_cast<int>(coord)) >= 0 &&
      (pname == GL_TEXTURE_GEN_MODE || pname == GL_OBJECT_PLANE || pname == GL_EYE_PLANE))
    return true;
  mbc::set_error(GL_INVALID_ENUM);
  return false;
}

// The values a query answers: the mode, or the plane's four coefficients.
int answer(GLenum coord, GLenum pname, double out[4]) {
  const GLContext &c = gl_ctx;
  const int k = coordinate_index(static_cast<int>(coord));
  if (pname == GL_TEXTURE_GEN_MODE) {
    out[0] = c.texgen_mode[k];
    return 1;
  }
  const V4 &p = pname == GL_OBJECT_PLANE ? c.texgen_object_plane[k] : c.texgen_eye_plane[k];
  for (int i = 0; i < 4; i++) out[i] = p.v[i];
  return 4;
}

}  // namespace

void mbc::init_texgen(GLContext &c) {
  c.texgen_enabled = 0;
  for (int k = 0; k < 4; k++) {
    c.texgen_mode[k] = GL_EYE_LINEAR;
    c.texgen_object_plane[k] = {};
    c.texgen_eye_plane[k] = {};
  }
  c.texgen_object_plane[0].v[0] = c.texgen_eye_plane[0].v[0] = 1.0f;
  c.texgen_object_plane[1].v[1] = c.texgen_eye_plane[1].v[1] = 1.0f;
}

extern "C" {

// An eye plane p is stored as p M^-1 for the model-view M current here, so
// that the stage takes its dot product with eye coordinates.  The sphere map
// generates s and t only.
void glopTexGen(GLParam *p) {
  const View<OP_TexGen> r{p};
  GLContext &c = gl_ctx;
  const int k = coordinate_index(r.coord());
  if (k < 0) return mbc::set_error(GL_INVALID_ENUM);
  switch (r.pname()) {
    case GL_TEXTURE_GEN_MODE: {
      const int mode = mbc::trunc_to(r.v(0));
      if (mode != GL_OBJECT_LINEAR && mode != GL_EYE_LINEAR && (mode != GL_SPHERE_MAP || k >= 2))
        return mbc::set_error(GL_INVALID_ENUM);
      c.texgen_mode[k] = mode;
      return;
    }
    case GL_OBJECT_PLANE:
      for (int i = 0; i < 4; i++) c.texgen_object_plane[k].v[i] = r.v(i);
      return;
    case GL_EYE_PLANE: {
      M4 inverse{};
      gl_M4_Inv(&inverse, c.matrix_stack_ptr[0]);
      for (int j = 0; j < 4; j++) {
        float sum = 0.0f;
        for (int i = 0; i < 4; i++) sum += r.v(i) * inverse.m[i][j];
        c.texgen_eye_plane[k].v[j] = sum;
      }
      return;
    }
    default:
      return mbc::set_error(GL_INVALID_ENUM);
  }
}

void glGetTexGendv(GLenum coord, GLenum pname, GLdouble *params) {
  if (mbc::no_context() || !known(coord, pname)) return;
  double v[4];
  const int n = answer(coord, pname, v);
  for (int i = 0; i < n; i++) params[i] = v[i];
}
void glGetTexGenfv(GLenum coord, GLenum pname, GLfloat *params) {
  if (mbc::no_context() || !known(coord, pname)) return;
  double v[4];
  const int n = answer(coord, pname, v);
  for (int i = 0; i < n; i++) params[i] = static_cast<GLfloat>(v[i]);
}
// Plane coefficients round to the nearest integer.
void glGetTexGeniv(GLenum coord, GLenum pname, GLint *params) {
  if (mbc::no_context() || !known(coord, pname)) return;
  double v[4];
  const int n = answer(coord, pname, v);
  for (int i = 0; i < n; i++) params[i] = mbc::trunc_to<GLint>(std::floor(v[i] + 0.5));
}

}  // extern "C"
