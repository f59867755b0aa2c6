// Marbec: declarations shared between the library's modules but never exported.
//
// The shared library exports exactly the names of exports.list; everything
// declared here has hidden visibility and C++ linkage.
#pragma once

#include <marbec/marbec.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

// --- Command stream ----------------------------------------------------------

// Routes one record: executes it when the context executes commands, then
// appends it to the open display list when one is being compiled.
void gl_add_op(GLParam *p);

// Appends one record to the display list being compiled.
void gl_compile_op(GLParam *p);

// Frees a list's blocks in chain order, then the list record.
void gl_free_list(GLList *l);

// --- Geometry ----------------------------------------------------------------

// Normalises v in place with the fast inverse square root; returns 1 and
// leaves v unchanged when it is zero or not finite.  (zmath.cpp)
int gl_V3_Norm_Fast(V3 *v);

// Clip code of a clip-space point: six bits, 0 when inside the view volume.
// Points with a NaN coordinate or w = 0 get every bit.
int gl_clipcode(float x, float y, float z, float w);

// Fills v->zp from v->pc, v->color and v->tex_coord (viewport transform).
void gl_transform_to_viewport_clip_c(GLVertex *v);

// The colour fields of a window point from a colour, as the viewport
// transform sets them.
void gl_colour_to_point(const V4 &colour, ZBufferPoint &zp);

// Clips a triangle against the planes from clip_bit on and draws the pieces.
void gl_draw_triangle_clip(GLVertex *p0, GLVertex *p1, GLVertex *p2, int clip_bit);

// Brings the derived matrices (model-view-projection product, inverse
// transpose of the model-view, texture-matrix test) up to date if a matrix
// command or a lighting switch marked them out of date.
void gl_update_derived_matrices();

namespace mbc {

// Either texture switch textures with the bound object's image: both
// targets of an object share its one image, so with both on the 2D switch
// wins without a choice to make.
inline bool texturing(const GLContext &c) { return c.texture_2d_enabled || c.texture_1d_enabled; }

}  // namespace mbc

// --- Lighting parameters -------------------------------------------------------

namespace mbc {

// How many values a light, material or light-model parameter has: what the
// vector entry points read from the caller.  (command/variants.cpp)
int light_value_count(GLenum pname);
int material_value_count(GLenum pname);
int light_model_value_count(GLenum pname);

}  // namespace mbc

// --- Diagnostics ---------------------------------------------------------------

namespace mbc {

// One place in the code that warns at most once: a program that calls an
// unsupported entry point every frame learns of it once, not every frame.
struct WarnOnce {
  unsigned seen_round = 0;
};

// Writes the warning unless this site already warned in the current round.
void warn_once(WarnOnce &site, const char *format, ...) MBC_PRINTF(2, 3);

// Starts a new round in which every site warns again once (tests use it to
// see each warning whatever ran before).
void rearm_warnings();

}  // namespace mbc

// --- Memory ------------------------------------------------------------------

namespace mbc {

// Every allocation and release of the library goes through these, so that
// tests can make allocation fail or misbehave and count the blocks it holds.
// zalloc returns zero-filled memory.
extern void *(*zalloc_hook)(size_t n);
extern void *(*alloc_hook)(size_t n);
extern void (*release_hook)(void *p);
inline void *zalloc(size_t n) { return zalloc_hook(n); }
inline void *alloc(size_t n) { return alloc_hook(n); }
inline void release(void *p) { release_hook(p); }

template <typename T>
T *zalloc_one() {
  return static_cast<T *>(zalloc(sizeof(T)));
}

}  // namespace mbc

// --- Numbers -----------------------------------------------------------------

namespace mbc {

// The fast inverse square root used wherever the pipeline needs an approximate
// reciprocal length: magic constant 0x5f1ffff9 and one refinement step.
inline float fast_inv_sqrt(float n) {
  // The arithmetic shift of the bit pattern, done on its two's-complement
  // value without signed overflow for any input.
  uint32_t bits;
  std::memcpy(&bits, &n, sizeof bits);
  const uint32_t half = (bits >> 1) | (bits & 0x80000000u);
  bits = 0x5f1ffff9u - half;
  float r;
  std::memcpy(&r, &bits, sizeof r);
  return ((2.3892446f - n * r * r) * 0.70395225f) * r;
}

// A colour component brought into 0 .. 1, where a colour becomes a channel:
// colours beyond the range saturate instead of wrapping.  NaN passes through
// (trunc_to makes it 0).
inline float clamp01(float c) {
  if (c < 0.0f) return 0.0f;
  if (c > 1.0f) return 1.0f;
  return c;
}

// Float-to-integer conversion that truncates toward zero like a C cast for
// every value a cast defines, and gives a defined result for the rest: NaN
// becomes 0 and values beyond the range saturate.
template <typename Int = int32_t, typename F>
inline Int trunc_to(F v) {
  constexpr F lo = static_cast<F>(std::numeric_limits<Int>::min());
  constexpr F hi = static_cast<F>(std::numeric_limits<Int>::max());
  if (!(v == v)) return 0;
  if (v <= lo) return std::numeric_limits<Int>::min();
  if (v >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

}  // namespace mbc

namespace mbc {

// Narrows a double to float, rounding to nearest; values beyond the float
// range become infinities instead of being undefined.
inline float narrow(double d) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (d >= 0x1.ffffffp127) return inf;  // at or past the rounding midpoint above FLT_MAX
  if (d <= -0x1.ffffffp127) return -inf;
  return static_cast<float>(d);
}

}  // namespace mbc

// --- Vectors -------------------------------------------------------------------

namespace mbc {

inline float dot3(const V3 &a, const V3 &b) { return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]; }

// The approximate reciprocal length, from the fast inverse square root.
inline float inv_length(const V3 &v) { return fast_inv_sqrt(dot3(v, v)); }

// True when a squared length n is a normal finite float, the range in which
// the fast inverse square root means something.
inline bool normal_square(float n) {
  return n >= std::numeric_limits<float>::min() && n <= std::numeric_limits<float>::max();
}

// The rare case of a vector whose squared length underflows or overflows:
// v scaled, exactly, by the power of two that brings its largest component
// into 0.5 .. 1 in magnitude, so that its squared length becomes a normal
// float.  False, and v unchanged, when v is zero or not finite.  (zmath.cpp)
bool rescale_to_unit_range(V3 &v);

inline V3 scaled(const V3 &v, float k) { return V3{{v.v[0] * k, v.v[1] * k, v.v[2] * k}}; }

// Row i of m times the point (x, y, z, 1), summed in column order.
inline float row_point(const M4 &m, int i, float x, float y, float z) {
  return m.m[i][0] * x + m.m[i][1] * y + m.m[i][2] * z + m.m[i][3];
}

// Row i of m times the vector v, summed in column order (for w = 1 the
// same bits as row_point).
inline float row_vector(const M4 &m, int i, const V4 &v) {
  return m.m[i][0] * v.v[0] + m.m[i][1] * v.v[1] + m.m[i][2] * v.v[2] + m.m[i][3] * v.v[3];
}

// Degrees to radians: the angle times pi in double, divided by 180 given in
// single precision.
inline double radians(float degrees) {
  return static_cast<double>(degrees) * 3.141592653589793 / static_cast<double>(180.0f);
}

}  // namespace mbc

// --- Context -----------------------------------------------------------------

// Computes the viewport's scale and translation from its rectangle, in double
// precision, stored as floats.
void gl_set_viewport_transform(GLViewport *v);

// --- Fragments: depth function and scissor (fragments.cpp) ---------------------

namespace mbc {

// A half-open rectangle of frame pixels: columns x0 .. x1 - 1, rows y0 .. y1 - 1
// (row 0 is the top).
struct DrawRect {
  int x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The pixels that drawing and clearing may touch: the frame, narrowed to the
// scissor box while the scissor test is on.
DrawRect drawing_rect(const GLContext &c);

inline bool covers_frame(const DrawRect &r, const ZBuffer &zb) {
  return r.x0 == 0 && r.y0 == 0 && r.x1 == zb.xsize && r.y1 == zb.ysize;
}

// Clears the rectangle's depth words to depth_word when depth is set and,
// when colour is set, its pixels to the 8.16 channels r, g, b, as ZB_clear
// clears the whole frame.
void clear_rect(ZBuffer &zb, const DrawRect &rect, bool depth, bool colour, int r, int g, int b,
                uint16_t depth_word = 0);

// What the depth function and the scissor box make of one drawing call
// (a point, segment, triangle, pixel rectangle or bitmap).  The scan
// converters know one depth rule, nearer or equal passes: GL_LESS and
// GL_LEQUAL are that rule, and the other comparisons keep it too.  While the
// scope lives, GL_ALWAYS turns the frame's depth test off, which draws as
// the test would; draws() is false for GL_NEVER with the test on (but for
// triangles with the stencil test), and when the scissor box holds no pixel
// of the frame.  Under OpenGL's conventions
// the scope instead sets the frame's depth function, so that the converters
// draw every function as asked (GL_ALWAYS among them, the test kept on), and
// while the depth test is off it clears the frame's depth write: a disabled
// test leaves the depth buffer alone whatever glDepthMask says.
class DrawScope {
 public:
  // triangles: the scope draws triangles, which meet the stencil test: its
  // depth-fail operation acts also where glDepthFunc(GL_NEVER) passes nothing.
  explicit DrawScope(bool triangles = false);
  ~DrawScope();
  DrawScope(const DrawScope &) = delete;
  DrawScope &operator=(const DrawScope &) = delete;
  bool draws() const { return draws_; }

 private:
  ZBuffer &zb_;
  int depth_test_, depth_write_, depth_func_;
  bool draws_;
};

}  // namespace mbc

// --- Scan converters inside a rectangle (ztriangle.cpp, zline.cpp) -------------

namespace mbc {

enum class Source { kFlat, kSmooth, kTexture };

// The triangle fillers and the line walk of the exported ZB_ routines, drawing
// only the pixels inside clip (a rectangle within the frame), each exactly as
// without it.  The scissor box is such a rectangle: no clip plane along it
// could keep a box one pixel wide, whose triangles would all be degenerate.
// With a stipple (null for none), only the pixels its bits let through.
struct StippleRows;
void fill_triangle(const ZBuffer &zb, const DrawRect &clip, const StippleRows *stipple, Source s, bool blend,
                   GLVertex *p0, GLVertex *p1, GLVertex *p2);
// glTexGen's defaults: every mode eye-linear, the s and t planes (1, 0, 0, 0)
// and (0, 1, 0, 0), the others 0, every coordinate off (geometry/texgen.cpp).
void init_texgen(GLContext &c);

// A triangle textured under OpenGL's conventions with the sampler and
// environment of unit (raster/texture_sampler.h; ztexture.cpp).
struct TextureUnit;
void fill_opengl_textured(const ZBuffer &zb, const DrawRect &clip, const StippleRows *stipple, const TextureUnit &unit,
                          bool blend, const GLVertex *p0, const GLVertex *p1, const GLVertex *p2);
// With the frame's depth rule when depth is set; without testing or writing
// depth otherwise.
// How a line is drawn beyond its ends: glLineWidth rounded (at least 1),
// the stipple (pattern 0xFFFF draws every pixel) and its counter at the
// line's first end; the walk sets reversed when it starts from the other.
struct LineStyle {
  int width = 1;
  uint32_t pattern = 0xFFFF, factor = 1, counter = 0;
  bool reversed = false;
};
void draw_line(const ZBuffer &zb, const DrawRect &clip, bool depth, const ZBufferPoint &p1, const ZBufferPoint &p2,
               const LineStyle &style = {});
// A point of the frame's point size with its depth rule, clipped to box: one
// colour, blended by the library's rule while blending is on.  A square,
// when given, replaces the library's own.
void draw_point(const ZBuffer &zb, const DrawRect &box, const ZBufferPoint &p, const DrawRect *square);
// The same two through the fragment operations (raster/fragment.h), whose
// blend kind they take as it is; the vertices' alpha and fog fields must
// hold their values.
struct FragmentOps;
void draw_line_with_ops(const ZBuffer &zb, const DrawRect &clip, bool depth, const FragmentOps &ops, const GLVertex &v1,
                        const GLVertex &v2, const LineStyle &style);
void draw_point_with_ops(const ZBuffer &zb, const DrawRect &box, const FragmentOps &ops, const GLVertex &v,
                         const DrawRect *square);

inline DrawRect frame_rect(const ZBuffer &zb) { return {0, 0, zb.xsize, zb.ysize}; }

}  // namespace mbc
