// The boolean, double and pointer state queries, glIsEnabled, and the light,
// material and texture queries.
#include <array>
#include <climits>
#include <vector>

#include "support/fixture.h"

namespace {

using mbctest::stderr_of;
using ObjectQueries = mbctest::GLTest;

// Relies on the state a fresh context starts with: GL_LIGHT0, GL_DEPTH_TEST and the other
// capabilities expected off below are never touched here.
TEST_F(ObjectQueries, BooleanAndDoubleQueriesConvertTheStateAnswers) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT1);
  glEnable(GL_COLOR_MATERIAL);
  glEnableClientState(GL_NORMAL_ARRAY);
  glDepthMask(GL_FALSE);
  glTranslated(1.5, -2, 0.25);
  glColor4f(0.5f, 0.25f, 0.0f, 1.0f);

  for (GLenum on : std::initializer_list<GLenum>{GL_LIGHTING, GL_LIGHT1, GL_COLOR_MATERIAL, GL_NORMAL_ARRAY})
    EXPECT_EQ(glIsEnabled(on), GL_TRUE) << std::hex << on;
  // The unknown name 0x1234 must read as disabled too, just like a known capability that is off.
  for (GLenum off : std::initializer_list<GLenum>{GL_LIGHT0, GL_DEPTH_TEST, GL_FOG, GL_STENCIL_TEST, GL_TEXTURE_GEN_S,
                                                  GL_VERTEX_ARRAY, 0x1234})
    EXPECT_EQ(glIsEnabled(off), GL_FALSE) << std::hex << off;

  std::array<GLboolean, 6> b;
  // 7 is neither GL_TRUE nor GL_FALSE, so an element the query did not write stays recognisable.
  b.fill(7);
  glGetBooleanv(GL_DEPTH_WRITEMASK, b.data());
  EXPECT_EQ(b[0], GL_FALSE);
  EXPECT_EQ(b[1], 7) << "one value only";
  glGetBooleanv(GL_CURRENT_COLOR, b.data());
  // Any non-zero component becomes 1: 0.5 and 0.25 are not truncated to 0. The last two elements
  // show that only four were written.
  EXPECT_EQ((std::array<GLboolean, 6>{1, 1, 0, 1, 7, 7}), b);

  // Sixteen matrix elements plus one guard, d[16], which must keep its -9.
  std::array<GLdouble, 17> d;
  d.fill(-9.0);
  glGetDoublev(GL_MODELVIEW_MATRIX, d.data());
  // Matrices are returned column by column, so the translation sits in elements 12 to 14.
  EXPECT_EQ(d[12], 1.5);
  EXPECT_EQ(d[13], -2.0);
  EXPECT_EQ(d[14], 0.25);
  EXPECT_EQ(d[15], 1.0);
  EXPECT_EQ(d[16], -9.0);
  glGetDoublev(GL_VIEWPORT, d.data());
  EXPECT_EQ(d[2], zb()->xsize);
  EXPECT_EQ(d[3], zb()->ysize);
  EXPECT_EQ(d[4], 0.0) << "the matrix's value stays past the four";
  glGetDoublev(GL_CURRENT_COLOR, d.data());
  EXPECT_EQ(d[1], 0.25);

  // Both arrays are refilled because earlier answers would hide whether a rejected query wrote
  // anything.
  d.fill(-9.0);
  b.fill(7);
  const std::string said = stderr_of([&] {
    glGetDoublev(0x1234, d.data());
    glGetBooleanv(0x1234, b.data());
  });
  EXPECT_NE(said.find("glGetDoublev"), std::string::npos);
  EXPECT_NE(said.find("glGetBooleanv"), std::string::npos);
  EXPECT_EQ(d[0], -9.0);
  EXPECT_EQ(b[0], 7);
}

TEST_F(ObjectQueries, PointersOfTheClientArrays) {
  float data[8] = {};
  glVertexPointer(3, GL_FLOAT, 0, data);
  glTexCoordPointer(2, GL_FLOAT, 0, data + 2);
  // The variable's own address is neither null nor inside data, so a null answer and an untouched
  // p can be told apart.
  GLvoid *p = &p;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &p);
  EXPECT_EQ(p, data);
  glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &p);
  EXPECT_EQ(p, data + 2);
  glGetPointerv(GL_COLOR_ARRAY_POINTER, &p);
  EXPECT_EQ(p, nullptr);
  p = &p;
  glGetPointerv(GL_FEEDBACK_BUFFER_POINTER, &p);
  EXPECT_EQ(p, nullptr);
  p = &p;
  // GL_VERTEX_ARRAY names the enable switch, not a pointer, so the query must complain and leave p
  // alone.
  EXPECT_NE(stderr_of([&] { glGetPointerv(GL_VERTEX_ARRAY, &p); }), "");
  EXPECT_EQ(p, &p);
}

TEST_F(ObjectQueries, LightsAndMaterialsAsFloatsAndIntegers) {
  const GLfloat diffuse[4] = {1.0f, 0.5f, 0.0f, 2.0f};  // stored clamped
  const GLfloat position[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse);
  // Must come before the position is set, since the modelview matrix is applied at that moment:
  // (0, 0, 1) becomes (3, 0, 1).
  glTranslatef(3.0f, 0.0f, 0.0f);
  glLightfv(GL_LIGHT2, GL_POSITION, position);  // reported in eye coordinates
  glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 45.6f);

  GLfloat f[5] = {9, 9, 9, 9, 9};
  glGetLightfv(GL_LIGHT2, GL_DIFFUSE, f);
  EXPECT_EQ((std::vector<GLfloat>(f, f + 5)), (std::vector<GLfloat>{1.0f, 0.5f, 0.0f, 1.0f, 9}));
  glGetLightfv(GL_LIGHT2, GL_POSITION, f);
  EXPECT_EQ((std::vector<GLfloat>(f, f + 4)), (std::vector<GLfloat>{3.0f, 0.0f, 1.0f, 1.0f}));
  GLint i[5] = {9, 9, 9, 9, 9};
  glGetLightiv(GL_LIGHT2, GL_DIFFUSE, i);
  // Colours are scaled so that 1.0 maps to the largest integer, whereas the cutoff below is only
  // rounded, 45.6 to 46.
  EXPECT_EQ(i[0], INT_MAX);
  EXPECT_EQ(i[1], 1073741823);  // (2^32 - 1) * 0.5 - 1) / 2, rounded
  EXPECT_EQ(i[2], 0);
  EXPECT_EQ(i[4], 9);
  glGetLightiv(GL_LIGHT2, GL_SPOT_CUTOFF, i);
  EXPECT_EQ(i[0], 46);
  glGetLightiv(GL_LIGHT2, GL_SPOT_DIRECTION, i);
  // A direction has three components; the fourth element is still the diffuse alpha from the
  // earlier query, 1.0 scaled to INT_MAX.
  EXPECT_EQ((std::vector<GLint>(i, i + 4)), (std::vector<GLint>{0, 0, -1, INT_MAX}));

  // Different values on the two faces show that each keeps its own shininess.
  glMaterialf(GL_BACK, GL_SHININESS, 12.5f);
  glMateriali(GL_FRONT, GL_SHININESS, 30);
  glGetMaterialfv(GL_BACK, GL_SHININESS, f);
  EXPECT_EQ(f[0], 12.5f);
  glGetMaterialiv(GL_FRONT, GL_SHININESS, i);
  EXPECT_EQ(i[0], 30);
  glGetMaterialiv(GL_FRONT, GL_EMISSION, i);  // initially 0, 0, 0, 1
  EXPECT_EQ(i[0], 0);
  EXPECT_EQ(i[3], INT_MAX);

  f[0] = 9;
  const std::string said = stderr_of([&] {
    glGetLightfv(GL_LIGHT0 + 16, GL_DIFFUSE, f);
    // A query needs one face, so GL_FRONT_AND_BACK is refused although setters accept it.
    glGetMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, f);
  });
  EXPECT_NE(said.find("glGetLightfv"), std::string::npos);
  EXPECT_NE(said.find("glGetMaterialfv"), std::string::npos);
  EXPECT_EQ(f[0], 9);
}

TEST_F(ObjectQueries, TexturesDescribeTheOneStoredImage) {
  GLint i = -1;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &i);
  EXPECT_EQ(i, GL_MODULATE);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &i);
  EXPECT_EQ(i, GL_NEAREST);
  GLfloat f = -1;
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &f);
  EXPECT_EQ(f, static_cast<GLfloat>(GL_REPEAT));

  glBindTexture(GL_TEXTURE_2D, 1);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &i);
  EXPECT_EQ(i, 0) << "nothing loaded yet";
  std::vector<unsigned char> rgb(256 * 256 * 3);
  // The k / 768 term adds the row number. Without it all rows would be equal, because a row
  // advances k * 7 by 5376, a multiple of 256, and a mix-up of rows would go unnoticed.
  for (size_t k = 0; k < rgb.size(); k++) rgb[k] = static_cast<unsigned char>(k * 7 + k / 768);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &i);
  EXPECT_EQ(i, 256);
  glGetTexLevelParameterfv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &f);
  EXPECT_EQ(f, 256.0f);
  // The image was loaded with the component count 3, which is reported as GL_RGB.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &i);
  EXPECT_EQ(i, GL_RGB);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &i);
  EXPECT_EQ(i, 0) << "only level 0 exists";

  // The extra last byte catches a write past the end of the image.
  std::vector<unsigned char> back(rgb.size() + 1, 0xAB);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
  EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), back.begin()));
  EXPECT_EQ(back.back(), 0xAB);
  std::vector<unsigned char> rgba(256 * 256 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Texel 300 is column 44 of row 1, so this also covers stepping past the first row. Alpha is
  // filled with 0xFF, as the source had none.
  EXPECT_EQ(rgba[4 * 300 + 0], rgb[3 * 300 + 0]);
  EXPECT_EQ(rgba[4 * 300 + 2], rgb[3 * 300 + 2]);
  EXPECT_EQ(rgba[4 * 300 + 3], 0xFF);
  back.assign(back.size(), 0xAB);
  EXPECT_NE(stderr_of([&] { glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_DOUBLE, back.data()); }), "");
  EXPECT_EQ(back[0], 0xAB);
}

}  // namespace
