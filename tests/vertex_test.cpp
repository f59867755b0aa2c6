// Vertex assembly: which triangles every primitive type hands to the face
// routines (replaced here by recorders), in which order and with which edge
// flags, and the bounds of the vertex slots.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/vertex_stage.h"
#include "support/fixture.h"

namespace {

// One recorded call to a face routine. The vertices are copied by value at call time because a
// later triangle can change them: in a quad, vertex 0 carries edge flag 1 in the first triangle
// and 0 in the second.
struct Tri {
  GLVertex v[3];
  bool front;
};
// Global because the face routines are plain function pointers with no room for a context
// argument. A test that draws more than one batch has to clear it in between.
std::vector<Tri> tris;

void record_front(GLVertex *a, GLVertex *b, GLVertex *c) { tris.push_back({{*a, *b, *c}, true}); }
void record_back(GLVertex *a, GLVertex *b, GLVertex *c) { tris.push_back({{*a, *b, *c}, false}); }

// Puts the context into a state where a vertex's position can be predicted, then swaps the face
// routines for the recorders so that nothing is rasterized.
class VertexTest : public mbctest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    tris.clear();
    // Identity matrices, already derived, so that object coordinates are
    // clip coordinates.
    GLContext &c = gl_ctx;
    // Stack 0 is the model-view matrix, 1 the projection and 2 the texture matrix. The cached
    // product is written along with them, so it agrees with its sources.
    for (M4 *m : {&c.matrix_model_projection, c.matrix_stack_ptr[0], c.matrix_stack_ptr[1], c.matrix_stack_ptr[2]}) {
      *m = M4{};
      for (int i = 0; i < 4; i++) m->m[i][i] = 1;
    }
    c.matrix_model_projection_no_w_transform = 1;
    c.apply_texture_matrix = 0;
    // Zero means no matrix change is pending, so the product written above stays valid through the
    // next glBegin.
    c.matrix_model_projection_updated = 0;
  }
  // The recorders go in after glBegin because glBegin itself picks both face routines from the
  // polygon modes and would overwrite them. The type is an int so that tests can pass values that
  // are not valid primitive types.
  void begin(int type) {
    glBegin(static_cast<GLenum>(type));
    gl_ctx.draw_triangle_front = record_front;
    gl_ctx.draw_triangle_back = record_back;
  }
};

// Points on a circle, counter-clockwise: every three of them make a proper
// triangle on the screen.
std::array<float, 2> on_circle(int i, int n) {
  // The constant is two pi. With n = 4, point 1 lies at a quarter turn, about (0, 0.8). The radius
  // of 0.8 keeps the points inside the clip volume, which spans -1 to 1 here.
  const double a = 6.283185307179586 * i / n;
  return {static_cast<float>(0.8 * std::cos(a)), static_cast<float>(0.8 * std::sin(a))};
}

// Maps a recorded vertex back to its input index. Exact float comparison works because on_circle
// yields the same bits for the same arguments and coord keeps the object coordinates as given; n
// must therefore match the count used for drawing. The -1 for no match never equals an expected
// id.
int id_of(const GLVertex &v, int n) {
  for (int i = 0; i < n; i++) {
    const auto p = on_circle(i, n);
    if (v.coord.v[0] == p[0] && v.coord.v[1] == p[1]) return i;
  }
  return -1;
}

// One expected triangle, corner by corner. The flag at corner j belongs to the edge from corner j
// to the next one, so {1, 1, 0} marks the edge from the third corner back to the first as a
// diagonal.
struct Expected {
  int id[3];
  int flag[3];
};

TEST_F(VertexTest, TrianglesOfEveryPrimitiveType) {
  struct Case {
    const char *name;
    int type, count;
    std::vector<Expected> tris;
  };
  // Some counts leave a remainder on purpose: 7 vertices make two triangles with one left over, 9
  // make two quads with one left over. In the strip, {2, 1, 3} swaps two corners to keep the
  // winding, and {3, 4, 2} is 2, 3, 4 started at another corner. A three-sided polygon has no
  // diagonal, so its flags all stay 1.
  const Case cases[] = {
      {"triangles", GL_TRIANGLES, 7, {{{0, 1, 2}, {1, 1, 1}}, {{3, 4, 5}, {1, 1, 1}}}},
      {"two vertices", GL_TRIANGLES, 2, {}},
      {"strip", GL_TRIANGLE_STRIP, 5, {{{0, 1, 2}, {1, 1, 1}}, {{2, 1, 3}, {1, 1, 1}}, {{3, 4, 2}, {1, 1, 1}}}},
      {"fan", GL_TRIANGLE_FAN, 5, {{{0, 1, 2}, {1, 1, 1}}, {{0, 2, 3}, {1, 1, 1}}, {{0, 3, 4}, {1, 1, 1}}}},
      {"quads",
       GL_QUADS,
       9,
       {{{0, 1, 2}, {1, 1, 0}}, {{0, 2, 3}, {0, 1, 1}}, {{4, 5, 6}, {1, 1, 0}}, {{4, 6, 7}, {0, 1, 1}}}},
      {"quad strip",
       GL_QUAD_STRIP,
       6,
       {{{0, 1, 2}, {1, 1, 1}}, {{1, 3, 2}, {1, 1, 1}}, {{2, 3, 4}, {1, 1, 1}}, {{3, 5, 4}, {1, 1, 1}}}},
      {"polygon", GL_POLYGON, 5, {{{0, 1, 2}, {1, 1, 0}}, {{0, 2, 3}, {0, 1, 0}}, {{0, 3, 4}, {0, 1, 1}}}},
      {"triangle polygon", GL_POLYGON, 3, {{{0, 1, 2}, {1, 1, 1}}}},
      {"polygon of two", GL_POLYGON, 2, {}},
      {"points", GL_POINTS, 5, {}},
      {"lines", GL_LINES, 4, {}},
      {"line loop", GL_LINE_LOOP, 5, {}},
      {"unknown type", 0x20, 6, {}},
      {"negative type", -1, 6, {}},
  };
  for (const Case &k : cases) {
    tris.clear();
    begin(k.type);
    for (int i = 0; i < k.count; i++) {
      const auto p = on_circle(i, k.count);
      glVertex2f(p[0], p[1]);
    }
    glEnd();
    // Fatal on a mismatch, since the loop below indexes the expected list by the recorded
    // triangle's number.
    ASSERT_EQ(tris.size(), k.tris.size()) << k.name;
    for (size_t t = 0; t < tris.size(); t++) {
      for (int j = 0; j < 3; j++) {
        EXPECT_EQ(id_of(tris[t].v[j], k.count), k.tris[t].id[j]) << k.name << " triangle " << t << " corner " << j;
        EXPECT_EQ(tris[t].v[j].edge_flag, k.tris[t].flag[j]) << k.name << " triangle " << t << " corner " << j;
      }
      // Points around a circle are no proper strip; strips have a test of their own.
      if (k.type != GL_TRIANGLE_STRIP && k.type != GL_QUAD_STRIP) {
        EXPECT_TRUE(tris[t].front) << k.name << ": counter-clockwise input stays front-facing";
      }
    }
  }
}

// In a polygon or a quad, only the edges the caller flags belong to the
// outline; the diagonals never do.
TEST_F(VertexTest, PolygonsAndQuadsKeepTheCallersEdgeFlags) {
  const int flags[5] = {0, 1, 0, 1, 0};
  begin(GL_POLYGON);
  for (int i = 0; i < 5; i++) {
    glEdgeFlag(flags[i]);
    const auto p = on_circle(i, 5);
    glVertex2f(p[0], p[1]);
  }
  glEnd();
  ASSERT_EQ(tris.size(), 3u);
  // The triangles are 0-1-2, 0-2-3 and 0-3-4. Vertices 1 and 3 are flagged, so the edges 1-2 and
  // 3-4 survive; the edges 0-2 and 0-3 are diagonals and stay 0 in both triangles that share them.
  const int expected[3][3] = {{0, 1, 0}, {0, 0, 0}, {0, 1, 0}};
  for (int t = 0; t < 3; t++)
    for (int j = 0; j < 3; j++) EXPECT_EQ(tris[t].v[j].edge_flag, expected[t][j]) << t << " " << j;
  EXPECT_EQ(gl_ctx.vertex_n, 0);

  // A quad's third vertex keeps its own flag for the edge it starts.
  tris.clear();
  begin(GL_QUADS);
  for (int i = 0; i < 4; i++) {
    glEdgeFlag(i != 2);
    const auto p = on_circle(i, 4);
    glVertex2f(p[0], p[1]);
  }
  glEnd();
  ASSERT_EQ(tris.size(), 2u);
  // The second triangle is 0-2-3, so its corner 1 is the quad's vertex 2, the one sent with flag
  // 0, and its corner 2 is vertex 3.
  EXPECT_EQ(tris[1].v[1].edge_flag, 0);
  EXPECT_EQ(tris[1].v[2].edge_flag, 1);
}

// A zigzag strip, and the same vertices as a quad strip: every triangle has
// the winding of the first.
TEST_F(VertexTest, StripsKeepTheWindingOfTheFirstTriangle) {
  for (int type : {GL_TRIANGLE_STRIP, GL_QUAD_STRIP}) {
    for (bool reversed : {false, true}) {
      tris.clear();
      begin(type);
      for (int i = 0; i < 8; i++) {
        // Vertices come in columns of two: i = 4 and i = 5 share x = -0.4 and differ in y.
        // Reversing swaps bottom and top within each column, which turns the winding of the whole
        // strip around.
        const float y = (i & 1) == reversed ? -0.5f : 0.5f;
        glVertex2f(-0.8f + 0.2f * static_cast<float>(i / 2), y);
      }
      glEnd();
      // Eight vertices give 8 - 2 = 6 triangles as a strip, and three quads of two triangles each
      // as a quad strip.
      ASSERT_EQ(tris.size(), 6u);
      for (const Tri &t : tris) EXPECT_EQ(t.front, tris[0].front) << type << " " << reversed;
    }
  }
}

TEST_F(VertexTest, LeftoverVerticesAndStrayVertices) {
  begin(GL_TRIANGLES);
  glVertex2f(-0.5f, -0.5f);
  glVertex2f(0.5f, -0.5f);
  glEnd();
  EXPECT_TRUE(tris.empty());
  // Outside the bracket a vertex is still assembled with what was left.
  glVertex2f(0, 0.5f);
  // The two leftovers plus this one complete a triangle. It is recorded without a flush or glEnd,
  // and the recorders are still in place because glEnd does not reset the face routines.
  EXPECT_EQ(tris.size(), 1u);

  tris.clear();
  begin(GL_TRIANGLES);
  glVertex2f(-0.5f, -0.5f);
  glVertex2f(0.5f, -0.5f);
  glEnd();
  begin(GL_TRIANGLES);  // discards the two
  glVertex2f(-0.5f, 0.5f);
  glVertex2f(0.5f, 0.5f);
  EXPECT_TRUE(tris.empty());
  glVertex2f(0, -0.5f);
  glEnd();
  ASSERT_EQ(tris.size(), 1u);
  // This tells the two brackets apart. Had the earlier vertices survived, five vertices would
  // still make one triangle, but its first corner would have y = -0.5.
  EXPECT_EQ(tris[0].v[0].coord.v[1], 0.5f);
}

// However many vertices arrive, in or out of a bracket, the slot index stays
// within the four slots.
TEST_F(VertexTest, SlotIndexStaysWithinTheFourSlots) {
  // The valid types run from 0 (GL_POINTS) to 9 (GL_POLYGON), so the range reaches past both ends.
  for (int type = -2; type <= 12; type++) {
    begin(type);
    for (int i = 0; i < 23; i++) {
      glVertex2f(0.01f * static_cast<float>(i), 0.5f - 0.03f * static_cast<float>(i % 7));
      mbc::flush_vertices();  // queued vertices reach the slots when they are drawn
      ASSERT_GE(gl_ctx.vertex_n, 0) << type;
      ASSERT_LE(gl_ctx.vertex_n, 3) << type;
    }
    glEnd();
    for (int i = 0; i < 9; i++) {
      glVertex2f(0.02f * static_cast<float>(i), -0.3f);
      ASSERT_GE(gl_ctx.vertex_n, 0) << type;
      ASSERT_LE(gl_ctx.vertex_n, 3) << type;
    }
    // A second glEnd with no matching glBegin, after stray vertices, must leave the context usable
    // for the next type.
    glEnd();
  }
  // A count that reaches the top of its range wraps without overflow and
  // keeps the strip's alternation.
  tris.clear();
  begin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 8; i++) {
    if (i == 3) {
      // The first three vertices have to be counted before the counter is replaced; if they were
      // still queued, they would be added on top of the new value.
      mbc::flush_vertices();
      gl_ctx.vertex_cnt = INT32_MAX - 4;  // odd, like the 3 it replaces
    }
    glVertex2f(-0.8f + 0.2f * static_cast<float>(i / 2), i & 1 ? 0.5f : -0.5f);
  }
  glEnd();
  // Five vertices follow the replacement, so a plain count would reach 2147483648, one past
  // INT32_MAX. The wrapped count of 6 is even like that number, which is what the alternation
  // depends on.
  EXPECT_EQ(gl_ctx.vertex_cnt, 6);
  ASSERT_EQ(tris.size(), 6u);
  for (const Tri &t : tris) EXPECT_EQ(t.front, tris[0].front);
}

TEST_F(VertexTest, CurrentAttributesAndTheIgnoredW) {
  GLContext &c = gl_ctx;
  // A non-zero value put there first, so that the zero checked below must have been written by
  // glNormal3f.
  c.current_normal.v[3] = 5;
  glNormal3f(1, 2, 3);
  EXPECT_EQ(c.current_normal.v[2], 3);
  EXPECT_EQ(c.current_normal.v[3], 0);
  glTexCoord4f(1, 2, 3, 4);
  EXPECT_EQ(c.current_tex_coord.v[3], 4);
  glEdgeFlag(0);
  EXPECT_EQ(c.current_edge_flag, 0);
  glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
  EXPECT_EQ(c.current_color.v[3], 0.125f);

  begin(GL_POINTS);
  // Here w = 2 is stored in coord but takes no part in the transform. If it did, the perspective
  // division would move x from 0.5 to 0.25 and the comparison with the three-component vertex
  // would fail.
  glVertex4f(0.5f, 0.25f, 0.125f, 2);
  mbc::flush_vertices();
  // Copied because points reuse slot 0, so the next vertex overwrites this one.
  const GLVertex a = c.vertex[0];
  glVertex3f(0.5f, 0.25f, 0.125f);
  mbc::flush_vertices();
  const GLVertex b = c.vertex[0];
  glEnd();
  EXPECT_EQ(a.coord.v[3], 2);
  for (int i = 0; i < 4; i++) EXPECT_EQ(a.pc.v[i], b.pc.v[i]);
  EXPECT_EQ(a.zp.x, b.zp.x);
  EXPECT_EQ(a.zp.y, b.zp.y);
  EXPECT_EQ(a.zp.z, b.zp.z);
  EXPECT_EQ(b.edge_flag, 0);
  EXPECT_EQ(b.color.v[2], 0.75f);
  EXPECT_EQ(b.tex_coord.v[1], 2);
  EXPECT_EQ(b.clip_code, 0);
}

TEST_F(VertexTest, BeginChoosesTheFaceRoutines) {
  GLContext &c = gl_ctx;
  struct Case {
    int mode;
    GLTriangleFunc routine;
  };
  const Case cases[] = {{GL_POINT, gl_draw_triangle_point},
                        {GL_LINE, gl_draw_triangle_line},
                        {GL_FILL, gl_draw_triangle_fill},
                        {0x1234, gl_draw_triangle_fill}};
  for (const Case &front : cases) {
    for (const Case &back : cases) {
      c.polygon_mode_front = front.mode;
      c.polygon_mode_back = back.mode;
      // Calls glBegin directly, since the fixture's begin would replace the chosen routines with
      // recorders. The 16 combinations show that front and back are chosen independently, and that
      // an unknown mode falls back to filling.
      glBegin(GL_TRIANGLES);
      glEnd();
      EXPECT_EQ(c.draw_triangle_front, front.routine);
      EXPECT_EQ(c.draw_triangle_back, back.routine);
    }
  }
}

// Flat shading on the textured path gives the last vertex's screen colour
// to the whole triangle, and leaves it in the first two vertices.
TEST_F(VertexTest, FlatTexturedTriangleTakesTheLastColour) {
  GLContext &c = gl_ctx;
  GLVertex v[3] = {};
  for (int i = 0; i < 3; i++) {
    v[i].zp.r = 0x10000 * (i + 1), v[i].zp.g = 0x20000 * (i + 1), v[i].zp.b = 0x30000 * (i + 1);
    // The points (0, 0), (10, 1) and (20, 4) are not on one line, so the triangle has an area to
    // fill.
    v[i].zp.x = 10 * i, v[i].zp.y = i * i, v[i].zp.z = 1 << 29;
  }
  const unsigned char texel[3] = {255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
  c.texture_2d_enabled = 1;
  c.current_shade_model = GL_SMOOTH;
  // The smooth draw has to come first, because the flat one overwrites the colours in v.
  gl_draw_triangle_fill(&v[0], &v[1], &v[2]);
  EXPECT_EQ(v[0].zp.r, 0x10000) << "smooth shading keeps every colour";
  c.current_shade_model = GL_FLAT;
  gl_draw_triangle_fill(&v[0], &v[1], &v[2]);
  for (const GLVertex &p : v) {
    EXPECT_EQ(p.zp.r, 0x30000);
    EXPECT_EQ(p.zp.g, 0x60000);
    EXPECT_EQ(p.zp.b, 0x90000);
  }
  // Confirms that the textured path ran: it hands the base level's pixels to the z-buffer.
  EXPECT_EQ(c.zb->current_texture, c.current_texture->images[0].pixmap);
}

// --- Transforms, through the real matrix commands -------------------------

class TransformTest : public mbctest::GLTest {
 protected:
  M4 &top(int mode) { return *gl_ctx.matrix_stack_ptr[mode]; }
  // An empty bracket is enough to bring the derived matrices up to date, because glBegin does that
  // work before any vertex arrives.
  void start() {
    glBegin(GL_POINTS);
    glEnd();
  }
  // Multiplies onto the current matrices instead of replacing them, so repeated calls accumulate.
  // It moves the scene to z = -3, between the near plane at 1 and the far plane at 10, and leaves
  // the model-view matrix selected.
  void perspective_scene() {
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.25f, 0, -3);
    glRotatef(30, 0, 1, 0);
    glScalef(2, 1, 0.5f);
  }
};

void expect_matrix_near(const M4 &a, const M4 &b, const char *what) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-5f) << what << " [" << i << "][" << j << "]";
}

// Both derived matrices follow every change, whichever the lighting state.
TEST_F(TransformTest, DerivedMatricesFollowEveryChange) {
  GLContext &c = gl_ctx;
  // Nothing is reset between rounds, so each round has new matrices to derive. The unlit round
  // shows that the inverse transpose is kept current even while lighting is off.
  for (int lit : {1, 0, 1}) {
    if (lit)
      glEnable(GL_LIGHTING);
    else
      glDisable(GL_LIGHTING);
    glTranslatef(0.5f, 0, 0);
    perspective_scene();
    start();
    M4 product, inverse, inverse_transpose;
    gl_M4_Mul(&product, &top(1), &top(0));
    gl_M4_Inv(&inverse, &top(0));
    gl_M4_Transpose(&inverse_transpose, &inverse);
    expect_matrix_near(c.matrix_model_projection, product, "product");
    expect_matrix_near(c.matrix_model_view_inv, inverse_transpose, "inverse transpose");
    EXPECT_EQ(c.matrix_model_projection_no_w_transform, 0);
    EXPECT_EQ(c.matrix_model_projection_updated, 0);
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  start();
  // With an identity projection the product's last row is 0 0 0 1, so w stays 1 and its
  // computation can be skipped.
  EXPECT_EQ(c.matrix_model_projection_no_w_transform, 1);
  EXPECT_EQ(c.apply_texture_matrix, 0);
  glMatrixMode(GL_TEXTURE);
  glScalef(2, 1, 1);
  start();
  EXPECT_EQ(c.apply_texture_matrix, 1);
  // The texture matrix is still selected here, so this undoes the scale above.
  glLoadIdentity();
  start();
  EXPECT_EQ(c.apply_texture_matrix, 0);
}

// A lit vertex goes through eye coordinates, an unlit one through the cached
// product: both land on the same place.
TEST_F(TransformTest, LitAndUnlitVerticesLandTogether) {
  perspective_scene();
  GLVertex v[2];
  // Unlit has to come first: lighting is switched on in the second round and not switched off
  // again.
  for (int lit : {0, 1}) {
    if (lit) glEnable(GL_LIGHTING);
    glBegin(GL_POINTS);
    glVertex3f(0.3f, -0.2f, 0.4f);
    glEnd();
    v[lit] = gl_ctx.vertex[0];
  }
  for (int i = 0; i < 4; i++) EXPECT_NEAR(v[0].pc.v[i], v[1].pc.v[i], 1e-5f) << i;
  // The point's eye z is about -3.127, and this projection makes w the negated eye z, so w is
  // about 3.127.
  EXPECT_LT(v[0].pc.v[3], 3.5f) << "a perspective w";
  // Screen values are integers, so tiny float differences between the two routes can fall on
  // either side of a step.
  EXPECT_NEAR(v[0].zp.x, v[1].zp.x, 1);
  EXPECT_NEAR(v[0].zp.y, v[1].zp.y, 1);
  EXPECT_NEAR(v[0].zp.z, v[1].zp.z, 64);
  // Eye coordinates: model-view times the point.
  V4 eye;
  const V4 point{{0.3f, -0.2f, 0.4f, 1}};
  gl_M4_MulV4(&eye, &top(0), const_cast<V4 *>(&point));
  for (int i = 0; i < 4; i++) EXPECT_NEAR(v[1].ec.v[i], eye.v[i], 1e-6f);
}

TEST_F(TransformTest, NormalsGoThroughTheInverseTranspose) {
  glScalef(1, 2, 1);
  glEnable(GL_LIGHTING);
  glNormal3f(0, 1, 0);
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  mbc::flush_vertices();
  // Scaling y by 2 makes the inverse transpose scale it by 0.5. Using the model-view matrix itself
  // would give 2.
  EXPECT_NEAR(gl_ctx.vertex[0].normal.v[1], 0.5f, 1e-6f);
  glEnable(GL_NORMALIZE);
  glVertex3f(0, 0, 0);
  glEnd();
  EXPECT_NEAR(gl_ctx.vertex[0].normal.v[0], 0, 1e-6f);
  EXPECT_NEAR(gl_ctx.vertex[0].normal.v[1], 1, 1e-3f);
}

TEST_F(TransformTest, TextureMatrixAppliesEvenWithTexturingOff) {
  glMatrixMode(GL_TEXTURE);
  glTranslatef(0.5f, 0, 0);
  glMatrixMode(GL_MODELVIEW);
  glTexCoord2f(0.25f, 0.5f);
  glBegin(GL_POINTS);
  // A marker value in the slot the next vertex will use. It still being there afterwards shows
  // that the screen coordinate was not written.
  gl_ctx.vertex[0].zp.s = 1234;
  glVertex3f(0, 0, 0);
  mbc::flush_vertices();
  EXPECT_EQ(gl_ctx.vertex[0].tex_coord.v[0], 0.75f);
  EXPECT_EQ(gl_ctx.vertex[0].tex_coord.v[1], 0.5f);
  EXPECT_EQ(gl_ctx.vertex[0].zp.s, 1234) << "the screen point takes them only with texturing on";
  glEnable(GL_TEXTURE_2D);
  glVertex3f(0, 0, 0);
  glEnd();
  // The texture coordinate is 0.25 + 0.5 = 0.75, so the expected value is 391680 + 1024 = 392704.
  EXPECT_EQ(gl_ctx.vertex[0].zp.s, static_cast<int>(0.75f * 522240.0f + 1024.0f));
}

TEST_F(TransformTest, ColourMaterialFollowsTheColour) {
  GLContext &c = gl_ctx;
  glColor3f(0.1f, 0.2f, 0.3f);
  EXPECT_NE(c.materials[0].diffuse.v[0], 0.1f) << "colour material is off by default";
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  // By default, colour material drives the ambient and diffuse colours of both faces, hence the
  // loop over both materials.
  for (const GLMaterial &m : c.materials) {
    EXPECT_EQ(m.diffuse.v[2], 0.3f);
    EXPECT_EQ(m.diffuse.v[3], 0.4f);
    EXPECT_EQ(m.ambient.v[1], 0.2f);
  }
  // Redirects later colours to the front emission alone. The diffuse colour keeps the 0.1 set
  // before, and the back material's emission stays at zero.
  glColorMaterial(GL_FRONT, GL_EMISSION);
  glColor3f(0.5f, 0.6f, 0.7f);
  EXPECT_EQ(c.materials[0].emission.v[0], 0.5f);
  EXPECT_EQ(c.materials[1].emission.v[0], 0.0f);
  EXPECT_EQ(c.materials[0].diffuse.v[0], 0.1f);
  EXPECT_EQ(c.current_color.v[0], 0.5f);
}

}  // namespace
