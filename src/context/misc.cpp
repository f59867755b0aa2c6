// The state operations: viewport, enable and disable, shading, culling,
// polygon modes and offset, blending, point size, draw and read buffers,
// glGetError, glFlush and glFinish.  The entry points that accept a call and
// do nothing are the tables of ignored.cpp.
#include <algorithm>

#include "command/record.h"
#include "context/runtime.h"
#include "context/state_table.h"
#include "geometry/eval.h"
#include "geometry/vertex_stage.h"
#include "pixel/window_rows.h"
#include "private.h"

using mbc::View;

// Window depth d (0 near .. 1 far, after glDepthRange) becomes
// (1 - d) x span + 8192 in the 14-fraction-bit depth: larger is nearer, and
// the 8192 rounds the depth value to nearest.  The native span is 2^30, so
// the near plane reaches 2^30 + 8192 (depth value 0x10000, which the buffer
// stores as 0); OpenGL's is 65535 x 2^14, so window depth d is stored as
// (1 - d) x 65535 rounded, and the near plane is the word 0xFFFF.  The
// negative y scale puts clip-space y = +1 on the top row of the viewport,
// whose frame row top_row gives.
void gl_set_viewport_transform(GLViewport *v) {
  const GLContext &c = gl_ctx;
  const double xh = (v->xsize - 0.5) * 0.5;
  const double yh = (v->ysize - 0.5) * 0.5;
  const double span = mbc::opengl_conventions() ? 65535.0 * 16384.0 : 1073741824.0;
  const double n = c.depth_range[0], f = c.depth_range[1];
  v->scale.v[0] = static_cast<float>(xh);
  v->scale.v[1] = static_cast<float>(-yh);
  v->scale.v[2] = static_cast<float>(-(f - n) * 0.5 * span);
  v->trans.v[0] = static_cast<float>(v->xmin + xh);
  v->trans.v[1] = static_cast<float>(static_cast<double>(mbc::top_row(v->ymin, v->ysize, c.zb->ysize)) + yh);
  v->trans.v[2] = static_cast<float>((1.0 - (n + f) * 0.5) * span + 8192.0);
}

namespace {

// The extent x + size, wrapping instead of overflowing for absurd arguments;
// only the resize callback sees it.
int extent(int origin, int size) {
  return static_cast<int>(static_cast<uint32_t>(origin) + static_cast<uint32_t>(size));
}

mbc::WarnOnce capability_warned[std::size(mbc::unsupported_capabilities)];

}  // namespace

extern "C" {

// The callback is asked for the new extent before the size is checked; what
// it leaves in the two ints is not read.  Natively a size of 0 or less ends
// the process; under OpenGL's conventions a negative size is an error that
// changes nothing and an empty viewport draws nothing (viewport_empty).
void glopViewport(GLParam *p) {
  const View<OP_Viewport> r{p};
  GLContext &c = gl_ctx;
  const int x = r.x(), y = r.y(), width = r.width(), height = r.height();
  const bool opengl = mbc::opengl_conventions();
  if (width < 0 || height < 0) mbc::set_error(GL_INVALID_VALUE);
  if (opengl && (width < 0 || height < 0)) return;
  GLViewport &v = c.viewport;
  if (x == v.xmin && y == v.ymin && width == v.xsize && height == v.ysize) return;

  if (c.gl_resize_viewport) {
    int xsize = extent(x, width);
    int ysize = extent(y, height);
    if (c.gl_resize_viewport(&xsize, &ysize) != 0) {
      if (!opengl) gl_fatal_error("glViewport: error while resizing display");
      mbc::set_error(GL_INVALID_VALUE);
      return;
    }
  }
  if ((width <= 0 || height <= 0) && !opengl) gl_fatal_error("glViewport: size too small");

  v.xmin = x;
  v.ymin = y;
  v.xsize = width;
  v.ysize = height;
  gl_set_viewport_transform(&v);
}

void glDepthRange(GLclampd znear, GLclampd zfar) {
  mbc::Record<OP_DepthRange>().znear(mbc::narrow(znear)).zfar(mbc::narrow(zfar)).send();
}

// Both ends are clamped to 0..1 (NaN counts as 0) as OpenGL clamps them.
void glopDepthRange(GLParam *p) {
  const View<OP_DepthRange> r{p};
  GLContext &c = gl_ctx;
  c.depth_range[0] = mbc::clamp01(r.znear());
  c.depth_range[1] = mbc::clamp01(r.zfar());
  gl_set_viewport_transform(&c.viewport);
}

// A capability the library has is a row of the state table; one it lacks
// warns once, so that a program enabling it every frame hears of it once.
void glopEnableDisable(GLParam *p) {
  const View<OP_EnableDisable> r{p};
  GLContext &c = gl_ctx;
  const auto cap = static_cast<GLenum>(r.cap());
  const double on[4] = {static_cast<double>(r.enable())};
  if (mbc::set_eval_capability(cap, on[0] != 0.0)) return;
  if (const mbc::StateRow *row = mbc::capability_row(cap)) {
    mbc::write_place(row->at, c, *c.zb, static_cast<int>(cap - row->name), on);
    if (row->changed) row->changed(c);
    return;
  }
  for (GLenum known : mbc::silent_capabilities)
    if (known == cap) return;
  for (size_t k = 0; k < std::size(mbc::unsupported_capabilities); k++) {
    if (mbc::unsupported_capabilities[k] != cap) continue;
    mbc::warn_once(capability_warned[k], "glEnableDisable: 0x%X not supported.\n", static_cast<unsigned>(cap));
    return;
  }
  mbc::set_error(GL_INVALID_ENUM);
  mbc_warning("glEnableDisable: 0x%X not supported.\n", static_cast<unsigned>(cap));
}

}  // extern "C"

namespace {

bool is_face(int face) { return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK; }

// The factors OpenGL takes as a source (source) or as a destination factor.
bool blend_factor(int f, bool source) {
  switch (f) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
      return true;
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA_SATURATE:
      return source;
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
      return !source;
    default:
      return false;
  }
}

}  // namespace

extern "C" {

void glopShadeModel(GLParam *p) {
  const View<OP_ShadeModel> r{p};
  GLContext &c = gl_ctx;
  c.current_shade_model = r.mode();
}

void glopCullFace(GLParam *p) {
  const View<OP_CullFace> r{p};
  GLContext &c = gl_ctx;
  if (!is_face(r.mode()) && mbc::refuse(GL_INVALID_ENUM)) return;
  c.current_cull_face = r.mode();
}

// 0: counter-clockwise faces are front-facing; 1: clockwise.
void glopFrontFace(GLParam *p) {
  const View<OP_FrontFace> r{p};
  GLContext &c = gl_ctx;
  c.current_front_face = r.clockwise();
}

void glopPolygonMode(GLParam *p) {
  const View<OP_PolygonMode> r{p};
  GLContext &c = gl_ctx;
  const int mode = r.mode();
  const bool known_mode = mode == GL_POINT || mode == GL_LINE || mode == GL_FILL;
  if ((!known_mode || !is_face(r.face())) && mbc::refuse(GL_INVALID_ENUM)) return;
  switch (r.face()) {
    case GL_FRONT:
      c.polygon_mode_front = mode;
      break;
    case GL_BACK:
      c.polygon_mode_back = mode;
      break;
    case GL_FRONT_AND_BACK:
      c.polygon_mode_front = mode;
      c.polygon_mode_back = mode;
      break;
    default:
      break;
  }
}

void glopPolygonOffset(GLParam *p) {
  const View<OP_PolygonOffset> r{p};
  GLContext &c = gl_ctx;
  c.offset_factor = r.factor();
  c.offset_units = r.units();
}

void glopBlendFunc(GLParam *p) {
  const View<OP_BlendFunc> r{p};
  GLContext &c = gl_ctx;
  if ((!blend_factor(r.sfactor(), true) || !blend_factor(r.dfactor(), false)) && mbc::refuse(GL_INVALID_ENUM)) return;
  c.zb->sfactor = r.sfactor();
  c.zb->dfactor = r.dfactor();
}

void glopBlendEquation(GLParam *p) {
  const View<OP_BlendEquation> r{p};
  GLContext &c = gl_ctx;
  const int m = r.mode();
  if (m != GL_FUNC_ADD && m != GL_FUNC_SUBTRACT && m != GL_FUNC_REVERSE_SUBTRACT && mbc::refuse(GL_INVALID_ENUM))
    return;
  c.zb->blendeq = m;
}

void glLineWidth(GLfloat width) { mbc::Record<OP_LineWidth>().width(width).send(); }

void glopLineWidth(GLParam *p) {
  const float w = View<OP_LineWidth>(p).width();
  if (!(w > 0.0f)) return mbc::set_error(GL_INVALID_VALUE);
  gl_ctx.line_width = w;
}

// The factor is clamped to 1 .. 256, as OpenGL does.
void glLineStipple(GLint factor, GLushort pattern) {
  mbc::Record<OP_LineStipple>().factor(std::clamp(factor, 1, 256)).pattern(pattern).send();
}

void glopLineStipple(GLParam *p) {
  const View<OP_LineStipple> r{p};
  gl_ctx.line_stipple_factor = std::clamp(r.factor(), 1, 256);
  gl_ctx.line_stipple_pattern = r.pattern() & 0xFFFF;
}

void glopPointSize(GLParam *p) {
  const View<OP_PointSize> r{p};
  GLContext &c = gl_ctx;
  if (!(r.size() > 0.0f) && mbc::refuse(GL_INVALID_VALUE)) return;
  c.zb->pointsize = r.size();
}

// Drawing always goes to the one frame buffer; the names are only recorded,
// and only outside glBegin.
void glDrawBuffer(GLenum mode) {
  if (mbc::no_context()) return;
  GLContext &c = gl_ctx;
  if ((mode == GL_FRONT || mode == GL_NONE) && !c.in_begin) c.drawbuffer = static_cast<int>(mode);
}

void glReadBuffer(GLenum mode) {
  if (mbc::no_context()) return;
  GLContext &c = gl_ctx;
  if ((mode == GL_FRONT || mode == GL_NONE) && !c.in_begin) c.readbuffer = static_cast<int>(mode);
}

// Answers the first error since the last call and clears it.
GLenum glGetError(void) {
  const GLenum code = mbc::runtime.error;
  mbc::runtime.error = GL_NO_ERROR;
  return code;
}
void glFlush(void) { mbc::flush_vertices(); }
void glFinish(void) { mbc::flush_vertices(); }

}  // extern "C"
