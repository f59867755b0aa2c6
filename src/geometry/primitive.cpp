// Primitive drawing: what a clipped point, segment or triangle becomes on
// the frame.  Triangles are culled by their winding on the screen, then
// filled, outlined or drawn as points by the routine the polygon mode chose
// at glBegin; the filler is chosen from the shade model, texturing and
// blending once per triangle.
#include <algorithm>

#include "clip.h"
#include "context/runtime.h"
#include "context/select.h"

namespace {

// The triangle walk shifts x differences left by 16 bits: a triangle wider
// than that allows (possible only in a frame buffer over 32767 pixels wide)
// is not drawn.
bool walkable(const GLVertex *p0, const GLVertex *p1, const GLVertex *p2) {
  const int64_t x0 = p0->zp.x, x1 = p1->zp.x, x2 = p2->zp.x;
  return std::max({x0, x1, x2}) - std::min({x0, x1, x2}) <= 0x7FFF;
}

// Screen coordinates from the pipeline differ by far less than 2^31; the
// wide subtraction only keeps points handed in directly free of overflow.
float difference(int a, int b) { return static_cast<float>(int64_t{a} - b); }

void draw_triangle_edge(GLVertex *a, GLVertex *b) {
  if (a->edge_flag) gl_draw_segment(&a->zp, &b->zp);
}

// The routine slots are chosen at every glBegin.  A triangle handed to this
// stage before the first one (by an application driving it directly) is
// filled, as the initial polygon modes say, instead of calling a null slot.
GLTriangleFunc chosen(GLTriangleFunc slot) { return slot ? slot : gl_draw_triangle_fill; }

// A point larger than one pixel is a square that the scan converter clamps
// to the frame only.  Inside a scissor box narrower than the frame, the
// part of the point inside the box is plotted pixel by pixel instead, with
// the point's one depth and colour, as one-pixel points.  The square is held
// in 64 bits: a window position may lie at INT_MAX, where it saturated.
void plot_point(ZBufferPoint *p) {
  ZBuffer &zb = *gl_ctx.zb;
  const mbc::DrawRect box = mbc::drawing_rect(gl_ctx);
  if (mbc::covers_frame(box, zb)) {
    ZB_plot(&zb, p);
    return;
  }
  int64_t sx0 = p->x, sy0 = p->y, sx1 = sx0 + 1, sy1 = sy0 + 1;
  if (zb.pointsize != 1.0f) {
    const float half = zb.pointsize * 0.5f;
    const float x = static_cast<float>(p->x), y = static_cast<float>(p->y);
    sx0 = mbc::trunc_to(x - half), sy0 = mbc::trunc_to(y - half);
    sx1 = mbc::trunc_to(x + half), sy1 = mbc::trunc_to(y + half);
  }
  const int x0 = static_cast<int>(std::max<int64_t>(box.x0, sx0)),
            x1 = static_cast<int>(std::min<int64_t>(box.x1, sx1));
  const int y0 = static_cast<int>(std::max<int64_t>(box.y0, sy0)),
            y1 = static_cast<int>(std::min<int64_t>(box.y1, sy1));
  const float size = zb.pointsize;
  zb.pointsize = 1.0f;
  ZBufferPoint q = *p;
  for (q.y = y0; q.y < y1; q.y++) {
    for (q.x = x0; q.x < x1; q.x++) ZB_plot(&zb, &q);
  }
  zb.pointsize = size;
}

// A viewport of no width or height (possible under OpenGL's conventions)
// holds no pixel: its primitives draw nothing.
bool viewport_empty() {
  return mbc::opengl_conventions() && (gl_ctx.viewport.xsize <= 0 || gl_ctx.viewport.ysize <= 0);
}

}  // namespace

void gl_draw_segment(ZBufferPoint *a, ZBufferPoint *b) {
  const ZBuffer &zb = *gl_ctx.zb;
  mbc::draw_line(zb, mbc::drawing_rect(gl_ctx), zb.depth_test != 0, *a, *b);
}

extern "C" {

// --- Primitives ------------------------------------------------------------

// In selection and feedback modes each primitive goes to the recorder
// before anything is clipped or drawn.
void gl_draw_point(GLVertex *p0) {
  if (mbc::recording()) return mbc::record_point(*p0);
  const mbc::DrawScope scope;
  if (scope.draws() && !viewport_empty() && p0->clip_code == 0) plot_point(&p0->zp);
}

void gl_draw_line(GLVertex *p1, GLVertex *p2) {
  if (mbc::recording()) return mbc::record_line(*p1, *p2);
  const mbc::DrawScope scope;
  if (!scope.draws() || viewport_empty()) return;
  const int cc1 = p1->clip_code, cc2 = p2->clip_code;
  if ((cc1 | cc2) == 0)
    gl_draw_segment(&p1->zp, &p2->zp);
  else if ((cc1 & cc2) == 0)
    gl_draw_line_clip(p1, p2);
}

void gl_draw_triangle(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  if (mbc::recording()) return mbc::record_triangle(*p0, *p1, *p2);
  GLContext &c = gl_ctx;
  const mbc::DrawScope scope;
  if (!scope.draws() || viewport_empty()) return;
  const int cc0 = p0->clip_code, cc1 = p1->clip_code, cc2 = p2->clip_code;
  if (cc0 | cc1 | cc2) {
    if (cc0 & cc1 & cc2) return;
    // Nothing of a triangle with a corner at infinity or NaN could be drawn.
    // A corner with w = 0 is finite: clipping at the near plane handles it.
    if (!gl_finite_point(p0->pc) || !gl_finite_point(p1->pc) || !gl_finite_point(p2->pc)) return;
    gl_draw_triangle_clip(p0, p1, p2, 0);
    return;
  }
  if (!walkable(p0, p1, p2)) return;

  // Doubled signed area on the screen.  The y axis points down, so a
  // negative area is counter-clockwise in normalised device coordinates.
  const float dx1 = difference(p1->zp.x, p0->zp.x), dy1 = difference(p1->zp.y, p0->zp.y);
  const float dx2 = difference(p2->zp.x, p0->zp.x), dy2 = difference(p2->zp.y, p0->zp.y);
  const float norm = dx1 * dy2 - dx2 * dy1;
  if (norm == 0) return;

  const bool front = (norm < 0) != (c.current_front_face != 0);
  if (c.cull_face_enabled) {
    if (c.current_cull_face == GL_BACK) {
      if (front) chosen(c.draw_triangle_front)(p0, p1, p2);
    } else if (c.current_cull_face == GL_FRONT) {
      if (!front) chosen(c.draw_triangle_back)(p0, p1, p2);
    }
    return;
  }
  chosen(front ? c.draw_triangle_front : c.draw_triangle_back)(p0, p1, p2);
}

void gl_draw_triangle_fill(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  GLContext &c = gl_ctx;
  ZBuffer *zb = c.zb;
  const bool smooth = c.current_shade_model == GL_SMOOTH;
  const bool textured = mbc::texturing(c);
  if (textured) {
    // The textured fillers always interpolate the colour; flat shading gives
    // them the last vertex's colour at every corner.
    if (!smooth) {
      p1->zp.r = p0->zp.r = p2->zp.r;
      p1->zp.g = p0->zp.g = p2->zp.g;
      p1->zp.b = p0->zp.b = p2->zp.b;
    }
    ZB_setTexture(zb, c.current_texture->images[0].pixmap);
  }
  const mbc::Source source = textured ? mbc::Source::kTexture : smooth ? mbc::Source::kSmooth : mbc::Source::kFlat;
  mbc::fill_triangle(*zb, mbc::drawing_rect(c), source, zb->enable_blend != 0, &p0->zp, &p1->zp, &p2->zp);
}

void gl_draw_triangle_line(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  draw_triangle_edge(p0, p1);
  draw_triangle_edge(p1, p2);
  draw_triangle_edge(p2, p0);
}

void gl_draw_triangle_point(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  for (GLVertex *p : {p0, p1, p2}) {
    if (p->edge_flag) plot_point(&p->zp);
  }
}

// The recorder's triangle routine under both names: it acts by the render
// mode, and outside selection and feedback it does nothing.
void gl_draw_triangle_select(GLVertex *p0, GLVertex *p1, GLVertex *p2) { mbc::record_triangle(*p0, *p1, *p2); }

void gl_draw_triangle_feedback(GLVertex *p0, GLVertex *p1, GLVertex *p2) { mbc::record_triangle(*p0, *p1, *p2); }

}  // extern "C"
