// Points and lines.
//
// A point is one pixel, or a square of the point size clamped to the frame.
// A line is a Bresenham walk from its upper end (the left one on a
// horizontal line) that draws both ends; it is flat when its two ends pack
// to the same colour and carries a colour ramp otherwise.  Lines never blend
// by the library's own rule.
//
// Every pixel of a point or line goes through one writer, chosen once per
// primitive: the classic store, or the fragment operations (fragment.h)
// with alpha and the fog factor ramped as the colour is.
//
// Nothing here writes outside the frame, whatever the points: pixels outside
// it, or outside the rectangle a line is drawn in (the scissor box), are
// skipped.  A line first jumps, in closed form, to the first step whose
// major coordinate lies in the rectangle and stops after the last one, so
// its work is bounded by the frame and not by its length; the jump lands on
// exactly the state the step-by-step walk would reach.
#include "raster/fragment.h"
#include "raster/pixel.h"

namespace {

using mbc::BlendRule;

// Half-open rectangle of pixels, already inside the frame.
struct Rect {
  int x0, x1, y0, y1;
};

// A point of size 1.0 is its own pixel; any other size is a square from
// trunc(c - size / 2) up to but not including trunc(c + size / 2) on each
// axis (a NaN size gives an empty square), clamped to the rectangle.  The
// square is held in 64 bits: a position may lie at INT_MAX, where it
// saturated.
Rect point_rect(const ZBuffer &zb, const mbc::DrawRect &box, const ZBufferPoint &p) {
  int64_t x0 = p.x, y0 = p.y, x1 = x0 + 1, y1 = y0 + 1;
  if (zb.pointsize != 1.0f) {
    const float half = zb.pointsize * 0.5f;
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    x0 = mbc::trunc_to(x - half), y0 = mbc::trunc_to(y - half);
    x1 = mbc::trunc_to(x + half), y1 = mbc::trunc_to(y + half);
  }
  return {static_cast<int>(std::max<int64_t>(box.x0, x0)), static_cast<int>(std::min<int64_t>(box.x1, x1)),
          static_cast<int>(std::max<int64_t>(box.y0, y0)), static_cast<int>(std::min<int64_t>(box.y1, y1))};
}

// The classic store: one colour, blended by the library's rule or not.
template <bool Blend>
struct PointStore {
  uint32_t colour;
  BlendRule blend;
  BlendRule::Source src;

  PointStore(const ZBuffer &zb, const ZBufferPoint &p)
      : colour(mbc::pack_point(p)),
        blend(zb),
        src(blend.source(
            mbc::terms_of_rgb(static_cast<uint32_t>(p.r), static_cast<uint32_t>(p.g), static_cast<uint32_t>(p.b)))) {}
  bool put(uint32_t &pixel) const {
    if constexpr (Blend)
      pixel = blend.apply(src, pixel);
    else
      pixel = colour;
    return true;
  }
};

// The fragment operations with the point's one colour, alpha and fog factor.
template <mbc::BlendKind B>
struct PointOps {
  const mbc::FragmentOps &ops;
  BlendRule own;
  mbc::Rgba c;
  uint32_t fog;

  PointOps(const ZBuffer &zb, const mbc::FragmentOps &o, const GLVertex &v)
      : ops(o),
        own(zb),
        c{mbc::clamped_channel(static_cast<uint32_t>(v.zp.r)), mbc::clamped_channel(static_cast<uint32_t>(v.zp.g)),
          mbc::clamped_channel(static_cast<uint32_t>(v.zp.b)), mbc::clamped_channel(static_cast<uint32_t>(v.alpha))},
        fog(mbc::clamped_channel(static_cast<uint32_t>(v.fog))) {}
  bool put(uint32_t &pixel) const { return mbc::write_fragment<B>(ops, own, c, fog, pixel); }
};

// Every pixel of the point gets the same depth value and fragment.
template <class Depth, class Store>
void fill_point(const ZBuffer &zb, const ZBufferPoint &p, Rect q, const Store &store) {
  const uint32_t dv = mbc::depth_value(static_cast<uint32_t>(p.z));
  for (int y = q.y0; y < q.y1; y++) {
    uint32_t *prow = zb.pbuf + static_cast<size_t>(y) * static_cast<size_t>(zb.xsize);
    uint16_t *zrow = zb.zbuf + static_cast<size_t>(y) * static_cast<size_t>(zb.xsize);
    for (int x = q.x0; x < q.x1; x++) {
      if (!Depth::passes(dv, zrow[x])) continue;
      if (store.put(prow[x])) Depth::store(zrow[x], dv);
    }
  }
}

// The square given (OpenGL's, from the sub-pixel position) or the
// library's own, clamped to the box.
template <class Store>
void plot(const ZBuffer &zb, const mbc::DrawRect &box, const ZBufferPoint &p, const mbc::DrawRect *square,
          const Store &store) {
  const Rect q = square ? Rect{std::max(box.x0, square->x0), std::min(box.x1, square->x1), std::max(box.y0, square->y0),
                               std::min(box.y1, square->y1)}
                        : point_rect(zb, box, p);
  if (q.x0 >= q.x1 || q.y0 >= q.y1) return;
  mbc::with_depth_rule(zb, [&](auto depth) { fill_point<decltype(depth)>(zb, p, q, store); });
}

// Bresenham's error recurrence over n steps with m minor steps,
//   a(0) = 2m - n;  a(i+1) = a(i) + 2m - 2n [a(i) > 0],
// where [a(i) > 0] marks a diagonal step.  With c = a - 2m it is the usual
// "add 2m, take 2n off when positive" accumulator, so after k steps the
// diagonal count is ceil((2km - n) / 2n) when that is positive.  Writing
// km = qn + r (km fits 64 unsigned bits for any 32-bit line), the count is
// q plus one when 2r > n, and the error follows from it.
struct Bresenham {
  int64_t diagonals, a;
};

Bresenham bresenham_after(uint64_t k, uint64_t n, uint64_t m) {
  const uint64_t km = k * m, q = km / n, r = km % n;
  const int64_t n2 = static_cast<int64_t>(n), r2 = static_cast<int64_t>(2 * r), m2 = static_cast<int64_t>(2 * m);
  if (r2 > n2) return {static_cast<int64_t>(q) + 1, r2 - 3 * n2 + m2};
  return {static_cast<int64_t>(q), r2 - n2 + m2};
}

// The running colour of a ramp: each 8.16 channel shifted left by 8, so the
// 8-bit value sits in bits 24..31 above 24 bits of fraction.
// Alpha and the fog factor ramp in the same form (zero without the
// fragment operations).
struct Ramp {
  uint32_t r, g, b, a, f;
  uint32_t pixel() const { return mbc::pack_rgb(r >> 8, g >> 8, b >> 8); }
  Ramp operator+(const Ramp &d) const { return {r + d.r, g + d.g, b + d.b, a + d.a, f + d.f}; }
  Ramp times(uint32_t k) const { return {k * r, k * g, k * b, k * a, k * f}; }
};

// A line end's alpha and fog factor (8.16).
struct LineExtras {
  int alpha = 0, fog = 0;
};

// The classic store: the flat colour, or the ramp's.
template <bool Ramped>
struct LineStore {
  uint32_t flat;
  bool put(uint32_t &pixel, const Ramp &c) const {
    pixel = Ramped ? c.pixel() : flat;
    return true;
  }
};

// The fragment operations on the ramp's colour, alpha and fog factor.
template <mbc::BlendKind B>
struct LineOps {
  const mbc::FragmentOps &ops;
  BlendRule own;
  bool put(uint32_t &pixel, const Ramp &c) const {
    return mbc::write_fragment<B>(ops, own, {c.r >> 24, c.g >> 24, c.b >> 24, c.a >> 24}, c.f >> 24, pixel);
  }
};

// Step of one ramp channel: ((end - start) * 256) / n, truncated; the product
// needs 33 bits.  The running value then wraps at 32 bits.
uint32_t ramp_step(int start, int end, int64_t n) {
  return static_cast<uint32_t>((static_cast<int64_t>(end) - start) * 256 / n);
}

// Draws the line from s (upper end) to e.  The position moves one step
// along the major axis per pixel, plus one along the minor axis on a
// diagonal step; the row always goes down and the column left or right.
template <bool Ramped, bool Styled, class Depth, class Store>
void run_line(const ZBuffer &zb, const mbc::DrawRect &clip, const ZBufferPoint &s, const ZBufferPoint &e, LineExtras se,
              LineExtras ee, const mbc::LineStyle &style, const Store &store) {
  const int64_t dx = static_cast<int64_t>(e.x) - s.x, dy = static_cast<int64_t>(e.y) - s.y;
  const int sx = dx > 0 ? 1 : -1;
  const int64_t ax = dx > 0 ? dx : -dx;
  const bool xmajor = ax >= dy;
  const int64_t n = xmajor ? ax : dy, minor = xmajor ? dy : ax;

  uint32_t dz = 0;
  const auto up = [](int v) { return static_cast<uint32_t>(v) << 8; };
  Ramp c{up(s.r), up(s.g), up(s.b), up(se.alpha), up(se.fog)};
  Ramp dc{0, 0, 0, 0, 0};
  if (n > 0) {
    dz = static_cast<uint32_t>((static_cast<int64_t>(e.z) - s.z) / n);
    if constexpr (Ramped)
      dc = {ramp_step(s.r, e.r, n), ramp_step(s.g, e.g, n), ramp_step(s.b, e.b, n), ramp_step(se.alpha, ee.alpha, n),
            ramp_step(se.fog, ee.fog, n)};
  }

  // Steps whose major coordinate lies inside the rectangle.
  int64_t lo, hi;
  if (xmajor) {
    lo = sx > 0 ? int64_t{clip.x0} - s.x : int64_t{s.x} - (clip.x1 - 1);
    hi = sx > 0 ? int64_t{clip.x1 - 1} - s.x : int64_t{s.x} - clip.x0;
  } else {
    lo = int64_t{clip.y0} - s.y;
    hi = int64_t{clip.y1 - 1} - s.y;
  }
  const int64_t k0 = std::max<int64_t>(lo, 0), k1 = std::min(hi, n);
  if (k0 > k1) return;

  int64_t a = 2 * minor - n, diagonals = 0;
  if (k0 > 0) {
    const Bresenham b =
        bresenham_after(static_cast<uint64_t>(k0), static_cast<uint64_t>(n), static_cast<uint64_t>(minor));
    diagonals = b.diagonals;
    a = b.a;
  }
  const uint32_t k0w = static_cast<uint32_t>(k0);
  uint32_t z = static_cast<uint32_t>(s.z) + k0w * dz;
  c = c + dc.times(k0w);
  // Both stay between the two ends, so they fit an int.
  int x = static_cast<int>(s.x + sx * (xmajor ? k0 : diagonals));
  int y = static_cast<int>(s.y + (xmajor ? diagonals : k0));

  const int straight_x = xmajor ? sx : 0, straight_y = xmajor ? 0 : 1;
  const int64_t a_straight = 2 * minor, a_diagonal = 2 * minor - 2 * n;
  // Steps k0 .. k1 keep the major coordinate inside the rectangle; the minor
  // one is tested, as an unsigned difference: one comparison, no overflow.
  const uint32_t minor_lo = static_cast<uint32_t>(xmajor ? clip.y0 : clip.x0);
  const uint32_t minor_size = static_cast<uint32_t>(xmajor ? clip.y1 - clip.y0 : clip.x1 - clip.x0);
  // A styled line's step k takes its bit of the stipple at counter + k
  // (counted from the far end when the walk starts there: reversed), and its
  // pixel is a run of width pixels across the minor axis, from width / 2
  // before the line.
  const auto stipple_on = [&](int64_t k) {
    const uint64_t step = static_cast<uint64_t>(style.reversed ? n - k : k);
    return (style.pattern >> ((style.counter + step) / style.factor % 16) & 1) != 0;
  };
  for (int64_t left = k1 - k0;; left--) {
    if constexpr (Styled) {
      if (stipple_on(k1 - left)) {
        for (int j = 0; j < style.width; j++) {
          const int64_t off = int64_t{j} - style.width / 2;
          const int64_t px = xmajor ? x : x + off, py = xmajor ? y + off : y;
          if (static_cast<uint64_t>((xmajor ? py : px) - int64_t{minor_lo}) >= minor_size) continue;
          const size_t at = static_cast<size_t>(py * zb.xsize + px);
          const uint32_t dv = mbc::depth_value(z);
          if (Depth::passes(dv, zb.zbuf[at]) && store.put(zb.pbuf[at], c)) Depth::store(zb.zbuf[at], dv);
        }
      }
    } else if (static_cast<uint32_t>(xmajor ? y : x) - minor_lo < minor_size) {
      const int at = y * zb.xsize + x;
      const uint32_t dv = mbc::depth_value(z);
      if (Depth::passes(dv, zb.zbuf[at]) && store.put(zb.pbuf[at], c)) Depth::store(zb.zbuf[at], dv);
    }
    if (left == 0) break;
    z += dz;
    if constexpr (Ramped) c = c + dc;
    if (a > 0) {
      x += sx;
      y += 1;
      a += a_diagonal;
    } else {
      x += straight_x;
      y += straight_y;
      a += a_straight;
    }
  }
}

using mbc::pack_point;

// From the upper end; on a horizontal line from the left one; when the ends
// coincide, from the first argument.
bool swapped(const ZBufferPoint &p1, const ZBufferPoint &p2) { return p2.y < p1.y || (p2.y == p1.y && p2.x < p1.x); }

template <bool Styled, class Depth>
void line(const ZBuffer &zb, const mbc::DrawRect &clip, mbc::LineStyle style, const ZBufferPoint &p1,
          const ZBufferPoint &p2) {
  const bool swap = swapped(p1, p2);
  style.reversed = swap;
  const ZBufferPoint &s = swap ? p2 : p1, &e = swap ? p1 : p2;
  const uint32_t c1 = pack_point(p1), c2 = pack_point(p2);
  if (c1 == c2)
    run_line<false, Styled, Depth>(zb, clip, s, e, {}, {}, style, LineStore<false>{c1});
  else
    run_line<true, Styled, Depth>(zb, clip, s, e, {}, {}, style, LineStore<true>{0});
}

// With the operations the colour, alpha and fog factor always ramp.
template <bool Styled, class Depth, mbc::BlendKind B>
void line_with_ops(const ZBuffer &zb, const mbc::DrawRect &clip, mbc::LineStyle style, const mbc::FragmentOps &ops,
                   const GLVertex &v1, const GLVertex &v2) {
  const bool swap = swapped(v1.zp, v2.zp);
  style.reversed = swap;
  const GLVertex &s = swap ? v2 : v1, &e = swap ? v1 : v2;
  run_line<true, Styled, Depth>(zb, clip, s.zp, e.zp, {s.alpha, s.fog}, {e.alpha, e.fog}, style,
                                LineOps<B>{ops, BlendRule(zb)});
}

// Plain lines (width 1, every bit of the stipple set) take the walk
// without the style.
bool styled(const mbc::LineStyle &style) { return style.width != 1 || (style.pattern & 0xFFFF) != 0xFFFF; }

// The blend kind as a template argument, chosen once per primitive.
template <class F>
void with_blend_kind(mbc::BlendKind b, F &&f) {
  using mbc::BlendKind;
  switch (b) {
    case BlendKind::kNone:
      return f(std::integral_constant<BlendKind, BlendKind::kNone>{});
    case BlendKind::kOwn:
      return f(std::integral_constant<BlendKind, BlendKind::kOwn>{});
    case BlendKind::kMultiplying:
      return f(std::integral_constant<BlendKind, BlendKind::kMultiplying>{});
  }
}

}  // namespace

void mbc::draw_line(const ZBuffer &zb, const DrawRect &clip, bool depth, const ZBufferPoint &p1, const ZBufferPoint &p2,
                    const LineStyle &style) {
  const auto run = [&](auto rule) {
    if (styled(style))
      line<true, decltype(rule)>(zb, clip, style, p1, p2);
    else
      line<false, decltype(rule)>(zb, clip, style, p1, p2);
  };
  if (!depth) return run(NoDepth{});
  with_depth_rule(zb, run);
}

void mbc::draw_line_with_ops(const ZBuffer &zb, const DrawRect &clip, bool depth, const FragmentOps &ops,
                             const GLVertex &v1, const GLVertex &v2, const LineStyle &style) {
  with_blend_kind(ops.blend, [&](auto kind) {
    constexpr BlendKind B = decltype(kind)::value;
    const auto run = [&](auto rule) {
      if (styled(style))
        line_with_ops<true, decltype(rule), B>(zb, clip, style, ops, v1, v2);
      else
        line_with_ops<false, decltype(rule), B>(zb, clip, style, ops, v1, v2);
    };
    if (!depth) return run(NoDepth{});
    with_depth_rule(zb, run);
  });
}

void mbc::draw_point(const ZBuffer &zb, const DrawRect &box, const ZBufferPoint &p, const DrawRect *square) {
  if (zb.enable_blend)
    plot(zb, box, p, square, PointStore<true>(zb, p));
  else
    plot(zb, box, p, square, PointStore<false>(zb, p));
}

void mbc::draw_point_with_ops(const ZBuffer &zb, const DrawRect &box, const FragmentOps &ops, const GLVertex &v,
                              const DrawRect *square) {
  with_blend_kind(ops.blend,
                  [&](auto kind) { plot(zb, box, v.zp, square, PointOps<decltype(kind)::value>(zb, ops, v)); });
}

extern "C" {

void ZB_plot(ZBuffer *zb, ZBufferPoint *p) { mbc::draw_point(*zb, mbc::frame_rect(*zb), *p, nullptr); }

void ZB_line(ZBuffer *zb, ZBufferPoint *p1, ZBufferPoint *p2) {
  mbc::draw_line(*zb, mbc::frame_rect(*zb), false, *p1, *p2);
}

void ZB_line_z(ZBuffer *zb, ZBufferPoint *p1, ZBufferPoint *p2) {
  mbc::draw_line(*zb, mbc::frame_rect(*zb), true, *p1, *p2);
}

}  // extern "C"
