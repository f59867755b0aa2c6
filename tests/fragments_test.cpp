// The depth function and the scissor box over every way of drawing:
// triangles, lines, points (small and large), pixel rectangles, bitmaps,
// plots and clears.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

using mbctest::GLTest;

// The ways of drawing, each covering the pixel at the centre of the frame
// (column 31, row 31) with the colour given, at normalised depth z.
struct Way {
  const char *what;
  std::function<void(float z, float r, float g)> draw;
};

std::vector<uint32_t> solid(uint32_t pixel) { return std::vector<uint32_t>(64 * 64, pixel); }

uint32_t rgb(float r, float g) {
  return (static_cast<uint32_t>(r * 254.0f) << 16) | (static_cast<uint32_t>(g * 254.0f) << 8);
}

const std::vector<Way> &ways() {
  static std::vector<unsigned char> bitmap(64 * 8, 0xFF);
  static const std::vector<Way> all = {
      {"triangles",
       [](float z, float r, float g) {
         glColor3f(r, g, 0);
         glBegin(GL_QUADS);
         glVertex3f(-1, -1, z);
         glVertex3f(1, -1, z);
         glVertex3f(1, 1, z);
         glVertex3f(-1, 1, z);
         glEnd();
       }},
      {"lines",
       [](float z, float r, float g) {
         glColor3f(r, g, 0);
         glBegin(GL_LINES);
         for (int k = -32; k <= 32; k++) {
           glVertex3f(-1.5f, static_cast<float>(k) / 32.0f, z);
           glVertex3f(1.5f, static_cast<float>(k) / 32.0f, z);
         }
         glEnd();
       }},
      {"large point",
       [](float z, float r, float g) {
         glColor3f(r, g, 0);
         glPointSize(200);
         glBegin(GL_POINTS);
         glVertex3f(0, 0, z);
         glEnd();
         glPointSize(1);
       }},
      {"pixels",
       [](float z, float r, float g) {
         static std::vector<uint32_t> image;
         image = solid(rgb(r, g));
         glRasterPos3f(-1, -1, z);
         glDrawPixels(64, 64, GL_RGB, GL_UNSIGNED_INT, image.data());
       }},
      {"bitmap",
       [](float z, float r, float g) {
         glColor3f(r, g, 0);
         glRasterPos3f(-1, -1, z);
         glBitmap(64, 64, 0, 0, 0, 0, bitmap.data());
       }},
  };
  return all;
}

bool reddish(uint32_t p) { return (p >> 16 & 0xFF) > 0x80 && (p >> 8 & 0xFF) < 0x80; }
bool greenish(uint32_t p) { return (p >> 8 & 0xFF) > 0x80 && (p >> 16 & 0xFF) < 0x80; }

// --- Depth function ----------------------------------------------------------------------

using DepthFunction = GLTest;

// Red near, then green farther away: the library's rule keeps the nearer
// red for GL_LESS and GL_LEQUAL (and for the comparisons it cannot express),
// GL_ALWAYS lets the green through, GL_NEVER draws neither.
TEST_F(DepthFunction, EveryWayOfDrawingFollowsIt) {
  struct Case {
    GLenum func;
    const char *want;  // "red", "green" or "none"
  };
  const Case cases[] = {
      {GL_LESS, "red"}, {GL_LEQUAL, "red"}, {GL_ALWAYS, "green"}, {GL_NEVER, "none"}, {GL_GREATER, "red"}};
  glEnable(GL_DEPTH_TEST);
  for (const Way &w : ways()) {
    for (const Case &k : cases) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glDepthFunc(k.func);
      w.draw(0.0f, 1.0f, 0.0f);
      w.draw(0.5f, 0.0f, 1.0f);
      const uint32_t p = pixel(31, 31);
      const std::string got = reddish(p) ? "red" : greenish(p) ? "green" : p == 0 ? "none" : "other";
      EXPECT_EQ(got, k.want) << w.what << " with function 0x" << std::hex << k.func;
      EXPECT_EQ(zb()->depth_test, 1) << "the switch is the program's again after each call";
    }
  }
}

TEST_F(DepthFunction, NeverDrawsWhenTheTestIsOff) {
  glDepthFunc(GL_NEVER);
  ways()[0].draw(0.0f, 1.0f, 0.0f);
  EXPECT_TRUE(reddish(pixel(31, 31)));
}

TEST_F(DepthFunction, UnexpressibleFunctionsWarnOnce) {
  const std::string err = mbctest::stderr_of([] {
    glDepthFunc(GL_GREATER);
    glDepthFunc(GL_EQUAL);
    glDepthFunc(GL_LEQUAL);
  });
  EXPECT_EQ(mbctest::occurrences(err, "*WARNING* glDepthFunc: "), 1) << err;
  EXPECT_EQ(mbctest::occurrences(err, "\n"), 1) << err;
  EXPECT_EQ(gl_ctx.depth_func, static_cast<int>(GL_LEQUAL));
}

TEST_F(DepthFunction, OtherValuesChangeNothing) {
  glDepthFunc(GL_EQUAL);
  glDepthFunc(GL_TRIANGLES);
  EXPECT_EQ(gl_ctx.depth_func, GL_EQUAL);
}

TEST_F(DepthFunction, IsRecordedInLists) {
  glNewList(1, GL_COMPILE);
  glDepthFunc(GL_ALWAYS);
  glEndList();
  EXPECT_EQ(gl_ctx.depth_func, GL_LESS);
  glCallList(1);
  EXPECT_EQ(gl_ctx.depth_func, GL_ALWAYS);
}

// --- Scissor box ----------------------------------------------------------------------------

// Columns 10 .. 29, rows 5 .. 16 from the top.
constexpr int kX = 10, kY = 5, kW = 20, kH = 12;

bool in_box(int x, int y) { return x >= kX && x < kX + kW && y >= kY && y < kY + kH; }

class Scissor : public GLTest {
 protected:
  // Every pixel outside the box is still background, and every pixel inside
  // it is drawn (lines: at least one per row of the box).
  void expect_only_the_box(const char *what, bool every_pixel) {
    int inside = 0;
    for (int y = 0; y < 64; y++) {
      for (int x = 0; x < 64; x++) {
        if (!in_box(x, y)) {
          ASSERT_EQ(pixel(x, y), 0u) << what << " at " << x << ", " << y << grid();
        } else if (pixel(x, y) != 0) {
          inside++;
        } else if (every_pixel) {
          ADD_FAILURE() << what << " left " << x << ", " << y << " inside the box" << grid();
          return;
        }
      }
    }
    EXPECT_GE(inside, every_pixel ? kW * kH : kW) << what << grid();
  }
};

TEST_F(Scissor, EveryWayOfDrawingKeepsToTheBox) {
  glScissor(kX, kY, kW, kH);
  glEnable(GL_SCISSOR_TEST);
  for (const Way &w : ways()) {
    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    w.draw(0.0f, 1.0f, 0.0f);
    expect_only_the_box(w.what, std::string(w.what) != "lines");
  }
}

TEST_F(Scissor, PlotsTextAndClearsKeepToTheBox) {
  glScissor(kX, kY, kW, kH);
  glEnable(GL_SCISSOR_TEST);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) glPlotPixel(x, y, 0x123456);
  expect_only_the_box("plots", true);

  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  expect_only_the_box("clear", true);

  ZB_clear(zb(), 1, 0xABCD, 1, 0, 0, 0);
  glClear(GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(depth(kX, kY), 0);
  EXPECT_EQ(depth(kX - 1, kY), 0xABCD);
  EXPECT_EQ(depth(kX, kY + kH), 0xABCD);
}

// The viewport reaching beyond the frame on every side: the planes then run
// along the box, which is also cut to the frame.
TEST_F(Scissor, ViewportBeyondTheFrameAndBoxBeyondTheFrame) {
  glViewport(-40, -40, 144, 144);
  glScissor(kX, kY, kW, kH);
  glEnable(GL_SCISSOR_TEST);
  ways()[0].draw(0.0f, 1.0f, 0.0f);
  expect_only_the_box("triangles", true);

  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glScissor(50, -10, 100, 20);
  ways()[0].draw(0.0f, 1.0f, 0.0f);
  EXPECT_EQ(count_not(0), 14 * 10) << grid();
  EXPECT_NE(pixel(63, 0), 0u);
  EXPECT_EQ(pixel(49, 0), 0u);
  EXPECT_EQ(pixel(63, 10), 0u);
}

TEST_F(Scissor, EmptyBoxDrawsNothingAndNegativeSizesAreRefused) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(kX, kY, 0, kH);
  for (const Way &w : ways()) w.draw(0.0f, 1.0f, 0.0f);
  glScissor(100, 100, 10, 10);  // outside the frame
  for (const Way &w : ways()) w.draw(0.0f, 1.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(count_not(0), 0) << grid();
  glScissor(1, 2, -3, 4);
  EXPECT_EQ(gl_ctx.scissor_box[0], 100);
}

TEST_F(Scissor, OffByDefaultWithTheFrameAsItsBoxAndRecordedInLists) {
  EXPECT_EQ(gl_ctx.scissor_test, 0);
  EXPECT_EQ(gl_ctx.scissor_box[2], 64);
  EXPECT_EQ(gl_ctx.scissor_box[3], 64);
  glNewList(1, GL_COMPILE);
  glScissor(kX, kY, kW, kH);
  glEnable(GL_SCISSOR_TEST);
  glEndList();
  EXPECT_EQ(gl_ctx.scissor_box[0], 0);
  glCallList(1);
  ways()[0].draw(0.0f, 1.0f, 0.0f);
  expect_only_the_box("triangles from a list", true);
}

// A viewport at the end of the int range puts window positions at INT_MAX,
// where they saturate; the box must not be reached by adding to them (the
// sanitizer build checks the arithmetic).
TEST_F(Scissor, WindowPositionsAtIntMaxDrawNothing) {
  glViewport(INT_MAX, 0, 100000, 64);
  glScissor(kX, kY, kW, kH);
  glEnable(GL_SCISSOR_TEST);
  for (const Way &w : ways()) w.draw(0.0f, 1.0f, 0.0f);
  glBegin(GL_POINTS);
  glVertex2f(0, 0);
  glEnd();
  EXPECT_EQ(count_not(0), 0) << grid();

  // The point stage driven directly with such a position.
  GLVertex v{};
  v.zp.x = INT_MAX;
  v.zp.y = INT_MAX;
  for (float size : {1.0f, 10.0f}) {
    glPointSize(size);
    gl_draw_point(&v);
  }
  glPointSize(1);
  EXPECT_EQ(count_not(0), 0) << grid();
}

// --- Narrow boxes ----------------------------------------------------------------------------

// Ways of drawing that cover every pixel of the 64 x 64 frame once.
const std::vector<Way> &covering_ways() {
  static std::vector<unsigned char> bitmap(64 * 8, 0xFF);
  static std::vector<uint32_t> image = solid(0x00FF00);
  // The centre of window column or row k in normalised coordinates (the
  // viewport maps -1 .. 1 onto 0 .. 63.5, and y = 1 onto the top row).
  static const auto column = [](int k) { return (static_cast<float>(k) + 0.5f) / 31.75f - 1.0f; };
  static const auto row = [](int k) { return 1.0f - (static_cast<float>(k) + 0.5f) / 31.75f; };
  static const std::vector<Way> all = {
      {"quad",
       [](float, float, float) {
         glBegin(GL_QUADS);
         glVertex2f(-1, -1);
         glVertex2f(1, -1);
         glVertex2f(1, 1);
         glVertex2f(-1, 1);
         glEnd();
       }},
      {"triangle",
       [](float, float, float) {
         glBegin(GL_TRIANGLES);
         glVertex2f(-1.5f, -1.5f);
         glVertex2f(4.0f, -1.5f);
         glVertex2f(-1.5f, 4.0f);
         glEnd();
       }},
      {"rows of lines",
       [](float, float, float) {
         glBegin(GL_LINES);
         for (int k = 0; k < 64; k++) {
           glVertex2f(-1.5f, row(k));
           glVertex2f(1.5f, row(k));
         }
         glEnd();
       }},
      {"columns of lines",
       [](float, float, float) {
         glBegin(GL_LINES);
         for (int k = 0; k < 64; k++) {
           glVertex2f(column(k), -1.5f);
           glVertex2f(column(k), 1.5f);
         }
         glEnd();
       }},
      {"points",
       [](float, float, float) {
         glBegin(GL_POINTS);
         for (int y = 0; y < 64; y++)
           for (int x = 0; x < 64; x++) glVertex2f(column(x), row(y));
         glEnd();
       }},
      {"large point",
       [](float, float, float) {
         glPointSize(200);
         glBegin(GL_POINTS);
         glVertex2f(0, 0);
         glEnd();
         glPointSize(1);
       }},
      {"clear", [](float, float, float) { glClear(GL_COLOR_BUFFER_BIT); }},
      {"pixels",
       [](float, float, float) {
         glRasterPos2f(-1, -1);  // row 63: images lie above the raster row, so move it down one
         glBitmap(0, 0, 0, 0, 0, -1, nullptr);
         glDrawPixels(64, 64, GL_RGB, GL_UNSIGNED_INT, image.data());
       }},
      {"bitmap",
       [](float, float, float) {
         glRasterPos2f(-1, -1);
         glBitmap(64, 64, 0, 0, 0, 0, bitmap.data());
       }},
  };
  return all;
}

// Boxes one, two and three pixels wide or high, at every edge of the frame
// and inside it: each way of drawing fills exactly the box.
TEST_F(Scissor, NarrowBoxesDrawExactlyTheirPixels) {
  glColor3f(1, 1, 1);
  glClearColor(1, 1, 1, 1);
  for (const Way &w : covering_ways()) {
    glDisable(GL_SCISSOR_TEST);
    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    w.draw(0, 1, 1);
    ASSERT_EQ(count_not(0), 64 * 64) << w.what << grid();
    glEnable(GL_SCISSOR_TEST);
    for (int size = 0; size < 9; size++) {
      const int bw = 1 + size % 3, bh = 1 + size / 3;
      for (int at = 0; at < 9; at++) {
        const int xs[3] = {0, 31, 64 - bw}, ys[3] = {0, 30, 64 - bh};
        const int bx = xs[at % 3], by = ys[at / 3];
        ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
        glScissor(bx, by, bw, bh);
        w.draw(0, 1, 1);
        int wrong = 0;
        for (int y = 0; y < 64; y++) {
          for (int x = 0; x < 64; x++) {
            const bool inside = x >= bx && x < bx + bw && y >= by && y < by + bh;
            wrong += inside != (pixel(x, y) != 0);
          }
        }
        EXPECT_EQ(wrong, 0) << w.what << " in the box " << bx << ", " << by << ", " << bw << " x " << bh << grid();
      }
    }
  }
}

}  // namespace
