/*
 * Marbec: single-precision vector and matrix arithmetic.
 *
 * Matrices are row-major, m[row][column], and vectors are columns multiplied
 * on the right (v' = M v): the translation of an affine matrix sits in column 3.
 */
#ifndef MARBEC_ZMATH_H
#define MARBEC_ZMATH_H

#include <marbec/export.h>

typedef struct {
  float m[4][4];
} M4;

typedef struct {
  float m[3][3];
} M3;

typedef struct {
  float v[3];
} V3;

typedef struct {
  float v[4];
} V4;

MBC_BEGIN_C

MBC_API void gl_M4_Id(M4 *a);
MBC_API int gl_M4_IsId(M4 *a);
MBC_API void gl_M4_Move(M4 *a, M4 *b);
MBC_API void gl_MoveV3(V3 *a, V3 *b);
MBC_API void gl_MulM4V3(V3 *a, M4 *b, V3 *c);
MBC_API void gl_MulM3V3(V3 *a, M4 *b, V3 *c);
MBC_API void gl_M4_MulV4(V4 *a, M4 *b, V4 *c);
MBC_API void gl_M4_InvOrtho(M4 *a, M4 b);
MBC_API void gl_M4_Inv(M4 *a, M4 *b);
MBC_API void gl_M4_Mul(M4 *c, M4 *a, M4 *b);
MBC_API void gl_M4_MulLeft(M4 *c, M4 *b);
MBC_API void gl_M4_Transpose(M4 *a, M4 *b);
MBC_API void gl_M4_Rotate(M4 *a, float t, int u);
MBC_API int Matrix_Inv(float *r, float *m, int n);
MBC_API void gl_M3_Inv(M3 *a, M3 *m);
MBC_API V3 gl_V3_New(float x, float y, float z);
MBC_API V4 gl_V4_New(float x, float y, float z, float w);

MBC_END_C

#endif
