// What the library remembers about the open context outside the exported
// context record: callers may write that record, so whether a context is
// open, the conventions it follows and its unread error live here.
#pragma once

#include <marbec/GL/gl.h>
#include <marbec/context.h>

#include <cstdint>

namespace mbc {

// The rules a context follows for its whole life, chosen when it is created:
// glInit keeps the library's own, glInitOpenGL follows OpenGL 1.1 where the
// two differ (docs/conventions.md lists every point).
enum class Conventions : unsigned char { native, opengl };

struct Runtime {
  bool open = false;                              // glInit ran and glClose has not
  Conventions conventions = Conventions::native;  // fixed at creation
  GLenum error = GL_NO_ERROR;                     // first error not yet read by glGetError
};

extern Runtime runtime;

inline bool opengl_conventions() { return runtime.conventions == Conventions::opengl; }

// A command ran out of memory: natively the process ends with the message;
// under OpenGL's conventions the command raises GL_OUT_OF_MEMORY, and the
// caller leaves the state as it was.
void out_of_memory(const char *native_message);

// GL_VERSION under OpenGL's conventions (the native one is version_string).
extern const char *const opengl_version_string;

// Records an OpenGL error code.  The first one sticks until glGetError reads
// it, as in OpenGL: later errors before that read are dropped.
void set_error(GLenum code);

}  // namespace mbc
