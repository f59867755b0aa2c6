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
#include <cmath>
#include <cstring>

#include "command/record.h"
#include "context/runtime.h"
#include "pixel/window_rows.h"
#include "private.h"
#include "raster/fragment.h"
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

// Values each glFog name takes: four for the colour, one for the rest.
int fog_value_count(GLenum pname) { return pname == GL_FOG_COLOR ? 4 : 1; }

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

float fog_factor(int mode, float density, float start, float end, float z) {
  float f = 1.0f;
  switch (mode) {
    case GL_LINEAR:
      f = end == start ? 1.0f : (end - z) / (end - start);
      break;
    case GL_EXP:
      f = std::exp(-density * z);
      break;
    default: {
      const float dz = density * z;
      f = std::exp(-dz * dz);
      break;
    }
  }
  return clamp01(f);
}

bool takes_fragment_ops(const GLContext &c) {
  const ZBuffer &zb = *c.zb;
  return c.alpha_test_enabled || c.fog_enabled || c.logic_op_enabled || c.stencil_test ||
         !(c.color_mask[0] && c.color_mask[1] && c.color_mask[2]) ||
         (zb.enable_blend && opengl_conventions() && !own_blend_multiplies(zb.sfactor, zb.dfactor, zb.blendeq));
}

// The inverse of a projection, kept for the next call: the triangles of a
// fogged object share one, and inverting it for each took an eighth of a
// scene of small fogged triangles.  (One context, one thread.)
const M4 &inverse_projection(const M4 &projection) {
  static M4 last, inverse;
  static bool known = false;
  if (!known || std::memcmp(&last, &projection, sizeof last) != 0) {
    last = projection;
    M4 p = projection;
    gl_M4_Inv(&inverse, &p);
    known = true;
  }
  return inverse;
}

// The logic operation replaces blending while it is on.
FragmentOps fragment_ops(const GLContext &c) {
  const ZBuffer &zb = *c.zb;
  FragmentOps ops{};
  ops.alpha = AlphaTest::of(c.alpha_test_enabled != 0, c.alpha_func, c.alpha_ref);
  const auto channel = [](float v) { return static_cast<uint32_t>(unit_fixed(v)) >> 16; };
  ops.fog = {channel(c.fog_color.v[0]), channel(c.fog_color.v[1]), channel(c.fog_color.v[2])};
  ops.fogged = c.fog_enabled != 0;
  ops.fog_mode = c.fog_mode;
  ops.fog_density = c.fog_density;
  ops.fog_start = c.fog_start;
  ops.fog_end = c.fog_end;
  if (ops.fogged) {
    // Eye coordinates are the inverse projection of clip coordinates, also
    // at the corners the clipper made, whose eye coordinates it never set.
    const M4 &inverse = inverse_projection(*c.matrix_stack_ptr[1]);
    for (int k = 0; k < 4; k++) {
      ops.eye_z[k] = inverse.m[2][k];
      ops.eye_w[k] = inverse.m[3][k];
    }
  }
  ops.blend = c.logic_op_enabled || !zb.enable_blend ? BlendKind::kNone
              : opengl_conventions()                 ? BlendKind::kMultiplying
                                                     : BlendKind::kOwn;
  ops.multiplying = MultiplyingBlend::of(zb.sfactor, zb.dfactor, zb.blendeq);
  ops.write = PixelWrite::of(c.logic_op_enabled != 0, c.logic_op,
                             colour_write_mask(c.color_mask[0], c.color_mask[1], c.color_mask[2]));
  if (c.stencil_test) ops.stencil = stencil_test(c);
  return ops;
}

// Without a buffer (out of memory) fragments pass as if there were no test.
StencilTest stencil_test(const GLContext &c) {
  const ZBuffer &zb = *c.zb;
  StencilTest t = StencilTest::of(c.stencil_func, static_cast<uint32_t>(c.stencil_ref),
                                  static_cast<uint32_t>(c.stencil_value_mask), c.stencil_fail, c.stencil_depth_fail,
                                  c.stencil_depth_pass, static_cast<uint32_t>(c.stencil_writemask));
  t.bytes = for_frame(runtime.stencil, zb, "GL_STENCIL_TEST: out of memory for the stencil buffer");
  t.depths = zb.zbuf;
  t.depth_never = flag_byte(zb.depth_test) && c.depth_func == GL_NEVER;
  return t;
}

// The fog factor comes from the eye distance |z_eye / w_eye| at each vertex.
void set_fragment_attributes(const FragmentOps &ops, GLVertex &v) {
  v.alpha = unit_fixed(v.color.v[3]);
  float f = 1.0f;
  if (ops.fogged) {
    const auto dot = [&](const float(&row)[4]) {
      double d = 0;
      for (int k = 0; k < 4; k++) d += static_cast<double>(row[k]) * v.pc.v[k];
      return d;
    };
    const double z = dot(ops.eye_z), w = dot(ops.eye_w);
    f = fog_factor(ops.fog_mode, ops.fog_density, ops.fog_start, ops.fog_end, std::fabs(narrow(w != 0 ? z / w : z)));
  }
  v.fog = unit_fixed(f);
}

void set_fragment_attributes(const FragmentOps &ops, GLVertex *const (&v)[3]) {
  for (GLVertex *p : v) set_fragment_attributes(ops, *p);
}

DrawScope::DrawScope(bool triangles)
    : zb_(*gl_ctx.zb),
      depth_test_(zb_.depth_test),
      depth_write_(zb_.depth_write),
      depth_func_(zb_.depth_func),
      draws_(true) {
  const GLContext &c = gl_ctx;
  if (depth_test_ && c.depth_func == GL_NEVER) {
    // The stencilled fillers test every fragment and pass none
    // (StencilTest::depth_never); anything else meets GL_NEVER and draws
    // nothing.
    if (triangles && c.stencil_test)
      zb_.depth_func = GL_NEVER;
    else
      draws_ = false;
  }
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

// --- The fragment operations ------------------------------------------------------

void glAlphaFunc(GLenum func, GLclampf ref) {
  mbc::Record<OP_AlphaFunc>().func(static_cast<int32_t>(func)).ref(ref).send();
}

// The reference is kept clamped to 0..1, as queries report it.
void glopAlphaFunc(GLParam *p) {
  const View<OP_AlphaFunc> r{p};
  if (!is_depth_func(r.func())) return mbc::set_error(GL_INVALID_ENUM);
  gl_ctx.alpha_func = r.func();
  gl_ctx.alpha_ref = mbc::clamp01(r.ref());
}

void glFogfv(GLenum pname, const GLfloat *params) {
  mbc::Record<OP_Fog> r;
  r.pname(static_cast<int32_t>(pname));
  for (int k = 0; k < fog_value_count(pname); k++) r.v(k, params[k]);
  r.send();
}

// The single-value forms refuse the colour, which has four.
void glFogf(GLenum pname, GLfloat param) {
  if (fog_value_count(pname) > 1) return mbc::set_error(GL_INVALID_ENUM);
  glFogfv(pname, &param);
}

// Integer colours map the whole range onto 0..1; the other values convert
// as they are.
void glFogiv(GLenum pname, const GLint *params) {
  GLfloat v[4] = {};
  for (int k = 0; k < fog_value_count(pname); k++) {
    v[k] = pname == GL_FOG_COLOR ? static_cast<float>((2.0 * params[k] + 1.0) / 4294967295.0)
                                 : static_cast<float>(params[k]);
  }
  glFogfv(pname, v);
}

void glFogi(GLenum pname, GLint param) {
  if (fog_value_count(pname) > 1) return mbc::set_error(GL_INVALID_ENUM);
  glFogiv(pname, &param);
}

// GL_FOG_INDEX is accepted and changes nothing: there is no colour index mode.
void glopFog(GLParam *p) {
  const View<OP_Fog> r{p};
  GLContext &c = gl_ctx;
  const float v = r.v(0);
  switch (r.pname()) {
    case GL_FOG_MODE: {
      const int mode = mbc::trunc_to(v);
      if (mode != GL_LINEAR && mode != GL_EXP && mode != GL_EXP2) return mbc::set_error(GL_INVALID_ENUM);
      c.fog_mode = mode;
      return;
    }
    case GL_FOG_DENSITY:
      if (v < 0) return mbc::set_error(GL_INVALID_VALUE);
      c.fog_density = v;
      return;
    case GL_FOG_START:
      c.fog_start = v;
      return;
    case GL_FOG_END:
      c.fog_end = v;
      return;
    case GL_FOG_COLOR:
      for (int k = 0; k < 4; k++) c.fog_color.v[k] = mbc::clamp01(r.v(k));
      return;
    case GL_FOG_INDEX:
      return;
    default:
      return mbc::set_error(GL_INVALID_ENUM);
  }
}

void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  mbc::Record<OP_ColorMask>().red(red != 0).green(green != 0).blue(blue != 0).alpha(alpha != 0).send();
}

// The frame has no alpha: the alpha switch is only kept.
void glopColorMask(GLParam *p) {
  const View<OP_ColorMask> r{p};
  int *m = gl_ctx.color_mask;
  m[0] = r.red() != 0;
  m[1] = r.green() != 0;
  m[2] = r.blue() != 0;
  m[3] = r.alpha() != 0;
}

void glLogicOp(GLenum opcode) { mbc::Record<OP_LogicOp>().op(static_cast<int32_t>(opcode)).send(); }

void glopLogicOp(GLParam *p) {
  const int op = View<OP_LogicOp>(p).op();
  if (op < GL_CLEAR || op > GL_SET) return mbc::set_error(GL_INVALID_ENUM);
  gl_ctx.logic_op = op;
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
