// Bitmap text and pixel plotting.
//
// Text is drawn with the built-in 8 x 8 font, each lit font pixel a square
// block of textsize frame pixels, and every frame pixel of it one plot
// command through glPlotPixel: text compiled into a list is recorded as its
// plots.  Plots bypass depth and blending.
#include <algorithm>

#include "command/record.h"
#include "geometry/vertex_stage.h"
#include "private.h"

using mbc::View;

namespace {

// Plots the s x s block with its top-left at (left, top), column by column,
// each column top to bottom.  The block is clipped to the frame first; the
// plots it drops are the ones glPlotPixel would refuse, so large sizes cost
// only the pixels that land.
void plot_block(int64_t left, int64_t top, int64_t s, GLuint pix) {
  const ZBuffer &zb = *gl_ctx.zb;
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + s, zb.xsize);
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + s, zb.ysize);
  for (int64_t col = x0; col < x1; col++) {
    for (int64_t row = y0; row < y1; row++) glPlotPixel(static_cast<GLint>(col), static_cast<GLint>(row), pix);
  }
}

// Row byte r is glyph row r from the top; bit j is column j from the left.
void draw_glyph(unsigned char ch, int64_t x, int64_t y, int64_t s, GLuint pix) {
  const unsigned char *glyph = font8x8_basic[ch];
  for (int r = 0; r < 8; r++) {
    for (int j = 0; j < 8; j++) {
      if (glyph[r] & (1u << j)) plot_block(x + j * s, y + r * s, s, pix);
    }
  }
}

}  // namespace

extern "C" {

void glopTextSize(GLParam *p) { gl_ctx.textsize = View<OP_TextSize>(p).size(); }

// The index was computed for the frame as it was when the plot was issued;
// a recorded plot that no longer falls inside the frame is dropped, and so
// is one outside the scissor box while the scissor test is on.
void glopPlotPixel(GLParam *p) {
  const View<OP_PlotPixel> r{p};
  const GLContext &c = gl_ctx;
  ZBuffer &zb = *c.zb;
  const int32_t at = r.index();
  if (at < 0 || static_cast<int64_t>(at) >= static_cast<int64_t>(zb.xsize) * zb.ysize) return;
  if (c.scissor_test) {
    const mbc::DrawRect box = mbc::drawing_rect(c);
    const int x = at % zb.xsize, y = at / zb.xsize;
    if (x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1) return;
  }
  zb.pbuf[at] = r.pixel();
}

// A string whose first line would not fit above the bottom edge (y + 7 >=
// ysize: its eighth row would be below the frame) is dropped whole.  Line feeds move the pen down one cell and back to
// x; a character whose cell would start past the right edge is skipped without advancing the pen.  The pen runs in 64
// bits so that no text size overflows it; once it is below the frame nothing further can land.
void glDrawText(const GLubyte *text, GLint x, GLint y, GLuint pix) {
  if (mbc::no_context()) return;
  mbc::flush_vertices();
  const GLContext &c = gl_ctx;
  const ZBuffer &zb = *c.zb;
  if (!text || text[0] == 0) return;
  if (static_cast<int64_t>(y) + 7 >= zb.ysize) return;
  const int64_t s = c.textsize;
  if (s <= 0) return;
  const int64_t advance = 8 * s;
  int64_t dx = 0, dy = 0;
  for (const GLubyte *q = text; *q; q++) {
    if (*q == '\n') {
      dy += advance;
      dx = 0;
      if (y + dy >= zb.ysize) return;
      continue;
    }
    if (x + dx >= zb.xsize) continue;
    draw_glyph(*q, x + dx, y + dy, s, pix);
    dx += advance;
  }
}

}  // extern "C"
