// The OpenGL 1.1 entry points that the renderer does not implement: fog,
// texture coordinate generation, user clip planes, wide and stippled lines,
// colour index mode, logic operations,
// pixel maps and transfer, the alpha test, the colour mask, texture
// subimages, pixel copies.
//
// Each exists so that a program using it links, does nothing (a query writes
// nothing), and warns once naming itself and what it belongs to, so that the
// program's author learns what was ignored; a few are silent, as the second
// table says.  The two tables give them all.
#include "context/runtime.h"
#include "private.h"

namespace {

// name, parameter types, the feature it belongs to
// clang-format off
#define MBC_IGNORED_ENTRY_POINTS(X) \
  X(glClearIndex, (GLfloat), "colour index mode") \
  X(glClipPlane, (GLenum, const GLdouble *), "user clip planes") \
  X(glCopyPixels, (GLint, GLint, GLsizei, GLsizei, GLenum), "pixel copies") \
  X(glCopyTexSubImage1D, (GLenum, GLint, GLint, GLint, GLint, GLsizei), "texture subimages") \
  X(glCopyTexSubImage2D, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei), "texture subimages") \
  X(glGetClipPlane, (GLenum, GLdouble *), "user clip planes") \
  X(glGetPixelMapfv, (GLenum, GLfloat *), "pixel maps and transfer") \
  X(glGetPixelMapuiv, (GLenum, GLuint *), "pixel maps and transfer") \
  X(glGetPixelMapusv, (GLenum, GLushort *), "pixel maps and transfer") \
  X(glGetPolygonStipple, (GLubyte *), "polygon stipple") \
  X(glGetTexGendv, (GLenum, GLenum, GLdouble *), "texture coordinate generation") \
  X(glGetTexGenfv, (GLenum, GLenum, GLfloat *), "texture coordinate generation") \
  X(glGetTexGeniv, (GLenum, GLenum, GLint *), "texture coordinate generation") \
  X(glIndexMask, (GLuint), "colour index mode") \
  X(glIndexPointer, (GLenum, GLsizei, const GLvoid *), "colour index mode") \
  X(glIndexd, (GLdouble), "colour index mode") \
  X(glIndexdv, (const GLdouble *), "colour index mode") \
  X(glIndexf, (GLfloat), "colour index mode") \
  X(glIndexfv, (const GLfloat *), "colour index mode") \
  X(glIndexi, (GLint), "colour index mode") \
  X(glIndexiv, (const GLint *), "colour index mode") \
  X(glIndexs, (GLshort), "colour index mode") \
  X(glIndexsv, (const GLshort *), "colour index mode") \
  X(glIndexub, (GLubyte), "colour index mode") \
  X(glIndexubv, (const GLubyte *), "colour index mode") \
  X(glLineStipple, (GLint, GLushort), "wide and stippled lines") \
  X(glLineWidth, (GLfloat), "wide and stippled lines") \
  X(glPixelMapfv, (GLenum, GLsizei, const GLfloat *), "pixel maps and transfer") \
  X(glPixelMapuiv, (GLenum, GLsizei, const GLuint *), "pixel maps and transfer") \
  X(glPixelMapusv, (GLenum, GLsizei, const GLushort *), "pixel maps and transfer") \
  X(glPixelTransferf, (GLenum, GLfloat), "pixel maps and transfer") \
  X(glPixelTransferi, (GLenum, GLint), "pixel maps and transfer") \
  X(glPolygonStipple, (const GLubyte *), "polygon stipple") \
  X(glTexGendv, (GLenum, GLenum, const GLdouble *), "texture coordinate generation") \
  X(glTexGenfv, (GLenum, GLenum, const GLfloat *), "texture coordinate generation") \
  X(glTexGeniv, (GLenum, GLenum, const GLint *), "texture coordinate generation") \
  X(glTexSubImage1D, (GLenum, GLint, GLint, GLsizei, GLenum, GLenum, const GLvoid *), "texture subimages") \
  X(glTexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const GLvoid *), "texture subimages")

// Entry points that take arguments the table above does not look at:
// name, parameter types, feature, the test for an argument OpenGL refuses
// (a single-value form given a parameter of several values raises
// GL_INVALID_ENUM), and whether the call warns.  The silent ones are
// accepted without a word because ignoring them is what OpenGL allows
// (hints) or what programs expect of a renderer without the feature
// (integer texture environment and parameters, which the float forms map to).
#define MBC_IGNORED_CHECKED_ENTRY_POINTS(X) \
  X(glTexGend, (GLenum, GLenum pname, GLdouble), "texture coordinate generation", several_tex_gen_values(pname), true) \
  X(glTexGenf, (GLenum, GLenum pname, GLfloat), "texture coordinate generation", several_tex_gen_values(pname), true) \
  X(glTexGeni, (GLenum, GLenum pname, GLint), "texture coordinate generation", several_tex_gen_values(pname), true) \
  X(glHint, (GLenum, GLenum), "hints", false, false) \
  X(glTexEnvi, (GLenum, GLenum pname, GLint), "the texture environment", pname == GL_TEXTURE_ENV_COLOR, false) \
  X(glTexParameteri, (GLenum, GLenum pname, GLint), "texture parameters", pname == GL_TEXTURE_BORDER_COLOR, false)
// clang-format on

bool several_tex_gen_values(GLenum pname) { return pname == GL_OBJECT_PLANE || pname == GL_EYE_PLANE; }

enum IgnoredEntryPoint {
#define MBC_IGNORED_ENUM(name, params, feature, ...) IGNORED_##name,
  MBC_IGNORED_ENTRY_POINTS(MBC_IGNORED_ENUM) MBC_IGNORED_CHECKED_ENTRY_POINTS(MBC_IGNORED_ENUM)
#undef MBC_IGNORED_ENUM
      IGNORED_COUNT
};

mbc::WarnOnce ignored_sites[IGNORED_COUNT];

void ignored(IgnoredEntryPoint e, const char *name, const char *feature) {
  if (mbc::no_context()) return;
  mbc::warn_once(ignored_sites[e], "%s: %s is not supported; the call is ignored\n", name, feature);
}

}  // namespace

extern "C" {

#define MBC_IGNORED_DEFINE(name, params, feature) \
  void name params { ignored(IGNORED_##name, #name, feature); }
MBC_IGNORED_ENTRY_POINTS(MBC_IGNORED_DEFINE)
#undef MBC_IGNORED_DEFINE

#define MBC_IGNORED_DEFINE_CHECKED(name, params, feature, refused, warns) \
  void name params {                                                      \
    if (mbc::no_context()) return;                                        \
    if (refused) mbc::set_error(GL_INVALID_ENUM);                         \
    if (warns) ignored(IGNORED_##name, #name, feature);                   \
  }
MBC_IGNORED_CHECKED_ENTRY_POINTS(MBC_IGNORED_DEFINE_CHECKED)
#undef MBC_IGNORED_DEFINE_CHECKED

}  // extern "C"
