// The whole immediate-mode pipeline through the public interface: primitive
// types, winding and culling, polygon modes and edge flags, clipping against
// every plane and against the frame buffer, shading, lighting and textures,
// checked on the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "geometry/clip.h"
#include "support/fixture.h"

namespace {

constexpr uint32_t kWhite = 0xFEFEFE;  // colour 1.0 on every channel

// Normalised coordinates that land on pixel column c and row r of the
// default 64 x 64 viewport (x = trunc(ndc * 31.75 + 31.75), y downwards).
float nx(int c) { return (static_cast<float>(c) + 0.5f) / 31.75f - 1.0f; }
float ny(int r) { return 1.0f - (static_cast<float>(r) + 0.5f) / 31.75f; }
void at(int c, int r, float z = 0) { glVertex3f(nx(c), ny(r), z); }

class PipelineTest : public mbctest::GLTest {
 protected:
  using GLTest::GLTest;
  bool lit(int x, int y) const { return pixel(x, y) != 0; }
  void clear() { ZB_clear(zb_, 1, 0, 1, 0, 0, 0); }
  int red(int x, int y) const { return static_cast<int>(pixel(x, y) >> 16 & 0xFF); }
  // Pixels set in [x0, x1] x [y0, y1], and outside it.
  int inside(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) n += lit(x, y);
    return n;
  }
};

struct Corner {
  int c, r;
};

// The rectangle of columns 10..50 and rows 12..44, made of every type.
TEST_F(PipelineTest, EveryPrimitiveTypeFillsItsArea) {
  const Corner tl{10, 12}, tr{50, 12}, br{50, 44}, bl{10, 44};
  struct Case {
    const char *name;
    int type;
    std::vector<Corner> v;
  };
  const Case cases[] = {
      {"quads", GL_QUADS, {tl, bl, br, tr}},
      {"triangles", GL_TRIANGLES, {tl, bl, br, tl, br, tr}},
      {"strip", GL_TRIANGLE_STRIP, {tl, bl, tr, br}},
      {"fan", GL_TRIANGLE_FAN, {tl, bl, br, tr}},
      {"quad strip", GL_QUAD_STRIP, {tl, bl, tr, br}},
      {"polygon", GL_POLYGON, {tl, {10, 28}, bl, {30, 44}, br, tr, {30, 12}}},
      {"clockwise polygon", GL_POLYGON, {tl, tr, br, bl}},
  };
  for (const Case &k : cases) {
    clear();
    glBegin(static_cast<GLenum>(k.type));
    for (const Corner &p : k.v) at(p.c, p.r);
    glEnd();
    EXPECT_EQ(inside(10, 12, 50, 44), 41 * 33) << k.name << grid();
    EXPECT_EQ(count_not(), 41 * 33) << k.name << grid();
  }
}

TEST_F(PipelineTest, WindingCullingAndFaceModes) {
  enum Look { kNothing, kFilled, kOutlined };
  struct Case {
    int cull, cull_face, front_face, ccw;
    Look look;
  };
  // Back faces are outlined, front faces filled.
  const Case cases[] = {
      {0, GL_BACK, GL_CCW, 1, kFilled},
      {0, GL_BACK, GL_CCW, 0, kOutlined},
      {0, GL_BACK, GL_CW, 1, kOutlined},
      {0, GL_BACK, GL_CW, 0, kFilled},
      {1, GL_BACK, GL_CCW, 1, kFilled},
      {1, GL_BACK, GL_CCW, 0, kNothing},
      {1, GL_FRONT, GL_CCW, 1, kNothing},
      {1, GL_FRONT, GL_CCW, 0, kOutlined},
      {1, GL_FRONT, GL_CW, 1, kOutlined},
      {1, GL_FRONT_AND_BACK, GL_CCW, 1, kNothing},
      {1, GL_FRONT_AND_BACK, GL_CCW, 0, kNothing},
  };
  glPolygonMode(GL_BACK, GL_LINE);
  for (const Case &k : cases) {
    clear();
    if (k.cull)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glCullFace(static_cast<GLenum>(k.cull_face));
    glFrontFace(static_cast<GLenum>(k.front_face));
    glBegin(GL_TRIANGLES);
    // Counter-clockwise in normalised coordinates: (-0.8, -0.8), (0.8, -0.8), (0, 0.8).
    glVertex2f(-0.8f, -0.8f);
    if (k.ccw) {
      glVertex2f(0.8f, -0.8f);
      glVertex2f(0, 0.8f);
    } else {
      glVertex2f(0, 0.8f);
      glVertex2f(0.8f, -0.8f);
    }
    glEnd();
    const Look look = count_not() == 0 ? kNothing : lit(32, 40) ? kFilled : kOutlined;
    EXPECT_EQ(look, k.look) << "cull " << k.cull << " face 0x" << std::hex << k.cull_face << " front 0x" << k.front_face
                            << " ccw " << k.ccw << grid();
  }
  // Culling every face leaves points and lines alone.
  clear();
  glBegin(GL_POINTS);
  at(5, 5);
  glEnd();
  glBegin(GL_LINES);
  at(10, 20);
  at(40, 20);
  glEnd();
  EXPECT_TRUE(lit(5, 5));
  EXPECT_TRUE(lit(25, 20));
}

TEST_F(PipelineTest, LineTypes) {
  const Corner square[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  struct Case {
    int type;
    bool top, right, bottom, left;
  };
  const Case cases[] = {
      {GL_LINES, true, false, true, false},
      {GL_LINE_STRIP, true, true, true, false},
      {GL_LINE_LOOP, true, true, true, true},
  };
  for (const Case &k : cases) {
    clear();
    glBegin(static_cast<GLenum>(k.type));
    for (const Corner &p : square) at(p.c, p.r);
    glEnd();
    EXPECT_EQ(lit(30, 10), k.top) << k.type << grid();
    EXPECT_EQ(lit(50, 30), k.right) << k.type << grid();
    EXPECT_EQ(lit(30, 50), k.bottom) << k.type << grid();
    EXPECT_EQ(lit(10, 30), k.left) << k.type << grid();
    EXPECT_FALSE(lit(30, 30)) << k.type << grid();
  }
  // A loop of two vertices is one segment; stray vertices after its end
  // start afresh instead of closing it again.
  clear();
  glBegin(GL_LINE_LOOP);
  at(10, 30);
  at(50, 30);
  glEnd();
  EXPECT_EQ(count_not(), 41) << grid();
}

// In line mode only outline edges are drawn: quads and polygons show no
// diagonal, a quad strip shows the one between its triangles.
TEST_F(PipelineTest, OutlinesFollowTheEdgeFlags) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const Corner tl{10, 12}, tr{50, 12}, br{50, 44}, bl{10, 44};
  const int perimeter = 2 * (41 + 33) - 4;
  glBegin(GL_QUADS);
  for (const Corner &p : {tl, bl, br, tr}) at(p.c, p.r);
  glEnd();
  EXPECT_EQ(count_not(), perimeter) << grid();
  EXPECT_EQ(inside(11, 13, 49, 43), 0) << grid();

  clear();
  glBegin(GL_QUAD_STRIP);
  for (const Corner &p : {tl, bl, tr, br}) at(p.c, p.r);
  glEnd();
  EXPECT_GT(inside(11, 13, 49, 43), 30) << "the diagonal of a quad strip is outlined" << grid();

  // A convex octagon: its fan has five diagonals, none of which is drawn.
  clear();
  glBegin(GL_POLYGON);
  for (int i = 0; i < 8; i++) {
    const double a = 6.283185307179586 * i / 8;
    glVertex2f(static_cast<float>(0.8 * std::cos(a)), static_cast<float>(0.8 * std::sin(a)));
  }
  glEnd();
  int interior = 0;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) interior += lit(x, y) && std::hypot(x - 31.75, y - 31.75) < 20;
  EXPECT_EQ(interior, 0) << grid();
  EXPECT_GT(count_not(), 100) << grid();

  // Edge flags of the caller: the edge leaving a vertex flagged 0 is not drawn.
  clear();
  glBegin(GL_TRIANGLES);
  at(10, 12);
  glEdgeFlag(0);
  at(10, 44);
  glEdgeFlag(1);
  at(50, 44);
  glEnd();
  EXPECT_FALSE(lit(30, 44)) << grid();
  EXPECT_TRUE(lit(10, 30)) << grid();
  EXPECT_TRUE(lit(30, 28)) << grid();
}

// Every corner of a quad is drawn once, if its own flag is set: the flag of
// the third vertex counts too.
TEST_F(PipelineTest, PointModeDrawsFlaggedCorners) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
  glBegin(GL_QUADS);
  at(10, 12);
  at(10, 44);
  glEdgeFlag(0);
  at(50, 44);
  glEdgeFlag(1);
  at(50, 12);
  glEnd();
  EXPECT_EQ(count_not(), 3) << grid();
  EXPECT_TRUE(lit(10, 12));
  EXPECT_TRUE(lit(10, 44));
  EXPECT_TRUE(lit(50, 12));
}

// A triangle with one corner far beyond each side plane is filled up to the
// buffer's edge and nothing wraps around to the other side.
TEST_F(PipelineTest, TrianglesClippedAtEverySidePlane) {
  struct Case {
    float x, y;          // the far corner
    int edge_x, edge_y;  // a pixel on the edge it reaches
    int far_x, far_y;    // a pixel on the opposite edge
  };
  const Case cases[] = {{4, 0, 63, 31, 0, 31}, {-4, 0, 0, 31, 63, 31}, {0, 4, 31, 0, 31, 63}, {0, -4, 31, 63, 31, 0}};
  for (const Case &k : cases) {
    clear();
    glBegin(GL_TRIANGLES);
    glVertex2f(k.x, k.y);
    // The other two corners lie around the centre, across the direction of k.
    glVertex2f(k.y != 0 ? -0.3f : 0, k.x != 0 ? -0.3f : 0);
    glVertex2f(k.y != 0 ? 0.3f : 0, k.x != 0 ? 0.3f : 0);
    glEnd();
    EXPECT_TRUE(lit(k.edge_x, k.edge_y)) << k.x << " " << k.y << grid();
    EXPECT_FALSE(lit(k.far_x, k.far_y)) << k.x << " " << k.y << grid();
  }

  // Outlined, the clipped triangle shows its two shortened edges, the
  // untouched one and the new edge along the plane, but not the diagonal:
  // rows between the cuts hold exactly the left edge and column 63.
  clear();
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBegin(GL_TRIANGLES);
  at(10, 10);
  at(10, 50);
  glVertex2f(3, ny(30));
  glEnd();
  for (int y = 22; y <= 38; y++) {
    int n = 0;
    for (int x = 0; x < 64; x++) n += lit(x, y);
    EXPECT_EQ(n, 2) << "row " << y << grid();
    EXPECT_TRUE(lit(10, y) && lit(63, y)) << "row " << y << grid();
  }
}

// Behind the near plane nothing is drawn; the rest of the triangle is.
TEST_F(PipelineTest, TrianglesClippedAtTheDepthPlanes) {
  glEnable(GL_DEPTH_TEST);
  for (float z : {-3.0f, 3.0f}) {
    clear();
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.8f, -0.8f, z);  // beyond near (z < -1) or far (z > 1)
    glVertex3f(0.8f, -0.8f, 0);
    glVertex3f(0.8f, 0.8f, 0);
    glEnd();
    // z = z0 (0.8 - x) / 1.6 reaches -1 or 1 at x = 0.267, column 40; on
    // row 55 the triangle spans columns 8 to 57.
    EXPECT_TRUE(lit(50, 55)) << z << grid();
    EXPECT_TRUE(lit(42, 55)) << z << grid();
    EXPECT_FALSE(lit(38, 55)) << z << grid();
    EXPECT_FALSE(lit(12, 55)) << z << grid();
  }
}

// A segment from the centre to twice the distance of a side plane ends on
// the buffer's edge, with the colour of halfway.
TEST_F(PipelineTest, LinesClippedAtEveryPlane) {
  struct Case {
    float x, y;
    int end_x, end_y, pixels;
  };
  // The centre is pixel (31, 31); the edges are columns and rows 0 and 63.
  const Case cases[] = {{2, 0, 63, 31, 33}, {-2, 0, 0, 31, 32}, {0, 2, 31, 0, 32}, {0, -2, 31, 63, 33}};
  for (const Case &k : cases) {
    clear();
    glBegin(GL_LINES);
    glColor3f(0, 1, 0);
    glVertex2f(0, 0);
    glColor3f(1, 1, 0);
    glVertex2f(k.x, k.y);
    glEnd();
    EXPECT_NEAR(red(k.end_x, k.end_y), 127, 2) << k.x << " " << k.y << grid();
    EXPECT_EQ(red(31, 31), 0);
    EXPECT_EQ(count_not(), k.pixels) << k.x << " " << k.y << grid();
  }

  // Depth planes: of the segment from z = 0 to z = -3, the third before the
  // near plane is drawn.
  clear();
  glColor3f(1, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glBegin(GL_LINES);
  glVertex3f(-0.6f, 0, 0);
  glVertex3f(0.6f, 0, -3);
  glEnd();
  EXPECT_TRUE(lit(15, 31)) << grid();
  EXPECT_FALSE(lit(30, 31)) << grid();

  // Wholly outside, or parallel to a plane beyond it: nothing.
  clear();
  glBegin(GL_LINES);
  glVertex2f(1.5f, -0.5f);
  glVertex2f(1.5f, 0.5f);
  glVertex2f(-3, 0);  // beyond different planes, passing by a corner
  glVertex2f(0, 3);
  glEnd();
  EXPECT_EQ(count_not(), 0) << grid();
}

// A segment lying on a plane is kept; one parallel to a plane and beyond it,
// though inside by the clip-code tolerance, is dropped.
TEST_F(PipelineTest, SegmentsAlongAPlane) {
  auto vertex = [](float x, float y) {
    GLVertex q{};
    q.pc = V4{{x, y, 0, 1}};
    q.color = V4{{1, 1, 1, 1}};
    q.clip_code = gl_vertex_clipcode(q.pc);
    gl_transform_to_viewport_clip_c(&q);
    return q;
  };
  GLVertex a = vertex(1, 0), b = vertex(1, 3);
  ASSERT_EQ(a.clip_code, 0);
  gl_draw_line(&a, &b);
  EXPECT_EQ(inside(63, 0, 63, 31), 32) << grid();
  EXPECT_EQ(count_not(), 32) << grid();

  clear();
  a = vertex(1.000005f, 0), b = vertex(1.000005f, 3);
  ASSERT_EQ(a.clip_code, 0);
  gl_draw_line(&a, &b);
  EXPECT_EQ(count_not(), 0) << grid();
}

TEST_F(PipelineTest, PointsAreNotClippedPartially) {
  glPointSize(10);
  glBegin(GL_POINTS);
  glVertex2f(1.01f, 0);
  glVertex3f(0, 0, -1.01f);
  glEnd();
  EXPECT_EQ(count_not(), 0) << grid();
  glPointSize(1);
  glBegin(GL_POINTS);
  at(20, 21);
  glEnd();
  EXPECT_EQ(count_not(), 1);
  EXPECT_EQ(pixel(20, 21), kWhite);
}

TEST_F(PipelineTest, FlatAndSmoothShading) {
  const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Corner corners[3] = {{4, 4}, {60, 4}, {4, 60}};
  for (int shade : {GL_SMOOTH, GL_FLAT}) {
    clear();
    glShadeModel(static_cast<GLenum>(shade));
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 3; i++) {
      glColor3fv(colours[i]);
      at(corners[i].c, corners[i].r);
    }
    glEnd();
    if (shade == GL_FLAT) {
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) ASSERT_TRUE(pixel(x, y) == 0 || pixel(x, y) == 0x0000FE) << x << " " << y;
    } else {
      EXPECT_GT(pixel(5, 5) >> 16 & 0xFF, 200u);
      EXPECT_GT(pixel(57, 5) >> 8 & 0xFF, 200u);
      EXPECT_GT(pixel(5, 57) & 0xFF, 200u);
      EXPECT_EQ(pixel(5, 5) & 0xFF000000, 0u);
    }
    EXPECT_GT(count_not(), 1000);
  }
}

// Unlit colours beyond 0 .. 1 saturate where they become channels, in every
// kind of primitive and in both shadings, instead of wrapping around.
TEST_F(PipelineTest, ColoursBeyondTheRangeSaturate) {
  struct Case {
    float r, g, b;
    uint32_t pixel;
  };
  const Case cases[] = {
      {1.2f, 0, 0, 0xFE0000}, {1.5f, -0.5f, 0, 0xFE0000}, {-3, 40, 1, 0x00FEFE}, {1e30f, -1e30f, 0.5f, 0xFE007F}};
  for (GLenum mode : {GL_TRIANGLES, GL_LINES, GL_POINTS}) {
    for (GLenum shade : {GL_FLAT, GL_SMOOTH}) {
      for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " shade " << shade << " colour " << k.r);
        clear();
        glShadeModel(shade);
        glColor3f(k.r, k.g, k.b);
        glBegin(mode);
        at(4, 4), at(60, 4), at(4, 60);
        glEnd();
        EXPECT_GT(count_not(), 0);
        EXPECT_EQ(count_not() + count_not(k.pixel), 64 * 64) << "every drawn pixel is the saturated colour";
      }
    }
  }
}

// Light 0 shines along -z onto a face whose normal is +z: emission 0, the
// material's ambient 0.2 times the global 0.2, plus its diffuse 0.8.
TEST_F(PipelineTest, LitTriangles) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  for (float nz : {1.0f, -1.0f}) {
    clear();
    glNormal3f(0, 0, nz);
    glBegin(GL_TRIANGLES);
    at(4, 4);
    at(4, 60);
    at(60, 60);
    glEnd();
    const int expected = nz > 0 ? 214 : 11;  // trunc(c * 254 + 255/256), c = 0.84 or 0.04
    EXPECT_NEAR(red(10, 50), expected, 1);
    EXPECT_EQ(pixel(10, 50) & 0xFF, pixel(10, 50) >> 16 & 0xFF);
  }
}

// A 2 x 2 checker of red, green, blue and white texels over the full
// viewport: each quarter shows its texel under the white vertex colour.
TEST_F(PipelineTest, TexturedQuads) {
  std::vector<unsigned char> image(256 * 256 * 3);
  const unsigned char quarter[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++)
      for (int k = 0; k < 3; k++) image[3 * (256 * y + x) + k] = quarter[2 * (y / 128) + x / 128][k];
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
  glEnable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, 1);
  glEnd();
  // Texture row 0 is at the top (t = 0 on the top edge).
  EXPECT_EQ(pixel(16, 16), 0xFE0000u) << grid();
  EXPECT_EQ(pixel(48, 16), 0x00FE00u);
  EXPECT_EQ(pixel(16, 48), 0x0000FEu);
  EXPECT_EQ(pixel(48, 48), 0xFEFEFEu);

  // Flat shading: the whole triangle takes the third vertex's colour.
  clear();
  glShadeModel(GL_FLAT);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 1, 1);
  glTexCoord2f(0.75f, 0.75f);
  at(4, 4);
  glColor3f(0, 0, 1);
  at(4, 60);
  glColor3f(0.5f, 1, 0);
  at(60, 60);
  glEnd();
  int drawn = 0;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      if (pixel(x, y) == 0) continue;
      drawn++;
      ASSERT_EQ(pixel(x, y), 0x7FFE00u) << x << " " << y;
    }
  EXPECT_GT(drawn, 1000);
}

// A viewport reaching beyond the buffer draws what falls inside it, and
// nothing along the buffer's edges that is not in the picture.
TEST_F(PipelineTest, ViewportBeyondTheFrameBuffer) {
  glViewport(-32, -32, 128, 128);
  glBegin(GL_QUADS);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
  EXPECT_EQ(count_not(), 64 * 64);

  clear();
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBegin(GL_QUADS);
  glVertex2f(-0.9f, -0.9f);
  glVertex2f(0.9f, -0.9f);
  glVertex2f(0.9f, 0.9f);
  glVertex2f(-0.9f, 0.9f);
  glEnd();
  EXPECT_EQ(count_not(), 0) << "the outline lies outside the buffer" << grid();

  // Segments and points: only what lands on the buffer.
  glBegin(GL_LINES);
  glVertex2f(-1, 1);
  glVertex2f(1, -1);
  glEnd();
  EXPECT_TRUE(lit(0, 0) && lit(32, 32) && lit(63, 63)) << grid();
  const int line = count_not();
  glBegin(GL_POINTS);
  glVertex2f(-0.75f, 0);
  glVertex2f(0.75f, 0);
  glEnd();
  EXPECT_EQ(count_not(), line);

  // Far off or enormous viewports stay inside the buffers (the sanitizer
  // build checks the accesses).
  const int viewports[][4] = {{1000, 1000, 64, 64},
                              {-100000, 5, 64, 64},
                              {0, 0, 1 << 30, 1 << 30},
                              {-(1 << 30), -(1 << 30), 0x7FFFFFFF, 0x7FFFFFFF},
                              {30, 30, 2, 2}};
  for (const auto &vp : viewports) {
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    for (int mode : {GL_FILL, GL_LINE, GL_POINT}) {
      glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(mode));
      glBegin(GL_TRIANGLES);
      glVertex2f(-1, -1);
      glVertex2f(1, -1);
      glVertex2f(0, 1);
      glVertex2f(-0.5f, 0.2f);
      glVertex2f(2, -3);
      glVertex2f(0.7f, 5);
      glEnd();
      glBegin(GL_LINES);
      glVertex2f(-1, -1);
      glVertex2f(1, 1);
      glVertex2f(-3, 0.5f);
      glVertex2f(3, -0.25f);
      glEnd();
    }
  }
}

// Vertices the pipeline cannot map never reach the rasterizer; huge finite
// ones are clipped like any other.
TEST_F(PipelineTest, WildVerticesDrawNothingHarmful) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float wild[][4] = {{nan, 0, 0, 1}, {inf, 0, 0, 1},       {0, -inf, 0, 1},
                           {0, 0, nan, 1}, {1e38f, 1e38f, 0, 1}, {3e38f, -3e38f, 3e38f, 1}};
  for (int mode : {GL_FILL, GL_LINE, GL_POINT}) {
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(mode));
    for (const auto &w : wild) {
      // Every primitive drawn here has the wild vertex as a corner or an end.
      for (int type : {GL_POINTS, GL_LINES, GL_LINE_LOOP, GL_TRIANGLES, GL_QUADS, GL_POLYGON}) {
        const int n = type == GL_POINTS                          ? 1
                      : type == GL_LINES || type == GL_LINE_LOOP ? 2
                      : type == GL_TRIANGLES                     ? 3
                                                                 : 4;
        const float rest[3][2] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}};
        glBegin(static_cast<GLenum>(type));
        glVertex4f(w[0], w[1], w[2], w[3]);
        for (int i = 0; i + 1 < n; i++) glVertex2f(rest[i][0], rest[i][1]);
        glEnd();
      }
      if (std::isfinite(w[0]) && std::isfinite(w[1]) && std::isfinite(w[2]) && std::isfinite(w[3])) {
        clear();
      } else {
        EXPECT_EQ(count_not(), 0) << w[0] << " " << w[1] << " " << w[2] << " " << w[3] << grid();
      }
    }
  }

  // Under a frustum the eye plane has w = 0; clipping at the near plane keeps
  // the visible part of what starts there (a quadrilateral between
  // normalised (1/3, 0), (-1/3, 0), (0, 1/3) and (2/3, 1/3)).
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_PROJECTION);
  glFrustum(-1, 1, -1, 1, 1, 10);
  glBegin(GL_TRIANGLES);
  glVertex3f(1, 0, 0);
  glVertex3f(-1, 0, -3);
  glVertex3f(0, 1, -3);
  glEnd();
  EXPECT_GT(count_not(), 150) << grid();
  clear();
  glBegin(GL_LINES);
  glVertex3f(1, 0, 0);
  glVertex3f(-1, 0, -3);
  glEnd();
  EXPECT_NEAR(count_not(), 21, 1) << grid();
}

}  // namespace

// --- A scene -----------------------------------------------------------------

class CubeScene : public PipelineTest {
 protected:
  CubeScene() : PipelineTest(192, 192) {}

  void SetUp() override {
    PipelineTest::SetUp();
    std::vector<unsigned char> image(256 * 256 * 3);
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 256; x++) {
        const bool dark = ((x / 32) + (y / 32)) & 1;
        unsigned char *t = &image[3 * (256 * y + x)];
        t[0] = dark ? 40 : 250, t[1] = dark ? 90 : 200, t[2] = dark ? 200 : 60;
      }
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    glMatrixMode(GL_PROJECTION);
    glFrustum(-0.6, 0.6, -0.6, 0.6, 1, 20);
    glMatrixMode(GL_MODELVIEW);
    const float light_position[4] = {-0.4f, 0.6f, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
  }

  // A unit cube turned by angle degrees, each face with its outward normal
  // and the whole texture, counter-clockwise seen from outside.
  void cube(float angle) {
    static const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    glPushMatrix();
    glTranslatef(0, 0, -4);
    glRotatef(angle, 0.3f, 1, 0.2f);
    glRotatef(25, 1, 0, 0);
    for (const auto &n : normals) {
      // Two axes a, b spanning the face with a x b = n, so that the corners
      // run counter-clockwise seen from outside.
      float a[3], b[3];
      if (n[0] != 0) {
        a[0] = 0, a[1] = 0, a[2] = -n[0];
        b[0] = 0, b[1] = 1, b[2] = 0;
      } else if (n[1] != 0) {
        a[0] = 1, a[1] = 0, a[2] = 0;
        b[0] = 0, b[1] = 0, b[2] = -n[1];
      } else {
        a[0] = n[2], a[1] = 0, a[2] = 0;
        b[0] = 0, b[1] = 1, b[2] = 0;
      }
      glNormal3f(n[0], n[1], n[2]);
      glBegin(GL_QUADS);
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto &k : corners) {
        glTexCoord2f((k[0] + 1) / 2, (1 - k[1]) / 2);
        glVertex3f(n[0] + k[0] * a[0] + k[1] * b[0], n[1] + k[0] * a[1] + k[1] * b[1],
                   n[2] + k[0] * a[2] + k[1] * b[2]);
      }
      glEnd();
    }
    glPopMatrix();
  }

  std::vector<uint32_t> frame() const { return {zb_->pbuf, zb_->pbuf + width_ * height_}; }

  void write_ppm(const std::string &path) const {
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "P6\n%d %d\n255\n", width_, height_);
    for (int i = 0; i < width_ * height_; i++) {
      const uint32_t p = zb_->pbuf[i];
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
  }
};

// The depth test alone, and back-face culling alone, give the same picture of
// a closed convex body (up to the pixels on the edges that two faces share).
TEST_F(CubeScene, LitTexturedRotatingCube) {
  for (int step = 0; step < 4; step++) {
    const float angle = 20.0f + 35.0f * static_cast<float>(step);
    clear();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    cube(angle);
    const std::vector<uint32_t> with_depth = frame();
    write_ppm(::testing::TempDir() + "cube" + std::to_string(step) + ".ppm");

    clear();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    cube(angle);
    const std::vector<uint32_t> with_culling = frame();

    int drawn = 0, differ = 0;
    for (size_t i = 0; i < with_depth.size(); i++) {
      drawn += with_depth[i] != 0;
      differ += with_depth[i] != with_culling[i];
    }
    EXPECT_GT(drawn, 4000) << step;
    EXPECT_LT(drawn, 192 * 192 / 2) << step;
    EXPECT_LT(differ, drawn / 25) << step;
    // Nothing touches the border: the cube sits in the middle.
    for (int x = 0; x < width_; x++) {
      EXPECT_EQ(pixel(x, 0), 0u);
      EXPECT_EQ(pixel(x, height_ - 1), 0u);
    }
  }
}
