// Vector and matrix arithmetic: products, identity test, inversions, the axis
// rotation and the rigid inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "private.h"

namespace {

M4 rows(std::initializer_list<float> v) {
  M4 m;
  auto it = v.begin();
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) m.m[i][j] = *it++;
  return m;
}

M4 identity() {
  M4 m;
  gl_M4_Id(&m);
  return m;
}

V4 apply(M4 m, V4 v) {
  V4 out;
  gl_M4_MulV4(&out, &m, &v);
  return out;
}

void expect_near(const V4 &got, const V4 &want, float tol) {
  for (int k = 0; k < 4; k++) EXPECT_NEAR(got.v[k], want.v[k], tol) << "component " << k;
}

void expect_matrix_eq(const M4 &got, const M4 &want) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_EQ(got.m[i][j], want.m[i][j]) << "m[" << i << "][" << j << "]";
}

TEST(Identity, IsIdComparesBitPatterns) {
  M4 m = identity();
  EXPECT_EQ(gl_M4_IsId(&m), 1);

  m.m[2][1] = -0.0f;
  EXPECT_EQ(gl_M4_IsId(&m), 0) << "-0.0 off the diagonal";

  m = identity();
  m.m[3][3] = std::nextafter(1.0f, 2.0f);
  EXPECT_EQ(gl_M4_IsId(&m), 0) << "one ulp on the diagonal";

  m = identity();
  m.m[0][3] = std::numeric_limits<float>::denorm_min();
  EXPECT_EQ(gl_M4_IsId(&m), 0) << "smallest residue off the diagonal";
}

TEST(Products, MulAppliesRightOperandFirst) {
  const M4 translate = rows({1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const M4 scale = rows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
  M4 a = translate, b = scale, c;
  gl_M4_Mul(&c, &a, &b);
  expect_near(apply(c, V4{{1, 0, 0, 1}}), V4{{7, 0, 0, 1}}, 0.0f);  // scaled, then moved

  gl_M4_MulLeft(&a, &b);  // in place: a := a * b
  expect_matrix_eq(a, c);
}

TEST(Products, GeneralProductAndTranspose) {
  M4 a = rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  M4 b = rows({2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0});
  M4 c;
  gl_M4_Mul(&c, &a, &b);
  expect_matrix_eq(c, rows({5, 10, 5, 9, 17, 22, 13, 25, 29, 34, 21, 41, 41, 46, 29, 57}));

  M4 t;
  gl_M4_Transpose(&t, &a);
  expect_matrix_eq(t, rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));

  M4 copy;
  gl_M4_Move(&copy, &a);
  expect_matrix_eq(copy, a);
}

TEST(Products, ThreeComponentProductsIgnoreRowThree) {
  // A projective row 3 must not divide anything: the point product takes the
  // affine rows with w = 1, the direction product drops the translation too.
  M4 m = rows({2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 0, 0, -1, 0});
  V3 p{{1, 1, 1}}, out;
  gl_MulM4V3(&out, &m, &p);
  EXPECT_EQ(out.v[0], 3.0f);
  EXPECT_EQ(out.v[1], 5.0f);
  EXPECT_EQ(out.v[2], 7.0f);

  gl_MulM3V3(&out, &m, &p);
  EXPECT_EQ(out.v[0], 2.0f);
  EXPECT_EQ(out.v[1], 3.0f);
  EXPECT_EQ(out.v[2], 4.0f);

  V3 moved;
  gl_MoveV3(&moved, &out);
  EXPECT_EQ(moved.v[2], 4.0f);
}

TEST(Products, SumsStartFromZero) {
  // -0.0 * 1 summed from +0.0 gives +0.0, so an identity times a matrix of
  // negative zeros passes the identity test's bit comparison for zeros.
  M4 a = identity();
  M4 b = rows({1, -0.0f, -0.0f, -0.0f, -0.0f, 1, -0.0f, -0.0f, -0.0f, -0.0f, 1, -0.0f, -0.0f, -0.0f, -0.0f, 1});
  M4 c;
  gl_M4_Mul(&c, &a, &b);
  EXPECT_EQ(gl_M4_IsId(&c), 1);
}

TEST(Inverse, DiagonalIsExact) {
  M4 b = rows({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1});
  const M4 before = b;
  M4 a;
  gl_M4_Inv(&a, &b);
  expect_matrix_eq(a, rows({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, 0, 0, 0, 1}));
  expect_matrix_eq(b, before);  // the input is left untouched
}

TEST(Inverse, GeneralMatrixTimesInverseIsIdentity) {
  M4 b = rows({4, 7, 2, 3, 0, 5, 1, 9, 6, 1, 8, 2, 3, 3, 0, 1});
  M4 a, p;
  gl_M4_Inv(&a, &b);
  gl_M4_Mul(&p, &b, &a);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_NEAR(p.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
}

TEST(Inverse, ZeroDiagonalExchangesRows) {
  float m[4] = {0, 1, 2, 0};  // [[0, 1], [2, 0]]
  float r[4];
  EXPECT_EQ(Matrix_Inv(r, m, 2), 0);
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(r[1], 0.5f);
  EXPECT_EQ(r[2], 1.0f);
  EXPECT_EQ(r[3], 0.0f);
}

TEST(Inverse, EqualMagnitudesKeepTheUpperPivot) {
  // Column 0 holds 1, 2, -2: the pivot is row 1 (the first 2), so after the
  // first column row 0 of the work matrix is the old row 1 scaled by 1/2.
  // Stopping at column 1 (singular there) exposes that partial result.
  float m[9] = {1, 0, 0, 2, 0, 0, -2, 0, 1};
  float r[9];
  EXPECT_EQ(Matrix_Inv(r, m, 3), 1);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(r[1], 0.5f);  // row 0 of r is the old row 1 of the identity, halved
  EXPECT_EQ(r[2], 0.0f);
  // Had row 2 (-2) been chosen, row 0 of r would be (0, 0, -0.5).
}

TEST(Inverse, SingularReportsAndKeepsPartialResult) {
  // Column 1 is all zero: column 0 finishes (with a row exchange), then the
  // elimination stops.
  float m[9] = {1, 0, 0, 3, 0, 0, 0, 0, 1};
  float r[9];
  EXPECT_EQ(Matrix_Inv(r, m, 3), 1);

  M4 b = rows({1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  M4 a;
  gl_M4_Inv(&a, &b);
  // Column 0: rows 0 and 1 exchanged, row 0 scaled by 1/3, row 1 minus row 0.
  expect_matrix_eq(a, rows({0, 1.0f / 3, 0, 0, 1, -1.0f / 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(Inverse, NanPivotDoesNotStop) {
  float m[4] = {std::nanf(""), 0, 0, 1};
  float r[4];
  EXPECT_EQ(Matrix_Inv(r, m, 2), 0);
  EXPECT_TRUE(std::isnan(r[0]));
}

TEST(Inverse, ThreeByThreeCofactors) {
  M3 m{{{2, 0, 1}, {1, 3, 0}, {0, 1, 4}}};  // det = 25
  M3 a;
  gl_M3_Inv(&a, &m);
  const float want[3][3] = {{12, 1, -3}, {-4, 8, 1}, {1, -2, 6}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_NEAR(a.m[i][j], want[i][j] / 25.0f, 1e-6f) << i << "," << j;

  M3 singular{{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}};
  gl_M3_Inv(&a, &singular);
  EXPECT_FALSE(std::isfinite(a.m[0][0]));
}

TEST(Rotation, AxesTurnCounterClockwise) {
  const float quarter = std::numbers::pi_v<float> / 2;
  struct Case {
    int axis;
    V4 in, out;
  } cases[] = {
      {2, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}},                                         // about z: x to y
      {0, {{0, 1, 0, 1}}, {{0, 0, 1, 1}}},                                         // about x: y to z
      {1, {{0, 0, 1, 1}}, {{1, 0, 0, 1}}},                                         // about y: z to x
      {7, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}},                                         // beyond 2: z
      {-1, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}}, {-5, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}},  // below -1: z too, inside the matrix
  };
  for (const Case &k : cases) {
    M4 r;
    gl_M4_Rotate(&r, quarter, k.axis);
    SCOPED_TRACE(k.axis);
    expect_near(apply(r, k.in), k.out, 1e-6f);
    EXPECT_EQ(r.m[3][3], 1.0f);
  }
}

TEST(RigidInverse, TranslationAndRotation) {
  M4 a;
  gl_M4_InvOrtho(&a, rows({1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}));
  expect_matrix_eq(a, rows({1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3, 0, 0, 0, 1}));

  // A quarter turn about z, then a move by (1, 2, 3): the inverse undoes both.
  M4 b = rows({0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1});
  gl_M4_InvOrtho(&a, b);
  M4 p;
  gl_M4_Mul(&p, &a, &b);
  EXPECT_EQ(gl_M4_IsId(&p), 1);
}

TEST(Vectors, NewByValue) {
  const V3 v = gl_V3_New(1, 2, 3);
  const V4 w = gl_V4_New(4, 5, 6, 7);
  EXPECT_EQ(v.v[2], 3.0f);
  EXPECT_EQ(w.v[3], 7.0f);
}

}  // namespace
