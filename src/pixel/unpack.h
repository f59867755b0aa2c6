// Where the rows of a caller's image or bitmap lie, from the pixel-store
// state set with glPixelStorei.
//
// Offsets are in bytes and 64 bits wide: no row length, skip or image size
// an int can express overflows them.  A layout whose last byte lies beyond
// what a pointer can address has no readable extent (readable is false).
#pragma once

#include "private.h"

namespace mbc {

struct UnpackLayout {
  uint64_t first;   // offset of the first pixel of the first row
  uint64_t stride;  // from one row to the next
  bool readable;
};

// An image of width x height pixels, each `bytes` unsigned bytes.
UnpackLayout image_layout(const GLContext &c, int width, int height, int bytes);

// A bitmap of width x height bits, eight to a byte.  The skip of pixels
// counts bits, so it is not in `first`: bitmap_first_bit gives it.
UnpackLayout bitmap_layout(const GLContext &c, int width, int height);
inline int64_t bitmap_first_bit(const GLContext &c) { return c.unpack_skip_pixels; }

}  // namespace mbc
