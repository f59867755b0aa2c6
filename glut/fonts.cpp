// The fonts: every bitmap font draws the library's 8 x 8 glyphs through
// glBitmap (twice as large for the big sizes), and the stroke fonts are
// lines through the same glyphs' pixels (glyph_strokes).
//
// Metrics.  Bitmap glyphs stand on the baseline with their bottom row (the
// descender row) below it.  The fixed fonts advance by their names' widths;
// the others by the glyph's lit width plus one pixel of spacing.  Stroke
// glyphs are scaled so that a capital spans 119.05 units from the baseline
// to the top of its top row's centre line; the mono font advances 104.76
// units per character, the proportional one by the glyph's lit width plus
// one column.
#include <marbec/lowlevel.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "internal.h"

namespace {

struct BitmapFont {
  int scale;    // pixels per glyph pixel
  int advance;  // fixed advance in pixels, 0 for proportional fonts
};

// Indexed by the handle's value (GLUT_BITMAP_9_BY_15 is 2, ...).
constexpr BitmapFont bitmap_fonts[] = {
    {1, 9},  // 9 by 15
    {1, 8},  // 8 by 13
    {1, 0},  // Times Roman 10
    {2, 0},  // Times Roman 24
    {1, 0},  // Helvetica 10
    {1, 0},  // Helvetica 12
    {2, 0},  // Helvetica 18
};

const BitmapFont *bitmap_font(void *font) {
  const auto n = reinterpret_cast<std::uintptr_t>(font);
  if (n < 2 || n >= 2 + sizeof bitmap_fonts / sizeof bitmap_fonts[0]) return nullptr;
  return &bitmap_fonts[n - 2];
}

// Handle 0 is the proportional stroke font, 1 the mono one.
bool stroke_font(void *font, bool *mono) {
  const auto n = reinterpret_cast<std::uintptr_t>(font);
  *mono = n == 1;
  return n <= 1;
}

const unsigned char *glyph(int character) {
  if (character < 0 || character > 255) return nullptr;
  return font8x8_basic[character];
}

// The glyph's rightmost lit column, or -1 for a blank glyph.
int last_column(const unsigned char *g) {
  unsigned bits = 0;
  for (int r = 0; r < 8; r++) bits |= g[r];
  int last = -1;
  for (int j = 0; j < 8; j++)
    if (bits & (1u << j)) last = j;
  return last;
}

// Advance in glyph pixels of a proportional font; a blank glyph is a space.
int proportional_columns(const unsigned char *g) {
  const int last = last_column(g);
  return last < 0 ? 4 : last + 2;
}

bool lit(const unsigned char *g, int r, int c) { return r >= 0 && r < 8 && c >= 0 && c < 8 && (g[r] >> c & 1u); }

constexpr float stroke_column = 104.76f / 8.0f;
constexpr float stroke_row = 119.05f / 6.0f;  // a capital's rows 0 to 6, centre to centre
constexpr float stroke_mono_advance = 104.76f;

struct Segment {
  float x0, y0, x1, y1;
};

// A row's run of lit pixels, by the columns of its first and last pixel.
struct Run {
  int row, first, last;
  // Runs of one or two pixels are a stroke's cross-section, drawn as a line
  // through their middle; longer runs are bars of their own.
  bool bar() const { return last - first >= 2; }
  float middle() const { return 0.5f * static_cast<float>(first + last); }
};

std::vector<Run> runs(const unsigned char *g) {
  std::vector<Run> out;
  for (int r = 0; r < 8; r++) {
    for (int c = 0; c < 8; c++) {
      if (!lit(g, r, c)) continue;
      int end = c;
      while (lit(g, r, end + 1)) end++;
      out.push_back({r, c, end});
      c = end;
    }
  }
  return out;
}

// The strokes of a glyph, in pixel-centre coordinates first: the font's
// stems are two pixels wide, so following every pixel would draw each stem
// twice.  Each bar is a line; runs on neighbouring rows that touch (or meet
// at a corner) are joined, a bar at the point nearest the other run; a run
// joined to nothing is a dot.  Row 6 lies on the baseline.
std::vector<Segment> glyph_strokes(const unsigned char *g) {
  auto at_x = [](float c) { return (c + 0.5f) * stroke_column; };
  auto at_y = [](int r) { return static_cast<float>(6 - r) * stroke_row; };
  auto along = [](const Run &run, float x) {
    return run.bar() ? std::clamp(x, static_cast<float>(run.first), static_cast<float>(run.last)) : run.middle();
  };
  const std::vector<Run> all = runs(g);
  std::vector<Segment> out;
  std::vector<bool> joined(all.size(), false);
  for (size_t i = 0; i < all.size(); i++) {
    const Run &a = all[i];
    if (a.bar()) {
      out.push_back({at_x(static_cast<float>(a.first)), at_y(a.row), at_x(static_cast<float>(a.last)), at_y(a.row)});
      joined[i] = true;
    }
    for (size_t k = i + 1; k < all.size(); k++) {
      const Run &b = all[k];
      if (b.row != a.row + 1 || b.first > a.last + 1 || b.last < a.first - 1) continue;
      const float xa = along(a, b.middle()), xb = along(b, xa);
      out.push_back({at_x(xa), at_y(a.row), at_x(xb), at_y(b.row)});
      joined[i] = joined[k] = true;
    }
    if (!joined[i]) {
      const float x = at_x(a.middle());
      out.push_back({x - 0.25f * stroke_column, at_y(a.row), x + 0.25f * stroke_column, at_y(a.row)});
    }
  }
  return out;
}

const std::vector<Segment> &strokes(int character) {
  static std::array<std::vector<Segment>, 256> table;
  static std::array<bool, 256> made{};
  const auto k = static_cast<size_t>(character);
  if (!made[k]) {
    table[k] = glyph_strokes(font8x8_basic[k]);
    made[k] = true;
  }
  return table[k];
}

float stroke_advance(const unsigned char *g, bool mono) {
  return mono ? stroke_mono_advance : static_cast<float>(proportional_columns(g)) * stroke_column;
}

// glBitmap reads rows bottom first, most significant bit leftmost, each row
// padded to four bytes under these settings; the program's are restored.
// (Byte swapping does not apply to bitmaps.)
class UnpackDefaults {
 public:
  UnpackDefaults() {
    for (size_t k = 0; k < std::size(names); k++) {
      glGetIntegerv(names[k], &saved[k]);
      glPixelStorei(names[k], defaults[k]);
    }
  }
  ~UnpackDefaults() {
    for (size_t k = 0; k < std::size(names); k++) glPixelStorei(names[k], saved[k]);
  }
  UnpackDefaults(const UnpackDefaults &) = delete;
  UnpackDefaults &operator=(const UnpackDefaults &) = delete;

 private:
  static constexpr GLenum names[] = {GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
                                     GL_UNPACK_SKIP_PIXELS, GL_UNPACK_ALIGNMENT};
  static constexpr GLint defaults[] = {GL_FALSE, 0, 0, 0, 4};
  GLint saved[std::size(names)] = {};
};

}  // namespace

extern "C" {

GLUTAPI int glutBitmapWidth(void *font, int character) {
  const BitmapFont *f = bitmap_font(font);
  const unsigned char *g = glyph(character);
  if (!f || !g) return 0;
  return f->advance ? f->advance : f->scale * proportional_columns(g);
}

GLUTAPI int glutBitmapLength(void *font, const unsigned char *string) {
  int length = 0;
  for (const unsigned char *p = string; p && *p; p++) length += glutBitmapWidth(font, *p);
  return length;
}

GLUTAPI void glutBitmapCharacter(void *font, int character) {
  const BitmapFont *f = bitmap_font(font);
  const unsigned char *g = glyph(character);
  if (!f || !g) return;
  const int s = f->scale, side = 8 * s;
  // Up to 16 pixels a row: two bytes, padded to four.
  unsigned char bits[16 * 4] = {};
  for (int out_row = 0; out_row < side; out_row++) {
    const unsigned row = g[7 - out_row / s];
    for (int x = 0; x < side; x++) {
      if (row >> (x / s) & 1u) bits[out_row * 4 + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
    }
  }
  const UnpackDefaults unpack;
  glBitmap(side, side, 0.0f, static_cast<GLfloat>(s), static_cast<GLfloat>(glutBitmapWidth(font, character)), 0.0f,
           bits);
}

GLUTAPI int glutStrokeWidth(void *font, int character) {
  bool mono;
  const unsigned char *g = glyph(character);
  if (!stroke_font(font, &mono) || !g) return 0;
  return static_cast<int>(stroke_advance(g, mono) + 0.5f);
}

GLUTAPI int glutStrokeLength(void *font, const unsigned char *string) {
  bool mono;
  if (!stroke_font(font, &mono)) return 0;
  float length = 0;
  for (const unsigned char *p = string; p && *p; p++) length += stroke_advance(font8x8_basic[*p], mono);
  return static_cast<int>(length + 0.5f);
}

GLUTAPI void glutStrokeCharacter(void *font, int character) {
  bool mono;
  const unsigned char *g = glyph(character);
  if (!stroke_font(font, &mono) || !g) return;
  const std::vector<Segment> &lines = strokes(character);
  if (!lines.empty()) {
    glBegin(GL_LINES);
    for (const Segment &s : lines) {
      glVertex2f(s.x0, s.y0);
      glVertex2f(s.x1, s.y1);
    }
    glEnd();
  }
  glTranslatef(stroke_advance(g, mono), 0.0f, 0.0f);
}

}  // extern "C"
