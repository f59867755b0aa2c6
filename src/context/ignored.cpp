// The OpenGL 1.1 entry points that the renderer does not implement: fog,
// texture coordinate generation,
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
  X(glCopyPixels, (GLint, GLint, GLsizei, GLsizei, GLenum), "pixel copies") \
  X(glGetPixelMapfv, (GLenum, GLfloat *), "pixel maps and transfer") \
  X(glGetPixelMapuiv, (GLenum, GLuint *), "pixel maps and transfer") \
  X(glGetPixelMapusv, (GLenum, GLushort *), "pixel maps and transfer") \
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
  X(glPixelMapfv, (GLenum, GLsizei, const GLfloat *), "pixel maps and transfer") \
  X(glPixelMapuiv, (GLenum, GLsizei, const GLuint *), "pixel maps and transfer") \
  X(glPixelMapusv, (GLenum, GLsizei, const GLushort *), "pixel maps and transfer") \
  X(glPixelTransferf, (GLenum, GLfloat), "pixel maps and transfer") \
  X(glPixelTransferi, (GLenum, GLint), "pixel maps and transfer")

// Entry points that take arguments the table above does not look at:
// name, parameter types, feature, the test for an argument OpenGL refuses
// (a single-value form given a parameter of several values raises
// GL_INVALID_ENUM), and whether the call warns.  The silent ones are
// accepted without a word because ignoring them is what OpenGL allows
// (hints).
#define MBC_IGNORED_CHECKED_ENTRY_POINTS(X) \
  X(glHint, (GLenum, GLenum), "hints", false, false)
// clang-format on

enum IgnoredEntryPoint {
#define MBC_IGNORED_ENUM(name, params, feature, ...) IGNORED_##name,
  MBC_IGNORED_ENTRY_POINTS(MBC_IGNORED_ENUM) MBC_IGNORED_CHECKED_ENTRY_POINTS(MBC_IGNORED_ENUM)
#undef MBC_IGNORED_ENUM
      IGNORED_COUNT
};

// One slot per row, sized by the enum so that it grows with the table. Slots are per name, not per
// feature: a program calling glFogf and then glFogi hears about both, where a slot shared by all
// fog calls would hide the second. The unnamed namespace keeps the array out of reach of glInit
// and glClose, so reopening a context does not reset it.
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
