// State operations: the viewport with its resize callback and fatal errors,
// the capability table, the mode setters, the draw and read buffers, and the
// entry points that do nothing.
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "support/fixture.h"

namespace {

// --- Viewport -----------------------------------------------------------------------

int g_calls, g_x, g_y, g_result;

// Receives the far corner, origin plus size, by pointer rather than the size itself. The globals
// keep what it was given so a test can check it afterwards; a nonzero g_result makes the resize
// fatal, and SetUp leaves it at 0.
int record_resize(int *x, int *y) {
  g_calls++;
  g_x = *x;
  g_y = *y;
  *x = -1;  // what the callback leaves behind is not read
  *y = -1;
  return g_result;
}

int failing_resize(int *, int *) { return 1; }

// Succeeds like a normal callback but leaves a mark on stderr, so a death test can tell from the
// output that the callback ran before the fatal message.
int announcing_resize(int *, int *) {
  std::fputs("asked\n", stderr);
  return 0;
}

class ViewportTest : public mbctest::GLTest {
 protected:
  ViewportTest() : GLTest(320, 200) {}
  void SetUp() override {
    GLTest::SetUp();
    // The globals outlive a test, so they are cleared here; a count or result left by one test
    // would otherwise leak into the next.
    g_calls = g_x = g_y = g_result = 0;
  }
  static const GLViewport &vp() { return gl_ctx.viewport; }
};

// Compares exactly, which works because every expected value is representable as a float. The z
// pair does not depend on the rectangle: scale is -2^29 and translation is 2^29 + 8192, so only x
// and y are parameters.
void expect_transform(const GLViewport &v, float sx, float sy, float tx, float ty) {
  EXPECT_EQ(v.scale.v[0], sx);
  EXPECT_EQ(v.scale.v[1], sy);
  EXPECT_EQ(v.scale.v[2], -536870912.0f);
  EXPECT_EQ(v.trans.v[0], tx);
  EXPECT_EQ(v.trans.v[1], ty);
  EXPECT_EQ(v.trans.v[2], 536879104.0f);
}

TEST_F(ViewportTest, SameRectangleChangesNothing) {
  // The starting viewport already covers the 320 by 200 frame. Scale is half of the size less 0.5:
  // (320 - 0.5) / 2 = 159.75 and (200 - 0.5) / 2 = 99.75, with y negated because rows count
  // downwards.
  expect_transform(vp(), 159.75f, -99.75f, 159.75f, 99.75f);
  gl_ctx.gl_resize_viewport = record_resize;
  glViewport(0, 0, 320, 200);
  EXPECT_EQ(g_calls, 0);
  expect_transform(vp(), 159.75f, -99.75f, 159.75f, 99.75f);
}

TEST_F(ViewportTest, NewRectangleAsksTheCallbackAndSetsTheTransform) {
  gl_ctx.gl_resize_viewport = record_resize;
  glViewport(10, 20, 100, 50);
  EXPECT_EQ(g_calls, 1);
  // The corner is 10 + 100 = 110 and 20 + 50 = 70.
  EXPECT_EQ(g_x, 110);
  EXPECT_EQ(g_y, 70);
  EXPECT_EQ(vp().xmin, 10);
  EXPECT_EQ(vp().ymin, 20);
  EXPECT_EQ(vp().xsize, 100);
  EXPECT_EQ(vp().ysize, 50);
  // Translation is the origin plus the unsigned scale: x gives 10 + 49.75 = 59.75 and y gives 20 +
  // 24.75 = 44.75. The -1 values the callback wrote back appear nowhere.
  expect_transform(vp(), 49.75f, -24.75f, 59.75f, 44.75f);

  // Without a callback the rectangle is simply taken.
  gl_ctx.gl_resize_viewport = nullptr;
  // The smallest size that is accepted: (1 - 0.5) / 2 = 0.25 on both axes.
  glViewport(0, 0, 1, 1);
  expect_transform(vp(), 0.25f, -0.25f, 0.25f, 0.25f);
}

// The setter stands for writing the field: the field holds what it set.
TEST_F(ViewportTest, ResizeCallbackSetterIsTheField) {
  glSetResizeCallback(record_resize);
  EXPECT_EQ(gl_ctx.gl_resize_viewport, record_resize);
  glViewport(0, 0, 40, 30);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_x, 40);
  EXPECT_EQ(g_y, 30);
  glSetResizeCallback(nullptr);
  EXPECT_EQ(gl_ctx.gl_resize_viewport, nullptr);
  // The rectangle is new, so a callback still installed would have raised the count to 2.
  glViewport(0, 0, 20, 10);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(vp().xsize, 20);
}

TEST_F(ViewportTest, ExtentWrapsForAbsurdOrigins) {
  gl_ctx.gl_resize_viewport = record_resize;
  glViewport(INT_MAX - 5, 0, 100, 10);
  // INT_MAX - 5 + 100 is 95 past INT_MAX; the first step past it lands on INT_MIN, which leaves
  // INT_MIN + 94. Only the corner wraps, the stored origin stays as given.
  EXPECT_EQ(g_x, INT_MIN + 94);
  EXPECT_EQ(vp().xmin, INT_MAX - 5);
}

TEST_F(ViewportTest, RecordedViewportActsWhenCalled) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glViewport(10, 20, 100, 50);
  glEndList();
  // GL_COMPILE records without executing, so the starting width is still in place until
  // glCallList.
  EXPECT_EQ(vp().xsize, 320);
  glCallList(list);
  EXPECT_EQ(vp().xsize, 100);
}

using ViewportDeathTest = ViewportTest;

TEST_F(ViewportDeathTest, SizeTooSmall) {
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test and the
  // parent's context stays unchanged for the next check.
  EXPECT_EXIT(glViewport(0, 0, 0, 10), ::testing::ExitedWithCode(1),
              "^Marbec: fatal error: glViewport: size too small\n$");
  EXPECT_EXIT(glViewport(0, 0, 10, -3), ::testing::ExitedWithCode(1), "glViewport: size too small");
}

TEST_F(ViewportDeathTest, FailingCallback) {
  gl_ctx.gl_resize_viewport = failing_resize;
  EXPECT_EXIT(glViewport(0, 0, 100, 100), ::testing::ExitedWithCode(1),
              "^Marbec: fatal error: glViewport: error while resizing display\n$");
  // The callback is asked before the size is checked.
  EXPECT_EXIT(glViewport(0, 0, 0, 0), ::testing::ExitedWithCode(1), "error while resizing display");
  gl_ctx.gl_resize_viewport = announcing_resize;
  // The pattern fixes the order: "asked" has to open the output, and the size error comes after it
  // even though the callback succeeded.
  EXPECT_EXIT(glViewport(0, 0, -1, 5), ::testing::ExitedWithCode(1), "^asked\n.*size too small");
}

// --- Enable and disable --------------------------------------------------------------

class StateTest : public mbctest::GLTest {};

TEST_F(StateTest, CapabilityTable) {
  struct Case {
    GLenum cap;
    std::function<int()> field;
  } cases[] = {
      {GL_CULL_FACE, [] { return gl_ctx.cull_face_enabled; }},
      {GL_LIGHTING, [] { return gl_ctx.lighting_enabled; }},
      {GL_COLOR_MATERIAL, [] { return gl_ctx.color_material_enabled; }},
      {GL_DEPTH_TEST, [] { return gl_ctx.zb->depth_test; }},
      {GL_NORMALIZE, [] { return gl_ctx.normalize_enabled; }},
      {GL_BLEND, [] { return gl_ctx.zb->enable_blend; }},
      {GL_TEXTURE_2D, [] { return gl_ctx.texture_2d_enabled; }},
      {GL_POLYGON_OFFSET_FILL, [] { return gl_ctx.offset_states; }},
      {GL_LIGHT0 + 5, [] { return static_cast<int>(gl_ctx.lights[5].enabled); }},
  };
  // Each capability is switched on and off again, so an entry leaves its field at 0 for the next
  // one. The empty stderr matters as much as the field, since an unsupported capability prints a
  // warning.
  for (const Case &k : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << k.cap);
    const std::string out = mbctest::stderr_of([&] {
      glEnable(k.cap);
      EXPECT_EQ(k.field(), 1);
      glDisable(k.cap);
      EXPECT_EQ(k.field(), 0);
    });
    EXPECT_EQ(out, "");
  }
}

// The three offsets share one word: fill is 1, line is 2 and point is 4. So line and point give 6,
// dropping line leaves 4, and adding fill makes 5. The repeated calls show that bits are set and
// cleared, not added or toggled.
TEST_F(StateTest, PolygonOffsetBits) {
  glEnable(GL_POLYGON_OFFSET_LINE);
  glEnable(GL_POLYGON_OFFSET_POINT);
  EXPECT_EQ(gl_ctx.offset_states, 6);
  glDisable(GL_POLYGON_OFFSET_LINE);
  EXPECT_EQ(gl_ctx.offset_states, 4);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  EXPECT_EQ(gl_ctx.offset_states, 5);
  glDisable(GL_POLYGON_OFFSET_POINT);
  glDisable(GL_POLYGON_OFFSET_POINT);
  EXPECT_EQ(gl_ctx.offset_states, 1);
}

// Enabled lights form a linked list with the newest at the head: 3, then 15 in front of it
// pointing to 3. Disabling 3 unlinks it from behind 15, which becomes the last entry.
TEST_F(StateTest, LightsThroughTheLightChain) {
  glEnable(GL_LIGHT3);
  EXPECT_EQ(gl_ctx.first_light, &gl_ctx.lights[3]);
  EXPECT_EQ(gl_ctx.lights[3].enabled, 1);
  glEnable(GL_LIGHT0 + 15);
  EXPECT_EQ(gl_ctx.first_light, &gl_ctx.lights[15]);
  EXPECT_EQ(gl_ctx.lights[15].next, &gl_ctx.lights[3]);
  glDisable(GL_LIGHT3);
  EXPECT_EQ(gl_ctx.lights[15].next, nullptr);
}

TEST_F(StateTest, UnknownCapabilityWarnsAndChangesNothing) {
  // A byte copy of the whole context catches a change to any field, not just the capability flags.
  // The error that a refused glEnable leaves for glGetError must therefore be kept outside gl_ctx.
  // Data reached through pointers, such as zb, is not compared.
  std::vector<unsigned char> before(sizeof(GLContext));
  std::memcpy(before.data(), &gl_ctx, sizeof(GLContext));
  EXPECT_EQ(mbctest::stderr_of([] { glEnable(0x4010); }), "*WARNING* glEnableDisable: 0x4010 not supported.\n");
  EXPECT_EQ(mbctest::stderr_of([] { glDisable(0xFFFFFFFFu); }),
            "*WARNING* glEnableDisable: 0xFFFFFFFF not supported.\n");
  // GL_DITHER is accepted silently: it neither warns nor changes the context.
  EXPECT_EQ(mbctest::stderr_of([] { glEnable(GL_DITHER); }), "");
  EXPECT_EQ(std::memcmp(before.data(), &gl_ctx, sizeof(GLContext)), 0);
}

TEST_F(StateTest, LightingSwitchMarksDerivedMatrices) {
  gl_ctx.matrix_model_projection_updated = 0;
  glEnable(GL_LIGHTING);
  EXPECT_EQ(gl_ctx.matrix_model_projection_updated, 1);
  // Cleared again by hand, because the 1 left by glEnable would hide a glDisable that fails to set
  // it.
  gl_ctx.matrix_model_projection_updated = 0;
  glDisable(GL_LIGHTING);
  EXPECT_EQ(gl_ctx.matrix_model_projection_updated, 1);
}

// --- Modes -------------------------------------------------------------------------------

TEST_F(StateTest, ModeSettersStoreTheirValues) {
  glShadeModel(GL_FLAT);
  EXPECT_EQ(gl_ctx.current_shade_model, GL_FLAT);
  glCullFace(0x1234);  // any value
  EXPECT_EQ(gl_ctx.current_cull_face, 0x1234);
  glFrontFace(GL_CW);
  // The winding is stored as a flag, 1 for GL_CW and 0 for GL_CCW, unlike the shade model and cull
  // face, which keep the enum itself.
  EXPECT_EQ(gl_ctx.current_front_face, 1);
  glFrontFace(GL_CCW);
  EXPECT_EQ(gl_ctx.current_front_face, 0);
  glPolygonOffset(1.5f, -2.0f);
  EXPECT_EQ(gl_ctx.offset_factor, 1.5f);
  EXPECT_EQ(gl_ctx.offset_units, -2.0f);
  glBlendFunc(GL_SRC_ALPHA, 0x9999);  // not validated
  EXPECT_EQ(gl_ctx.zb->sfactor, GL_SRC_ALPHA);
  EXPECT_EQ(gl_ctx.zb->dfactor, 0x9999);
  glBlendEquation(0x7777);
  EXPECT_EQ(gl_ctx.zb->blendeq, 0x7777);
  glPointSize(-3.5f);
  EXPECT_EQ(gl_ctx.zb->pointsize, -3.5f);
}

TEST_F(StateTest, PolygonModeFaces) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  EXPECT_EQ(gl_ctx.polygon_mode_front, GL_LINE);
  EXPECT_EQ(gl_ctx.polygon_mode_back, GL_LINE);
  glPolygonMode(GL_FRONT, GL_POINT);
  EXPECT_EQ(gl_ctx.polygon_mode_front, GL_POINT);
  EXPECT_EQ(gl_ctx.polygon_mode_back, GL_LINE);
  glPolygonMode(GL_BACK, 0x4242);  // the mode is not validated
  EXPECT_EQ(gl_ctx.polygon_mode_back, 0x4242);
  // An unknown face selects neither side, so both modes keep their earlier values.
  glPolygonMode(0x1234, GL_FILL);
  EXPECT_EQ(gl_ctx.polygon_mode_front, GL_POINT);
  EXPECT_EQ(gl_ctx.polygon_mode_back, 0x4242);
}

TEST_F(StateTest, DrawAndReadBuffers) {
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  // GL_BACK is stored as GL_FRONT, and GL_NONE as 0, so code that reads these fields meets only
  // those two values here.
  EXPECT_EQ(gl_ctx.drawbuffer, GL_FRONT);
  EXPECT_EQ(gl_ctx.readbuffer, GL_FRONT);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  EXPECT_EQ(gl_ctx.drawbuffer, 0);
  EXPECT_EQ(gl_ctx.readbuffer, 0);

  // The flag is set directly instead of through glBegin, so that nothing but the refusal is
  // exercised; it has to be reset before the next call can take effect.
  gl_ctx.in_begin = 1;  // refused between begin and end
  glDrawBuffer(GL_FRONT);
  glReadBuffer(GL_FRONT);
  EXPECT_EQ(gl_ctx.drawbuffer, 0);
  EXPECT_EQ(gl_ctx.readbuffer, 0);
  gl_ctx.in_begin = 0;
  glDrawBuffer(GL_FRONT);
  EXPECT_EQ(gl_ctx.drawbuffer, GL_FRONT);

  // Never recorded: they act at once while a list is compiled.
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glReadBuffer(GL_NONE);
  glEndList();
  EXPECT_EQ(gl_ctx.readbuffer, 0);
  // A single word is all the list holds, so glReadBuffer added nothing to it.
  EXPECT_EQ(mbctest::list_words(list).size(), 1u);
}

// --- Entry points that do nothing --------------------------------------------------------

TEST_F(StateTest, StubsChangeNothing) {
  std::vector<unsigned char> ctx(sizeof(GLContext));
  std::memcpy(ctx.data(), &gl_ctx, sizeof(GLContext));
  // The pixels are copied separately because the context only points to its frame buffer;
  // comparing gl_ctx byte by byte would not notice a changed pixel.
  const std::vector<uint32_t> pixels(zb()->pbuf, zb()->pbuf + width_ * height_);

  uint32_t out[16];
  std::memset(out, 0xAB, sizeof out);
  glFinish();
  glFlush();
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(std::memcmp(ctx.data(), &gl_ctx, sizeof(GLContext)), 0);
  EXPECT_EQ(std::vector<uint32_t>(zb()->pbuf, zb()->pbuf + width_ * height_), pixels);
  for (uint32_t w : out) EXPECT_EQ(w, 0xABABABABu);
}

// A valid call records no error. The one from glEnable survives the successful glViewport that
// follows, and reading it clears it, so the second read gives GL_NO_ERROR.
TEST_F(StateTest, GetErrorReportsTheFirstErrorOnce) {
  glViewport(1, 1, 5, 5);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // stderr_of is used here only to keep the expected warning out of the test output; its result is
  // dropped.
  mbctest::stderr_of([] { glEnable(0x1234); });
  glViewport(1, 1, 5, 5);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
