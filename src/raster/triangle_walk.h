// The triangle walk: one edge walker shared by every triangle filler.
//
// The three points are sorted by row; the edge from the top to the bottom
// point is the long edge, the two others the short edges of the upper part
// (rows p0.y .. p1.y - 1) and the lower part (rows p1.y .. p2.y).  Floating
// point is used once per triangle, for the plane gradients of the
// attributes; everything per row and per pixel is integer arithmetic:
//
// - Attributes (z, and r, g, b where the colour is interpolated) are 32-bit
//   values with a per-pixel x-step and a per-row y-step, both truncated from
//   the float gradients.  They wrap at 32 bits, which is what the walk means
//   for values that stray out of range, so they are kept as uint32_t.
// - The left edge is an integer column with a 16-bit error term: its slope
//   in 16.16 fixed point splits into a whole step (rounded toward minus
//   infinity) and a fraction; each row adds the fraction to the error and,
//   when the error turns positive, takes one extra column and one extra
//   x-step of every attribute (the "large" instead of the "small" step).
//   So the left edge sits at its exact position rounded up, up to the
//   truncation of the slope.
// - The right edge is a 16.16 column rounded down on each row.
// - A span runs from the left column to the right column, both inclusive;
//   its attributes start at the left edge's values.
//
// A shader may form the integer gradients itself (int_gradients, as the
// vector shader does in one pass), to the bit as the loop here forms them.
//
// Edge positions and slopes are held in 64 bits so that no input makes them
// overflow; for points whose column differences stay below 32768 (the range
// in which a 16.16 slope fits 32 bits) they equal the 32-bit walk exactly.
//
// Clipping.  The walk draws inside a rectangle of the frame (the frame
// itself, or the scissor box): rows outside it draw nothing and spans are
// clamped to its columns, while every attribute still starts from the true
// left edge, so a pixel inside the rectangle comes out exactly as on a frame
// large enough for the whole triangle.  Rows above it are skipped in closed form:
// integer state after k rows is computable exactly (see skip_rows).  Float
// attributes (the textured fillers' s*z and t*z) are summed row by row as
// the walk does, for exactness, up to kExactFloatSkip rows; beyond that,
// far outside anything the 16.16 walk can represent, they too are advanced
// in closed form, so the work stays bounded by the rectangle.
//
// The centre walk (CentreWalk, OpenGL's conventions).  The library's own
// triangles carry sub-pixel frame positions (GLVertex::win_x, win_y: 1/256
// pixel, y down, rounded from the clip coordinates by the vertex stage;
// window_scale and window_fixed in clip.h), and a pixel is drawn when its centre (x + 1/2, y + 1/2) is
// covered.  The tie rule is that of a centre moved by (e, e^2) for an
// infinitesimal e > 0: a centre on an edge is covered when the inside lies
// to its right, or, on a horizontal edge, below it.  The moved point lies on
// no edge, so of triangles that tile a region exactly one covers it: a pixel
// on a shared edge or vertex is drawn once.  Per row that rule reads: the
// rows whose centre yc satisfies top <= yc < bottom, and in a row the
// columns whose centre xc satisfies left(yc) <= xc < right(yc), left and
// right being the exact edge crossings.
//
// - An edge a -> b (a above b) has its crossing column as a quotient: the
//   first column whose centre is at or right of the edge is ceil(n / den)
//   with n = dx (yc - a.y) + (a.x - 128) dy and den = 256 dy, all in
//   sub-pixel units (a.x's whole column is taken out of n first: it is a
//   whole multiple of den).  Each row adds 256 dx to n; split into whole * den +
//   fraction (0 <= fraction < den) it moves the column by whole, plus one
//   when the error x den - n, kept in [0, den), would go negative.  The
//   column is exact on every row, with no drift: two triangles sharing an
//   edge compute the same crossing from the same upper point, so the left
//   edge of one meets the right edge of the other without gap or overlap.
// - Ranges: positions are clamped to +-2^28 (2^20 pixels; vertices with
//   clip code 0 lie within the frame, so only frames taller or wider than
//   that would notice), so differences stay below 2^29, the rows walked lie
//   between the corners, and n, den * x and the doubled area stay below
//   2^61: all in int64_t, without overflow.  Quotients of operands that fit
//   32 bits use the 32-bit division.
// - Attributes: the planes' gradients are computed in double from the exact
//   sub-pixel differences, once the first pixel to draw is found (most
//   small triangles cover no centre, and skip it).  Integer attributes are
//   the value at the centre of that first pixel, floored, plus the gradients truncated to integers times the pixel
//   offset, in wrapping 32-bit arithmetic; a row's left end and the shader's
//   per-pixel steps follow the same formula, so every pixel's value is the
//   same whatever splits its row (the stipple's runs included), and lies
//   within |offset x| + |offset y| units of the exact plane at its centre
//   (the colours' 8.16 margin of 0xFFFF and the depth's 14 fraction bits
//   absorb that over any frame).  Gradients and values beyond 2^62
//   saturate before they wrap: only slivers far thinner than a pixel reach
//   that, and they cover a pixel or two.
//   Float attributes are evaluated from the plane in double at each row's
//   left end, then stepped by the shader as in the native walk.
// - Rows above the rectangle are not walked: the edges are set up at the
//   first row drawn, by the same formula.  A triangle whose rows or columns
//   hold no centre inside the rectangle is left before any set-up.
#pragma once

#include <array>
#include <bit>
#include <utility>

#include "raster/pixel.h"

#if defined(__GNUC__)
#define MBC_FLATTEN __attribute__((flatten))
#else
#define MBC_FLATTEN
#endif

namespace mbc {

// Rows (or span groups) up to which float attributes are advanced one step
// at a time when the part outside the frame is skipped.
inline constexpr int64_t kExactFloatSkip = int64_t{1} << 16;

// The screen point of what the walk is given: the exported fillers hand it
// screen points, the library's own primitives whole vertices, whose other
// fields (colour with alpha, texture and eye coordinates) a shader may read
// through its attributes().
inline const ZBufferPoint &screen_point(const ZBufferPoint &p) { return p; }
inline const ZBufferPoint &screen_point(const GLVertex &v) { return v.zp; }
inline ZBufferPoint &screen_point(ZBufferPoint &p) { return p; }
inline ZBufferPoint &screen_point(GLVertex &v) { return v.zp; }

template <int NI, int NF>
struct Attrs {
  std::array<uint32_t, NI> i;
  std::array<float, NF> f;

  void add(const Attrs &d) {
    for (int k = 0; k < NI; k++) i[k] += d.i[k];
    for (int k = 0; k < NF; k++) f[k] += d.f[k];
  }
  // Adds times * d to the integer attributes only; they wrap at 32 bits, so
  // this equals adding d times times.
  void add_ints(const Attrs &d, uint32_t times) {
    for (int k = 0; k < NI; k++) i[k] += times * d.i[k];
  }
};

// The polygon stipple as the walks read it: frame row y is masked by
// rows[(origin + step * y) mod 32], bit j masking the columns j mod 32
// (origin and step turn frame rows into window rows: 0 and 1 natively,
// the frame height - 1 and -1 under OpenGL's conventions).
struct StippleRows {
  const uint32_t *rows;
  int64_t origin, step;
  uint32_t of_row(int64_t y) const { return rows[static_cast<uint64_t>(origin + step * y) & 31u]; }
};

// What an unstippled walk keeps of the stipple: nothing, so that its
// record is the walk's alone.
struct NoStipple {
  NoStipple(const StippleRows &) {}
};
template <bool Stippled>
using StippleOf = std::conditional_t<Stippled, StippleRows, NoStipple>;

// Hands the runs of set bits of a stippled span to the shader, each as the
// part start..end of the whole span xl..xr: the shader interpolates from
// xl, so every pixel gets what the unstippled span gives it.
template <class Shader, class A>
void stippled_span(Shader &shader, uint32_t *prow, uint16_t *zrow, int64_t xl, int64_t xr, int start, int end,
                   const A &left, uint32_t bits) {
  if (bits == ~0u) return shader.span(prow, zrow, xl, xr, start, end, left);
  if (bits == 0) return;
  for (int64_t x = start; x <= end;) {
    const uint32_t b = std::rotr(bits, static_cast<int>(x & 31));  // bit 0: column x
    if (!(b & 1u)) {
      x += std::countr_zero(b);
      continue;
    }
    const int64_t last = std::min<int64_t>(end, x + std::countr_one(b) - 1);
    shader.span(prow, zrow, xl, xr, static_cast<int>(x), static_cast<int>(last), left);
    x = last + 1;
  }
}

// Walks the triangle p0, p1, p2 and hands every visible span to the shader.
// The shader type provides:
//   kInts, kFloats              the number of attributes of each kind;
//   attributes(p)               a point's attributes as Attrs (ints signed,
//                               stored in uint32_t);
//   prepare(dx)                 the per-pixel steps, once per triangle;
//   int_gradients(...)          optionally, the integer steps dx and dy;
//   span(prow, zrow, xl, xr, start, end, left)
//                               the row's pixels start..end (inside the
//                               rectangle) of the true span xl..xr, whose
//                               left end has the attributes left.
// With Stippled, only the pixels whose stipple bit is set.
template <class Shader, bool Stippled = false>
class TriangleWalk {
 public:
  using A = Attrs<Shader::kInts, Shader::kFloats>;

  // clip lies inside the frame.
  TriangleWalk(const ZBuffer &zb, const DrawRect &clip, Shader &shader, StippleRows stipple = {})
      : zb_(zb), clip_(clip), shader_(shader), stipple_(stipple) {}

  template <class P>
  void run(const P *v0, const P *v1, const P *v2) {
    // Strict comparisons: points on the same row keep their argument order.
    if (screen_point(*v1).y < screen_point(*v0).y) std::swap(v0, v1);
    if (screen_point(*v2).y < screen_point(*v0).y) {
      const P *t = v2;
      v2 = v1;
      v1 = v0;
      v0 = t;
    } else if (screen_point(*v2).y < screen_point(*v1).y) {
      std::swap(v1, v2);
    }
    const A a0 = Shader::attributes(*v0), a1 = Shader::attributes(*v1), a2 = Shader::attributes(*v2);
    const ZBufferPoint *p0 = &screen_point(*v0), *p1 = &screen_point(*v1), *p2 = &screen_point(*v2);

    // Twice the signed area; a zero area leaves inv at 0, so every gradient
    // is 0 and the long edge is taken as the right one.
    const float ex1 = diff(p1->x, p0->x), ey1 = diff(p1->y, p0->y);
    const float ex2 = diff(p2->x, p0->x), ey2 = diff(p2->y, p0->y);
    const float area = ex1 * ey2 - ex2 * ey1;
    const float inv = area != 0.0f ? 1.0f / area : 0.0f;
    gradients(ex1 * inv, ey1 * inv, ex2 * inv, ey2 * inv, a0, a1, a2);
    shader_.prepare(dx_);

    const bool long_left = inv > 0.0f;
    LeftEdge l;
    RightEdge r;
    if (long_left) {
      left_edge(l, *p0, *p2, a0);
      r = right_edge(*p0, *p1);
    } else {
      left_edge(l, *p0, *p1, a0);
      r = right_edge(*p0, *p2);
    }
    int64_t y = p0->y;
    if (!part(y, static_cast<int64_t>(p1->y) - p0->y, l, r)) return;
    if (long_left)
      r = right_edge(*p1, *p2);
    else
      left_edge(l, *p1, *p2, a1);
    part(y, static_cast<int64_t>(p2->y) - p1->y + 1, l, r);
  }

 private:
  struct LeftEdge {
    int64_t x, whole;
    int32_t error, fraction;
    A value, small, large;
  };
  struct RightEdge {
    int64_t x, slope;  // 16.16
  };

  static float diff(int b, int a) { return static_cast<float>(static_cast<int64_t>(b) - a); }

  // x-step = (e2.y / area) d1 - (e1.y / area) d2 and
  // y-step = (e1.x / area) d2 - (e2.x / area) d1, in float, for the
  // attribute differences d1 = A(p1) - A(p0) and d2 = A(p2) - A(p0);
  // integer attributes truncate both toward zero.
  void gradients(float sx1, float sy1, float sx2, float sy2, const A &a0, const A &a1, const A &a2) {
    if constexpr (requires { Shader::int_gradients(sx1, sy1, sx2, sy2, a0, a1, a2, dx_, dy_); }) {
      Shader::int_gradients(sx1, sy1, sx2, sy2, a0, a1, a2, dx_, dy_);
      float_gradients(sx1, sy1, sx2, sy2, a0, a1, a2);
      return;
    }
    for (int k = 0; k < Shader::kInts; k++) {
      const float d1 = diff(static_cast<int32_t>(a1.i[k]), static_cast<int32_t>(a0.i[k]));
      const float d2 = diff(static_cast<int32_t>(a2.i[k]), static_cast<int32_t>(a0.i[k]));
      dx_.i[k] = static_cast<uint32_t>(trunc_to(sy2 * d1 - sy1 * d2));
      dy_.i[k] = static_cast<uint32_t>(trunc_to(sx1 * d2 - sx2 * d1));
    }
    float_gradients(sx1, sy1, sx2, sy2, a0, a1, a2);
  }

  void float_gradients(float sx1, float sy1, float sx2, float sy2, const A &a0, const A &a1, const A &a2) {
    for (int k = 0; k < Shader::kFloats; k++) {
      const float d1 = a1.f[k] - a0.f[k], d2 = a2.f[k] - a0.f[k];
      dx_.f[k] = sy2 * d1 - sy1 * d2;
      dy_.f[k] = sx1 * d2 - sx2 * d1;
    }
  }

  // 16.16 slope of the edge a -> b in columns per row, truncated toward
  // zero; 0 for an edge without rows.  The usual edge fits 32 bits, where
  // division is far cheaper (on i386 a 64-bit one is a library call).
  static int64_t slope(const ZBufferPoint &a, const ZBufferPoint &b) {
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    if (dy <= 0) return 0;
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    if (dx >= -32768 && dx < 32768 && dy <= INT32_MAX)
      return static_cast<int32_t>(dx * 65536) / static_cast<int32_t>(dy);
    return dx * 65536 / dy;
  }

  // Set up in place: the edge is rebuilt once per part of every triangle,
  // and copying the record (written a field at a time) costs more than
  // filling it.
  void left_edge(LeftEdge &l, const ZBufferPoint &a, const ZBufferPoint &b, const A &va) const {
    const int64_t s = slope(a, b);
    l.x = a.x;
    l.error = 0;
    l.fraction = static_cast<int32_t>(s & 0xFFFF);
    l.whole = s >> 16;
    l.value = va;
    const uint32_t whole_i = static_cast<uint32_t>(l.whole);
    const float whole_f = static_cast<float>(l.whole);
    for (int k = 0; k < Shader::kInts; k++) {
      l.small.i[k] = dy_.i[k] + dx_.i[k] * whole_i;
      l.large.i[k] = l.small.i[k] + dx_.i[k];
    }
    for (int k = 0; k < Shader::kFloats; k++) {
      l.small.f[k] = dy_.f[k] + dx_.f[k] * whole_f;
      l.large.f[k] = l.small.f[k] + dx_.f[k];
    }
  }

  static RightEdge right_edge(const ZBufferPoint &a, const ZBufferPoint &b) {
    return {static_cast<int64_t>(a.x) * 65536, slope(a, b)};
  }

  static void step(LeftEdge &l, RightEdge &r) {
    l.error += l.fraction;
    if (l.error > 0) {
      l.error -= 0x10000;
      l.x += l.whole + 1;
      l.value.add(l.large);
    } else {
      l.x += l.whole;
      l.value.add(l.small);
    }
    r.x += r.slope;
  }

  // The edges after k row steps.  The error starts in (-0x10000, 0] and
  // stays there, so after k steps it is the value of that range congruent
  // to error + k * fraction, and the number of extra columns taken is
  // ceil((error + k * fraction) / 0x10000) when that is positive.  An
  // integer attribute then gained k small steps plus one x-step per extra
  // column.  The products stay far inside 64 bits: k is at most the edge's
  // row count plus one and the whole step is about its column count over it.
  void skip_rows(int64_t k, LeftEdge &l, RightEdge &r) const {
    if constexpr (Shader::kFloats > 0) {
      if (k <= kExactFloatSkip) {
        for (int64_t j = 0; j < k; j++) step(l, r);
        return;
      }
    }
    const int64_t v = l.error + k * l.fraction;
    const int64_t extra = v > 0 ? (v + 0xFFFF) >> 16 : 0;
    l.error = static_cast<int32_t>(v - extra * 0x10000);
    l.x += k * l.whole + extra;
    l.value.add_ints(l.small, static_cast<uint32_t>(k));
    l.value.add_ints(dx_, static_cast<uint32_t>(extra));
    for (int f = 0; f < Shader::kFloats; f++)
      l.value.f[f] += static_cast<float>(k - extra) * l.small.f[f] + static_cast<float>(extra) * l.large.f[f];
    r.x += k * r.slope;
  }

  // Walks rows y .. y + rows - 1 and leaves y after them.  Returns false
  // once the walk has reached the bottom of the rectangle.  Unstippled, the
  // shader's span is compiled into the row loop: it has other callers (the
  // centre walk, the stippled walks), and out of line it cost the textured
  // scene a fifth of its time.
  bool part(int64_t &y, int64_t rows, LeftEdge &l, RightEdge &r) {
    if constexpr (Stippled)
      return rows_of_part(y, rows, l, r);
    else
      return flat_part(y, rows, l, r);
  }
  MBC_FLATTEN bool flat_part(int64_t &y, int64_t rows, LeftEdge &l, RightEdge &r) {
    return rows_of_part(y, rows, l, r);
  }

  bool rows_of_part(int64_t &y, int64_t rows, LeftEdge &l, RightEdge &r) {
    if (y < clip_.y0 && rows > 0) {
      const int64_t k = std::min(rows, clip_.y0 - y);
      skip_rows(k, l, r);
      y += k;
      rows -= k;
    }
    if (y >= clip_.y1) return false;
    const int64_t visible = std::min<int64_t>(rows, clip_.y1 - y);
    for (int64_t j = 0; j < visible; j++, y++) {
      span(static_cast<int>(y), l, r);
      step(l, r);
    }
    return visible == rows;
  }

  void span(int y, const LeftEdge &l, const RightEdge &r) {
    const int64_t xl = l.x, xr = r.x >> 16;
    if (xr < xl) return;
    const int64_t start = std::max<int64_t>(xl, clip_.x0), end = std::min<int64_t>(xr, clip_.x1 - 1);
    if (start > end) return;
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(zb_.xsize);
    if constexpr (Stippled)
      stippled_span(shader_, zb_.pbuf + row, zb_.zbuf + row, xl, xr, static_cast<int>(start), static_cast<int>(end),
                    l.value, stipple_.of_row(y));
    else
      shader_.span(zb_.pbuf + row, zb_.zbuf + row, xl, xr, static_cast<int>(start), static_cast<int>(end), l.value);
  }

  const ZBuffer &zb_;
  const DrawRect clip_;
  Shader &shader_;
  [[no_unique_address]] const StippleOf<Stippled> stipple_;
  A dx_{}, dy_{};
};

// The walk of OpenGL's conventions: the triangle of the vertices' sub-pixel
// window positions (GLVertex::win_x, win_y), sampled at pixel centres, with
// the same shaders (see the essay above for its arithmetic).
template <class Shader, bool Stippled = false>
class CentreWalk {
 public:
  using A = Attrs<Shader::kInts, Shader::kFloats>;

  CentreWalk(const ZBuffer &zb, const DrawRect &clip, Shader &shader, StippleRows stipple = {})
      : zb_(zb), clip_(clip), shader_(shader), stipple_(stipple) {}

  void run(const GLVertex *v0, const GLVertex *v1, const GLVertex *v2) {
    if (v1->win_y < v0->win_y) std::swap(v0, v1);
    if (v2->win_y < v0->win_y) {
      const GLVertex *t = v2;
      v2 = v1;
      v1 = v0;
      v0 = t;
    } else if (v2->win_y < v1->win_y) {
      std::swap(v1, v2);
    }
    const Pos p0{v0->win_x, v0->win_y}, p1{v1->win_x, v1->win_y}, p2{v2->win_x, v2->win_y};
    const int64_t area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (area == 0) return;
    const int64_t y_mid = first_row(p1.y), y_end = std::min<int64_t>(first_row(p2.y), clip_.y1);
    int64_t y = std::max<int64_t>(first_row(p0.y), clip_.y0);
    if (y >= y_end) return;
    // Columns work like rows: a centre at the largest x lies on a right edge.
    const auto [x_min, x_max] = std::minmax({p0.x, p1.x, p2.x});
    if (std::max<int64_t>(first_row(x_min), clip_.x0) >= std::min<int64_t>(first_row(x_max), clip_.x1)) return;
    v_ = {v0, v1, v2};
    p_ = {p0, p1, p2};
    area_ = area;

    Edge long_edge = edge(p0, p2, y);
    const bool long_left = area > 0;
    if (y < y_mid) {
      Edge upper = edge(p0, p1, y);
      const int64_t stop = std::min(y_mid, y_end);
      if (long_left)
        rows(y, stop, long_edge, upper);
      else
        rows(y, stop, upper, long_edge);
    }
    if (y < y_end) {
      Edge lower = edge(p1, p2, y);
      if (long_left)
        rows(y, y_end, long_edge, lower);
      else
        rows(y, y_end, lower, long_edge);
    }
  }

 private:
  struct Pos {
    int64_t x, y;
  };
  // The first column whose centre lies at or right of the edge on the
  // current row: x = ceil(n / den) for n = dx (yc - a.y) + (a.x - 128) dy
  // and den = 256 dy, with error = x den - n in [0, den).  Each row adds
  // 256 dx = whole den + fraction to n.
  struct Edge {
    int64_t x, error, whole, fraction, den;
  };

  static constexpr int64_t kOne = int64_t{1} << 8;  // one pixel in sub-pixel units
  static constexpr int64_t kHalf = kOne / 2;

  // The first row whose centre lies at or below sub-pixel row y.
  static int64_t first_row(int64_t y) { return (y + kHalf - 1) >> 8; }

  // Quotients rounded up and down; den > 0.  Most operands fit 32 bits,
  // where division is far cheaper (on i386 a 64-bit one is a library call).
  static bool small(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
  static int64_t quotient(int64_t n, int64_t den) {
    if (small(n) && small(den)) return static_cast<int32_t>(n) / static_cast<int32_t>(den);
    return n / den;
  }
  static int64_t ceil_div(int64_t n, int64_t den) {
    const int64_t q = quotient(n, den);
    return q * den < n ? q + 1 : q;
  }
  static int64_t floor_div(int64_t n, int64_t den) {
    const int64_t q = quotient(n, den);
    return q * den > n ? q - 1 : q;
  }

  // The edge a -> b (a.y < b.y) on row y.  a's whole column leaves n as
  // 256 column * dy, exactly column in the quotient: taking it out keeps n
  // to the size of the triangle, so small triangles divide in 32 bits.
  static Edge edge(const Pos &a, const Pos &b, int64_t y) {
    const int64_t dx = b.x - a.x, dy = b.y - a.y, column = a.x >> 8;
    Edge e;
    e.den = dy * kOne;
    const int64_t n = dx * (y * kOne + kHalf - a.y) + (a.x - column * kOne - kHalf) * dy;
    const int64_t q = ceil_div(n, e.den);
    e.x = column + q;
    e.error = q * e.den - n;
    e.whole = floor_div(dx, dy);
    e.fraction = (dx - e.whole * dy) * kOne;
    return e;
  }

  static void step(Edge &e) {
    e.error -= e.fraction;
    e.x += e.whole;
    if (e.error < 0) {
      e.error += e.den;
      e.x++;
    }
  }

  // A double's integer part, toward zero or minus infinity, wrapped to 32
  // bits; magnitudes beyond 2^62 (NaN too) saturate first.
  static int64_t saturated(double v) {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (!(v > -kLimit)) return -static_cast<int64_t>(kLimit);
    if (v > kLimit) return static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(v);
  }
  static uint32_t wrap_trunc(double v) { return static_cast<uint32_t>(saturated(v)); }
  static uint32_t wrap_floor(double v) {
    const int64_t t = saturated(v);
    return static_cast<uint32_t>(static_cast<double>(t) > v ? t - 1 : t);
  }

  // The plane of each attribute in pixel units: value = a0 + gx (x - x0) +
  // gy (y - y0), in double.  Integer attributes step by their gradients
  // truncated (dx_, dy_) from their value at the centre of the reference
  // pixel (xref, yref), floored; float attributes are evaluated per row.
  void gradients(const Pos &p0, const Pos &p1, const Pos &p2, int64_t area, const A &a0, const A &a1, const A &a2,
                 int64_t yref, int64_t xref) {
    const double scale = 1.0 / static_cast<double>(kOne);
    const double ex1 = static_cast<double>(p1.x - p0.x) * scale, ey1 = static_cast<double>(p1.y - p0.y) * scale;
    const double ex2 = static_cast<double>(p2.x - p0.x) * scale, ey2 = static_cast<double>(p2.y - p0.y) * scale;
    const double inv = 1.0 / (static_cast<double>(area) * scale * scale);
    x0_ = static_cast<double>(p0.x) * scale;
    y0_ = static_cast<double>(p0.y) * scale;
    const double rx = static_cast<double>(xref) + 0.5 - x0_, ry = static_cast<double>(yref) + 0.5 - y0_;
    for (int k = 0; k < Shader::kInts; k++) {
      const double v0 = static_cast<int32_t>(a0.i[k]);
      const double d1 = static_cast<int32_t>(a1.i[k]) - v0, d2 = static_cast<int32_t>(a2.i[k]) - v0;
      const double gx = (ey2 * d1 - ey1 * d2) * inv, gy = (ex1 * d2 - ex2 * d1) * inv;
      dx_.i[k] = wrap_trunc(gx);
      dy_.i[k] = wrap_trunc(gy);
      // The value at column 0 of row yref, stepped back from the reference.
      row_.i[k] = wrap_floor(v0 + gx * rx + gy * ry) - dx_.i[k] * static_cast<uint32_t>(xref);
    }
    for (int k = 0; k < Shader::kFloats; k++) {
      const double v0 = a0.f[k], d1 = a1.f[k] - v0, d2 = a2.f[k] - v0;
      fgx_[k] = (ey2 * d1 - ey1 * d2) * inv;
      fgy_[k] = (ex1 * d2 - ex2 * d1) * inv;
      f0_[k] = v0;
      dx_.f[k] = static_cast<float>(fgx_[k]);
      dy_.f[k] = static_cast<float>(fgy_[k]);
    }
  }

  // Rows y .. stop - 1 between the edges l and r; leaves y at stop.
  void rows(int64_t &y, int64_t stop, Edge &l, Edge &r) {
    for (; y < stop; y++) {
      span(y, l.x, r.x - 1);
      step(l);
      step(r);
      for (int k = 0; k < Shader::kInts; k++) row_.i[k] += dy_.i[k];
    }
  }

  void span(int64_t y, int64_t xl, int64_t xr) {
    if (xr < xl) return;
    const int64_t start = std::max<int64_t>(xl, clip_.x0), end = std::min<int64_t>(xr, clip_.x1 - 1);
    if (start > end) return;
    // Most small triangles cover no centre: the planes wait for the first
    // pixel, which is then the reference.
    if (!ready_) {
      gradients(p_[0], p_[1], p_[2], area_, Shader::attributes(*v_[0]), Shader::attributes(*v_[1]),
                Shader::attributes(*v_[2]), y, start);
      shader_.prepare(dx_);
      ready_ = true;
    }
    A left;
    const uint32_t column = static_cast<uint32_t>(xl);
    for (int k = 0; k < Shader::kInts; k++) left.i[k] = row_.i[k] + dx_.i[k] * column;
    const double cx = static_cast<double>(xl) + 0.5 - x0_, cy = static_cast<double>(y) + 0.5 - y0_;
    for (int k = 0; k < Shader::kFloats; k++) left.f[k] = static_cast<float>(f0_[k] + fgx_[k] * cx + fgy_[k] * cy);
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(zb_.xsize);
    if constexpr (Stippled)
      stippled_span(shader_, zb_.pbuf + row, zb_.zbuf + row, xl, xr, static_cast<int>(start), static_cast<int>(end),
                    left, stipple_.of_row(y));
    else
      shader_.span(zb_.pbuf + row, zb_.zbuf + row, xl, xr, static_cast<int>(start), static_cast<int>(end), left);
  }

  const ZBuffer &zb_;
  const DrawRect clip_;
  Shader &shader_;
  [[no_unique_address]] const StippleOf<Stippled> stipple_;
  A dx_{}, dy_{};
  A row_{};  // integer attributes at column 0 of the current row
  std::array<const GLVertex *, 3> v_{};
  std::array<Pos, 3> p_{};
  int64_t area_ = 0;
  bool ready_ = false;  // the planes are set up
  double x0_ = 0, y0_ = 0;
  std::array<double, Shader::kFloats> f0_{}, fgx_{}, fgy_{};
};

}  // namespace mbc
