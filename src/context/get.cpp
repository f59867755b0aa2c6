// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

const GLubyte *glGetString(GLenum) { return nullptr; }
void glGetIntegerv(GLenum, GLint *) {}
void glGetFloatv(GLenum, GLfloat *) {}

}  // extern "C"
