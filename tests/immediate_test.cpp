// The vertex and attribute commands act at once while commands are only
// executed and no record observer is set (geometry/immediate.h), and through
// their records otherwise.  Every sequence here runs three ways, directly,
// with an observer that does nothing and while compiling a list with
// GL_COMPILE_AND_EXECUTE, and must leave the same current attributes,
// materials, pending batch, slots and frame.
#include "geometry/immediate.h"

#include <marbec/GL/gl.h>

#include <cstring>
#include <functional>
#include <vector>

#include "command/record.h"
#include "support/fixture.h"

namespace {

enum class Path { direct, observed, compiled };

const char *name_of(Path p) {
  return p == Path::direct ? "direct" : p == Path::observed ? "observed" : "compile and execute";
}

void observe_nothing(const GLParam *) {}

// Bitwise equality is stricter than == for floats: 0.0 and -0.0 count as different, while a NaN
// equals another NaN with the same bits.
bool same(const void *a, const void *b, size_t n) { return std::memcmp(a, b, n) == 0; }

// What a sequence leaves behind, compared byte for byte (floats by their
// bits, so that a NaN compares too).
struct Outcome {
  V4 colour, normal, tex;
  int edge_flag, in_begin, vertex_n, vertex_cnt;
  GLMaterial materials[2];
  int pending;
  bool colour_material, colour_sets_material, deferred;
  std::vector<mbc::VertexIn> batch;
  std::vector<uint32_t> frame;
  std::vector<uint16_t> depth;
};

// Copies everything out of the global context and the frame, so an Outcome stays valid after a
// later run has torn both down. Nothing is flushed here: vertices still waiting in the batch are
// recorded as waiting.
Outcome outcome_now(const ZBuffer &zb) {
  const GLContext &c = gl_ctx;
  const mbc::Batch &b = mbc::runtime.batch;
  Outcome o{};
  o.colour = c.current_color;
  o.normal = c.current_normal;
  o.tex = c.current_tex_coord;
  o.edge_flag = c.current_edge_flag;
  o.in_begin = c.in_begin;
  o.vertex_n = c.vertex_n;
  o.vertex_cnt = c.vertex_cnt;
  std::memcpy(o.materials, c.materials, sizeof o.materials);
  o.pending = b.pending;
  o.colour_material = b.colour_material;
  o.colour_sets_material = b.colour_sets_material;
  o.deferred = b.colour_material_deferred;
  // Only the first b.pending slots are taken; whatever lies in the slots after them is not part of
  // the comparison.
  o.batch.assign(b.in, b.in + b.pending);
  const size_t pixels = static_cast<size_t>(zb.xsize) * static_cast<size_t>(zb.ysize);
  o.frame.assign(zb.pbuf, zb.pbuf + pixels);
  o.depth.assign(zb.zbuf, zb.zbuf + pixels);
  return o;
}

void expect_same(const Outcome &a, const Outcome &b, const std::string &where) {
  SCOPED_TRACE(where);
  EXPECT_TRUE(same(&a.colour, &b.colour, sizeof a.colour));
  EXPECT_TRUE(same(&a.normal, &b.normal, sizeof a.normal));
  EXPECT_TRUE(same(&a.tex, &b.tex, sizeof a.tex));
  EXPECT_EQ(a.edge_flag, b.edge_flag);
  EXPECT_EQ(a.in_begin, b.in_begin);
  EXPECT_EQ(a.vertex_n, b.vertex_n);
  EXPECT_EQ(a.vertex_cnt, b.vertex_cnt);
  EXPECT_TRUE(same(a.materials, b.materials, sizeof a.materials));
  EXPECT_EQ(a.pending, b.pending);
  EXPECT_EQ(a.colour_material, b.colour_material);
  EXPECT_EQ(a.colour_sets_material, b.colour_sets_material);
  EXPECT_EQ(a.deferred, b.deferred);
  // An ASSERT returns from this function at once, so the loop below cannot index past the shorter
  // batch; the frame and depth checks are then skipped as well.
  ASSERT_EQ(a.batch.size(), b.batch.size());
  for (size_t k = 0; k < a.batch.size(); k++) {
    const mbc::VertexIn &u = a.batch[k], &v = b.batch[k];
    // The members are compared one at a time, so padding bytes inside VertexIn cannot cause a
    // false mismatch.
    EXPECT_TRUE(same(&u.coord, &v.coord, sizeof u.coord) && same(&u.colour, &v.colour, sizeof u.colour) &&
                same(&u.tex, &v.tex, sizeof u.tex) && same(&u.normal, &v.normal, sizeof u.normal) &&
                u.edge_flag == v.edge_flag)
        << "batch vertex " << k;
  }
  EXPECT_TRUE(a.frame == b.frame);
  EXPECT_TRUE(a.depth == b.depth);
}

// A lit, depth-tested scene that every vertex lands in.
void set_up_scene() {
  static const GLfloat light[4] = {0.3f, 0.5f, 1.0f, 0.0f};
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glShadeModel(GL_SMOOTH);
}

// The i-th of many vertices spread over the frame, with attributes of every
// kind and form changing on the way.
void varied_vertex(int i) {
  // x runs from -1 to 16 / 8.5 - 1 = 0.88 and y from -1 to 12 / 6.5 - 1 = 0.85. As 17 and 13 share
  // no factor, a position repeats only after 221 vertices.
  const float x = static_cast<float>(i % 17) / 8.5f - 1.0f, y = static_cast<float>(i % 13) / 6.5f - 1.0f;
  // No case sets every attribute: case 0 leaves the texture coordinate and the default case the
  // normal, so values carried over from earlier vertices are tested too.
  switch (i % 4) {
    case 0:
      glColor3f(x * 0.5f + 0.5f, 0.25f, y);
      glNormal3f(x, y, 1.0f);
      break;
    case 1:
      // The casts wrap on purpose of range: i = 41 gives 287, stored as 31.
      glColor4ub(static_cast<GLubyte>(i * 7), 200, static_cast<GLubyte>(i), 255);
      glNormal3b(10, static_cast<GLbyte>(-i), 100);
      glTexCoord2f(x, y);
      break;
    case 2:
      glColor3d(0.75, y, 0.5);
      glNormal3d(0.0, 1.0, 0.5);
      glTexCoord4s(1, 2, 3, 4);
      // The flag changes after every second use: i = 2 and 6 set it, 10 and 14 clear it.
      glEdgeFlag(static_cast<GLboolean>(i & 8 ? GL_FALSE : GL_TRUE));
      break;
    default:
      // The temporary vector lives until the end of the full expression, so the pointer is valid
      // throughout the call.
      glColor4fv(std::vector<GLfloat>{1.0f, x, y, 0.5f}.data());
      glTexCoord1d(y);
      break;
  }
  // The vertex form goes by i % 5 and the attributes by i % 4, so any 20 consecutive values of i
  // pair each form with each attribute case.
  if (i % 5 == 0) {
    glVertex2f(x, y);
  } else if (i % 5 == 1) {
    // The w of 2 undoes the doubling: after the division the vertex is at (x, y, 0.125).
    glVertex4d(x * 2.0, y * 2.0, 0.25, 2.0);
  } else {
    glVertex3f(x, y, x * y * 0.5f);
  }
}

void colour_material(GLenum face, GLenum mode) {
  glColorMaterial(face, mode);
  glEnable(GL_COLOR_MATERIAL);
}

struct Sequence {
  const char *name;
  bool draws;  // once what is pending is drawn
  std::function<void()> run;
};

// Some sequences return with their begin still open, so a caller that wants the finished picture
// has to call glEnd itself.
const std::vector<Sequence> &sequences() {
  static const std::vector<Sequence> all = {
      {"attributes outside a begin", false,
       [] {
         glColor3f(0.2f, 0.4f, 0.6f);
         glNormal3s(1, 2, 3);
         glTexCoord3i(1, 2, 3);
         glEdgeFlag(GL_FALSE);
       }},
      {"stray vertices outside a begin", true,
       [] {
         glColor3f(1.0f, 0.0f, 0.0f);
         glVertex2i(0, 0);
         glVertex3f(0.5f, 0.5f, 0.0f);
       }},
      {"triangles across batches", true,
       [] {
         glBegin(GL_TRIANGLES);
         for (int i = 0; i < 300; i++) varied_vertex(i);
         glEnd();
       }},
      {"a strip left open across a batch", true,
       [] {
         glBegin(GL_TRIANGLE_STRIP);
         // Without a glEnd, in_begin and the vertex counters are captured in mid-strip.
         for (int i = 0; i < 131; i++) varied_vertex(i);
       }},
      {"polygon outlines", true,
       [] {
         glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
         glBegin(GL_POLYGON);
         // Steps of 3 take i from 0 to 24, which still reaches all four attribute cases and all
         // three vertex forms.
         for (int i = 0; i < 9; i++) varied_vertex(i * 3);
         glEnd();
       }},
      {"colour material on the front", true,
       [] {
         colour_material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
         glColor3f(0.1f, 0.9f, 0.3f);
         glBegin(GL_QUADS);
         for (int i = 0; i < 200; i++) varied_vertex(i);
         glEnd();
       }},
      {"colour material on the back, left open", true,
       [] {
         colour_material(GL_BACK, GL_DIFFUSE);
         glBegin(GL_TRIANGLE_FAN);
         for (int i = 0; i < 140; i++) varied_vertex(i);
       }},
      {"colour material switched on inside a strip's life", true,
       [] {
         glBegin(GL_TRIANGLES);
         for (int i = 0; i < 60; i++) varied_vertex(i);
         glEnd();
         colour_material(GL_FRONT_AND_BACK, GL_EMISSION);
         glBegin(GL_TRIANGLE_STRIP);
         // Numbering goes on from 60, so the strip continues the pattern of the 20 triangles sent
         // before colour material was enabled.
         for (int i = 60; i < 200; i++) varied_vertex(i);
         glEnd();
         glColor3f(0.5f, 0.5f, 0.5f);
       }},
      {"a material between vertices", true,
       [] {
         static const GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
         colour_material(GL_FRONT, GL_SPECULAR);
         glBegin(GL_TRIANGLES);
         for (int i = 0; i < 40; i++) varied_vertex(i);
         // 40 vertices are 13 triangles and one vertex over, so the material changes inside the
         // fourteenth triangle.
         glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
         for (int i = 40; i < 90; i++) varied_vertex(i);
       }},
  };
  return all;
}

class ImmediateTest : public mbctest::GLTest, public ::testing::WithParamInterface<mbc::Conventions> {
 protected:
  ImmediateTest() : GLTest(32, 32, GetParam()) {}

  // Runs one sequence from a fresh fixture and returns the state it leaves. GoogleTest has already
  // called SetUp before the test body, hence the TearDown first; its own final TearDown then
  // matches the last SetUp here.
  Outcome run(const Sequence &s, Path path) {
    TearDown();
    SetUp();
    // The scene is set up before the path is chosen, so its commands are issued the same way in
    // all three runs.
    set_up_scene();
    Outcome o;
    if (path == Path::compiled) {
      glNewList(1, GL_COMPILE_AND_EXECUTE);
    } else if (path == Path::observed) {
      mbc::record_observer = observe_nothing;
    }
    // Confirms that the intended route is really in use; otherwise three direct runs would agree
    // and prove nothing.
    EXPECT_EQ(mbc::direct_commands(), path == Path::direct) << name_of(path);
    s.run();
    // The snapshot comes before the observer is removed and the list is closed, so neither step
    // can affect what is compared.
    o = outcome_now(*zb());
    mbc::record_observer = nullptr;
    if (path == Path::compiled) glEndList();
    return o;
  }
};

TEST_P(ImmediateTest, DirectAndRecordedCommandsLeaveTheSameState) {
  for (const Sequence &s : sequences()) {
    const Outcome direct = run(s, Path::direct);
    for (Path path : {Path::observed, Path::compiled}) {
      expect_same(direct, run(s, path), std::string(s.name) + ", " + name_of(path));
    }
  }
}

// The frame once everything pending is drawn, whichever way it came.
TEST_P(ImmediateTest, DirectAndRecordedCommandsDrawTheSameFrame) {
  for (const Sequence &s : sequences()) {
    std::vector<Outcome> finished;
    for (Path path : {Path::direct, Path::observed, Path::compiled}) {
      run(s, path);
      // By now run has removed the observer and ended the list, so this glEnd and the glFinish are
      // issued alike for all three paths; only the sequence itself differed.
      if (gl_ctx.in_begin) glEnd();
      glFinish();
      finished.push_back(outcome_now(*zb()));
      // Guards against an empty success: three blank frames would also match each other.
      EXPECT_EQ(count_not(0) != 0, s.draws) << s.name << ", " << name_of(path);
    }
    // Entry 0 is the direct run, the yardstick for the other two.
    for (size_t k = 1; k < finished.size(); k++) expect_same(finished[0], finished[k], s.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Conventions, ImmediateTest,
                         ::testing::Values(mbc::Conventions::native, mbc::Conventions::opengl),
                         [](const auto &info) { return info.param == mbc::Conventions::opengl ? "OpenGL" : "native"; });

}  // namespace
