// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

void gl_M4_Id(M4 *) {}
int gl_M4_IsId(M4 *) { return 0; }
void gl_M4_Move(M4 *, M4 *) {}
void gl_MoveV3(V3 *, V3 *) {}
void gl_MulM4V3(V3 *, M4 *, V3 *) {}
void gl_MulM3V3(V3 *, M4 *, V3 *) {}
void gl_M4_MulV4(V4 *, M4 *, V4 *) {}
void gl_M4_InvOrtho(M4 *, M4) {}
void gl_M4_Inv(M4 *, M4 *) {}
void gl_M4_Mul(M4 *, M4 *, M4 *) {}
void gl_M4_MulLeft(M4 *, M4 *) {}
void gl_M4_Transpose(M4 *, M4 *) {}
void gl_M4_Rotate(M4 *, float, int) {}
int Matrix_Inv(float *, float *, int) { return 1; }
void gl_M3_Inv(M3 *, M3 *) {}
V3 gl_V3_New(float x, float y, float z) { return V3{{x, y, z}}; }
V4 gl_V4_New(float x, float y, float z, float w) { return V4{{x, y, z, w}}; }

}  // extern "C"
