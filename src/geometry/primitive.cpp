// Primitive drawing: what a clipped point, segment or triangle becomes on
// the frame.  Triangles are culled by their winding on the screen, then
// filled, outlined or drawn as points by the routine the polygon mode chose
// at glBegin; the filler is chosen from the shade model, texturing and
// blending once per triangle.
#include <algorithm>
#include <climits>
#include <cmath>

#include "clip.h"
#include "context/runtime.h"
#include "context/select.h"
#include "raster/fragment.h"
#include "raster/triangle_walk.h"
#include "texture/texture.h"

namespace {

// The triangle walk shifts x differences left by 16 bits: a triangle wider
// than that allows (possible only in a frame buffer over 32767 pixels wide)
// is not drawn.
bool walkable(const GLVertex *p0, const GLVertex *p1, const GLVertex *p2) {
  const int64_t x0 = p0->zp.x, x1 = p1->zp.x, x2 = p2->zp.x;
  return std::max({x0, x1, x2}) - std::min({x0, x1, x2}) <= 0x7FFF;
}

void draw_triangle_edge(GLVertex *a, GLVertex *b) {
  if (a->edge_flag) gl_draw_segment(a, b);
}

// The routine slots are chosen at every glBegin.  A triangle handed to this
// stage before the first one (by an application driving it directly) is
// filled, as the initial polygon modes say, instead of calling a null slot.
GLTriangleFunc chosen(GLTriangleFunc slot) { return slot ? slot : gl_draw_triangle_fill; }

// Whether a line or point takes the fragment operations: when a triangle
// would, and under OpenGL's conventions whenever it blends (the library's
// own line walk never blends).
bool takes_ops(const GLContext &c) {
  return mbc::takes_fragment_ops(c) || (mbc::opengl_conventions() && c.zb->enable_blend);
}

// OpenGL's square: the size rounded (at least 1) pixels a side, centred on
// the pixel holding the vertex for an odd size and on the pixel corner
// nearest it for an even one; the sub-pixel position decides both.
mbc::DrawRect opengl_square(const GLVertex &v, float pointsize) {
  const int64_t size = std::lround(std::clamp(pointsize, 1.0f, 1024.0f));
  const bool odd = (size & 1) != 0;
  // Columns grow as window x does; rows go down as window y goes up, so a
  // position on a row boundary belongs to the row above it, and a tie
  // between corners goes up.
  const int64_t x = odd ? int64_t{v.win_x} >> 8 : (int64_t{v.win_x} + 128) >> 8;
  const int64_t y = odd ? ((int64_t{v.win_y} + 255) >> 8) - 1 : (int64_t{v.win_y} + 127) >> 8;
  const int64_t x0 = x - size / 2, y0 = y - size / 2;
  const auto fit = [](int64_t a) { return static_cast<int>(std::clamp<int64_t>(a, INT_MIN, INT_MAX)); };
  return {fit(x0), fit(y0), fit(x0 + size), fit(y0 + size)};
}

// A point is a square that keeps to the drawing rectangle.
void plot_point(GLVertex *p) {
  GLContext &c = gl_ctx;
  const mbc::DrawRect box = mbc::drawing_rect(c);
  mbc::DrawRect square;
  const mbc::DrawRect *own = nullptr;
  if (mbc::opengl_conventions()) {
    square = opengl_square(*p, c.zb->pointsize);
    own = &square;
  }
  if (!takes_ops(c)) return mbc::draw_point(*c.zb, box, p->zp, own);
  const mbc::FragmentOps ops = mbc::fragment_ops(c);
  mbc::set_fragment_attributes(ops, *p);
  mbc::draw_point_with_ops(*c.zb, box, ops, *p, own);
}

// A viewport of no width or height (possible under OpenGL's conventions)
// holds no pixel: its primitives draw nothing.
bool viewport_empty() {
  return mbc::opengl_conventions() && (gl_ctx.viewport.xsize <= 0 || gl_ctx.viewport.ysize <= 0);
}

// The two ways on from gl_draw_triangle, each in its own function that the
// compiler keeps apart: the clipper's frame (two scratch vertices) and the
// drawing scope then stay off the path of the triangles rejected before
// them, which returns without saving a register.
#if defined(__GNUC__)
#define MBC_OUT_OF_LINE __attribute__((noinline))
#else
#define MBC_OUT_OF_LINE
#endif

// One scope for the whole triangle: its pieces come back to
// gl_draw_triangle inside it.
MBC_OUT_OF_LINE void draw_clipped(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  // Nothing of a triangle with a corner at infinity or NaN could be drawn.
  // A corner with w = 0 is finite: clipping at the near plane handles it.
  if (!gl_finite_point(p0->pc) || !gl_finite_point(p1->pc) || !gl_finite_point(p2->pc)) return;
  const mbc::DrawScope scope(true);
  if (!scope.draws() || viewport_empty()) return;
  gl_draw_triangle_clip(p0, p1, p2, 0);
}

MBC_OUT_OF_LINE void draw_in_scope(GLTriangleFunc routine, GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  const mbc::DrawScope scope(true);
  if (!scope.draws() || viewport_empty()) return;
  routine(p0, p1, p2);
}

#undef MBC_OUT_OF_LINE

// glPolygonOffset's shift of a triangle's depth in the screen point's z
// units (2^14 to a depth word, larger nearer): the factor times the larger
// of the depth's slopes along x and y plus the units times one depth word,
// subtracted, so that positive values push the triangle away.  The result
// stays within the depth words (OpenGL clamps the offset depth to 0..1).
void offset_depth(const GLContext &c, GLVertex *const (&v)[3]) {
  const ZBufferPoint &a = v[0]->zp, &b = v[1]->zp, &d = v[2]->zp;
  const double ex1 = static_cast<double>(b.x) - a.x, ey1 = static_cast<double>(b.y) - a.y,
               ez1 = static_cast<double>(b.z) - a.z;
  const double ex2 = static_cast<double>(d.x) - a.x, ey2 = static_cast<double>(d.y) - a.y,
               ez2 = static_cast<double>(d.z) - a.z;
  const double area = ex1 * ey2 - ex2 * ey1;
  const double dzdx = area != 0 ? (ez1 * ey2 - ez2 * ey1) / area : 0;
  const double dzdy = area != 0 ? (ex1 * ez2 - ex2 * ez1) / area : 0;
  const double slope = std::max(std::fabs(dzdx), std::fabs(dzdy));
  const double shift = static_cast<double>(c.offset_factor) * slope + static_cast<double>(c.offset_units) * 16384.0;
  const double top = mbc::opengl_conventions() ? 65535.0 * 16384.0 + 16383.0 : 1073741824.0 + 16383.0;
  // trunc_to: a NaN shift (a NaN factor or units) leaves depth 0.
  for (GLVertex *p : v) p->zp.z = mbc::trunc_to(std::clamp(std::round(p->zp.z - shift), 0.0, top));
}

// The polygon stipple as the walks read it, or null while it is off; its
// window rows count from the bottom under OpenGL's conventions.
const mbc::StippleRows *stipple_of(const GLContext &c, mbc::StippleRows &rows) {
  if (!c.polygon_stipple_enabled) return nullptr;
  const bool opengl = mbc::opengl_conventions();
  rows = {c.polygon_stipple, opengl ? int64_t{c.zb->ysize} - 1 : 0, opengl ? -1 : 1};
  return &rows;
}

// The filler for a triangle whose vertices may be copies (polygon offset).
void fill(GLContext &c, mbc::Source source, bool flat_texture, GLVertex *const (&v)[3]) {
  ZBuffer &zb = *c.zb;
  mbc::StippleRows rows;
  if (!mbc::takes_fragment_ops(c))
    return mbc::fill_triangle(zb, mbc::drawing_rect(c), stipple_of(c, rows), source, zb.enable_blend != 0, v[0], v[1],
                              v[2]);
  const mbc::FragmentOps ops = mbc::fragment_ops(c);
  mbc::set_fragment_attributes(ops, v);
  if (flat_texture) v[0]->alpha = v[1]->alpha = v[2]->alpha;
  mbc::fill_triangle_with_ops(zb, mbc::drawing_rect(c), source, ops, v[0], v[1], v[2]);
}

// Under OpenGL's conventions flat shading gives every corner the last
// vertex's colour and alpha, on copies: the caller's vertices stay as they are.
void draw_opengl_textured(GLContext &c, const mbc::TextureUnit &unit, bool smooth, GLVertex *const (&p)[3]) {
  mbc::StippleRows rows;
  const mbc::StippleRows *stipple = stipple_of(c, rows);
  const ZBuffer &zb = *c.zb;
  GLVertex copies[3];
  GLVertex *const flat[3] = {&copies[0], &copies[1], &copies[2]};
  GLVertex *const(&v)[3] = smooth ? p : flat;
  if (!smooth) {
    for (int k = 0; k < 3; k++) {
      copies[k] = *p[k];
      copies[k].zp.r = p[2]->zp.r;
      copies[k].zp.g = p[2]->zp.g;
      copies[k].zp.b = p[2]->zp.b;
      copies[k].color = p[2]->color;
    }
  }
  if (!mbc::takes_fragment_ops(c))
    return mbc::fill_opengl_textured(zb, mbc::drawing_rect(c), stipple, unit, zb.enable_blend != 0, v[0], v[1], v[2]);
  const mbc::FragmentOps ops = mbc::fragment_ops(c);
  mbc::set_fragment_attributes(ops, v);
  mbc::fill_opengl_textured_with_ops(zb, mbc::drawing_rect(c), unit, ops, v[0], v[1], v[2]);
}

// OpenGL's two-sided lighting gives each lit vertex a back colour too
// (GLVertex.back_color), which a back-facing triangle is drawn with.  The
// switches cannot change while a batch is assembled: both flush it.
bool back_colours(const GLContext &c) {
  return mbc::opengl_conventions() && c.lighting_enabled && c.light_model_two_side;
}

// The triangle with its back colours, on copies: strips and fans share
// their vertices with the next triangle, which may face the other way.
void draw_back_lit(GLTriangleFunc routine, const GLVertex *p0, const GLVertex *p1, const GLVertex *p2) {
  GLVertex q[3] = {*p0, *p1, *p2};
  for (GLVertex &v : q) {
    v.color = v.back_color;
    gl_colour_to_point(v.color, v.zp);
  }
  draw_in_scope(routine, &q[0], &q[1], &q[2]);
}

// The filler chosen from texturing, the shade model and blending.
void fill_triangle(GLContext &c, GLVertex *const (&p)[3]) {
  ZBuffer *zb = c.zb;
  const bool smooth = c.current_shade_model == GL_SMOOTH;
  bool textured = mbc::texturing(c);
  // Natively the library's own spans modulate; the environment's other
  // modes take the OpenGL textured spans over the 256 x 256 image.
  if (textured && (mbc::opengl_conventions() || c.tex_env_mode != GL_MODULATE)) {
    mbc::TextureUnit unit;
    if (mbc::texture_unit(c, unit)) return draw_opengl_textured(c, unit, smooth, p);
    textured = false;
  }
  if (textured) {
    // The textured fillers always interpolate the colour; flat shading gives
    // them the last vertex's colour at every corner.
    if (!smooth) {
      p[1]->zp.r = p[0]->zp.r = p[2]->zp.r;
      p[1]->zp.g = p[0]->zp.g = p[2]->zp.g;
      p[1]->zp.b = p[0]->zp.b = p[2]->zp.b;
    }
    ZB_setTexture(zb, mbc::native_texels(*c.current_texture));
  }
  const mbc::Source source = textured ? mbc::Source::kTexture : smooth ? mbc::Source::kSmooth : mbc::Source::kFlat;
  fill(c, source, textured && !smooth, p);
}

}  // namespace

// The area has always been dx1 * dy2 - dx2 * dy1 in float, on the whole-
// pixel differences (taken in 64 bits: points handed in directly may lie
// anywhere).  Where every corner lies in 0 .. 4095 (any triangle on a frame
// up to 4096 pixels), each difference is below 4096 in magnitude, each
// product below 2^24 and so exact in float, and the float difference of two
// exact integers has the sign of their exact difference: the 32-bit integer
// area gives the same sign, and the same zero.  The float formula decides
// the rest.  One test covers the six coordinates: none has a bit above the
// twelfth, negative ones included.
int mbc::area_sign(const ZBufferPoint &p0, const ZBufferPoint &p1, const ZBufferPoint &p2) {
  const auto bits = [](int v) { return static_cast<uint32_t>(v); };
  if ((bits(p0.x) | bits(p0.y) | bits(p1.x) | bits(p1.y) | bits(p2.x) | bits(p2.y)) < 4096) {
    const int32_t area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    return (area > 0) - (area < 0);
  }
  const auto d = [](int a, int b) { return static_cast<float>(int64_t{a} - b); };
  const float area = d(p1.x, p0.x) * d(p2.y, p0.y) - d(p2.x, p0.x) * d(p1.y, p0.y);
  return (area > 0) - (area < 0);
}

namespace {

// The width rounded to a whole number of pixels, 1 .. 1024 (a NaN width
// cannot be set); the stipple, with its counter, while it is on.
mbc::LineStyle line_style(const GLContext &c) {
  mbc::LineStyle s;
  s.width = static_cast<int>(std::lround(std::clamp(c.line_width, 1.0f, 1024.0f)));
  if (c.line_stipple_enabled) {
    s.pattern = static_cast<uint32_t>(c.line_stipple_pattern) & 0xFFFF;
    s.factor = static_cast<uint32_t>(c.line_stipple_factor);
    s.counter = c.line_stipple_counter;
  }
  return s;
}

// The stipple counter goes on by the segment's pixels, both ends included;
// kept below 16 factors, where the pattern repeats.
void count_segment(GLContext &c, const ZBufferPoint &a, const ZBufferPoint &b) {
  const uint64_t dx = static_cast<uint64_t>(std::llabs(int64_t{a.x} - b.x)),
                 dy = static_cast<uint64_t>(std::llabs(int64_t{a.y} - b.y));
  const uint64_t period = 16 * static_cast<uint64_t>(std::max(c.line_stipple_factor, 1));
  c.line_stipple_counter = static_cast<uint32_t>((c.line_stipple_counter + std::max(dx, dy) + 1) % period);
}

}  // namespace

// Natively lines never blend: with the operations too they keep the pixel
// the other operations give.
void gl_draw_segment(GLVertex *a, GLVertex *b) {
  GLContext &c = gl_ctx;
  const ZBuffer &zb = *c.zb;
  const mbc::DrawRect rect = mbc::drawing_rect(c);
  const bool depth = zb.depth_test != 0;
  const mbc::LineStyle style = line_style(c);
  if (c.line_stipple_enabled) count_segment(c, a->zp, b->zp);
  if (!takes_ops(c)) return mbc::draw_line(zb, rect, depth, a->zp, b->zp, style);
  mbc::FragmentOps ops = mbc::fragment_ops(c);
  if (!mbc::opengl_conventions()) ops.blend = mbc::BlendKind::kNone;
  mbc::set_fragment_attributes(ops, *a);
  mbc::set_fragment_attributes(ops, *b);
  mbc::draw_line_with_ops(zb, rect, depth, ops, *a, *b, style);
}

extern "C" {

// --- Primitives ------------------------------------------------------------

// In selection and feedback modes each primitive goes to the recorder
// before anything is clipped or drawn.
void gl_draw_point(GLVertex *p0) {
  if (mbc::recording()) return mbc::record_point(*p0);
  const mbc::DrawScope scope;
  if (scope.draws() && !viewport_empty() && p0->clip_code == 0) plot_point(p0);
}

void gl_draw_line(GLVertex *p1, GLVertex *p2) {
  if (mbc::recording()) return mbc::record_line(*p1, *p2);
  const mbc::DrawScope scope;
  if (!scope.draws() || viewport_empty()) return;
  const int cc1 = p1->clip_code, cc2 = p2->clip_code;
  if ((cc1 | cc2) == 0)
    gl_draw_segment(p1, p2);
  else if ((cc1 & cc2) == 0)
    gl_draw_line_clip(p1, p2);
}

// What rejects a triangle comes first, cheapest first: the clip codes, the
// area and culling; half the triangles of a closed mesh are back faces, and
// many of a fine one have no area once their corners are whole pixels.  The
// depth-function scope and the other tests that may leave nothing to draw
// come only for a triangle that passed them: in whichever order, a triangle
// that one of them rejects draws nothing.
void gl_draw_triangle(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  if (mbc::recording()) return mbc::record_triangle(*p0, *p1, *p2);
  const GLContext &c = gl_ctx;
  const int cc0 = p0->clip_code, cc1 = p1->clip_code, cc2 = p2->clip_code;
  if (cc0 | cc1 | cc2) {
    if (cc0 & cc1 & cc2) return;
    return draw_clipped(p0, p1, p2);
  }

  const int sign =
      mbc::opengl_conventions() ? mbc::window_area_sign(*p0, *p1, *p2) : mbc::area_sign(p0->zp, p1->zp, p2->zp);
  // Under OpenGL's conventions from the sub-pixel positions the centre walk
  // fills from: a thin triangle whose corners share whole pixels keeps its
  // area and its side.
  if (sign == 0) return;
  const bool front = (sign < 0) != (c.current_front_face != 0);
  // With culling on, a front face is drawn only while back faces are
  // culled and a back face only while front faces are: GL_FRONT_AND_BACK
  // draws neither.
  if (c.cull_face_enabled && c.current_cull_face != (front ? GL_BACK : GL_FRONT)) return;
  GLTriangleFunc routine = front ? c.draw_triangle_front : c.draw_triangle_back;
  if (!walkable(p0, p1, p2)) return;
  if (!front && back_colours(c)) return draw_back_lit(chosen(routine), p0, p1, p2);
  draw_in_scope(chosen(routine), p0, p1, p2);
}

// With GL_POLYGON_OFFSET_FILL the triangle is drawn from copies: its
// vertices may be shared with the next triangle.
void gl_draw_triangle_fill(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  GLContext &c = gl_ctx;
  if (c.offset_states & MBC_OFFSET_FILL) {
    GLVertex q0 = *p0, q1 = *p1, q2 = *p2;
    GLVertex *const q[3] = {&q0, &q1, &q2};
    offset_depth(c, q);
    return fill_triangle(c, q);
  }
  fill_triangle(c, {p0, p1, p2});
}

void gl_draw_triangle_line(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  draw_triangle_edge(p0, p1);
  draw_triangle_edge(p1, p2);
  draw_triangle_edge(p2, p0);
}

void gl_draw_triangle_point(GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  for (GLVertex *p : {p0, p1, p2}) {
    if (p->edge_flag) plot_point(p);
  }
}

// The recorder's triangle routine under both names: it acts by the render
// mode, and outside selection and feedback it does nothing.
void gl_draw_triangle_select(GLVertex *p0, GLVertex *p1, GLVertex *p2) { mbc::record_triangle(*p0, *p1, *p2); }

void gl_draw_triangle_feedback(GLVertex *p0, GLVertex *p1, GLVertex *p2) { mbc::record_triangle(*p0, *p1, *p2); }

}  // extern "C"
