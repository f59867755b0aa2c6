// State queries: identification strings, every integer and float answer, the
// matrices in column order, and the warnings for unknown names.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "geometry/eval.h"
#include "support/fixture.h"

namespace {

using mbctest::GLTest;
using mbctest::stderr_of;

// A slot that still holds this value after a query counts as untouched, so no expected answer may
// end in it. The float twin ends in .5, which a float holds exactly, so comparing it with == is
// reliable.
constexpr GLint int_sentinel = 0x5A5A5A5A;
constexpr float float_sentinel = -12345.5f;
// The longest answer is a 4x4 matrix of 16 floats. The spare slot makes an answer of 17 values
// show up as a wrong length instead of being written past the array.
constexpr int room = 17;  // one more than the largest answer

// The tests compare everything captured from stderr with these texts, so the wording and the final
// newline must match the library exactly. The integer and float getters word their warnings
// differently.
const std::string int_warning = "*WARNING* glGet: option not implemented\n";
const std::string float_warning = "*WARNING* warning: unknown pname in glGetFloatv()\n";

// Queries pname into a sentinel-filled array; returns the values written
// (everything up to the last changed slot) and checks that nothing was said.
std::vector<GLint> get_ints(GLenum pname) {
  // Uninitialized until the fill, which must come before the query: the length of the answer is
  // worked out from which sentinels are gone.
  std::array<GLint, room> a;
  a.fill(int_sentinel);
  // The query runs inside the capture, so the array is ready once this line ends. EXPECT is needed
  // rather than ASSERT, because ASSERT returns without a value and so can't be used in a function
  // that returns a vector.
  EXPECT_EQ(stderr_of([&] { glGetIntegerv(pname, a.data()); }), "") << std::hex << pname;
  // Trims sentinels from the end only. A four-value answer leaves slots 4 to 16 untouched, so n
  // falls from 17 to 4. A gap inside an answer stays in the result as a sentinel and fails the
  // caller's comparison, and a query that writes nothing gives an empty vector.
  size_t n = room;
  while (n > 0 && a[n - 1] == int_sentinel) n--;
  return {a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Works like get_ints, but through glGetFloatv and with the float sentinel. The equality is exact,
// so any written value other than the sentinel itself, even a NaN, counts as part of the answer.
std::vector<float> get_floats(GLenum pname) {
  std::array<GLfloat, room> a;
  a.fill(float_sentinel);
  EXPECT_EQ(stderr_of([&] { glGetFloatv(pname, a.data()); }), "") << std::hex << pname;
  size_t n = room;
  while (n > 0 && a[n - 1] == float_sentinel) n--;
  return {a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n)};
}

using Queries = GLTest;

TEST_F(Queries, StringsPointAtTheIdentificationStrings) {
  EXPECT_EQ(reinterpret_cast<const char *>(glGetString(GL_VENDOR)), vendor_string);
  EXPECT_EQ(reinterpret_cast<const char *>(glGetString(GL_RENDERER)), renderer_string);
  EXPECT_EQ(reinterpret_cast<const char *>(glGetString(GL_VERSION)), version_string);
  EXPECT_EQ(reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS)), extensions_string);
  EXPECT_EQ(reinterpret_cast<const char *>(glGetString(GL_LICENSE)), license_string);
  // EXPECT_STREQ compares characters, where EXPECT_EQ on two char pointers compares addresses.
  // This line pins the actual text, so renaming the renderer has to be done here too.
  EXPECT_STREQ(reinterpret_cast<const char *>(glGetString(GL_RENDERER)), "Marbec");
  // Unknown string names give a null pointer and, unlike unknown names in the numeric getters, no
  // warning. 0x1EFF lies directly below GL_VENDOR (0x1F00), so it checks the lower edge of the
  // range.
  EXPECT_EQ(stderr_of([] {
              EXPECT_EQ(glGetString(0x1F05), nullptr);
              EXPECT_EQ(glGetString(0x1EFF), nullptr);
              EXPECT_EQ(glGetString(0), nullptr);
            }),
            "");
}

TEST_F(Queries, DefaultsAfterInit) {
  // The starting viewport covers the whole framebuffer, so its size is read from there rather than
  // written as a number that would have to follow the fixture.
  const int w = zb()->xsize, h = zb()->ysize;
  // No state is set before these queries, so each row states what the fixture's setup must leave
  // behind.
  const std::pair<GLenum, std::vector<GLint>> cases[] = {
      {GL_CURRENT_RASTER_POSITION_VALID, {0}},
      {GL_LIST_MODE, {0}},
      {GL_MATRIX_MODE, {GL_MODELVIEW}},
      {GL_VIEWPORT, {0, 0, w, h}},
      {GL_POLYGON_MODE, {GL_FILL, GL_FILL}},
      {GL_SHADE_MODEL, {GL_SMOOTH}},
      {GL_CULL_FACE_MODE, {GL_BACK}},
      {GL_EDGE_FLAG, {1}},
      {GL_DEPTH_TEST, {0}},
      {GL_BLEND_SRC, {GL_ONE}},
      {GL_BLEND_DST, {GL_ZERO}},
      {GL_BLEND_EQUATION, {GL_FUNC_ADD}},
      {GL_DRAW_BUFFER, {GL_FRONT}},
      {GL_READ_BUFFER, {GL_FRONT}},
      {GL_TEXTURE_2D, {0}},
  };
  // Comparing whole vectors checks the number of values written as well as the values:
  // GL_POLYGON_MODE must fill two slots, GL_VIEWPORT four, and the other rows one.
  for (const auto &[pname, want] : cases) EXPECT_EQ(get_ints(pname), want) << "pname 0x" << std::hex << pname;
  EXPECT_EQ(get_floats(GL_ZOOM_X), (std::vector<float>{1.0f}));
  EXPECT_EQ(get_floats(GL_ZOOM_Y), (std::vector<float>{1.0f}));
}

// One row of the state table: set writes straight into the context or the framebuffer, without
// going through the GL setters, so a failure points at the getter. want is the complete answer,
// including its length.
struct IntState {
  GLenum pname;
  std::function<void(GLContext &, ZBuffer &)> set;
  std::vector<GLint> want;
};

TEST_F(Queries, IntegerStateAnswersReadTheContext) {
  // Stored values are often chosen to differ from a plain 0 or 1, to show which answers are
  // normalized. lighting_enabled = 5 must read as 1, while current_edge_flag = 7 must come back as
  // 7. matrix_mode holds a stack index, so 1 reads as GL_PROJECTION. The GL_SCISSOR_BOX row
  // changes only element 1; its 0, 64 and 64 come from the fixture and must change with it.
  const IntState cases[] = {
      {GL_CURRENT_RASTER_POSITION_VALID, [](GLContext &c, ZBuffer &) { c.rasterposvalid = 1; }, {1}},
      {GL_LIST_BASE, [](GLContext &c, ZBuffer &) { c.listbase = 77; }, {77}},
      {GL_POLYGON_MODE,
       [](GLContext &c, ZBuffer &) {
         // Front and back get different modes, so an answer in the wrong order, or one that
         // repeats a single side, fails.
         c.polygon_mode_front = GL_LINE;
         c.polygon_mode_back = GL_POINT;
       },
       {GL_LINE, GL_POINT}},
      {GL_EDGE_FLAG, [](GLContext &c, ZBuffer &) { c.current_edge_flag = 7; }, {7}},
      {GL_CULL_FACE, [](GLContext &c, ZBuffer &) { c.cull_face_enabled = 1; }, {1}},
      {GL_CULL_FACE_MODE,
       [](GLContext &c, ZBuffer &) { c.current_cull_face = GL_FRONT_AND_BACK; },
       {GL_FRONT_AND_BACK}},
      {GL_FRONT_FACE, [](GLContext &c, ZBuffer &) { c.current_front_face = 1; }, {1}},
      {GL_LIGHTING, [](GLContext &c, ZBuffer &) { c.lighting_enabled = 5; }, {1}},
      {GL_LIGHT_MODEL_LOCAL_VIEWER, [](GLContext &c, ZBuffer &) { c.local_light_model = 3; }, {3}},
      {GL_LIGHT_MODEL_TWO_SIDE, [](GLContext &c, ZBuffer &) { c.light_model_two_side = 9; }, {1}},
      {GL_SHADE_MODEL, [](GLContext &c, ZBuffer &) { c.current_shade_model = GL_FLAT; }, {GL_FLAT}},
      {GL_DEPTH_TEST, [](GLContext &, ZBuffer &zb) { zb.depth_test = 1; }, {1}},
      {GL_MATRIX_MODE, [](GLContext &c, ZBuffer &) { c.matrix_mode = 1; }, {GL_PROJECTION}},
      {GL_MATRIX_MODE, [](GLContext &c, ZBuffer &) { c.matrix_mode = 2; }, {GL_TEXTURE}},
      {GL_NORMALIZE, [](GLContext &c, ZBuffer &) { c.normalize_enabled = 1; }, {1}},
      {GL_VIEWPORT, [](GLContext &c, ZBuffer &) { c.viewport = GLViewport{{}, {}, 3, 4, 50, 60}; }, {3, 4, 50, 60}},
      {GL_BLEND_DST, [](GLContext &, ZBuffer &zb) { zb.dfactor = GL_ONE_MINUS_SRC_ALPHA; }, {GL_ONE_MINUS_SRC_ALPHA}},
      {GL_BLEND_SRC, [](GLContext &, ZBuffer &zb) { zb.sfactor = GL_SRC_ALPHA; }, {GL_SRC_ALPHA}},
      {GL_BLEND, [](GLContext &, ZBuffer &zb) { zb.enable_blend = 1; }, {1}},
      {GL_DRAW_BUFFER, [](GLContext &c, ZBuffer &) { c.drawbuffer = GL_BACK; }, {GL_BACK}},
      {GL_READ_BUFFER, [](GLContext &c, ZBuffer &) { c.readbuffer = GL_BACK; }, {GL_BACK}},
      {GL_TEXTURE_1D, [](GLContext &c, ZBuffer &) { c.texture_2d_enabled = 1; }, {1}},
      {GL_TEXTURE_2D, [](GLContext &c, ZBuffer &) { c.texture_2d_enabled = 1; }, {1}},
      {GL_POLYGON_OFFSET_POINT, [](GLContext &c, ZBuffer &) { c.offset_states = MBC_OFFSET_POINT; }, {1}},
      {GL_POLYGON_OFFSET_LINE, [](GLContext &c, ZBuffer &) { c.offset_states = MBC_OFFSET_LINE; }, {1}},
      {GL_POLYGON_OFFSET_FILL, [](GLContext &c, ZBuffer &) { c.offset_states = MBC_OFFSET_FILL; }, {1}},
      {GL_BLEND_EQUATION, [](GLContext &, ZBuffer &zb) { zb.blendeq = GL_FUNC_SUBTRACT; }, {GL_FUNC_SUBTRACT}},
      {GL_VERTEX_ARRAY, [](GLContext &c, ZBuffer &) { c.client_states = MBC_VERTEX_ARRAY_BIT; }, {1}},
      {GL_NORMAL_ARRAY, [](GLContext &c, ZBuffer &) { c.client_states = MBC_NORMAL_ARRAY_BIT; }, {1}},
      {GL_COLOR_ARRAY, [](GLContext &c, ZBuffer &) { c.client_states = MBC_COLOR_ARRAY_BIT; }, {1}},
      {GL_TEXTURE_COORD_ARRAY, [](GLContext &c, ZBuffer &) { c.client_states = MBC_TEXCOORD_ARRAY_BIT; }, {1}},
      {GL_DEPTH_FUNC, [](GLContext &c, ZBuffer &) { c.depth_func = GL_ALWAYS; }, {GL_ALWAYS}},
      {GL_SCISSOR_TEST, [](GLContext &c, ZBuffer &) { c.scissor_test = 3; }, {1}},
      {GL_SCISSOR_BOX, [](GLContext &c, ZBuffer &) { c.scissor_box[1] = -7; }, {0, -7, 64, 64}},
      {GL_UNPACK_ALIGNMENT, [](GLContext &c, ZBuffer &) { c.unpack_alignment = 8; }, {8}},
      {GL_UNPACK_ROW_LENGTH, [](GLContext &c, ZBuffer &) { c.unpack_row_length = 9; }, {9}},
      {GL_UNPACK_SKIP_ROWS, [](GLContext &c, ZBuffer &) { c.unpack_skip_rows = 2; }, {2}},
      {GL_UNPACK_SKIP_PIXELS, [](GLContext &c, ZBuffer &) { c.unpack_skip_pixels = 5; }, {5}},
      {GL_UNPACK_LSB_FIRST, [](GLContext &c, ZBuffer &) { c.unpack_lsb_first = 1; }, {1}},
      {GL_ATTRIB_STACK_DEPTH, [](GLContext &c, ZBuffer &) { c.attrib_stack_depth = 3; }, {3}},
      {GL_CLIENT_ATTRIB_STACK_DEPTH, [](GLContext &c, ZBuffer &) { c.client_attrib_stack_depth = 2; }, {2}},
      {GL_EDGE_FLAG_ARRAY, [](GLContext &c, ZBuffer &) { c.client_states = MBC_EDGE_FLAG_ARRAY_BIT; }, {1}},
      {GL_EDGE_FLAG_ARRAY_STRIDE, [](GLContext &c, ZBuffer &) { c.edge_flag_array_stride = 6; }, {6}},
      {GL_VERTEX_ARRAY_SIZE, [](GLContext &c, ZBuffer &) { c.vertex_array_size = 3; }, {3}},
      {GL_VERTEX_ARRAY_STRIDE, [](GLContext &c, ZBuffer &) { c.vertex_array_stride = 11; }, {11}},
      {GL_NORMAL_ARRAY_STRIDE, [](GLContext &c, ZBuffer &) { c.normal_array_stride = 12; }, {12}},
      {GL_COLOR_ARRAY_SIZE, [](GLContext &c, ZBuffer &) { c.color_array_size = 4; }, {4}},
      {GL_COLOR_ARRAY_STRIDE, [](GLContext &c, ZBuffer &) { c.color_array_stride = 13; }, {13}},
      {GL_TEXTURE_COORD_ARRAY_SIZE, [](GLContext &c, ZBuffer &) { c.texcoord_array_size = 2; }, {2}},
      {GL_TEXTURE_COORD_ARRAY_STRIDE, [](GLContext &c, ZBuffer &) { c.texcoord_array_stride = 14; }, {14}},
      {GL_SPECULAR_ENABLED, [](GLContext &c, ZBuffer &) { c.zEnableSpecular = 1; }, {1}},
  };
  for (const IntState &k : cases) {
    // Every row must start from the fixture's state. Without the restore, texture_2d_enabled = 1
    // from the GL_TEXTURE_1D row would still be set for the GL_TEXTURE_2D row, which would then
    // pass whatever its own setter did.
    GLContext saved;
    // Copies the raw bytes, so pointers held in the context are saved as addresses and what they
    // point to is not. A setter that changes data behind such a pointer would not be undone by the
    // restore.
    std::memcpy(&saved, &gl_ctx, sizeof saved);
    const ZBuffer saved_zb = *zb();
    k.set(gl_ctx, *zb());
    // A failed EXPECT lets the loop go on to the restore below. An ASSERT here would leave the
    // test with the row's changes still in the global context.
    EXPECT_EQ(get_ints(k.pname), k.want) << "pname 0x" << std::hex << k.pname;
    std::memcpy(&gl_ctx, &saved, sizeof saved);
    *zb() = saved_zb;
  }
}

TEST_F(Queries, FlagAnswersTestTheirOwnBitOrValue) {
  GLContext &c = gl_ctx;
  // Returns the first slot only. If the getter writes nothing the result is the sentinel, which
  // fails against both 0 and 1.
  auto first = [](GLenum pname) {
    GLint v = int_sentinel;
    glGetIntegerv(pname, &v);
    return v;
  };
  // The two other bits are on and the point bit is off, so a getter that only checked
  // offset_states for being nonzero would answer 1 and fail.
  c.offset_states = MBC_OFFSET_FILL | MBC_OFFSET_LINE;
  EXPECT_EQ(first(GL_POLYGON_OFFSET_POINT), 0);
  c.offset_states = MBC_OFFSET_POINT;
  EXPECT_EQ(first(GL_POLYGON_OFFSET_FILL), 0);
  EXPECT_EQ(first(GL_POLYGON_OFFSET_LINE), 0);

  const std::pair<GLenum, int> arrays[] = {{GL_VERTEX_ARRAY, MBC_VERTEX_ARRAY_BIT},
                                           {GL_COLOR_ARRAY, MBC_COLOR_ARRAY_BIT},
                                           {GL_NORMAL_ARRAY, MBC_NORMAL_ARRAY_BIT},
                                           {GL_TEXTURE_COORD_ARRAY, MBC_TEXCOORD_ARRAY_BIT}};
  for (auto [pname, bit] : arrays) {
    // Sets the low four bits except the one being asked about. For a bit of 4 this gives 15 & ~4 =
    // 11, so only a test of the array's own bit answers 0.
    c.client_states = 15 & ~bit;
    EXPECT_EQ(first(pname), 0) << std::hex << pname;
  }

  zb()->depth_test = 2;  // only exactly 1 counts as on
  EXPECT_EQ(first(GL_DEPTH_TEST), 0);

  // Switches on one light at a time and asks about all of them, so a getter that reads a
  // neighbouring light, or always the same one, fails. This relies on the light names being
  // consecutive from GL_LIGHT0.
  for (int i = 0; i < MAX_LIGHTS; i++) {
    // Clears the light left on by the previous round; otherwise every light up to i would be on.
    for (auto &l : c.lights) l.enabled = 0;
    c.lights[i].enabled = 1;
    for (int j = 0; j < MAX_LIGHTS; j++) {
      EXPECT_EQ(first(GL_LIGHT0 + static_cast<GLenum>(j)), i == j ? 1 : 0) << "light " << j << " with " << i << " on";
    }
  }
}

TEST_F(Queries, MatrixModeOutsideTheStacksWritesNothingAndSaysNothing) {
  // Stack indices run from 0 to 2, so 3 is the first value with no matching GL name. The name
  // queried is still known, which is why no warning is expected, unlike for an unknown pname.
  gl_ctx.matrix_mode = 3;
  GLint v = int_sentinel;
  EXPECT_EQ(stderr_of([&] { glGetIntegerv(GL_MATRIX_MODE, &v); }), "");
  EXPECT_EQ(v, int_sentinel);
}

TEST_F(Queries, ListModeFollowsCompilation) {
  // The mode is 0 outside glNewList and glEndList. Between them it is the mode passed to
  // glNewList, so it has to be asked for while the list is still open.
  EXPECT_EQ(get_ints(GL_LIST_MODE), (std::vector<GLint>{0}));
  glNewList(3, GL_COMPILE);
  EXPECT_EQ(get_ints(GL_LIST_MODE), (std::vector<GLint>{GL_COMPILE}));
  glEndList();
  EXPECT_EQ(get_ints(GL_LIST_MODE), (std::vector<GLint>{0}));
  glNewList(4, GL_COMPILE_AND_EXECUTE);
  EXPECT_EQ(get_ints(GL_LIST_MODE), (std::vector<GLint>{GL_COMPILE_AND_EXECUTE}));
  glEndList();
  EXPECT_EQ(get_ints(GL_LIST_MODE), (std::vector<GLint>{0}));

  // Queries act at once and are never recorded.
  for (uint32_t n : {3u, 4u}) {
    // Both lists were open while GL_LIST_MODE was queried, so a recorded query would put extra
    // words before the end marker.
    const std::vector<GLParam> words = mbctest::list_words(n);
    // Must be an ASSERT, since words[0] on the next line would read outside an empty vector.
    ASSERT_EQ(words.size(), 1u) << "list " << n;
    EXPECT_EQ(words[0].op, OP_EndList);
  }
}

TEST_F(Queries, IntegerConstantAnswers) {
  // These answers are checked without setting anything. GL_SCISSOR_TEST, GL_UNPACK_ALIGNMENT and
  // GL_DEPTH_FUNC are also in the state table above, so for them this shows the starting value,
  // not a constant. A mask of -1 has every bit of the signed GLint set, while the stipple pattern
  // 0xFFFF stays positive, as 65535. GL_MAX_VIEWPORT_DIMS is the only row with two values.
  const std::pair<GLenum, std::vector<GLint>> cases[] = {
      {GL_LINE_STIPPLE, {0}},
      {GL_LIST_INDEX, {0}},
      {GL_POLYGON_SMOOTH, {0}},
      {GL_POLYGON_STIPPLE, {0}},
      {GL_FOG, {0}},
      {GL_FOG_INDEX, {0}},
      {GL_STENCIL_TEST, {0}},
      {GL_STENCIL_CLEAR_VALUE, {0}},
      {GL_DITHER, {0}},
      {GL_AUX_BUFFERS, {0}},
      {GL_SCISSOR_TEST, {0}},
      {GL_INDEX_CLEAR_VALUE, {0}},
      {GL_INDEX_MODE, {0}},
      {GL_DOUBLEBUFFER, {0}},
      {GL_STEREO, {0}},
      {0x0C60, {0}},
      {0x0C61, {0}},
      {0x0C62, {0}},
      {0x0C63, {0}},
      {0x0CB0, {0}},
      {0x0CB1, {0}},
      {0x0CB2, {0}},
      {0x0CB3, {0}},
      {0x0CB4, {0}},
      {0x0CB5, {0}},
      {0x0CB6, {0}},
      {0x0CB7, {0}},
      {0x0CB8, {0}},
      {0x0CB9, {0}},
      {0x0CF0, {0}},
      {0x0CF1, {0}},
      {0x0CF2, {0}},
      {0x0CF3, {0}},
      {0x0CF4, {0}},
      {0x0D00, {0}},
      {0x0D01, {0}},
      {0x0D02, {0}},
      {0x0D03, {0}},
      {0x0D04, {0}},
      {GL_MAP_COLOR, {0}},
      {GL_MAP_STENCIL, {0}},
      {GL_INDEX_SHIFT, {0}},
      {GL_INDEX_OFFSET, {0}},
      {GL_RED_BIAS, {0}},
      {GL_GREEN_BIAS, {0}},
      {GL_BLUE_BIAS, {0}},
      {GL_ALPHA_BIAS, {0}},
      {GL_MAX_EVAL_ORDER, {mbc::max_eval_order}},
      {GL_MAX_PIXEL_MAP_TABLE, {0}},
      {GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, {16}},
      {GL_INDEX_BITS, {0}},
      {GL_STENCIL_BITS, {8}},
      {0x3000, {0}},
      {0x3001, {0}},
      {0x3002, {0}},
      {0x3003, {0}},
      {0x3004, {0}},
      {0x3005, {0}},
      {GL_INDEX_ARRAY, {0}},
      {0xF005, {0}},
      {0xF007, {0}},
      {GL_LINE_STIPPLE_REPEAT, {1}},
      {GL_RGBA_MODE, {1}},
      {GL_RED_SCALE, {1}},
      {GL_GREEN_SCALE, {1}},
      {GL_BLUE_SCALE, {1}},
      {GL_ALPHA_SCALE, {1}},
      {0xF004, {1}},
      {GL_UNPACK_ALIGNMENT, {1}},
      {GL_PACK_ALIGNMENT, {4}},
      {0xF001, {4}},
      {GL_SUBPIXEL_BITS, {6}},
      {GL_MAX_PROJECTION_STACK_DEPTH, {8}},
      {GL_MAX_TEXTURE_STACK_DEPTH, {8}},
      {GL_RED_BITS, {8}},
      {GL_GREEN_BITS, {8}},
      {GL_BLUE_BITS, {8}},
      {GL_MAX_LIGHTS, {16}},
      {GL_MAX_NAME_STACK_DEPTH, {16}},
      {GL_DEPTH_BITS, {16}},
      {GL_MAX_MODELVIEW_STACK_DEPTH, {32}},
      {GL_MAX_TEXTURE_SIZE, {256}},
      {0xF003, {256}},
      {0xF002, {2048}},
      {0xF006, {16384}},
      {GL_LINE_STIPPLE_PATTERN, {0xFFFF}},
      {GL_MAX_LIST_NESTING, {-1}},
      {GL_STENCIL_VALUE_MASK, {-1}},
      {GL_INDEX_WRITEMASK, {-1}},
      {GL_FOG_MODE, {0x0800}},
      {GL_DEPTH_FUNC, {0x0201}},
      {GL_STENCIL_FUNC, {0x0207}},
      {GL_STENCIL_PASS_DEPTH_FAIL, {0x1E00}},
      {GL_STENCIL_PASS_DEPTH_PASS, {0x1E00}},
      {GL_RENDER_MODE, {0x1C00}},
      {0x0C50, {0x1101}},
      {0x0C51, {0x1101}},
      {0x0C52, {0x1101}},
      {0x0C53, {0x1101}},
      {0x0C54, {0x1101}},
      {GL_VERTEX_ARRAY_TYPE, {0x1406}},
      {GL_NORMAL_ARRAY_TYPE, {0x1406}},
      {GL_COLOR_ARRAY_TYPE, {0x1406}},
      {GL_TEXTURE_COORD_ARRAY_TYPE, {0x1406}},
      {GL_MAX_VIEWPORT_DIMS, {4096, 4096}},
  };
  for (const auto &[pname, want] : cases) EXPECT_EQ(get_ints(pname), want) << "pname 0x" << std::hex << pname;
}

// Names the library keeps no state for; the names of the other getters'
// sets (GL_CURRENT_COLOR, GL_POINT_SIZE, ...) are answered by every getter.
TEST_F(Queries, UnknownIntegerNamesWarnAndWriteNothing) {
  // Several of these lie right beside names that are answered: GL_LIGHT0 - 1 and GL_LIGHT0 + 16
  // enclose the 16 lights, 0x3006 follows 0x3005, and 0xF000 precedes 0xF001. A range check that
  // is off by one would show here.
  const GLenum unknown[] = {GL_INDEX_ARRAY_STRIDE, GL_LIGHT0 + 16, GL_LIGHT0 - 1, 0xF000, 0xF009, 0x3006, 0};
  for (GLenum pname : unknown) {
    // get_ints can't be used here, because it expects silence and these queries must warn.
    std::array<GLint, room> a;
    a.fill(int_sentinel);
    EXPECT_EQ(stderr_of([&] { glGetIntegerv(pname, a.data()); }), int_warning) << std::hex << pname;
    // Checks every slot, so a stray write behind an untouched first slot is caught too.
    for (GLint v : a) EXPECT_EQ(v, int_sentinel) << std::hex << pname;
  }
}

// The float counterpart of IntState. Values are compared exactly, which works because the getter
// should hand back the same floats that set stored, without arithmetic on them.
struct FloatState {
  GLenum pname;
  std::function<void(GLContext &, ZBuffer &)> set;
  std::vector<float> want;
};

TEST_F(Queries, FloatAnswers) {
  // For rows whose answer needs no preparation, whether it is fixed or the state's starting value.
  auto none = [](GLContext &, ZBuffer &) {};
  // Some setters change a field that the answer must not follow: clear_depth = 0.25 still reads as
  // 1, and offset_units = 5 still reads as 0. If either getter starts reading its field, its row
  // has to change.
  const FloatState cases[] = {
      {GL_CURRENT_TEXTURE_COORDS,
       [](GLContext &c, ZBuffer &) {
         c.current_tex_coord = V4{{0.25f, 0.5f, 0.75f, 2.0f}};
       },
       {0.25f, 0.5f, 0.75f, 2.0f}},
      {GL_CURRENT_RASTER_POSITION,
       [](GLContext &c, ZBuffer &) {
         c.rastervertex.pc = V4{{1.5f, -2.5f, 3.5f, 4.5f}};
         // A decoy: the raster position must come from rastervertex.pc, so any 9 in the answer
         // means that rasterpos was read.
         c.rasterpos = V4{{9, 9, 9, 9}};
       },
       {1.5f, -2.5f, 3.5f, 4.5f}},
      {GL_CURRENT_RASTER_DISTANCE,
       [](GLContext &c, ZBuffer &) {
         // The distance is the third component of ec with its sign kept; the other components
         // differ from it, so reading the wrong index fails.
         c.rastervertex.ec = V4{{1, 2, -7.5f, 4}};
       },
       {-7.5f}},
      {GL_POINT_SIZE, [](GLContext &, ZBuffer &zb) { zb.pointsize = 3.5f; }, {3.5f}},
      {GL_POINT_SIZE_RANGE, [](GLContext &, ZBuffer &zb) { zb.pointsize = 3.5f; }, {3.5f, 3.5f}},
      {GL_POINT_SIZE_GRANULARITY, none, {1.0f}},
      {GL_LINE_WIDTH, none, {1.0f}},
      {GL_LINE_WIDTH_RANGE, none, {1.0f, 1024.0f}},
      {GL_LIGHT_MODEL_AMBIENT,
       [](GLContext &c, ZBuffer &) {
         c.ambient_light_model = V4{{0.1f, 0.2f, 0.3f, 0.4f}};
       },
       {0.1f, 0.2f, 0.3f, 0.4f}},
      {GL_FOG_DENSITY, none, {1.0f}},
      {GL_FOG_START, none, {0.0f}},
      {GL_FOG_END, none, {1.0f}},
      {GL_FOG_COLOR, none, {0.0f, 0.0f, 0.0f, 0.0f}},
      {GL_DEPTH_RANGE, none, {0.0f, 1.0f}},
      {GL_DEPTH_CLEAR_VALUE, [](GLContext &c, ZBuffer &) { c.clear_depth = 0.25f; }, {1.0f}},
      {GL_RED_SCALE, none, {1.0f}},
      {GL_GREEN_SCALE, none, {1.0f}},
      {GL_BLUE_SCALE, none, {1.0f}},
      {GL_ALPHA_SCALE, none, {1.0f}},
      {GL_DEPTH_SCALE, none, {1.0f}},
      {GL_RED_BIAS, none, {0.0f}},
      {GL_GREEN_BIAS, none, {0.0f}},
      {GL_BLUE_BIAS, none, {0.0f}},
      {GL_ALPHA_BIAS, none, {0.0f}},
      {GL_DEPTH_BIAS, none, {0.0f}},
      {GL_ZOOM_X, [](GLContext &c, ZBuffer &) { c.pzoomx = -2.0f; }, {-2.0f}},
      {GL_ZOOM_Y, [](GLContext &c, ZBuffer &) { c.pzoomy = 0.5f; }, {0.5f}},
      {GL_POLYGON_OFFSET_UNITS, [](GLContext &c, ZBuffer &) { c.offset_units = 5.0f; }, {0.0f}},
      {0x3038, none, {0.0f}},
  };
  // Unlike the integer table, this loop restores nothing, so changes pile up from row to row. A
  // new row that relies on a starting value must come before any row that writes that field.
  for (const FloatState &k : cases) {
    k.set(gl_ctx, *zb());
    EXPECT_EQ(get_floats(k.pname), k.want) << "pname 0x" << std::hex << k.pname;
  }
}

TEST_F(Queries, UnknownFloatNamesWarnAndWriteNothing) {
  // 0x3039 directly follows 0x3038, which the float getter answers with 0. The two names before it
  // are unknown to the integer getter as well.
  const GLenum unknown[] = {GL_INDEX_ARRAY_STRIDE, GL_LIGHT0 + 16, 0x3039, 0};
  for (GLenum pname : unknown) {
    std::array<GLfloat, room> a;
    a.fill(float_sentinel);
    EXPECT_EQ(stderr_of([&] { glGetFloatv(pname, a.data()); }), float_warning) << std::hex << pname;
    for (GLfloat v : a) EXPECT_EQ(v, float_sentinel) << std::hex << pname;
  }
}

// Loads a translation by (x, y, z) into the top of a stack, row-major.
void load_translation(M4 &m, float x, float y, float z) {
  // Clears what the stack top held before, so only the diagonal and the offsets remain. The first
  // index is the row, which puts the translation in the last column.
  m = M4{};
  for (int i = 0; i < 4; i++) m.m[i][i] = 1.0f;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
}

TEST_F(Queries, ModelViewMatrixComesOutInColumnOrder) {
  // Stack 0 holds the modelview matrix. Writing through the stack pointer changes whichever level
  // is currently on top.
  load_translation(*gl_ctx.matrix_stack_ptr[0], 1, 2, 3);
  // Column order puts m[0][3] = 1 at index 4 * 3 + 0 = 12, with 2 and 3 after it. Row order would
  // put them at indices 3, 7 and 11 instead.
  EXPECT_EQ(get_floats(GL_MODELVIEW_MATRIX), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
}

TEST_F(Queries, EachMatrixIsReadFromTheTopOfItsStack) {
  const GLenum pnames[] = {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX};
  for (int s = 0; s < 3; s++) {
    gl_ctx.matrix_stack[s][0] = M4{};  // the level below must not show
    M4 &top = gl_ctx.matrix_stack[s][1];
    // Each element encodes its own place: stack 1, row 2, column 3 holds 123. A wrong stack, row
    // or column therefore gives a different number.
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) top.m[i][j] = static_cast<float>(100 * s + 10 * i + j);
    // Moves the top to level 1, so a getter that always read level 0 would return the zeros stored
    // there.
    gl_ctx.matrix_stack_ptr[s] = &top;
  }
  // Zeroed so that an answer taken from this matrix instead of a stack would not match.
  gl_ctx.matrix_model_projection = M4{};
  for (int s = 0; s < 3; s++) {
    const std::vector<float> got = get_floats(pnames[s]);
    // Stops before the loops below index past the end of a short answer.
    ASSERT_EQ(got.size(), 16u);
    // Walks the matrix by row and column and looks each element up in column order: the 123 of
    // stack 1 is expected at got[4 * 3 + 2], index 14.
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++)
        EXPECT_EQ(got[4 * j + i], static_cast<float>(100 * s + 10 * i + j))
            << "stack " << s << " m[" << i << "][" << j << "]";
  }
}

}  // namespace
