// Diagnostics: four message functions writing to standard error, a fatal
// error that ends the process, and a matrix printer.
#include <cstdarg>
#include <cstdio>

#include "context/runtime.h"
#include "private.h"

namespace {

void emit(const char *prefix, const char *format, va_list args) {
  std::fputs(prefix, stderr);
  std::vfprintf(stderr, format, args);
}

}  // namespace

namespace mbc {

// Sites start at round 0 and the runtime at round 1, so every site warns in
// the first round at the latest.
void warn_once(WarnOnce &site, const char *format, ...) {
  if (site.seen_round == runtime.warning_round) return;
  site.seen_round = runtime.warning_round;
  va_list args;
  va_start(args, format);
  emit("*WARNING* ", format, args);
  va_end(args);
}

void rearm_warnings() { runtime.warning_round++; }

// Outside a context there is nothing to hold an error for: a call there
// has no effect, an error included.
void set_error(GLenum code) {
  if (runtime.open && runtime.error == GL_NO_ERROR) runtime.error = code;
}

void out_of_memory(const char *native_message) {
  if (!opengl_conventions()) gl_fatal_error("%s", native_message);
  set_error(GL_OUT_OF_MEMORY);
}

}  // namespace mbc

extern "C" {

void mbc_warning(const char *format, ...) {
  va_list args;
  va_start(args, format);
  emit("*WARNING* ", format, args);
  va_end(args);
}

void mbc_trace(const char *format, ...) {
  va_list args;
  va_start(args, format);
  emit("*DEBUG* ", format, args);
  va_end(args);
}

void mbc_fixme(const char *format, ...) {
  va_list args;
  va_start(args, format);
  emit("*FIXME* ", format, args);
  va_end(args);
}

// Nothing is released first: the process ends at once.
void gl_fatal_error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  emit("Marbec: fatal error: ", format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::exit(1);
}

// Line i shows the floats at i, i + 4, i + 8, i + 12: one row of a
// column-major matrix.
void gl_print_matrix(const float *m) {
  for (int i = 0; i < 4; i++) {
    mbc_warning("%f %f %f %f\n", static_cast<double>(m[i]), static_cast<double>(m[i + 4]),
                static_cast<double>(m[i + 8]), static_cast<double>(m[i + 12]));
  }
}

}  // extern "C"
