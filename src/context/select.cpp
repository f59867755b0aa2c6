// Selection and feedback.
//
// In either mode the drawing routines hand each primitive here before it
// is clipped (mbc::recording, checked once per primitive).  It is clipped
// against the six planes of the view volume only, in clip coordinates,
// with every attribute carried along: the frame-buffer planes that the
// drawing path adds while the viewport reaches beyond the frame are about
// where pixels may land, and nothing lands here.  A clipped triangle stays
// one polygon of up to nine corners, so feedback reports the polygon as
// clipped and a hit takes its depths from the clipped corners.
//
// Window coordinates are those the drawing path uses: x and y through the
// viewport transform, not rounded; y from the top of the frame under the
// library's own conventions and from the bottom under OpenGL's.  Depth is
// taken from z / w of the clip coordinates, (z / w + 1) / 2 under the
// default depth range, not from the frame's 16-bit fixed point: a hit's
// depth is that value times 2^32 - 1, rounded.
//
// The caller owns both buffers; they are kept as pointers and never written
// past the size given with them.
#include "context/select.h"

#include <algorithm>
#include <cmath>

#include "command/record.h"
#include "context/runtime.h"
#include "geometry/clip.h"
#include "geometry/vertex_stage.h"
#include "pixel/window_rows.h"

using mbc::View;

namespace {

// The library's own conventions have always answered 16 names.
int name_stack_limit() { return mbc::opengl_conventions() ? mbc::max_names : 16; }

constinit mbc::RenderMode &state = mbc::runtime.render_mode;

// A corner of a primitive in clip coordinates with what feedback reports of
// it; edge is the flag of the edge that starts at it.
struct Corner {
  V4 pc, colour, tex;
  int edge;
};

Corner corner(const GLVertex &v) { return {v.pc, v.color, v.tex_coord, v.edge_flag}; }

V4 mix(const V4 &a, const V4 &b, float t) {
  V4 r;
  for (int i = 0; i < 4; i++) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
  return r;
}

Corner mix(const Corner &a, const Corner &b, float t) {
  return {mix(a.pc, b.pc, t), mix(a.colour, b.colour, t), mix(a.tex, b.tex, t), a.edge};
}

// Signed distance (times w) inside view-volume plane `bit`: bits 0 to 5
// bound x, y, z from below and above as gl_clipcode numbers them.
float inside_by(const V4 &pc, int bit) {
  const float d = pc.v[bit >> 1], w = pc.v[3];
  return (bit & 1) ? w - d : d + w;
}

bool finite_corners(std::initializer_list<const GLVertex *> vs) {
  return std::all_of(vs.begin(), vs.end(), [](const GLVertex *v) { return gl_finite_point(v->pc); });
}

int view_code(const GLVertex &v) {
  const V4 &p = v.pc;
  return gl_clipcode(p.v[0], p.v[1], p.v[2], p.v[3]);
}

// Clips the convex polygon poly[0 .. n-1] against the planes whose bits are
// set, one plane at a time; returns the corners left.  A new edge along a
// plane gets the edge flag 1, as the drawing path's clipping gives it.
constexpr int kMaxCorners = 32;
int clip_polygon(Corner *poly, int n, int planes) {
  Corner out[kMaxCorners];
  for (int bit = 0; bit < 6 && n > 0; bit++) {
    if (!(planes >> bit & 1)) continue;
    int m = 0;
    for (int i = 0; i < n && m + 2 <= kMaxCorners; i++) {
      const Corner &prev = poly[(i + n - 1) % n], &cur = poly[i];
      const float dp = inside_by(prev.pc, bit), dc = inside_by(cur.pc, bit);
      if (dc >= 0) {
        if (dp < 0) out[m++] = mix(prev, cur, dp / (dp - dc));
        out[m++] = cur;
      } else if (dp >= 0) {
        out[m] = mix(prev, cur, dp / (dp - dc));
        out[m++].edge = 1;
      }
    }
    std::copy(out, out + m, poly);
    n = m;
  }
  return n;
}

// --- Window coordinates --------------------------------------------------

// Window depth of a normalised depth.  The depth range would act here: near
// + (far - near) * d; until the context keeps one it is 0 .. 1.
double window_depth(double z_ndc) { return (z_ndc + 1.0) * 0.5; }

struct WindowPoint {
  double x, y, z, w;
};

WindowPoint window_point(const V4 &pc) {
  const GLContext &c = gl_ctx;
  const GLViewport &vp = c.viewport;
  const double inv_w = 1.0 / pc.v[3];
  const double x = pc.v[0] * inv_w * vp.scale.v[0] + vp.trans.v[0];
  const double y = pc.v[1] * inv_w * vp.scale.v[1] + vp.trans.v[1];
  return {x, mbc::window_y(y, c.zb->ysize), window_depth(pc.v[2] * inv_w), pc.v[3]};
}

// A depth 0 .. 1 as a hit record holds it; NaN counts as 0.
GLuint hit_depth(double z) {
  const double d = z > 0.0 ? std::min(z, 1.0) : 0.0;
  return static_cast<GLuint>(d * 4294967295.0 + 0.5);
}

// --- Selection -------------------------------------------------------------

void put_select(GLuint v) {
  mbc::RenderMode &s = state;
  if (s.written < s.select_size)
    s.select_buffer[s.written++] = v;
  else
    s.overflow = true;
}

void add_hit(GLuint zmin, GLuint zmax) {
  mbc::RenderMode &s = state;
  if (!s.hit) {
    s.zmin = zmin;
    s.zmax = zmax;
    s.hit = true;
    return;
  }
  s.zmin = std::min(s.zmin, zmin);
  s.zmax = std::max(s.zmax, zmax);
}

void hit_corners(const Corner *cs, int n) {
  for (int i = 0; i < n; i++) {
    const GLuint z = hit_depth(window_point(cs[i].pc).z);
    add_hit(z, z);
  }
}

// Writes the pending hit record, as much of it as fits.
void write_hit_record() {
  mbc::RenderMode &s = state;
  if (!s.hit) return;
  put_select(static_cast<GLuint>(s.depth));
  put_select(s.zmin);
  put_select(s.zmax);
  for (int i = 0; i < s.depth; i++) put_select(s.names[i]);
  s.hit_records++;
  s.hit = false;
}

// --- Feedback --------------------------------------------------------------

void put_feedback(double v) {
  mbc::RenderMode &s = state;
  if (s.written < s.feedback_size)
    s.feedback_buffer[s.written++] = mbc::narrow(v);
  else
    s.overflow = true;
}

void put_token(GLenum token) { put_feedback(static_cast<double>(token)); }

void put_values(const WindowPoint &w, const V4 &colour, const V4 &tex) {
  const GLenum type = state.feedback_type;
  put_feedback(w.x);
  put_feedback(w.y);
  if (type != GL_2D) put_feedback(w.z);
  if (type == GL_4D_COLOR_TEXTURE) put_feedback(w.w);
  if (type == GL_2D || type == GL_3D) return;
  for (int i = 0; i < 4; i++) put_feedback(mbc::clamp01(colour.v[i]));
  if (type == GL_3D_COLOR) return;
  for (int i = 0; i < 4; i++) put_feedback(tex.v[i]);
}

void put_corner(const Corner &v) { put_values(window_point(v.pc), v.colour, v.tex); }

void put_segment(const Corner &a, const Corner &b) {
  put_token(state.line_reset ? GL_LINE_RESET_TOKEN : GL_LINE_TOKEN);
  state.line_reset = false;
  put_corner(a);
  put_corner(b);
}

// --- Primitives ------------------------------------------------------------

void record_points(const Corner *cs, int n) {
  if (state.mode == GL_SELECT) return hit_corners(cs, n);
  for (int i = 0; i < n; i++) {
    put_token(GL_POINT_TOKEN);
    put_corner(cs[i]);
  }
}

// A polygon as its polygon mode draws it: filled, its flagged edges, or the
// corners that start a flagged edge.
void record_polygon(const Corner *cs, int n, int polygon_mode) {
  const bool select = state.mode == GL_SELECT;
  if (polygon_mode == GL_POINT) {
    for (int i = 0; i < n; i++) {
      if (cs[i].edge) record_points(&cs[i], 1);
    }
    return;
  }
  if (polygon_mode == GL_LINE) {
    state.line_reset = true;
    for (int i = 0; i < n; i++) {
      if (!cs[i].edge) continue;
      const Corner &next = cs[(i + 1) % n];
      if (select) {
        hit_corners(&cs[i], 1);
        hit_corners(&next, 1);
      } else {
        put_segment(cs[i], next);
      }
    }
    return;
  }
  if (select) return hit_corners(cs, n);
  put_token(GL_POLYGON_TOKEN);
  put_feedback(n);
  for (int i = 0; i < n; i++) put_corner(cs[i]);
}

// Twice the signed area in normalised device coordinates: positive when
// the corners turn counter-clockwise, under both conventions.
double ndc_area(const Corner *cs, int n) {
  double area = 0;
  for (int i = 0; i < n; i++) {
    const V4 &p = cs[i].pc, &q = cs[(i + 1) % n].pc;
    const double px = p.v[0] / p.v[3], py = p.v[1] / p.v[3], qx = q.v[0] / q.v[3], qy = q.v[1] / q.v[3];
    area += px * qy - qx * py;
  }
  return area;
}

// The polygon mode that draws a polygon of this winding, or 0 when culling
// drops it.
bool faces_front(const Corner *cs, int n) { return (ndc_area(cs, n) > 0) == (gl_ctx.current_front_face == 0); }

int face_mode(const Corner *cs, int n) {
  const GLContext &c = gl_ctx;
  const bool front = faces_front(cs, n);
  if (c.cull_face_enabled) {
    if (c.current_cull_face == GL_FRONT_AND_BACK) return 0;
    if ((c.current_cull_face == GL_BACK) != front) return 0;
  }
  return front ? c.polygon_mode_front : c.polygon_mode_back;
}

// Outside a context the entry points that act at once do nothing.
bool may_act() {
  if (mbc::no_context()) return false;
  if (!gl_ctx.in_begin) return true;
  mbc::set_error(GL_INVALID_OPERATION);
  return false;
}

// Leaves the current mode: what glRenderMode answers for it.
GLint leave_mode() {
  mbc::RenderMode &s = state;
  GLint result = 0;
  if (s.mode == GL_SELECT) {
    write_hit_record();
    result = s.overflow ? -1 : s.hit_records;
  } else if (s.mode == GL_FEEDBACK) {
    result = s.overflow ? -1 : s.written;
  }
  s.mode = GL_RENDER;
  s.written = 0;
  s.overflow = false;
  s.hit_records = 0;
  s.hit = false;
  s.depth = 0;
  return result;
}

// Name-stack commands act only in selection mode, after the pending hit
// record is written.
bool selecting() { return state.mode == GL_SELECT; }

}  // namespace

namespace mbc {

// The three are also reached through the exported triangle routines, in any
// render mode: in GL_RENDER they record nothing.
void record_point(const GLVertex &v) {
  if (!recording() || view_code(v) != 0) return;
  const Corner c = corner(v);
  record_points(&c, 1);
}

void record_line(const GLVertex &a, const GLVertex &b) {
  if (!recording()) return;
  const int ca = view_code(a), cb = view_code(b);
  if ((ca & cb) != 0 || !finite_corners({&a, &b})) return;
  Corner ends[2] = {corner(a), corner(b)};
  if (ca | cb) {
    float t0 = 0, t1 = 1;
    for (int bit = 0; bit < 6; bit++) {
      const float da = inside_by(a.pc, bit), db = inside_by(b.pc, bit);
      if (da < 0 && db < 0) return;
      if (da < 0) t0 = std::max(t0, da / (da - db));
      if (db < 0) t1 = std::min(t1, da / (da - db));
    }
    if (t0 > t1) return;
    ends[0] = mix(corner(a), corner(b), t0);
    ends[1] = mix(corner(a), corner(b), t1);
  }
  if (state.mode == GL_SELECT) return hit_corners(ends, 2);
  if (gl_ctx.begin_type == GL_LINES) state.line_reset = true;
  put_segment(ends[0], ends[1]);
}

void record_triangle(const GLVertex &a, const GLVertex &b, const GLVertex &c) {
  if (!recording()) return;
  const int ca = view_code(a), cb = view_code(b), cc = view_code(c);
  if ((ca & cb & cc) != 0 || !finite_corners({&a, &b, &c})) return;
  Corner poly[kMaxCorners] = {corner(a), corner(b), corner(c)};
  int n = clip_polygon(poly, 3, ca | cb | cc);
  if (n < 3) return;
  const int mode = face_mode(poly, n);
  if (!mode) return;
  // A back face under OpenGL's two-sided lighting reports its back colours:
  // the same clipping over them gives the same corners.
  const GLContext &ctx = gl_ctx;
  if (mbc::opengl_conventions() && ctx.lighting_enabled && ctx.light_model_two_side && !faces_front(poly, n)) {
    const auto back = [](const GLVertex &v) { return Corner{v.pc, v.back_color, v.tex_coord, v.edge_flag}; };
    poly[0] = back(a), poly[1] = back(b), poly[2] = back(c);
    n = clip_polygon(poly, 3, ca | cb | cc);
  }
  record_polygon(poly, n, mode);
}

void record_raster_position() {
  if (state.mode == GL_SELECT) {
    const GLuint z = hit_depth(window_point(gl_ctx.rastervertex.pc).z);
    add_hit(z, z);
  }
}

// The raster position as feedback reports it: where the next image lands,
// so with the moves of the bitmaps since glRasterPos.
void record_image(GLenum token) {
  const GLContext &c = gl_ctx;
  if (state.mode != GL_FEEDBACK || !c.rasterposvalid) return;
  const V4 &pc = c.rastervertex.pc;
  WindowPoint w = window_point(pc);
  w.x = c.rasterpos.v[0];
  w.y = c.rasterpos.v[1];
  if (mbc::opengl_conventions()) w.z = c.rasterpos.v[2];
  put_token(token);
  put_values(w, c.rastervertex.color, c.rastervertex.tex_coord);
}

void begin_recorded_primitive() { state.line_reset = true; }

bool render_mode_integer(GLenum pname, GLint *params) {
  const mbc::RenderMode &s = state;
  switch (pname) {
    case GL_RENDER_MODE:
      params[0] = static_cast<GLint>(s.mode);
      return true;
    case GL_NAME_STACK_DEPTH:
      params[0] = s.depth;
      return true;
    case GL_MAX_NAME_STACK_DEPTH:
      params[0] = name_stack_limit();
      return true;
    case GL_SELECTION_BUFFER_SIZE:
      params[0] = s.select_size;
      return true;
    case GL_FEEDBACK_BUFFER_SIZE:
      params[0] = s.feedback_size;
      return true;
    case GL_FEEDBACK_BUFFER_TYPE:
      params[0] = static_cast<GLint>(s.feedback_type);
      return true;
    default:
      return false;
  }
}

bool render_mode_pointer(GLenum pname, GLvoid **params) {
  if (pname == GL_SELECTION_BUFFER_POINTER) {
    params[0] = state.select_buffer;
    return true;
  }
  if (pname == GL_FEEDBACK_BUFFER_POINTER) {
    params[0] = state.feedback_buffer;
    return true;
  }
  return false;
}

}  // namespace mbc

extern "C" {

void glopInitNames(GLParam *) {
  if (!selecting()) return;
  write_hit_record();
  state.depth = 0;
}

void glopPushName(GLParam *p) {
  const View<OP_PushName> r{p};
  if (!selecting()) return;
  if (state.depth >= name_stack_limit()) {
    mbc::set_error(GL_STACK_OVERFLOW);
    return;
  }
  write_hit_record();
  state.names[state.depth++] = static_cast<GLuint>(r.name());
}

void glopPopName(GLParam *) {
  if (!selecting()) return;
  if (state.depth == 0) {
    mbc::set_error(GL_STACK_UNDERFLOW);
    return;
  }
  write_hit_record();
  state.depth--;
}

void glopLoadName(GLParam *p) {
  const View<OP_LoadName> r{p};
  if (!selecting()) return;
  if (state.depth == 0) {
    mbc::set_error(GL_INVALID_OPERATION);
    return;
  }
  write_hit_record();
  state.names[state.depth - 1] = static_cast<GLuint>(r.name());
}

// Entering a mode answers 0; leaving selection the number of hit records,
// leaving feedback the number of values written; -1 for either when its
// buffer overflowed.
GLint glRenderMode(GLenum mode) {
  if (!may_act()) return 0;
  if (mode != GL_RENDER && mode != GL_SELECT && mode != GL_FEEDBACK) {
    mbc::set_error(GL_INVALID_ENUM);
    return 0;
  }
  if ((mode == GL_SELECT && !state.select_buffer) || (mode == GL_FEEDBACK && !state.feedback_buffer)) {
    mbc::set_error(GL_INVALID_OPERATION);
    return 0;
  }
  mbc::flush_vertices();
  const GLint result = leave_mode();
  state.mode = mode;
  return result;
}

void glSelectBuffer(GLsizei size, GLuint *buffer) {
  if (!may_act()) return;
  if (size < 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  if (state.mode == GL_SELECT) {
    mbc::set_error(GL_INVALID_OPERATION);
    return;
  }
  state.select_buffer = buffer;
  state.select_size = buffer ? size : 0;
}

void glFeedbackBuffer(GLsizei size, GLenum type, GLfloat *buffer) {
  if (!may_act()) return;
  if (type != GL_2D && type != GL_3D && type != GL_3D_COLOR && type != GL_3D_COLOR_TEXTURE &&
      type != GL_4D_COLOR_TEXTURE) {
    mbc::set_error(GL_INVALID_ENUM);
    return;
  }
  if (size < 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  if (state.mode == GL_FEEDBACK) {
    mbc::set_error(GL_INVALID_OPERATION);
    return;
  }
  state.feedback_buffer = buffer;
  state.feedback_size = buffer ? size : 0;
  state.feedback_type = type;
}

// Acts at once: a display list does not record it.
void glPassThrough(GLfloat token) {
  if (!may_act()) return;
  if (state.mode != GL_FEEDBACK) return;
  mbc::flush_vertices();
  put_token(GL_PASS_THROUGH_TOKEN);
  put_feedback(token);
}

// The lower layer's forms, for callers that clip and place primitives
// themselves: a hit with the given depths, and a feedback token with up
// to three already-transformed vertices (or the pass-through value).
void gl_add_select(unsigned int zmin, unsigned int zmax) {
  if (state.mode == GL_SELECT) add_hit(std::min(zmin, zmax), std::max(zmin, zmax));
}

void gl_add_feedback(float token, GLVertex *v1, GLVertex *v2, GLVertex *v3, float passthrough_token_value) {
  if (state.mode != GL_FEEDBACK) return;
  const auto is = [token](GLenum t) { return token == static_cast<float>(t); };
  put_feedback(token);
  if (is(GL_PASS_THROUGH_TOKEN)) {
    put_feedback(passthrough_token_value);
    return;
  }
  const int count = is(GL_POLYGON_TOKEN) ? 3 : is(GL_LINE_TOKEN) || is(GL_LINE_RESET_TOKEN) ? 2 : 1;
  if (is(GL_POLYGON_TOKEN)) put_feedback(count);
  GLVertex *vs[3] = {v1, v2, v3};
  for (int i = 0; i < count; i++) {
    if (vs[i]) put_corner(corner(*vs[i]));
  }
}

}  // extern "C"
