// The depth rule of what is drawn at the raster position: pixel rectangles
// and bitmaps.
//
// It is kept apart from the triangles' DepthRule (raster/pixel.h): such an
// image has one depth, the raster position's without fraction bits, instead
// of a 14-bit-fraction z per pixel, and it reads the depth switches whole
// where the scan converters read only their low byte (a frame whose
// depth_test was set to 256 by hand tests these images and not triangles).
// For every depth a raster position can have (0 to 0x10000) the signed
// comparison below keeps the same pixels as the triangles' unsigned one.
#pragma once

#include "private.h"

namespace mbc {

// Pixel `at` of the frame takes v where the raster depth zz passes.
inline void put_at_raster_depth(ZBuffer &zb, size_t at, uint32_t v, int zz) {
  if (zb.depth_test && static_cast<int>(zb.zbuf[at]) > zz) return;
  zb.pbuf[at] = v;
  if (zb.depth_write) zb.zbuf[at] = static_cast<uint16_t>(zz);
}

}  // namespace mbc
