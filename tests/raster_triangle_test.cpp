// The triangle fillers: the walk's pixel set, depths and colours for a
// table of triangles and seeded random ones against a plain step-by-step
// model of the walk, the textured spans, and clipping at the frame.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "support/raster_frame.h"

namespace {

using rastertest::Frame;
using rastertest::pt;
using rastertest::same_image;

// The enumerator values index the table in name(), so the order here and there must agree. kFills
// lists the same six, and the random tests cycle through it with trial % 6, so a new filler means
// changing those places and the helpers textured(), smooth() and blends() as well.
enum class Fill { kFlat, kFlatNB, kSmooth, kSmoothNB, kTex, kTexNB };
const Fill kFills[] = {Fill::kFlat, Fill::kFlatNB, Fill::kSmooth, Fill::kSmoothNB, Fill::kTex, Fill::kTexNB};

const char *name(Fill f) {
  static const char *const names[] = {"Flat",          "FlatNOBLEND",        "Smooth",
                                      "SmoothNOBLEND", "MappingPerspective", "MappingPerspectiveNOBLEND"};
  return names[static_cast<int>(f)];
}
bool textured(Fill f) { return f == Fill::kTex || f == Fill::kTexNB; }
bool smooth(Fill f) { return f == Fill::kSmooth || f == Fill::kSmoothNB; }
bool blends(Fill f) { return f == Fill::kFlat || f == Fill::kSmooth || f == Fill::kTex; }

// The points come by value because the fillers take pointers and store sz and tz in the points.
// Callers can thus pass the same vertices to one filler after another and to the reference without
// one run changing the next.
void fill(Fill f, ZBuffer *zb, ZBufferPoint a, ZBufferPoint b, ZBufferPoint c) {
  switch (f) {
    case Fill::kFlat:
      return ZB_fillTriangleFlat(zb, &a, &b, &c);
    case Fill::kFlatNB:
      return ZB_fillTriangleFlatNOBLEND(zb, &a, &b, &c);
    case Fill::kSmooth:
      return ZB_fillTriangleSmooth(zb, &a, &b, &c);
    case Fill::kSmoothNB:
      return ZB_fillTriangleSmoothNOBLEND(zb, &a, &b, &c);
    case Fill::kTex:
      return ZB_fillTriangleMappingPerspective(zb, &a, &b, &c);
    case Fill::kTexNB:
      return ZB_fillTriangleMappingPerspectiveNOBLEND(zb, &a, &b, &c);
  }
}

// A texture whose texel names its own column and row (never magenta).
const std::vector<uint32_t> &coordinate_texture() {
  // Texel k sits at row k / 256, column k % 256 and holds k itself, so a fully lit pixel shows the
  // column in its low byte and the row in the next. The largest value is 0xFFFF, which leaves the
  // red byte 0 and so cannot equal the magenta that the textured fill skips.
  static const std::vector<uint32_t> tex = [] {
    std::vector<uint32_t> t(256 * 256);
    for (uint32_t k = 0; k < t.size(); k++) t[k] = k;
    return t;
  }();
  return tex;
}

// With one texel value everywhere, s and t cannot affect the result, and tests of coverage can use
// points whose texture coordinates are meaningless. The static storage outlives the frames that
// hold the pointer.
uint32_t *white_texture() {
  static std::vector<uint32_t> tex(256 * 256, 0xFFFFFF);
  return tex.data();
}

// 1 / f, an infinity of f's sign for a zero f.
float recip(float f) { return f == 0.0f ? std::copysign(std::numeric_limits<float>::infinity(), f) : 1.0f / f; }

// --- The reference walk --------------------------------------------------------

// One pixel the walk produces, with its interpolated values.
struct Frag {
  int x, y;
  // Unsigned, so that stepping past either end of the range wraps modulo 2^32 instead of being
  // undefined. s and t are 0 when the walk is untextured.
  uint32_t z, r, g, b, s, t;
};

// The triangle walk written out step by step, with no clipping, in 32-bit
// arithmetic except for the edges: their 16.16 positions and slopes are
// 64-bit so that edges wider than 32767 columns can be checked as well.
// Only the pixels inside a w x h frame are kept.
std::vector<Frag> ref_walk(ZBufferPoint a, ZBufferPoint b, ZBufferPoint c, bool tex, int w, int h) {
  std::vector<Frag> out;
  // The pointers are sorted by y while the points stay where they are. The comparisons are strict,
  // so points on one row keep their argument order; that order then decides which edge counts as
  // the left one, as PointsOnOneRow shows.
  const ZBufferPoint *p0 = &a, *p1 = &b, *p2 = &c;
  if (p1->y < p0->y) std::swap(p0, p1);
  if (p2->y < p0->y) {
    const ZBufferPoint *t = p2;
    p2 = p1;
    p1 = p0;
    p0 = t;
  } else if (p2->y < p1->y) {
    std::swap(p1, p2);
  }
  for (ZBufferPoint *p : {&a, &b, &c}) {
    // s and t themselves are not linear across the screen under perspective, but their products
    // with z are. The products are interpolated and divided by z again inside the spans.
    p->sz = static_cast<float>(p->s) * static_cast<float>(p->z);
    p->tz = static_cast<float>(p->t) * static_cast<float>(p->z);
  }
  float fdx1 = static_cast<float>(p1->x - p0->x), fdy1 = static_cast<float>(p1->y - p0->y);
  float fdx2 = static_cast<float>(p2->x - p0->x), fdy2 = static_cast<float>(p2->y - p0->y);
  // Twice the signed area. With y growing downwards it is positive when p1 lies to the right of
  // the edge p0-p2: (0,0), (4,0), (0,4) gives 4 * 4 - 0 * 0 = 16.
  const float area = fdx1 * fdy2 - fdx2 * fdy1;
  float inv = 0;
  // Points on one line or at one place leave inv at 0. The gradients then become 0 instead of
  // infinite, and the walk below treats p0-p1-p2 as the left edge.
  if (area != 0) inv = 1.0f / area;
  // Scaling the edge vectors once by 1 / area lets the gradients below be plain cross products
  // with the attribute differences.
  fdx1 *= inv, fdy1 *= inv, fdx2 *= inv, fdy2 *= inv;

  // Integer attributes z, r, g, b; float attributes s*z, t*z.
  const auto ia = [](const ZBufferPoint *p, int k) { return k == 0 ? p->z : k == 1 ? p->r : k == 2 ? p->g : p->b; };
  const auto fa = [](const ZBufferPoint *p, int k) { return k == 0 ? p->sz : p->tz; };
  uint32_t dx[4], dy[4];
  float fdx[2], fdy[2];
  for (int k = 0; k < 4; k++) {
    // The differences are taken in int, so two values of one attribute must lie within INT_MAX of
    // each other. This is why the INT_MIN depth in ZeroOrNegativeDepthStaysDefined is drawn
    // without the model.
    const float d1 = static_cast<float>(ia(p1, k) - ia(p0, k)), d2 = static_cast<float>(ia(p2, k) - ia(p0, k));
    dx[k] = static_cast<uint32_t>(mbc::trunc_to(fdy2 * d1 - fdy1 * d2));
    dy[k] = static_cast<uint32_t>(mbc::trunc_to(fdx1 * d2 - fdx2 * d1));
  }
  for (int k = 0; k < 2; k++) {
    const float d1 = fa(p1, k) - fa(p0, k), d2 = fa(p2, k) - fa(p0, k);
    fdx[k] = fdy2 * d1 - fdy1 * d2;
    fdy[k] = fdx1 * d2 - fdx2 * d1;
  }

  // State of the two edges, kept from row to row. The left edge is at lx + error / 65536 with
  // error in (-65536, 0], so lx is its position rounded up; rx is the right edge in 16.16 and is
  // rounded down when used. lv and lf hold the attributes at column lx.
  int64_t lx = 0, whole = 0, rx = 0, rslope = 0;
  int error = 0, derror = 0;
  uint32_t lv[4] = {}, small[4] = {}, large[4] = {};
  float lf[2] = {}, fsmall[2] = {}, flarge[2] = {};
  // Starts the left edge at e1, resetting its position and attributes to exactly those of that
  // point. An edge without height gets slope 0, which avoids the division by zero.
  const auto left = [&](const ZBufferPoint *e1, const ZBufferPoint *e2) {
    const int edy = e2->y - e1->y;
    const int64_t slope = edy > 0 ? (int64_t{e2->x} - e1->x) * 65536 / edy : 0;
    lx = e1->x;
    error = 0;
    // The slope is split into a whole part rounded down and a fraction that is not negative. From
    // x = 0 to -1 over 3 rows the slope is -21845, so whole is -1 and derror 43691; the first row
    // adds whole + 1 = 0 and lx stays at 0, the rounded-up value of -1/3.
    derror = slope & 0xFFFF;
    whole = slope >> 16;
    for (int k = 0; k < 4; k++) {
      lv[k] = static_cast<uint32_t>(ia(e1, k));
      // The change for one row down and whole columns across; large adds one more column, for rows
      // where lx moves by whole + 1. A negative whole works through wrap-around: -2 becomes 2^32 -
      // 2, and multiplying by it subtracts 2 * dx modulo 2^32.
      small[k] = dy[k] + dx[k] * static_cast<uint32_t>(whole);
      large[k] = small[k] + dx[k];
    }
    for (int k = 0; k < 2; k++) {
      lf[k] = fa(e1, k);
      fsmall[k] = fdy[k] + fdx[k] * static_cast<float>(whole);
      flarge[k] = fsmall[k] + fdx[k];
    }
  };
  const auto right = [&](const ZBufferPoint *e1, const ZBufferPoint *e2) {
    const int edy = e2->y - e1->y;
    rslope = edy > 0 ? (int64_t{e2->x} - e1->x) * 65536 / edy : 0;
    // Multiplied rather than shifted because x may be negative, and shifting a negative value left
    // is undefined before C++20.
    rx = int64_t{e1->x} * 65536;
  };
  const auto emit = [&](int64_t x, int y, const uint32_t v[4], uint32_t s, uint32_t t) {
    // The frame is applied here and nowhere else in the walk, so pixels outside still step the
    // attributes. x is 64-bit and is narrowed after the range check has passed.
    if (x >= 0 && x < w && y >= 0 && y < h) out.push_back({static_cast<int>(x), y, v[0], v[1], v[2], v[3], s, t});
  };
  const auto span = [&](int y) {
    // n is the number of pixels less one, since both ends are drawn: from 3 to 3 gives n = 0 and
    // one pixel. A right edge left of lx gives a negative n and an empty row.
    int64_t n = (rx >> 16) - lx;
    if (n < 0) return;
    int64_t x = lx;
    uint32_t v[4] = {lv[0], lv[1], lv[2], lv[3]};
    const auto next = [&] {
      for (int k = 0; k < 4; k++) v[k] += dx[k];
      x++;
    };
    if (!tex) {
      for (; n >= 0; n--) emit(x, y, v, 0, 0), next();
      return;
    }
    // The gradient is held unsigned; going through int brings its sign back before the conversion
    // to float.
    const float fdzdx = static_cast<float>(static_cast<int>(dx[0]));
    float fz = static_cast<float>(static_cast<int>(v[0])), zinv = recip(fz), sz = lf[0], tz = lf[1];
    // Gives s and t at the start of a group and their steps per column. The steps follow the
    // quotient rule, d(sz / z) = (d(sz) - s * dz) / z, so perspective is exact at the start and
    // followed by a straight line within the group.
    const auto divide = [&](uint32_t &s, uint32_t &t, uint32_t &ds, uint32_t &dt) {
      const float ss = sz * zinv, tt = tz * zinv;
      s = static_cast<uint32_t>(mbc::trunc_to(ss));
      t = static_cast<uint32_t>(mbc::trunc_to(tt));
      ds = static_cast<uint32_t>(mbc::trunc_to((fdx[0] - ss * fdzdx) * zinv));
      dt = static_cast<uint32_t>(mbc::trunc_to((fdx[1] - tt * fdzdx) * zinv));
    };
    uint32_t s, t, ds, dt;
    // n >= 7 means at least eight pixels remain. A span of 17 starts with n = 16, runs two groups
    // and leaves n = 0, one pixel for the last loop; a span of 8 runs one group and leaves n = -1,
    // so that loop draws nothing.
    while (n >= 7) {
      divide(s, t, ds, dt);
      // divide has already used the old zinv, so moving on here affects the next group. sz and tz
      // must also have moved eight columns before the next divide, or numerator and denominator
      // would belong to different columns.
      fz += 8 * fdzdx;
      zinv = recip(fz);
      for (int k = 0; k < 8; k++) emit(x, y, v, s, t), next(), s += ds, t += dt;
      n -= 8;
      sz += 8 * fdx[0];
      tz += 8 * fdx[1];
    }
    divide(s, t, ds, dt);
    for (; n >= 0; n--) emit(x, y, v, s, t), next(), s += ds, t += dt;
  };

  int y = p0->y;
  // The first part runs from p0 to the row above p1, the second from p1 to p2 inclusive. The + 1
  // in the second draws the bottom row, and it is what makes three equal points produce one pixel:
  // 0 rows, then 1.
  for (int part = 0; part < 2; part++) {
    int rows;
    if (part == 0) {
      if (inv > 0)
        left(p0, p2), right(p0, p1);
      else
        left(p0, p1), right(p0, p2);
      rows = p1->y - p0->y;
    } else {
      // The edge p0-p2 spans both parts and carries on with its state; the edge that bends at p1
      // is the one to restart. Restarting both would lose the long edge's accumulated position.
      if (inv > 0)
        right(p1, p2);
      else
        left(p1, p2);
      rows = p2->y - p1->y + 1;
    }
    for (; rows > 0; rows--, y++) {
      span(y);
      error += derror;
      // Tested strictly, so an edge that lands exactly on a column stays on it. Position and
      // attributes must take the same choice of step, or the attributes would be those of a
      // neighbouring column.
      if (error > 0) {
        error -= 0x10000;
        lx += whole + 1;
        for (int k = 0; k < 4; k++) lv[k] += large[k];
        for (int k = 0; k < 2; k++) lf[k] += flarge[k];
      } else {
        lx += whole;
        for (int k = 0; k < 4; k++) lv[k] += small[k];
        for (int k = 0; k < 2; k++) lf[k] += fsmall[k];
      }
      rx += rslope;
    }
  }
  return out;
}

// A copy of the frame's colours and depths, taken by the constructor. It has to be made before the
// filler draws, so that blending and depth tests start from the same pixels in both.
struct RefImage {
  int w, h;
  std::vector<uint32_t> pix;
  std::vector<uint16_t> z;
  explicit RefImage(const Frame &f) : w(f.w()), h(f.h()), pix(f.image()), z(f.depths()) {}
};

// Applies the per-pixel rules to the walk's pixels with the settings of zb,
// written out plainly.
void ref_fill(Fill f, RefImage &im, const ZBuffer &zb, ZBufferPoint a, ZBufferPoint b, ZBufferPoint c,
              const uint32_t *tex) {
  // The colour of the third argument as passed, whatever its place after sorting; ref_walk sorts
  // pointers to its own copies and leaves c alone here.
  const uint32_t flat = rastertest::ref::pack(c.r, c.g, c.b);
  // The low byte alone decides, so a setting of 0x100 would count as off.
  const bool test = zb.depth_test & 0xFF, write = zb.depth_write & 0xFF;
  for (const Frag &q : ref_walk(a, b, c, textured(f), im.w, im.h)) {
    const size_t at = static_cast<size_t>(q.y * im.w + q.x);
    // Depth keeps z without its low 14 bits, so 300 << 14 is depth 300. Greater or equal values
    // pass the test. A negative z, taken as unsigned, shifts to at least 131072, passes against a
    // 16-bit depth and is cut to 16 bits when stored.
    const uint32_t dv = q.z >> 14;
    if (test && dv < im.z[at]) continue;
    uint32_t &d = im.pix[at];
    if (textured(f)) {
      // s has 11 fraction bits and t has 19; the masks wrap both at 256. s = 3 << 11 reads column
      // 3 and t = 290 << 19 reads row 34.
      const uint32_t texel = tex[((q.t >> 19) & 0xFF) * 256 + ((q.s >> 11) & 0xFF)];
      // Skipping here leaves the depth as well as the colour untouched, so what is drawn later can
      // still show through such a texel.
      if ((texel & 0xFFFFFF) == 0xFF00FF) continue;
      const uint32_t lit = rastertest::ref::light(texel, q.r, q.g, q.b);
      d = blends(f) ? rastertest::ref::blend_pixel(lit, d, zb.sfactor, zb.dfactor, zb.blendeq) : lit;
    } else if (smooth(f)) {
      const int r = static_cast<int>(q.r), g = static_cast<int>(q.g), bl = static_cast<int>(q.b);
      d = blends(f) ? rastertest::ref::blend_rgb(r, g, bl, d, zb.sfactor, zb.dfactor, zb.blendeq)
                    : rastertest::ref::pack(r, g, bl);
    } else {
      d = blends(f) ? rastertest::ref::blend_pixel(flat, d, zb.sfactor, zb.dfactor, zb.blendeq) : flat;
    }
    if (write) im.z[at] = static_cast<uint16_t>(dv);
  }
}

// Draws with filler f into frame fr and into the reference, and compares
// colours and depths.
::testing::AssertionResult matches_reference(Fill f, Frame &fr, ZBufferPoint a, ZBufferPoint b, ZBufferPoint c) {
  const std::vector<uint32_t> &tex = coordinate_texture();
  ZB_setTexture(fr.zb, const_cast<uint32_t *>(tex.data()));
  // The order matters: the copy and the reference fill come before the filler changes the frame.
  // The filler reads its settings from the same zb that ref_fill was given.
  RefImage im(fr);
  ref_fill(f, im, *fr.zb, a, b, c, tex.data());
  fill(f, fr.zb, a, b, c);
  ::testing::AssertionResult colours = same_image(fr.image(), im.pix, fr.w());
  if (!colours) return colours << "\n(colours)";
  ::testing::AssertionResult depths = same_image(fr.depths(), im.z, fr.w());
  if (!depths) return depths << "\n(depths)";
  return ::testing::AssertionSuccess();
}

using rastertest::drawn_set;
using rastertest::PixelSet;

// Colour channels carry 16 fraction bits. This near-full value gives 0xFE per channel untextured
// and also over a white texel, so drawn pixels stand out from the black frame.
ZBufferPoint lit(int x, int y, int z, int s, int t) { return pt(x, y, z, 0xFEFFFF, 0xFEFFFF, 0xFEFFFF, s, t); }

// --- The walk ------------------------------------------------------------------

TEST(RasterTriangle, SmallRightTriangleCoversEveryVertex) {
  PixelSet expected;
  for (int y = 0; y <= 4; y++)
    for (int x = 0; x <= 4 - y; x++) expected.insert({x, y});
  // Reversed, the points sort to (4,0), (0,0), (0,4) and the area is -16 instead of 16, so the
  // walk takes its other branch. The 15 covered pixels must stay the same.
  for (bool reordered : {false, true}) {
    for (Fill f : kFills) {
      SCOPED_TRACE(testing::Message() << name(f) << (reordered ? " as (0,4), (4,0), (0,0)" : ""));
      Frame fr;
      ZB_setTexture(fr.zb, white_texture());
      ZBufferPoint a = lit(0, 0, 1 << 20, 3000, 1 << 19), b = lit(4, 0, 1 << 20, 3000, 1 << 19),
                   c = lit(0, 4, 1 << 20, 3000, 1 << 19);
      reordered ? fill(f, fr.zb, c, b, a) : fill(f, fr.zb, a, b, c);
      EXPECT_EQ(drawn_set(fr), expected) << rastertest::drawn(fr);
    }
  }
}

// The area is 0, so the left edge restarts at the second point while the right one stays at the
// first. In the order 0, 10, 5 the row would run from 10 to 0 and is empty; in the order 10, 0, 5
// it runs from 0 to 10. The third x plays no part.
TEST(RasterTriangle, PointsOnOneRow) {
  for (Fill f : kFills) {
    SCOPED_TRACE(name(f));
    Frame fr;
    ZB_setTexture(fr.zb, white_texture());
    fill(f, fr.zb, lit(0, 5, 0, 0, 0), lit(10, 5, 0, 0, 0), lit(5, 5, 0, 0, 0));
    EXPECT_TRUE(drawn_set(fr).empty()) << rastertest::drawn(fr);
    fill(f, fr.zb, lit(10, 5, 0, 0, 0), lit(0, 5, 0, 0, 0), lit(5, 5, 0, 0, 0));
    PixelSet row;
    for (int x = 0; x <= 10; x++) row.insert({x, 5});
    EXPECT_EQ(drawn_set(fr), row) << rastertest::drawn(fr);
  }
}

// With no area the gradients are 0, so z does not change along an edge: rows 0 to 4 keep the first
// point's depth 10. At row 5 the left edge restarts at the second point and depth 20 holds to the
// end, so the third point's 30 does not appear.
TEST(RasterTriangle, CollinearPointsDrawTheDiagonal) {
  Frame fr;
  fill(Fill::kFlatNB, fr.zb, pt(0, 0, 10 << 14, 0x10000), pt(5, 5, 20 << 14, 0x10000), pt(10, 10, 30 << 14, 0x10000));
  PixelSet diagonal;
  for (int k = 0; k <= 10; k++) {
    diagonal.insert({k, k});
    EXPECT_EQ(fr.depth(k, k), k < 5 ? 10 : 20) << "row " << k;
  }
  EXPECT_EQ(drawn_set(fr), diagonal) << rastertest::drawn(fr);
}

// Triangles of every shape, in all six vertex orders, through every filler.
TEST(RasterTriangle, TableMatchesTheStepwiseWalk) {
  struct Tri {
    const char *what;
    int v[3][2];
  };
  const Tri tris[] = {
      {"flat top", {{1, 2}, {13, 2}, {6, 12}}},       {"flat bottom", {{7, 1}, {1, 13}, {14, 13}}},
      {"long edge left", {{2, 1}, {14, 7}, {4, 14}}}, {"long edge right", {{12, 0}, {1, 6}, {13, 15}}},
      {"thin sliver", {{0, 0}, {15, 14}, {15, 15}}},  {"steep sliver", {{7, 0}, {8, 15}, {7, 15}}},
      {"shallow sliver", {{0, 7}, {15, 8}, {15, 7}}}, {"one pixel", {{9, 9}, {9, 9}, {9, 9}}},
      {"whole frame", {{0, 0}, {15, 0}, {0, 15}}},    {"obtuse", {{0, 3}, {15, 5}, {3, 6}}},
      {"collinear", {{2, 2}, {8, 6}, {14, 10}}},
  };
  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const Tri &tri : tris) {
    ZBufferPoint v[3];
    // Depths are 100, 400 and 700, texel columns 20, 60 and 100, and texel rows 10, 80 and 290.
    // The last row wraps to 34, so the table covers wrapping too.
    for (int k = 0; k < 3; k++)
      v[k] = pt(tri.v[k][0], tri.v[k][1], (100 + 300 * k) << 14, 0x200000 + 0x500000 * k, 0xE00000 - 0x300000 * k,
                0x123456 * (k + 1), (20 + 40 * k) << 11, (10 + 70 * k * k) << 19);
    for (const auto &o : orders) {
      for (Fill f : kFills) {
        SCOPED_TRACE(testing::Message() << tri.what << ", order " << o[0] << o[1] << o[2] << ", " << name(f));
        Frame fr;
        fr.zb->depth_test = 1;
        fr.zb->sfactor = GL_ONE;
        fr.zb->dfactor = GL_ONE_MINUS_DST_COLOR;
        // The destination factor depends on the pixel already there, and this background gives
        // each channel a different one; over black the factor would be the same for all three.
        fr.fill(0x00406080);
        EXPECT_TRUE(matches_reference(f, fr, v[o[0]], v[o[1]], v[o[2]]));
      }
    }
  }
}

TEST(RasterTriangle, RandomTrianglesMatchTheStepwiseWalk) {
  std::mt19937 rng(1234);
  const auto u = [&](uint32_t n) { return static_cast<int>(rng() % n); };
  for (int trial = 0; trial < 3000; trial++) {
    const Fill f = kFills[trial % 6];
    Frame fr;
    fr.zb->depth_test = u(2);
    fr.zb->depth_write = u(2);
    fr.zb->sfactor = rastertest::kSourceFactors[u(4)];
    fr.zb->dfactor = rastertest::kDestFactors[u(4)];
    fr.zb->blendeq = rastertest::kEquations[u(4)];
    // Every pixel and depth of the 16 x 16 frame starts out random, so pixels that fail the depth
    // test or lie outside the triangle are checked for staying unchanged.
    for (int k = 0; k < 256; k++) fr.zb->pbuf[k] = rng() & 0xFFFFFF, fr.zb->zbuf[k] = static_cast<uint16_t>(rng());
    ZBufferPoint v[3];
    // z stays below 2^30, so its depth fits 16 bits and its differences fit an int. s and t reach
    // from texel -1024 to 1023 and so wrap around the texture in both directions.
    for (auto &p : v)
      p = pt(u(16), u(16), u(1 << 30), u(1 << 24), u(1 << 24), u(1 << 24), u(1 << 22) - (1 << 21),
             static_cast<int>(rng()) >> 2);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " " << name(f) << ": (" << v[0].x << "," << v[0].y << ") ("
                                    << v[1].x << "," << v[1].y << ") (" << v[2].x << "," << v[2].y << ")");
    ASSERT_TRUE(matches_reference(f, fr, v[0], v[1], v[2]));
  }
}

TEST(RasterTriangle, SharedEdgeIsDrawnByBoth) {
  for (Fill f : {Fill::kFlat, Fill::kSmooth}) {
    SCOPED_TRACE(name(f));
    Frame fr;
    fr.zb->sfactor = GL_ONE;
    fr.zb->dfactor = GL_ONE;
    // Two halves of a square split along its diagonal (0,0)-(12,12).
    fill(f, fr.zb, pt(0, 0, 0, 0x100000), pt(12, 0, 0, 0x100000), pt(12, 12, 0, 0x100000));
    fill(f, fr.zb, pt(0, 0, 0, 0, 0, 0x200000), pt(12, 12, 0, 0, 0, 0x200000), pt(0, 12, 0, 0, 0, 0x200000));
    for (int y = 0; y <= 12; y++)
      for (int x = 0; x <= 12; x++) {
        // Spans include both end columns, so the diagonal belongs to both halves, and adding
        // source and destination gives 0x100000 + 0x000020 there. Off the diagonal a pixel shows
        // the colour of one half.
        const uint32_t want = x == y ? 0x100020u : x > y ? 0x100000u : 0x000020u;
        EXPECT_EQ(fr.pixel(x, y), want) << x << "," << y << rastertest::drawn(fr);
      }
  }
}

TEST(RasterTriangle, FlatColourIsTheThirdArgument) {
  const ZBufferPoint a = pt(2, 9, 0, 0x110000), b = pt(14, 1, 0, 0x220000), c = pt(7, 4, 0, 0x330000);
  Frame plain, blended;
  // The factors one and zero reduce blending to the source colour, so the two flat fillers must
  // give the same image.
  blended.zb->sfactor = GL_ONE;
  blended.zb->dfactor = GL_ZERO;
  fill(Fill::kFlatNB, plain.zb, a, b, c);  // the third point is neither top nor bottom
  fill(Fill::kFlat, blended.zb, a, b, c);
  EXPECT_EQ(plain.image(), blended.image());
  const PixelSet set = drawn_set(plain);
  // Without this an empty set would let the loop below pass without checking a pixel.
  ASSERT_FALSE(set.empty());
  for (const auto &[x, y] : set) EXPECT_EQ(plain.pixel(x, y), 0x330000u);
}

TEST(RasterTriangle, SmoothWithOneColourIsUniform) {
  Frame fr;
  // Fractions are cut off rather than rounded: 0x12FFFF shows as 0x12, not 0x13. Equal colours
  // give zero gradients, so no pixel may drift from this.
  const int r = 0x7FC000, g = 0x12FFFF, b = 0xFE0001;
  fill(Fill::kSmoothNB, fr.zb, pt(0, 0, 0, r, g, b), pt(15, 3, 0, r, g, b), pt(4, 15, 0, r, g, b));
  for (const auto &[x, y] : drawn_set(fr)) EXPECT_EQ(fr.pixel(x, y), 0x7F12FEu);
}

TEST(RasterTriangle, RedrawAtEqualDepth) {
  for (Fill f : kFills) {
    SCOPED_TRACE(name(f));
    Frame fr;
    fr.zb->depth_test = 1;
    fr.zb->sfactor = GL_ONE;
    fr.zb->dfactor = GL_ONE;
    ZB_setTexture(fr.zb, const_cast<uint32_t *>(coordinate_texture().data()));
    const ZBufferPoint a = pt(1, 1, 300 << 14, 0x200000, 0x300000, 0x400000, 5 << 11, 7 << 19),
                       b = pt(14, 3, 500 << 14, 0x200000, 0x300000, 0x400000, 90 << 11, 1 << 19),
                       c = pt(5, 14, 400 << 14, 0x200000, 0x300000, 0x400000, 40 << 11, 60 << 19);
    fill(f, fr.zb, a, b, c);
    const std::vector<uint32_t> once = fr.image();
    const std::vector<uint16_t> depth = fr.depths();
    fill(f, fr.zb, a, b, c);
    EXPECT_EQ(fr.depths(), depth);
    if (!blends(f)) {
      EXPECT_EQ(fr.image(), once);
      continue;
    }
    // The second pass is drawn because equal depth passes the test. With both factors one it adds
    // the source again; the flat filler goes from 0x203040 to 0x406080.
    const std::vector<uint32_t> twice = fr.image();
    int brighter = 0;
    for (size_t k = 0; k < once.size(); k++) {
      EXPECT_GE(twice[k] & 0xFF, once[k] & 0xFF);
      brighter += twice[k] != once[k];
    }
    EXPECT_GT(brighter, 20);
  }
}

// --- Textured fills ----------------------------------------------------------

// Row 0 of each of these holds one span of the given length, with depth, s
// and t varying along it so that each division point shows.
TEST(RasterTexture, SpansOfSevenEightNineAndSeventeen) {
  // The lengths lie around the groups of eight: 7 is left to the last loop, 8 and 16 fill whole
  // groups, 9 and 17 leave one pixel over and 15 leaves seven. Length 1 makes the first two points
  // coincide and the area 0.
  for (int len : {1, 7, 8, 9, 15, 16, 17}) {
    for (Fill f : {Fill::kTex, Fill::kTexNB}) {
      SCOPED_TRACE(testing::Message() << name(f) << ", span of " << len);
      Frame fr(32, 16);
      const ZBufferPoint a = pt(0, 0, 1 << 29, 0x1000000, 0x1000000, 0x1000000, 3 << 11, 2 << 19);
      const ZBufferPoint b = pt(len - 1, 0, 1 << 25, 0x1000000, 0x1000000, 0x1000000, 250 << 11, 40 << 19);
      const ZBufferPoint c = pt(0, 1, 1 << 27, 0x1000000, 0x1000000, 0x1000000, 100 << 11, 200 << 19);
      EXPECT_TRUE(matches_reference(f, fr, a, b, c));
      int row0 = 0;
      // Either colour or depth marks a pixel as drawn, because texel 0 of the coordinate texture
      // is black.
      for (int x = 0; x < 32; x++) row0 += fr.pixel(x, 0) != 0 || fr.depth(x, 0) != 0;
      EXPECT_EQ(row0, len);
    }
  }
}

// A bigger perspective triangle with spans of every length up to 31.
TEST(RasterTexture, PerspectiveTriangleMatchesTheStepwiseWalk) {
  for (Fill f : {Fill::kTex, Fill::kTexNB}) {
    SCOPED_TRACE(name(f));
    Frame fr(32, 32);
    fr.zb->depth_test = 1;
    fr.zb->dfactor = GL_ONE;
    // z falls by a factor of 32 along row 0, so the mapping is far from linear: halfway along, the
    // texel column is about 255 / 33, near 8, where a straight interpolation would give 127.
    EXPECT_TRUE(matches_reference(f, fr, pt(0, 0, 1 << 29, 0xFEFFFF, 0x800000, 0x10000, 0, 0),
                                  pt(31, 0, 1 << 24, 0x400000, 0xFEFFFF, 0x7F0000, 255 << 11, 0),
                                  pt(0, 31, 1 << 27, 0x10000, 0x20000, 0xFEFFFF, 0, 255 << 19)));
  }
}

TEST(RasterTexture, TexelLighting) {
  struct Case {
    uint32_t texel;
    int colour;
    uint32_t expected;
  };
  // The expected values agree with channel * colour / 2^24, cut to an integer: 0x80 * 0x7F8000 /
  // 2^24 is 63.75 and gives 0x3F, while 0x01 at nearly full colour falls to 0. A colour of
  // 0x1000000 is a factor of exactly one.
  const Case cases[] = {
      {0x00FFFFFF, 0xFEFFFF, 0x00FEFEFE},
      {0x00010101, 0xFEFFFF, 0},
      {0x00808080, 0x7F8000, 0x003F3F3F},
      {0xAB123456, 0x1000000, 0x00123456},  // bits 24..31 of the texel never show
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "texel 0x" << k.texel << " colour 0x" << k.colour);
    Frame fr;
    std::vector<uint32_t> tex(256 * 256, k.texel);
    ZB_setTexture(fr.zb, tex.data());
    ZBufferPoint p = pt(3, 3, 1 << 20, k.colour, k.colour, k.colour);
    ZB_fillTriangleMappingPerspectiveNOBLEND(fr.zb, &p, &p, &p);
    EXPECT_EQ(fr.pixel(3, 3), k.expected);
  }
}

// With one depth for all three points the mapping is affine: each texel
// column follows the straight interpolation of s, up to truncation.
TEST(RasterTexture, ConstantDepthMapsLinearly) {
  Frame fr(32, 16);
  const int z = 1 << 26;
  ZB_setTexture(fr.zb, const_cast<uint32_t *>(coordinate_texture().data()));
  ZBufferPoint a = pt(0, 0, z, 0x1000000, 0x1000000, 0x1000000, 0, 0);
  ZBufferPoint b = pt(31, 0, z, 0x1000000, 0x1000000, 0x1000000, 248 << 11, 0);
  ZBufferPoint c = pt(0, 15, z, 0x1000000, 0x1000000, 0x1000000, 0, 120 << 19);
  ZB_fillTriangleMappingPerspectiveNOBLEND(fr.zb, &a, &b, &c);
  // 248 texel columns over 31 steps and 120 texel rows over 15 steps both make 8 per pixel.
  // Truncation in the gradients and the division may cost one texel, hence the tolerance of 1.
  for (int x = 0; x < 32; x++) {
    const int column = static_cast<int>(fr.pixel(x, 0) & 0xFF);
    EXPECT_NEAR(column, 8 * x, 1) << "column " << x;
  }
  for (int y = 0; y < 16; y++) EXPECT_NEAR(static_cast<int>(fr.pixel(0, y) >> 8), 8 * y, 1) << "row " << y;
}

// The pipeline maps a texture coordinate c to texel position 255 c + 0.5;
// the texel index wraps at 256.
TEST(RasterTexture, CoordinatesWrapAtTheTextureSize) {
  const struct {
    double c;
    uint32_t texel;
  } cases[] = {{0.0, 0}, {1.0, 255}, {2.0, 254}, {-1.0, 1}};
  for (const auto &k : cases) {
    Frame fr;
    ZB_setTexture(fr.zb, const_cast<uint32_t *>(coordinate_texture().data()));
    // The scales 2^11 and 2^19 match the fraction bits of s and t. Coordinate 2 gives 510.5, index
    // 510, wrapped to 254; coordinate -1 gives -254.5, which rounds down to -255 and wraps to 1.
    const int s = static_cast<int>(std::floor((255 * k.c + 0.5) * 2048)),
              t = static_cast<int>(std::floor((255 * k.c + 0.5) * 524288));
    ZBufferPoint p = pt(1, 1, 1 << 14, 0x1000000, 0x1000000, 0x1000000, s, t);
    ZB_fillTriangleMappingPerspectiveNOBLEND(fr.zb, &p, &p, &p);
    EXPECT_EQ(fr.pixel(1, 1), k.texel << 8 | k.texel) << "coordinate " << k.c;
  }
}

TEST(RasterTexture, PointsKeepSzAndTz) {
  Frame fr;
  ZB_setTexture(fr.zb, const_cast<uint32_t *>(coordinate_texture().data()));
  ZBufferPoint a = pt(1, 1, 1000, 0, 0, 0, 7, -3), b = pt(9, 2, 3 << 20, 0, 0, 0, 1 << 20, 5 << 19),
               c = pt(4, 8, 123456, 0, 0, 0, 99999, 1);
  // Called directly, because fill() would hand the filler copies and the sz and tz stored in the
  // points would be lost.
  ZB_fillTriangleMappingPerspective(fr.zb, &a, &b, &c);
  for (const ZBufferPoint *p : {&a, &b, &c}) {
    EXPECT_EQ(p->sz, static_cast<float>(p->s) * static_cast<float>(p->z));
    EXPECT_EQ(p->tz, static_cast<float>(p->t) * static_cast<float>(p->z));
  }
}

// A left depth of 0 or below gives an infinite or negative reciprocal; the
// pixels still come out defined (the sanitizer build checks the
// conversions) and inside the texture and the frame.
TEST(RasterTexture, ZeroOrNegativeDepthStaysDefined) {
  // For z0 = 0 the left point's s * z is 0 and its reciprocal infinite, so the model's first
  // division computes 0 * infinity, a NaN. The filler has to turn it into the same texel as the
  // model does.
  for (int z0 : {0, -1, -(1 << 20), INT_MIN}) {
    for (Fill f : {Fill::kTex, Fill::kTexNB}) {
      SCOPED_TRACE(testing::Message() << name(f) << " z " << z0);
      Frame fr;
      const ZBufferPoint a = lit(0, 0, z0, 1 << 18, 1 << 25), b = lit(15, 0, 1 << 26, 200 << 11, 9 << 19),
                         c = lit(3, 15, z0, INT_MAX, INT_MIN);
      if (z0 == INT_MIN) {
        // Beyond what the 32-bit model can difference; it only has to run.
        ZB_setTexture(fr.zb, const_cast<uint32_t *>(coordinate_texture().data()));
        fill(f, fr.zb, a, b, c);
        continue;
      }
      EXPECT_TRUE(matches_reference(f, fr, a, b, c));
    }
  }
}

// --- Clipping ------------------------------------------------------------------

// Random triangles reaching outside a 16 x 16 frame draw exactly the window
// of the same triangles in a frame that holds them whole.
TEST(RasterClip, ClippedTrianglesMatchUnclippedWindow) {
  std::mt19937 rng(99);
  const auto u = [&](uint32_t n) { return static_cast<int>(rng() % n); };
  // Coordinates run from -40 to 55, so adding 40 puts them in 0 to 95, inside the large frame. The
  // small frame corresponds to its columns and rows 40 to 55.
  const int off = 40;
  for (int trial = 0; trial < 3000; trial++) {
    const Fill f = kFills[trial % 6];
    Frame small, big(96, 96);
    for (Frame *fr : {&small, &big}) {
      fr->zb->depth_test = trial % 4 < 2;
      fr->zb->depth_write = trial % 3 != 0;
      fr->zb->dfactor = GL_ONE;
      fr->zb->blendeq = trial % 5 == 0 ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD;
      ZB_setTexture(fr->zb, const_cast<uint32_t *>(coordinate_texture().data()));
    }
    for (int k = 0; k < 96 * 96; k++)
      big.zb->pbuf[k] = rng() & 0xFFFFFF, big.zb->zbuf[k] = static_cast<uint16_t>(rng());
    // The small frame copies its start from the window of the large one, after the noise is
    // written, so that blending and depth tests meet the same values in both.
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
        small.pixel(x, y) = big.pixel(x + off, y + off), small.depth(x, y) = big.depth(x + off, y + off);
    ZBufferPoint v[3], w[3];
    for (int k = 0; k < 3; k++) {
      v[k] = pt(u(96) - off, u(96) - off, u(1 << 30), u(1 << 24), u(1 << 24), u(1 << 24), u(1 << 22), u(1 << 29));
      w[k] = v[k];
      w[k].x += off;
      w[k].y += off;
    }
    fill(f, small.zb, v[0], v[1], v[2]);
    fill(f, big.zb, w[0], w[1], w[2]);
    std::vector<uint32_t> window;
    std::vector<uint16_t> zwindow;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
        window.push_back(big.pixel(x + off, y + off)), zwindow.push_back(big.depth(x + off, y + off));
    SCOPED_TRACE(testing::Message() << "trial " << trial << " " << name(f) << ": (" << v[0].x << "," << v[0].y << ") ("
                                    << v[1].x << "," << v[1].y << ") (" << v[2].x << "," << v[2].y << ")");
    ASSERT_TRUE(same_image(small.image(), window, 16));
    ASSERT_TRUE(same_image(small.depths(), zwindow, 16));
  }
}

// Points far outside the frame: the frame shows exactly what the unclipped
// step-by-step walk draws there.  (Textured spans stay exact while the part
// left of the frame is under 2^19 pixels, rows above it under 2^16.)
TEST(RasterClip, FarOutsideMatchesTheStepwiseWalk) {
  // In the first five triangles no edge is wider than 32000 columns, and 32000 * 65536 is still
  // below 2^31. The remaining ones go past that limit.
  const int tris[][3][2] = {
      {{-16000, -40}, {16000, 5}, {-2000, 60}},
      {{20000, -100}, {-12000, 100}, {8, 30}},
      {{5, -30000}, {12, 30000}, {-3, 2}},
      {{-16000, 3}, {-15990, 12}, {16000, 9}},
      {{-100, -20000}, {200, -19000}, {7, 20000}},
      // Edges wider than a 32-bit 16.16 slope can hold.
      {{-300000, 0}, {250000, 2}, {5, 30}},
      {{200000, -3}, {-100000, 20}, {-90000, 21}},
      {{-400000, -1}, {9, 5}, {3, 40}},
  };
  for (const auto &t : tris) {
    for (Fill f : kFills) {
      SCOPED_TRACE(testing::Message() << name(f) << ": (" << t[0][0] << "," << t[0][1] << ") (" << t[1][0] << ","
                                      << t[1][1] << ") (" << t[2][0] << "," << t[2][1] << ")");
      Frame fr;
      fr.zb->depth_test = 1;
      fr.zb->dfactor = GL_ONE;
      EXPECT_TRUE(matches_reference(f, fr, pt(t[0][0], t[0][1], 1 << 29, 0x800000, 0x10000, 0xFE0000, 1 << 20, 1 << 27),
                                    pt(t[1][0], t[1][1], 1 << 26, 0x10000, 0xFE0000, 0x800000, 1 << 24, 3 << 20),
                                    pt(t[2][0], t[2][1], 1 << 28, 0xFE0000, 0x800000, 0x10000, 1 << 10, 1 << 29)));
    }
  }
}

// Points anywhere in the int range: no write lands outside the buffers (the
// sanitizer build checks every access), no arithmetic is undefined, and the
// work stays bounded by the frame.
TEST(RasterClip, ExtremePointsStayInsideTheFrame) {
  // The diagonal x = y through the whole int range, with the right edge at
  // the largest column: row y is drawn from column y on.
  for (Fill f : kFills) {
    SCOPED_TRACE(name(f));
    Frame fr;
    ZB_setTexture(fr.zb, white_texture());
    fill(f, fr.zb, lit(INT_MIN, INT_MIN, 1 << 28, 0, 0), lit(INT_MAX, INT_MIN, 1 << 28, 0, 0),
         lit(INT_MAX, INT_MAX, 1 << 28, 0, 0));
    // The set is worked out by hand because the model cannot serve here: its int differences would
    // overflow and it would walk about 2^32 rows. Row 0 has 16 pixels and row 15 has one.
    PixelSet expected;
    for (int y = 0; y < 16; y++)
      for (int x = y; x < 16; x++) expected.insert({x, y});
    EXPECT_EQ(drawn_set(fr), expected) << rastertest::drawn(fr);
  }
  // Besides the ends of the int range, the values sit on both sides of the frame's borders: -1 and
  // 0, 15 and 16. Picking x and y separately also yields triangles without area or height.
  const int v[] = {INT_MIN, -40000, -1, 0, 8, 15, 16, 40000, INT_MAX};
  const int z[] = {INT_MIN, 0, 1 << 20, INT_MAX};
  std::mt19937 rng(5);
  for (int trial = 0; trial < 2000; trial++) {
    const Fill f = kFills[trial % 6];
    Frame fr;
    fr.zb->depth_test = trial & 1;
    fr.zb->dfactor = GL_ONE;
    ZB_setTexture(fr.zb, const_cast<uint32_t *>(coordinate_texture().data()));
    ZBufferPoint p[3];
    for (auto &q : p)
      q = pt(v[rng() % 9], v[rng() % 9], z[rng() % 4], static_cast<int>(rng()), static_cast<int>(rng()),
             static_cast<int>(rng()), static_cast<int>(rng()), static_cast<int>(rng()));
    fill(f, fr.zb, p[0], p[1], p[2]);
  }
}

}  // namespace
