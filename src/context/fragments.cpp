// The depth function and the scissor box: the two per-fragment tests that
// classic programs set, expressed through what the pipeline already has.
//
// The depth function chooses among the depth rules the scan converters
// have (test on, test off) or draws nothing, once per drawing call.  The
// scissor box narrows the rectangle that everything already keeps to: the
// triangle and line walks skip what lies outside it (as they skip what lies
// outside the frame), and points, pixel rectangles, bitmaps, plots and
// clears keep to it.  So no pixel needs a test of its own.
#include <algorithm>

#include "command/record.h"
#include "context/runtime.h"
#include "pixel/window_rows.h"
#include "private.h"
#include "raster/pixel.h"

using mbc::View;

namespace {

mbc::WarnOnce depth_func_warned;

bool is_depth_func(int f) { return f >= GL_NEVER && f <= GL_ALWAYS; }

// OpenGL's depth functions compare window depths, smaller nearer; the
// buffer keeps larger nearer (an OpenGL context stores window depth d as
// (1 - d) x 65535), so each function becomes its mirror over the buffer's
// words: GL_LESS passes what is strictly nearer, which is a larger word.
int buffer_order(int f) {
  switch (f) {
    case GL_LESS:
      return GL_GREATER;
    case GL_LEQUAL:
      return GL_GEQUAL;
    case GL_GREATER:
      return GL_LESS;
    case GL_GEQUAL:
      return GL_LEQUAL;
    default:
      return f;
  }
}

// The functions the one depth rule cannot express: their primitives are
// drawn with the rule, and the program hears of it once.
bool kept_as_rule(int f) { return f == GL_EQUAL || f == GL_GREATER || f == GL_NOTEQUAL || f == GL_GEQUAL; }

int clamp_to(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); }

}  // namespace

namespace mbc {

DrawRect drawing_rect(const GLContext &c) {
  const ZBuffer &zb = *c.zb;
  DrawRect r{0, 0, zb.xsize, zb.ysize};
  if (!c.scissor_test) return r;
  const int64_t x = c.scissor_box[0], y = mbc::top_row(c.scissor_box[1], c.scissor_box[3], zb.ysize);
  r.x0 = clamp_to(x, 0, zb.xsize);
  r.y0 = clamp_to(y, 0, zb.ysize);
  r.x1 = clamp_to(x + c.scissor_box[2], 0, zb.xsize);
  r.y1 = clamp_to(y + c.scissor_box[3], 0, zb.ysize);
  return r;
}

void clear_rect(ZBuffer &zb, const DrawRect &rect, bool depth, bool colour, int r, int g, int b, uint16_t depth_word) {
  if (rect.empty()) return;
  const uint32_t pixel = static_cast<uint32_t>((r & 0xFF0000) | ((g >> 8) & 0xFF00) | ((b >> 16) & 0xFF));
  const size_t width = static_cast<size_t>(rect.x1 - rect.x0);
  for (int y = rect.y0; y < rect.y1; y++) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(zb.xsize) + static_cast<size_t>(rect.x0);
    if (depth) std::fill_n(zb.zbuf + at, width, depth_word);
    if (colour) std::fill_n(zb.pbuf + at, width, pixel);
  }
}

DrawScope::DrawScope()
    : zb_(*gl_ctx.zb),
      depth_test_(zb_.depth_test),
      depth_write_(zb_.depth_write),
      depth_func_(zb_.depth_func),
      draws_(true) {
  const GLContext &c = gl_ctx;
  if (depth_test_ && c.depth_func == GL_NEVER) draws_ = false;
  if (c.scissor_test && drawing_rect(c).empty()) draws_ = false;
  if (opengl_conventions()) {
    zb_.depth_func = buffer_order(c.depth_func);
    // The converters read the switches' low byte (flag_byte): so does this.
    if (!flag_byte(depth_test_)) zb_.depth_write = 0;
  } else if (c.depth_func == GL_ALWAYS) {
    zb_.depth_test = 0;
  }
}

DrawScope::~DrawScope() {
  zb_.depth_test = depth_test_;
  zb_.depth_write = depth_write_;
  zb_.depth_func = depth_func_;
}

}  // namespace mbc

extern "C" {

void glDepthFunc(GLenum func) { mbc::Record<OP_DepthFunc>().func(static_cast<int32_t>(func)).send(); }

// Any of the eight functions is kept (and reported by queries); other
// values change nothing.  OpenGL's conventions draw all eight as asked.
void glopDepthFunc(GLParam *p) {
  const int f = View<OP_DepthFunc>(p).func();
  if (!is_depth_func(f)) {
    mbc::set_error(GL_INVALID_ENUM);
    return;
  }
  if (kept_as_rule(f) && !mbc::opengl_conventions()) {
    mbc::warn_once(depth_func_warned,
                   "glDepthFunc: only GL_LESS, GL_LEQUAL, GL_ALWAYS and GL_NEVER are drawn as asked; 0x%X draws as "
                   "GL_LEQUAL\n",
                   static_cast<unsigned>(f));
  }
  gl_ctx.depth_func = f;
}

// A negative size changes nothing.  Under OpenGL's conventions y counts
// rows from the bottom of the frame (drawing_rect turns it into rows).
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (width < 0 || height < 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  mbc::Record<OP_Scissor>().x(x).y(y).width(width).height(height).send();
}

void glopScissor(GLParam *p) {
  const View<OP_Scissor> r{p};
  if (r.width() < 0 || r.height() < 0) return;
  int *box = gl_ctx.scissor_box;
  box[0] = r.x();
  box[1] = r.y();
  box[2] = r.width();
  box[3] = r.height();
}

}  // extern "C"
