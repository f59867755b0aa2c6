// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

void glopRasterPos(GLParam *) {}
void glopPixelZoom(GLParam *) {}
void glopDrawPixels(GLParam *) {}
void glDrawPixels(GLsizei, GLsizei, GLenum, GLenum, const void *) {}

}  // extern "C"
