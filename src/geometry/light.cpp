// Placeholder: built by its own issue.
#include "internal.h"

int gl_V3_Norm_Fast(V3 *) { return 1; }

extern "C" {

void glopMaterial(GLParam *) {}
void glopColorMaterial(GLParam *) {}
void glopLight(GLParam *) {}
void glopLightModel(GLParam *) {}
void glopSetEnableSpecular(GLParam *) {}
void gl_enable_disable_light(int, int) {}
void gl_shade_vertex(GLVertex *) {}

}  // extern "C"
