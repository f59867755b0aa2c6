// The state table: the four getters agree on every name, the attribute
// groups restore what the rows say, capabilities without a row, defaults
// per conventions, and the one-dimensional texture switch.
#include "context/state_table.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "arrays/client_array.h"
#include "support/fixture.h"

namespace {

using mbc::Conventions;
using mbctest::GLTest;
using mbctest::stderr_of;

// The spare slot keeps the trimming in written honest: after a 16-value matrix the last slot still
// holds the sentinel.
constexpr int room = 17;  // one more than the longest answer
// A sentinel marks a slot that the getter left alone, so it must be a value that no tested state
// holds; an answer ending in it would look shorter than it is. The two real ones are exact in
// binary, so == finds them again, and the boolean one is neither GL_TRUE nor GL_FALSE.
constexpr double double_sentinel = -9876.25;
constexpr GLint int_sentinel = 0x5A5A5A5A;
constexpr GLfloat float_sentinel = -12345.5f;
constexpr GLboolean bool_sentinel = 0x77;

// Every name the getters may answer: each row's names, the client arrays'
// and the fixed ones.
std::vector<GLenum> every_name() {
  std::vector<GLenum> names;
  // A row with span 3 answers three consecutive enum values: name, name + 1 and name + 2.
  for (const mbc::StateRow &r : mbc::state_rows)
    for (int k = 0; k < r.span; k++) names.push_back(r.name + static_cast<GLenum>(k));
  for (const mbc::ClientArray &a : mbc::client_arrays) {
    names.push_back(a.name);
    // A size_query of zero means the array has no such name; pushing the zero would ask the
    // getters for name 0.
    if (a.size_query) names.push_back(a.size_query);
    names.push_back(a.stride_query);
    names.push_back(a.type_query);
  }
  for (const mbc::FixedAnswer &f : mbc::fixed_answers) names.insert(names.end(), f.names.begin(), f.names.end());
  return names;
}

// The values one getter writes for a name: empty when it writes nothing.
template <typename T, typename Get>
std::vector<T> written(T sentinel, Get get, GLenum name) {
  // The slots are filled with the sentinel, the getter writes over the front ones, and the
  // untouched tail is cut off. For a colour, n falls from 17 to 4. Only the tail is trimmed, so a
  // gap left in the middle stays in the result and fails a comparison.
  std::array<T, room> a;
  a.fill(sentinel);
  get(name, a.data());
  size_t n = room;
  while (n > 0 && a[n - 1] == sentinel) n--;
  return {a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n)};
}

// The members stand in the order in which ask fills them by position.
struct AllAnswers {
  std::vector<GLdouble> d;
  std::vector<GLint> i;
  std::vector<GLfloat> f;
  std::vector<GLboolean> b;
};

AllAnswers ask(GLenum name) {
  // A braced list is evaluated from left to right, so the getters run as double, integer, float,
  // boolean. UnknownNamesWarnWriteNothingAndRaiseAnError expects their warnings in that order.
  return {written(double_sentinel, glGetDoublev, name), written(int_sentinel, glGetIntegerv, name),
          written(float_sentinel, glGetFloatv, name), written(bool_sentinel, glGetBooleanv, name)};
}

// OpenGL's integer form of a value, computed here on its own: reals round
// to the nearest integer, colours scale 1 to 2^31 - 1 and -1 to -2^31.
GLint reference_integer(mbc::Kind kind, double v) {
  // 1 gives 4294967294 / 2 = 2147483647, -1 gives -4294967296 / 2 = -2147483648, and 0 gives -0.5,
  // which the rounding below turns into 0.
  if (kind == mbc::Kind::colour) v = (4294967295.0 * v - 1.0) / 2.0;
  // Halves go upward: 2.5 becomes 3 and -2.5 becomes -2.
  if (kind == mbc::Kind::real || kind == mbc::Kind::colour) v = std::floor(v + 0.5);
  // The limits come before the cast, because casting a double outside the range of int is
  // undefined. A normal component of 2 ends here.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<GLint>(v);
}

mbc::Kind kind_of(GLenum name) {
  // The rows are searched first, then the fixed answers. A name found in neither counts as an
  // integer, which reference_integer casts without rounding.
  if (const mbc::StateRow *r = mbc::state_row(name)) return r->kind;
  for (const mbc::FixedAnswer &f : mbc::fixed_answers)
    for (GLenum known : f.names)
      if (known == name) return f.kind;
  return mbc::Kind::integer;
}

// Every switch the table has, all on or all off.
void set_switches(bool on) {
  for (const mbc::StateRow &r : mbc::state_rows) {
    if (!r.cap) continue;
    for (int k = 0; k < r.span; k++) (on ? glEnable : glDisable)(r.name + static_cast<GLenum>(k));
  }
}

// Changes every piece of state the attribute groups hold, to values that
// differ between the two variants.
void set_everything(int v) {
  // The two variants swap f and 1 - f, 0.75 and 0.25, both exact in binary, so the values survive
  // the trip through float and double unchanged.
  const float f = v ? 0.25f : 0.75f;
  set_switches(v != 0);
  // The raster position is transformed by the viewport and depth range in force at this call;
  // those set further down do not move it.
  glRasterPos3f(v ? 0.5f : -0.25f, 0, v ? -0.5f : 0.25f);
  // The validity of the position thus differs between the variants too, false for 0 and true for
  // 1.
  if (!v) glRasterPos2f(5, 0);  // outside the view volume: the position stays, no longer valid
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(3 + v));
  glColor4f(f, 1 - f, 0.5f, f);
  glNormal3f(f, 0, 1 - f);
  glTexCoord4f(f, 2 * f, 0, 1);
  glEdgeFlag(static_cast<GLboolean>(v));
  glPointSize(1 + 4 * f);
  glLineWidth(1 + 3 * f);
  glLineStipple(1 + 2 * v, static_cast<GLushort>(v ? 0xF0F0 : 0x3333));
  glCullFace(v ? GL_FRONT : GL_FRONT_AND_BACK);
  glFrontFace(v ? GL_CW : GL_CCW);
  glPolygonMode(GL_FRONT, v ? GL_LINE : GL_POINT);
  glPolygonMode(GL_BACK, v ? GL_POINT : GL_LINE);
  glPolygonOffset(f, 2 * f);
  glPixelZoom(f, -f);
  glReadBuffer(v ? GL_FRONT : GL_NONE);
  glDrawBuffer(v ? GL_NONE : GL_FRONT);
  const GLfloat ambient[] = {f, f, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, v);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1 - v);
  glShadeModel(v ? GL_FLAT : GL_SMOOTH);
  glColorMaterial(v ? GL_FRONT : GL_BACK, v ? GL_DIFFUSE : GL_EMISSION);
  glSetEnableSpecular(v);
  glDepthFunc(v ? GL_ALWAYS : GL_LESS);
  glDepthMask(static_cast<GLboolean>(v));
  glClearDepth(f);
  glBlendFunc(v ? GL_SRC_ALPHA : GL_ONE, v ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBlendEquation(v ? GL_FUNC_SUBTRACT : GL_FUNC_ADD);
  glAlphaFunc(v ? GL_GREATER : GL_LEQUAL, f);
  // Green is on in both variants. That is enough, because the four values are compared as one
  // answer: 0, 1, 1, 0 against 1, 1, 0, 1.
  glColorMask(static_cast<GLboolean>(v), GL_TRUE, static_cast<GLboolean>(1 - v), static_cast<GLboolean>(v));
  glLogicOp(v ? GL_XOR : GL_AND);
  glFogi(GL_FOG_MODE, v ? GL_LINEAR : GL_EXP2);
  glFogf(GL_FOG_DENSITY, f);
  glFogf(GL_FOG_START, 2 * f);
  glFogf(GL_FOG_END, 3 * f);
  const GLfloat fog[] = {f, 0, 1 - f, f};
  glFogfv(GL_FOG_COLOR, fog);
  glClearColor(f, 0, 1 - f, f);
  glClearAccum(-f, f, 0, 1 - f);
  glStencilFunc(v ? GL_LESS : GL_NOTEQUAL, 3 + v, 0x0F + v);
  glStencilOp(v ? GL_INCR : GL_ZERO, v ? GL_REPLACE : GL_INVERT, v ? GL_DECR : GL_KEEP);
  glStencilMask(0x30u + static_cast<GLuint>(v));
  glClearStencil(7 - v);
  glViewport(v, 2 * v, 30 + v, 40 - v);
  glDepthRange(0.25 * v, 1.0 - 0.125 * v);
  glScissor(v, 3, 20, 10 + v);
  // No matrix is loaded in this function, so the mode left behind does not disturb the raster
  // position of the next call.
  glMatrixMode(v ? GL_PROJECTION : GL_TEXTURE);
  glListBase(static_cast<GLuint>(10 + v));
  glPixelStorei(GL_UNPACK_ALIGNMENT, v ? 2 : 8);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 3 + v);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1 + v);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 2 - v);
  glPixelStorei(GL_UNPACK_LSB_FIRST, v);
  glPixelStorei(GL_PACK_ALIGNMENT, v ? 8 : 2);
  glPixelStorei(GL_PACK_ROW_LENGTH, 5 - v);
  glPixelStorei(GL_PACK_SKIP_ROWS, 2 + v);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 1 - v);
}

// Reading through glGetDoublev alone is enough here, as GettersAgreeOnEveryName ties the other
// three getters to it.
std::map<GLenum, std::vector<GLdouble>> snapshot() {
  std::map<GLenum, std::vector<GLdouble>> s;
  for (const mbc::StateRow &r : mbc::state_rows)
    for (int k = 0; k < r.span; k++) {
      const GLenum name = r.name + static_cast<GLenum>(k);
      s[name] = written(double_sentinel, glGetDoublev, name);
    }
  return s;
}

// The groups that save a name: those of the row answering it.
GLbitfield groups_of(GLenum name, GLbitfield mbc::StateRow::*groups) {
  // The caller picks the server or the client groups through the member pointer. A name without a
  // row gives 0, which means that no group saves it.
  const mbc::StateRow *r = mbc::state_row(name);
  return r ? r->*groups : 0;
}

class OpenGLState : public GLTest {
 protected:
  OpenGLState() : GLTest(64, 64, Conventions::opengl) {}
};

// Each TEST_P of this fixture runs once per convention, with a fresh 64 x 64 fixture each time.
class StateTable : public GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  StateTable() : GLTest(64, 64, GetParam()) {}
  bool opengl() const { return GetParam() == Conventions::opengl; }
};

// Every getter answers every name, under both conventions, and the answers
// agree as OpenGL converts.
TEST_P(StateTable, GettersAgreeOnEveryName) {
  // The values reach the awkward conversions: both ends of the colour range, a normal component
  // beyond 1 that must be clamped, negative numbers, and halves that must be rounded.
  glColor4f(1, 0, -1, 0.5f);
  glNormal3f(0.25f, -0.75f, 2);
  glClearColor(0.3f, 0.6f, 0.9f, 1);
  glPointSize(2.5f);
  glPolygonOffset(-1.5f, 3.4f);
  glPixelZoom(-2.5f, 0.75f);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT5);
  glFrontFace(GL_CW);
  glTranslatef(0.5f, -1.5f, 2.5f);
  for (GLenum name : every_name()) {
    AllAnswers a;
    // The output is captured per name, so that a warning is reported with the name that caused it.
    const std::string said = stderr_of([&] { a = ask(name); });
    SCOPED_TRACE(testing::Message() << "name 0x" << std::hex << name);
    // The double answer is the yardstick for the other three, so an empty one ends the test
    // instead of letting the loop below compare nothing.
    ASSERT_FALSE(a.d.empty()) << said;
    EXPECT_EQ(a.b.size(), a.d.size());
    EXPECT_EQ(said, "");
    EXPECT_EQ(a.i.size(), a.d.size());
    EXPECT_EQ(a.f.size(), a.d.size());
    for (size_t k = 0; k < a.d.size(); k++) {
      EXPECT_EQ(a.b[k], a.d[k] != 0.0 ? GL_TRUE : GL_FALSE) << "value " << k;
      // The size checks above let the test go on after a failure, so a shorter answer must not be
      // read past its end.
      if (k < a.f.size()) {
        EXPECT_EQ(a.f[k], static_cast<GLfloat>(a.d[k])) << "value " << k;
      }
      if (k < a.i.size()) {
        EXPECT_EQ(a.i[k], reference_integer(kind_of(name), a.d[k])) << "value " << k;
      }
    }
  }
  // An error stays recorded until it is read, so one check after the loop covers every name.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no getter leaves a name to another";
  GLdouble d = 0;
  stderr_of([&] { glGetDoublev(GL_INDEX_ARRAY_STRIDE, &d); });
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "a name no getter knows";
}

TEST_P(StateTable, ColoursNormalsAndRealsConvertToIntegersAsOpenGLDoes) {
  glColor4f(1, 0, -1, 0.5f);
  glNormal3f(-0.5f, 2, 0.25f);
  glPointSize(2.5f);
  glPixelZoom(-2.5f, 2.4f);
  glFrontFace(GL_CW);
  // The numbers are written out, not taken from reference_integer, so the two check each other.
  // For 0.5 the colour rule gives 1073741823.25, hence 1073741823; for -0.5 it gives
  // -1073741824.25, hence -1073741824. The depth range is scaled like a colour, so its 1 becomes
  // the largest integer.
  const std::pair<GLenum, std::vector<GLint>> cases[] = {
      {GL_CURRENT_COLOR, {2147483647, 0, -2147483647 - 1, 1073741823}},
      {GL_CURRENT_NORMAL, {-1073741824, 2147483647, 536870911}},
      {GL_POINT_SIZE, {3}},
      {GL_ZOOM_X, {-2}},
      {GL_ZOOM_Y, {2}},
      // the library's own answer is the stored switch, 1 for clockwise
      {GL_FRONT_FACE, {opengl() ? GL_CW : 1}},
      {GL_DEPTH_RANGE, {0, 2147483647}},
      {GL_LINE_WIDTH, {1}},
  };
  for (const auto &[name, want] : cases)
    EXPECT_EQ(written(int_sentinel, glGetIntegerv, name), want) << "name 0x" << std::hex << name;
}

TEST_P(StateTable, DefaultsFollowTheConventions) {
  struct Case {
    GLenum name;
    std::vector<GLdouble> native, opengl;
  };
  // These are read before any state is set, so they are what a new context starts with.
  const Case cases[] = {
      {GL_CURRENT_COLOR, {1, 1, 1, 0}, {1, 1, 1, 1}},
      {GL_CURRENT_NORMAL, {1, 0, 0}, {0, 0, 1}},
      {GL_UNPACK_ALIGNMENT, {1}, {4}},
      {GL_PACK_ALIGNMENT, {4}, {4}},
      {GL_SPECULAR_ENABLED, {0}, {1}},
      {GL_DEPTH_CLEAR_VALUE, {1}, {1}},
      {GL_TEXTURE_1D, {0}, {0}},
      {GL_COLOR_MATERIAL_FACE, {GL_FRONT_AND_BACK}, {GL_FRONT_AND_BACK}},
      {GL_COLOR_MATERIAL_PARAMETER, {GL_AMBIENT_AND_DIFFUSE}, {GL_AMBIENT_AND_DIFFUSE}},
  };
  for (const Case &k : cases)
    EXPECT_EQ(written(double_sentinel, glGetDoublev, k.name), opengl() ? k.opengl : k.native)
        << "name 0x" << std::hex << k.name;
}

// Change, push, change again, pop: a name comes back when a group of the
// mask saves it, and keeps the second change otherwise.
TEST_P(StateTable, PopRestoresWhatTheGroupsOfTheRowsSay) {
  // Each group is tried alone, to show that it restores nothing belonging to another, and then all
  // together.
  const GLbitfield server_masks[] = {GL_CURRENT_BIT,    GL_POINT_BIT,        GL_POLYGON_BIT,        GL_PIXEL_MODE_BIT,
                                     GL_LIGHTING_BIT,   GL_DEPTH_BUFFER_BIT, GL_COLOR_BUFFER_BIT,   GL_ENABLE_BIT,
                                     GL_TEXTURE_BIT,    GL_VIEWPORT_BIT,     GL_SCISSOR_BIT,        GL_TRANSFORM_BIT,
                                     GL_LIST_BIT,       GL_ACCUM_BUFFER_BIT, GL_STENCIL_BUFFER_BIT, GL_FOG_BIT,
                                     GL_ALL_ATTRIB_BITS};
  const GLbitfield client_masks[] = {GL_CLIENT_PIXEL_STORE_BIT, GL_CLIENT_ALL_ATTRIB_BITS};
  auto check = [&](GLbitfield mask, bool client) {
    SCOPED_TRACE(testing::Message() << (client ? "client" : "server") << " mask 0x" << std::hex << mask);
    // Starting from variant 0 makes each check independent of what the previous mask left behind.
    set_everything(0);
    const auto before = snapshot();
    client ? glPushClientAttrib(mask) : glPushAttrib(mask);
    set_everything(1);
    const auto changed = snapshot();
    client ? glPopClientAttrib() : glPopAttrib();
    const auto after = snapshot();
    for (const auto &[name, values] : after) {
      // The push and pop move these depths themselves, say 0, 1, 0 over the three snapshots, so
      // the rule for saved state does not fit them.
      if (name == GL_ATTRIB_STACK_DEPTH || name == GL_CLIENT_ATTRIB_STACK_DEPTH) continue;
      const GLbitfield saved = groups_of(name, client ? &mbc::StateRow::client_groups : &mbc::StateRow::groups);
      // If a saved name had the same value in both variants, the comparison below would pass
      // whether or not the pop worked. A new row with a group therefore needs a matching line in
      // set_everything.
      if (saved) {
        EXPECT_NE(before.at(name), changed.at(name)) << "name 0x" << std::hex << name << " never changed";
      }
      // A fog density saved by the fog group returns to 0.75 when the mask has that group, and
      // stays at 0.25 under any mask without it.
      EXPECT_EQ(values, saved & mask ? before.at(name) : changed.at(name)) << "name 0x" << std::hex << name;
    }
  };
  for (const mbc::StateRow &r : mbc::state_rows) {
    EXPECT_TRUE(!r.cap || (r.groups & GL_ENABLE_BIT)) << "every switch is saved with the enable group";
  }
  for (GLbitfield mask : server_masks) check(mask, false);
  for (GLbitfield mask : client_masks) check(mask, true);
}

TEST_P(StateTable, CapabilitiesWithoutARow) {
  // The line and point smoothing warnings come once per capability, so an earlier test or the run
  // under the other convention could have used them up.
  mbc::rearm_warnings();
  EXPECT_EQ(stderr_of([] {
              glEnable(GL_LINE_SMOOTH);
              glEnable(GL_LINE_SMOOTH);
              glDisable(GL_LINE_SMOOTH);
            }),
            "*WARNING* glEnableDisable: 0xB20 not supported.\n")
      << "once per capability";
  EXPECT_EQ(stderr_of([] { glEnable(GL_POINT_SMOOTH); }), "*WARNING* glEnableDisable: 0xB10 not supported.\n")
      << "each capability warns for itself";
  // Dithering is accepted in silence, unlike the two smoothing switches.
  EXPECT_EQ(stderr_of([] {
              glEnable(GL_DITHER);
              glDisable(GL_DITHER);
            }),
            "");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "OpenGL accepts all three";

  // An unknown value warns on every call, so two calls must give two lines.
  const std::string unknown = "*WARNING* glEnableDisable: 0x1234 not supported.\n";
  EXPECT_EQ(stderr_of([] {
              glEnable(0x1234);
              glDisable(0x1234);
            }),
            unknown + unknown);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
}

// get_test holds the library's own messages for these.
TEST_F(OpenGLState, UnknownNamesWarnWriteNothingAndRaiseAnError) {
  const GLenum name = GL_INDEX_ARRAY_STRIDE;
  AllAnswers a;
  EXPECT_EQ(stderr_of([&] { a = ask(name); }),
            "*WARNING* glGetDoublev: unknown pname 0x8086\n*WARNING* glGetIntegerv: unknown pname 0x8086\n"
            "*WARNING* glGetFloatv: unknown pname 0x8086\n*WARNING* glGetBooleanv: unknown pname 0x8086\n");
  EXPECT_TRUE(a.d.empty() && a.i.empty() && a.f.empty() && a.b.empty());
  // Reading the error also clears it, so the next check sees only what glIsEnabled raises.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(glIsEnabled(GL_CURRENT_COLOR), GL_FALSE) << "not a capability";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

TEST_P(StateTable, EdgeFlagArrayPointerIsAnswered) {
  const unsigned char flags[] = {1, 0, 1};
  glEdgeFlagPointer(0, flags);
  GLvoid *p = nullptr;
  glGetPointerv(GL_EDGE_FLAG_ARRAY_POINTER, &p);
  EXPECT_EQ(p, flags);
}

// A two-texel red and green image drawn across the frame by s alone: the
// left half red, the right half green; the switch is its own, saved with
// the enable group.
TEST_P(StateTable, OneDimensionalTexturing) {
  // The image is a single row of six bytes, so the differing unpack alignments of the two
  // conventions do not matter.
  const unsigned char red_green[] = {255, 0, 0, 0, 255, 0};
  glTexImage1D(GL_TEXTURE_1D, 0, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, red_green);
  // Only level 0 is given, and the default minifying filter needs a full mipmap chain. Nearest
  // filtering also keeps the border between the texels sharp.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  auto draw = [] {
    glBegin(GL_QUADS);
    glTexCoord1f(0);
    glVertex2f(-1, -1);
    glTexCoord1f(1);
    glVertex2f(1, -1);
    glTexCoord1f(1);
    glVertex2f(1, 1);
    glTexCoord1f(0);
    glVertex2f(-1, 1);
    glEnd();
  };
  EXPECT_EQ(stderr_of([] { glEnable(GL_TEXTURE_1D); }), "");
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_1D), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
  draw();
  // Rows near both edges and in the middle must look alike, since only s varies. Column 4 lies at
  // s = 4.5 / 64, about 0.07, in the red texel; column 59 at about 0.93, in the green one.
  for (int y : {2, 32, 61}) {
    EXPECT_EQ(pixel(4, y) & 0x00FFFF, 0u) << grid();
    // A full channel need not read back as 0xFF: the white quad at the end of this test is
    // 0xFEFEFE.
    EXPECT_GT(pixel(4, y) >> 16, 0xF0u) << grid();
    EXPECT_EQ(pixel(59, y) & 0xFF00FF, 0u) << grid();
    EXPECT_GT((pixel(59, y) >> 8) & 0xFF, 0xF0u) << grid();
  }
  // The switch is on when pushed and off when popped, so finding it on afterwards proves that the
  // group saved it.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_TEXTURE_1D);
  glPopAttrib();
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_1D), GL_TRUE);

  glDisable(GL_TEXTURE_1D);
  glEnable(GL_TEXTURE_2D);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_1D), opengl() ? GL_FALSE : GL_TRUE)
      << "the library's conventions answer either switch here";
  glDisable(GL_TEXTURE_2D);
  // Both switches are off by now, so the texture must leave no trace and the default white colour
  // shows.
  draw();
  EXPECT_EQ(pixel(4, 32), 0xFEFEFEu) << "off, the quad is the current colour";
}

INSTANTIATE_TEST_SUITE_P(Conventions, StateTable, ::testing::Values(Conventions::native, Conventions::opengl),
                         [](const testing::TestParamInfo<Conventions> &i) {
                           return i.param == Conventions::opengl ? "OpenGL" : "Native";
                         });

}  // namespace
