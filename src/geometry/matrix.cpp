// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

void glopMatrixMode(GLParam *) {}
void glopLoadMatrix(GLParam *) {}
void glopLoadIdentity(GLParam *) {}
void glopMultMatrix(GLParam *) {}
void glopPushMatrix(GLParam *) {}
void glopPopMatrix(GLParam *) {}
void glopRotate(GLParam *) {}
void glopTranslate(GLParam *) {}
void glopScale(GLParam *) {}
void glopFrustum(GLParam *) {}

}  // extern "C"
