// Where the rows of a caller's image or bitmap lie, from the pixel-store
// state set with glPixelStorei: the unpack parameters for images the library
// reads, the pack parameters for images it writes.
//
// Offsets are in bytes and 64 bits wide: no row length, skip or image size
// an int can express overflows them.  A layout whose last byte lies beyond
// what a pointer can address has no extent (addressable is false).
#pragma once

#include "private.h"

namespace mbc {

struct ImageLayout {
  uint64_t first;   // offset of the first pixel of the first row
  uint64_t stride;  // from one row to the next
  bool addressable;
};

// An image of width x height pixels, each `bytes` bytes, read as the unpack
// parameters say.
ImageLayout image_layout(const GLContext &c, int width, int height, int bytes);

// The same image written as the pack parameters say.
ImageLayout pack_layout(const GLContext &c, int width, int height, int bytes);

// A bitmap of width x height bits, eight to a byte.  The skip of pixels
// counts bits, so it is not in `first`: bitmap_first_bit gives it.
ImageLayout bitmap_layout(const GLContext &c, int width, int height);
inline int64_t bitmap_first_bit(const GLContext &c) { return c.unpack_skip_pixels; }

// The same bitmap written as the pack parameters say (glGetPolygonStipple);
// its first bit is c.pack_skip_pixels.
ImageLayout pack_bitmap_layout(const GLContext &c, int width, int height);

}  // namespace mbc
