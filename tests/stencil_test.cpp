// The stencil buffer and its test under both conventions: the commands and
// their refusals, lists, the clear through the write mask and the scissor
// box, the buffer allocated only when a clear or a primitive needs it, and
// the test of each triangle fragment: every function around the masked
// reference, every operation after a stencil failure, a depth failure and a
// pass, the write mask, and the buffer's rows as the frame's.
#include <string>
#include <vector>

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

  // Columns 0..2, 3..5 and 6..7 of the cleared buffer hold a, b and c.
  static void store_columns(uint8_t a, uint8_t b, uint8_t c) {
    glClear(GL_STENCIL_BUFFER_BIT);
    ASSERT_NE(mbc::runtime.stencil.data, nullptr);
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) mbc::runtime.stencil.data[y * 8 + x] = x < 3 ? a : x < 6 ? b : c;
  }
  // Column 0, 3 and 6 of row y: '#' where drawn.  Row 2 is clear of the
  // quad's diagonal, whose pixels both of its triangles may take.
  std::string columns_drawn(int y = 2) const {
    std::string s;
    for (int x : {0, 3, 6}) s += pixel(x, y) != 0 ? '#' : '.';
    return s;
  }
  static std::vector<int> columns_stored(int y = 2) { return {stored(0, y), stored(3, y), stored(6, y)}; }

  // A white quad from y0 to y1 (-1 .. 1) across the frame at depth 0.
  static void quad(float y0 = -1, float y1 = 1, float alpha = 1) {
    glColor4f(1, 1, 1, alpha);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, y0);
    glTexCoord2f(1, 0);
    glVertex2f(1, y0);
    glTexCoord2f(1, 1);
    glVertex2f(1, y1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, y1);
    glEnd();
  }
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

  EXPECT_EQ(mbctest::stderr_of([] { glEnable(GL_STENCIL_TEST); }), "");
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

// The reference and the stored byte meet through the value mask: with ref
// 0x35 and mask 0x0F the columns' bytes 0xF4, 0x05 and 0xA6 compare as 4, 5
// and 6 with 5.
TEST_P(Stencil, EachFunctionComparesTheMaskedReference) {
  struct Case {
    GLenum func;
    GLint ref;
    GLuint mask;
    const char *drawn;
  };
  const Case cases[] = {
      {GL_NEVER, 0x35, 0x0F, "..."},    {GL_LESS, 0x35, 0x0F, "..#"},     {GL_LEQUAL, 0x35, 0x0F, ".##"},
      {GL_GREATER, 0x35, 0x0F, "#.."},  {GL_GEQUAL, 0x35, 0x0F, "##."},   {GL_EQUAL, 0x35, 0x0F, ".#."},
      {GL_NOTEQUAL, 0x35, 0x0F, "#.#"}, {GL_ALWAYS, 0x35, 0x0F, "###"},   {GL_EQUAL, 0x35, 0x00, "###"},
      {GL_GREATER, 0x30, 0x0F, "..."},  {GL_LEQUAL, 0x30, 0x0F, "###"},   {GL_LESS, 0xFF, 0xFF, "..."},
      {GL_GEQUAL, 0xFF, 0xFF, "###"},   {GL_NOTEQUAL, 0xA6, 0xFF, "##."},
  };
  glEnable(GL_STENCIL_TEST);
  for (const Case &k : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    store_columns(0xF4, 0x05, 0xA6);
    glStencilFunc(k.func, k.ref, k.mask);
    quad();
    EXPECT_EQ(columns_drawn(), k.drawn) << std::hex << k.func << " ref " << k.ref << " mask " << k.mask;
    EXPECT_EQ(columns_stored(), (std::vector<int>{0xF4, 0x05, 0xA6})) << "GL_KEEP everywhere";
  }
}

// Each operation in the slot that the fragment's fate selects, the other two
// slots GL_INVERT: a failed stencil test, a failed depth test (the depth
// buffer at its nearest, or glDepthFunc(GL_NEVER)), a pass with the depth
// test and a pass without it.  Only a pass writes the colour.
TEST_P(Stencil, EachOperationActsInItsSlot) {
  struct Op {
    GLenum op;
    std::vector<int> after;  // of 0x00, 0x81, 0xFF, with ref 0x3C
  };
  const Op ops[] = {
      {GL_KEEP, {0x00, 0x81, 0xFF}}, {GL_ZERO, {0, 0, 0}},          {GL_REPLACE, {0x3C, 0x3C, 0x3C}},
      {GL_INCR, {0x01, 0x82, 0xFF}}, {GL_DECR, {0x00, 0x80, 0xFE}}, {GL_INVERT, {0xFF, 0x7E, 0x00}},
  };
  enum Slot { kFail, kDepthFail, kDepthNever, kPassDepth, kPass };
  glEnable(GL_STENCIL_TEST);
  for (int slot : {kFail, kDepthFail, kDepthNever, kPassDepth, kPass}) {
    for (const Op &o : ops) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      store_columns(0x00, 0x81, 0xFF);
      if (slot == kDepthFail)
        for (int k = 0; k < 64; k++) zb()->zbuf[k] = 0xFFFF;
      slot == kFail || slot == kPass ? glDisable(GL_DEPTH_TEST) : glEnable(GL_DEPTH_TEST);
      glDepthFunc(slot == kDepthNever ? GL_NEVER : GL_LESS);
      glStencilFunc(slot == kFail ? GL_NEVER : GL_ALWAYS, 0x3C, 0xFF);
      glStencilOp(slot == kFail ? o.op : GL_INVERT, slot == kDepthFail || slot == kDepthNever ? o.op : GL_INVERT,
                  slot >= kPassDepth ? o.op : GL_INVERT);
      quad();
      EXPECT_EQ(columns_stored(), o.after) << "slot " << slot << " op " << std::hex << o.op;
      EXPECT_EQ(columns_drawn(), slot >= kPassDepth ? "###" : "...") << "slot " << slot;
    }
  }
}

// Only the write mask's bits change, whatever the operation.
TEST_P(Stencil, WritesKeepToTheWriteMask) {
  glEnable(GL_STENCIL_TEST);
  const struct {
    GLenum op;
    GLuint mask;
    std::vector<int> after;  // of 0x00, 0x81, 0xFF, with ref 0x3C
  } cases[] = {{GL_INVERT, 0x0F, {0x0F, 0x8E, 0xF0}}, {GL_REPLACE, 0xF0, {0x30, 0x31, 0x3F}}};
  for (const auto &k : cases) {
    glStencilMask(0xFF);
    store_columns(0x00, 0x81, 0xFF);
    glStencilMask(k.mask);
    glStencilFunc(GL_ALWAYS, 0x3C, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, k.op);
    quad();
    EXPECT_EQ(columns_stored(), k.after) << std::hex << k.op;
  }
}

// With the test on and no clear before, the buffer is made zero-filled at
// the first primitive; a context that never uses the stencil has none.  A
// fragment the alpha test discards never reaches the stencil.
TEST_P(Stencil, TestWithoutAClearStartsFromZero) {
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  quad();
  EXPECT_EQ(mbc::runtime.stencil.data, nullptr) << "no stencil use, no buffer";

  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 7, 0xFF);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
  quad(-1, 1, 0.25f);
  ASSERT_NE(mbc::runtime.stencil.data, nullptr);
  EXPECT_EQ(columns_stored(), (std::vector<int>{0, 0, 0})) << "discarded by the alpha test";

  glStencilFunc(GL_EQUAL, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glClear(GL_COLOR_BUFFER_BIT);
  quad();
  EXPECT_EQ(count_not(0), 64) << grid();
  EXPECT_EQ(columns_stored(), (std::vector<int>{1, 1, 1}));
  glClear(GL_COLOR_BUFFER_BIT);
  quad();
  EXPECT_EQ(count_not(0), 0) << "1 is not 0: " << grid();
}

// A quad over about the lower half marks its rows (colour writes off); a quad
// over the frame drawn where the byte is 1 covers exactly those pixels, in
// whichever row order the conventions give, smooth or textured.
TEST_P(Stencil, StencilRowsAreTheFrameRows) {
  const GLubyte white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glEnable(GL_STENCIL_TEST);
  for (bool textured : {false, true}) {
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    quad(-1, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    EXPECT_EQ(count_not(0), 0) << "colour writes off";
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    textured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
    quad();
    int marked = 0;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) {
        marked += stored(x, y) == 1;
        EXPECT_EQ(pixel(x, y) != 0, stored(x, y) == 1) << x << ", " << y << (textured ? " textured" : "");
      }
    EXPECT_TRUE(marked > 0 && marked < 64 && marked % 8 == 0) << "whole rows: " << grid();
  }
}

// glReadPixels gives the stored values as indices, window row 0 first (the
// top row natively, the bottom one under OpenGL's); before any stencil use
// they read as zeros, and the read makes no buffer.
TEST_P(Stencil, ReadPixelsGivesTheValuesAsIndices) {
  GLubyte none[2] = {7, 7};
  glReadPixels(0, 0, 2, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, none);
  EXPECT_EQ(none[0], 0);
  EXPECT_EQ(none[1], 0);
  EXPECT_EQ(mbc::runtime.stencil.data, nullptr);

  glClear(GL_STENCIL_BUFFER_BIT);
  const int bottom = GetParam() == Conventions::opengl ? 7 : 0;
  mbc::runtime.stencil.data[bottom * 8 + 0] = 0xC8;
  mbc::runtime.stencil.data[bottom * 8 + 1] = 0x05;
  GLubyte ub[2];
  GLbyte b[2];
  GLushort us[2];
  GLfloat f[2];
  glReadPixels(0, 0, 2, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, ub);
  glReadPixels(0, 0, 2, 1, GL_STENCIL_INDEX, GL_BYTE, b);
  glReadPixels(0, 0, 2, 1, GL_STENCIL_INDEX, GL_UNSIGNED_SHORT, us);
  glReadPixels(0, 0, 2, 1, GL_STENCIL_INDEX, GL_FLOAT, f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(ub[0], 0xC8);
  EXPECT_EQ(ub[1], 5);
  EXPECT_EQ(b[0], 0x48) << "masked to the positive values";
  EXPECT_EQ(us[0], 0xC8);
  EXPECT_EQ(f[0], 200.0f);
  EXPECT_EQ(f[1], 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Conventions, Stencil, ::testing::Values(Conventions::native, Conventions::opengl),
                         [](const testing::TestParamInfo<Conventions> &i) {
                           return i.param == Conventions::opengl ? "OpenGL" : "Native";
                         });

}  // namespace
