// Hidden helpers of the clipping module shared with vertex assembly,
// primitive drawing and the tests.
#pragma once

#include "private.h"

// Clip bits 6 to 9: the frame-buffer edges.  They are only ever set while
// the viewport reaches beyond the frame, so that what lies in the viewport
// but outside the buffers is clipped away like what lies outside the view
// volume.  Bit 6: left of column 0, bit 7: right of the last column, bit 8:
// below the last row, bit 9: above row 0.
// Bits 10 to 15: the user clip planes GL_CLIP_PLANE0 .. 5, while enabled.
constexpr int kClipViewBits = 6;
constexpr int kClipUserBit = 10;
constexpr int kClipPlaneCount = 16;
constexpr int kClipViewMask = (1 << kClipViewBits) - 1;

// The clip code of a vertex against every plane in use: the six bits of
// gl_clipcode plus the frame-buffer bits.
int gl_vertex_clipcode(const V4 &pc);

// Clips a segment whose ends are not both inside against every plane in use
// and draws what is left.
void gl_draw_line_clip(GLVertex *p1, GLVertex *p2);

// True while the viewport lies inside the frame buffer and no user clip
// plane is enabled: the clip code is then gl_clipcode's six bits alone.
bool gl_viewport_inside_frame();

// True when every coordinate of the clip-space point is finite.
bool gl_finite_point(const V4 &pc);

namespace mbc {

// The sign of the doubled signed area of a triangle on the screen: 1, 0 or
// -1 (primitive.cpp).  The y axis points down, so a negative area is
// counter-clockwise in normalised device coordinates.
int area_sign(const ZBufferPoint &p0, const ZBufferPoint &p1, const ZBufferPoint &p2);

// Sub-pixel window positions (GLVertex::win_x, win_y) carry this many
// fraction bits.
constexpr int kSubPixelBits = 8;

// The map from normalised device coordinates to sub-pixel frame positions
// under OpenGL's conventions: x from the viewport's left edge, y from its
// bottom edge turned into frame rows (down from the frame's top edge), in
// 1/256 pixel, with the half unit that makes truncation round.  Shared by
// both vertex stages, so that their floats are the same.
struct WindowScale {
  float sx, tx, sy, ty;
};
WindowScale window_scale(const GLContext &c);

// One coordinate of window_position: clamped to +-2^28 (2^20 pixels), the
// range the centre walk is exact in, the way the vector min and max do it
// (a NaN becomes the upper bound), then truncated.
inline int32_t window_fixed(float v) {
  constexpr float kLimit = 268435456.0f;  // 2^28
  v = v < kLimit ? v : kLimit;
  v = v > -kLimit ? v : -kLimit;
  return static_cast<int32_t>(v);
}

// Writes v.win_x and v.win_y from its clip coordinates and the viewport:
// (pc.x * (1 / pc.w)) * sx + tx in float, as the vertex stages compute it.
void set_window_position(GLVertex &v);

// The sign of the doubled signed area of the triangle's sub-pixel window
// positions, exact (the corners lie within +-2^28).
int window_area_sign(const GLVertex &p0, const GLVertex &p1, const GLVertex &p2);

}  // namespace mbc

// Draws a segment between two window vertices with the frame's depth rule
// and, where the context needs them, the fragment operations.
void gl_draw_segment(GLVertex *a, GLVertex *b);
