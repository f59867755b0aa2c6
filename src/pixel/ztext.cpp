// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

void glopPlotPixel(GLParam *) {}
void glopTextSize(GLParam *) {}
void glDrawText(const GLubyte *, GLint, GLint, GLuint) {}

}  // extern "C"
