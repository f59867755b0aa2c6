// Single-precision vector and matrix arithmetic: products, copies, transpose,
// inversion and the elementary axis rotation.
//
// The sums of products of the matrix and vector products are accumulated in
// double precision in column order (j = 0, 1, 2, 3), starting from zero, and
// rounded to single precision once, when they are stored.  Products of two floats are exact in double, so the
// result does not depend on how the compiler keeps intermediates; mbc::narrow
// turns sums beyond the float range into infinities.
#include <algorithm>
#include <cfloat>

#include "private.h"

namespace {

double prod(float a, float b) { return static_cast<double>(a) * static_cast<double>(b); }

// Row i of a times column j of b.
float row_col(const M4 &a, const M4 &b, int i, int j) {
  double s = 0.0;
  for (int k = 0; k < 4; k++) s += prod(a.m[i][k], b.m[k][j]);
  return mbc::narrow(s);
}

void mul(M4 *c, const M4 &a, const M4 &b) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) c->m[i][j] = row_col(a, b, i, j);
}

// One elimination update, r := r - a * t, with a single rounding.
float sub_prod(float r, float a, float t) { return mbc::narrow(static_cast<double>(r) - prod(a, t)); }

void swap_rows(float *m, int n, int j, int k) {
  for (int i = 0; i < n; i++) {
    const float t = m[j * n + i];
    m[j * n + i] = m[k * n + i];
    m[k * n + i] = t;
  }
}

}  // namespace

extern "C" {

void gl_M4_Id(M4 *a) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) a->m[i][j] = i == j ? 1.0f : 0.0f;
}

// Bit patterns, not values: -0.0 or NaN anywhere must not pass as the
// identity, because the texture path skips the matrix only for the real one.
int gl_M4_IsId(M4 *a) {
  constexpr uint32_t one = 0x3F800000u;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      uint32_t bits;
      std::memcpy(&bits, &a->m[i][j], sizeof bits);
      if (bits != (i == j ? one : 0u)) return 0;
    }
  }
  return 1;
}

void gl_M4_Mul(M4 *c, M4 *a, M4 *b) { mul(c, *a, *b); }

void gl_M4_MulLeft(M4 *c, M4 *b) {
  const M4 a = *c;
  mul(c, a, *b);
}

void gl_M4_Move(M4 *a, M4 *b) { std::memcpy(a, b, sizeof(M4)); }

void gl_MoveV3(V3 *a, V3 *b) { std::memcpy(a, b, sizeof(V3)); }

void gl_MulM4V3(V3 *a, M4 *b, V3 *c) {
  for (int i = 0; i < 3; i++) {
    double s = 0.0;
    s += prod(b->m[i][0], c->v[0]);
    s += prod(b->m[i][1], c->v[1]);
    s += prod(b->m[i][2], c->v[2]);
    s += static_cast<double>(b->m[i][3]);
    a->v[i] = mbc::narrow(s);
  }
}

void gl_MulM3V3(V3 *a, M4 *b, V3 *c) {
  for (int i = 0; i < 3; i++) {
    double s = 0.0;
    s += prod(b->m[i][0], c->v[0]);
    s += prod(b->m[i][1], c->v[1]);
    s += prod(b->m[i][2], c->v[2]);
    a->v[i] = mbc::narrow(s);
  }
}

void gl_M4_MulV4(V4 *a, M4 *b, V4 *c) {
  for (int i = 0; i < 4; i++) {
    double s = 0.0;
    for (int j = 0; j < 4; j++) s += prod(b->m[i][j], c->v[j]);
    a->v[i] = mbc::narrow(s);
  }
}

void gl_M4_Transpose(M4 *a, M4 *b) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) a->m[i][j] = b->m[j][i];
}

// Inverse of a rigid transformation: the rotation transposed, and the
// translation turned back by that transposed rotation.
void gl_M4_InvOrtho(M4 *a, M4 b) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) a->m[i][j] = b.m[j][i];
  a->m[3][0] = 0.0f;
  a->m[3][1] = 0.0f;
  a->m[3][2] = 0.0f;
  a->m[3][3] = 1.0f;
  for (int i = 0; i < 3; i++) {
    double s = 0.0;
    for (int k = 0; k < 3; k++) s -= prod(b.m[k][i], b.m[k][3]);
    a->m[i][3] = mbc::narrow(s);
  }
}

// Gauss-Jordan elimination with partial pivoting by rows.  On equal
// magnitudes the upper row stays the pivot; only an exact zero pivot stops
// the elimination (a NaN pivot runs through).
int Matrix_Inv(float *r, float *m, int n) {
  for (int k = 0; k < n * n; k++) r[k] = 0.0f;
  for (int k = 0; k < n; k++) r[k * n + k] = 1.0f;

  for (int j = 0; j < n; j++) {
    float pivot = m[j * n + j];
    int k = j;
    for (int i = j + 1; i < n; i++) {
      if (std::fabs(m[i * n + j]) > std::fabs(pivot)) {
        pivot = m[i * n + j];
        k = i;
      }
    }
    if (pivot == 0.0f) return 1;

    if (k != j) {
      swap_rows(m, n, j, k);
      swap_rows(r, n, j, k);
    }

    const float inv = 1.0f / pivot;
    for (int i = 0; i < n; i++) {
      m[j * n + i] *= inv;
      r[j * n + i] *= inv;
    }

    for (int l = 0; l < n; l++) {
      if (l == j) continue;
      const float t = m[l * n + j];
      for (int i = 0; i < n; i++) {
        m[l * n + i] = sub_prod(m[l * n + i], m[j * n + i], t);
        r[l * n + i] = sub_prod(r[l * n + i], r[j * n + i], t);
      }
    }
  }
  return 0;
}

// A singular b leaves in a what the elimination had built when it stopped;
// callers get no signal, as the derived matrices are recomputed regardless.
void gl_M4_Inv(M4 *a, M4 *b) {
  M4 work = *b;
  Matrix_Inv(&a->m[0][0], &work.m[0][0], 4);
}

// The two indices the rotation mixes: (1, 2) about x, (2, 0) about y and
// (0, 1) about z.  Every other axis number, negative ones included, is
// treated as z, so the rotation always stays inside the matrix.
void gl_M4_Rotate(M4 *a, float t, int u) {
  int v = 0, w = 1;
  if (u == 0) {
    v = 1;
    w = 2;
  } else if (u == 1) {
    v = 2;
    w = 0;
  }
  const float s = static_cast<float>(std::sin(static_cast<double>(t)));
  const float c = static_cast<float>(std::cos(static_cast<double>(t)));
  gl_M4_Id(a);
  a->m[v][v] = c;
  a->m[v][w] = -s;
  a->m[w][v] = s;
  a->m[w][w] = c;
}

// Inverse by cofactors; the determinant is not tested, so a singular m gives
// infinities or NaNs.
void gl_M3_Inv(M3 *a, M3 *m) {
  const float m00 = m->m[0][0], m01 = m->m[0][1], m02 = m->m[0][2];
  const float m10 = m->m[1][0], m11 = m->m[1][1], m12 = m->m[1][2];
  const float m20 = m->m[2][0], m21 = m->m[2][1], m22 = m->m[2][2];

  const float det =
      m00 * m11 * m22 - m00 * m12 * m21 - m10 * m01 * m22 + m10 * m02 * m21 + m20 * m01 * m12 - m20 * m02 * m11;

  a->m[0][0] = (m11 * m22 - m12 * m21) / det;
  a->m[0][1] = -(m01 * m22 - m02 * m21) / det;
  a->m[0][2] = -(m11 * m02 - m12 * m01) / det;

  a->m[1][0] = -(m22 * m10 - m12 * m20) / det;
  a->m[1][1] = (m22 * m00 - m20 * m02) / det;
  a->m[1][2] = -(m12 * m00 - m02 * m10) / det;

  a->m[2][0] = (m21 * m10 - m20 * m11) / det;
  a->m[2][1] = -(m21 * m00 - m01 * m20) / det;
  a->m[2][2] = (m00 * m11 - m01 * m10) / det;
}

V3 gl_V3_New(float x, float y, float z) { return V3{{x, y, z}}; }

V4 gl_V4_New(float x, float y, float z, float w) { return V4{{x, y, z, w}}; }

}  // extern "C"

// Every finite vector but zero is scaled, however short or long: a normal
// scaled by any positive factor means the same direction.  The common case,
// a squared length that is a normal float, costs one product and one
// inverse square root; the rest is rescaled first.
int gl_V3_Norm_Fast(V3 *v) {
  float n = mbc::dot3(*v, *v);
  if (!mbc::normal_square(n)) {
    if (!mbc::rescale_to_unit_range(*v)) return 1;
    n = mbc::dot3(*v, *v);
  }
  *v = mbc::scaled(*v, mbc::fast_inv_sqrt(n));
  return 0;
}

// ldexp scales exactly; a component far smaller than the largest may round
// or underflow, by less than the inverse square root's own error.
bool mbc::rescale_to_unit_range(V3 &v) {
  float m = 0.0f;
  for (float x : v.v) {
    if (!std::isfinite(x)) return false;
    m = std::max(m, std::fabs(x));
  }
  if (m == 0.0f) return false;
  int e;
  std::frexp(m, &e);
  for (float &x : v.v) x = std::ldexp(x, -e);
  return true;
}
