// Selection and feedback under both conventions: hit records with their
// names and depths, overflow of a small buffer, the errors, feedback tokens
// and vertices for every vertex type, and that neither mode draws.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "support/fixture.h"

namespace {

using mbc::Conventions;

constexpr int kSize = 16;

// A hit record's depth for a normalised depth z (default depth range).
GLuint hit_depth(double z) { return static_cast<GLuint>(std::llround((z + 1.0) / 2.0 * 4294967295.0)); }

class Select : public mbctest::GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  Select() : GLTest(kSize, kSize, GetParam()) {}
  bool opengl() const { return GetParam() == Conventions::opengl; }

  static void triangle(const float (&v)[3][3]) {
    glBegin(GL_TRIANGLES);
    for (const auto &p : v) glVertex3f(p[0], p[1], p[2]);
    glEnd();
  }
};

std::string conventions_name(const ::testing::TestParamInfo<Conventions> &info) {
  return info.param == Conventions::opengl ? "opengl" : "native";
}

// Nested names, a tilted triangle, a point, a triangle cut by the near
// plane, a culled one, one outside and a raster position: each record holds
// the stack at the time of the change and the extreme depths of what hit.
TEST_P(Select, HitRecordsHoldNamesAndDepths) {
  std::vector<GLuint> buf(64, 0xDEADBEEF);
  glSelectBuffer(static_cast<GLsizei>(buf.size()), buf.data());
  EXPECT_EQ(glRenderMode(GL_SELECT), 0);
  GLint mode = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  EXPECT_EQ(mode, GL_SELECT);

  glInitNames();
  glPushName(1);
  triangle({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.25f}, {0.0f, 0.5f, 0.75f}});
  glPushName(2);
  glBegin(GL_POINTS);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glEnd();
  GLint depth = 0;
  glGetIntegerv(GL_NAME_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 2);
  glLoadName(3);
  triangle({{-0.5f, -0.5f, -3.0f}, {0.5f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.5f}});  // cut at z = -1
  glLoadName(6);
  // Cut by x = 1 a third of the way along the edges leaving the two left
  // corners: the deepest corner left is at z = -0.5 + 1.2 / 3.
  triangle({{0.0f, -0.5f, -0.5f}, {3.0f, -0.5f, 0.7f}, {0.0f, 0.5f, -0.5f}});
  glLoadName(4);
  glEnable(GL_CULL_FACE);
  triangle({{-0.5f, -0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});  // clockwise: culled
  glDisable(GL_CULL_FACE);
  triangle({{2.0f, 2.0f, 0.0f}, {3.0f, 2.0f, 0.0f}, {2.0f, 3.0f, 0.0f}});  // outside
  glPopName();
  glLoadName(5);
  glRasterPos3f(0.0f, 0.0f, 0.5f);
  glRasterPos3f(0.0f, 0.0f, 2.0f);  // invalid: no hit
  EXPECT_EQ(glRenderMode(GL_RENDER), 5);

  // clang-format off
  const std::vector<GLuint> expected = {
      1, hit_depth(-0.5), hit_depth(0.75), 1,
      2, hit_depth(0.0),  hit_depth(0.0),  1, 2,
      2, 0u,              hit_depth(0.5),  1, 3,  // the near plane is depth 0
      2, hit_depth(-0.5), hit_depth(-0.1), 1, 6,
      1, hit_depth(0.5),  hit_depth(0.5),  5,
      0xDEADBEEF};
  // clang-format on
  // Corners made by clipping carry single-precision rounding: a few units
  // in 2^32 is far below one step of the 16-bit depth buffer.
  for (size_t i = 0; i < expected.size(); i++)
    EXPECT_NEAR(static_cast<double>(buf[i]), static_cast<double>(expected[i]), 256.0) << "word " << i;
}

TEST_P(Select, LinesAreClippedBeforeTheirDepthsCount) {
  GLuint buf[8] = {};
  glSelectBuffer(8, buf);
  glRenderMode(GL_SELECT);
  glPushName(9);
  glBegin(GL_LINES);
  glVertex3f(0.0f, 0.0f, 0.5f);
  glVertex3f(0.0f, 0.0f, 3.0f);  // beyond the far plane
  glEnd();
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_EQ(buf[1], hit_depth(0.5));
  EXPECT_EQ(buf[2], 0xFFFFFFFFu);
}

// A record that does not fit is written as far as it fits; the word after
// the buffer is never touched and leaving the mode answers -1.  The next
// pass starts clean.
TEST_P(Select, OverflowWritesWhatFitsAndAnswersMinusOne) {
  GLuint words[7] = {};
  words[6] = 0x600D600D;  // guard
  glSelectBuffer(6, words);
  glRenderMode(GL_SELECT);
  for (GLuint name : {1u, 2u}) {
    glPushName(name);
    glRasterPos2f(0.0f, 0.0f);
  }
  EXPECT_EQ(glRenderMode(GL_RENDER), -1);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[3], 1u);
  EXPECT_EQ(words[4], 2u);  // the second record, cut after its first two words
  EXPECT_EQ(words[6], 0x600D600Du);

  glRenderMode(GL_SELECT);
  glRasterPos2f(0.0f, 0.0f);
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_EQ(words[0], 0u);
}

TEST_P(Select, ErrorsAndQueries) {
  GLuint names[4];
  GLfloat values[4];
  GLint max_depth = 0;
  glGetIntegerv(GL_MAX_NAME_STACK_DEPTH, &max_depth);
  EXPECT_EQ(max_depth, opengl() ? 64 : 16);

  struct Case {
    const char *what;
    std::function<void()> call;
    GLenum error;
  };
  const auto in_select = [&](const std::function<void()> &f) {
    return [&, f] {
      glSelectBuffer(4, names);
      glRenderMode(GL_SELECT);
      f();
      glRenderMode(GL_RENDER);
    };
  };
  const Case cases[] = {
      {"pop an empty stack", in_select([] { glPopName(); }), GL_STACK_UNDERFLOW},
      {"push past the depth", in_select([&] {
         for (int i = 0; i <= max_depth; i++) glPushName(static_cast<GLuint>(i));
       }),
       GL_STACK_OVERFLOW},
      {"load into an empty stack", in_select([] { glLoadName(1); }), GL_INVALID_OPERATION},
      {"select buffer while selecting", in_select([&] { glSelectBuffer(4, names); }), GL_INVALID_OPERATION},
      {"feedback buffer while in feedback",
       [&] {
         glFeedbackBuffer(4, GL_2D, values);
         glRenderMode(GL_FEEDBACK);
         glFeedbackBuffer(4, GL_2D, values);
         glRenderMode(GL_RENDER);
       },
       GL_INVALID_OPERATION},
      {"select without a buffer",
       [] {
         glSelectBuffer(0, nullptr);
         glRenderMode(GL_SELECT);
       },
       GL_INVALID_OPERATION},
      {"unknown render mode", [] { glRenderMode(0x1234); }, GL_INVALID_ENUM},
      {"unknown feedback type", [&] { glFeedbackBuffer(4, 0x1234, values); }, GL_INVALID_ENUM},
      {"negative feedback size", [&] { glFeedbackBuffer(-1, GL_2D, values); }, GL_INVALID_VALUE},
      {"negative select size", [&] { glSelectBuffer(-1, names); }, GL_INVALID_VALUE},
      {"render mode inside glBegin",
       [] {
         glBegin(GL_POINTS);
         glRenderMode(GL_RENDER);
         glEnd();
       },
       GL_INVALID_OPERATION},
      {"pass-through inside glBegin",
       [] {
         glBegin(GL_POINTS);
         glPassThrough(1.0f);
         glEnd();
       },
       GL_INVALID_OPERATION},
  };
  for (const Case &c : cases) {
    glGetError();
    c.call();
    EXPECT_EQ(glGetError(), c.error) << c.what;
  }

  // Outside selection the name stack stays empty and raises nothing.
  glPushName(1);
  glPopName();
  glPopName();
  glLoadName(2);
  GLint depth = -1;
  glGetIntegerv(GL_NAME_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  glFeedbackBuffer(4, GL_3D_COLOR, values);
  glSelectBuffer(3, names);
  GLint size = 0, type = 0;
  glGetIntegerv(GL_FEEDBACK_BUFFER_SIZE, &size);
  glGetIntegerv(GL_FEEDBACK_BUFFER_TYPE, &type);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(type, GL_3D_COLOR);
  glGetIntegerv(GL_SELECTION_BUFFER_SIZE, &size);
  EXPECT_EQ(size, 3);
  GLvoid *p = nullptr;
  glGetPointerv(GL_FEEDBACK_BUFFER_POINTER, &p);
  EXPECT_EQ(p, values);
  glGetPointerv(GL_SELECTION_BUFFER_POINTER, &p);
  EXPECT_EQ(p, names);
}

// Every kind of primitive and image, with the depth test on, leaves the
// frame and the depth buffer as they were in both modes; the same calls in
// render mode draw.
TEST_P(Select, NeitherModeDraws) {
  GLuint names[64];
  GLfloat values[4096];
  glSelectBuffer(64, names);
  glFeedbackBuffer(4096, GL_4D_COLOR_TEXTURE, values);
  glEnable(GL_DEPTH_TEST);
  const GLubyte pixels[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  const GLubyte bits[8] = {0xC0, 0, 0, 0, 0xC0, 0, 0, 0};  // rows aligned to 4 bytes
  const auto draw = [&] {
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(-1.0f, 0.5f);
    glVertex2f(1.0f, 0.5f);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2f(0.5f, 0.5f);
    glEnd();
    glRasterPos2f(0.0f, 0.0f);
    glDrawPixels(2, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBitmap(2, 2, 0.0f, 0.0f, 0.0f, 0.0f, bits);
  };
  for (GLenum mode : {GL_SELECT, GL_FEEDBACK}) {
    glRenderMode(mode);
    draw();
    EXPECT_GT(glRenderMode(GL_RENDER), 0);
    EXPECT_EQ(count_not(0), 0) << grid();
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++) ASSERT_EQ(depth(x, y), 0) << x << "," << y;
  }
  draw();
  EXPECT_EQ(count_not(0), kSize * kSize);
}

// The exported lower-layer routines act only in their own mode: in render
// mode the caller's buffers stay untouched.
TEST_P(Select, LowerLayerRoutinesActOnlyInTheirMode) {
  GLuint names[8] = {};
  GLfloat values[16] = {};
  glSelectBuffer(8, names);
  glFeedbackBuffer(16, GL_2D, values);
  GLVertex v[3] = {};
  for (int i = 0; i < 3; i++) v[i].pc = V4{{i == 1 ? 0.5f : 0.0f, i == 2 ? 0.5f : 0.0f, 0.0f, 1.0f}};
  gl_draw_triangle_feedback(&v[0], &v[1], &v[2]);
  gl_draw_triangle_select(&v[0], &v[1], &v[2]);
  gl_add_feedback(static_cast<float>(GL_POINT_TOKEN), &v[0], nullptr, nullptr, 0.0f);
  gl_add_select(1, 2);
  for (GLfloat f : values) EXPECT_EQ(f, 0.0f);

  glRenderMode(GL_SELECT);
  gl_add_select(9, 4);
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_EQ(names[1], 4u);
  EXPECT_EQ(names[2], 9u);

  glRenderMode(GL_FEEDBACK);
  gl_add_feedback(static_cast<float>(GL_PASS_THROUGH_TOKEN), nullptr, nullptr, nullptr, 5.0f);
  gl_draw_triangle_feedback(&v[0], &v[1], &v[2]);
  EXPECT_EQ(glRenderMode(GL_RENDER), 2 + 2 + 3 * 2);
  EXPECT_EQ(values[0], static_cast<GLfloat>(GL_PASS_THROUGH_TOKEN));
  EXPECT_EQ(values[1], 5.0f);
  EXPECT_EQ(values[2], static_cast<GLfloat>(GL_POLYGON_TOKEN));
  EXPECT_EQ(values[3], 3.0f);
}

// --- Feedback ----------------------------------------------------------------

class Feedback : public Select {
 protected:
  // The window point of a normalised point, as the drawing path maps it:
  // the viewport transform, y from the bottom under OpenGL's conventions.
  std::vector<double> window(double x, double y, double z) const {
    const GLViewport &vp = gl_ctx.viewport;
    const double wy = y * vp.scale.v[1] + vp.trans.v[1];
    return {x * vp.scale.v[0] + vp.trans.v[0], opengl() ? kSize - wy : wy, (z + 1.0) / 2.0};
  }

  // The values of one vertex at normalised (x, y, z), w = 1, with the
  // colour and texture coordinates every vertex of the tests carries.
  std::vector<double> vertex(GLenum type, double x, double y, double z) const {
    std::vector<double> v = window(x, y, z);
    if (type == GL_2D) v.pop_back();
    if (type == GL_4D_COLOR_TEXTURE) v.push_back(1.0);
    if (type == GL_2D || type == GL_3D) return v;
    v.insert(v.end(), {0.25, 0.5, 0.75, 1.0});
    if (type != GL_3D_COLOR) v.insert(v.end(), {0.125, 0.375, 0.5, 1.0});
    return v;
  }
};

TEST_P(Feedback, TokensAndVerticesOfEveryType) {
  for (GLenum type : {GL_2D, GL_3D, GL_3D_COLOR, GL_3D_COLOR_TEXTURE, GL_4D_COLOR_TEXTURE}) {
    std::vector<GLfloat> buf(512, -99.0f);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), type, buf.data());
    EXPECT_EQ(glRenderMode(GL_FEEDBACK), 0);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glTexCoord4f(0.125f, 0.375f, 0.5f, 1.0f);
    glBegin(GL_POINTS);
    glVertex3f(0.5f, 0.25f, 0.5f);
    glEnd();
    glBegin(GL_LINE_STRIP);
    glVertex3f(-0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, 0.5f, -0.5f);
    glEnd();
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, -0.5f, 0.25f);
    glVertex3f(0.0f, 0.5f, 0.5f);
    // Cut by the plane x = 1 into a quadrilateral.
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(2.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    glEnd();
    glPassThrough(7.0f);
    const GLint written = glRenderMode(GL_RENDER);

    std::vector<double> expected;
    const auto token = [&](GLenum t) { expected.push_back(static_cast<double>(t)); };
    const auto add = [&](double x, double y, double z) {
      const std::vector<double> v = vertex(type, x, y, z);
      expected.insert(expected.end(), v.begin(), v.end());
    };
    token(GL_POINT_TOKEN);
    add(0.5, 0.25, 0.5);
    token(GL_LINE_RESET_TOKEN);
    add(-0.5, -0.5, 0.0);
    add(0.5, -0.5, 0.0);
    token(GL_LINE_TOKEN);
    add(0.5, -0.5, 0.0);
    add(0.5, 0.5, -0.5);
    token(GL_POLYGON_TOKEN);
    expected.push_back(3);
    add(-0.5, -0.5, 0.0);
    add(0.5, -0.5, 0.25);
    add(0.0, 0.5, 0.5);
    token(GL_POLYGON_TOKEN);
    expected.push_back(4);
    add(0.0, 0.0, 0.0);
    add(1.0, 0.0, 0.0);
    add(1.0, 0.5, 0.0);
    add(0.0, 1.0, 0.0);
    token(GL_PASS_THROUGH_TOKEN);
    expected.push_back(7.0);

    ASSERT_EQ(written, static_cast<GLint>(expected.size())) << "type 0x" << std::hex << type;
    for (size_t i = 0; i < expected.size(); i++)
      EXPECT_NEAR(buf[i], expected[i], 1e-4) << "type 0x" << std::hex << type << std::dec << ", value " << i;
    EXPECT_EQ(buf[expected.size()], -99.0f);
  }
}

// Lines of independent segments each start a stipple; outlined polygons
// give their edges as segments; images give the raster position, moved by
// the bitmaps before them.
TEST_P(Feedback, SegmentsOutlinesAndImages) {
  std::vector<GLfloat> buf(128, -99.0f);
  glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_2D, buf.data());
  glRenderMode(GL_FEEDBACK);
  glBegin(GL_LINES);
  for (float x : {-0.5f, 0.0f, 0.25f, 0.5f}) glVertex2f(x, 0.0f);
  glEnd();
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBegin(GL_TRIANGLES);
  glVertex2f(-0.5f, -0.5f);
  glVertex2f(0.5f, -0.5f);
  glVertex2f(0.0f, 0.5f);
  glEnd();
  glRasterPos2f(0.0f, 0.0f);
  const GLubyte bits[1] = {0x80};
  glBitmap(1, 1, 0.0f, 0.0f, 3.0f, 0.0f, bits);
  const GLubyte pixel[4] = {1, 2, 3, 4};
  glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  const GLint written = glRenderMode(GL_RENDER);

  const auto xy = [&](double x, double y) {
    const std::vector<double> w = window(x, y, 0.0);
    return std::vector<double>{w[0], w[1]};
  };
  GLfloat raster[4] = {};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
  const double rx = opengl() ? raster[0] : std::trunc(window(0, 0, 0)[0]);
  const double ry = opengl() ? raster[1] : std::trunc(window(0, 0, 0)[1]);
  const std::vector<std::vector<double>> expected = {{GL_LINE_RESET_TOKEN},
                                                     xy(-0.5, 0.0),
                                                     xy(0.0, 0.0),
                                                     {GL_LINE_RESET_TOKEN},
                                                     xy(0.25, 0.0),
                                                     xy(0.5, 0.0),
                                                     {GL_LINE_RESET_TOKEN},
                                                     xy(-0.5, -0.5),
                                                     xy(0.5, -0.5),
                                                     {GL_LINE_TOKEN},
                                                     xy(0.5, -0.5),
                                                     xy(0.0, 0.5),
                                                     {GL_LINE_TOKEN},
                                                     xy(0.0, 0.5),
                                                     xy(-0.5, -0.5),
                                                     {GL_BITMAP_TOKEN},
                                                     {rx - (opengl() ? 3 : 0), ry},
                                                     {GL_DRAW_PIXEL_TOKEN},
                                                     {rx + (opengl() ? 0 : 3), ry}};
  std::vector<double> flat;
  for (const auto &part : expected) flat.insert(flat.end(), part.begin(), part.end());
  ASSERT_EQ(written, static_cast<GLint>(flat.size()));
  for (size_t i = 0; i < flat.size(); i++) EXPECT_NEAR(buf[i], flat[i], 1e-4) << "value " << i;
}

// Window y grows upward under OpenGL's conventions and downward under the
// library's own: the top of the viewport is y = height or y = 0.
TEST_P(Feedback, WindowYFollowsTheConventions) {
  GLfloat buf[8] = {};
  glFeedbackBuffer(8, GL_2D, buf);
  glRenderMode(GL_FEEDBACK);
  glBegin(GL_POINTS);
  glVertex2f(-1.0f, 1.0f);
  glEnd();
  EXPECT_EQ(glRenderMode(GL_RENDER), 3);
  EXPECT_NEAR(buf[1], 0.0f, 0.5f);
  EXPECT_NEAR(buf[2], opengl() ? kSize : 0.0f, 0.5f);
}

TEST_P(Feedback, OverflowStopsAtTheEnd) {
  GLfloat buf[6] = {};
  buf[5] = 42.0f;  // guard
  glFeedbackBuffer(5, GL_3D, buf);
  glRenderMode(GL_FEEDBACK);
  glBegin(GL_POINTS);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(0.5f, 0.0f);
  glEnd();
  EXPECT_EQ(glRenderMode(GL_RENDER), -1);
  EXPECT_EQ(buf[4], static_cast<GLfloat>(GL_POINT_TOKEN));
  EXPECT_EQ(buf[5], 42.0f);
}

INSTANTIATE_TEST_SUITE_P(BothConventions, Select, ::testing::Values(Conventions::native, Conventions::opengl),
                         conventions_name);
INSTANTIATE_TEST_SUITE_P(BothConventions, Feedback, ::testing::Values(Conventions::native, Conventions::opengl),
                         conventions_name);

}  // namespace
