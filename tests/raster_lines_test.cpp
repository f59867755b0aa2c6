// Lines and points: every pixel goes through one writer per primitive, with
// the fragment operations when the context needs them.
#include <cmath>
#include <string>
#include <vector>

#include "raster/fragment.h"
#include "support/fixture.h"

namespace {

using mbc::Conventions;
using mbctest::GLTest;

class LinesPoints : public GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  LinesPoints() : GLTest(16, 16, GetParam()) {}
  bool opengl() const { return GetParam() == Conventions::opengl; }
  std::vector<uint32_t> frame() const { return {zb()->pbuf, zb()->pbuf + 16 * 16}; }
  void clear_to(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A smooth diagonal line, a horizontal one of one colour and a point of
  // size 3, none overlapping, all with the given alpha.
  static void draw(float alpha) {
    glShadeModel(GL_SMOOTH);
    glBegin(GL_LINES);
    glColor4f(1, 0, 0.25f, alpha);
    glVertex2f(-0.9f, -0.8f);
    glColor4f(0, 1, 0.75f, alpha);
    glVertex2f(0.7f, 0.9f);
    glColor4f(0.5f, 0.5f, 0.5f, alpha);
    glVertex2f(0.0f, -0.95f);
    glVertex2f(0.9f, -0.95f);
    glEnd();
    glPointSize(3);
    glBegin(GL_POINTS);
    glColor4f(0.2f, 0.4f, 0.6f, alpha);
    glVertex2f(0.5f, -0.5f);
    glEnd();
    glPointSize(1);
  }
};

// Turned on but passing everything, the operations draw exactly what the
// classic writers draw, depth included.
TEST_P(LinesPoints, PassingOperationsDrawWhatTheClassicWritersDraw) {
  glEnable(GL_DEPTH_TEST);
  clear_to(0, 0, 0);
  draw(1);
  const std::vector<uint32_t> classic = frame();
  const std::vector<uint16_t> depth(zb()->zbuf, zb()->zbuf + 16 * 16);
  EXPECT_GT(count_not(0), 20);
  clear_to(0, 0, 0);
  glEnable(GL_ALPHA_TEST);  // GL_ALWAYS
  draw(1);
  EXPECT_EQ(frame(), classic);
  EXPECT_EQ(std::vector<uint16_t>(zb()->zbuf, zb()->zbuf + 16 * 16), depth);
}

// Each operation reaches every pixel of the lines and the point: the alpha
// test discards them (depth untouched), fog paints them the fog colour, the
// colour mask keeps the destination's channels and the logic operation
// combines them.
TEST_P(LinesPoints, OperationsReachEveryPixel) {
  clear_to(0, 0, 0);
  draw(1);
  const std::vector<uint32_t> plain = frame();
  const uint32_t bg = 0x336699;
  const auto each_drawn = [&](auto want, const char *what) {
    const std::vector<uint32_t> f = frame();
    for (size_t k = 0; k < f.size(); k++) {
      const uint32_t expected = plain[k] ? want(plain[k]) : bg;
      ASSERT_EQ(f[k], expected) << what << " at " << k << "\n" << grid(bg);
    }
  };
  const auto redraw = [&](float alpha) {
    clear_to(0.2f, 0.4f, 0.6f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    draw(alpha);
    glDisable(GL_DEPTH_TEST);
  };

  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  redraw(0.3f);
  each_drawn([&](uint32_t) { return bg; }, "alpha test");
  for (int k = 0; k < 16 * 16; k++) ASSERT_EQ(zb()->zbuf[k], 0) << "a discarded fragment writes no depth, at " << k;
  glDisable(GL_ALPHA_TEST);

  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);  // a factor below 0 at every distance: clamped to 0
  glFogf(GL_FOG_START, -2);
  glFogf(GL_FOG_END, -1);
  const float fog[4] = {1, 1, 0, 1};
  glFogfv(GL_FOG_COLOR, fog);
  redraw(1);
  each_drawn([](uint32_t) { return 0xFFFF00u; }, "fog");
  glDisable(GL_FOG);

  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
  redraw(1);
  each_drawn([&](uint32_t p) { return (p & 0xFF00FFu) | (bg & 0xFF00u); }, "colour mask");
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  glEnable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_XOR);
  redraw(1);
  each_drawn([&](uint32_t p) { return p ^ bg; }, "xor");
  glDisable(GL_COLOR_LOGIC_OP);
}

// Under OpenGL's conventions lines and points blend by the multiplying rule;
// natively points blend by the library's rule and lines do not blend.
TEST_P(LinesPoints, BlendingFollowsTheConventions) {
  clear_to(0, 0, 0);
  draw(1);
  const std::vector<uint32_t> plain = frame();
  clear_to(0.2f, 0.4f, 0.6f);
  const uint32_t bg = pixel(0, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  draw(0.5f);
  glDisable(GL_BLEND);
  const mbc::MultiplyingBlend rule = mbc::MultiplyingBlend::of(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD);
  const std::vector<uint32_t> f = frame();
  int blended = 0;
  for (size_t k = 0; k < f.size(); k++) {
    if (!plain[k]) {
      ASSERT_EQ(f[k], bg) << k;
      continue;
    }
    const uint32_t multiplied = rule.apply(mbc::rgba_of_pixel(plain[k], 128), bg);
    const bool in_point = k / 16 >= 9 && k / 16 <= 11;  // the point's rows
    if (opengl()) {
      EXPECT_EQ(f[k], multiplied) << k;
    } else if (!in_point) {
      EXPECT_EQ(f[k], plain[k]) << "lines do not blend natively, at " << k;
    }
    blended += f[k] != plain[k];
  }
  EXPECT_GE(blended, 9) << "at least the point blends\n" << grid(bg);
}

// A frame of 16 x 16 units, one to a pixel.
void pixel_units() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 16, 0, 16, -1, 1);
  glMatrixMode(GL_MODELVIEW);
}

// The lit columns of each row, as '#' and '.'.
std::vector<std::string> rows_of(const std::vector<uint32_t> &frame) {
  std::vector<std::string> rows;
  for (int y = 0; y < 16; y++) {
    std::string r;
    for (int x = 0; x < 16; x++) r += frame[static_cast<size_t>(y * 16 + x)] ? '#' : '.';
    if (r.find('#') != std::string::npos) rows.push_back(r);
  }
  return rows;
}

// An x-major line widens across rows, a y-major one across columns, by the
// width rounded (at least 1).
TEST_P(LinesPoints, WideLinesWidenAcrossTheMinorAxis) {
  pixel_units();
  glColor3f(1, 1, 1);
  const struct {
    float width;
    int across;
  } cases[] = {{0.3f, 1}, {1, 1}, {2, 2}, {2.6f, 3}, {5, 5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    for (bool xmajor : {true, false}) {
      clear_to(0, 0, 0);
      glLineWidth(c.width);
      glBegin(GL_LINES);
      glVertex2f(xmajor ? 2.5f : 8.5f, xmajor ? 8.5f : 2.5f);
      glVertex2f(xmajor ? 12.5f : 9.5f, xmajor ? 9.5f : 12.5f);
      glEnd();
      // Each step of the walk lights `across` pixels in a run across the minor axis.
      int lit = 0;
      for (int m = 0; m < 16; m++) {
        int run = 0;
        for (int k = 0; k < 16; k++) run += (xmajor ? pixel(m, k) : pixel(k, m)) != 0;
        if (run) {
          EXPECT_EQ(run, c.across) << "at " << m << "\n" << grid();
        }
        lit += run;
      }
      EXPECT_EQ(lit, 11 * c.across) << grid();
    }
  }
  glLineWidth(1);
}

// The stipple: each bit stands for factor pixels, the counter starts at
// each glBegin and goes on across the segments of a strip, while separate
// lines each start the pattern afresh.  Ends are drawn, so the strip's
// shared pixel 7 is the second segment's first (counter 8).
TEST_P(LinesPoints, StippleFollowsPatternFactorAndCounter) {
  pixel_units();
  glColor3f(1, 1, 1);
  glEnable(GL_LINE_STIPPLE);
  const struct {
    GLenum mode;
    int factor;
    GLushort pattern;
    const char *row;
  } cases[] = {
      {GL_LINE_STRIP, 1, 0x00FF, "########.......#"}, {GL_LINES, 1, 0x00FF, "###############."},
      {GL_LINE_STRIP, 2, 0x0003, "####............"}, {GL_LINE_STRIP, 1, 0x5555, "#.#.#.##.#.#.#.#"},
      {GL_LINE_STRIP, 3, 0xFFFE, "...#############"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    clear_to(0, 0, 0);
    glLineStipple(c.factor, c.pattern);
    glBegin(c.mode);
    glVertex2f(0.5f, 8.5f);
    glVertex2f(7.5f, 8.5f);
    if (c.mode == GL_LINES) glVertex2f(7.5f, 8.5f);
    glVertex2f(15.5f, 8.5f);
    glEnd();
    const std::vector<std::string> rows = rows_of(frame());
    ASSERT_EQ(rows.size(), 1u) << grid();
    EXPECT_EQ(rows[0], c.row);
  }
  glDisable(GL_LINE_STIPPLE);
  clear_to(0, 0, 0);
  glBegin(GL_LINES);
  glVertex2f(0.5f, 8.5f);
  glVertex2f(15.5f, 8.5f);
  glEnd();
  EXPECT_EQ(count_not(0), 16) << "off, the pattern is not applied";
}

// Under OpenGL's conventions a point of size s (rounded) is an s x s square
// centred on the pixel holding the vertex (odd s) or on the pixel corner
// nearest it (even s); natively it stays the library's own square.
TEST_P(LinesPoints, PointSquaresAreCentredAsOpenGLCentresThem) {
  if (!opengl()) GTEST_SKIP() << "native points keep their own squares";
  pixel_units();
  glColor3f(1, 1, 1);
  // Window positions (y up); the frame row of window row r is 15 - r.
  const float at[][2] = {{7.3f, 8.8f}, {7.7f, 8.2f}, {8.0f, 8.0f}};
  for (int size = 1; size <= 8; size++) {
    for (const auto &p : at) {
      SCOPED_TRACE(testing::Message() << "size " << size << " at " << p[0] << ", " << p[1]);
      clear_to(0, 0, 0);
      glPointSize(static_cast<float>(size) + 0.3f);
      glBegin(GL_POINTS);
      glVertex2f(p[0], p[1]);
      glEnd();
      const auto first = [&](float w) {
        return size % 2 ? static_cast<int>(std::floor(w)) - size / 2 : static_cast<int>(std::lround(w)) - size / 2;
      };
      const int x0 = first(p[0]), y0 = first(p[1]);
      for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
          const int wy = 15 - y;
          const bool in = x >= x0 && x < x0 + size && wy >= y0 && wy < y0 + size;
          ASSERT_EQ(pixel(x, y) != 0, in) << x << ", " << y << "\n" << grid();
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Conventions, LinesPoints, ::testing::Values(Conventions::native, Conventions::opengl),
                         ::testing::PrintToStringParamName());

}  // namespace
