// The depth rules of what is drawn at the raster position: pixel rectangles
// and bitmaps.  Every fragment of such an image has one depth, the raster
// position's without fraction bits (GLContext::rasterpos_zz), and the rule
// is chosen once per image: NativeImageDepth or OpenGLImageDepth.
//
// The library's own rule is kept apart from the triangles' DepthRule
// (raster/pixel.h): it reads the depth switches whole where the scan
// converters read only their low byte (a frame whose depth_test was set to
// 256 by hand tests these images and not triangles).  For every depth a
// raster position can have (0 to 0x10000) its signed comparison keeps the
// same pixels as the triangles' unsigned one.
//
// Under OpenGL's conventions an image's fragments meet the depth buffer as
// a triangle's do: the frame's DepthRule, with the function and switches the
// draw scope set (fragments.cpp).  There the raster position's depth is the
// word of its window depth through glDepthRange, (1 - d) x 65535 rounded,
// the same word a vertex at that depth gets.
#pragma once

#include "private.h"
#include "raster/pixel.h"

namespace mbc {

// Pixel `at` of the frame takes v where the raster depth zz passes.
inline void put_at_raster_depth(ZBuffer &zb, size_t at, uint32_t v, int zz) {
  if (zb.depth_test && static_cast<int>(zb.zbuf[at]) > zz) return;
  zb.pbuf[at] = v;
  if (zb.depth_write) zb.zbuf[at] = static_cast<uint16_t>(zz);
}

// Frame pixels at .. at + n - 1 (one row) take v, each through
// put_at_raster_depth.
class NativeImageDepth {
 public:
  explicit NativeImageDepth(int zz) : zz_(zz) {}
  void put_run(ZBuffer &zb, size_t at, size_t n, uint32_t v) const {
    for (size_t k = at; k < at + n; k++) put_at_raster_depth(zb, k, v, zz_);
  }

 private:
  int zz_;
};

// The same with the frame's DepthRule, chosen when the object is made (inside
// the draw scope): one indirect call per run, none per pixel.
class OpenGLImageDepth {
 public:
  OpenGLImageDepth(const ZBuffer &zb, int zz) : dv_(static_cast<uint32_t>(zz)) {
    with_depth_rule(zb, [this](auto rule) { run_ = &rule_run<decltype(rule)>; });
  }
  void put_run(ZBuffer &zb, size_t at, size_t n, uint32_t v) const { run_(zb, at, n, v, dv_); }

 private:
  using Run = void (*)(ZBuffer &, size_t, size_t, uint32_t, uint32_t);

  template <class Rule>
  static void rule_run(ZBuffer &zb, size_t at, size_t n, uint32_t v, uint32_t dv) {
    for (size_t k = at; k < at + n; k++) {
      if (!Rule::passes(dv, zb.zbuf[k])) continue;
      zb.pbuf[k] = v;
      Rule::store(zb.zbuf[k], dv);
    }
  }
  // GL_NEVER with the test on chooses no rule: nothing is drawn.
  static void no_run(ZBuffer &, size_t, size_t, uint32_t, uint32_t) {}

  Run run_ = &no_run;
  uint32_t dv_;
};

}  // namespace mbc
