// The stencil buffer's state and clear under both conventions: the commands
// and their refusals, lists, the clear through the write mask and the
// scissor box, and the buffer allocated only for a stencil clear.  Fragments
// do not meet the stencil test yet.
#include "support/fixture.h"

namespace {

using mbc::Conventions;

class Stencil : public mbctest::GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  Stencil() : GLTest(8, 8, GetParam()) {}
  static GLint integer(GLenum name) {
    GLint v = -7;
    glGetIntegerv(name, &v);
    return v;
  }
  static uint8_t stored(int x, int y) { return mbc::runtime.stencil.data[y * mbc::runtime.stencil.xsize + x]; }
};

TEST_P(Stencil, CommandsSetTheStateAndRefuseUnknownNames) {
  EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_ALWAYS);
  EXPECT_EQ(integer(GL_STENCIL_VALUE_MASK), -1);
  EXPECT_EQ(integer(GL_STENCIL_WRITEMASK), -1);
  EXPECT_EQ(integer(GL_STENCIL_BITS), 8);

  glStencilFunc(GL_GEQUAL, 300, 0x0F);  // the reference is clamped to 8 bits
  glStencilOp(GL_INVERT, GL_INCR, GL_REPLACE);
  glStencilMask(0xF0);
  glClearStencil(-2);
  const std::pair<GLenum, GLint> want[] = {
      {GL_STENCIL_FUNC, GL_GEQUAL},          {GL_STENCIL_REF, 255},
      {GL_STENCIL_VALUE_MASK, 0x0F},         {GL_STENCIL_FAIL, GL_INVERT},
      {GL_STENCIL_PASS_DEPTH_FAIL, GL_INCR}, {GL_STENCIL_PASS_DEPTH_PASS, GL_REPLACE},
      {GL_STENCIL_WRITEMASK, 0xF0},          {GL_STENCIL_CLEAR_VALUE, -2},
  };
  for (const auto &[name, value] : want) EXPECT_EQ(integer(name), value) << std::hex << name;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  glStencilFunc(GL_KEEP, 1, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  glStencilOp(GL_KEEP, GL_ALWAYS, GL_KEEP);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_GEQUAL) << "refused: nothing changes";
  EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_INCR);
  glStencilFunc(GL_LESS, -5, 1);
  EXPECT_EQ(integer(GL_STENCIL_REF), 0);

  // The switch is kept and answered; switching it on says it is not applied.
  EXPECT_NE(mbctest::stderr_of([] { glEnable(GL_STENCIL_TEST); }), "");
  EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_TRUE);
}

TEST_P(Stencil, CommandsAreRecordedInLists) {
  glNewList(1, GL_COMPILE);
  glStencilFunc(GL_EQUAL, 4, 0x3);
  glStencilOp(GL_ZERO, GL_ZERO, GL_INCR);
  glStencilMask(0x7);
  glClearStencil(5);
  glEndList();
  EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_ALWAYS) << "compiled, not run";
  glCallList(1);
  EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_EQUAL);
  EXPECT_EQ(integer(GL_STENCIL_REF), 4);
  EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_INCR);
  EXPECT_EQ(integer(GL_STENCIL_WRITEMASK), 7);
  EXPECT_EQ(integer(GL_STENCIL_CLEAR_VALUE), 5);
}

// Only the bits of the write mask change, only inside the scissor box while
// the test is on; no buffer exists before a stencil clear.
TEST_P(Stencil, ClearWritesThroughTheMaskInsideTheBox) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(mbc::runtime.stencil.data, nullptr);
  glClearStencil(0x1A5);  // the low 8 bits, 0xA5, are written
  glClear(GL_STENCIL_BUFFER_BIT);
  ASSERT_NE(mbc::runtime.stencil.data, nullptr);
  EXPECT_EQ(stored(0, 0), 0xA5);
  EXPECT_EQ(stored(7, 7), 0xA5);

  glStencilMask(0x0F);
  glClearStencil(0x3C);
  glScissor(2, 2, 4, 4);
  glEnable(GL_SCISSOR_TEST);
  glClear(GL_STENCIL_BUFFER_BIT);
  int changed = 0;
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      const uint8_t s = stored(x, y);
      EXPECT_TRUE(s == 0xA5 || s == 0xAC) << x << ", " << y << ": " << int{s};
      changed += s == 0xAC;
    }
  EXPECT_EQ(changed, 16);
}

INSTANTIATE_TEST_SUITE_P(Conventions, Stencil, ::testing::Values(Conventions::native, Conventions::opengl),
                         [](const testing::TestParamInfo<Conventions> &i) {
                           return i.param == Conventions::opengl ? "OpenGL" : "Native";
                         });

}  // namespace
