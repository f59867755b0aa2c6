// Clip codes, the viewport transform, facing and culling, and triangle
// clipping, checked on the vertex records and on the pieces that reach the
// face routines (replaced here by recorders).
#include "geometry/clip.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "support/fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Piece {
  GLVertex v[3];
  bool front;
};
std::vector<Piece> pieces;

void record_front(GLVertex *a, GLVertex *b, GLVertex *c) { pieces.push_back({{*a, *b, *c}, true}); }
void record_back(GLVertex *a, GLVertex *b, GLVertex *c) { pieces.push_back({{*a, *b, *c}, false}); }

// A vertex as vertex assembly leaves it: clip code, and screen point when inside.
GLVertex vertex(float x, float y, float z = 0, float w = 1, float red = 0) {
  GLVertex v{};
  v.pc = V4{{x, y, z, w}};
  v.color = V4{{red, 0, 0, 1}};
  v.edge_flag = 1;
  v.clip_code = gl_vertex_clipcode(v.pc);
  if (v.clip_code == 0) gl_transform_to_viewport_clip_c(&v);
  return v;
}

// Position in normalised device coordinates.
float ndc(const GLVertex &v, int axis) { return v.pc.v[axis] / v.pc.v[3]; }

float ndc_area(const GLVertex &a, const GLVertex &b, const GLVertex &c) {
  return ((ndc(b, 0) - ndc(a, 0)) * (ndc(c, 1) - ndc(a, 1)) - (ndc(c, 0) - ndc(a, 0)) * (ndc(b, 1) - ndc(a, 1))) / 2;
}

void set_viewport(int x, int y, int w, int h) {
  GLViewport &v = gl_ctx.viewport;
  v.xmin = x, v.ymin = y, v.xsize = w, v.ysize = h;
  gl_set_viewport_transform(&v);
}

class ClipTest : public mbctest::GLTest {
 protected:
  using GLTest::GLTest;
  void SetUp() override {
    GLTest::SetUp();
    pieces.clear();
    gl_ctx.draw_triangle_front = record_front;
    gl_ctx.draw_triangle_back = record_back;
  }
  void draw(GLVertex a, GLVertex b, GLVertex c) { gl_draw_triangle(&a, &b, &c); }
};

TEST(ClipCode, BitsAndTolerance) {
  struct Case {
    float x, y, z, w;
    int code;
  };
  const Case cases[] = {
      {1, 0, 0, 1, 0},
      {-1, 0, 0, 1, 0},
      {1.000009f, 0, 0, 1, 0},
      {1.00002f, 0, 0, 1, 2},
      {-1.00002f, 0, 0, 1, 1},
      {0, -1.5f, 0, 1, 4},
      {0, 1.5f, 0, 1, 8},
      {0, 0, -2, 1, 16},
      {0, 0, 2, 1, 32},
      {2, 2, 0, 1, 10},
      {0, 0, 0, -1, 63},
      {5, 0, 0, -1, 2 | 4 | 8 | 16 | 32},
      {3e38f, 0, 0, 3.4e38f, 0},
      // Points the comparisons alone would let through.
      {kNaN, 0, 0, 1, 63},
      {0, kInf, 0, 1, 63},
      {0, 0, 0, kNaN, 63},
      {0, 0, 0, 0, 63},
      {0, 0, 0, -0.0f, 63},
      {0, 0, 0, 1e-40f, 63},
      {0, 0, 0, kInf, 63},
  };
  for (const Case &k : cases) {
    EXPECT_EQ(gl_clipcode(k.x, k.y, k.z, k.w), k.code) << k.x << " " << k.y << " " << k.z << " " << k.w;
  }
}

class Viewport640 : public ClipTest {
 protected:
  Viewport640() : ClipTest(640, 480) {}
};

TEST_F(Viewport640, CornersDepthAndPerspectiveDivide) {
  const GLVertex tl = vertex(-1, 1), br = vertex(1, -1);
  EXPECT_EQ(tl.zp.x, 0);
  EXPECT_EQ(tl.zp.y, 0);
  EXPECT_EQ(br.zp.x, 639);
  EXPECT_EQ(br.zp.y, 479);
  EXPECT_EQ(vertex(0, 0, -1).zp.z, (1 << 30) + 8192);  // near
  EXPECT_EQ(vertex(0, 0, 1).zp.z, 8192);               // far

  const GLVertex a = vertex(1, 1, 0.5f, 2), b = vertex(0.5f, 0.5f, 0.25f, 1);
  EXPECT_EQ(a.zp.x, b.zp.x);
  EXPECT_EQ(a.zp.y, b.zp.y);
  EXPECT_EQ(a.zp.z, b.zp.z);
}

TEST_F(ClipTest, ScreenColourAndTextureFormats) {
  GLVertex v{};
  v.pc = V4{{0, 0, 0, 1}};
  v.color = V4{{0.0f, 1.0f, 0.5f, 0.25f}};
  v.tex_coord = V4{{1.0f, 1.0f, 0, 1}};
  v.zp.s = 77, v.zp.t = 88;
  gl_transform_to_viewport_clip_c(&v);
  EXPECT_EQ(v.zp.r, 0x00FFFF);
  EXPECT_EQ(v.zp.g, 0xFEFFFF);
  EXPECT_EQ(v.zp.b, 0x7FFFFF);
  EXPECT_EQ(v.zp.s, 77) << "texture coordinates are left alone while texturing is off";
  EXPECT_EQ(v.zp.t, 88);

  gl_ctx.texture_2d_enabled = 1;
  gl_transform_to_viewport_clip_c(&v);
  EXPECT_EQ((v.zp.s >> 11) & 0xFF, 255);
  EXPECT_EQ((v.zp.t >> 19) & 0xFF, 255);
  v.tex_coord = V4{{0, 0, 0, 1}};
  gl_transform_to_viewport_clip_c(&v);
  EXPECT_EQ(v.zp.s, 1024);
  EXPECT_EQ(v.zp.t, 262144);
}

// Out-of-range values must convert without undefined behaviour (the sanitizer
// build checks it); they saturate.  A NaN colour component becomes channel 0.
TEST_F(ClipTest, ViewportTransformOfWildValues) {
  GLVertex v{};
  gl_ctx.texture_2d_enabled = 1;
  v.pc = V4{{1e30f, -1e30f, kNaN, 1e-30f}};
  v.color = V4{{1e30f, -1e30f, kNaN, 0}};
  v.tex_coord = V4{{kInf, -kInf, 0, 1}};
  gl_transform_to_viewport_clip_c(&v);
  EXPECT_EQ(v.zp.r, 0xFEFFFF) << "colours saturate";
  EXPECT_EQ(v.zp.g, 0x00FFFF);
  EXPECT_EQ(v.zp.b, 0);
  EXPECT_EQ(v.zp.x, INT_MAX);
  EXPECT_EQ(v.zp.y, INT_MAX) << "the y scale is negative";
  EXPECT_EQ(v.zp.z, 0);
  EXPECT_EQ(v.zp.s, INT_MAX);
  EXPECT_EQ(v.zp.t, INT_MIN);
  v.pc = V4{{1, 1, 1, 0}};
  gl_transform_to_viewport_clip_c(&v);
}

TEST_F(ClipTest, FacingAndCulling) {
  // Counter-clockwise in normalised device coordinates.
  const GLVertex a = vertex(-0.5f, -0.5f), b = vertex(0.5f, -0.5f), c = vertex(0, 0.5f);
  enum Result { kNone, kFront, kBack };
  struct Case {
    int cull, cull_face, cw_front, ccw_triangle;
    Result result;
  };
  const Case cases[] = {
      {0, GL_BACK, 0, 1, kFront},          {0, GL_BACK, 0, 0, kBack},           {0, GL_BACK, 1, 1, kBack},
      {0, GL_BACK, 1, 0, kFront},          {1, GL_BACK, 0, 1, kFront},          {1, GL_BACK, 0, 0, kNone},
      {1, GL_FRONT, 0, 1, kNone},          {1, GL_FRONT, 0, 0, kBack},          {1, GL_FRONT, 1, 1, kBack},
      {1, GL_FRONT_AND_BACK, 0, 1, kNone}, {1, GL_FRONT_AND_BACK, 0, 0, kNone},
  };
  for (const Case &k : cases) {
    pieces.clear();
    gl_ctx.cull_face_enabled = k.cull;
    gl_ctx.current_cull_face = k.cull_face;
    gl_ctx.current_front_face = k.cw_front;
    if (k.ccw_triangle)
      draw(a, b, c);
    else
      draw(a, c, b);
    const Result got = pieces.empty() ? kNone : pieces[0].front ? kFront : kBack;
    EXPECT_EQ(got, k.result) << "cull " << k.cull << " face 0x" << std::hex << k.cull_face << " cw " << k.cw_front
                             << " ccw triangle " << k.ccw_triangle;
    EXPECT_LE(pieces.size(), 1u);
  }
}

TEST_F(ClipTest, DegenerateTrianglesAreDropped) {
  draw(vertex(-0.5f, -0.5f), vertex(0, 0), vertex(0.5f, 0.5f));       // collinear
  draw(vertex(-0.5f, -0.5f), vertex(-0.5f, -0.5f), vertex(0.5f, 0));  // two coincide
  // Distinct in clip space, same pixels on the screen.
  draw(vertex(0.1f, 0.1f), vertex(0.1001f, 0.1f), vertex(0.1f, 0.1001f));
  EXPECT_TRUE(pieces.empty());
}

// The float formula the area has always been computed with: the reference
// the integer area must agree with wherever it decides.
int float_area_sign(const ZBufferPoint &p0, const ZBufferPoint &p1, const ZBufferPoint &p2) {
  const auto d = [](int a, int b) { return static_cast<float>(int64_t{a} - b); };
  const float area = d(p1.x, p0.x) * d(p2.y, p0.y) - d(p2.x, p0.x) * d(p1.y, p0.y);
  return (area > 0) - (area < 0);
}

ZBufferPoint at(int x, int y) {
  ZBufferPoint p{};
  p.x = x;
  p.y = y;
  return p;
}

TEST(AreaSign, AgreesWithTheFloatFormulaInAndBeyondTheExactRange) {
  // Edges of the integer range (differences -4096 and 4095) and one past
  // them; areas of 1 and -1 whose products float rounds alike
  // (4097 * 4097 against 4098 * 4096), so that only the float formula gives
  // 0 there; the extremes of int.
  struct Case {
    int x1, y1, x2, y2;  // p0 at (x0, 0)
  };
  const Case cases[] = {
      {4095, 4095, 4095, -4096},
      {-4096, -4096, -4096, 4095},
      {4095, 4096, 4096, 4096},
      {4097, 4098, 4096, 4097},
      {4097, 4096, 4098, 4097},
      {4097, 4098, 4098, 4099},
      {-4097, 4098, 4096, -4097},
      {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
      {INT_MAX, 1, INT_MAX, 2},
      {1, 1, 2, 2},
      {0, 0, 0, 0},
  };
  for (const Case &k : cases) {
    for (const int x0 : {0, 1, -1, INT_MIN, INT_MAX}) {
      const ZBufferPoint p0 = at(x0, 0), p1 = at(k.x1, k.y1), p2 = at(k.x2, k.y2);
      EXPECT_EQ(mbc::area_sign(p0, p1, p2), float_area_sign(p0, p1, p2))
          << x0 << ": " << k.x1 << ", " << k.y1 << ", " << k.x2 << ", " << k.y2;
    }
  }
  // Seeded random corners, most differences near the range's edges.
  uint32_t s = 2027;
  const auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return s;
  };
  for (int n = 0; n < 200000; n++) {
    const int spread = n % 3 == 0 ? 4200 : n % 3 == 1 ? 9000 : 70000;
    const auto coordinate = [&] { return static_cast<int>(next() % (2u * spread + 1)) - spread; };
    const ZBufferPoint p0 = at(coordinate(), coordinate()), p1 = at(coordinate(), coordinate()),
                       p2 = at(coordinate(), coordinate());
    ASSERT_EQ(mbc::area_sign(p0, p1, p2), float_area_sign(p0, p1, p2))
        << p0.x << ", " << p0.y << " / " << p1.x << ", " << p1.y << " / " << p2.x << ", " << p2.y;
  }
}

TEST_F(ClipTest, OneVertexOutsideGivesTwoPiecesWithOutlineFlags) {
  GLVertex p0 = vertex(-0.5f, 0.5f, 0, 1, 0.0f);
  GLVertex p1 = vertex(3.0f, 0.0f, 0, 1, 1.0f);  // beyond the right plane
  GLVertex p2 = vertex(-0.5f, -0.5f, 0, 1, 0.5f);
  ASSERT_EQ(p1.clip_code, 2);
  p1.edge_flag = 0;  // the edge p1 -> p2 is hidden
  const float area = ndc_area(p0, p1, p2);
  gl_draw_triangle(&p0, &p1, &p2);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(p0.edge_flag, 1) << "flags borrowed during clipping are restored";

  // Outside vertex first: (p1, p2, p0); tmp1 on p1 -> p2, tmp2 on p1 -> p0.
  const Piece &first = pieces[0], &second = pieces[1];
  const GLVertex &tmp1 = first.v[0], &tmp2 = second.v[0];
  EXPECT_EQ(tmp1.pc.v[0], tmp1.pc.v[3]) << "new vertices lie exactly on the plane";
  EXPECT_EQ(tmp2.pc.v[0], tmp2.pc.v[3]);
  const float t1 = (3.0f - 1.0f) / 3.5f;  // p1 -> p2 crosses x = 1 there
  EXPECT_NEAR(tmp1.color.v[0], 1.0f + (0.5f - 1.0f) * t1, 1e-6);
  EXPECT_NEAR(tmp1.pc.v[1], -0.5f * t1, 1e-6);
  EXPECT_EQ(first.v[1].pc.v[1], p2.pc.v[1]);
  EXPECT_EQ(first.v[2].pc.v[1], p0.pc.v[1]);
  EXPECT_EQ(second.v[1].pc.v[1], tmp1.pc.v[1]);
  EXPECT_EQ(second.v[2].pc.v[1], p0.pc.v[1]);

  // First piece (tmp1, p2, p0): the shortened hidden edge, p2 -> p0, the diagonal.
  EXPECT_EQ(first.v[0].edge_flag, 0);
  EXPECT_EQ(first.v[1].edge_flag, 1);
  EXPECT_EQ(first.v[2].edge_flag, 0);
  // Second piece (tmp2, tmp1, p0): the new edge on the plane, the diagonal, p0 -> tmp2.
  EXPECT_EQ(second.v[0].edge_flag, 1);
  EXPECT_EQ(second.v[1].edge_flag, 0);
  EXPECT_EQ(second.v[2].edge_flag, 1);

  for (const Piece &p : pieces) {
    EXPECT_EQ(p.front, area > 0) << "counter-clockwise in normalised coordinates is front";
    EXPECT_GT(ndc_area(p.v[0], p.v[1], p.v[2]) * area, 0) << "pieces keep the winding";
    for (const GLVertex &v : p.v) EXPECT_EQ(v.clip_code, 0);
  }
}

TEST_F(ClipTest, TwoVerticesOutsideGiveOnePiece) {
  GLVertex p0 = vertex(3.0f, 0.5f), p1 = vertex(0.0f, 0.0f), p2 = vertex(3.0f, -0.5f);
  p0.edge_flag = 0;
  gl_draw_triangle(&p0, &p1, &p2);
  ASSERT_EQ(pieces.size(), 1u);
  // Inside vertex first: (p1, tmp1 on p1 -> p2, tmp2 on p1 -> p0).
  const Piece &p = pieces[0];
  EXPECT_EQ(p.v[0].pc.v[0], 0.0f);
  EXPECT_EQ(p.v[1].pc.v[0], 1.0f);
  EXPECT_NEAR(p.v[1].pc.v[1], -0.5f / 3, 1e-6);
  EXPECT_NEAR(p.v[2].pc.v[1], 0.5f / 3, 1e-6);
  EXPECT_EQ(p.v[0].edge_flag, 1);
  EXPECT_EQ(p.v[1].edge_flag, 1) << "the new edge along the plane belongs to the outline";
  EXPECT_EQ(p.v[2].edge_flag, 0) << "the piece of p0 -> p1 keeps p0's flag";
}

TEST_F(ClipTest, TrianglesOutsideOrNotFiniteDrawNothing) {
  draw(vertex(2, 0), vertex(3, 1), vertex(3, -1));                      // beyond one plane
  draw(vertex(0, 0, 0, -1), vertex(1, 0, 0, -1), vertex(0, 1, 0, -1));  // behind the eye
  draw(vertex(kNaN, 0), vertex(0.5f, 0), vertex(0, 0.5f));
  draw(vertex(kInf, 0), vertex(0.5f, 0), vertex(0, 0.5f));
  draw(vertex(0, 0, 0, 0), vertex(0.5f, 0), vertex(0, 0.5f));
  EXPECT_TRUE(pieces.empty());
}

// Reference: Sutherland-Hodgman clipping of a polygon in normalised device
// coordinates against the rectangle lo <= x, y <= hi; returns the area.
struct Rect {
  double lo[2], hi[2];
};

float reference_clipped_area(std::vector<std::array<double, 2>> poly, const Rect &r) {
  for (int plane = 0; plane < 4; plane++) {
    const int axis = plane / 2;
    // Signed distance inside the plane: positive inside.
    auto inside = [&](const std::array<double, 2> &p) {
      return plane & 1 ? r.hi[axis] - p[axis] : p[axis] - r.lo[axis];
    };
    std::vector<std::array<double, 2>> out;
    for (size_t i = 0; i < poly.size(); i++) {
      const auto a = poly[i], b = poly[(i + 1) % poly.size()];
      const double da = inside(a), db = inside(b);
      if (da >= 0) out.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        const double t = da / (da - db);
        out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
      }
    }
    poly = out;
  }
  double area = 0;
  for (size_t i = 0; i < poly.size(); i++) {
    const auto a = poly[i], b = poly[(i + 1) % poly.size()];
    area += a[0] * b[1] - b[0] * a[1];
  }
  return static_cast<float>(area / 2);
}

// The part of the view volume's square that lands on the frame buffer.
Rect drawable_ndc(int width, int height) {
  const GLViewport &v = gl_ctx.viewport;
  const double sx = v.scale.v[0], tx = v.trans.v[0], sy = v.scale.v[1], ty = v.trans.v[1];
  return {{std::max(-1.0, -tx / sx), std::max(-1.0, (height - 0.5 - ty) / sy)},
          {std::min(1.0, (width - 0.5 - tx) / sx), std::min(1.0, -ty / sy)}};
}

// A large buffer, so that pieces collapsing onto one pixel row lose little area.
class LargeBuffer : public ClipTest {
 protected:
  LargeBuffer() : ClipTest(1024, 1024) {}
};

// Random triangles over and beyond the volume, with the viewport on the
// buffer and reaching beyond it on every side (frame planes with k of
// either sign).
TEST_F(LargeBuffer, PiecesCoverExactlyTheClippedTriangle) {
  uint32_t seed = 12345;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  // The big triangle lies beyond three different planes and covers the volume.
  std::vector<std::array<float, 9>> tris = {{-10, -10, 1, 10, -10, 1, 0, 10, 1}};
  for (int k = 0; k < 300; k++) {
    std::array<float, 9> t;
    for (int i = 0; i < 3; i++) {
      t[3 * i + 2] = rnd(0.5f, 3.0f);  // w
      t[3 * i] = rnd(-3, 3) * t[3 * i + 2];
      t[3 * i + 1] = rnd(-3, 3) * t[3 * i + 2];
    }
    tris.push_back(t);
  }
  const int viewports[][4] = {{0, 0, 1024, 1024}, {-700, 300, 1000, 1200}, {0, -1500, 4000, 2000}};
  for (const auto &vp : viewports) {
    set_viewport(vp[0], vp[1], vp[2], vp[3]);
    const Rect r = drawable_ndc(width_, height_);
    for (const auto &t : tris) {
      pieces.clear();
      GLVertex v[3];
      std::vector<std::array<double, 2>> poly;
      for (int i = 0; i < 3; i++) {
        v[i] = vertex(t[3 * i], t[3 * i + 1], 0, t[3 * i + 2]);
        poly.push_back({double{t[3 * i]} / t[3 * i + 2], double{t[3 * i + 1]} / t[3 * i + 2]});
      }
      const float area = ndc_area(v[0], v[1], v[2]);
      const float expected = reference_clipped_area(poly, r);
      gl_draw_triangle_clip(&v[0], &v[1], &v[2], 0);
      float total = 0;
      for (const Piece &p : pieces) {
        const float a = ndc_area(p.v[0], p.v[1], p.v[2]);
        total += a;
        if (std::fabs(a) > 1e-4f) {
          EXPECT_GT(a * area, 0) << "a piece changed the winding";
        }
        for (const GLVertex &q : p.v) {
          ASSERT_EQ(q.clip_code, 0);
          EXPECT_GE(q.zp.x, 0);
          EXPECT_LT(q.zp.x, width_);
          EXPECT_GE(q.zp.y, 0);
          EXPECT_LT(q.zp.y, height_);
        }
      }
      // Pieces whose screen points collapse are dropped before the face
      // routine, so allow a little missing area.
      EXPECT_NEAR(total, expected, 2e-3f + 1e-3f * std::fabs(expected)) << "viewport " << vp[0] << " " << vp[1];
    }
  }
}

TEST_F(ClipTest, FrameBufferPlanesWhenTheViewportReachesBeyond) {
  set_viewport(-32, -32, 128, 128);
  // Normalised x = -0.75 maps to column -16, y = 0.75 to row -16.
  EXPECT_EQ(gl_vertex_clipcode(V4{{-0.75f, 0, 0, 1}}), 1 << 6);
  EXPECT_EQ(gl_vertex_clipcode(V4{{0.75f, 0, 0, 1}}), 1 << 7);
  EXPECT_EQ(gl_vertex_clipcode(V4{{0, -0.75f, 0, 1}}), 1 << 8);
  EXPECT_EQ(gl_vertex_clipcode(V4{{0, 0.75f, 0, 1}}), 1 << 9);
  EXPECT_EQ(gl_vertex_clipcode(V4{{0.4f, -0.4f, 0, 1}}), 0);
  EXPECT_EQ(gl_clipcode(-0.75f, 0, 0, 1), 0) << "the view-volume code alone knows nothing of the buffer";

  // A triangle over the whole viewport: every piece lands inside the buffer
  // and no outline edge appears along the buffer's edges.
  GLVertex a = vertex(-1, -1), b = vertex(3, -1), c = vertex(-1, 3);
  gl_draw_triangle(&a, &b, &c);
  ASSERT_FALSE(pieces.empty());
  double screen_area = 0;
  for (const Piece &p : pieces) {
    for (const GLVertex &q : p.v) {
      EXPECT_EQ(q.clip_code, 0);
      EXPECT_GE(q.zp.x, 0);
      EXPECT_LE(q.zp.x, 63);
      EXPECT_GE(q.zp.y, 0);
      EXPECT_LE(q.zp.y, 63);
      EXPECT_EQ(q.edge_flag, 0);
    }
    const double x1 = p.v[1].zp.x - p.v[0].zp.x, y1 = p.v[1].zp.y - p.v[0].zp.y;
    const double x2 = p.v[2].zp.x - p.v[0].zp.x, y2 = p.v[2].zp.y - p.v[0].zp.y;
    screen_area += std::fabs(x1 * y2 - x2 * y1) / 2;
  }
  EXPECT_NEAR(screen_area, 63.0 * 63.0, 1.0);

  // The same triangle with the viewport on the buffer: the view-volume
  // planes make outline edges of the new edges.
  pieces.clear();
  set_viewport(0, 0, 64, 64);
  a = vertex(-1, -1), b = vertex(3, -1), c = vertex(-1, 3);
  gl_draw_triangle(&a, &b, &c);
  int outline = 0;
  for (const Piece &p : pieces)
    for (const GLVertex &q : p.v) outline += q.edge_flag;
  EXPECT_GT(outline, 0);
}

TEST_F(ClipTest, ViewportBesideTheBufferDrawsNothing) {
  set_viewport(100, 0, 50, 50);
  draw(vertex(-1, -1), vertex(1, -1), vertex(0, 1));
  EXPECT_TRUE(pieces.empty());
}

class WideBuffer : public ClipTest {
 protected:
  WideBuffer() : ClipTest(40000, 4) {}
};

// The triangle walk cannot take a triangle wider than 32767 pixels.
TEST_F(WideBuffer, TrianglesTooWideForTheWalkAreDropped) {
  draw(vertex(-1, -1), vertex(1, -1), vertex(0, 1));
  EXPECT_TRUE(pieces.empty());
  draw(vertex(-0.5f, -1), vertex(0.5f, -1), vertex(0, 1));
  EXPECT_EQ(pieces.size(), 1u);
}

}  // namespace

namespace {

using DirectDrawing = mbctest::GLTest;

// An application may call this stage before any glBegin has chosen the face
// routines: the triangle is filled, as the initial polygon modes say.
TEST_F(DirectDrawing, TriangleBeforeAnyBeginIsFilled) {
  ASSERT_EQ(gl_ctx.draw_triangle_front, nullptr);
  GLVertex a = vertex(-0.5f, -0.5f, 0, 1, 1), b = vertex(0.5f, -0.5f, 0, 1, 1), c = vertex(0, 0.5f, 0, 1, 1);
  gl_draw_triangle(&a, &b, &c);
  gl_draw_triangle(&a, &c, &b);
  EXPECT_GT(count_not(0), 100) << grid();
}

}  // namespace
