// From clip coordinates to window coordinates: clip codes, the viewport
// transform and the clipping of segments and triangles.  What is left is
// drawn by the primitive routines of primitive.cpp.
//
// Everything that reaches a scan converter has clip code 0.  While the
// viewport lies inside the frame buffer that means inside the view volume;
// when it reaches beyond the buffer, four more planes along the buffer's
// edges (clip bits 6 to 9) cut away what would land outside the buffers.
// The scissor box is no plane: the scan converters keep to it pixel by
// pixel, so a primitive draws inside it exactly what it draws without it.
#include "clip.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "context/runtime.h"

namespace {

// The planes in use.  Plane `bit` bounds coordinate plane_axis(bit) of a
// point by k[bit] * w: from below (d >= k w) for even bits, from above
// (d <= k w) for odd bits.  The six view-volume planes have k = -1 and +1.
// A user plane (bits kClipUserBit and up) keeps the points p with
// q . p >= 0, q being its equation in clip coordinates.
struct ClipPlanes {
  float k[kClipPlaneCount];
  V4 q[6];
  int mask;
};

bool user_plane(int bit) { return bit >= kClipUserBit; }

double dot(const V4 &q, const V4 &p) {
  double s = 0;
  for (int i = 0; i < 4; i++) s += static_cast<double>(q.v[i]) * p.v[i];
  return s;
}

// The user planes in clip coordinates: q_clip = q_eye P^-1 for the
// projection P, since a point's eye coordinates are P^-1 times its clip
// coordinates.  Recomputed only when the projection or a plane changed.
struct UserPlaneCache {
  M4 projection;
  V4 eye[6];
  V4 clip[6];
  bool valid = false;
};
UserPlaneCache user_cache;

const V4 *clip_space_user_planes(const GLContext &c) {
  UserPlaneCache &u = user_cache;
  const M4 &p = *c.matrix_stack_ptr[1];
  if (u.valid && std::memcmp(&u.projection, &p, sizeof p) == 0 && std::memcmp(u.eye, c.clip_plane, sizeof u.eye) == 0)
    return u.clip;
  u.projection = p;
  std::memcpy(u.eye, c.clip_plane, sizeof u.eye);
  M4 inv, work = p;
  if (Matrix_Inv(&inv.m[0][0], &work.m[0][0], 4) != 0) gl_M4_Id(&inv);  // a singular projection draws nothing anyway
  for (int k = 0; k < 6; k++) {
    for (int j = 0; j < 4; j++) {
      double s = 0;
      for (int i = 0; i < 4; i++) s += static_cast<double>(u.eye[k].v[i]) * inv.m[i][j];
      u.clip[k].v[j] = mbc::narrow(s);
    }
  }
  u.valid = true;
  return u.clip;
}

int plane_axis(int bit) { return bit < kClipViewBits ? bit >> 1 : (bit - kClipViewBits) >> 1; }
bool plane_is_max(int bit) { return (bit & 1) != 0; }

bool viewport_inside(const GLContext &c) {
  const GLViewport &v = c.viewport;
  const int64_t x0 = v.xmin, y0 = v.ymin;
  return x0 >= 0 && y0 >= 0 && x0 + v.xsize <= c.zb->xsize && y0 + v.ysize <= c.zb->ysize;
}

// A frame edge at window coordinate e lies at normalised coordinate
// (e - trans) / scale.  Truncation toward zero keeps a point a hair beyond
// column 0 or row 0 on it; the far edges are half a pixel inside the last
// column and row, as the viewport's own edges are, so a point a hair beyond
// them still truncates onto the frame.
ClipPlanes clip_planes() {
  const GLContext &c = gl_ctx;
  ClipPlanes p;
  for (int bit = 0; bit < kClipPlaneCount; bit++) p.k[bit] = plane_is_max(bit) ? 1.0f : -1.0f;
  p.mask = kClipViewMask;
  if (c.clip_planes_enabled) {
    const V4 *q = clip_space_user_planes(c);
    for (int k = 0; k < 6; k++) {
      if (!(c.clip_planes_enabled >> k & 1)) continue;
      p.q[k] = q[k];
      p.mask |= 1 << (kClipUserBit + k);
    }
  }
  if (viewport_inside(c)) return p;

  const double sx = c.viewport.scale.v[0], tx = c.viewport.trans.v[0];
  const double sy = c.viewport.scale.v[1], ty = c.viewport.trans.v[1];
  const double last_x = c.zb->xsize - 0.5, last_y = c.zb->ysize - 0.5;
  // The y scale is negative: the top row bounds y from above, the bottom row from below.
  const double k[4] = {-tx / sx, (last_x - tx) / sx, (last_y - ty) / sy, -ty / sy};
  for (int e = 0; e < 4; e++) {
    const int bit = kClipViewBits + e;
    const bool cuts = plane_is_max(bit) ? k[e] < 1.0 : k[e] > -1.0;
    if (!cuts) continue;
    p.k[bit] = mbc::narrow(k[e]);
    p.mask |= 1 << bit;
  }
  return p;
}

// A point the viewport transform can map: finite, and w far enough from 0
// that 1/w is finite.
bool mappable(const V4 &pc) { return gl_finite_point(pc) && std::fabs(pc.v[3]) >= FLT_MIN; }

// w widened by 1.00001 (a double factor, rounded back to single precision),
// so that points on a plane, or rounded a hair beyond it, count as inside.
float widened_w(float w) { return mbc::narrow(static_cast<double>(w) * 1.00001); }

// A frame plane's k can have either sign, so its tolerance is not a widened
// w but a margin of 0.00001 |w| on the outer side of d - k w = 0: a point
// that clipping has set onto the plane is always inside it.
int clip_code(const V4 &pc, const ClipPlanes &p) {
  int code = gl_clipcode(pc.v[0], pc.v[1], pc.v[2], pc.v[3]);
  if (p.mask == kClipViewMask) return code;
  if (!mappable(pc)) return p.mask;
  const float w = pc.v[3], margin = 0.00001f * std::fabs(w);
  for (int bit = kClipViewBits; bit < kClipPlaneCount; bit++) {
    if (!(p.mask >> bit & 1)) continue;
    if (user_plane(bit)) {
      // The same relative margin: points clipping set onto the plane count as inside.
      const V4 &q = p.q[bit - kClipUserBit];
      double size = 0;
      for (int i = 0; i < 4; i++) size += std::fabs(static_cast<double>(q.v[i]) * pc.v[i]);
      if (dot(q, pc) < -0.00001 * size) code |= 1 << bit;
      continue;
    }
    const float beyond = pc.v[plane_axis(bit)] - p.k[bit] * w;
    if (plane_is_max(bit) ? beyond > margin : -beyond > margin) code |= 1 << bit;
  }
  return code;
}

// --- Plane intersection --------------------------------------------------

// The point a + t d lies inside the plane bounding coordinate `axis` by k w
// where den * t >= num (from above when max is set, else from below).
struct PlaneCrossing {
  float den, num;
};

PlaneCrossing crossing(const V4 &a, const V4 &d, int axis, bool max, float k) {
  if (max) return {k * d.v[3] - d.v[axis], a.v[axis] - k * a.v[3]};
  return {d.v[axis] - k * d.v[3], k * a.v[3] - a.v[axis]};
}

// Intersection of segment a->b with the plane d = k w: writes the point into
// c and returns its parameter t (0 when the segment is parallel to the plane).
// The plane's own coordinate is set exactly onto the plane rather than
// interpolated, so the new point never tests outside it.
float clip_plane(V4 *c, const V4 *a, const V4 *b, int axis, bool max, float k) {
  V4 d;
  for (int i = 0; i < 4; i++) d.v[i] = b->v[i] - a->v[i];
  const PlaneCrossing x = crossing(*a, d, axis, max, k);
  const float t = x.den == 0.0f ? 0.0f : x.num / x.den;
  for (int i = 0; i < 4; i++) {
    if (i != axis) c->v[i] = a->v[i] + t * d.v[i];
  }
  c->v[axis] = k * c->v[3];
  return t;
}

float clip_xmin(V4 *c, V4 *a, V4 *b) { return clip_plane(c, a, b, 0, false, -1.0f); }
float clip_xmax(V4 *c, V4 *a, V4 *b) { return clip_plane(c, a, b, 0, true, 1.0f); }
float clip_ymin(V4 *c, V4 *a, V4 *b) { return clip_plane(c, a, b, 1, false, -1.0f); }
float clip_ymax(V4 *c, V4 *a, V4 *b) { return clip_plane(c, a, b, 1, true, 1.0f); }
float clip_zmin(V4 *c, V4 *a, V4 *b) { return clip_plane(c, a, b, 2, false, -1.0f); }
float clip_zmax(V4 *c, V4 *a, V4 *b) { return clip_plane(c, a, b, 2, true, 1.0f); }

using ClipProc = float (*)(V4 *c, V4 *a, V4 *b);
const ClipProc clip_proc[kClipViewBits] = {clip_xmin, clip_xmax, clip_ymin, clip_ymax, clip_zmin, clip_zmax};

// A user plane keeps q . (a + t d) >= 0.
PlaneCrossing user_crossing(const V4 &q, const V4 &a, const V4 &d) {
  return {mbc::narrow(dot(q, d)), mbc::narrow(-dot(q, a))};
}

PlaneCrossing plane_crossing(int bit, const ClipPlanes &p, const V4 &a, const V4 &d) {
  if (user_plane(bit)) return user_crossing(p.q[bit - kClipUserBit], a, d);
  return crossing(a, d, plane_axis(bit), plane_is_max(bit), p.k[bit]);
}

float intersect(int bit, const ClipPlanes &p, V4 *c, V4 *a, V4 *b) {
  if (bit < kClipViewBits) return clip_proc[bit](c, a, b);
  if (user_plane(bit)) {
    V4 d;
    for (int i = 0; i < 4; i++) d.v[i] = b->v[i] - a->v[i];
    const PlaneCrossing x = user_crossing(p.q[bit - kClipUserBit], *a, d);
    const float t = x.den == 0.0f ? 0.0f : x.num / x.den;
    for (int i = 0; i < 4; i++) c->v[i] = a->v[i] + t * d.v[i];
    return t;
  }
  return clip_plane(c, a, b, plane_axis(bit), plane_is_max(bit), p.k[bit]);
}

// Completes a vertex on the triangle edge p0->p1 whose pc the plane routine
// has set: colour (alpha too) and texture coordinates (all four: q divides
// under OpenGL's conventions) at t, clip code, screen point.
void updateTmp(GLVertex *q, GLVertex *p0, GLVertex *p1, float t, const ClipPlanes &p) {
  for (int i = 0; i < 4; i++) q->color.v[i] = p0->color.v[i] + (p1->color.v[i] - p0->color.v[i]) * t;
  for (int i = 0; i < 4; i++)
    q->back_color.v[i] = p0->back_color.v[i] + (p1->back_color.v[i] - p0->back_color.v[i]) * t;
  for (int i = 0; i < 4; i++) q->tex_coord.v[i] = p0->tex_coord.v[i] + (p1->tex_coord.v[i] - p0->tex_coord.v[i]) * t;
  q->clip_code = clip_code(q->pc, p);
  if (q->clip_code == 0) {
    gl_transform_to_viewport_clip_c(q);
    if (mbc::opengl_conventions()) mbc::set_window_position(*q);
  }
}

void split_edge(GLVertex *q, GLVertex *from, GLVertex *to, int bit, const ClipPlanes &p) {
  const float t = intersect(bit, p, &q->pc, &from->pc, &to->pc);
  updateTmp(q, from, to, t, p);
}

// --- Segments ------------------------------------------------------------

// One plane of the parametric segment clipping: the segment keeps the
// parameters t with denom * t >= num.  Returns 0 when nothing is left.
int ClipLine1(float denom, float num, float *tmin, float *tmax) {
  if (denom > 0) {
    const float t = num / denom;
    if (t > *tmax) return 0;
    if (t > *tmin) *tmin = t;
  } else if (denom < 0) {
    const float t = num / denom;
    if (t < *tmin) return 0;
    if (t < *tmax) *tmax = t;
  } else if (num > 0) {
    return 0;
  }
  return 1;
}

void GLinterpolate(GLVertex *q, GLVertex *p0, GLVertex *p1, float t) {
  for (int i = 0; i < 4; i++) q->pc.v[i] = p0->pc.v[i] + (p1->pc.v[i] - p0->pc.v[i]) * t;
  for (int i = 0; i < 3; i++) q->color.v[i] = p0->color.v[i] + (p1->color.v[i] - p0->color.v[i]) * t;
}

// The interpolated ends of a clipped segment are not snapped onto their
// planes; a long segment can leave them a rounding error beyond the edge.
// Pulling them onto the part of the viewport inside the frame buffer keeps
// every pixel of the line inside the buffers, and the depth in a range the
// line walk can difference.  For ordinary segments this changes nothing.
bool clamp_to_drawable(ZBufferPoint *p) {
  const GLContext &c = gl_ctx;
  const GLViewport &v = c.viewport;
  const int64_t x0 = std::max<int64_t>(0, v.xmin), x1 = std::min<int64_t>(c.zb->xsize, int64_t{v.xmin} + v.xsize) - 1;
  const int64_t y0 = std::max<int64_t>(0, v.ymin), y1 = std::min<int64_t>(c.zb->ysize, int64_t{v.ymin} + v.ysize) - 1;
  if (x0 > x1 || y0 > y1) return false;
  constexpr int kDepthMax = (1 << 30) + (1 << 16);  // the near plane maps to 2^30 + 8192
  p->x = static_cast<int>(std::clamp<int64_t>(p->x, x0, x1));
  p->y = static_cast<int>(std::clamp<int64_t>(p->y, y0, y1));
  p->z = std::clamp(p->z, 0, kDepthMax);
  return true;
}

void clip_line(GLVertex *p1, GLVertex *p2, const ClipPlanes &planes) {
  const V4 &a = p1->pc;
  V4 d;
  for (int i = 0; i < 4; i++) d.v[i] = p2->pc.v[i] - a.v[i];
  float tmin = 0, tmax = 1;
  for (int bit = 0; bit < kClipPlaneCount; bit++) {
    if (!(planes.mask >> bit & 1)) continue;
    const PlaneCrossing x = plane_crossing(bit, planes, a, d);
    if (!ClipLine1(x.den, x.num, &tmin, &tmax)) return;
  }
  GLVertex q1{}, q2{};
  GLinterpolate(&q1, p1, p2, tmin);
  GLinterpolate(&q2, p1, p2, tmax);
  // A NaN or infinite end passes every plane test; such segments are dropped.
  if (!mappable(q1.pc) || !mappable(q2.pc) || q1.pc.v[3] < 0 || q2.pc.v[3] < 0) return;
  gl_transform_to_viewport_clip_c(&q1);
  gl_transform_to_viewport_clip_c(&q2);
  if (!clamp_to_drawable(&q1.zp) || !clamp_to_drawable(&q2.zp)) return;
  gl_draw_segment(&q1, &q2);
}

// --- Triangles -----------------------------------------------------------

// Recursive clipping, one plane at a time.  The edge flags follow the
// input's outline: pieces of its edges keep the flag of the edge, internal
// diagonals get 0, and a new edge along a view-volume or user plane gets 1.  A new
// edge along a frame-buffer plane gets 0: it only marks where the buffer
// ends, not an edge of the triangle.
void clip_triangle(GLVertex *p0, GLVertex *p1, GLVertex *p2, int clip_bit, const ClipPlanes &planes) {
  const int cc0 = p0->clip_code, cc1 = p1->clip_code, cc2 = p2->clip_code;
  const int co = cc0 | cc1 | cc2;
  if (co == 0) {
    gl_draw_triangle(p0, p1, p2);
    return;
  }
  if (cc0 & cc1 & cc2) return;
  while (clip_bit < kClipPlaneCount && !(co >> clip_bit & 1)) clip_bit++;
  if (clip_bit == kClipPlaneCount) return;  // only rounding leads here
  const int mask = 1 << clip_bit;
  const int new_edge = clip_bit < kClipViewBits || user_plane(clip_bit) ? 1 : 0;

  GLVertex tmp1{}, tmp2{};
  GLVertex *q0, *q1, *q2;
  if ((cc0 ^ cc1 ^ cc2) & mask) {
    // One vertex outside: a quadrilateral remains, drawn as two triangles.
    // The cyclic rotation that puts the outside vertex first keeps the winding.
    if (cc0 & mask) {
      q0 = p0, q1 = p1, q2 = p2;
    } else if (cc1 & mask) {
      q0 = p1, q1 = p2, q2 = p0;
    } else {
      q0 = p2, q1 = p0, q2 = p1;
    }
    split_edge(&tmp1, q0, q1, clip_bit, planes);
    split_edge(&tmp2, q0, q2, clip_bit, planes);

    tmp1.edge_flag = q0->edge_flag;
    const int saved = q2->edge_flag;
    q2->edge_flag = 0;
    clip_triangle(&tmp1, q1, q2, clip_bit + 1, planes);
    q2->edge_flag = saved;

    tmp2.edge_flag = new_edge;
    tmp1.edge_flag = 0;
    clip_triangle(&tmp2, &tmp1, q2, clip_bit + 1, planes);
  } else {
    // Two vertices outside: a smaller triangle remains, inside vertex first.
    if (!(cc0 & mask)) {
      q0 = p0, q1 = p1, q2 = p2;
    } else if (cc1 & mask) {
      q0 = p2, q1 = p0, q2 = p1;
    } else {
      q0 = p1, q1 = p2, q2 = p0;
    }
    split_edge(&tmp1, q0, q1, clip_bit, planes);
    split_edge(&tmp2, q0, q2, clip_bit, planes);
    tmp1.edge_flag = new_edge;
    tmp2.edge_flag = q2->edge_flag;
    clip_triangle(q0, &tmp1, &tmp2, clip_bit + 1, planes);
  }
}

}  // namespace

// --- Clip codes and the viewport transform ----------------------------------

// A point that is not finite, or whose w is 0 (or so small that 1/w
// overflows), gets every bit: no comparison would otherwise catch it.
int gl_clipcode(float x, float y, float z, float w) {
  if (!mappable(V4{{x, y, z, w}})) return kClipViewMask;
  const float wp = widened_w(w);
  return (x < -wp) | (x > wp) << 1 | (y < -wp) << 2 | (y > wp) << 3 | (z < -wp) << 4 | (z > wp) << 5;
}

int gl_vertex_clipcode(const V4 &pc) {
  if (gl_viewport_inside_frame()) return gl_clipcode(pc.v[0], pc.v[1], pc.v[2], pc.v[3]);
  return clip_code(pc, clip_planes());
}

// Colours: 0.0 .. 1.0 becomes 0x00FFFF .. 0xFEFFFF in 8.16 fixed point;
// components beyond the range saturate (unlit colours arrive unclamped).
// Texture coordinates: 255 texels per unit plus half a texel, with 11
// fraction bits for s and 19 for t (the 8 extra bits of t are the row length).
void gl_colour_to_point(const V4 &colour, ZBufferPoint &zp) {
  zp.r = mbc::trunc_to(mbc::clamp01(colour.v[0]) * 16646144.0f + 65535.0f) & 0xFFFFFF;
  zp.g = mbc::trunc_to(mbc::clamp01(colour.v[1]) * 16646144.0f + 65535.0f) & 0xFFFFFF;
  zp.b = mbc::trunc_to(mbc::clamp01(colour.v[2]) * 16646144.0f + 65535.0f) & 0xFFFFFF;
}

void gl_transform_to_viewport_clip_c(GLVertex *v) {
  const GLContext &c = gl_ctx;
  const GLViewport &vp = c.viewport;
  ZBufferPoint &zp = v->zp;
  const float winv = 1.0f / v->pc.v[3];
  zp.x = mbc::trunc_to(v->pc.v[0] * winv * vp.scale.v[0] + vp.trans.v[0]);
  zp.y = mbc::trunc_to(v->pc.v[1] * winv * vp.scale.v[1] + vp.trans.v[1]);
  zp.z = mbc::trunc_to(v->pc.v[2] * winv * vp.scale.v[2] + vp.trans.v[2]);
  gl_colour_to_point(v->color, zp);
  if (mbc::texturing(c)) {
    zp.s = mbc::trunc_to(v->tex_coord.v[0] * 522240.0f + 1024.0f);
    zp.t = mbc::trunc_to(v->tex_coord.v[1] * 133693440.0f + 262144.0f);
  }
}

// The scale and offset in double, narrowed once: exact for any viewport a
// frame can show (their magnitudes stay below 2^24 units of 1/256 pixel).
mbc::WindowScale mbc::window_scale(const GLContext &c) {
  const GLViewport &vp = c.viewport;
  const double unit = 1 << kSubPixelBits, half_w = 0.5 * vp.xsize, half_h = 0.5 * vp.ysize;
  const double top = static_cast<double>(int64_t{c.zb->ysize} - vp.ymin - vp.ysize);
  return {mbc::narrow(half_w * unit), mbc::narrow((vp.xmin + half_w) * unit + 0.5), mbc::narrow(-half_h * unit),
          mbc::narrow((top + half_h) * unit + 0.5)};
}

void mbc::set_window_position(GLVertex &v) {
  const WindowScale w = window_scale(gl_ctx);
  const float winv = 1.0f / v.pc.v[3];
  v.win_x = window_fixed(v.pc.v[0] * winv * w.sx + w.tx);
  v.win_y = window_fixed(v.pc.v[1] * winv * w.sy + w.ty);
}

int mbc::window_area_sign(const GLVertex &p0, const GLVertex &p1, const GLVertex &p2) {
  const int64_t ex1 = int64_t{p1.win_x} - p0.win_x, ey1 = int64_t{p1.win_y} - p0.win_y;
  const int64_t ex2 = int64_t{p2.win_x} - p0.win_x, ey2 = int64_t{p2.win_y} - p0.win_y;
  const int64_t area = ex1 * ey2 - ex2 * ey1;
  return (area > 0) - (area < 0);
}

void gl_draw_triangle_clip(GLVertex *p0, GLVertex *p1, GLVertex *p2, int clip_bit) {
  clip_triangle(p0, p1, p2, clip_bit, clip_planes());
}

void gl_draw_line_clip(GLVertex *p1, GLVertex *p2) { clip_line(p1, p2, clip_planes()); }

bool gl_viewport_inside_frame() { return viewport_inside(gl_ctx) && gl_ctx.clip_planes_enabled == 0; }

bool gl_finite_point(const V4 &pc) {
  return std::isfinite(pc.v[0]) && std::isfinite(pc.v[1]) && std::isfinite(pc.v[2]) && std::isfinite(pc.v[3]);
}
