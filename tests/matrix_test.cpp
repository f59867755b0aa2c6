// The matrix stacks: mode selection, load and multiply in column-major order,
// push and pop within the stack bounds, rotate, scale, translate, frustum and
// the out-of-date flag.
#include <cmath>
#include <cstring>
#include <numbers>

#include "support/fixture.h"

namespace {

// Gives the tests direct access to the matrix state in gl_ctx, indexed by mode: 0 model-view, 1
// projection, 2 texture. The accessors return references into the live stacks, so a test that
// needs an earlier value must copy it into an M4 before the next command.
class MatrixTest : public mbctest::GLTest {
 protected:
  static M4 &top(int mode) { return *gl_ctx.matrix_stack_ptr[mode]; }
  static M4 &modelview() { return top(0); }
  // Distance of the top from the base of its stack, so a stack holding a single matrix has depth
  // 0.
  static int depth(int mode) { return static_cast<int>(gl_ctx.matrix_stack_ptr[mode] - gl_ctx.matrix_stack[mode]); }
  // Returned by reference so that a test can clear the flag and then see whether the next command
  // raises it.
  static int &flag() { return gl_ctx.matrix_model_projection_updated; }

  // Treats v as a column vector, so translations sit in m[0][3] to m[2][3].
  static V4 apply(M4 m, V4 v) {
    V4 out;
    gl_M4_MulV4(&out, &m, &v);
    return out;
  }
  // Stricter than comparing floats: 0.0 and -0.0 count as different, which suits checks that a
  // matrix was copied or left untouched.
  static bool same_bits(const M4 &a, const M4 &b) { return std::memcmp(&a, &b, sizeof(M4)) == 0; }
};

// A tolerance of 0 demands equal values.
void expect_near(const V4 &got, const V4 &want, float tol) {
  for (int k = 0; k < 4; k++) EXPECT_NEAR(got.v[k], want.v[k], tol) << "component " << k;
}

TEST_F(MatrixTest, InitLeavesIdentityOnEveryStack) {
  for (int mode = 0; mode < 3; mode++) {
    EXPECT_EQ(gl_M4_IsId(&top(mode)), 1) << mode;
    EXPECT_EQ(depth(mode), 0);
  }
  EXPECT_EQ(gl_ctx.matrix_mode, 0);
  EXPECT_EQ(flag(), 1);
}

TEST_F(MatrixTest, ModeSelectionIgnoresUnknownValues) {
  glMatrixMode(GL_TEXTURE);
  EXPECT_EQ(gl_ctx.matrix_mode, 2);
  // The flag is already 1 after initialisation, so it must be cleared here for the later check to
  // prove anything.
  flag() = 0;
  glMatrixMode(0x1234);
  EXPECT_EQ(gl_ctx.matrix_mode, 2);
  glMatrixMode(GL_PROJECTION);
  EXPECT_EQ(gl_ctx.matrix_mode, 1);
  EXPECT_EQ(flag(), 0) << "mode selection does not mark the derived matrices";

  glTranslatef(1, 2, 3);  // acts on the projection top only
  EXPECT_EQ(top(1).m[1][3], 2.0f);
  EXPECT_EQ(gl_M4_IsId(&modelview()), 1);
  EXPECT_EQ(flag(), 1);
}

TEST_F(MatrixTest, LoadAndMultiplyReadColumnMajor) {
  // Element column * 4 + row of the array lands in m[row][column]: t[12] = 5 becomes m[0][3]. A
  // transposed load would put that 5 in m[3][0], which is why that element is checked too.
  const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  glLoadMatrixf(t);
  EXPECT_EQ(modelview().m[0][3], 5.0f);
  EXPECT_EQ(modelview().m[1][3], 6.0f);
  EXPECT_EQ(modelview().m[2][3], 7.0f);
  EXPECT_EQ(modelview().m[3][0], 0.0f);

  // top := top * S: the scale applies first, then the translation.
  const float s[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  glMultMatrixf(s);
  // 1 * 2 + 5 = 7 for x. With the factors swapped it would be (1 + 5) * 2 = 12.
  expect_near(apply(modelview(), V4{{1, 1, 1, 1}}), V4{{7, 8, 9, 1}}, 0.0f);

  glLoadIdentity();
  EXPECT_EQ(gl_M4_IsId(&modelview()), 1);
}

TEST_F(MatrixTest, EveryChangeRaisesTheFlag) {
  // Static, so that the lambdas can use it without a capture; a capturing lambda would not convert
  // to a plain function pointer.
  static const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The order matters at the end: the push comes before the pop, so the pop has a matrix to remove
  // and each mode finishes at the depth it started with. The three rotations cover a single axis,
  // a general axis and a zero axis.
  void (*commands[])() = {
      [] { glLoadIdentity(); },       [] { glLoadMatrixf(m); },       [] { glMultMatrixf(m); },
      [] { glRotatef(10, 0, 0, 1); }, [] { glRotatef(10, 1, 2, 3); }, [] { glRotatef(45, 0, 0, 0); },
      [] { glScalef(1, 2, 3); },      [] { glTranslatef(1, 2, 3); },  [] { glFrustum(-1, 1, -1, 1, 1, 3); },
      [] { glPushMatrix(); },         [] { glPopMatrix(); },
  };
  for (int mode : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
    glMatrixMode(mode);
    for (size_t k = 0; k < std::size(commands); k++) {
      flag() = 0;
      commands[k]();
      EXPECT_EQ(flag(), 1) << "mode " << std::hex << mode << std::dec << ", command " << k;
    }
  }
}

// The flag is shared by all three stacks. If a texture command wrote 0 to it, the pending
// model-view change would be lost.
TEST_F(MatrixTest, TextureCommandKeepsPendingRecomputation) {
  glTranslatef(1, 0, 0);  // model-view changed, recomputation pending
  ASSERT_EQ(flag(), 1);
  glMatrixMode(GL_TEXTURE);
  glScalef(2, 2, 2);
  glLoadIdentity();
  EXPECT_EQ(flag(), 1);
}

TEST_F(MatrixTest, PushCopiesAndPopRestoresExactly) {
  glTranslatef(1, 2, 3);
  glRotatef(33, 1, 2, 3);
  const M4 before = modelview();
  glPushMatrix();
  EXPECT_EQ(depth(0), 1);
  EXPECT_TRUE(same_bits(modelview(), before)) << "the new top is a copy";
  glRotatef(71, 0, 1, 0);
  glScalef(3, 3, 3);
  glPopMatrix();
  EXPECT_EQ(depth(0), 0);
  EXPECT_TRUE(same_bits(modelview(), before));
}

TEST_F(MatrixTest, PushOnFullStackAndPopOnLastMatrixAreIgnored) {
  glMatrixMode(GL_PROJECTION);  // eight matrices
  // Each push is followed by a translation of the new top, so the matrix at depth k holds an x
  // offset of k and the base keeps 0. Seven pushes fill the stack and leave 7 on top.
  for (int k = 1; k < 8; k++) {
    glPushMatrix();
    glTranslatef(1, 0, 0);
  }
  ASSERT_EQ(depth(1), 7);
  const M4 full = top(1);
  glPushMatrix();
  EXPECT_EQ(depth(1), 7);
  EXPECT_TRUE(same_bits(top(1), full));
  EXPECT_EQ(top(1).m[0][3], 7.0f);

  // Seven pops empty the stack down to its base; the other five must be refused.
  for (int k = 0; k < 12; k++) glPopMatrix();
  EXPECT_EQ(depth(1), 0);
  EXPECT_EQ(top(1).m[0][3], 0.0f) << "the base holds the matrix before the first push";
  EXPECT_EQ(gl_M4_IsId(&top(1)), 1);

  // The stack is still usable after the refused pops.
  glPushMatrix();
  EXPECT_EQ(depth(1), 1);
}

TEST_F(MatrixTest, AxisRotationsTakeTheSignOfTheComponent) {
  glRotatef(90, 0, 0, 1);
  const M4 unit = modelview();
  expect_near(apply(unit, V4{{1, 0, 0, 1}}), V4{{0, 1, 0, 1}}, 1e-6f);

  glLoadIdentity();
  glRotatef(90, 0, 0, 5);
  EXPECT_TRUE(same_bits(modelview(), unit)) << "the magnitude of the axis is irrelevant";

  glLoadIdentity();
  glRotatef(90, 0, 0, -1);
  expect_near(apply(modelview(), V4{{1, 0, 0, 1}}), V4{{0, -1, 0, 1}}, 1e-6f);

  glLoadIdentity();
  glRotatef(90, 0, -2, 0);  // y negative: z goes to -x
  expect_near(apply(modelview(), V4{{0, 0, 1, 1}}), V4{{-1, 0, 0, 1}}, 1e-6f);

  glLoadIdentity();
  glRotatef(90, 3, 0, 0);
  expect_near(apply(modelview(), V4{{0, 1, 0, 1}}), V4{{0, 0, 1, 1}}, 1e-6f);
}

// The exact rotation by `degrees` about the axis (x, y, z), in double.
M4 exact_rotation(double degrees, double x, double y, double z) {
  // The axis must not be zero, since its length is the divisor below.
  const double len = std::sqrt(x * x + y * y + z * z);
  x /= len;
  y /= len;
  z /= len;
  const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t), k = 1 - c;
  // Rodrigues' formula for column vectors. For 90 degrees about z, c = 0, s = 1 and k = 1, so
  // r[0][1] = -1 and r[1][0] = 1: x turns to y.
  const double r[3][3] = {{x * x * k + c, x * y * k - z * s, x * z * k + y * s},
                          {x * y * k + z * s, y * y * k + c, y * z * k - x * s},
                          {x * z * k - y * s, y * z * k + x * s, z * z * k + c}};
  M4 m;
  gl_M4_Id(&m);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m.m[i][j] = static_cast<float>(r[i][j]);
  return m;
}

TEST_F(MatrixTest, GeneralAxisMatchesExactRotation) {
  // The axis is normalised by the approximate inverse square root (relative
  // error below 1e-3), so the elements agree to about that.
  struct Case {
    // Every axis has at least two non-zero components, so none of them is a plain single-axis
    // rotation.
    float degrees, x, y, z;
  } cases[] = {{90, 1, 1, 0}, {37, 1, 2, 3}, {-120, -0.3f, 0.5f, 4}, {200, 10, -7, 0.5f}, {5, 0.001f, 0.002f, 0}};
  for (const Case &k : cases) {
    glLoadIdentity();
    glRotatef(k.degrees, k.x, k.y, k.z);
    const M4 want = exact_rotation(k.degrees, k.x, k.y, k.z);
    SCOPED_TRACE(::testing::Message() << k.degrees << " about " << k.x << ", " << k.y << ", " << k.z);
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) EXPECT_NEAR(modelview().m[i][j], want.m[i][j], 2e-3f) << i << "," << j;
  }

  glLoadIdentity();
  glRotatef(90, 1, 1, 0);
  const float r2 = std::numbers::sqrt2_v<float>;
  // The vector is perpendicular to the axis, so a quarter turn gives their cross product: (1, 1,
  // 0) / sqrt(2) x (1, -1, 0) = (0, 0, -sqrt(2)).
  expect_near(apply(modelview(), V4{{1, -1, 0, 1}}), V4{{0, 0, -r2, 1}}, 2e-3f);
  expect_near(apply(modelview(), V4{{-1, 1, 0, 1}}), V4{{0, 0, r2, 1}}, 2e-3f);
}

TEST_F(MatrixTest, RotationMultipliesOntoTheRight) {
  glTranslatef(10, 0, 0);
  // The point (1, 0, 0) turns to (0, 1, 0) and then moves to (10, 1, 0). The opposite order would
  // give (0, 11, 0).
  glRotatef(90, 0, 0, 1);
  // Rotation first, then the translation.
  expect_near(apply(modelview(), V4{{1, 0, 0, 1}}), V4{{10, 1, 0, 1}}, 1e-5f);
}

TEST_F(MatrixTest, DegenerateAxes) {
  glTranslatef(1, 2, 3);
  const M4 before = modelview();
  flag() = 0;
  glRotatef(45, 0, 0, 0);
  EXPECT_TRUE(same_bits(modelview(), before)) << "a zero axis is the identity";
  EXPECT_EQ(flag(), 1);

  // Two non-zero components whose squares underflow: the command ends
  // without touching the top or the flag.
  flag() = 0;
  // 1e-30 squared is 1e-60, far below the smallest float, so the squared length becomes 0 and
  // there is nothing to normalise by.
  glRotatef(45, 1e-30f, 1e-30f, 0);
  EXPECT_TRUE(same_bits(modelview(), before));
  EXPECT_EQ(flag(), 0);

  // A NaN counts as non-zero and takes the general path; it must not be
  // undefined behaviour whatever its sign bit.
  glRotatef(45, -std::nanf(""), 1, 0);
  EXPECT_TRUE(std::isnan(modelview().m[0][0]));
}

TEST_F(MatrixTest, ScaleAndTranslateInPlace) {
  glScalef(2, 3, 4);
  EXPECT_EQ(modelview().m[3][3], 1.0f);
  for (int i = 0; i < 3; i++) EXPECT_EQ(modelview().m[i][3], 0.0f);
  EXPECT_EQ(modelview().m[1][1], 3.0f);

  // The offset passes through the scale already on the top, so (1, 1, 1) arrives as (2, 3, 4).
  glTranslatef(1, 1, 1);
  EXPECT_EQ(modelview().m[0][3], 2.0f);
  EXPECT_EQ(modelview().m[1][3], 3.0f);
  EXPECT_EQ(modelview().m[2][3], 4.0f);
  EXPECT_EQ(modelview().m[3][3], 1.0f);

  // A translation equals multiplying by the translation matrix, bit for bit.
  glLoadIdentity();
  glRotatef(31, 1, 2, 3);
  glScalef(1.5f, 0.7f, 3.1f);  // positive: -0.0 products would differ in sign only
  // Copied before the translation, so both routes start from the same matrix.
  M4 expected = modelview();
  M4 t;
  gl_M4_Id(&t);
  t.m[0][3] = 0.3f;
  t.m[1][3] = -7.9f;
  t.m[2][3] = 11.1f;
  gl_M4_MulLeft(&expected, &t);
  glTranslatef(0.3f, -7.9f, 11.1f);
  EXPECT_TRUE(same_bits(modelview(), expected));
}

TEST_F(MatrixTest, Frustum) {
  glMatrixMode(GL_PROJECTION);
  glFrustum(-1, 1, -1, 1, 1, 3);
  const M4 &m = top(1);
  // 2n / (r - l) = 2 / 2 = 1. The depth terms are -(f + n) / (f - n) = -4 / 2 = -2 and -2fn / (f -
  // n) = -6 / 2 = -3.
  EXPECT_EQ(m.m[0][0], 1.0f);
  EXPECT_EQ(m.m[1][1], 1.0f);
  EXPECT_EQ(m.m[0][2], 0.0f);
  EXPECT_EQ(m.m[2][2], -2.0f);
  EXPECT_EQ(m.m[2][3], -3.0f);
  EXPECT_EQ(m.m[3][2], -1.0f);
  EXPECT_EQ(m.m[3][3], 0.0f);

  // glFrustum multiplies onto the top, so the first frustum has to be cleared away.
  glLoadIdentity();
  glFrustum(-1, 3, -2, 2, 2, 10);  // off-centre in x
  EXPECT_EQ(top(1).m[0][0], 1.0f);
  // (r + l) / (r - l) = 2 / 4 = 0.5, non-zero because the window is not centred on x = 0.
  EXPECT_EQ(top(1).m[0][2], 0.5f);
  EXPECT_EQ(top(1).m[1][1], 1.0f);
  EXPECT_EQ(top(1).m[2][2], -1.5f);
  EXPECT_EQ(top(1).m[2][3], -5.0f);
}

TEST_F(MatrixTest, RecordedCommandsActWhenTheListIsCalled) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glTranslatef(4, 5, 6);
  glPushMatrix();
  glScalef(2, 2, 2);
  glEndList();
  // GL_COMPILE only records, so nothing has reached the stack yet.
  EXPECT_EQ(gl_M4_IsId(&modelview()), 1);

  glCallList(list);
  EXPECT_EQ(depth(0), 1);
  EXPECT_EQ(modelview().m[0][0], 2.0f);
  // The scale follows the translation, so it changes the diagonal but leaves the offset at 6
  // instead of 12.
  EXPECT_EQ(modelview().m[2][3], 6.0f);
}

}  // namespace
