// glDrawPixels in OpenGL's formats under both conventions, and where images
// and bitmaps land under OpenGL's: from the raster position's lower-left
// corner upward, with the raster position kept in window coordinates.
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

using mbc::Conventions;

std::string conventions_name(const ::testing::TestParamInfo<Conventions> &info) {
  return info.param == Conventions::opengl ? "opengl" : "native";
}

// Sets a valid raster position without going through the matrices: frame
// coordinates natively, window coordinates under OpenGL's conventions.
void place(float x, float y) {
  gl_ctx.rasterpos.v[0] = x;
  gl_ctx.rasterpos.v[1] = y;
  gl_ctx.rasterpos_zz = 0;
  gl_ctx.rasterposvalid = 1;
}

class DrawPixels : public mbctest::GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  DrawPixels() : GLTest(16, 12, GetParam()) {}
  bool opengl() const { return GetParam() == Conventions::opengl; }

  // A raster position from which a one-pixel image lands on frame pixel
  // (x, row): natively the image ends just above the raster row, under
  // OpenGL's conventions it starts at the raster position.
  void place_for(int x, int row) const {
    if (opengl()) {
      place(static_cast<float>(x), static_cast<float>(height_ - 1 - row));
    } else {
      place(static_cast<float>(x), static_cast<float>(row + 1));
    }
  }
};

TEST_P(DrawPixels, EachFormatAndTypeBecomesAFramePixel) {
  const float nan = std::nanf("");
  struct Case {
    GLenum format, type;
    std::vector<unsigned char> bytes;
    uint32_t pixel;
  };
  const auto of = [](const auto &values) {
    std::vector<unsigned char> b(sizeof values);
    std::memcpy(b.data(), &values, sizeof values);
    return b;
  };
  const Case cases[] = {
      {GL_RGB, GL_UNSIGNED_BYTE, {10, 20, 30}, 0x0A141E},
      {GL_BGR, GL_UNSIGNED_BYTE, {10, 20, 30}, 0x1E140A},
      {GL_RGBA, GL_UNSIGNED_BYTE, {1, 2, 3, 4}, 0x010203},
      {GL_BGRA, GL_UNSIGNED_BYTE, {1, 2, 3, 4}, 0x030201},
      {GL_LUMINANCE, GL_UNSIGNED_BYTE, {7}, 0x070707},
      {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, {7, 200}, 0x070707},
      {GL_RED, GL_UNSIGNED_BYTE, {9}, 0x090000},
      {GL_GREEN, GL_UNSIGNED_BYTE, {9}, 0x000900},
      {GL_BLUE, GL_UNSIGNED_BYTE, {9}, 0x000009},
      {GL_ALPHA, GL_UNSIGNED_BYTE, {9}, 0x000000},
      // round(255 c), clamped; NaN is 0
      {GL_RGB, GL_FLOAT, of(std::array<float, 3>{0.0f, 0.5f, 1.0f}), 0x0080FF},
      {GL_RGB, GL_FLOAT, of(std::array<float, 3>{-1.0f, 2.0f, nan}), 0x00FF00},
      {GL_LUMINANCE, GL_FLOAT, of(std::array<float, 1>{0.2f}), 0x333333},
      // unsigned: round(255 u / (2^b - 1)); signed: round(255 (2u + 1) / (2^b - 1)), at least 0
      {GL_RGB, GL_UNSIGNED_SHORT, of(std::array<GLushort, 3>{65535, 0x1010, 128}), 0xFF1000},
      {GL_RGB, GL_SHORT, of(std::array<GLshort, 3>{32767, -32768, 0}), 0xFF0000},
      {GL_RGB, GL_BYTE, of(std::array<GLbyte, 3>{127, -128, 0}), 0xFF0001},
      {GL_RGB, GL_UNSIGNED_INT, of(std::array<GLuint, 3>{0xFFFFFFFFu, 0x80000000u, 0}), 0xFF8000},
      {GL_RGB, GL_INT, of(std::array<GLint, 3>{INT_MAX, -1, 0}), 0xFF0000},
      // the library's own words, under both conventions
      {GL_RGB, GL_UNSIGNED_INT_8_8_8_8, of(std::array<GLuint, 1>{0x123456u}), 0x123456},
  };
  for (const Case &k : cases) {
    if (k.type == GL_UNSIGNED_INT && k.format == GL_RGB && !opengl()) continue;  // the words natively
    SCOPED_TRACE(testing::Message() << std::hex << k.format << " " << k.type);
    ZB_clear(zb(), 0, 0, 1, 0xFF0000, 0xFF0000, 0xFF0000);
    place_for(4, 5);
    glDrawPixels(1, 1, k.format, k.type, k.bytes.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(pixel(4, 5), k.pixel);
    EXPECT_EQ(count_not(0xFFFFFF), k.pixel == 0xFFFFFF ? 0 : 1) << grid(0xFFFFFF);
  }
  // GL_RGB of GL_UNSIGNED_INT: the library's words natively, three 32-bit
  // components under OpenGL's conventions.
  const GLuint words[3] = {0x123456u, 0xFFFFFFFFu, 0};
  place_for(4, 5);
  glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_INT, words);
  EXPECT_EQ(pixel(4, 5), opengl() ? 0x00FF00u : 0x123456u);
}

// The unpack parameters say where rows lie; the first row in memory is the
// top one natively, the bottom one under OpenGL's conventions.
TEST_P(DrawPixels, UnpackParametersAndRowOrder) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
  std::vector<unsigned char> image(16 * 3, 0xEE);  // rows of 15 bytes padded to 16
  for (int r = 0; r < 2; r++) {
    for (int i = 0; i < 3; i++) {
      unsigned char *p = &image[16 * (1 + r) + 3 * (1 + i)];
      p[0] = static_cast<unsigned char>(0x10 * (i + 1));
      p[1] = static_cast<unsigned char>(0x10 * (r + 1));
      p[2] = 0x99;
    }
  }
  place_for(6, 7);  // natively the two rows are 6 and 7; under OpenGL's 7 and 6
  glDrawPixels(3, 2, GL_RGB, GL_UNSIGNED_BYTE, image.data());
  for (int r = 0; r < 2; r++) {
    const int row = opengl() ? 7 - r : 6 + r;
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(pixel(6 + i, row), 0x10u * (i + 1) << 16 | 0x10u * (r + 1) << 8 | 0x99u) << i << "," << r << grid();
    }
  }
  EXPECT_EQ(count_not(), 6) << grid();
}

// Reading a rectangle and drawing it back where it came from gives the
// same frame, under both conventions' counting of rows.
TEST_P(DrawPixels, WhatIsReadDrawsBackInPlace) {
  for (int k = 0; k < width_ * height_; k++) zb()->pbuf[k] = static_cast<uint32_t>(k * 0x010305) & 0xFFFFFFu;
  const std::vector<uint32_t> before(zb()->pbuf, zb()->pbuf + width_ * height_);
  const int x = 3, y = 2, w = 7, h = 5;
  std::vector<unsigned char> image(static_cast<size_t>(w * h * 4));
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
  if (opengl()) {
    place(x, y);  // the lower-left corner, window y from the bottom
  } else {
    place(x, y + h);  // the image lies above the raster row, top row first
  }
  glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  for (int row = 0; row < height_; row++) {
    for (int col = 0; col < width_; col++) {
      const int wy = opengl() ? height_ - 1 - row : row;
      const bool inside = col >= x && col < x + w && wy >= y && wy < y + h;
      EXPECT_EQ(pixel(col, row), inside ? before[row * width_ + col] : 0u) << col << "," << row;
    }
  }
}

TEST_P(DrawPixels, RecordedWithFormatAndTypeAndRefusalsRaiseErrors) {
  unsigned char rgba[4] = {0x40, 0x50, 0x60, 0};
  place_for(2, 2);
  glNewList(1, GL_COMPILE);
  glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glDrawPixels(-1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glEndList();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  const std::vector<GLParam> w = mbctest::list_words(1);
  ASSERT_EQ(w.size(), 7u) << mbctest::list_text(1);
  EXPECT_EQ(w[0].op, OP_DrawPixelsFormat);
  EXPECT_EQ(w[1].i, 1);
  EXPECT_EQ(w[2].i, 1);
  EXPECT_EQ(w[3].i, GL_RGBA);
  EXPECT_EQ(w[4].i, GL_UNSIGNED_BYTE);
  EXPECT_EQ(w[5].p, static_cast<void *>(rgba));
  EXPECT_EQ(count_not(), 0) << "compiled only";
  rgba[0] = 0x41;  // the caller's memory is read at replay
  glCallList(1);
  EXPECT_EQ(pixel(2, 2), 0x415060u);

  struct Refusal {
    GLenum format, type, error;
  };
  const Refusal refusals[] = {{GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, GL_INVALID_OPERATION},
                              {0x1234, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
                              {GL_RGB, GL_DOUBLE, GL_INVALID_ENUM},
                              {GL_COLOR_INDEX, GL_UNSIGNED_BYTE, GL_NO_ERROR},  // valid, not drawn here
                              {GL_DEPTH_COMPONENT, GL_FLOAT, GL_NO_ERROR}};
  for (const Refusal &k : refusals) {
    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    EXPECT_NE(mbctest::stderr_of([&] { glDrawPixels(1, 1, k.format, k.type, rgba); }), "");
    EXPECT_EQ(glGetError(), k.error) << std::hex << k.format << " " << k.type;
    EXPECT_EQ(count_not(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(BothConventions, DrawPixels, ::testing::Values(Conventions::native, Conventions::opengl),
                         conventions_name);

// --- OpenGL's placement ------------------------------------------------------------

class OpenGLPlacement : public mbctest::GLTest {
 protected:
  OpenGLPlacement() : GLTest(16, 12, Conventions::opengl) {}
  // Frame pixel of window pixel (x, y).
  uint32_t at(int x, int y) const { return pixel(x, height_ - 1 - y); }
};

// Against a model: window pixel (k, j) takes source pixel (i, r) when its
// centre lies in the block from (x + i zx, y + r zy) to (x + (i + 1) zx,
// y + (r + 1) zy), lower edges included.
TEST_F(OpenGLPlacement, BlocksCoverThePixelCentresOfTheZoomedImage) {
  const uint32_t image[6] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13};  // 3 x 2, bottom row first
  struct Case {
    float x, y, zx, zy;
  };
  const Case cases[] = {{5, 4, 1, 1},   {5.6f, 4.4f, 1, 1}, {5.5f, 4.5f, 1, 1}, {2, 3, 2, 3},        {10, 10, -1, -2},
                        {-1, -1, 2, 2}, {14, 10, 1.5f, 1},  {3, 2, 0.5f, 0.5f}, {8, 6, -2.5f, 1.5f}, {4, 4, 0, 1}};
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.x << "," << k.y << " zoom " << k.zx << "," << k.zy);
    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    place(k.x, k.y);
    glPixelZoom(k.zx, k.zy);
    glDrawPixels(3, 2, GL_RGB, GL_UNSIGNED_INT_8_8_8_8, image);
    for (int j = 0; j < height_; j++) {
      for (int c = 0; c < width_; c++) {
        uint32_t want = 0;
        for (int r = 0; r < 2; r++) {
          for (int i = 0; i < 3; i++) {
            const double x0 = k.x + i * k.zx, x1 = k.x + (i + 1) * k.zx;
            const double y0 = k.y + r * k.zy, y1 = k.y + (r + 1) * k.zy;
            const double cx = c + 0.5, cy = j + 0.5;
            if (std::min(x0, x1) <= cx && cx < std::max(x0, x1) && std::min(y0, y1) <= cy && cy < std::max(y0, y1))
              want = image[r * 3 + i];
          }
        }
        EXPECT_EQ(at(c, j), want) << c << "," << j << grid();
      }
    }
  }
}

// The raster position starts valid at the window origin, and glRasterPos
// answers window coordinates with y from the bottom.
TEST_F(OpenGLPlacement, RasterPositionInWindowCoordinates) {
  const uint32_t one = 0xABCDEF;
  glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_INT_8_8_8_8, &one);
  EXPECT_EQ(at(0, 0), one) << "the initial raster position is the lower-left corner" << grid();

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width_, 0, height_, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glRasterPos2i(3, 5);
  GLfloat v[4] = {};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, v);
  // Within the viewport mapping's own rounding (half a pixel at most).
  EXPECT_NEAR(v[0], 3.0f, 0.5f);
  EXPECT_NEAR(v[1], 5.0f, 0.5f);
  EXPECT_NEAR(v[2], 0.5f, 1e-6f);  // z = 0 is halfway through the depth range
  EXPECT_EQ(v[3], 1.0f);
  ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
  glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_INT_8_8_8_8, &one);
  EXPECT_EQ(at(3, 5), one) << grid();
  EXPECT_EQ(count_not(), 1);
}

// A bitmap's bit (i, j) lands on window pixel (floor(x - xorig) + i,
// floor(y - yorig) + j); the raster position then moves up by ymove.
TEST_F(OpenGLPlacement, BitmapsGoUpFromTheRasterPosition) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLubyte bits[2] = {0x80, 0x40};  // row 0: bit 0; row 1: bit 1
  glColor3f(1, 1, 1);
  place(3.5f, 5.0f);
  glBitmap(8, 2, 0.0f, 1.5f, 10.0f, 2.0f, bits);
  EXPECT_NE(at(3, 3), 0u) << grid();
  EXPECT_NE(at(4, 4), 0u) << grid();
  EXPECT_EQ(count_not(), 2) << grid();
  GLfloat v[4] = {};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, v);
  EXPECT_EQ(v[0], 13.5f);
  EXPECT_EQ(v[1], 7.0f);
}

}  // namespace
