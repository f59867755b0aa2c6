// Window rows and frame rows.
//
// The frame's rows count from the top (row 0 is the top of the image).  The
// window coordinates a program gives and reads back count their y from the
// top as well under the library's own conventions, and from the bottom
// under OpenGL's: there window row 0 is the frame's last row.  Whatever
// turns one into the other goes through these two functions.
#pragma once

#include "context/runtime.h"
#include "private.h"

namespace mbc {

// The frame row of window row `row` (its own inverse).
inline int64_t frame_row(int64_t row, int frame_height) {
  return opengl_conventions() ? int64_t{frame_height} - 1 - row : row;
}

// The frame row of the top row of a box of `height` window rows from window
// row y up (natively: down): under OpenGL's conventions frame height - y -
// height.
inline int64_t top_row(int64_t y, int64_t height, int frame_height) {
  return opengl_conventions() ? int64_t{frame_height} - y - height : y;
}

// A continuous window y of a continuous frame y (the frame's top edge is 0,
// each row is one unit tall), and back (its own inverse).
inline double window_y(double frame_y, int frame_height) {
  return opengl_conventions() ? frame_height - frame_y : frame_y;
}

}  // namespace mbc
