// Every form of the per-vertex and raster-position commands, and the double,
// integer and vector forms of the matrix, lighting and texture commands.
//
// Each form converts its arguments as OpenGL does and then builds exactly the
// record its float form builds, so a display list holds the same words
// whichever form a program called.  The conversions:
//
//   coordinates and colours as command/convert.h says: the value itself for
//   coordinates, integer colours and normals scaled onto -1 .. 1 or 0 .. 1.
#include "command/convert.h"
#include "command/record.h"
#include "context/runtime.h"
#include "geometry/immediate.h"
#include "private.h"

namespace {

using mbc::Record;

using mbc::coordinate;
using mbc::normalised;

// --- Records ------------------------------------------------------------------

// Fixed-point colour word carried after the float colour: c clamped to
// 0 .. 1, times 0xFE0000 (exact in double), truncated, plus 0xFFFF, 24 bits.
// NaN counts as 0.  The two selects become a maximum and a minimum, and
// the product is then always in range: the branches of a clamp and a
// checked conversion were a tenth of an immediate-mode vertex.
uint32_t fixed_colour(float c) {
  const float low = 0.0f < c ? c : 0.0f;
  const float k = low < 1.0f ? low : 1.0f;
  const auto t = static_cast<int32_t>(static_cast<double>(k) * 16646144.0);
  return (static_cast<uint32_t>(t) + 0xFFFFu) & 0xFFFFFFu;
}

// Vertex and attribute commands act at once where their record would only
// reach their handler (geometry/immediate.h).
void send_colour(float r, float g, float b, float a) {
  if (mbc::direct_commands()) return mbc::set_colour(gl_ctx, V4{{r, g, b, a}});
  Record<OP_Color>()
      .r(r)
      .g(g)
      .b(b)
      .a(a)
      .fixed_r(fixed_colour(r))
      .fixed_g(fixed_colour(g))
      .fixed_b(fixed_colour(b))
      .send();
}

// N components from v, the rest filled in as mbc::widen does.
template <int Op, int N, typename T>
void send_point(const T *v) {
  const V4 p = mbc::widen<N>(N, [v](int k) { return coordinate(v[k]); });
  const float *c = p.v;
  if constexpr (Op != OP_RasterPos) {
    if (mbc::direct_commands()) {
      if constexpr (Op == OP_Vertex) return mbc::add_vertex(gl_ctx, p);
      return mbc::set_tex_coord(gl_ctx, p);
    }
  }
  if constexpr (Op == OP_TexCoord) {
    Record<OP_TexCoord>().s(c[0]).t(c[1]).r(c[2]).q(c[3]).send();
  } else {
    Record<Op>().x(c[0]).y(c[1]).z(c[2]).w(c[3]).send();
  }
}

template <int N, typename T>
void send_colour_of(const T *v) {
  send_colour(normalised(v[0]), normalised(v[1]), normalised(v[2]), N > 3 ? normalised(v[3]) : 1.0f);
}

template <typename T>
void send_normal(const T *v) {
  const float x = normalised(v[0]), y = normalised(v[1]), z = normalised(v[2]);
  if (mbc::direct_commands()) return mbc::set_normal(gl_ctx, x, y, z);
  Record<OP_Normal>().x(x).y(y).z(z).send();
}

template <typename T>
void send_rect(const T *a, const T *b) {
  const float x1 = coordinate(a[0]), y1 = coordinate(a[1]), x2 = coordinate(b[0]), y2 = coordinate(b[1]);
  Record<OP_Begin>().mode(GL_QUADS).send();
  Record<OP_Vertex>().x(x1).y(y1).z(0.0f).w(1.0f).send();
  Record<OP_Vertex>().x(x2).y(y1).z(0.0f).w(1.0f).send();
  Record<OP_Vertex>().x(x2).y(y2).z(0.0f).w(1.0f).send();
  Record<OP_Vertex>().x(x1).y(y2).z(0.0f).w(1.0f).send();
  Record<OP_End>().send();
}

// --- Lighting parameters --------------------------------------------------------

bool light_colour(GLenum pname) { return pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR; }

bool material_colour(GLenum pname) {
  return light_colour(pname) || pname == GL_EMISSION || pname == GL_AMBIENT_AND_DIFFUSE;
}

// Integer parameters as the float form receives them: colours normalised,
// everything else converted as it is.  Reads exactly `count` values.
void integer_params(GLfloat out[4], const GLint *params, int count, bool colour) {
  for (int k = 0; k < count; k++) out[k] = colour ? normalised(params[k]) : coordinate(params[k]);
}

// --- Matrices -------------------------------------------------------------------

void narrow16(GLfloat out[16], const GLdouble *m) {
  for (int k = 0; k < 16; k++) out[k] = mbc::narrow(m[k]);
}

// glTexGen parameters of four values.
bool tex_gen_plane(GLenum pname) { return pname == GL_OBJECT_PLANE || pname == GL_EYE_PLANE; }

}  // namespace

namespace mbc {

int light_value_count(GLenum pname) {
  if (light_colour(pname) || pname == GL_POSITION) return 4;
  return pname == GL_SPOT_DIRECTION ? 3 : 1;
}
int material_value_count(GLenum pname) {
  if (material_colour(pname)) return 4;
  return pname == GL_COLOR_INDEXES ? 3 : 1;
}
int light_model_value_count(GLenum pname) { return pname == GL_LIGHT_MODEL_AMBIENT ? 4 : 1; }

}  // namespace mbc

// The four forms of each size: scalar arguments, and v for a vector.  The
// scalar forms hand their arguments on as a vector so that both read alike.
#define MBC_FORMS_2(name, T, send) \
  void name(T a, T b) {            \
    const T v[] = {a, b};          \
    send(v);                       \
  }                                \
  void name##v(const T *v) { send(v); }
#define MBC_FORMS_3(name, T, send) \
  void name(T a, T b, T c) {       \
    const T v[] = {a, b, c};       \
    send(v);                       \
  }                                \
  void name##v(const T *v) { send(v); }
#define MBC_FORMS_4(name, T, send) \
  void name(T a, T b, T c, T d) {  \
    const T v[] = {a, b, c, d};    \
    send(v);                       \
  }                                \
  void name##v(const T *v) { send(v); }
#define MBC_FORMS_1(name, T, send) \
  void name(T a) { send(&a); }     \
  void name##v(const T *v) { send(v); }

// The coordinate types of vertices, texture coordinates and raster positions.
#define MBC_COORDINATE_TYPES(X, base, n, op)             \
  X(base##n##d, GLdouble, (send_point<op, n, GLdouble>)) \
  X(base##n##f, GLfloat, (send_point<op, n, GLfloat>))   \
  X(base##n##i, GLint, (send_point<op, n, GLint>))       \
  X(base##n##s, GLshort, (send_point<op, n, GLshort>))

#define MBC_COLOUR_TYPES(X, n)                  \
  X(glColor##n##b, GLbyte, send_colour_of<n>)   \
  X(glColor##n##d, GLdouble, send_colour_of<n>) \
  X(glColor##n##f, GLfloat, send_colour_of<n>)  \
  X(glColor##n##i, GLint, send_colour_of<n>)    \
  X(glColor##n##s, GLshort, send_colour_of<n>)  \
  X(glColor##n##ub, GLubyte, send_colour_of<n>) \
  X(glColor##n##ui, GLuint, send_colour_of<n>)  \
  X(glColor##n##us, GLushort, send_colour_of<n>)

#define MBC_NORMAL_TYPES(X)            \
  X(glNormal3b, GLbyte, send_normal)   \
  X(glNormal3d, GLdouble, send_normal) \
  X(glNormal3f, GLfloat, send_normal)  \
  X(glNormal3i, GLint, send_normal)    \
  X(glNormal3s, GLshort, send_normal)

#define MBC_RECT_FORMS(name, T)             \
  void name(T x1, T y1, T x2, T y2) {       \
    const T a[] = {x1, y1}, b[] = {x2, y2}; \
    send_rect(a, b);                        \
  }                                         \
  void name##v(const T *v1, const T *v2) { send_rect(v1, v2); }

extern "C" {

MBC_COORDINATE_TYPES(MBC_FORMS_2, glVertex, 2, OP_Vertex)
MBC_COORDINATE_TYPES(MBC_FORMS_3, glVertex, 3, OP_Vertex)
MBC_COORDINATE_TYPES(MBC_FORMS_4, glVertex, 4, OP_Vertex)
MBC_COORDINATE_TYPES(MBC_FORMS_1, glTexCoord, 1, OP_TexCoord)
MBC_COORDINATE_TYPES(MBC_FORMS_2, glTexCoord, 2, OP_TexCoord)
MBC_COORDINATE_TYPES(MBC_FORMS_3, glTexCoord, 3, OP_TexCoord)
MBC_COORDINATE_TYPES(MBC_FORMS_4, glTexCoord, 4, OP_TexCoord)
MBC_COORDINATE_TYPES(MBC_FORMS_2, glRasterPos, 2, OP_RasterPos)
MBC_COORDINATE_TYPES(MBC_FORMS_3, glRasterPos, 3, OP_RasterPos)
MBC_COORDINATE_TYPES(MBC_FORMS_4, glRasterPos, 4, OP_RasterPos)
MBC_COLOUR_TYPES(MBC_FORMS_3, 3)
MBC_COLOUR_TYPES(MBC_FORMS_4, 4)
MBC_NORMAL_TYPES(MBC_FORMS_3)
MBC_RECT_FORMS(glRectd, GLdouble)
MBC_RECT_FORMS(glRectf, GLfloat)
MBC_RECT_FORMS(glRecti, GLint)
MBC_RECT_FORMS(glRects, GLshort)

void glEdgeFlagv(const GLboolean *flag) { glEdgeFlag(*flag); }

// --- Matrices ---------------------------------------------------------------------

// The orthographic projection, computed in double and multiplied onto the
// current matrix as glMultMatrixf would (a list records that product).  An
// empty volume (left = right, bottom = top or near = far) changes nothing and
// is GL_INVALID_VALUE.
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
  if (left == right || bottom == top || zNear == zFar) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  GLdouble m[16] = {};  // column order
  m[0] = 2.0 / (right - left);
  m[5] = 2.0 / (top - bottom);
  m[10] = -2.0 / (zFar - zNear);
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = -(zFar + zNear) / (zFar - zNear);
  m[15] = 1.0;
  glMultMatrixd(m);
}

void glLoadMatrixd(const GLdouble *m) {
  GLfloat f[16];
  narrow16(f, m);
  glLoadMatrixf(f);
}
void glMultMatrixd(const GLdouble *m) {
  GLfloat f[16];
  narrow16(f, m);
  glMultMatrixf(f);
}
void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  glRotatef(mbc::narrow(angle), mbc::narrow(x), mbc::narrow(y), mbc::narrow(z));
}
void glTranslated(GLdouble x, GLdouble y, GLdouble z) { glTranslatef(mbc::narrow(x), mbc::narrow(y), mbc::narrow(z)); }
void glScaled(GLdouble x, GLdouble y, GLdouble z) { glScalef(mbc::narrow(x), mbc::narrow(y), mbc::narrow(z)); }

// --- Lights and materials -----------------------------------------------------------

void glLighti(GLenum light, GLenum pname, GLint param) { glLightf(light, pname, coordinate(param)); }
void glLightiv(GLenum light, GLenum pname, const GLint *params) {
  GLfloat v[4] = {};
  integer_params(v, params, mbc::light_value_count(pname), light_colour(pname));
  glLightfv(light, pname, v);
}
void glLightModeliv(GLenum pname, const GLint *params) {
  GLfloat v[4] = {};
  integer_params(v, params, mbc::light_model_value_count(pname), pname == GL_LIGHT_MODEL_AMBIENT);
  glLightModelfv(pname, v);
}
void glMateriali(GLenum face, GLenum pname, GLint param) { glMaterialf(face, pname, coordinate(param)); }
void glMaterialiv(GLenum face, GLenum pname, const GLint *params) {
  GLfloat v[4] = {};
  integer_params(v, params, mbc::material_value_count(pname), material_colour(pname));
  glMaterialfv(face, pname, v);
}

// --- Texture environment and parameters ------------------------------------------------
//
// Every form packs the float vector form's record; a single-value form given
// a parameter of several values (a colour, a plane) raises GL_INVALID_ENUM
// and records nothing.

void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
  if (pname == GL_TEXTURE_ENV_COLOR) return mbc::set_error(GL_INVALID_ENUM);
  const GLfloat v[4] = {param, 0, 0, 0};
  glTexEnvfv(target, pname, v);
}
void glTexEnvi(GLenum target, GLenum pname, GLint param) { glTexEnvf(target, pname, static_cast<GLfloat>(param)); }
void glTexEnviv(GLenum target, GLenum pname, const GLint *params) {
  GLfloat v[4] = {};
  integer_params(v, params, pname == GL_TEXTURE_ENV_COLOR ? 4 : 1, pname == GL_TEXTURE_ENV_COLOR);
  glTexEnvfv(target, pname, v);
}
void glTexGenf(GLenum coord, GLenum pname, GLfloat param) {
  if (tex_gen_plane(pname)) return mbc::set_error(GL_INVALID_ENUM);
  const GLfloat v[4] = {param, 0, 0, 0};
  glTexGenfv(coord, pname, v);
}
void glTexGeni(GLenum coord, GLenum pname, GLint param) { glTexGenf(coord, pname, static_cast<GLfloat>(param)); }
void glTexGend(GLenum coord, GLenum pname, GLdouble param) { glTexGenf(coord, pname, mbc::narrow(param)); }
void glTexGeniv(GLenum coord, GLenum pname, const GLint *params) {
  GLfloat v[4] = {};
  for (int k = 0; k < (tex_gen_plane(pname) ? 4 : 1); k++) v[k] = static_cast<GLfloat>(params[k]);
  glTexGenfv(coord, pname, v);
}
void glTexGendv(GLenum coord, GLenum pname, const GLdouble *params) {
  GLfloat v[4] = {};
  for (int k = 0; k < (tex_gen_plane(pname) ? 4 : 1); k++) v[k] = mbc::narrow(params[k]);
  glTexGenfv(coord, pname, v);
}
void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  if (pname == GL_TEXTURE_BORDER_COLOR) return mbc::set_error(GL_INVALID_ENUM);
  const GLfloat v[4] = {param, 0, 0, 0};
  glTexParameterfv(target, pname, v);
}
void glTexParameteri(GLenum target, GLenum pname, GLint param) {
  glTexParameterf(target, pname, static_cast<GLfloat>(param));
}
void glTexParameteriv(GLenum target, GLenum pname, const GLint *params) {
  GLfloat v[4] = {};
  const bool colour = pname == GL_TEXTURE_BORDER_COLOR;
  integer_params(v, params, colour ? 4 : 1, colour || pname == GL_TEXTURE_PRIORITY);
  glTexParameterfv(target, pname, v);
}

}  // extern "C"
