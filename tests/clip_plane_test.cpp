// User clip planes under both conventions: each of the six cuts triangles,
// lines and points; the equation is taken through the model-view at the
// call; queries, errors and the transform group.
#include <vector>

#include "support/fixture.h"

namespace {

class ClipPlane : public mbctest::GLTest, public ::testing::WithParamInterface<mbc::Conventions> {
 protected:
  ClipPlane() : GLTest(64, 32, GetParam()) {}

  // The plane x >= 0 in object coordinates under a model-view moved by 0.5
  // along x: x >= 0.5 in eye and (identity projection) device coordinates.
  void keep_right_half_of_right_half(GLenum plane) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.5f, 0, 0);
    const GLdouble eq[4] = {1, 0, 0, 0};
    glClipPlane(plane, eq);
    glLoadIdentity();
    glEnable(plane);
  }

  // Whether every drawn pixel lies at or right of the cut (device x 0.5,
  // column 48) give or take one column, and how many were drawn.
  int drawn_right_of_cut() const {
    int n = 0;
    for (int y = 0; y < height_; y++) {
      for (int x = 0; x < width_; x++) {
        if (pixel(x, y) == 0) continue;
        EXPECT_GE(x, 47) << grid();
        n++;
      }
    }
    return n;
  }
};

TEST_P(ClipPlane, EachPlaneCutsTrianglesLinesAndPoints) {
  for (int k = 0; k < 6; k++) {
    const GLenum plane = GL_CLIP_PLANE0 + k;
    keep_right_half_of_right_half(plane);
    ASSERT_TRUE(glIsEnabled(plane));

    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    const int area = drawn_right_of_cut();
    EXPECT_GE(area, 14 * height_) << "plane " << k << grid();

    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    glBegin(GL_LINES);
    glVertex2f(-1, 0.1f);
    glVertex2f(1, 0.1f);
    glEnd();
    const int line = drawn_right_of_cut();
    EXPECT_GE(line, 14) << "plane " << k << grid();
    EXPECT_LE(line, 18) << "plane " << k << grid();

    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    glBegin(GL_POINTS);
    for (int x = 0; x < width_; x++) glVertex2f((x + 0.5f) / 32 - 1, 0.1f);
    glEnd();
    const int points = drawn_right_of_cut();
    EXPECT_GE(points, 15) << "plane " << k << grid();
    EXPECT_LE(points, 17) << "plane " << k << grid();

    glDisable(plane);
  }
  // None enabled: the whole line again.
  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glBegin(GL_LINES);
  glVertex2f(-1, 0.1f);
  glVertex2f(1, 0.1f);
  glEnd();
  EXPECT_GE(count_not(), width_ - 1);
}

// Two planes keep what both keep: here nothing.
TEST_P(ClipPlane, PlanesIntersect) {
  keep_right_half_of_right_half(GL_CLIP_PLANE2);
  const GLdouble left[4] = {-1, 0, 0, 0};  // x <= 0
  glClipPlane(GL_CLIP_PLANE4, left);
  glEnable(GL_CLIP_PLANE4);
  glBegin(GL_TRIANGLES);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(1, 1);
  glEnd();
  EXPECT_EQ(count_not(), 0) << grid();
}

TEST_P(ClipPlane, QueriesErrorsAndTheTransformGroup) {
  GLint max = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &max);
  EXPECT_EQ(max, 6);
  keep_right_half_of_right_half(GL_CLIP_PLANE1);
  GLdouble eq[4] = {};
  glGetClipPlane(GL_CLIP_PLANE1, eq);
  EXPECT_DOUBLE_EQ(eq[0], 1);
  EXPECT_DOUBLE_EQ(eq[1], 0);
  EXPECT_DOUBLE_EQ(eq[3], -0.5);

  glPushAttrib(GL_TRANSFORM_BIT);
  const GLdouble other[4] = {0, 1, 0, 2};
  glClipPlane(GL_CLIP_PLANE1, other);
  glDisable(GL_CLIP_PLANE1);
  glPopAttrib();
  EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE1));
  glGetClipPlane(GL_CLIP_PLANE1, eq);
  EXPECT_DOUBLE_EQ(eq[3], -0.5);

  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glClipPlane(GL_CLIP_PLANE0 + 6, other);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  glGetClipPlane(GL_LIGHT0, eq);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));

  glNewList(1, GL_COMPILE);
  glClipPlane(GL_CLIP_PLANE3, other);
  glEndList();
  glCallList(1);
  glGetClipPlane(GL_CLIP_PLANE3, eq);
  EXPECT_DOUBLE_EQ(eq[1], 1);
  EXPECT_DOUBLE_EQ(eq[3], 2);
}

INSTANTIATE_TEST_SUITE_P(BothConventions, ClipPlane,
                         ::testing::Values(mbc::Conventions::native, mbc::Conventions::opengl));

}  // namespace
