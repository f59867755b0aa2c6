// Placeholder: built by its own issue.
#include "internal.h"

void gl_update_derived_matrices() {}

extern "C" {

void glopNormal(GLParam *) {}
void glopTexCoord(GLParam *) {}
void glopEdgeFlag(GLParam *) {}
void glopColor(GLParam *) {}
void glopBegin(GLParam *) {}
void glopVertex(GLParam *) {}
void glopEnd(GLParam *) {}

}  // extern "C"
