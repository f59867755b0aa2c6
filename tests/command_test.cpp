// Command records: the words each front end packs, the router's order, and
// the calls that act at once instead of being recorded.
#include <cstring>

#include "command/record.h"
#include "support/fixture.h"

namespace {

using mbctest::list_words;

// Each recorded command is one opcode word followed by its operands, so in the tests below w[0]
// holds the opcode and w[1] the first operand of the first record.
class Commands : public mbctest::GLTest {
 protected:
  // The words recorded by f, compiled without execution into list 1, without
  // the closing OP_EndList.
  template <typename F>
  std::vector<GLParam> record(F &&f) {
    // GL_COMPILE stores the calls without running them, so f leaves the drawing state alone. List
    // 1 is used again by each call, but the words come back in a vector of their own, so a test
    // can hold several results at once.
    glNewList(1, GL_COMPILE);
    f();
    glEndList();
    auto w = list_words(1);
    EXPECT_FALSE(w.empty());
    // The last word has to be the terminator before it is dropped. A call that records nothing
    // therefore yields an empty vector, which the tests of rejected arguments rely on.
    EXPECT_EQ(w.back().op, OP_EndList);
    w.pop_back();
    return w;
  }
};

// Copies the representation of the float, so that 0.0f and -0.0f, which compare equal, can be told
// apart.
uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

TEST(CommandTable, LengthsMatchTheRecordLayout) {
  // Lengths are in words and include the opcode: a vertex is 1 + 4 = 5, and a colour is 1 + 4
  // floats + 3 fixed-point words = 8. The position in the array is the opcode's value, so a new
  // opcode needs its length at the matching place.
  const int expected[] = {8, 5, 2, 4, 2, 5, 1, 3, 2, 17, 1, 17, 1, 1, 5, 4, 4, 5, 7, 7, 3, 7, 6, 2, 5, 2, 1, 2, 1, 2,
                          10, 9, 9, 3, 2, 2, 2, 3, 2, 1, 2, 2, 2, 2, 5, 5, 4, 5, 3, 2, 3, 2, 5, 3, 4, 3, 2, 2,
                          // appended: DepthFunc, Scissor, Bitmap, PushAttrib, PopAttrib, DrawPixelsFormat
                          2, 5, 8, 2, 1, 6,
                          // appended: Map, MapPoint, MapGrid, EvalCoord, EvalPoint, EvalMesh
                          8, 5, 8, 4, 4, 7,
                          // appended: DepthRange, Accum, ClearAccum, StencilFunc, StencilOp, StencilMask, ClearStencil
                          3, 3, 5, 4, 4, 2, 2,
                          // appended: TexSubImage2D, CopyTexSubImage2D, TexParameter, TexEnv, TexGen
                          10, 9, 7, 7, 7,
                          // appended: AlphaFunc, Fog, ColorMask, LogicOp
                          3, 6, 5, 2,
                          // appended: PolygonStipple, ClipPlane
                          33, 6,
                          // appended: LineWidth, LineStipple
                          2, 3};
  // An opcode added without a length here stops the build, which also keeps the loop from reading
  // past the array.
  static_assert(sizeof expected / sizeof expected[0] == MBC_OP_COUNT);
  for (int op = 0; op < MBC_OP_COUNT; op++) {
    EXPECT_EQ(op_table_size[op], expected[op]) << "opcode " << op;
    EXPECT_NE(op_table_func[op], nullptr) << "opcode " << op;
  }
  // The loop only shows that each slot is filled; these two checks tie a slot to its handler, so a
  // shift in the table between them would show.
  EXPECT_EQ(op_table_func[OP_Color], &glopColor);
  EXPECT_EQ(op_table_func[OP_SetEnableSpecular], &glopSetEnableSpecular);
}

// The printer names every operand from the opcode list, arrays as a bracketed
// list; a word that is not an opcode prints as such.
TEST(RecordPrinter, NamesEveryOperand) {
  mbc::Record<OP_Vertex> vertex;
  vertex.x(1).y(2.5f).z(0).w(-1);
  mbc::Record<OP_Material> material;
  // Only element 0 of v is set, and the expected text shows the other three as 0. Constants print
  // in decimal: GL_FRONT is 0x0404 = 1028 and GL_SHININESS is 0x1601 = 5633.
  material.face(GL_FRONT).pname(GL_SHININESS).v(0, 5);
  mbc::Record<OP_PlotPixel> plot;
  plot.index(962).pixel(0xFF0000u);
  // There is just one word here, so a printer that looked for operands after an unknown opcode
  // would run past the array.
  GLParam bad[1];
  bad[0].op = 999;
  struct Case {
    const GLParam *record;
    const char *text;
  };
  for (const Case &t : {Case{vertex.words(), "Vertex(x=1, y=2.5, z=0, w=-1)"},
                        Case{material.words(), "Material(face=1028, pname=5633, v=[5, 0, 0, 0])"},
                        Case{plot.words(), "PlotPixel(index=962, pixel=16711680)"}, Case{bad, "?(op=999)"}}) {
    EXPECT_EQ(mbc::format_record(t.record), t.text);
  }
  mbc::Record<OP_End> end;
  EXPECT_EQ(mbc::format_record(end.words()), "End()");
}

TEST_F(Commands, ColourCarriesFixedPointWords) {
  const auto c3 = record([] { glColor3f(0.5f, 0.25f, 1.0f); });
  const auto c4 = record([] { glColor4f(0.5f, 0.25f, 1.0f, 1.0f); });
  ASSERT_EQ(c3.size(), 8u);
  ASSERT_EQ(c4.size(), 8u);
  // Compared as integers, all eight words must match bit for bit, which shows that the
  // three-component form fills in an alpha of 1.
  for (int k = 0; k < 8; k++) EXPECT_EQ(c3[k].ui, c4[k].ui) << "word " << k;
  EXPECT_EQ(c3[0].op, OP_Color);
  EXPECT_EQ(c3[4].f, 1.0f);
  // These values fit 0x00FFFF + c * 0xFE0000. For c = 0.5 that is 0x7F0000 + 0xFFFF = 0x7FFFFF,
  // for 0.25 it is 0x3F8000 + 0xFFFF = 0x407FFF, and for 1 it is 0xFEFFFF.
  EXPECT_EQ(c3[5].ui, 0x7FFFFFu);
  EXPECT_EQ(c3[6].ui, 0x407FFFu);
  EXPECT_EQ(c3[7].ui, 0xFEFFFFu);

  const auto zero = record([] { glColor4f(0, 0, 0, 0); });
  // Zero maps to the low end of the range, 0x00FFFF, not to a zero word. Alpha has no fixed-point
  // word of its own.
  for (int k = 5; k < 8; k++) EXPECT_EQ(zero[k].ui, 0x00FFFFu);
}

TEST_F(Commands, ColourWordsSaturateBeyondTheRange) {
  const float inf = std::numeric_limits<float>::infinity();
  // A NaN component is recorded as the word for 0, and the infinities go to the ends of the range.
  const auto w = record([&] { glColor3f(std::nanf(""), inf, -inf); });
  ASSERT_EQ(w.size(), 8u);
  EXPECT_EQ(w[5].ui, 0x00FFFFu);
  EXPECT_EQ(w[6].ui, 0xFEFFFFu);
  EXPECT_EQ(w[7].ui, 0x00FFFFu);
  const auto near = record([] { glColor3f(1.2f, 1.5f, -0.25f); });
  EXPECT_EQ(near[5].ui, 0xFEFFFFu);
  EXPECT_EQ(near[6].ui, 0xFEFFFFu);
  EXPECT_EQ(near[7].ui, 0x00FFFFu);
  EXPECT_EQ(near[1].f, 1.2f) << "the float colour is kept as given";
}

TEST_F(Commands, DefaultsFilledInByTheShortForms) {
  struct Case {
    const char *name;
    void (*call)();
    int op;
    float a, b, c, d;
  };
  // The lambdas capture nothing, so they convert to the plain function pointers of the table. Each
  // row lists all four operands, with z = 0 and w = 1 where the short form leaves them out.
  const Case cases[] = {
      {"glVertex2f", [] { glVertex2f(3, 4); }, OP_Vertex, 3, 4, 0, 1},
      {"glVertex3f", [] { glVertex3f(3, 4, 5); }, OP_Vertex, 3, 4, 5, 1},
      {"glTexCoord2f", [] { glTexCoord2f(0.25f, 0.75f); }, OP_TexCoord, 0.25f, 0.75f, 0, 1},
      {"glRasterPos2f", [] { glRasterPos2f(7, 8); }, OP_RasterPos, 7, 8, 0, 1},
      {"glRasterPos3f", [] { glRasterPos3f(7, 8, 9); }, OP_RasterPos, 7, 8, 9, 1},
  };
  for (const Case &k : cases) {
    const auto w = record(k.call);
    ASSERT_EQ(w.size(), 5u) << k.name;
    EXPECT_EQ(w[0].op, k.op) << k.name;
    EXPECT_EQ(w[1].f, k.a) << k.name;
    EXPECT_EQ(w[2].f, k.b) << k.name;
    EXPECT_EQ(w[3].f, k.c) << k.name;
    EXPECT_EQ(w[4].f, k.d) << k.name;
  }
}

TEST_F(Commands, RectIsSixRecords) {
  const auto w = record([] { glRectf(0, 0, 2, 1); });
  // Begin takes 2 words, the four vertices 4 * 5 and End 1, which makes 23. Vertex v starts at 2 +
  // 5 * v, so the last one fills words 17 to 21 and End is word 22.
  ASSERT_EQ(w.size(), 23u);
  EXPECT_EQ(w[0].op, OP_Begin);
  EXPECT_EQ(w[1].i, GL_QUADS);
  const float xy[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  for (int v = 0; v < 4; v++) {
    const GLParam *r = &w[2 + 5 * v];
    EXPECT_EQ(r[0].op, OP_Vertex);
    EXPECT_EQ(r[1].f, xy[v][0]);
    EXPECT_EQ(r[2].f, xy[v][1]);
    EXPECT_EQ(r[3].f, 0.0f);
    EXPECT_EQ(r[4].f, 1.0f);
  }
  EXPECT_EQ(w[22].op, OP_End);
}

TEST_F(Commands, FrontEndsThatTranslateOrFilter) {
  EXPECT_EQ(record([] { glFrontFace(GL_CW); })[1].i, 1);
  EXPECT_EQ(record([] { glFrontFace(GL_CCW); })[1].i, 0);
  // An unknown winding is recorded as if it were GL_CW, whereas an unknown shade model on the next
  // line records nothing.
  EXPECT_EQ(record([] { glFrontFace(0x1234); })[1].i, 1);
  EXPECT_TRUE(record([] { glShadeModel(0x1234); }).empty());
  EXPECT_EQ(record([] { glShadeModel(GL_FLAT); })[1].i, GL_FLAT);
  EXPECT_TRUE(record([] { glVertexPointer(3, GL_DOUBLE, 0, nullptr); }).empty());
  EXPECT_TRUE(record([] { glEnableClientState(GL_INDEX_ARRAY); }).empty());

  const auto en = record([] {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  });
  // Enabling records the array's bit and disabling records the complement of that bit: ~1 = -2, ~2
  // = -3, ~4 = -5, ~8 = -9. Each record is two words, so the operand of call k is word 2 * k + 1.
  const int words[8] = {1, 2, 4, 8, -2, -3, -5, -9};
  ASSERT_EQ(en.size(), 16u);
  for (int k = 0; k < 8; k++) EXPECT_EQ(en[2 * k + 1].i, words[k]) << k;
}

TEST_F(Commands, MaterialLightAndLightModelWords) {
  const float v[4] = {9, 8, 7, 6};
  const auto shin = record([&] { glMaterialfv(GL_FRONT, GL_SHININESS, v); });
  ASSERT_EQ(shin.size(), 7u);
  EXPECT_EQ(shin[3].f, 9.0f);
  // Shininess uses one value, so 8, 7 and 6 must not reach the record. The OR is zero only if all
  // three words are exactly +0.
  EXPECT_EQ(bits(shin[4].f) | bits(shin[5].f) | bits(shin[6].f), 0u);

  const auto diff = record([&] { glMaterialfv(GL_BACK, GL_DIFFUSE, v); });
  EXPECT_EQ(diff[1].i, GL_BACK);
  EXPECT_EQ(diff[2].i, GL_DIFFUSE);
  for (int k = 0; k < 4; k++) EXPECT_EQ(diff[3 + k].f, v[k]);

  const auto lm = record([] { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1); });
  ASSERT_EQ(lm.size(), 6u);
  EXPECT_EQ(lm[2].f, 1.0f);
  EXPECT_EQ(lm[3].f, 0.0f);
  EXPECT_EQ(lm[4].f, 0.0f);
  EXPECT_EQ(lm[5].f, 0.0f);

  const auto lf = record([] { glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 30.0f); });
  EXPECT_EQ(lf[1].i, GL_LIGHT2);
  EXPECT_EQ(lf[3].f, 30.0f);
  EXPECT_EQ(lf[4].f, 0.0f);
}

TEST_F(Commands, MatrixLoadKeepsTheCallersOrderAndFrustumNarrows) {
  float m[16];
  // Sixteen different values make any swap visible; a transposed matrix would have 4 in place of 1
  // in the second element.
  for (int k = 0; k < 16; k++) m[k] = static_cast<float>(k);
  const auto w = record([&] { glLoadMatrixf(m); });
  ASSERT_EQ(w.size(), 17u);
  for (int k = 0; k < 16; k++) EXPECT_EQ(w[1 + k].f, m[k]);
  // The double arguments are stored as floats: 0.1 becomes 0.1f, and 1e300, beyond the float
  // range, becomes an infinity of the same sign.
  const auto f = record([] { glFrustum(0.1, 1e300, -1e300, 1, 2, 3); });
  EXPECT_EQ(f[1].f, 0.1f);
  EXPECT_EQ(f[2].f, std::numeric_limits<float>::infinity());
  EXPECT_EQ(f[3].f, -std::numeric_limits<float>::infinity());
}

TEST_F(Commands, PlotPixelRecordsTheLinearIndexInsideTheFrame) {
  // x = xsize is the first column outside. Without the check its linear index would be that of the
  // first pixel in the next row.
  EXPECT_TRUE(record([&] { glPlotPixel(zb()->xsize, 0, 5); }).empty());
  EXPECT_TRUE(record([] { glPlotPixel(-1, 0, 5); }).empty());
  EXPECT_TRUE(record([&] { glPlotPixel(0, zb()->ysize, 5); }).empty());
  const auto w = record([] { glPlotPixel(2, 3, 0xABCDEF); });
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[1].i, 3 * zb()->xsize + 2);
  EXPECT_EQ(w[2].ui, 0xABCDEFu);
}

TEST_F(Commands, ImmediateCallsActAtOnceEvenWhileCompiling) {
  glNewList(3, GL_COMPILE);
  // Depth writing starts at 1, so the 0 seen next comes from this call: a mask of 2 does not count
  // as on.
  glDepthMask(2);
  EXPECT_EQ(zb()->depth_write, 0);
  glDepthMask(1);
  EXPECT_EQ(zb()->depth_write, 1);
  glListBase(10);
  EXPECT_EQ(glGenLists(1), 1u);
  glDebug(1);
  glEndList();
  EXPECT_EQ(gl_ctx.listbase, 10u);
  EXPECT_EQ(gl_ctx.print_flag, 1);
  const auto w = list_words(3);
  // The list is read directly here, not through record(), so a lone OP_EndList means that none of
  // the calls above left a word.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].op, OP_EndList);
}

TEST_F(Commands, CompileOnlyRecordsCompileAndExecuteDoesBoth) {
  glNewList(4, GL_COMPILE);
  glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
  glEndList();
  // The clear colour is still the zero that glInit set, so the call was stored but not run. The
  // list has 6 words: opcode, four components and the terminator.
  EXPECT_EQ(gl_ctx.clear_color.v[0], 0.0f);
  EXPECT_EQ(list_words(4).size(), 6u);

  glNewList(5, GL_COMPILE_AND_EXECUTE);
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  glEndList();
  EXPECT_EQ(gl_ctx.clear_color.v[0], 0.25f);
  EXPECT_EQ(gl_ctx.clear_color.v[2], 0.75f);
  EXPECT_EQ(list_words(5).size(), 6u);
}

}  // namespace
