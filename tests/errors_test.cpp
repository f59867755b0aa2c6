// OpenGL error codes: which calls raise which error, under both conventions,
// and that the first error sticks until glGetError reads it.
#include <functional>

#include "support/fixture.h"

namespace {

// Provokes OpenGL errors and reads back the code that each call leaves. A test lists ErrorCase
// entries, each a label, a call and the expected code, and expect_errors runs them in table order
// on the fixture's context. What one case leaves behind, such as a full stack, is still there for
// the next, so the order of a table can matter. Other tests skip the tables and look at the state
// after a refused or masked call, which is where the two conventions differ. The whole suite runs
// once under each of them.
struct ErrorCase {
  const char *what;
  std::function<void()> call;
  GLenum error;
};

// The test parameter goes to GLTest's constructor, so the conventions are chosen before a test
// body runs. The tables expect the same codes under both; tests whose outcome depends on the
// conventions ask GetParam() themselves.
class Errors : public mbctest::GLTest, public ::testing::WithParamInterface<mbc::Conventions> {
 protected:
  Errors() : GLTest(16, 16, GetParam()) {}

  // Runs each case on a context with no unread error and checks what it leaves.
  void expect_errors(const std::vector<ErrorCase> &cases) {
    for (const ErrorCase &k : cases) {
      // glGetError clears the code it returns, so reading until GL_NO_ERROR keeps an error from
      // the test's setup or an earlier case from being taken for this one's.
      while (glGetError() != GL_NO_ERROR) {
      }
      k.call();
      EXPECT_EQ(glGetError(), k.error) << k.what;
      // The second read also covers cases in which several calls fail: later errors must not queue
      // up behind the first.
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << k.what << ": read once, the error is gone";
    }
  }
};

// The underflow case has to come before the overflow case, which leaves the stack full, so that a
// glPopMatrix after it would succeed.
TEST_P(Errors, MatrixCommands) {
  expect_errors({
      {"glMatrixMode of an unknown mode", [] { glMatrixMode(GL_FOG); }, GL_INVALID_ENUM},
      {"glPopMatrix on the base matrix", [] { glPopMatrix(); }, GL_STACK_UNDERFLOW},
      {"glPushMatrix on a full stack",
       [] {
         // 64 pushes are meant to run past the stack's depth without naming it. Each push beyond
         // the limit fails again, yet a single error may be left to read.
         for (int k = 0; k < 64; k++) glPushMatrix();
       },
       GL_STACK_OVERFLOW},
      {"glFrustum with near 0", [] { glFrustum(-1, 1, -1, 1, 0, 10); }, GL_INVALID_VALUE},
      {"glFrustum with left = right", [] { glFrustum(1, 1, -1, 1, 1, 10); }, GL_INVALID_VALUE},
      {"glOrtho with near = far", [] { glOrtho(-1, 1, -1, 1, 2, 2); }, GL_INVALID_VALUE},
      {"a valid frustum", [] { glFrustum(-1, 1, -1, 1, 1, 10); }, GL_NO_ERROR},
  });
}

// Where stderr_of wraps a query, the text it captures is dropped: it keeps the library's message
// out of the test output, and the error code alone is checked.
TEST_P(Errors, ObjectQueriesOfUnknownNames) {
  GLfloat v[16];
  expect_errors({
      {"glGetLightfv of no light", [&] { mbctest::stderr_of([&] { glGetLightfv(GL_LIGHT0 + 99, GL_DIFFUSE, v); }); },
       GL_INVALID_ENUM},
      {"glGetMaterialfv of an unknown name",
       [&] { mbctest::stderr_of([&] { glGetMaterialfv(GL_FRONT, GL_POSITION, v); }); }, GL_INVALID_ENUM},
      {"glGetTexParameterfv of an unknown name",
       [&] { mbctest::stderr_of([&] { glGetTexParameterfv(GL_TEXTURE_2D, GL_FOG, v); }); }, GL_INVALID_ENUM},
      {"glGetLightfv of a known name", [&] { glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v); }, GL_NO_ERROR},
  });
}

TEST_P(Errors, DisplayLists) {
  expect_errors({
      {"glEndList with no list open", [] { glEndList(); }, GL_INVALID_OPERATION},
      {"glNewList of name 0",
       [] {
         // glEndList closes the list in case glNewList opened one after all, so that the next
         // cases are not compiled into it. If none was opened, glEndList fails too, with
         // GL_INVALID_OPERATION, but the first error is the one read.
         glNewList(0, GL_COMPILE);
         glEndList();
       },
       GL_INVALID_VALUE},
      {"glNewList of an unknown mode",
       [] {
         glNewList(3, GL_FILL);
         glEndList();
       },
       GL_INVALID_ENUM},
      {"glNewList inside a list",
       [] {
         // Two glEndList calls match the two glNewList calls, so no list stays open for the cases
         // below, whichever of the two were accepted.
         glNewList(3, GL_COMPILE);
         glNewList(4, GL_COMPILE);
         glEndList();
         glEndList();
       },
       GL_INVALID_OPERATION},
      {"glGenLists of a negative range", [] { glGenLists(-1); }, GL_INVALID_VALUE},
      {"glDeleteLists of a negative range", [] { glDeleteLists(1, -1); }, GL_INVALID_VALUE},
      {"glCallLists of a negative count", [] { glCallLists(-1, GL_UNSIGNED_BYTE, nullptr); }, GL_INVALID_VALUE},
      {"glCallLists of an unknown type",
       [] {
         const GLubyte names[1] = {1};
         mbctest::stderr_of([&] { glCallLists(1, GL_DOUBLE, names); });
       },
       GL_INVALID_ENUM},
      {"a list compiled and called",
       [] {
         glNewList(5, GL_COMPILE);
         glEndList();
         glCallList(5);
       },
       GL_NO_ERROR},
  });
}

// A negative count is an error while a count of 0 is a valid request to draw nothing. Index types
// must be unsigned, which makes GL_BYTE an unknown type here even though the indices themselves
// would fit it.
TEST_P(Errors, ArrayDrawing) {
  const GLubyte indices[3] = {0, 1, 2};
  expect_errors({
      {"glDrawArrays of a negative count", [] { glDrawArrays(GL_TRIANGLES, 0, -1); }, GL_INVALID_VALUE},
      {"glDrawArrays of no primitive", [] { glDrawArrays(GL_POLYGON + 1, 0, 3); }, GL_INVALID_ENUM},
      {"glDrawElements of a negative count", [&] { glDrawElements(GL_TRIANGLES, -1, GL_UNSIGNED_BYTE, indices); },
       GL_INVALID_VALUE},
      {"glDrawElements of a signed index type",
       [&] { mbctest::stderr_of([&] { glDrawElements(GL_TRIANGLES, 3, GL_BYTE, indices); }); }, GL_INVALID_ENUM},
      {"glDrawArrays of nothing", [] { glDrawArrays(GL_TRIANGLES, 0, 0); }, GL_NO_ERROR},
  });
}

TEST_P(Errors, StateCommands) {
  expect_errors({
      {"glShadeModel of an unknown model", [] { glShadeModel(GL_LINE); }, GL_INVALID_ENUM},
      {"glFrontFace of no winding", [] { glFrontFace(GL_FRONT); }, GL_INVALID_ENUM},
      {"glCullFace of no face", [] { glCullFace(GL_LEFT); }, GL_INVALID_ENUM},
      {"glPolygonMode of no face", [] { glPolygonMode(GL_LEFT, GL_LINE); }, GL_INVALID_ENUM},
      {"glPolygonMode of an unknown mode", [] { glPolygonMode(GL_FRONT, GL_SMOOTH); }, GL_INVALID_ENUM},
      {"glBlendFunc with a source colour as source", [] { glBlendFunc(GL_SRC_COLOR, GL_ONE); }, GL_INVALID_ENUM},
      {"glBlendFunc with saturate as destination", [] { glBlendFunc(GL_ONE, GL_SRC_ALPHA_SATURATE); }, GL_INVALID_ENUM},
      {"glBlendEquation of an unknown equation", [] { glBlendEquation(GL_ONE); }, GL_INVALID_ENUM},
      {"glPointSize of 0", [] { glPointSize(0); }, GL_INVALID_VALUE},
      {"valid state",
       [] {
         // GL_SRC_COLOR, refused as a source factor above, is valid as a destination factor, so
         // the check has to depend on which argument holds the value.
         glShadeModel(GL_FLAT);
         glCullFace(GL_FRONT);
         glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
         glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
         glBlendEquation(GL_FUNC_SUBTRACT);
         glPointSize(3);
       },
       GL_NO_ERROR},
  });
}

TEST_P(Errors, RefusedStateIsKeptOnlyUnderNativeConventions) {
  // Both values are refused: a point size must be above 0, and GL_LEFT is no face to cull. The
  // queries below then tell a kept old value, OpenGL's initial 1 and GL_BACK, from a stored new
  // one.
  glPointSize(-2);
  glCullFace(GL_LEFT);
  GLfloat size = 0;
  GLint face = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  glGetIntegerv(GL_CULL_FACE_MODE, &face);
  const bool opengl = GetParam() == mbc::Conventions::opengl;
  EXPECT_EQ(size, opengl ? 1.0f : -2.0f);
  EXPECT_EQ(face, opengl ? GL_BACK : GL_LEFT);
  glFrontFace(GL_FRONT);
  // The field holds 1 for clockwise and 0 for counter-clockwise, OpenGL's initial winding, so 0
  // means that the refused glFrontFace changed nothing.
  EXPECT_EQ(gl_ctx.current_front_face, opengl ? 0 : 1) << "natively any mode but GL_CCW is clockwise";
}

TEST_P(Errors, TextureObjects) {
  GLuint names[2] = {};
  expect_errors({
      {"glGenTextures of a negative count", [&] { glGenTextures(-1, names); }, GL_INVALID_VALUE},
      {"glDeleteTextures of a negative count", [&] { glDeleteTextures(-1, names); }, GL_INVALID_VALUE},
      {"glBindTexture of no texture target", [] { glBindTexture(GL_FOG, 3); }, GL_INVALID_ENUM},
      {"glCopyTexImage2D of a negative size", [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, -1, 4, 0); },
       GL_INVALID_VALUE},
      {"texture names made, bound and deleted",
       [&] {
         // names[0] is still bound when it is deleted; OpenGL allows that and goes back to texture
         // 0.
         glGenTextures(2, names);
         glBindTexture(GL_TEXTURE_2D, names[0]);
         glDeleteTextures(2, names);
       },
       GL_NO_ERROR},
  });
}

// One unknown bit makes the whole mask invalid, even beside a valid one. The stencil and
// accumulation bits are part of OpenGL's mask and must pass without an error.
TEST_P(Errors, ClearOfUnknownBuffers) {
  expect_errors({
      {"glClear of an unknown bit", [] { glClear(GL_COLOR_BUFFER_BIT | 0x8); }, GL_INVALID_VALUE},
      {"glClear of every buffer OpenGL names",
       [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT); },
       GL_NO_ERROR},
  });
}

// OpenGL's depth write mask keeps a clear off the depth buffer; the
// library's own clears write depth whatever the mask.
TEST_P(Errors, DepthMaskHoldsForClearsOnlyUnderOpenGLConventions) {
  glClearDepth(0.5);
  glDepthMask(GL_FALSE);
  // 1234 is a marker: a clear that reaches the depth buffer replaces it with the value for depth
  // 0.5.
  zb()->zbuf[0] = 1234;
  glClear(GL_DEPTH_BUFFER_BIT);
  // Comparing two booleans checks both directions at once: the marker must survive under OpenGL's
  // conventions and must be gone natively.
  EXPECT_EQ(zb()->zbuf[0] == 1234, GetParam() == mbc::Conventions::opengl);
}

// Server and client attributes have separate stacks. Each underflow case comes before the pushes
// that fill the same stack.
TEST_P(Errors, AttributeStacks) {
  expect_errors({
      {"glPopAttrib on an empty stack", [] { glPopAttrib(); }, GL_STACK_UNDERFLOW},
      {"glPopClientAttrib on an empty stack", [] { glPopClientAttrib(); }, GL_STACK_UNDERFLOW},
      {"glPushAttrib on a full stack",
       [] {
         // The <= makes one push more than the stack's depth, so from an empty stack the last push
         // is the one that overflows.
         for (int k = 0; k <= MAX_ATTRIB_STACK_DEPTH; k++) glPushAttrib(GL_ALL_ATTRIB_BITS);
       },
       GL_STACK_OVERFLOW},
      {"glPushClientAttrib on a full stack",
       [] {
         for (int k = 0; k <= MAX_CLIENT_ATTRIB_STACK_DEPTH; k++) glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
       },
       GL_STACK_OVERFLOW},
  });
}

TEST_P(Errors, BeginAndEnd) {
  expect_errors({
      {"glEnd without glBegin", [] { glEnd(); }, GL_INVALID_OPERATION},
      {"glBegin inside glBegin",
       [] {
         // One glEnd is enough, because glBegin does not nest: the second one is refused and the
         // first primitive stays open until the glEnd.
         glBegin(GL_POINTS);
         glBegin(GL_POINTS);
         glEnd();
       },
       GL_INVALID_OPERATION},
      {"glBegin of no primitive",
       [] {
         // When this glBegin is refused no primitive is open, so glEnd is an error as well;
         // GL_INVALID_ENUM came first and is the one reported.
         glBegin(GL_POLYGON + 1);
         glEnd();
       },
       GL_INVALID_ENUM},
      {"a matrix command between glBegin and glEnd",
       [] {
         glBegin(GL_TRIANGLES);
         glTranslatef(1, 0, 0);
         glEnd();
       },
       GL_INVALID_OPERATION},
      {"vertices, attributes, materials and lists between glBegin and glEnd",
       [] {
         // The calls here are among those OpenGL permits inside a primitive. No list 5 is compiled
         // in this test, and calling a name without a list is ignored without an error. A single
         // vertex makes no triangle, so nothing is drawn.
         const GLfloat red[4] = {1, 0, 0, 1};
         glBegin(GL_TRIANGLES);
         glColor3f(1, 1, 1);
         glNormal3f(0, 0, 1);
         glTexCoord2f(0, 0);
         glEdgeFlag(GL_TRUE);
         glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
         glCallList(5);
         glVertex2f(0, 0);
         glEnd();
       },
       GL_NO_ERROR},
  });
}

TEST_P(Errors, LightsAndMaterials) {
  // Static, so that the lambdas below can use it without capturing it.
  static const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1};
  // Limits are tested from both sides: a spot exponent of 128 passes and 129 fails. A cutoff may
  // lie from 0 to 90 or be exactly 180, so 91 fails although the larger 180 passes.
  expect_errors({
      {"a light number past the last light", [] { glLightfv(GL_LIGHT0 + 16, GL_DIFFUSE, grey); }, GL_INVALID_ENUM},
      {"an unknown light parameter", [] { glLightfv(GL_LIGHT0, GL_SHININESS, grey); }, GL_INVALID_ENUM},
      {"a spot exponent above 128", [] { glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 129); }, GL_INVALID_VALUE},
      {"a spot cutoff of 91", [] { glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 91); }, GL_INVALID_VALUE},
      {"a spot cutoff of 180", [] { glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180); }, GL_NO_ERROR},
      {"a negative attenuation", [] { glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, -1); }, GL_INVALID_VALUE},
      {"a shininess below 0", [] { glMaterialf(GL_FRONT, GL_SHININESS, -1); }, GL_INVALID_VALUE},
      {"a material of no face", [] { glMaterialfv(GL_LEFT, GL_DIFFUSE, grey); }, GL_INVALID_ENUM},
      {"an unknown material parameter", [] { glMaterialfv(GL_FRONT, GL_POSITION, grey); }, GL_INVALID_ENUM},
      {"colour material of an unknown parameter", [] { glColorMaterial(GL_FRONT, GL_SHININESS); }, GL_INVALID_ENUM},
      {"an unknown light-model parameter", [] { glLightModelfv(GL_SHININESS, grey); }, GL_INVALID_ENUM},
      {"valid values", [] { glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 128); }, GL_NO_ERROR},
  });
}

// OpenGL keeps a light's state when a value is refused; the library's own
// conventions store it as they always have.
TEST_P(Errors, RefusedLightValuesAreKeptOnlyUnderNativeConventions) {
  // 200 is above the limit of 128. Light 1 starts with exponent 0, which is what the query must
  // still answer where the value is refused.
  glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 200);
  GLfloat exponent = -1;
  glGetLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
  EXPECT_EQ(exponent, GetParam() == mbc::Conventions::opengl ? 0.0f : 200.0f);
}

// A command OpenGL refuses between glBegin and glEnd is ignored there; the
// library's own conventions run it.
TEST_P(Errors, CommandsInsideBeginRunOnlyUnderNativeConventions) {
  glBegin(GL_POINTS);
  glTranslatef(1, 2, 3);
  glEnd();
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // Matrices are answered column by column, so element 12 is the x translation: 1 if
  // glTranslatef(1, 2, 3) ran, 0 if the modelview matrix is still the identity.
  EXPECT_EQ(m[12], GetParam() == mbc::Conventions::opengl ? 0.0f : 1.0f);
}

TEST_P(Errors, InvalidFrustumKeepsTheMatrixOnlyUnderOpenGLConventions) {
  glMatrixMode(GL_PROJECTION);
  glFrustum(-1, 1, -1, 1, 0, 10);
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // A perspective matrix has -1 in element 11 and 0 in element 15, and near = 0 makes element 0
  // zero as well, so a frustum that was applied cannot pass for the identity.
  const bool identity = m[0] == 1 && m[5] == 1 && m[10] == 1 && m[15] == 1 && m[11] == 0;
  EXPECT_EQ(identity, GetParam() == mbc::Conventions::opengl);
}

INSTANTIATE_TEST_SUITE_P(BothConventions, Errors, ::testing::Values(mbc::Conventions::native, mbc::Conventions::opengl),
                         [](const auto &info) { return info.param == mbc::Conventions::opengl ? "OpenGL" : "Native"; });

}  // namespace
