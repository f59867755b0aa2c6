// The system's GLU over Marbec: a program linked with -lGLU before the Marbec
// shared library gets GLU's matrices and quadrics drawn by Marbec, because
// GLU's calls (glMultMatrixd, glTranslated, glBegin, glNormal3f, ...) bind to
// the first library that defines them.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <marbec/zbuffer.h>

#include <vector>

namespace {

constexpr int size = 64;

class Glu : public ::testing::Test {
 protected:
  void SetUp() override {
    zb_ = ZB_open(size, size, ZB_MODE_RGBA, nullptr);
    ASSERT_NE(zb_, nullptr);
    glInit(zb_);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    glClose();
    ZB_close(zb_);
  }
  // Pixel (x, y), y counting from the top row.
  GLuint pixel(int x, int y) {
    frame_.resize(size * size);
    ZB_copyFrameBuffer(zb_, frame_.data(), size * 4);
    return frame_[static_cast<size_t>(y) * size + static_cast<size_t>(x)] & 0xFFFFFFu;
  }
  static std::vector<GLfloat> matrix(GLenum which) {
    std::vector<GLfloat> m(16);
    glGetFloatv(which, m.data());
    return m;
  }

  ZBuffer *zb_ = nullptr;
  std::vector<GLuint> frame_;
};

TEST_F(Glu, PerspectiveAndLookAtBuildTheirMatrices) {
  glMatrixMode(GL_PROJECTION);
  gluPerspective(90.0, 1.0, 1.0, 3.0);
  const auto p = matrix(GL_PROJECTION_MATRIX);
  EXPECT_NEAR(p[0], 1.0f, 1e-6f);
  EXPECT_NEAR(p[5], 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p[10], -2.0f);  // (far + near) / (near - far)
  EXPECT_FLOAT_EQ(p[11], -1.0f);
  EXPECT_FLOAT_EQ(p[14], -3.0f);  // 2 far near / (near - far)
  glMatrixMode(GL_MODELVIEW);
  gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  const auto m = matrix(GL_MODELVIEW_MATRIX);
  EXPECT_FLOAT_EQ(m[0], 1.0f);
  EXPECT_FLOAT_EQ(m[5], 1.0f);
  EXPECT_FLOAT_EQ(m[10], 1.0f);
  EXPECT_FLOAT_EQ(m[14], -5.0f);
}

TEST_F(Glu, Ortho2DRectangleCoversItsPixels) {
  glMatrixMode(GL_PROJECTION);
  gluOrtho2D(0.0, size, 0.0, size);
  glMatrixMode(GL_MODELVIEW);
  glColor3ub(255, 0, 0);
  glRecti(8, 8, 24, 40);                           // y counts up from the bottom row here
  EXPECT_EQ(pixel(16, size - 1 - 20), 0xFE0000u);  // full red is 0xFE in this frame buffer
  EXPECT_EQ(pixel(16, size - 1 - 4), 0u);
  EXPECT_EQ(pixel(30, size - 1 - 20), 0u);
  EXPECT_EQ(pixel(16, size - 1 - 44), 0u);
}

// Picking: a pick matrix around the rectangle selects it with its name;
// around empty space nothing is hit.  Nothing is drawn either way.
TEST_F(Glu, PickMatrixSelectsWhatLiesUnderThePick) {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  struct Case {
    double x, y;
    GLint hits;
  };
  for (const Case &c : {Case{16.0, 20.0, 1}, Case{50.0, 20.0, 0}}) {
    GLuint buf[8] = {};
    glSelectBuffer(8, buf);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(c.x, c.y, 4.0, 4.0, viewport);
    gluOrtho2D(0.0, size, 0.0, size);
    glMatrixMode(GL_MODELVIEW);
    glLoadName(7);
    glRecti(8, 8, 24, 40);
    ASSERT_EQ(glRenderMode(GL_RENDER), c.hits) << c.x;
    if (c.hits) {
      EXPECT_EQ(buf[0], 1u);
      EXPECT_NEAR(static_cast<double>(buf[1]), 2147483648.0, 1.0);  // z = 0 lies halfway to the far plane
      EXPECT_EQ(buf[2], buf[1]);
      EXPECT_EQ(buf[3], 7u);
    }
  }
  EXPECT_EQ(pixel(16, size - 1 - 20), 0u);
}

TEST_F(Glu, LitSphereIsRoundAndBrightestFacingTheLight) {
  glMatrixMode(GL_PROJECTION);
  gluPerspective(45.0, 1.0, 1.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  const GLfloat light[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // from the viewer
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  GLUquadric *q = gluNewQuadric();
  ASSERT_NE(q, nullptr);
  gluSphere(q, 1.0, 24, 16);
  gluDeleteQuadric(q);

  // Radius 1 at distance 5 under a 45 degree field: about 0.49 of the half
  // height, 15.7 pixels around the centre.
  const GLuint centre = pixel(32, 32);
  EXPECT_NE(centre, 0u);
  for (int d : {-12, 12}) {
    EXPECT_NE(pixel(32 + d, 32), 0u) << d;
    EXPECT_NE(pixel(32, 32 + d), 0u) << d;
    EXPECT_EQ(pixel(32 + d + (d > 0 ? 7 : -7), 32), 0u) << d;
    EXPECT_EQ(pixel(32, 32 + d + (d > 0 ? 7 : -7)), 0u) << d;
  }
  const GLuint rim = pixel(32 + 13, 32);
  EXPECT_GT(centre & 0xFFu, rim & 0xFFu) << "the centre faces the light, the rim turns away";
}

// GLU draws NURBS through the evaluators: glMap2f, glMapGrid2f, glEvalMesh2.
TEST_F(Glu, NurbsSurfaceCoversItsPatch) {
  GLfloat points[4][4][3];
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) {
      points[j][i][0] = -0.5f + i / 3.0f;
      points[j][i][1] = -0.5f + j / 3.0f;
      points[j][i][2] = (i == 1 || i == 2) && (j == 1 || j == 2) ? 0.3f : 0.0f;
    }
  GLfloat knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  glColor3f(0.0f, 1.0f, 0.0f);
  GLUnurbs *n = gluNewNurbsRenderer();
  ASSERT_NE(n, nullptr);
  gluBeginSurface(n);
  gluNurbsSurface(n, 8, knots, 8, knots, 4 * 3, 3, &points[0][0][0], 4, 4, GL_MAP2_VERTEX_3);
  gluEndSurface(n);
  gluDeleteNurbsRenderer(n);
  EXPECT_EQ(glIsEnabled(GL_MAP2_VERTEX_3), GL_FALSE) << "GLU restores the evaluator group it pushed";

  // The patch spans the middle half of the frame, 16 .. 47 on both axes.
  int covered = 0;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) covered += pixel(x, y) != 0;
  EXPECT_GT(covered, 28 * 28);
  EXPECT_LT(covered, 34 * 34);
  EXPECT_EQ(pixel(32, 32), 0x00FE00u);
  EXPECT_EQ(pixel(20, 44), 0x00FE00u);
  EXPECT_EQ(pixel(8, 32), 0u);
  EXPECT_EQ(pixel(32, 56), 0u);
}

}  // namespace
