// Triangles under OpenGL's conventions: coverage sampled at pixel centres
// from sub-pixel positions, the tie rule that draws a shared edge once, and
// attributes taken at the centres.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "support/fixture.h"

namespace {

// A frame whose window coordinates are the vertices' own: x from the left,
// y from the bottom, one unit a pixel.
class CentreTest : public mbctest::GLTest {
 protected:
  CentreTest() : GLTest(64, 48, mbc::Conventions::opengl) {}
  void SetUp() override {
    GLTest::SetUp();
    glViewport(0, 0, width_, height_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width_, 0, height_, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_FLAT);
  }

  // How many triangles drew each pixel (window y from the bottom): each
  // adds 1 to every channel.
  int hits(int x, int wy) const { return static_cast<int>(pixel(x, height_ - 1 - wy) & 0xFF); }

  void additive() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(1.0f / 255.0f, 1.0f / 255.0f, 1.0f / 255.0f);
  }
};

struct P {
  float x, y;
};

void triangle(P a, P b, P c) {
  glVertex2f(a.x, a.y);
  glVertex2f(b.x, b.y);
  glVertex2f(c.x, c.y);
}

// The rectangle x0..x1, y0..y1 tiled by a jittered grid and by fans around
// points on pixel centres and corners; either tiling must draw every pixel
// whose centre lies inside exactly once and no other.  The inner points sit
// on multiples of 1/8 pixel, so many edges pass exactly through centres.
TEST_F(CentreTest, TilingsDrawEveryPixelOnce) {
  constexpr float x0 = 3.25f, x1 = 60.75f, y0 = 2.75f, y1 = 45.25f;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> jitter(-3, 3);
  for (int round = 0; round < 6; round++) {
    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    additive();
    glBegin(GL_TRIANGLES);
    if (round % 2 == 0) {
      const int n = 4 + round;
      std::vector<P> g((n + 1) * (n + 1));
      for (int j = 0; j <= n; j++) {
        for (int i = 0; i <= n; i++) {
          P &p = g[j * (n + 1) + i];
          p.x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(n);
          p.y = y0 + (y1 - y0) * static_cast<float>(j) / static_cast<float>(n);
          if (i > 0 && i < n) p.x = std::round(p.x * 8) / 8 + static_cast<float>(jitter(rng)) / 8;
          if (j > 0 && j < n) p.y = std::round(p.y * 8) / 8 + static_cast<float>(jitter(rng)) / 8;
        }
      }
      for (int j = 0; j < n; j++) {
        for (int i = 0; i < n; i++) {
          const P a = g[j * (n + 1) + i], b = g[j * (n + 1) + i + 1];
          const P c = g[(j + 1) * (n + 1) + i], d = g[(j + 1) * (n + 1) + i + 1];
          // Both diagonals and both windings.
          if ((i + j) % 2) {
            triangle(a, b, d);
            triangle(a, c, d);
          } else {
            triangle(a, b, c);
            triangle(d, b, c);
          }
        }
      }
    } else {
      std::uniform_int_distribution<int> at(8, 40);
      const P centre{static_cast<float>(at(rng)) + (round == 3 ? 0.0f : 0.5f), static_cast<float>(at(rng) - 2) + 0.5f};
      std::vector<P> ring;
      std::uniform_real_distribution<float> t(0.0f, 1.0f);
      const P corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      for (int side = 0; side < 4; side++) {
        const P a = corners[side], b = corners[(side + 1) % 4];
        std::vector<float> cuts{0.0f};
        for (int k = 0; k < 5; k++) cuts.push_back(t(rng));
        std::sort(cuts.begin(), cuts.end());
        for (float u : cuts) ring.push_back({a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u});
      }
      for (size_t k = 0; k < ring.size(); k++) triangle(centre, ring[k], ring[(k + 1) % ring.size()]);
    }
    glEnd();
    for (int wy = 0; wy < height_; wy++) {
      for (int x = 0; x < width_; x++) {
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(wy) + 0.5f;
        const int want = cx > x0 && cx < x1 && cy > y0 && cy < y1 ? 1 : 0;
        ASSERT_EQ(hits(x, wy), want) << "round " << round << " pixel " << x << ", " << wy << grid();
      }
    }
  }
}

// The coverage rule as a model: in frame coordinates (y down) a centre is
// covered when it lies inside every edge, or on an edge whose inside lies
// to its right, or on a horizontal edge whose inside lies below it; the
// sub-pixel positions are whole 1/256 pixels, so the model is exact.
struct Corner {
  int64_t x, y;  // frame position in 1/256 pixel
};

bool covers(const Corner (&v)[3], int64_t px, int64_t py) {
  const int64_t area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
  if (area == 0) return false;
  for (int k = 0; k < 3; k++) {
    const Corner a = v[k], b = v[(k + 1) % 3];
    // Positive inside whatever the winding.
    const int64_t sign = area > 0 ? 1 : -1;
    const int64_t e = sign * ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x));
    const int64_t ex = -sign * (b.y - a.y), ey = sign * (b.x - a.x);
    if (e > 0) continue;
    if (e == 0 && (ex > 0 || (ex == 0 && ey > 0))) continue;
    return false;
  }
  return true;
}

TEST_F(CentreTest, CoverageFollowsTheModel) {
  std::mt19937 rng(11);
  // Small triangles on a coarse lattice (many ties), and larger ones
  // anywhere in the frame (clipping would move the corners it makes).
  std::uniform_int_distribution<int> coarse(0, 16), fine_x(0, 64 * 256), fine_y(0, 48 * 256);
  for (int round = 0; round < 400; round++) {
    Corner v[3];
    for (Corner &c : v) {
      if (round % 2) {
        c = {fine_x(rng), fine_y(rng)};
      } else {
        c = {(20 + coarse(rng)) * 64, (10 + coarse(rng)) * 64};
      }
    }
    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES);
    for (const Corner &c : v)
      glVertex2f(static_cast<float>(c.x) / 256.0f, static_cast<float>(height_ * 256 - c.y) / 256.0f);
    glEnd();
    for (int y = 0; y < height_; y++) {
      for (int x = 0; x < width_; x++) {
        const bool want = covers(v, x * 256 + 128, y * 256 + 128);
        ASSERT_EQ(pixel(x, y) != 0, want) << "round " << round << " pixel " << x << ", " << y << grid();
      }
    }
  }
}

// A sliver whose corners all share one whole-pixel row still covers the
// centres it passes over, facing the way its sub-pixel corners say: culling
// back faces keeps it, culling front faces drops it.
TEST_F(CentreTest, ThinTrianglesKeepTheirArea) {
  glEnable(GL_CULL_FACE);
  for (GLenum cull : {GL_BACK, GL_FRONT}) {
    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    glCullFace(cull);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES);
    triangle({0.2f, 10.3f}, {63.8f, 10.6f}, {0.2f, 10.7f});  // counter-clockwise
    glEnd();
    const int row = height_ - 1 - 10;
    const int drawn = count_not();
    if (cull == GL_BACK) {
      EXPECT_GT(drawn, 20) << grid();
      EXPECT_EQ(drawn, [&] {
        int n = 0;
        for (int x = 0; x < width_; x++) n += pixel(x, row) != 0;
        return n;
      }()) << grid();
    } else {
      EXPECT_EQ(drawn, 0) << grid();
    }
  }
}

// Colour and depth at each pixel are the planes' values at its centre: a
// ramp in x across the frame, and depth along y.
TEST_F(CentreTest, AttributesAtPixelCentres) {
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  glBegin(GL_QUADS);
  glColor3f(0, 0, 0);
  glVertex3f(0, 0, 1);
  glColor3f(1, 0, 0);
  glVertex3f(w, 0, 1);
  glColor3f(1, 0, 0);
  glVertex3f(w, h, -1);
  glColor3f(0, 0, 0);
  glVertex3f(0, h, -1);
  glEnd();
  for (int y = 0; y < height_; y++) {
    for (int x = 0; x < width_; x++) {
      const double u = (x + 0.5) / width_;
      // The 8.16 colour mapping: 0 .. 1 becomes 0x00FFFF .. 0xFEFFFF.
      const int red = static_cast<int>((u * 0xFE0000 + 0xFFFF) / 65536);
      EXPECT_NEAR(static_cast<int>(pixel(x, y) >> 16), red, 1) << x << ", " << y;
      // Window depth runs from 0 at the bottom edge (z = 1) to 1 at the top
      // edge; the buffer holds (1 - window depth) * 65535.
      const double d = 1.0 - (y + 0.5) / height_;
      EXPECT_NEAR(depth(x, y), 65535.0 * (1.0 - d), 1.0) << x << ", " << y;
    }
  }
}

}  // namespace
