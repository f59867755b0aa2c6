// The vertex stage against itself: the SSE2 stage against the plain one on
// seeded random state and hostile vertices, bit for bit; batched drawing
// against one vertex at a time; arrays read straight into the stage against
// the element records a list replays.
#include "geometry/vertex_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>
#include <vector>

#include "support/fixture.h"

namespace {

struct Random {
  uint32_t s;
  uint32_t next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
  float unit() { return static_cast<float>(next()) * (1.0f / 16777216.0f); }
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  bool chance(int percent) { return next() % 100 < static_cast<uint32_t>(percent); }
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// Ordinary values most of the time, else one of the values that break
// naive code.
float hostile(Random &r, float lo, float hi) {
  static const float special[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  1e30f,
                                  -1e30f,
                                  1e-40f,
                                  -1e-40f,
                                  -0.0f,
                                  0.0f,
                                  FLT_MAX,
                                  FLT_MIN,
                                  2.0f,
                                  -1.5f};
  if (r.chance(12)) return special[r.below(sizeof special / sizeof special[0])];
  return r.range(lo, hi);
}

V4 random_v4(Random &r, float lo, float hi, int hostile_percent) {
  V4 v;
  for (float &x : v.v) x = r.chance(hostile_percent) ? hostile(r, lo, hi) : r.range(lo, hi);
  return v;
}

// Half of the matrices near a scaling by 1/2, so that many vertices land
// inside the view volume; the others anything.
void random_matrix(Random &r, M4 &m, bool wild) {
  const bool tame = r.chance(50);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      float &x = m.m[i][j];
      x = wild && r.chance(5) ? hostile(r, -2, 2) : r.range(-2, 2);
      if (tame) x = (i == j ? (i == 3 ? 1.0f : 0.5f) : 0.0f) + 0.05f * x;
    }
  if (r.chance(30)) m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;  // affine
}

// Random lights, material, matrices and switches in the context.
void random_state(Random &r, GLContext &c) {
  random_matrix(r, *c.matrix_stack_ptr[0], true);
  random_matrix(r, *c.matrix_stack_ptr[1], true);
  random_matrix(r, *c.matrix_stack_ptr[2], true);
  random_matrix(r, c.matrix_model_projection, true);
  random_matrix(r, c.matrix_model_view_inv, true);
  c.matrix_model_projection_no_w_transform = r.chance(50);
  c.apply_texture_matrix = r.chance(50);
  c.texture_2d_enabled = r.chance(50);
  c.lighting_enabled = r.chance(75);
  c.normalize_enabled = r.chance(50);
  c.light_model_two_side = r.chance(30);
  c.local_light_model = r.chance(40);
  c.zEnableSpecular = r.chance(60);
  c.ambient_light_model = random_v4(r, 0, 1, 5);
  for (GLMaterial &m : c.materials) {
    m.emission = random_v4(r, 0, 0.3f, 0);
    m.ambient = random_v4(r, 0, 1, 0);
    m.diffuse = random_v4(r, 0, 1, 0);
    m.specular = random_v4(r, 0, 1, 0);
    m.shininess = r.chance(10) ? hostile(r, 0, 100) : r.range(0, 100);
  }
  for (int i = 0; i < MAX_LIGHTS; i++) gl_enable_disable_light(i, 0);
  const int lights = r.below(4);
  for (int i = 0; i < lights; i++) {
    GLLight &l = c.lights[i];
    l.ambient = random_v4(r, 0, 0.5f, 0);
    l.diffuse = random_v4(r, 0, 1, 0);
    l.specular = random_v4(r, 0, 1, 0);
    // Colours beyond 0..1, which OpenGL's conventions keep as given.
    if (r.chance(20)) l.diffuse = random_v4(r, -0.5f, 1.5f, 0);
    l.position = random_v4(r, -3, 3, 5);
    // Now and then so far away that the squared distance overflows.
    if (r.chance(10))
      for (int k = 0; k < 3; k++) l.position.v[k] *= r.chance(50) ? 1e20f : 1e30f;
    if (r.chance(50)) l.position.v[3] = 0.0f;
    l.norm_position = V3{{r.range(-1, 1), r.range(-1, 1), r.range(-1, 1)}};
    // Nearly opposite the viewer at infinity: the half-vector's squared length underflows.
    if (r.chance(10)) l.norm_position = V3{{r.range(-1, 1) * 1e-25f, 0, -1}};
    l.norm_spot_direction = V3{{r.range(-1, 1), r.range(-1, 1), r.range(-1, 1)}};
    l.spot_cutoff = r.chance(50) ? 180.0f : r.range(0, 90);
    l.cos_spot_cutoff = r.range(-1, 1);
    l.spot_exponent = r.chance(40) ? 0.0f : r.range(0, 20);
    l.attenuation[0] = r.chance(10) ? 0.0f : r.range(0.2f, 3);
    l.attenuation[1] = r.range(0, 1);
    l.attenuation[2] = r.range(0, 1);
    gl_enable_disable_light(i, 1);
  }
  c.current_color_material_mode = std::vector<int>{GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}[r.below(3)];
  c.current_color_material_type = std::vector<int>{
      GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_SHININESS, GL_AMBIENT_AND_DIFFUSE, 0}[r.below(7)];
  // Now and then a viewport beyond the frame, which brings in its edges as
  // clip planes.
  if (r.chance(25))
    glViewport(-r.below(40), -r.below(40), 64 + r.below(80), 64 + r.below(80));
  else
    glViewport(0, 0, 64, 64);
}

mbc::VertexIn random_vertex(Random &r, int hostile_percent) {
  mbc::VertexIn v;
  v.coord = random_v4(r, -2, 2, hostile_percent);
  v.colour = random_v4(r, -0.2f, 1.2f, hostile_percent);
  v.tex = random_v4(r, -1, 2, hostile_percent);
  v.normal = random_v4(r, -1, 1, hostile_percent);
  if (r.chance(5)) v.normal = V4{{1e-4f, 0, 0, 0}};
  // Lengths whose squares underflow or overflow a float.
  if (r.chance(10)) {
    const float factor = std::vector<float>{1e-30f, 1e-20f, 1e20f, 1e30f}[r.below(4)];
    for (float &f : v.normal.v) f *= factor;
  }
  v.edge_flag = r.below(2);
  return v;
}

class VertexStage : public mbctest::GLTest {};

// Every NaN in the float fields becomes one pattern.  Which NaN an operation
// on NaNs returns depends on the order of its operands, and compilers are
// free to swap the operands of a commutative float operation, in the plain
// code too; no pixel can tell one NaN from another.  Every other bit counts.
void canonical_nans(GLVertex &v) {
  const auto fix = [](float &f) {
    if (f != f) f = std::numeric_limits<float>::quiet_NaN();
  };
  for (float &f : v.normal.v) fix(f);
  for (V4 *x : {&v.coord, &v.tex_coord, &v.color, &v.ec, &v.pc, &v.back_color})
    for (float &f : x->v) fix(f);
  fix(v.zp.sz);
  fix(v.zp.tz);
}

// Both stages over the same inputs into outputs filled with the same
// pattern: every byte of every vertex must agree, the fields a stage leaves
// alone included.
TEST_F(VertexStage, Sse2StageEqualsThePlainStageToTheBit) {
#if !defined(__SSE2__)
  GTEST_SKIP() << "no SSE2 in this build";
#else
  GLContext &c = gl_ctx;
  Random r{2024};
  constexpr int kVertices = 23;  // five groups of four and a tail
  int compared = 0, clipped = 0, lit = 0;
  for (int round = 0; round < 3000; round++) {
    random_state(r, c);
    const bool colour_material = r.chance(50);
    mbc::StageSetup s = mbc::stage_setup(c, colour_material);
    s.homogeneous = round % 2 == 1;  // OpenGL's conventions: the vertices' own w counts,
    s.window = s.homogeneous;        // and they get sub-pixel window positions
    // OpenGL's lighting, its two-sided colours and colour material on
    // either face, in every combination with the w rule.
    s.opengl_lighting = round % 4 >= 2;
    s.two_sided = s.opengl_lighting && s.lit && r.chance(60);
    s.colour_back = s.opengl_lighting && colour_material && r.chance(50);
    if (s.opengl_lighting && r.chance(25)) s.colour_material = false;
    // Now and then texture coordinates generated (the SSE2 stage hands those
    // batches to the plain one), from random modes and planes.
    if (r.chance(10)) {
      s.texgen = 1 + r.below(15);
      for (int k = 0; k < 4; k++) {
        c.texgen_mode[k] = std::vector<int>{GL_OBJECT_LINEAR, GL_EYE_LINEAR, GL_SPHERE_MAP}[r.below(k < 2 ? 3 : 2)];
        c.texgen_object_plane[k] = random_v4(r, -2, 2, 10);
        c.texgen_eye_plane[k] = random_v4(r, -2, 2, 10);
      }
    }
    std::vector<mbc::VertexIn> in(kVertices);
    for (auto &v : in) v = random_vertex(r, round % 3 == 0 ? 0 : 15);
    std::vector<GLVertex> plain(kVertices), sse2(kVertices);
    for (int k = 0; k < kVertices; k++) {
      auto *bytes = reinterpret_cast<unsigned char *>(&plain[k]);
      for (size_t b = 0; b < sizeof(GLVertex); b++) bytes[b] = static_cast<unsigned char>(b * 7 + k + round);
    }
    sse2 = plain;
    mbc::plain_vertex_stage(s, in.data(), kVertices, plain.data());
    mbc::sse2_vertex_stage(s, in.data(), kVertices, sse2.data());
    for (int k = 0; k < kVertices; k++) {
      canonical_nans(plain[k]);
      canonical_nans(sse2[k]);
      size_t at = 0;
      while (at < sizeof(GLVertex) && reinterpret_cast<const unsigned char *>(&plain[k])[at] ==
                                          reinterpret_cast<const unsigned char *>(&sse2[k])[at])
        at++;
      ASSERT_EQ(at, sizeof(GLVertex)) << "round " << round << " vertex " << k << " lit " << s.lit << " clip "
                                      << plain[k].clip_code << " vs " << sse2[k].clip_code << " colour "
                                      << plain[k].color.v[0] << " vs " << sse2[k].color.v[0];
      compared++;
      clipped += plain[k].clip_code != 0;
      lit += s.lit;
    }
  }
  // The cases must not all fall on one side.
  EXPECT_GT(clipped, compared / 10);
  EXPECT_LT(clipped, compared * 9 / 10);
  EXPECT_GT(lit, compared / 2);
#endif
}

// Everything a primitive's drawing leaves behind that a later command could
// see.
struct Outcome {
  std::vector<uint32_t> pixels;
  std::vector<uint16_t> depth;
  GLMaterial materials[2];
  V4 colour, normal, tex;
  GLVertex slots[4];
  int vertex_n, vertex_cnt;
};

Outcome outcome(const ZBuffer *zb) {
  const GLContext &c = gl_ctx;
  Outcome o;
  const size_t n = static_cast<size_t>(zb->xsize) * static_cast<size_t>(zb->ysize);
  o.pixels.assign(zb->pbuf, zb->pbuf + n);
  o.depth.assign(zb->zbuf, zb->zbuf + n);
  std::memcpy(o.materials, c.materials, sizeof o.materials);
  o.colour = c.current_color;
  o.normal = c.current_normal;
  o.tex = c.current_tex_coord;
  std::memcpy(o.slots, c.vertex, sizeof o.slots);
  o.vertex_n = c.vertex_n;
  o.vertex_cnt = c.vertex_cnt;
  return o;
}

// The two outcomes agree, and something was drawn.
void expect_same(const Outcome &a, const Outcome &b) {
  EXPECT_GT(std::count_if(a.pixels.begin(), a.pixels.end(), [](uint32_t p) { return p != 0; }), 200);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.depth, b.depth);
  EXPECT_EQ(std::memcmp(a.materials, b.materials, sizeof a.materials), 0);
  EXPECT_EQ(std::memcmp(&a.colour, &b.colour, sizeof a.colour), 0);
  EXPECT_EQ(std::memcmp(&a.normal, &b.normal, sizeof a.normal), 0);
  EXPECT_EQ(std::memcmp(&a.tex, &b.tex, sizeof a.tex), 0);
  for (int k = 0; k < 4; k++) EXPECT_EQ(std::memcmp(&a.slots[k], &b.slots[k], sizeof(GLVertex)), 0) << "slot " << k;
  EXPECT_EQ(a.vertex_n, b.vertex_n);
  EXPECT_EQ(a.vertex_cnt, b.vertex_cnt);
}

class Batching : public mbctest::GLTest {
 protected:
  void lit_scene() {
    static const float light[4] = {0.3f, 0.6f, 1.0f, 0.0f}, spot[4] = {-1, 0.5f, 2, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT1, GL_POSITION, spot);
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 60);
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 3);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glSetEnableSpecular(1);
    glMaterialf(GL_FRONT, GL_SHININESS, 12);
  }
};

// Immediate-mode primitives with colour material switched, retargeted and
// mixed with material commands in the middle of primitives, drawn in
// batches assembled from where the stage left the vertices, in batches
// copied into the slots, and with every vertex drawn at its own command,
// as before batching.
TEST_F(Batching, BatchesDrawWhatOneVertexAtATimeDraws) {
  static const GLenum types[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP,
                                 GL_POLYGON,   GL_LINE_LOOP,      GL_POINTS,       GL_LINES, GL_LINE_STRIP};
  constexpr int kTypes = sizeof types / sizeof types[0];
  static const GLenum faces[] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
  static const GLenum params[] = {GL_AMBIENT_AND_DIFFUSE, GL_DIFFUSE, GL_EMISSION, GL_SPECULAR, GL_SHININESS};
  enum { kPointed, kCopied, kOneAtATime };
  Outcome results[3];
  for (int way = kPointed; way <= kOneAtATime; way++) {
    const bool one_at_a_time = way == kOneAtATime;
    TearDown();
    SetUp();
    lit_scene();
    mbc::runtime.paths.pointed_slots = way != kCopied;
    static const std::vector<uint8_t> image(256 * 256 * 3, 200);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    Random r{77};
    const auto step = [&] {
      if (one_at_a_time) mbc::flush_vertices();
    };
    for (int prim = 0; prim < 6 * kTypes; prim++) {
      // Unlit and textured primitives leave in the slots the fields that
      // lit and untextured vertices do not set.
      if (prim % 3 == 2)
        glDisable(GL_LIGHTING);
      else
        glEnable(GL_LIGHTING);
      if (prim % 4 == 3)
        glEnable(GL_TEXTURE_2D);
      else
        glDisable(GL_TEXTURE_2D);
      glBegin(types[prim % kTypes]);
      step();
      // More vertices than a batch holds; every other run of kTypes
      // primitives changes state so rarely that batches fill up.
      const int changes = prim / kTypes % 2 ? 14 : 600;
      for (int k = 0; k < 200; k++) {
        switch (r.below(changes)) {
          case 0:
            glEnable(GL_COLOR_MATERIAL);
            break;
          case 1:
            glDisable(GL_COLOR_MATERIAL);
            break;
          case 2:
            glColorMaterial(faces[r.below(3)], params[r.below(5)]);
            break;
          case 3: {
            const float v[4] = {r.unit(), r.unit(), r.unit(), 1};
            glMaterialfv(GL_FRONT, GL_DIFFUSE, v);
            break;
          }
          case 4:
            glNormal3f(r.range(-1, 1), r.range(-1, 1), 1);
            break;
          default:
            break;
        }
        step();
        glColor4f(r.range(-0.2f, 1.2f), r.unit(), r.unit(), r.unit());
        step();
        glTexCoord2f(r.unit(), r.unit());
        step();
        glVertex3f(r.range(-1.1f, 1.1f), r.range(-1.1f, 1.1f), r.range(-1, 1));
        step();
      }
      glEnd();
    }
    results[way] = outcome(zb());
  }
  mbc::runtime.paths.pointed_slots = true;
  expect_same(results[kPointed], results[kOneAtATime]);
  expect_same(results[kCopied], results[kOneAtATime]);
}

// The same draw calls straight into the stage and through the element
// records of a compiled list (which replay them one by one): arrays over
// caller memory and over a buffer too short for the call, colour arrays of
// three and four components, colour material on both faces and on the back
// alone, element lists, and edge flags from an array in outline mode.
TEST_F(Batching, DirectArraysDrawWhatElementRecordsDraw) {
  struct Case {
    int colour_size;
    GLenum face;
    bool lit, textured, buffer, edges;
  };
  static const Case cases[] = {
      {3, GL_FRONT_AND_BACK, true, false, false, false},
      {4, GL_FRONT, true, true, false, false},
      {3, GL_BACK, true, false, true, false},
      {4, GL_FRONT_AND_BACK, false, true, true, false},
      {0, GL_FRONT_AND_BACK, true, false, false, false},
      {3, GL_FRONT_AND_BACK, false, false, false, true},
  };
  Random r{5};
  std::vector<float> vertices(3 * 300), colours(4 * 300), normals(3 * 300), tex(2 * 300);
  for (float &v : vertices) v = r.range(-1.2f, 1.2f);
  for (float &v : colours) v = r.range(-0.1f, 1.1f);
  for (float &v : normals) v = r.range(-1, 1);
  for (float &v : tex) v = r.unit();
  std::vector<uint16_t> picks(90);
  for (uint16_t &k : picks) k = static_cast<uint16_t>(r.range(0, 299.9f));
  std::vector<unsigned char> edge_flags(2 * 300);
  for (unsigned char &e : edge_flags) e = r.unit() < 0.5f;
  for (const Case &t : cases) {
    Outcome results[2];
    for (int replay = 0; replay < 2; replay++) {
      TearDown();
      SetUp();
      lit_scene();
      if (!t.lit) glDisable(GL_LIGHTING);
      glEnable(GL_COLOR_MATERIAL);
      glColorMaterial(t.face, GL_AMBIENT_AND_DIFFUSE);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_NORMAL_ARRAY);
      GLuint buffer = 0;
      if (t.buffer) {
        // 250 of the 300 vertices: the rest of each call is skipped.
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, 250 * 3 * sizeof(float), vertices.data(), GL_STATIC_DRAW);
        glBindBufferAsArray(GL_VERTEX_ARRAY, buffer, GL_FLOAT, 3, 0);
      } else {
        glVertexPointer(3, GL_FLOAT, 0, vertices.data());
      }
      glNormalPointer(GL_FLOAT, 0, normals.data());
      if (t.colour_size) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(t.colour_size, GL_FLOAT, 0, colours.data());
      }
      if (t.textured) {
        static const std::vector<uint8_t> image(256 * 256 * 3, 200);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, tex.data());
      }
      if (t.edges) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glEdgeFlagPointer(2, edge_flags.data());
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
      }
      if (replay) glNewList(1, GL_COMPILE);
      glDrawArrays(GL_TRIANGLES, -2, 200);
      glDrawArrays(GL_TRIANGLE_STRIP, 180, 120);
      glColor3f(0.5f, 0.25f, 1);
      glDrawArrays(GL_TRIANGLE_FAN, 10, 40);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(picks.size()), GL_UNSIGNED_SHORT, picks.data());
      if (replay) {
        glEndList();
        glCallList(1);
      }
      results[replay] = outcome(zb());
    }
    SCOPED_TRACE(&t - cases);
    expect_same(results[0], results[1]);
  }
}

// Vertices repeating recent inputs, as independent triangles cut from a
// grid do, take the stage's result for the earlier vertex: the same pixels,
// slots, current attributes and feedback as with every vertex transformed,
// in every primitive type; lit or not, textured or not, with colour
// material; filled, outlined, as points, one face outlined, in feedback,
// with OpenGL's two-sided lighting;
// from immediate mode, glDrawArrays and glDrawElements (whose indices met
// again are passed on as hints).
TEST_F(Batching, RepeatedInputsDrawWhatTransformingEachDraws) {
  struct Case {
    GLenum front, back;
    bool lit, textured, colour_material, feedback;
    bool two_sided = false;  // under OpenGL's conventions, where back faces take the back colours
  };
  static const Case cases[] = {
      {GL_FILL, GL_FILL, true, false, false, false},      {GL_FILL, GL_FILL, false, true, false, false},
      {GL_FILL, GL_FILL, true, false, true, false},       {GL_LINE, GL_LINE, true, false, false, false},
      {GL_POINT, GL_POINT, false, false, false, false},   {GL_FILL, GL_LINE, true, false, false, false},
      {GL_LINE, GL_LINE, false, true, true, false},       {GL_FILL, GL_FILL, true, true, false, true},
      {GL_FILL, GL_FILL, true, false, true, false, true}, {GL_FILL, GL_FILL, true, false, false, true, true},
  };
  static const GLenum types[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP,
                                 GL_POLYGON,   GL_LINE_LOOP,      GL_POINTS,       GL_LINES, GL_LINE_STRIP};
  struct Input {
    float colour[4], normal[3], tex[2], coord[3];
    GLboolean edge;
  };
  // Now and then a new input, else one of the three latest; coordinates
  // that are -0 or NaN now and then.
  const auto inputs = [](Random &r, int n) {
    std::vector<Input> pool, out;
    for (int k = 0; k < n; k++) {
      if (pool.size() < 3 || r.chance(40)) {
        Input v{{r.range(-0.2f, 1.2f), r.unit(), r.unit(), r.unit()},
                {r.range(-1, 1), r.range(-1, 1), 1},
                {r.unit(), r.unit()},
                {r.range(-1.2f, 1.2f), r.range(-1.2f, 1.2f), r.range(-1, 1)},
                static_cast<GLboolean>(r.below(2))};
        if (r.chance(5)) v.coord[r.below(3)] = r.chance(50) ? -0.0f : std::numeric_limits<float>::quiet_NaN();
        // Or a recent input with one field changed, its x and y kept.
        if (pool.size() >= 3 && r.chance(50)) {
          Input w = pool[pool.size() - 1 - static_cast<size_t>(r.below(3))];
          switch (r.below(5)) {
            case 0:
              std::memcpy(w.colour, v.colour, sizeof w.colour);
              break;
            case 1:
              std::memcpy(w.normal, v.normal, sizeof w.normal);
              break;
            case 2:
              std::memcpy(w.tex, v.tex, sizeof w.tex);
              break;
            case 3:
              w.edge = !w.edge;
              break;
            default:
              w.coord[2] = v.coord[2];
              break;
          }
          v = w;
        }
        pool.push_back(v);
      }
      const int latest = static_cast<int>(std::min<size_t>(pool.size(), 3));
      out.push_back(pool[pool.size() - 1 - static_cast<size_t>(r.below(latest))]);
    }
    return out;
  };
  Random r{31};
  const std::vector<Input> immediate = inputs(r, 1500), listed = inputs(r, 300);
  std::vector<float> coords, normals, colours, tex;
  for (const Input &v : listed) {
    coords.insert(coords.end(), v.coord, v.coord + 3);
    normals.insert(normals.end(), v.normal, v.normal + 3);
    colours.insert(colours.end(), v.colour, v.colour + 4);
    tex.insert(tex.end(), v.tex, v.tex + 2);
  }
  std::vector<uint16_t> indices(400);
  for (size_t k = 0; k < indices.size(); k++)
    indices[k] = static_cast<uint16_t>(k / 2 + static_cast<size_t>(r.below(6)));  // repeats a few elements back
  for (const Case &t : cases) {
    Outcome results[2];
    std::vector<float> feedback[2];
    std::vector<GLVertex> slots[2];  // after every primitive
    const auto snapshot = [&](int reuse) {
      for (const GLVertex &v : gl_ctx.vertex) {
        slots[reuse].push_back(v);
        canonical_nans(slots[reuse].back());
      }
    };
    for (int reuse = 0; reuse < 2; reuse++) {
      TearDown();
      conventions_ = t.two_sided ? mbc::Conventions::opengl : mbc::Conventions::native;
      SetUp();
      lit_scene();
      if (t.two_sided) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
      mbc::runtime.paths.vertex_reuse = reuse != 0;
      if (!t.lit) glDisable(GL_LIGHTING);
      if (t.colour_material) glEnable(GL_COLOR_MATERIAL);
      glPolygonMode(GL_FRONT, t.front);
      glPolygonMode(GL_BACK, t.back);
      if (t.textured) {
        static const std::vector<uint8_t> image(256 * 256 * 3, 200);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
        glEnable(GL_TEXTURE_2D);
      }
      std::vector<float> buffer(1 << 18);
      if (t.feedback) {
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
      }
      size_t at = 0;
      for (int prim = 0; at < immediate.size(); prim++) {
        glBegin(types[prim % 10]);
        for (int k = 0; k < (prim % 3 ? 12 : 150) && at < immediate.size(); k++, at++) {
          const Input &v = immediate[at];
          glColor4fv(v.colour);
          glNormal3fv(v.normal);
          glTexCoord2fv(v.tex);
          glEdgeFlag(v.edge);
          glVertex3fv(v.coord);
        }
        glEnd();
        snapshot(reuse);
      }
      // A quad whose first corner comes back as its third: the 0 that hides
      // the diagonal at the first must not reach the third.
      static const float corners[4][3] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}};
      glEdgeFlag(GL_TRUE);
      glBegin(GL_QUADS);
      for (const auto &v : corners) glVertex3fv(v);
      glEnd();
      snapshot(reuse);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_NORMAL_ARRAY);
      glEnableClientState(GL_COLOR_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glVertexPointer(3, GL_FLOAT, 0, coords.data());
      glNormalPointer(GL_FLOAT, 0, normals.data());
      glColorPointer(4, GL_FLOAT, 0, colours.data());
      glTexCoordPointer(2, GL_FLOAT, 0, tex.data());
      for (GLenum type : types) {
        glDrawArrays(type, 0, static_cast<GLsizei>(listed.size()));
        snapshot(reuse);
        glDrawElements(type, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
        snapshot(reuse);
      }
      if (t.feedback) {
        const GLint n = glRenderMode(GL_RENDER);
        ASSERT_GT(n, 1000);
        feedback[reuse].assign(buffer.begin(), buffer.begin() + n);
      }
      results[reuse] = outcome(zb());
    }
    mbc::runtime.paths.vertex_reuse = true;
    conventions_ = mbc::Conventions::native;
    SCOPED_TRACE(&t - cases);
    ASSERT_EQ(slots[0].size(), slots[1].size());
    for (size_t k = 0; k < slots[0].size(); k++)
      ASSERT_EQ(std::memcmp(&slots[0][k], &slots[1][k], sizeof(GLVertex)), 0)
          << "slot " << k % 4 << " after primitive " << k / 4;
    if (t.feedback) {
      // One NaN as good as another (canonical_nans says why).
      ASSERT_EQ(feedback[0].size(), feedback[1].size());
      for (size_t k = 0; k < feedback[0].size(); k++) {
        const float a = feedback[0][k], b = feedback[1][k];
        if (a == a || b == b) {
          ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "value " << k;
        }
      }
      results[0].pixels.assign(results[0].pixels.size(), 1);  // nothing is drawn in feedback
      results[1].pixels = results[0].pixels;
    }
    expect_same(results[0], results[1]);
  }
}

}  // namespace
