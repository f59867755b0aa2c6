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
#pragma once

#include <array>
#include <utility>

#include "raster/pixel.h"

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
template <class Shader>
class TriangleWalk {
 public:
  using A = Attrs<Shader::kInts, Shader::kFloats>;

  // clip lies inside the frame.
  TriangleWalk(const ZBuffer &zb, const DrawRect &clip, Shader &shader) : zb_(zb), clip_(clip), shader_(shader) {}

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
  // once the walk has reached the bottom of the rectangle.
  bool part(int64_t &y, int64_t rows, LeftEdge &l, RightEdge &r) {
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
    shader_.span(zb_.pbuf + row, zb_.zbuf + row, xl, xr, static_cast<int>(start), static_cast<int>(end), l.value);
  }

  const ZBuffer &zb_;
  const DrawRect clip_;
  Shader &shader_;
  A dx_{}, dy_{};
};

}  // namespace mbc
