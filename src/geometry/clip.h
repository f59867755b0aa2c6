// Hidden helpers of the clipping module shared with vertex assembly and the
// tests.
#pragma once

#include "private.h"

// Clip bits 6 to 9: the frame-buffer edges.  They are only ever set while the
// viewport reaches beyond the frame buffer, so that what lies in the viewport
// but outside the buffers is clipped away like what lies outside the view
// volume.  Bit 6: left of column 0, bit 7: right of the last column, bit 8:
// below the last row, bit 9: above row 0.
constexpr int kClipViewBits = 6;
constexpr int kClipPlaneCount = 10;
constexpr int kClipViewMask = (1 << kClipViewBits) - 1;

// The clip code of a vertex against every plane in use: the six bits of
// gl_clipcode plus the frame-buffer bits.
int gl_vertex_clipcode(const V4 &pc);
