// Every integer, double and vector form of a command records exactly the
// words of its float form, after OpenGL's conversions: coordinates keep their
// value, integer colours and normals are scaled so that the largest value is
// 1.0 (and the most negative -1.0).
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "command/record.h"
#include "support/fixture.h"

namespace {

using Variants = mbctest::GLTest;

// The words that f compiles into a list, OP_EndList included.
std::vector<GLParam> recorded(const std::function<void()> &f) {
  // List 1 is reused for each recording, since compiling a name again replaces its old contents.
  // GL_COMPILE stores the commands without executing them, so a recorded case leaves the current
  // colour, matrices and lights as they were and the order of the cases does not matter. An f that
  // records nothing still yields one word, the end marker.
  glNewList(1, GL_COMPILE);
  f();
  glEndList();
  return mbctest::list_words(1);
}

// A vector argument of exactly the values given: a read past them is caught
// under the sanitizers.
template <typename T>
std::vector<T> vec(std::initializer_list<T> v) {
  // The list's length becomes the vector's size, so vec<GLint>({45}) owns exactly one element.
  // When the result is a temporary, as in the table below, it lives until the end of the full
  // expression: its data() is valid during the GL call it is passed to and must not be kept
  // afterwards.
  return std::vector<T>(v);
}

// Two closures that should compile to the same words. They are stored and not run when the table
// is built, because each has to be called between glNewList and glEndList.
struct Case {
  // The source text of the variant call, made by CASE. It is a string literal, so the pointer
  // stays valid for the whole run; it serves only to name the case in a failure.
  const char *variant;
  std::function<void()> call;
  // The expected words come from recording this call, not from constants written in the test, so a
  // change to the record layout needs no change here as long as both forms follow it.
  std::function<void()> float_form;
};

// The # operator takes the argument before macro expansion, so a failure prints INT_MAX and not
// its number. Commas are harmless only inside parentheses: the braces in vec<GLint>({5, 6}) would
// split the argument if the round brackets did not enclose them. The lambdas capture nothing, so a
// case can use only constants and names of namespace scope, such as step8.
#define CASE(variant_call, float_call)                      \
  {                                                         \
#variant_call, [] { variant_call; }, [] { float_call; } \
  }

// 1 / (2^b - 1): the step of a b-bit signed colour at 0, where (2c + 1) / (2^b - 1) is not a short fraction.
const float step8 = static_cast<float>(1.0 / 255.0);
// For a signed short of 0, (2 * 0 + 1) / 65535, about 0.000015: zero does not map to 0.0. The ends
// come out exact, 32767 giving 65535 / 65535 = 1 and -32768 giving -65535 / 65535 = -1.
const float step16 = static_cast<float>(1.0 / 65535.0);
// The quotient is formed in double and rounded to float once, because 4294967295 needs 32 bits and
// a float holds 24. The result is 2^-32.
const float step32 = static_cast<float>(1.0 / 4294967295.0);

// The arguments are picked so that the expected float is known exactly. 51 / 255 and 13107 / 65535
// are both 0.2, 0x80000000 / 4294967295 rounds to 0.5f, and INT_MAX as a coordinate rounds up to
// 2147483648.0f. A double beyond float's range, 1e300, is expected as infinity. For glOrtho the
// scales are 2 / 4 = 0.5 in x and y and -2 / 4 = -0.5 in z, and the translations in x and z are
// -(3 + -1) / 4 = -0.5 and -(5 + 1) / 4 = -1.5. A new variant needs only a new line here.
const Case cases[] = {
    // Vertices: every type and size, scalar and vector.
    CASE(glVertex2d(1.5, -2.25), glVertex2f(1.5f, -2.25f)),
    CASE(glVertex2i(3, -4), glVertex2f(3.0f, -4.0f)),
    CASE(glVertex2s(-7, 8), glVertex2f(-7.0f, 8.0f)),
    CASE(glVertex2dv(vec<GLdouble>({0.1, 0.2}).data()), glVertex2f(0.1f, 0.2f)),
    CASE(glVertex2fv(vec<GLfloat>({0.1f, 0.2f}).data()), glVertex2f(0.1f, 0.2f)),
    CASE(glVertex2iv(vec<GLint>({5, 6}).data()), glVertex2f(5.0f, 6.0f)),
    CASE(glVertex2sv(vec<GLshort>({5, 6}).data()), glVertex2f(5.0f, 6.0f)),
    CASE(glVertex3d(1e300, -1e300, 0.3), glVertex3f(INFINITY, -INFINITY, 0.3f)),
    CASE(glVertex3i(INT_MAX, 0, -1), glVertex3f(2147483648.0f, 0.0f, -1.0f)),
    CASE(glVertex3s(1, 2, 3), glVertex3f(1.0f, 2.0f, 3.0f)),
    CASE(glVertex3dv(vec<GLdouble>({1, 2, 3}).data()), glVertex3f(1.0f, 2.0f, 3.0f)),
    CASE(glVertex3iv(vec<GLint>({1, 2, 3}).data()), glVertex3f(1.0f, 2.0f, 3.0f)),
    CASE(glVertex3sv(vec<GLshort>({1, 2, 3}).data()), glVertex3fv(vec<GLfloat>({1, 2, 3}).data())),
    CASE(glVertex4d(1, 2, 3, 0.5), glVertex4f(1.0f, 2.0f, 3.0f, 0.5f)),
    CASE(glVertex4i(1, 2, 3, 4), glVertex4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glVertex4s(1, 2, 3, 4), glVertex4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glVertex4dv(vec<GLdouble>({1, 2, 3, 4}).data()), glVertex4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glVertex4fv(vec<GLfloat>({1, 2, 3, 4}).data()), glVertex4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glVertex4iv(vec<GLint>({1, 2, 3, 4}).data()), glVertex4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glVertex4sv(vec<GLshort>({1, 2, 3, 4}).data()), glVertex4f(1.0f, 2.0f, 3.0f, 4.0f)),

    // Colours: unsigned c / (2^b - 1), signed (2c + 1) / (2^b - 1), reals as they are.
    CASE(glColor3ub(255, 0, 51), glColor3f(1.0f, 0.0f, 0.2f)),
    CASE(glColor3b(127, -128, 0), glColor3f(1.0f, -1.0f, step8)),
    CASE(glColor3us(65535, 0, 13107), glColor3f(1.0f, 0.0f, 0.2f)),
    CASE(glColor3s(32767, -32768, 0), glColor3f(1.0f, -1.0f, step16)),
    CASE(glColor3ui(0xFFFFFFFFu, 0, 0x80000000u), glColor3f(1.0f, 0.0f, 0.5f)),
    CASE(glColor3i(INT_MAX, INT_MIN, 0), glColor3f(1.0f, -1.0f, step32)),
    CASE(glColor3d(0.25, 2.0, -0.5), glColor3f(0.25f, 2.0f, -0.5f)),
    CASE(glColor3ubv(vec<GLubyte>({0, 255, 51}).data()), glColor3f(0.0f, 1.0f, 0.2f)),
    CASE(glColor3bv(vec<GLbyte>({127, 127, -128}).data()), glColor3f(1.0f, 1.0f, -1.0f)),
    CASE(glColor3usv(vec<GLushort>({0, 65535, 0}).data()), glColor3f(0.0f, 1.0f, 0.0f)),
    CASE(glColor3sv(vec<GLshort>({32767, 32767, -32768}).data()), glColor3f(1.0f, 1.0f, -1.0f)),
    CASE(glColor3uiv(vec<GLuint>({0, 0xFFFFFFFFu, 0}).data()), glColor3f(0.0f, 1.0f, 0.0f)),
    CASE(glColor3iv(vec<GLint>({INT_MAX, INT_MIN, INT_MAX}).data()), glColor3f(1.0f, -1.0f, 1.0f)),
    CASE(glColor3dv(vec<GLdouble>({0.1, 0.2, 0.3}).data()), glColor3fv(vec<GLfloat>({0.1f, 0.2f, 0.3f}).data())),
    CASE(glColor4ub(255, 0, 51, 0), glColor4f(1.0f, 0.0f, 0.2f, 0.0f)),
    CASE(glColor4b(127, -128, 127, 0), glColor4f(1.0f, -1.0f, 1.0f, step8)),
    CASE(glColor4us(65535, 0, 0, 65535), glColor4f(1.0f, 0.0f, 0.0f, 1.0f)),
    CASE(glColor4s(32767, -32768, 32767, 0), glColor4f(1.0f, -1.0f, 1.0f, step16)),
    CASE(glColor4ui(0xFFFFFFFFu, 0, 0, 0x80000000u), glColor4f(1.0f, 0.0f, 0.0f, 0.5f)),
    CASE(glColor4i(INT_MAX, INT_MIN, 0, INT_MAX), glColor4f(1.0f, -1.0f, step32, 1.0f)),
    CASE(glColor4d(0.25, 0.5, 0.75, 1.0), glColor4f(0.25f, 0.5f, 0.75f, 1.0f)),
    CASE(glColor4ubv(vec<GLubyte>({255, 255, 0, 51}).data()), glColor4f(1.0f, 1.0f, 0.0f, 0.2f)),
    CASE(glColor4bv(vec<GLbyte>({127, -128, 127, -128}).data()), glColor4f(1.0f, -1.0f, 1.0f, -1.0f)),
    CASE(glColor4usv(vec<GLushort>({65535, 0, 65535, 0}).data()), glColor4f(1.0f, 0.0f, 1.0f, 0.0f)),
    CASE(glColor4sv(vec<GLshort>({-32768, 32767, -32768, 32767}).data()), glColor4f(-1.0f, 1.0f, -1.0f, 1.0f)),
    CASE(glColor4uiv(vec<GLuint>({0xFFFFFFFFu, 0, 0, 0}).data()), glColor4f(1.0f, 0.0f, 0.0f, 0.0f)),
    CASE(glColor4iv(vec<GLint>({INT_MAX, INT_MAX, INT_MIN, INT_MAX}).data()), glColor4f(1.0f, 1.0f, -1.0f, 1.0f)),
    CASE(glColor4dv(vec<GLdouble>({0.1, 0.2, 0.3, 0.4}).data()),
         glColor4fv(vec<GLfloat>({0.1f, 0.2f, 0.3f, 0.4f}).data())),

    // Normals: integers scaled as signed colours are.
    CASE(glNormal3b(127, -128, 0), glNormal3f(1.0f, -1.0f, step8)),
    CASE(glNormal3s(32767, -32768, 0), glNormal3f(1.0f, -1.0f, step16)),
    CASE(glNormal3i(INT_MAX, INT_MIN, 0), glNormal3f(1.0f, -1.0f, step32)),
    CASE(glNormal3d(0.6, 0.8, 0.0), glNormal3f(0.6f, 0.8f, 0.0f)),
    CASE(glNormal3bv(vec<GLbyte>({0, 127, -128}).data()), glNormal3f(step8, 1.0f, -1.0f)),
    CASE(glNormal3sv(vec<GLshort>({32767, 32767, 32767}).data()), glNormal3f(1.0f, 1.0f, 1.0f)),
    CASE(glNormal3iv(vec<GLint>({INT_MIN, INT_MIN, INT_MAX}).data()), glNormal3f(-1.0f, -1.0f, 1.0f)),
    CASE(glNormal3dv(vec<GLdouble>({0, 0, -1}).data()), glNormal3fv(vec<GLfloat>({0, 0, -1}).data())),

    // Texture coordinates: missing components are t = 0, r = 0, q = 1.
    CASE(glTexCoord1d(0.5), glTexCoord4f(0.5f, 0.0f, 0.0f, 1.0f)),
    CASE(glTexCoord1f(0.5f), glTexCoord4f(0.5f, 0.0f, 0.0f, 1.0f)),
    CASE(glTexCoord1i(2), glTexCoord4f(2.0f, 0.0f, 0.0f, 1.0f)),
    CASE(glTexCoord1s(-2), glTexCoord4f(-2.0f, 0.0f, 0.0f, 1.0f)),
    CASE(glTexCoord1dv(vec<GLdouble>({0.25}).data()), glTexCoord2f(0.25f, 0.0f)),
    CASE(glTexCoord1fv(vec<GLfloat>({0.25f}).data()), glTexCoord2f(0.25f, 0.0f)),
    CASE(glTexCoord1iv(vec<GLint>({3}).data()), glTexCoord2f(3.0f, 0.0f)),
    CASE(glTexCoord1sv(vec<GLshort>({3}).data()), glTexCoord2f(3.0f, 0.0f)),
    CASE(glTexCoord2d(0.1, 0.9), glTexCoord2f(0.1f, 0.9f)),
    CASE(glTexCoord2i(1, 2), glTexCoord2f(1.0f, 2.0f)),
    CASE(glTexCoord2s(1, 2), glTexCoord2f(1.0f, 2.0f)),
    CASE(glTexCoord2dv(vec<GLdouble>({0.1, 0.9}).data()), glTexCoord2fv(vec<GLfloat>({0.1f, 0.9f}).data())),
    CASE(glTexCoord2iv(vec<GLint>({1, 2}).data()), glTexCoord2f(1.0f, 2.0f)),
    CASE(glTexCoord2sv(vec<GLshort>({1, 2}).data()), glTexCoord2f(1.0f, 2.0f)),
    CASE(glTexCoord3d(1, 2, 3), glTexCoord4f(1.0f, 2.0f, 3.0f, 1.0f)),
    CASE(glTexCoord3f(1, 2, 3), glTexCoord4f(1.0f, 2.0f, 3.0f, 1.0f)),
    CASE(glTexCoord3i(1, 2, 3), glTexCoord4f(1.0f, 2.0f, 3.0f, 1.0f)),
    CASE(glTexCoord3s(1, 2, 3), glTexCoord4f(1.0f, 2.0f, 3.0f, 1.0f)),
    CASE(glTexCoord3dv(vec<GLdouble>({1, 2, 3}).data()), glTexCoord4f(1.0f, 2.0f, 3.0f, 1.0f)),
    CASE(glTexCoord3fv(vec<GLfloat>({1, 2, 3}).data()), glTexCoord4f(1.0f, 2.0f, 3.0f, 1.0f)),
    CASE(glTexCoord3iv(vec<GLint>({1, 2, 3}).data()), glTexCoord4f(1.0f, 2.0f, 3.0f, 1.0f)),
    CASE(glTexCoord3sv(vec<GLshort>({1, 2, 3}).data()), glTexCoord4f(1.0f, 2.0f, 3.0f, 1.0f)),
    CASE(glTexCoord4d(1, 2, 3, 4), glTexCoord4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glTexCoord4i(1, 2, 3, 4), glTexCoord4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glTexCoord4s(1, 2, 3, 4), glTexCoord4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glTexCoord4dv(vec<GLdouble>({1, 2, 3, 4}).data()), glTexCoord4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glTexCoord4fv(vec<GLfloat>({1, 2, 3, 4}).data()), glTexCoord4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glTexCoord4iv(vec<GLint>({1, 2, 3, 4}).data()), glTexCoord4f(1.0f, 2.0f, 3.0f, 4.0f)),
    CASE(glTexCoord4sv(vec<GLshort>({1, 2, 3, 4}).data()), glTexCoord4f(1.0f, 2.0f, 3.0f, 4.0f)),

    // Raster positions.
    CASE(glRasterPos2d(0.5, -0.5), glRasterPos2f(0.5f, -0.5f)),
    CASE(glRasterPos2i(3, 4), glRasterPos2f(3.0f, 4.0f)),
    CASE(glRasterPos2s(3, 4), glRasterPos2f(3.0f, 4.0f)),
    CASE(glRasterPos2dv(vec<GLdouble>({0.5, 1}).data()), glRasterPos2fv(vec<GLfloat>({0.5f, 1}).data())),
    CASE(glRasterPos2iv(vec<GLint>({3, 4}).data()), glRasterPos2f(3.0f, 4.0f)),
    CASE(glRasterPos2sv(vec<GLshort>({3, 4}).data()), glRasterPos2f(3.0f, 4.0f)),
    CASE(glRasterPos3d(1, 2, 0.5), glRasterPos3f(1.0f, 2.0f, 0.5f)),
    CASE(glRasterPos3i(1, 2, 3), glRasterPos3f(1.0f, 2.0f, 3.0f)),
    CASE(glRasterPos3s(1, 2, 3), glRasterPos3f(1.0f, 2.0f, 3.0f)),
    CASE(glRasterPos3dv(vec<GLdouble>({1, 2, 3}).data()), glRasterPos3fv(vec<GLfloat>({1, 2, 3}).data())),
    CASE(glRasterPos3iv(vec<GLint>({1, 2, 3}).data()), glRasterPos3f(1.0f, 2.0f, 3.0f)),
    CASE(glRasterPos3sv(vec<GLshort>({1, 2, 3}).data()), glRasterPos3f(1.0f, 2.0f, 3.0f)),
    CASE(glRasterPos4d(1, 2, 3, 2), glRasterPos4f(1.0f, 2.0f, 3.0f, 2.0f)),
    CASE(glRasterPos4i(1, 2, 3, 2), glRasterPos4f(1.0f, 2.0f, 3.0f, 2.0f)),
    CASE(glRasterPos4s(1, 2, 3, 2), glRasterPos4f(1.0f, 2.0f, 3.0f, 2.0f)),
    CASE(glRasterPos4dv(vec<GLdouble>({1, 2, 3, 2}).data()), glRasterPos4fv(vec<GLfloat>({1, 2, 3, 2}).data())),
    CASE(glRasterPos4iv(vec<GLint>({1, 2, 3, 2}).data()), glRasterPos4f(1.0f, 2.0f, 3.0f, 2.0f)),
    CASE(glRasterPos4sv(vec<GLshort>({1, 2, 3, 2}).data()), glRasterPos4f(1.0f, 2.0f, 3.0f, 2.0f)),

    // Rectangles and edge flags.
    CASE(glRectd(0.5, 1, 2, 3.25), glRectf(0.5f, 1.0f, 2.0f, 3.25f)),
    CASE(glRecti(-1, 1, 2, 3), glRectf(-1.0f, 1.0f, 2.0f, 3.0f)),
    CASE(glRects(-1, 1, 2, 3), glRectf(-1.0f, 1.0f, 2.0f, 3.0f)),
    CASE(glRectdv(vec<GLdouble>({0.5, 1}).data(), vec<GLdouble>({2, 3}).data()), glRectf(0.5f, 1.0f, 2.0f, 3.0f)),
    CASE(glRectfv(vec<GLfloat>({0.5f, 1}).data(), vec<GLfloat>({2, 3}).data()), glRectf(0.5f, 1.0f, 2.0f, 3.0f)),
    CASE(glRectiv(vec<GLint>({0, 1}).data(), vec<GLint>({2, 3}).data()), glRectf(0.0f, 1.0f, 2.0f, 3.0f)),
    CASE(glRectsv(vec<GLshort>({0, 1}).data(), vec<GLshort>({2, 3}).data()), glRectf(0.0f, 1.0f, 2.0f, 3.0f)),
    CASE(glEdgeFlagv(vec<GLboolean>({GL_FALSE}).data()), glEdgeFlag(GL_FALSE)),

    // Matrices.
    CASE(glRotated(30, 0, 0.6, 0.8), glRotatef(30.0f, 0.0f, 0.6f, 0.8f)),
    CASE(glTranslated(0.1, -2, 3), glTranslatef(0.1f, -2.0f, 3.0f)),
    CASE(glScaled(2, 0.5, -1), glScalef(2.0f, 0.5f, -1.0f)),
    CASE(glLoadMatrixd(vec<GLdouble>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0.1, 0.2, 0.3, 1}).data()),
         glLoadMatrixf(vec<GLfloat>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0.1f, 0.2f, 0.3f, 1}).data())),
    CASE(glMultMatrixd(vec<GLdouble>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0.1, 0.2, 0.3, 1}).data()),
         glMultMatrixf(vec<GLfloat>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0.1f, 0.2f, 0.3f, 1}).data())),
    // The orthographic volume x in -1 .. 3, y in -2 .. 2, z in -1 .. -5 maps onto the unit cube
    // (y, centred, translates by -(2 + -2) / 4, which is -0).
    CASE(glOrtho(-1, 3, -2, 2, 1, 5),
         glMultMatrixf(vec<GLfloat>({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.5f, 0, -0.5f, -0.0f, -1.5f, 1}).data())),

    // Lights and materials: integer colours scaled, everything else as it is.
    CASE(glLighti(GL_LIGHT0, GL_SPOT_EXPONENT, 3), glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 3.0f)),
    CASE(glLightiv(GL_LIGHT1, GL_DIFFUSE, vec<GLint>({INT_MAX, 0, INT_MAX, INT_MIN}).data()),
         glLightfv(GL_LIGHT1, GL_DIFFUSE, vec<GLfloat>({1.0f, step32, 1.0f, -1.0f}).data())),
    CASE(glLightiv(GL_LIGHT1, GL_POSITION, vec<GLint>({1, 2, 3, 0}).data()),
         glLightfv(GL_LIGHT1, GL_POSITION, vec<GLfloat>({1, 2, 3, 0}).data())),
    CASE(glLightiv(GL_LIGHT2, GL_SPOT_DIRECTION, vec<GLint>({0, 0, -1}).data()),
         glLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, vec<GLfloat>({0, 0, -1}).data())),
    CASE(glLightiv(GL_LIGHT2, GL_SPOT_CUTOFF, vec<GLint>({45}).data()), glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 45.0f)),
    CASE(glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f),
         glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, vec<GLfloat>({1.0f}).data())),
    CASE(glLightModeliv(GL_LIGHT_MODEL_AMBIENT, vec<GLint>({INT_MAX, 0, INT_MIN, INT_MAX}).data()),
         glLightModelfv(GL_LIGHT_MODEL_AMBIENT, vec<GLfloat>({1.0f, step32, -1.0f, 1.0f}).data())),
    CASE(glLightModeliv(GL_LIGHT_MODEL_LOCAL_VIEWER, vec<GLint>({1}).data()),
         glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1)),
    CASE(glMateriali(GL_FRONT, GL_SHININESS, 20), glMaterialf(GL_FRONT, GL_SHININESS, 20.0f)),
    CASE(glMaterialiv(GL_BACK, GL_SHININESS, vec<GLint>({64}).data()), glMaterialf(GL_BACK, GL_SHININESS, 64.0f)),
    CASE(glMaterialiv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, vec<GLint>({INT_MAX, 0, 0, INT_MAX}).data()),
         glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, vec<GLfloat>({1.0f, step32, step32, 1.0f}).data())),
    CASE(glMaterialiv(GL_FRONT, GL_COLOR_INDEXES, vec<GLint>({1, 2, 3}).data()),
         glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, vec<GLfloat>({1, 2, 3}).data())),
};

// Each case is recorded twice, float form first, and the two word sequences are compared in length
// and then word by word.
TEST_F(Variants, EachFormRecordsItsFloatFormsWords) {
  for (const Case &k : cases) {
    // This is a copy of the list's words, so recording the variant into the same list next does
    // not disturb it.
    const auto want = recorded(k.float_form);
    const auto got = recorded(k.call);
    // One word would be the end marker alone. Without this check two forms that both recorded
    // nothing would count as equal. A failed ASSERT ends the test, so the cases after it are not
    // run.
    ASSERT_GT(want.size(), 1u) << k.variant;
    // The lengths must agree before the loop below, which indexes got by the size of want.
    ASSERT_EQ(got.size(), want.size()) << k.variant;
    // Words are compared as bits and not as floats, so 0.0f and -0.0f differ; this is why the
    // glOrtho case spells out -0.0f. A mismatch does not stop the loop, and a failure thus shows
    // which of the words are wrong.
    for (size_t w = 0; w < want.size(); w++)
      EXPECT_EQ(std::memcmp(&got[w], &want[w], sizeof(GLParam)), 0)
          << k.variant << ": word " << w << " of " << mbc::format_record(want.data());
  }
}

// The matrix divides by right - left, top - bottom and far - near. Each call makes one of these
// zero and keeps the other two at 1, so each axis is tested by itself. A size of 1 means that only
// the end marker was recorded and no matrix multiplication.
TEST_F(Variants, AnEmptyOrthographicVolumeChangesNothing) {
  // Left and right are both 1, so the width is 0.
  EXPECT_EQ(recorded([] { glOrtho(1, 1, 0, 1, 0, 1); }).size(), 1u);
  // Bottom and top are both 2, so the height is 0.
  EXPECT_EQ(recorded([] { glOrtho(0, 1, 2, 2, 0, 1); }).size(), 1u);
  // Near and far are both 3, so the depth is 0.
  EXPECT_EQ(recorded([] { glOrtho(0, 1, 0, 1, 3, 3); }).size(), 1u);
}

// The float vector forms read exactly the values their parameter has.
TEST_F(Variants, VectorLightingParametersReadOnlyTheirValues) {
  // A spot direction has three components, unlike a light's position, which has four; a fourth
  // read would run past this block. The vectors are named here because the pointers are used in
  // later statements.
  const auto dir = vec<GLfloat>({0, 0, -1});
  // One value serves three parameters: 5 is within 0 to 128, the range OpenGL allows for both the
  // spot exponent and the shininess, and being nonzero it also switches two-sided lighting on.
  const auto one = vec<GLfloat>({5});
  // Colour indexes come as three values, for ambient, diffuse and specular, not as the four of a
  // colour.
  const auto idx = vec<GLfloat>({1, 2, 3});
  // No list is open, so these calls execute at once and their effect can be read from the context
  // below.
  glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, dir.data());
  glLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, one.data());
  glMaterialfv(GL_FRONT, GL_SHININESS, one.data());
  // The colour indexes and the two-side switch have no expectation of their own below; these two
  // calls are here for what they read.
  glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, idx.data());
  glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, one.data());
  EXPECT_EQ(gl_ctx.lights[0].spot_direction.v[2], -1.0f);
  EXPECT_EQ(gl_ctx.lights[0].spot_exponent, 5.0f);
  // materials[0] is the front face, the one that GL_FRONT set above.
  EXPECT_EQ(gl_ctx.materials[0].shininess, 5.0f);
}

// A single-value form given a parameter of several values (a colour, a
// position, a direction, a plane) raises GL_INVALID_ENUM, changes nothing
// and records nothing; glLightModelf once read four floats from its one.
TEST_F(Variants, SingleValueFormsRefuseParametersOfSeveralValues) {
  // A single closure is enough here: a refused call has no second form to match, only an error and
  // an unchanged context.
  struct Call {
    const char *what;
    std::function<void()> call;
  };
  // These names are all valid in the vector forms, so what is refused is the pairing with a single
  // value, not an unknown name. Both float and integer forms appear, and glTexGen has its double
  // form too.
  const Call refused[] = {
      {"glLightf ambient", [] { glLightf(GL_LIGHT0, GL_AMBIENT, 0.5f); }},
      {"glLightf diffuse", [] { glLightf(GL_LIGHT0, GL_DIFFUSE, 0.5f); }},
      {"glLightf specular", [] { glLightf(GL_LIGHT0, GL_SPECULAR, 0.5f); }},
      {"glLightf position", [] { glLightf(GL_LIGHT0, GL_POSITION, 0.5f); }},
      {"glLighti spot direction", [] { glLighti(GL_LIGHT1, GL_SPOT_DIRECTION, 1); }},
      {"glMaterialf ambient", [] { glMaterialf(GL_FRONT, GL_AMBIENT, 0.5f); }},
      {"glMaterialf ambient and diffuse", [] { glMaterialf(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, 0.5f); }},
      {"glMaterialf emission", [] { glMaterialf(GL_FRONT, GL_EMISSION, 0.5f); }},
      {"glMateriali specular", [] { glMateriali(GL_BACK, GL_SPECULAR, 1); }},
      {"glMateriali colour indexes", [] { glMateriali(GL_FRONT, GL_COLOR_INDEXES, 1); }},
      {"glLightModelf ambient", [] { glLightModelf(GL_LIGHT_MODEL_AMBIENT, 0.5f); }},
      {"glLightModeli ambient", [] { glLightModeli(GL_LIGHT_MODEL_AMBIENT, 1); }},
      {"glTexParameterf border colour", [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 0.5f); }},
      {"glTexParameteri border colour", [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 1); }},
      {"glTexEnvf colour", [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 0.5f); }},
      {"glTexEnvi colour", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 1); }},
      {"glFogf colour", [] { glFogf(GL_FOG_COLOR, 0.5f); }},
      {"glFogi colour", [] { glFogi(GL_FOG_COLOR, 1); }},
      {"glTexGenf object plane", [] { glTexGenf(GL_S, GL_OBJECT_PLANE, 1); }},
      {"glTexGend eye plane", [] { glTexGend(GL_T, GL_EYE_PLANE, 1); }},
      {"glTexGeni object plane", [] { glTexGeni(GL_R, GL_OBJECT_PLANE, 1); }},
  };
  // Room for a byte copy of the whole context, allocated once and refilled for each call.
  // Comparing raw bytes covers fields added to the context later without a change here.
  std::vector<unsigned char> before(sizeof(GLContext));
  for (const Call &k : refused) {
    // The copy is taken anew on each pass because the recording at the end of the previous pass
    // may itself have altered the context.
    std::memcpy(before.data(), &gl_ctx, sizeof(GLContext));
    // With no list open the call executes immediately, and the error it raises is read next.
    mbctest::stderr_of(k.call);
    // Reading the error also resets it. That has to come before the comparison below, so that the
    // error state is again what it was when the copy was taken.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << k.what;
    EXPECT_EQ(std::memcmp(before.data(), &gl_ctx, sizeof(GLContext)), 0) << k.what;
    // The same call is now made while a list is being compiled, and one word means the list holds
    // only its end marker. This must follow the comparison, since compiling a list is a change of
    // its own.
    EXPECT_EQ(recorded([&] { mbctest::stderr_of(k.call); }).size(), 1u) << k.what;
    // Drops an error raised during the recording. Left pending, it would be returned on the next
    // pass, where the same GL_INVALID_ENUM is expected, and an entry that raised nothing would
    // pass.
    glGetError();
  }
  // Their parameters of one value stay accepted.
  const Call accepted[] = {
      {"glLightf spot exponent", [] { glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 2); }},
      {"glMateriali shininess", [] { glMateriali(GL_FRONT, GL_SHININESS, 9); }},
      {"glLightModelf two side", [] { glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1); }},
      {"glTexParameteri wrap", [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT); }},
      {"glTexEnvf mode", [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); }},
      {"glFogi mode", [] { glFogi(GL_FOG_MODE, GL_LINEAR); }},
      {"glTexGeni mode", [] { glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP); }},
  };
  // These calls execute for real, one after another on the same context, and their effects add up
  // for the checks after the loop.
  for (const Call &k : accepted) {
    mbctest::stderr_of(k.call);
    // The refused calls left no error pending, so one found here belongs to this entry; reading it
    // clears it for the next.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << k.what;
  }
  // Three of the seven accepted calls are followed into the context; for the other four the
  // missing error is the whole check. The integer 2 passed to glLightf arrives as 2.0.
  EXPECT_EQ(gl_ctx.lights[0].spot_exponent, 2.0f);
  // Set through glMateriali: a shininess is taken as it is, so 9 becomes 9.0 and is not scaled as
  // an integer colour would be.
  EXPECT_EQ(gl_ctx.materials[0].shininess, 9.0f);
  // The parameter is a switch, so the check asks only for a nonzero value and does not depend on
  // how the float 1 is stored.
  EXPECT_NE(gl_ctx.light_model_two_side, 0);
}

}  // namespace
