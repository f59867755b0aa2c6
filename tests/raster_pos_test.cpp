// The raster position and pixel rectangles.
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "support/fixture.h"

namespace {

using Pixels = mbctest::GLTest;

// Sets a valid raster position without going through the matrices.
void place(float x, float y, int zz = 0) {
  // Only x, y, the depth and the valid flag are set; rastervertex keeps whatever it held.
  gl_ctx.rasterpos.v[0] = x;
  gl_ctx.rasterpos.v[1] = y;
  // zz is in the units of the depth buffer, with the 14 fraction bits already dropped: place(0, 1,
  // 99) competes with stored depths as 99.
  gl_ctx.rasterpos_zz = zz;
  gl_ctx.rasterposvalid = 1;
}

void draw(int w, int h, const uint32_t *p) { glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_INT, p); }

void expect_pc(float x, float y, float z, float w) {
  EXPECT_EQ(gl_ctx.rastervertex.pc.v[0], x);
  EXPECT_EQ(gl_ctx.rastervertex.pc.v[1], y);
  EXPECT_EQ(gl_ctx.rastervertex.pc.v[2], z);
  EXPECT_EQ(gl_ctx.rastervertex.pc.v[3], w);
}

// The position starts out invalid, and glDrawPixels must then draw nothing even though the size,
// format and data are good.
TEST_F(Pixels, NothingWithoutARasterPosition) {
  const uint32_t p[4] = {1, 2, 3, 4};
  EXPECT_EQ(gl_ctx.rasterposvalid, 0);
  draw(2, 2, p);
  EXPECT_EQ(count_not(), 0);
}

// At zoom 1, source row r lands in frame row ry - h + r, so with ry = 20 and h = 2 the rows are 18
// and 19, and row 20 itself stays empty.
TEST_F(Pixels, ImageEndsJustAboveTheRasterRow) {
  const uint32_t p[4] = {0xA0, 0xA1, 0xA2, 0xA3};
  place(10, 20);
  draw(2, 2, p);
  EXPECT_EQ(pixel(10, 18), 0xA0u);
  EXPECT_EQ(pixel(11, 18), 0xA1u);
  EXPECT_EQ(pixel(10, 19), 0xA2u);
  EXPECT_EQ(pixel(11, 19), 0xA3u);
  EXPECT_EQ(count_not(), 4);

  // Clears the colours only. Without it the four pixels of the first draw would satisfy the count
  // for the second type as well.
  ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
  glDrawPixels(2, 2, GL_RGB, GL_UNSIGNED_INT_8_8_8_8, p);
  EXPECT_EQ(count_not(), 4);
}

TEST_F(Pixels, ZoomTwoMakesBlocks) {
  const uint32_t p[4] = {0xA0, 0xA1, 0xA2, 0xA3};
  place(10, 20);
  glPixelZoom(2, 2);
  draw(2, 2, p);
  // Source row r covers frame rows ry - 2(h - r) - 1 and ry - 2(h - r).
  for (int y = 15; y <= 18; y++) {
    for (int x = 10; x <= 13; x++) {
      const int r = y <= 16 ? 0 : 1, i = x <= 11 ? 0 : 1;
      EXPECT_EQ(pixel(x, y), p[r * 2 + i]) << x << "," << y;
    }
  }
  // Four source pixels of 2 x 2 make 16, so nothing lies outside the loop's square. Row 19, which
  // zoom 1 would fill, stays empty.
  EXPECT_EQ(count_not(), 16);
}

TEST_F(Pixels, ZoomHalfKeepsTheTruncatedSurvivors) {
  uint32_t p[16];
  // Each source pixel gets its own nonzero value, so a frame pixel tells which source pixel was
  // written last.
  for (int k = 0; k < 16; k++) p[k] = 0x100 + k;
  place(10, 20);
  glPixelZoom(0.5f, 0.5f);
  draw(4, 4, p);
  // Rows: only source rows 0 and 2 start a block (frame rows 18 and 19);
  // columns 1 and 3 overwrite 0 and 2 (frame columns 10 and 11).
  EXPECT_EQ(pixel(10, 18), p[1]);
  // Columns start at 10 + i * 0.5 truncated, that is 10, 10, 11, 11, and the later column wins:
  // p[3] over p[2] here. The next row down comes from source row 2, hence 2 * 4 + 1 = 9.
  EXPECT_EQ(pixel(11, 18), p[3]);
  EXPECT_EQ(pixel(10, 19), p[9]);
  EXPECT_EQ(pixel(11, 19), p[11]);
  EXPECT_EQ(count_not(), 4);
}

TEST_F(Pixels, ZeroAndNegativeZoomDrawNothing) {
  const uint32_t p[4] = {1, 2, 3, 4};
  place(30, 30);
  for (auto [zx, zy] : {std::pair{0.0f, 1.0f},
                        {1.0f, 0.0f},
                        {-1.0f, -1.0f},
                        {1.0f, -1.0f},
                        {-1.0f, 1.0f},
                        {-2.0f, 3.0f},
                        {NAN, 1.0f},
                        {1.0f, NAN}}) {
    glPixelZoom(zx, zy);
    // The zoom is stored unchanged even when nothing can be drawn with it. NaN never equals itself
    // and needs its own check.
    EXPECT_TRUE(gl_ctx.pzoomx == zx || (std::isnan(zx) && std::isnan(gl_ctx.pzoomx)));
    draw(2, 2, p);
    EXPECT_EQ(count_not(), 0) << zx << " " << zy;
  }
}

TEST_F(Pixels, PartlyOutsideIsDrawnInsideOnly) {
  std::vector<uint32_t> p(10 * 10, 7);
  for (auto [x, y] : {std::pair{-5.0f, 5.0f}, {60.0f, 30.0f}, {30.0f, 70.0f}, {-4.0f, 68.0f}}) {
    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    place(x, y);
    draw(10, 10, p.data());
    int want = 0;
    // Counts the part of the 10 x 10 square inside the frame. At (-5, 5) rows and columns both run
    // from -5 to 4, leaving 5 * 5 = 25; at (60, 30) columns 60 to 63 and ten rows leave 40.
    for (int fy = static_cast<int>(y) - 10; fy < y; fy++)
      for (int fx = static_cast<int>(x); fx < x + 10; fx++) want += fx >= 0 && fx < 64 && fy >= 0 && fy < 64;
    EXPECT_EQ(count_not(), want) << x << "," << y;
  }
}

TEST_F(Pixels, DepthTestAndWriteUseTheRasterDepth) {
  const uint32_t p[3] = {5, 6, 7};
  zb()->depth_test = 1;
  zb()->depth_write = 1;
  zb()->zbuf[0 * 64 + 1] = 100;  // nearer than the raster depth: kept
  zb()->zbuf[0 * 64 + 2] = 99;   // equal: drawn
  // One source row at raster row 1 fills frame row 0, where the columns meet an untouched depth, a
  // nearer one and an equal one.
  place(0, 1, 99);
  draw(3, 1, p);
  EXPECT_EQ(pixel(0, 0), 5u);
  EXPECT_EQ(pixel(1, 0), 0u);
  EXPECT_EQ(pixel(2, 0), 7u);
  EXPECT_EQ(depth(0, 0), 99);
  EXPECT_EQ(depth(1, 0), 100);
  EXPECT_EQ(depth(2, 0), 99);

  zb()->depth_test = 0;
  zb()->depth_write = 0;
  // Depth 3 would lose against the stored 100, so pixel (1, 0) shows that the test is off, and its
  // unchanged depth that writing is off.
  place(0, 1, 3);
  draw(3, 1, p);
  EXPECT_EQ(pixel(1, 0), 6u);
  EXPECT_EQ(depth(1, 0), 100);
}

TEST_F(Pixels, HugePositionsAndZoomsStayInsideTheFrame) {
  const uint32_t p = 9;
  // One block from column -1e9 to 1e9 and from row 1e9 down to row 0 (exclusive).
  place(-1e9f, 2e9f);
  glPixelZoom(2e9f, 1e9f);
  draw(1, 1, &p);
  for (int x = 0; x < 64; x++) {
    EXPECT_EQ(pixel(x, 0), 0u);
    for (int y = 1; y < 64; y++) ASSERT_EQ(pixel(x, y), 9u) << x << "," << y;
  }
  ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
  // 3e38 and infinity lie outside the int range, where a plain C++ conversion from float is
  // undefined, and 2.1e9 lies close to its end. Each case must leave the frame empty, so one count
  // after the loop covers them.
  for (auto [x, y, zx, zy] : {std::tuple{3e38f, 3e38f, 1.0f, 1.0f},
                              {-3e38f, 10.0f, 3e38f, 3e38f},
                              {10.0f, 10.0f, INFINITY, INFINITY},
                              {10.0f, 10.0f, -INFINITY, -INFINITY},
                              {2.1e9f, -2.1e9f, 1e-30f, 1e-30f}}) {
    place(x, y);
    glPixelZoom(zx, zy);
    std::vector<uint32_t> big(1000 * 100, 9);
    draw(1000, 100, big.data());
  }
  EXPECT_EQ(count_not(), 0);
  // The first column's block spans the frame; the rest start past its edge.
  place(0, 40);
  // Column i starts at i * 1e7, which passes the int range from i = 215 on. The 100 rows run from
  // -60 to 39, so 40 of them show.
  glPixelZoom(1e7f, 1.0f);
  std::vector<uint32_t> wide(10000 * 100, 9);
  draw(10000, 100, wide.data());
  EXPECT_EQ(count_not(), 64 * 40);
}

TEST_F(Pixels, NullDataDrawsNothing) {
  // The position is valid, so only the null pointer can stop the drawing.
  place(10, 10);
  draw(4, 4, nullptr);
  EXPECT_EQ(count_not(), 0);
}

TEST_F(Pixels, WrongTypeOrFormatWarnsAndRecordsNothing) {
  const uint32_t p[1] = {1};
  place(10, 10);
  glNewList(1, GL_COMPILE_AND_EXECUTE);
  const std::string type_msg = mbctest::stderr_of([&] { glDrawPixels(1, 1, GL_RGBA, GL_DOUBLE, p); });
  const std::string format_msg = mbctest::stderr_of([&] { glDrawPixels(1, 1, 0x1234, GL_UNSIGNED_INT, p); });
  glEndList();
  EXPECT_EQ(type_msg,
            "*WARNING* ERROR: Incorrect type for glDrawPixels. It MUST be GL_UNSIGNED_INT or "
            "GL_UNSIGNED_INT_8_8_8_8, A R G B!\n");
  EXPECT_EQ(format_msg, "*WARNING* ERROR: Incorrect format for glDrawPixels.\n");
  EXPECT_EQ(mbctest::list_words(1).size(), 1u);  // only the end of the list
  EXPECT_EQ(count_not(), 0);
}

TEST_F(Pixels, RecordedRectangleReadsTheCallerMemoryAtReplay) {
  uint32_t p[1] = {1};
  place(5, 5);
  glNewList(1, GL_COMPILE);
  draw(1, 1, p);
  glEndList();
  EXPECT_EQ(count_not(), 0);
  // The list holds the pointer and not the pixels, so the replay shows 0x77, and the memory must
  // stay alive until the last replay. Standard OpenGL copies the pixels when the list is compiled.
  p[0] = 0x77;
  glCallList(1);
  EXPECT_EQ(pixel(5, 4), 0x77u);
}

// --- Raster position through the matrices ------------------------------------------

using RasterPos = mbctest::GLTest;

// Window coordinates of the 64 x 64 viewport: scale and translation 31.75
// (y flipped), depth 536870912 * -z + 536879104 with 14 fraction bits.
TEST_F(RasterPos, IdentityMatricesPlaceThePointThroughTheViewport) {
  glRasterPos3f(0.5f, -0.5f, 0.25f);
  EXPECT_EQ(gl_ctx.rasterposvalid, 1);
  EXPECT_EQ(gl_ctx.rasterpos.v[0], 47.0f);  // 0.5 * 31.75 + 31.75 = 47.625
  // y is flipped: 0.5 * 31.75 + 31.75 = 47.625, truncated like x.
  EXPECT_EQ(gl_ctx.rasterpos.v[1], 47.0f);
  // The sum is 402661376, which gives 24576 once the 14 fraction bits are shifted out.
  EXPECT_EQ(gl_ctx.rasterpos_zz, static_cast<int>(-0.25f * 536870912.0f + 536879104.0f) >> 14);
  expect_pc(0.5f, -0.5f, 0.25f, 1.0f);
  EXPECT_EQ(gl_ctx.rastervertex.ec.v[0], 0.5f);
  EXPECT_EQ(gl_ctx.rastervertex.ec.v[2], 0.25f);

  glRasterPos4f(0.5f, -0.5f, 0.25f, 2.0f);  // w takes no part
  EXPECT_EQ(gl_ctx.rasterpos.v[0], 47.0f);
  EXPECT_EQ(gl_ctx.rastervertex.pc.v[3], 1.0f);
  glRasterPos2fv(std::array<float, 2>{-1.0f, 1.0f}.data());
  EXPECT_EQ(gl_ctx.rasterpos.v[0], 0.0f);
  EXPECT_EQ(gl_ctx.rasterpos.v[1], 0.0f);
}

TEST_F(RasterPos, ContainmentBoundIsIncluded) {
  const float edge = static_cast<float>(1.0 * 1.00001);
  glRasterPos2f(edge, 0);
  EXPECT_EQ(gl_ctx.rasterposvalid, 1);
  // 1.00001 * 31.75 + 31.75 is just over 63.5, so a point on the bound still falls in the last
  // column.
  EXPECT_EQ(gl_ctx.rasterpos.v[0], 63.0f);
  glRasterPos3f(0, 0, -edge);
  EXPECT_EQ(gl_ctx.rasterposvalid, 1);
  const float x = gl_ctx.rasterpos.v[0];
  // An x of 0.25 would move the position to column 39, so the unchanged 31 proves that a rejected
  // call writes no window position.
  glRasterPos2f(0.25f, std::nextafter(edge, 2.0f));
  EXPECT_EQ(gl_ctx.rasterposvalid, 0);
  EXPECT_EQ(gl_ctx.rasterpos.v[0], x);  // the old position stays
  expect_pc(0, 0, -edge, 1);
  for (float bad : {NAN, INFINITY, -3.0f}) {
    // Makes the position valid again, so that each bad value has to invalidate it by itself.
    glRasterPos2f(0, 0);
    glRasterPos3f(0, bad, 0);
    EXPECT_EQ(gl_ctx.rasterposvalid, 0) << bad;
  }
}

TEST_F(RasterPos, ClipWOfZeroOrNaNIsInvalid) {
  const float zero_w[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};  // column-major: row 3 all zero
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(zero_w);
  // With w = 0 the bounds shrink to 0, and the point (0, 0, 0) still lies within them. Containment
  // alone would let it through to a division by zero.
  glRasterPos3f(0, 0, 0);
  EXPECT_EQ(gl_ctx.rasterposvalid, 0);
  const float nan_w[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, NAN};
  glLoadMatrixf(nan_w);
  glRasterPos3f(0, 0, 0);
  EXPECT_EQ(gl_ctx.rasterposvalid, 0);
  const uint32_t p = 1;
  glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_INT, &p);
  EXPECT_EQ(count_not(), 0);
}

// The raster position sees the matrices as they are at the call, with no
// glBegin in between, lighting on or off.
TEST_F(RasterPos, FollowsMatrixChangesWithoutABegin) {
  for (bool lit : {false, true}) {
    if (lit) glEnable(GL_LIGHTING);
    glLoadIdentity();
    glRasterPos2f(0, 0);
    EXPECT_EQ(gl_ctx.rasterpos.v[0], 31.0f);
    glTranslatef(0.5f, 0, 0);
    glRasterPos2f(0, 0);
    EXPECT_EQ(gl_ctx.rasterpos.v[0], 47.0f) << lit;
    EXPECT_EQ(gl_ctx.rastervertex.ec.v[0], 0.5f) << lit;
    glMatrixMode(GL_PROJECTION);
    glScalef(0.5f, 1, 1);
    glMatrixMode(GL_MODELVIEW);
    glRasterPos2f(0, 0);
    EXPECT_EQ(gl_ctx.rasterpos.v[0], 39.0f) << lit;  // 0.25 * 31.75 + 31.75 = 39.6875
    // The loop's first glLoadIdentity resets the modelview matrix only. If the projection scale
    // stayed, the lit round would get 39 where it expects 47.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
  }
}

TEST_F(RasterPos, PerspectiveDivideAndDepth) {
  glMatrixMode(GL_PROJECTION);
  glFrustum(-1, 1, -1, 1, 1, 3);
  glMatrixMode(GL_MODELVIEW);
  glRasterPos3f(1, 0, -2);  // clip (1, 0, 1, 2): window x 0.5 * 31.75 + 31.75, depth z / w = 0.5
  EXPECT_EQ(gl_ctx.rasterposvalid, 1);
  expect_pc(1, 0, 1, 2);
  EXPECT_EQ(gl_ctx.rasterpos.v[0], 47.0f);
  EXPECT_EQ(gl_ctx.rasterpos_zz, (536879104 - 268435456) >> 14);
  // Clip z is -2 * -0.5 - 3 = -2 and w is 0.5, so z lies below -w.
  glRasterPos3f(0, 0, -0.5f);  // in front of the near plane
  EXPECT_EQ(gl_ctx.rasterposvalid, 0);
}

TEST_F(RasterPos, PixelsLandAboveATransformedPosition) {
  const uint32_t p[4] = {0xA0, 0xA1, 0xA2, 0xA3};
  glTranslatef(-0.5f, 0.5f, 0);
  // Both coordinates come to 15.875 before truncation, since y = 0.5 is flipped to -0.5 * 31.75 +
  // 31.75.
  glRasterPos2f(0, 0);  // window (15, 15)
  glDrawPixels(2, 2, GL_RGB, GL_UNSIGNED_INT, p);
  EXPECT_EQ(pixel(15, 13), 0xA0u);
  EXPECT_EQ(pixel(16, 14), 0xA3u);
  EXPECT_EQ(count_not(), 4);

  // Depth testing against the raster depth: a nearer stored depth survives.
  zb()->depth_test = 1;
  // The raster depth for z = 0 is 536879104 >> 14 = 32768, which loses against 0xFFFF here and
  // wins against 100 below.
  ZB_clear(zb(), 1, 0xFFFF, 1, 0, 0, 0);
  glDrawPixels(2, 2, GL_RGB, GL_UNSIGNED_INT, p);
  EXPECT_EQ(count_not(), 0);
  ZB_clear(zb(), 1, 100, 0, 0, 0, 0);
  glDrawPixels(2, 2, GL_RGB, GL_UNSIGNED_INT, p);
  EXPECT_EQ(count_not(), 4);
  EXPECT_EQ(depth(15, 13), gl_ctx.rasterpos_zz);
}

}  // namespace
