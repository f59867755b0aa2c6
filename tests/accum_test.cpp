// The accumulation buffer under both conventions: every glAccum operation over
// known frames against a small model of the buffer, the scissor box, the
// clear and its value, lists, and the buffer's life (none until first use,
// a new one for a new frame size, none after glClose).
#include <cmath>
#include <cstdlib>

#include "support/fixture.h"

namespace {

using mbc::Conventions;

class Accum : public mbctest::GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  Accum() : GLTest(8, 8, GetParam()) {}

  // Fills the colour buffer with the channels r, g, b (0 .. 255).
  void frame(int r, int g, int b) {
    for (int k = 0; k < zb()->xsize * zb()->ysize; k++) zb()->pbuf[k] = static_cast<uint32_t>(r << 16 | g << 8 | b);
  }
  static int channel(uint32_t pixel, int k) { return static_cast<int>(pixel >> (16 - 8 * k) & 0xFF); }
};

// The buffer's value of one channel, -1 .. 1, as the model keeps it.
double clamp_accum(double v) { return std::fmin(1.0, std::fmax(-1.0, v)); }

// A sequence of operations on frames, with the model's value after each
// one; the returned frame must match the model to within one step of the
// 8-bit channel (the buffer rounds to 1/32767 on the way).
TEST_P(Accum, OperationsOverKnownFramesFollowTheModel) {
  struct Step {
    const char *what;
    int frame[3];  // the colour buffer before the operation
    GLenum op;
    float value;
  };
  const Step steps[] = {
      {"load half", {102, 204, 51}, GL_LOAD, 0.5f},
      {"accumulate half", {255, 0, 153}, GL_ACCUM, 0.5f},
      {"take a frame away", {255, 255, 255}, GL_ACCUM, -0.25f},
      {"add", {0, 0, 0}, GL_ADD, -0.3f},
      {"multiply", {0, 0, 0}, GL_MULT, 2.5f},
      {"accumulate past 1 saturates", {255, 255, 255}, GL_ACCUM, 1.5f},
      {"back below", {0, 0, 0}, GL_ADD, -1.25f},
      {"load negative", {10, 128, 250}, GL_LOAD, -0.75f},
  };
  double model[3] = {};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    frame(s.frame[0], s.frame[1], s.frame[2]);
    glAccum(s.op, s.value);
    for (int k = 0; k < 3; k++) {
      const double c = s.frame[k] / 255.0;
      double &m = model[k];
      m = clamp_accum(s.op == GL_LOAD    ? s.value * c
                      : s.op == GL_ACCUM ? m + s.value * c
                      : s.op == GL_ADD   ? m + s.value
                                         : m * s.value);
    }
    // Returned at two scales: as held, and doubled (clamped to 0 .. 1).
    for (float scale : {1.0f, 2.0f}) {
      glAccum(GL_RETURN, scale);
      for (int k = 0; k < 3; k++) {
        const double want = std::round(std::fmin(1.0, std::fmax(0.0, scale * model[k])) * 255);
        EXPECT_NEAR(channel(pixel(3, 5), k), want, 1) << "channel " << k << " scale " << scale;
        EXPECT_EQ(pixel(0, 0), pixel(7, 7));
      }
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Every operation and the clear keep to the scissor box while the test is on.
TEST_P(Accum, OperationsAndTheClearKeepToTheScissorBox) {
  frame(200, 100, 50);
  glAccum(GL_LOAD, 1);
  glScissor(2, 2, 3, 4);
  glEnable(GL_SCISSOR_TEST);
  frame(0, 0, 0);
  glAccum(GL_ADD, 0.25f);  // inside: 200 + 63.75 (clamped to 255), 100 + 63.75, 50 + 63.75
  glClearAccum(0, 0, 1, 0);
  glScissor(2, 2, 1, 1);
  glClear(GL_ACCUM_BUFFER_BIT);  // one pixel of the box becomes blue
  glScissor(2, 2, 3, 4);
  glAccum(GL_RETURN, 1);
  // Outside the box the colour buffer was not written.
  int inside = 0;
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      const uint32_t p = pixel(x, y);
      if (p == 0) continue;
      inside++;
      EXPECT_TRUE(p == 0xFFA472 || p == 0x0000FF) << std::hex << p << " at " << x << ", " << y;
    }
  EXPECT_EQ(inside, 12) << grid();
  EXPECT_EQ(count_not(0xFFA472), 8 * 8 - 11) << "one pixel cleared to blue";

  // Without the test, the whole frame: what was loaded outside the box.
  glDisable(GL_SCISSOR_TEST);
  glAccum(GL_RETURN, 1);
  EXPECT_EQ(pixel(0, 0), 0xC86432u);
}

// GL_RETURN writes only the channels the colour mask leaves writable.
TEST_P(Accum, ReturnWritesThroughTheColourMask) {
  frame(200, 100, 50);
  glAccum(GL_LOAD, 1);
  frame(10, 20, 30);
  glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
  glAccum(GL_RETURN, 1);
  EXPECT_EQ(pixel(4, 4), 0x0A641Eu);
}

TEST_P(Accum, ClearValueIsClampedAndQueriesAnswer) {
  glClearAccum(2, -3, 0.25f, -0.5f);
  GLfloat v[4];
  glGetFloatv(GL_ACCUM_CLEAR_VALUE, v);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], -1.0f);
  EXPECT_EQ(v[2], 0.25f);
  EXPECT_EQ(v[3], -0.5f);
  glClear(GL_ACCUM_BUFFER_BIT);
  glAccum(GL_RETURN, 1);
  EXPECT_EQ(pixel(1, 1), 0xFF0040u);
  for (GLenum name : {GL_ACCUM_RED_BITS, GL_ACCUM_GREEN_BITS, GL_ACCUM_BLUE_BITS, GL_ACCUM_ALPHA_BITS}) {
    GLint bits = -1;
    glGetIntegerv(name, &bits);
    EXPECT_EQ(bits, name == GL_ACCUM_ALPHA_BITS ? 0 : 16) << std::hex << name;
  }
  glAccum(GL_ACCUM_BUFFER_BIT, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

// Both commands are recorded, and replay as they ran.
TEST_P(Accum, CommandsAreRecordedInLists) {
  glNewList(1, GL_COMPILE);
  glClearAccum(0.5f, 0, 0, 0);
  glClear(GL_ACCUM_BUFFER_BIT);
  glAccum(GL_ACCUM, 1);
  glAccum(GL_RETURN, 1);
  glEndList();
  const std::string text = mbctest::list_text(1);
  EXPECT_EQ(mbctest::occurrences(text, "Accum(op="), 2) << text;
  EXPECT_EQ(mbctest::occurrences(text, "ClearAccum("), 1) << text;
  EXPECT_EQ(mbc::runtime.accum.data, nullptr) << "compiling uses no buffer";
  frame(0, 64, 0);
  glCallList(1);
  EXPECT_EQ(pixel(4, 4), 0x804000u);
}

// None until the first use; a frame of another size gets a buffer of its
// own (the contents do not survive); glClose releases it.
TEST_P(Accum, AllocatedAtFirstUseAndForANewFrameSize) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(mbc::runtime.accum.data, nullptr);
  frame(255, 255, 255);
  glAccum(GL_LOAD, 1);
  ASSERT_NE(mbc::runtime.accum.data, nullptr);
  ZB_resize(zb(), nullptr, 12, 4);
  glAccum(GL_RETURN, 1);
  EXPECT_EQ(mbc::runtime.accum.xsize, 12);
  EXPECT_EQ(mbc::runtime.accum.ysize, 4);
  EXPECT_EQ(count_not(0), 0) << "a new buffer holds zeros";
  glClose();
  EXPECT_EQ(mbc::runtime.accum.data, nullptr);
  glInit(zb());  // for the fixture's close
}

// Under OpenGL's conventions a buffer that cannot be had is GL_OUT_OF_MEMORY,
// and nothing changes (natively the process ends, as for any allocation).
TEST_P(Accum, NoMemoryForTheBufferIsAnErrorUnderOpenGL) {
  if (GetParam() != Conventions::opengl) GTEST_SKIP() << "natively the process ends";
  const auto saved = mbc::zalloc_hook;
  mbc::zalloc_hook = [](size_t) -> void * { return nullptr; };
  frame(1, 2, 3);
  glAccum(GL_RETURN, 1);
  mbc::zalloc_hook = saved;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
  EXPECT_EQ(mbc::runtime.accum.data, nullptr);
  EXPECT_EQ(pixel(0, 0), 0x010203u);
}

INSTANTIATE_TEST_SUITE_P(Conventions, Accum, ::testing::Values(Conventions::native, Conventions::opengl),
                         [](const testing::TestParamInfo<Conventions> &i) {
                           return i.param == Conventions::opengl ? "OpenGL" : "Native";
                         });

}  // namespace
