// Bitmap text, pixel plotting and the built-in font.
#include <array>
#include <string>

#include "support/fixture.h"

namespace {

// No channel is zero, so any pixel drawn in this default colour differs from the cleared black
// frame.
constexpr uint32_t V = 0x00ABCDEF;

using Text = mbctest::GLTest;

void draw(const char *s, int x, int y, uint32_t v = V) { glDrawText(reinterpret_cast<const GLubyte *>(s), x, y, v); }

// Lit pixels of glyph c at text size s with its cell's top-left at (x, y),
// drawn as the frame would show them (only the part inside the frame).
std::string expected_grid(int w, int h, unsigned char c, int x, int y, int s) {
  // The layout has to match grid() character for character, since the two strings are compared
  // whole.
  std::string g = "\n";
  for (int fy = 0; fy < h; fy++) {
    for (int fx = 0; fx < w; fx++) {
      const int gx = fx - x, gy = fy - y;
      // The range tests come first because -1 / 2 is 0 in C++ and would light a pixel left of the
      // cell. Bit 0 is the leftmost column: row 0 of 'A' is 0x0C, bits 2 and 3, so at size 2
      // pixels 4 to 7 are lit.
      bool lit = gx >= 0 && gy >= 0 && gx < 8 * s && gy < 8 * s && (font8x8_basic[c][gy / s] >> (gx / s) & 1);
      g += lit ? '#' : '.';
    }
    g += '\n';
  }
  return g;
}

TEST(Font, TellingGlyphsHaveTheirRows) {
  struct Case {
    unsigned char code;
    std::array<unsigned char, 8> rows;
  };
  const Case cases[] = {
      {33, {0x18, 0x3C, 0x3C, 0x18, 0x18, 0x00, 0x18, 0x00}},  {48, {0x3E, 0x63, 0x73, 0x7B, 0x6F, 0x67, 0x3E, 0x00}},
      {65, {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00}},  {103, {0x00, 0x00, 0x6E, 0x33, 0x33, 0x3E, 0x30, 0x1F}},
      {126, {0x6E, 0x3B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}, {192, {0x07, 0x00, 0x1C, 0x36, 0x63, 0x7F, 0x63, 0x00}},
      {223, {0x00, 0x1E, 0x33, 0x1F, 0x33, 0x1F, 0x03, 0x03}},
  };
  for (const Case &k : cases) {
    for (int r = 0; r < 8; r++)
      EXPECT_EQ(font8x8_basic[k.code][r], k.rows[r]) << "code " << int(k.code) << " row " << r;
  }
}

TEST(Font, PrintableCodesHaveGlyphsAndTheRestAreBlank) {
  for (int c = 0; c < 256; c++) {
    // Blank are 0 to 32, 127 to 160 and 173, the soft hyphen of Latin-1.
    const bool printable = (c >= 33 && c <= 126) || (c >= 161 && c <= 255 && c != 173);
    int lit = 0;
    for (int r = 0; r < 8; r++) lit += font8x8_basic[c][r] != 0;
    EXPECT_EQ(lit > 0, printable) << "code " << c;
  }
}

TEST(Font, PrintableGlyphsAreDistinct) {
  // No upper bound is needed here because both loops stop at 255. That leaves 94 + 94 codes, or
  // 17578 pairs.
  auto printable = [](int c) { return (c >= 33 && c <= 126) || (c >= 161 && c != 173); };
  for (int a = 33; a < 256; a++) {
    for (int b = a + 1; b < 256; b++) {
      if (!printable(a) || !printable(b)) continue;
      EXPECT_NE(std::memcmp(font8x8_basic[a], font8x8_basic[b], 8), 0) << a << " " << b;
    }
  }
}

TEST_F(Text, GlyphAtSizeOneAndTwo) {
  draw("A", 0, 0);
  EXPECT_EQ(grid(), expected_grid(64, 64, 'A', 0, 0, 1));
  // These literal checks do not go through expected_grid, so a mirrored bit order shared by the
  // font reader and the model would still show. Row 4 is 0x3F, columns 0 to 5, and row 7 is empty.
  EXPECT_EQ(pixel(2, 0), V);
  EXPECT_EQ(pixel(3, 0), V);
  EXPECT_EQ(pixel(1, 0), 0u);
  for (int x = 0; x < 6; x++) EXPECT_EQ(pixel(x, 4), V) << x;
  for (int x = 0; x < 8; x++) EXPECT_EQ(pixel(x, 7), 0u) << x;

  ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
  glTextSize(GL_TEXT_SIZE16x16);
  draw("A", 0, 0);
  EXPECT_EQ(grid(), expected_grid(64, 64, 'A', 0, 0, 2));
  for (int y = 0; y < 2; y++)
    for (int x = 4; x < 8; x++) EXPECT_EQ(pixel(x, y), V) << x << "," << y;
}

TEST_F(Text, PenAdvancesAndLineFeeds) {
  for (int s : {1, 2}) {
    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    glTextSize(s);
    // The reference is the same text drawn one character per call. At size 2 'B' belongs at x = 19
    // on the same line, or at (3, 21) after a line feed.
    draw("AB", 3, 5);
    const std::string ab = grid();
    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    draw("A", 3, 5);
    draw("B", 3 + 8 * s, 5);
    EXPECT_EQ(grid(), ab) << "size " << s;

    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    draw("A\nB", 3, 5);
    const std::string lf = grid();
    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    draw("A", 3, 5);
    draw("B", 3, 5 + 8 * s);
    EXPECT_EQ(grid(), lf) << "size " << s;
  }
}

TEST_F(Text, OtherControlBytesAdvanceAsBlanks) {
  // Each of the two control bytes takes one 8-pixel cell, which puts 'A' at x = 16.
  draw("\r\tA", 0, 0);
  EXPECT_EQ(grid(), expected_grid(64, 64, 'A', 16, 0, 1));
}

TEST_F(Text, StringReachingTheBottomRowIsDroppedWhole) {
  draw("A", 0, 57);  // 57 + 7 >= 64
  EXPECT_EQ(count_not(), 0);
  draw("A", 0, 56);
  EXPECT_EQ(grid(), expected_grid(64, 64, 'A', 0, 56, 1));

  ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
  // The bottom-row test uses y + 7 whatever the size, so y = 56 still passes at size 2 and glyph
  // rows 0 to 3 fill frame rows 56 to 63.
  glTextSize(2);
  draw("A", 0, 56);  // the lower half of the cell falls below the frame
  EXPECT_EQ(grid(), expected_grid(64, 64, 'A', 0, 56, 2));
  EXPECT_GT(count_not(), 0);
}

TEST_F(Text, ClippedAtTheBorders) {
  struct Case {
    int x, y;
  };
  // At x = -5 only columns 5 to 7 remain, at x = 61 only columns 0 to 2. The last case is cut on
  // the right alone, as 55 + 7 is 62.
  for (const Case &k : {Case{-5, 10}, Case{61, 10}, Case{10, -5}, Case{-3, -6}, Case{60, 55}}) {
    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    draw("0", k.x, k.y);
    EXPECT_EQ(grid(), expected_grid(64, 64, '0', k.x, k.y, 1)) << k.x << "," << k.y;
  }
}

TEST_F(Text, CharactersPastTheRightEdgeAreSkippedUntilTheLineFeed) {
  // The cell at 64 + 8 starts past the edge: "AB" beyond it are skipped and
  // the pen does not move, so "C" after the line feed starts at x again.
  draw("0000000000AB\nC", 0, 0);
  std::string want = "\n";
  for (int fy = 0; fy < 64; fy++) {
    for (int fx = 0; fx < 64; fx++) {
      const unsigned char c = fy < 8 ? '0' : 'C';
      const int gy = fy < 8 ? fy : fy - 8;
      // Testing gy < 8 first keeps the font index in range for rows 16 and below.
      want += gy < 8 && (font8x8_basic[c][gy] >> (fx % 8) & 1) && (fy < 8 || fx < 8) ? '#' : '.';
    }
    want += '\n';
  }
  EXPECT_EQ(grid(), want);
}

TEST_F(Text, Latin1GlyphsAreDrawn) {
  for (int c : {0xA1, 0xC0, 0xDF, 0xE9, 0xFF}) {
    ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
    const char s[2] = {static_cast<char>(c), 0};
    draw(s, 8, 8);
    EXPECT_EQ(grid(), expected_grid(64, 64, static_cast<unsigned char>(c), 8, 8, 1)) << c;
    EXPECT_GT(count_not(), 0) << c;
  }
  ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
  draw("\xAD\xA0\x7F", 30, 30);
  EXPECT_EQ(count_not(), 0);
}

TEST_F(Text, SizesOfZeroOrBelowDrawNothing) {
  for (int s : {0, -1, -3}) {
    glTextSize(s);
    draw("A\nB", 10, 10);
  }
  EXPECT_EQ(count_not(), 0);
  // The size is stored as given, not clamped to a drawable one.
  EXPECT_EQ(gl_ctx.textsize, -3);
}

TEST_F(Text, HugeSizesFillOnlyTheFrame) {
  // Eight times this size is 2^31, too large for an int, so expected_grid cannot model it and the
  // test counts pixels instead.
  glTextSize(1 << 28);  // 'B' row 0 starts with a lit pixel: one block covers the frame
  draw("B", 0, 0);
  EXPECT_EQ(count_not(V), 0);
  glTextSize(INT32_MAX);
  draw("BB\nBB", 0, 0, 7);
  EXPECT_EQ(count_not(7), 0);
}

TEST_F(Text, PlotPixelIgnoresDepthAndRefusesOffFramePixels) {
  zb()->depth_test = 1;
  ZB_clear(zb(), 1, 0xFFFF, 0, 0, 0, 0);
  glPlotPixel(5, 7, V);
  EXPECT_EQ(zb()->pbuf[5 + 7 * 64], V);
  EXPECT_EQ(depth(5, 7), 0xFFFF);
  // (64, 0) would be index 64, a valid pixel of the next row, so checking the index alone would
  // not refuse it.
  for (auto [x, y] : {std::pair{-1, 0}, {64, 0}, {0, -1}, {0, 64}}) glPlotPixel(x, y, 9);
  EXPECT_EQ(count_not(), 1);
}

// A compiled string is its plots; replaying them into a smaller frame drops
// those whose recorded index no longer lies inside it.
TEST_F(Text, CompiledTextIsOnePlotPerPixelAndReplaysSafely) {
  glTextSize(2);  // read when the text is drawn, so set before compiling
  glNewList(1, GL_COMPILE);
  draw("A", 40, 40);
  glEndList();
  EXPECT_EQ(count_not(), 0);
  int plots = 0, lit = 0;
  for (const GLParam &w : mbctest::list_words(1)) plots += w.op == OP_PlotPixel;
  for (int r = 0; r < 8; r++)
    for (int j = 0; j < 8; j++) lit += font8x8_basic['A'][r] >> j & 1;
  // At size 2 each lit bit becomes four pixels: 'A' has 28 lit bits, hence 112 plots.
  EXPECT_EQ(plots, 4 * lit);

  glCallList(1);
  EXPECT_EQ(grid(), expected_grid(64, 64, 'A', 40, 40, 2));

  // The smallest recorded index is 44 + 40 * 64 = 2604, far past the 256 pixels of the new frame.
  ZB_resize(zb(), nullptr, 16, 16);
  ZB_clear(zb(), 0, 0, 1, 0, 0, 0);
  glCallList(1);
  EXPECT_EQ(count_not(), 0);
  EXPECT_EQ(gl_ctx.textsize, 2);
}

}  // namespace
