// Points and lines: point squares and their clamping, the line start rule,
// all eight octants, flat and ramp colours, depth, and clipping at the frame.
#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <utility>

#include "support/raster_frame.h"

namespace {

using rastertest::Frame;
using rastertest::pt;
using rastertest::same_image;

using rastertest::drawn_set;
using rastertest::PixelSet;

// A low bound above its high one gives the empty set; rect(9, 10, 9, 10) is four pixels.
PixelSet rect(int x0, int x1, int y0, int y1) {  // inclusive
  PixelSet s;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) s.insert({x, y});
  return s;
}

// --- Points ------------------------------------------------------------------

struct PointCase {
  float size;
  int x, y;
  PixelSet expected;
};

TEST(RasterPoint, SquaresAndTheirClamping) {
  const float inf = std::numeric_limits<float>::infinity();
  // The squares run from trunc(c - size / 2) up to, not including, trunc(c + size / 2), cut to the
  // 16 x 16 frame: size 4 at 15 gives 13 up to 17, so columns 13 to 15. Size 1 does not follow
  // this and lights the vertex's own pixel, while size 0.5 at 10 gives 9 up to 10 and lights 9.
  const PointCase cases[] = {
      {1.0f, 10, 10, {{10, 10}}},
      {2.0f, 10, 10, rect(9, 10, 9, 10)},
      {3.0f, 10, 10, rect(8, 10, 8, 10)},  // trunc(8.5) = 8, trunc(11.5) = 11
      {0.5f, 10, 10, {{9, 9}}},
      {0.0f, 10, 10, {}},
      {4.0f, 0, 0, rect(0, 1, 0, 1)},
      {4.0f, 15, 5, rect(13, 15, 3, 6)},
      {4.0f, 5, 15, rect(3, 6, 13, 15)},
      {3.0f, -1, -1, {}},  // columns -2 up to 0: empty
      {4.0f, -1, -1, {{0, 0}}},
      {1.0f, -1, 3, {}},
      {1.0f, 16, 3, {}},
      {1.0f, 3, -1, {}},
      {1.0f, 3, 16, {}},
      {1.0f, INT_MIN, INT_MAX, {}},
      {2.0f, INT_MAX, INT_MIN, {}},
      {1e9f, INT_MAX, INT_MAX, {}},
      {std::numeric_limits<float>::quiet_NaN(), 5, 5, {}},
      {inf, 5, 5, rect(0, 15, 0, 15)},
  };
  for (const PointCase &pc : cases) {
    SCOPED_TRACE(testing::Message() << "size " << pc.size << " at " << pc.x << "," << pc.y);
    // A fresh frame for each case, so the drawn set holds this point's pixels alone.
    Frame f;
    f.zb->pointsize = pc.size;
    ZBufferPoint p = pt(pc.x, pc.y, 0, 0x7F0000, 0, 0);
    ZB_plot(f.zb, &p);
    EXPECT_EQ(drawn_set(f), pc.expected) << rastertest::drawn(f);
  }
}

TEST(RasterPoint, SquareBlendsEachPixelWithItsOwn) {
  Frame f;
  f.zb->pointsize = 4.0f;
  f.zb->enable_blend = 1;
  f.zb->sfactor = GL_ONE;
  f.zb->dfactor = GL_ONE;
  // Each pixel gets its own background, so blending the whole square against a single destination
  // value would fail the comparison.
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) f.pixel(x, y) = static_cast<uint32_t>(x * 0x100000 + y * 0x10);
  std::vector<uint32_t> expected = f.image();
  // Size 4 at 8 runs from 6 up to 10, hence 6 to 9 on both axes; the rest of the expected image
  // keeps the background.
  for (int y = 6; y <= 9; y++)
    for (int x = 6; x <= 9; x++)
      expected[y * 16 + x] =
          rastertest::ref::blend_rgb(0x208000, 0x010000, 0x7FFFFF, expected[y * 16 + x], GL_ONE, GL_ONE, GL_FUNC_ADD);
  ZBufferPoint p = pt(8, 8, 0, 0x208000, 0x010000, 0x7FFFFF);
  ZB_plot(f.zb, &p);
  EXPECT_TRUE(same_image(f.image(), expected, 16));
}

TEST(RasterPoint, SquareSharesOneDepthValue) {
  Frame f;
  f.zb->pointsize = 2.0f;
  f.zb->depth_test = 1;
  f.depth(4, 4) = 101;  // nearer than the point: keeps its pixel
  // The depth buffer holds z >> 14, so this point compares and stores 100. Larger values are
  // nearer: 100 loses to the 101 at (4, 4) and passes on the square's other three pixels.
  ZBufferPoint p = pt(5, 5, 100 << 14, 0x7F0000, 0, 0);
  ZB_plot(f.zb, &p);
  EXPECT_EQ(drawn_set(f), PixelSet({{5, 4}, {4, 5}, {5, 5}}));
  EXPECT_EQ(f.depth(5, 5), 100);
  EXPECT_EQ(f.depth(4, 4), 101);
}

// --- Lines -------------------------------------------------------------------

// The line walk written out plainly, one step at a time, drawing into
// images of any size; pixels outside are dropped.
struct RefImage {
  int w, h;
  std::vector<uint32_t> pix;
  std::vector<uint16_t> z;
  // Copies the frame's colours and depths, so build it before drawing the line under test; both
  // walks then start from the same contents.
  RefImage(const Frame &f) : w(f.w()), h(f.h()), pix(f.image()), z(f.depths()) {}
};

// Walks the longer axis one pixel at a time and lets the sign of an error term decide when the
// shorter axis moves too. With use_depth false, neither test nor write has an effect.
void ref_line(RefImage &im, ZBufferPoint p1, ZBufferPoint p2, bool use_depth, bool test, bool write) {
  ZBufferPoint s = p1, e = p2;
  // Starting from the end with the smaller y, or the smaller x on one row, keeps dy at 0 or more
  // and makes the pixels independent of argument order. Coincident ends are not swapped, so p1
  // stays the start and gives the colour.
  if (p2.y < p1.y || (p2.y == p1.y && p2.x < p1.x)) std::swap(s, e);
  const uint32_t c1 = rastertest::ref::pack(p1.r, p1.g, p1.b), c2 = rastertest::ref::pack(p2.r, p2.g, p2.b);
  // Decided on the packed colours: ends that differ only below the 8 bits a pixel keeps count as
  // flat and are painted c1 throughout.
  const bool ramp = c1 != c2;
  // The differences are taken in 64 bits because ends far apart in the int range would overflow an
  // int.
  const int64_t dx = int64_t{e.x} - s.x, dy = int64_t{e.y} - s.y;
  int64_t n, m;
  int sx, sy, ddx = dx > 0 ? 1 : -1;
  // n is the count of steps along the major axis and m the distance along the minor one; an exact
  // diagonal counts as x-major. Coincident ends also land here with n = 0, which is why the
  // divisions below check n.
  if (dx > 0 ? dx >= dy : -dx >= dy) {
    n = dx > 0 ? dx : -dx;
    m = dy;
    sx = ddx;
    sy = 0;
  } else {
    n = dy;
    m = dx > 0 ? dx : -dx;
    sx = 0;
    sy = 1;
  }
  // The quotient truncates toward zero, and a negative step wraps as unsigned, so adding it still
  // counts down.
  const uint32_t dz = n > 0 ? static_cast<uint32_t>((int64_t{e.z} - s.z) / n) : 0;
  // Eight more fraction bits put each channel's 8 visible bits at the top of the 32-bit word,
  // which is where the pixel is assembled from.
  uint32_t R = static_cast<uint32_t>(s.r) << 8, G = static_cast<uint32_t>(s.g) << 8,
           B = static_cast<uint32_t>(s.b) << 8;
  const auto step = [&](int a, int b) { return n > 0 ? static_cast<uint32_t>((int64_t{b} - a) * 256 / n) : 0u; };
  const uint32_t dR = step(s.r, e.r), dG = step(s.g, e.g), dB = step(s.b, e.b);
  uint32_t z = static_cast<uint32_t>(s.z);
  // From (0, 0) to (3, 1), n = 3 and m = 1, so a starts at -1: step right, a = 1; step diagonally,
  // a = -3; step right, a = -1. The pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
  int64_t a = 2 * m - n, x = s.x, y = s.y;
  // The bound is inclusive so that both ends are drawn, and a line with n = 0 still draws one
  // pixel.
  for (int64_t i = 0; i <= n; i++) {
    if (x >= 0 && x < im.w && y >= 0 && y < im.h) {
      const size_t at = static_cast<size_t>(y * im.w + x);
      const uint32_t dv = z >> 14;
      // Equal depth passes, so redrawing the same line replaces its colour.
      if (!use_depth || !test || dv >= im.z[at]) {
        im.pix[at] = ramp ? ((R >> 8) & 0xFF0000) | ((G >> 16) & 0xFF00) | (B >> 24) : c1;
        if (use_depth && write) im.z[at] = static_cast<uint16_t>(dv);
      }
    }
    // Depth and colour advance for pixels outside the image as well; otherwise a line entering the
    // frame late would arrive with its start values.
    z += dz;
    R += dR;
    G += dG;
    B += dB;
    // On an exact diagonal m equals n, so a stays at n and every step goes this way.
    if (a > 0) {
      x += ddx;
      y += 1;
      a -= 2 * n - 2 * m;
    } else {
      x += sx;
      y += sy;
      a += 2 * m;
    }
  }
}

TEST(RasterLine, ShortLineBothWays) {
  for (bool reversed : {false, true}) {
    Frame f;
    ZBufferPoint a = pt(0, 0, 0, 0x7F0000), b = pt(3, 1, 0, 0x7F0000);
    if (reversed) std::swap(a, b);
    ZB_line(f.zb, &a, &b);
    EXPECT_EQ(drawn_set(f), PixelSet({{0, 0}, {1, 0}, {2, 1}, {3, 1}})) << rastertest::drawn(f);
  }
}

// Lines from the centre to ends in every octant, on the axes and on the
// diagonals, in both argument orders, flat and ramped, against the plain walk.
TEST(RasterLine, AllOctantsMatchThePlainWalk) {
  // Seen from (8, 8), the first eight ends fall one in each octant; the axes, the diagonals and
  // one shallow slope follow, and the last end is the centre itself, a line of one pixel.
  const int ends[][2] = {{15, 10}, {10, 15}, {6, 15}, {1, 10},  {1, 6},  {6, 1}, {10, 1}, {15, 6}, {15, 8},
                         {8, 15},  {1, 8},   {8, 1},  {15, 15}, {1, 15}, {1, 1}, {15, 1}, {14, 9}, {8, 8}};
  for (const auto &end : ends) {
    for (bool reversed : {false, true}) {
      for (bool ramp : {false, true}) {
        SCOPED_TRACE(testing::Message() << "to " << end[0] << "," << end[1] << (reversed ? " reversed" : "")
                                        << (ramp ? " ramp" : ""));
        Frame f;
        ZBufferPoint a = pt(8, 8, 0, 0x400000, 0x200000, 0x100000);
        ZBufferPoint b = pt(end[0], end[1], 0, ramp ? 0xF00000 : 0x400000, ramp ? 0x000000 : 0x200000, 0x100000);
        if (reversed) std::swap(a, b);
        RefImage im(f);
        ref_line(im, a, b, false, false, false);
        ZB_line(f.zb, &a, &b);
        EXPECT_TRUE(same_image(f.image(), im.pix, 16));
        // The pixel set does not depend on the argument order.
        Frame g;
        ZB_line(g.zb, &b, &a);
        // Sets are compared rather than images because the one-pixel line takes the colour of its
        // first argument, which differs between the two orders when ramped.
        EXPECT_EQ(drawn_set(f), drawn_set(g));
      }
    }
  }
}

TEST(RasterLine, HorizontalLineRunsLeftToRight) {
  Frame f;
  // The right end is passed first. Blue is 1 only at the left end, so the expected 0x000001 at
  // column 1 shows that each colour stayed with its own end.
  ZBufferPoint a = pt(5, 2, 0, 0xFF0000), b = pt(1, 2, 0, 0x000000, 0, 0x10000);
  ZB_line(f.zb, &a, &b);
  EXPECT_EQ(drawn_set(f), rect(1, 5, 2, 2));
  EXPECT_EQ(f.pixel(1, 2), 0x000001u) << "starts at column 1 with the colour of (1,2)";
  EXPECT_EQ(f.pixel(5, 2), 0xFF0000u);
}

TEST(RasterLine, RampAndFlatColours) {
  Frame f;
  ZBufferPoint a = pt(0, 0, 0, 0x000000, 0x300000, 0x300000), b = pt(4, 0, 0, 0xFF0000, 0x300000, 0x300000);
  ZB_line(f.zb, &a, &b);
  // Red climbs by 255 / 4 = 63.75 a column and the fraction is dropped: 63.75, 127.5 and 191.25
  // show as 63, 127 and 191.
  const uint32_t reds[] = {0, 63, 127, 191, 255};
  for (int x = 0; x < 5; x++) EXPECT_EQ(f.pixel(x, 0), reds[x] << 16 | 0x3030u) << "column " << x;
  // Ends that differ only in their fractions pack alike: a flat line, so the
  // fraction of the start never leaks into a ramp.
  ZBufferPoint c = pt(0, 1, 0, 0x10FFFF, 0, 0), d = pt(8, 1, 0, 0x100000, 0, 0);
  ZB_line(f.zb, &c, &d);
  for (int x = 0; x <= 8; x++) EXPECT_EQ(f.pixel(x, 1), 0x100000u) << "column " << x;
}

TEST(RasterLine, CoincidentEndsDrawOnePixel) {
  for (bool with_z : {false, true}) {
    Frame f;
    f.zb->depth_test = 1;
    ZBufferPoint a = pt(7, 3, 40 << 14, 0x110000), b = pt(7, 3, 10 << 14, 0x220000);
    // ZB_line leaves the depth buffer alone even with depth_test set, hence the expected 0 below;
    // ZB_line_z stores the first point's 40.
    with_z ? ZB_line_z(f.zb, &a, &b) : ZB_line(f.zb, &a, &b);
    EXPECT_EQ(drawn_set(f), PixelSet({{7, 3}}));
    EXPECT_EQ(f.pixel(7, 3), 0x110000u) << "the start point's colour";
    EXPECT_EQ(f.depth(7, 3), with_z ? 40 : 0);
  }
}

TEST(RasterLine, DepthStepsAndEqualDepthRedraws) {
  Frame f;
  f.zb->depth_test = 1;
  // The depth rises by 100 over 10 steps, exactly 10 a column, so truncation of the step cannot
  // blur the expected values.
  ZBufferPoint a = pt(0, 5, 100 << 14, 0x110000), b = pt(10, 5, 200 << 14, 0x110000);
  ZB_line_z(f.zb, &a, &b);
  for (int x = 0; x <= 10; x++) EXPECT_EQ(f.depth(x, 5), 100 + 10 * x);
  a.r = b.r = 0x220000;
  ZB_line_z(f.zb, &a, &b);
  for (int x = 0; x <= 10; x++) EXPECT_EQ(f.pixel(x, 5), 0x220000u) << "equal depths pass, column " << x;
}

// Random lines reaching well outside a 16 x 16 frame draw exactly the window
// of the same lines in a frame large enough to hold them.
TEST(RasterLine, ClippedLinesMatchUnclippedWindow) {
  std::mt19937 rng(7);
  // Coordinates run from -30 to 46; moved by 32 they become 2 to 78, which the 80 x 80 frame holds
  // without clipping.
  const auto coord = [&] { return static_cast<int>(rng() % 77) - 30; };
  for (int trial = 0; trial < 400; trial++) {
    const bool with_z = trial % 2;
    Frame small, big(80, 80);
    for (Frame *f : {&small, &big}) {
      // The remainders by 2, 4 and 3 vary independently, so every 12 trials go through all eight
      // combinations of line function, depth test and depth write.
      f->zb->depth_test = trial % 4 < 2;
      f->zb->depth_write = trial % 3 != 0;
    }
    // The stored depths span 0 to 1023, the same range as the lines' z >> 14, so the test can both
    // pass and fail along a line.
    for (int y = 0; y < 80; y++)
      for (int x = 0; x < 80; x++) big.depth(x, y) = static_cast<uint16_t>(rng() & 0x3FF);
    // The small frame must start with the depths under its window in the big one, or the two depth
    // tests would decide differently.
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) small.depth(x, y) = big.depth(x + 32, y + 32);
    ZBufferPoint a = pt(coord(), coord(), static_cast<int>(rng() & 0xFFFFFF), static_cast<int>(rng() & 0xFFFFFF),
                        static_cast<int>(rng() & 0xFFFFFF), static_cast<int>(rng() & 0xFFFFFF));
    ZBufferPoint b = pt(coord(), coord(), static_cast<int>(rng() & 0xFFFFFF), static_cast<int>(rng() & 0xFFFFFF),
                        static_cast<int>(rng() & 0xFFFFFF), static_cast<int>(rng() & 0xFFFFFF));
    ZBufferPoint a2 = a, b2 = b;
    a2.x += 32, a2.y += 32, b2.x += 32, b2.y += 32;
    RefImage im(big);
    ref_line(im, a2, b2, with_z, big.zb->depth_test, big.zb->depth_write);
    with_z ? ZB_line_z(small.zb, &a, &b) : ZB_line(small.zb, &a, &b);
    with_z ? ZB_line_z(big.zb, &a2, &b2) : ZB_line(big.zb, &a2, &b2);
    std::vector<uint32_t> window;
    std::vector<uint16_t> zwindow;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
        window.push_back(big.pixel(x + 32, y + 32)), zwindow.push_back(big.depth(x + 32, y + 32));
    SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << a.x << "," << a.y << " to " << b.x << "," << b.y);
    ASSERT_TRUE(same_image(small.image(), window, 16));
    ASSERT_TRUE(same_image(small.depths(), zwindow, 16));
    ASSERT_TRUE(same_image(big.image(), im.pix, 80));
    ASSERT_TRUE(same_image(big.depths(), im.z, 80));
  }
}

// Lines far longer than the frame: the jump to the frame lands where the
// step-by-step walk would be.
TEST(RasterLine, FarEndsMatchThePlainWalk) {
  // The plain walk takes every step, 6,000,001 pixels for the third case, so longer lines here
  // directly lengthen the test.
  const int cases[][4] = {{-100000, 5, 100000, 9},        {100000, 3, -100000, 12},  {5, -3000000, 9, 3000000},
                          {-70001, -70000, 70000, 70001}, {12, -5000, -40000, 9000}, {-3, 2, 90000, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << " to " << c[2] << "," << c[3]);
    Frame f;
    f.zb->depth_test = 1;
    // Depth and all three channels change along the line, so a wrong count of skipped steps can
    // show in the values as well as in the positions.
    ZBufferPoint a = pt(c[0], c[1], 1 << 29, 0xFF0000, 0, 0x10000), b = pt(c[2], c[3], 1 << 20, 0, 0xFF0000, 0xFF0000);
    RefImage im(f);
    ref_line(im, a, b, true, true, true);
    ZB_line_z(f.zb, &a, &b);
    EXPECT_TRUE(same_image(f.image(), im.pix, 16));
    EXPECT_TRUE(same_image(f.depths(), im.z, 16));
  }
}

// Ends anywhere in the int range: nothing outside the frame is touched (the
// sanitizer build checks every access) and the work stays bounded.
TEST(RasterLine, ExtremeEndsStayInsideTheFrame) {
  const int v[] = {INT_MIN, INT_MIN + 1, -65536, -1, 0, 7, 15, 16, 65535, INT_MAX - 1, INT_MAX};
  int drawn = 0;
  for (int x1 : v)
    for (int y1 : v)
      for (int x2 : {INT_MIN, 3, INT_MAX})
        for (int y2 : {INT_MIN, 3, INT_MAX}) {
          Frame f;
          f.zb->depth_test = 1;
          // Depths and colours also sit at the ends of the int range, so their differences
          // overflow 32 bits just as the coordinates' do.
          ZBufferPoint a = pt(x1, y1, INT_MAX, INT_MIN, INT_MAX, 0), b = pt(x2, y2, INT_MIN, INT_MAX, INT_MIN, -1);
          ZB_line_z(f.zb, &a, &b);
          ZB_line(f.zb, &a, &b);
          drawn += f.w() * f.h() - static_cast<int>(std::count(f.zb->pbuf, f.zb->pbuf + 256, 0u));
        }
  // Guards against an empty pass: a line function that drew nothing would also stay inside the
  // frame.
  EXPECT_GT(drawn, 0);
  // A diagonal through the whole int range crosses the frame on its diagonal.
  Frame f;
  // Both differences are 2^32 - 1, too large for 32 bits, and being equal they make every step
  // diagonal, through (0, 0) to (15, 15).
  ZBufferPoint a = pt(INT_MIN, INT_MIN, 0, 0x7F0000), b = pt(INT_MAX, INT_MAX, 0, 0x7F0000);
  ZB_line(f.zb, &a, &b);
  PixelSet diagonal;
  for (int k = 0; k < 16; k++) diagonal.insert({k, k});
  EXPECT_EQ(drawn_set(f), diagonal) << rastertest::drawn(f);
}

}  // namespace
