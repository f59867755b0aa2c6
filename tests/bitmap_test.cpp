// Bitmaps: placement by the raster position and origin, the raster
// colour and depth, the pixel-store layout, clipping and the raster move.
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

class Bitmaps : public mbctest::GLTest {
 protected:
  // Raster position (31, 31) in a 64 x 64 frame.
  void SetUp() override {
    GLTest::SetUp();
    glColor3f(1, 1, 1);
    glRasterPos2f(0, 0);
    ASSERT_EQ(gl_ctx.rasterpos.v[0], 31.0f);
    ASSERT_EQ(gl_ctx.rasterpos.v[1], 31.0f);
  }
  // The lit pixels as (column, row) pairs, row-major.
  std::vector<std::pair<int, int>> lit() const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++)
        if (pixel(x, y)) out.emplace_back(x, y);
    return out;
  }
};

using Pixels = std::vector<std::pair<int, int>>;

// The first byte row is the bottom row; the most significant bit is the
// leftmost pixel.  The origin moves the bitmap left by xorig and down by
// yorig from the raster position.
TEST_F(Bitmaps, BottomRowFirstLeftmostBitHighest) {
  const unsigned char rows[2] = {0xA0, 0x40};  // bottom: 1 0 1, top: 0 1 0
  glBitmap(3, 2, 0, 0, 0, 0, rows);
  EXPECT_EQ(lit(), (Pixels{{32, 30}, {31, 31}, {33, 31}})) << grid();

  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glBitmap(3, 2, 1, 2, 0, 0, rows);
  EXPECT_EQ(lit(), (Pixels{{31, 32}, {30, 33}, {32, 33}})) << grid();

  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glBitmap(3, 2, 0.5f, -0.5f, 0, 0, rows);  // floor(31 - 0.5) = 30; ceil(31 - 0.5) = 31
  EXPECT_EQ(lit(), (Pixels{{31, 30}, {30, 31}, {32, 31}})) << grid();
}

TEST_F(Bitmaps, RasterColourAndDepth) {
  glColor3f(1, 0, 0);
  glRasterPos3f(0, 0, 0.5f);
  glColor3f(0, 1, 0);  // after the raster position: not its colour
  const unsigned char one = 0x80;
  glBitmap(1, 1, 0, 0, 0, 0, &one);
  EXPECT_EQ(pixel(31, 31), 0xFE0000u);
  const uint16_t raster_depth = depth(31, 31);
  EXPECT_NE(raster_depth, 0);

  glEnable(GL_DEPTH_TEST);
  glColor3f(0, 0, 1);
  glRasterPos3f(0, 0, 0.9f);  // farther: fails against the stored depth
  glBitmap(1, 1, 0, 0, 0, 0, &one);
  EXPECT_EQ(pixel(31, 31), 0xFE0000u);
  glDepthMask(0);
  glRasterPos3f(0, 0, -0.5f);  // nearer: passes, depth kept
  glBitmap(1, 1, 0, 0, 0, 0, &one);
  EXPECT_EQ(pixel(31, 31), 0x0000FEu);
  EXPECT_EQ(depth(31, 31), raster_depth);
}

// A 10-bit row takes 2 bytes.  Alignment 4 pads it to 4; row length and
// skips pick bits out of a wider bitmap; LSB first reverses each byte.
TEST_F(Bitmaps, RowsFollowThePixelStore) {
  const unsigned char packed[4] = {0x80, 0x00, 0x00, 0x40};  // bottom: bit 0; top: bit 9
  glBitmap(10, 2, 0, 0, 0, 0, packed);
  EXPECT_EQ(lit(), (Pixels{{40, 30}, {31, 31}})) << grid();

  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const unsigned char padded[8] = {0x80, 0x00, 0xFF, 0xFF, 0x00, 0x40, 0xFF, 0xFF};
  glBitmap(10, 2, 0, 0, 0, 0, padded);
  EXPECT_EQ(lit(), (Pixels{{40, 30}, {31, 31}})) << grid();

  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 16);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
  const unsigned char wide[4] = {0xFF, 0xFF, 0x10, 0x00};  // row 1, bit 3 set
  glBitmap(2, 1, 0, 0, 0, 0, wide);
  EXPECT_EQ(lit(), (Pixels{{31, 31}})) << grid();

  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, 1);
  const unsigned char lsb = 0x01;
  glBitmap(2, 1, 0, 0, 0, 0, &lsb);
  EXPECT_EQ(lit(), (Pixels{{31, 31}})) << grid();
}

// A move without a bitmap is how programs step the raster position;
// positive y moves up, toward row 0.
TEST_F(Bitmaps, MovesTheRasterPositionOnlyWhenValid) {
  glBitmap(0, 0, 0, 0, 8.5f, 2, nullptr);
  EXPECT_EQ(gl_ctx.rasterpos.v[0], 39.5f);
  EXPECT_EQ(gl_ctx.rasterpos.v[1], 29.0f);
  const unsigned char one = 0x80;
  glBitmap(1, 1, 0, 0, 0, 0, &one);
  EXPECT_EQ(lit(), (Pixels{{39, 29}}));

  glBitmap(-1, 1, 0, 0, 5, 5, &one);  // refused whole
  EXPECT_EQ(gl_ctx.rasterpos.v[0], 39.5f);
  glRasterPos3f(0, 0, 2);  // outside the view volume: invalid
  glBitmap(1, 1, 0, 0, 5, 5, &one);
  EXPECT_EQ(gl_ctx.rasterpos.v[0], 39.5f);
  EXPECT_EQ(lit().size(), 1u);
}

// Only the bits that land on the frame are read and drawn, wherever the
// bitmap lies, however large it claims to be.
TEST_F(Bitmaps, ClippedToTheFrame) {
  std::vector<unsigned char> full(100 * 13, 0xFF);
  glBitmap(100, 100, 60, 60, 0, 0, full.data());  // columns -29 .. 70, rows -29 .. 70
  EXPECT_EQ(count_not(0), 64 * 64);
  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glBitmap(100, 100, -40, 0, 0, 0, full.data());  // starts right of the frame
  glBitmap(100, 100, 0, -40, 0, 0, full.data());  // starts below it
  glBitmap(100, 100, 1e30f, -1e30f, 0, 0, full.data());
  EXPECT_EQ(count_not(0), 0) << grid();
}

TEST_F(Bitmaps, ListsReplayTheDrawingAndTheMove) {
  const unsigned char glyph[2] = {0xC0, 0xC0};
  glNewList(1, GL_COMPILE);
  glBitmap(2, 2, 0, 0, 3, 0, glyph);
  glEndList();
  EXPECT_EQ(count_not(0), 0);
  glCallList(1);
  glCallList(1);
  EXPECT_EQ(lit(), (Pixels{{31, 30}, {32, 30}, {34, 30}, {35, 30}, {31, 31}, {32, 31}, {34, 31}, {35, 31}})) << grid();
}

}  // namespace
