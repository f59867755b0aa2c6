// The polygon stipple: a 32 x 32 bit pattern aligned to the window, which
// masks filled polygons while GL_POLYGON_STIPPLE is on (the triangle walks
// draw the runs of set bits, triangle_walk.h).
//
// glPolygonStipple reads the caller's pattern at the call, as a bitmap of
// 32 x 32 bits under the unpack parameters, and records the 32 rows it
// found, so a display list replays the pattern as it was when compiled.
// The context keeps row k (window row k, counted from the bottom under
// OpenGL's conventions and from the top under the library's own) with
// column j in bit j.
#include "command/record.h"
#include "context/runtime.h"
#include "pixel/unpack.h"

namespace {

constexpr int kSide = 32;

}  // namespace

extern "C" {

void glPolygonStipple(const GLubyte *mask) {
  if (mbc::no_context() || !mask) return;
  const GLContext &c = gl_ctx;
  const mbc::ImageLayout l = mbc::bitmap_layout(c, kSide, kSide);
  if (!l.addressable) return mbc::set_error(GL_INVALID_VALUE);
  const uint64_t skip = static_cast<uint64_t>(mbc::bitmap_first_bit(c));
  const bool lsb_first = c.unpack_lsb_first != 0;
  mbc::Record<OP_PolygonStipple> r;
  for (int row = 0; row < kSide; row++) {
    uint32_t bits = 0;
    for (int col = 0; col < kSide; col++) {
      const uint64_t bit = skip + static_cast<uint64_t>(col);
      const unsigned char byte = mask[static_cast<size_t>(l.first + static_cast<uint64_t>(row) * l.stride + bit / 8)];
      const unsigned shift = lsb_first ? bit % 8 : 7 - bit % 8;
      bits |= static_cast<uint32_t>(byte >> shift & 1u) << col;
    }
    r.rows(row, bits);
  }
  r.send();
}

void glopPolygonStipple(GLParam *p) {
  const mbc::View<OP_PolygonStipple> r{p};
  for (int row = 0; row < kSide; row++) gl_ctx.polygon_stipple[row] = r.rows(row);
}

// Written as a bitmap under the pack parameters, most significant bit first
// (GL_PACK_LSB_FIRST is always false); bits of the caller's bytes outside
// the pattern are kept.
void glGetPolygonStipple(GLubyte *mask) {
  if (mbc::no_context() || !mask) return;
  const GLContext &c = gl_ctx;
  const mbc::ImageLayout l = mbc::pack_bitmap_layout(c, kSide, kSide);
  if (!l.addressable) return mbc::set_error(GL_INVALID_VALUE);
  const uint64_t skip = static_cast<uint64_t>(c.pack_skip_pixels > 0 ? c.pack_skip_pixels : 0);
  for (int row = 0; row < kSide; row++) {
    for (int col = 0; col < kSide; col++) {
      const uint64_t bit = skip + static_cast<uint64_t>(col);
      unsigned char &byte = mask[static_cast<size_t>(l.first + static_cast<uint64_t>(row) * l.stride + bit / 8)];
      const unsigned char m = static_cast<unsigned char>(0x80u >> (bit % 8));
      byte = static_cast<unsigned char>(c.polygon_stipple[row] >> col & 1u ? byte | m : byte & ~m);
    }
  }
}

}  // extern "C"
