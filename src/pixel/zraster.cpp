// The raster position and pixel rectangles.
//
// The raster position runs a point through the model-view-projection product
// and the viewport like a vertex; glDrawPixels copies 32-bit caller pixels,
// unchanged, into the frame rows just above it, each source pixel a block of
// pzoomx by pzoomy frame pixels, with the raster depth for the depth test and
// the depth write.
#include <algorithm>

#include "command/record.h"
#include "pixel/raster_depth.h"
#include "private.h"

using mbc::View;

namespace {

// The frame rows a source row's block covers: t = top, top - 1, ... while
// t > bottom (compared in float), clipped to the frame.  first < last when
// the clipped range is empty.
struct RowSpan {
  int first;  // lowest row
  int last;   // highest row
};

// The block loops run t downward from ty while t > ye and k upward from tx
// while k < xe.  Both conditions are monotone in the loop variable, so the
// clipped range starts at the rectangle edge nearest the block's start and
// runs while the condition holds; within the frame every int is exact in
// float.  The rectangle is the frame, or the scissor box inside it.
RowSpan block_rows(int ty, float ye, const mbc::DrawRect &box) {
  int t = std::min(ty, box.y1 - 1);
  const int last = t;
  while (t >= box.y0 && static_cast<float>(t) > ye) t--;
  return {t + 1, last};
}

struct ColSpan {
  int first;
  int end;  // one past the last column
};

ColSpan block_cols(int tx, float xe, const mbc::DrawRect &box) {
  const int first = std::max(tx, box.x0);
  int k = first;
  while (k < box.x1 && static_cast<float>(k) < xe) k++;
  return {first, k};
}

// One source pixel's block: one store per frame pixel, with the depth rules.
// Pixel rectangles test the raster position's depth (raster_depth.h).
void fill_block(ZBuffer &zb, const RowSpan &rows, const ColSpan &cols, uint32_t v, int zz) {
  const size_t xsize = static_cast<size_t>(zb.xsize);
  for (int t = rows.last; t >= rows.first; t--) {
    const size_t row = static_cast<size_t>(t) * xsize;
    for (int k = cols.first; k < cols.end; k++) mbc::put_at_raster_depth(zb, row + static_cast<size_t>(k), v, zz);
  }
}

}  // namespace

extern "C" {

// The product is brought up to date first, so that the raster position sees
// the matrices as they are now.  A point outside the view volume, or with a
// clip w of 0 or NaN, leaves every raster field but the validity alone.
void glopRasterPos(GLParam *p) {
  const View<OP_RasterPos> r{p};
  GLContext &c = gl_ctx;
  gl_update_derived_matrices();
  const float x = r.x(), y = r.y(), z = r.z();
  const M4 &m = c.matrix_model_projection;
  const float X = mbc::row_point(m, 0, x, y, z);
  const float Y = mbc::row_point(m, 1, x, y, z);
  const float Z = mbc::row_point(m, 2, x, y, z);
  const float W = c.matrix_model_projection_no_w_transform ? m.m[3][3] : mbc::row_point(m, 3, x, y, z);

  // A NaN anywhere fails these comparisons; only the point (0, 0, 0, 0)
  // passes them with W = 0, and it has no window position.
  const float L = mbc::narrow(static_cast<double>(W) * 1.00001);
  const bool inside = -L <= X && X <= L && -L <= Y && Y <= L && -L <= Z && Z <= L;
  if (!inside || W == 0.0f) {
    c.rasterposvalid = 0;
    return;
  }

  const float inv_w = 1.0f / W;
  const GLViewport &vp = c.viewport;
  const int32_t xw = mbc::trunc_to<int32_t>(X * inv_w * vp.scale.v[0] + vp.trans.v[0]);
  const int32_t yw = mbc::trunc_to<int32_t>(Y * inv_w * vp.scale.v[1] + vp.trans.v[1]);
  const int32_t zw = mbc::trunc_to<int32_t>(Z * inv_w * vp.scale.v[2] + vp.trans.v[2]);
  c.rasterpos.v[0] = static_cast<float>(xw);
  c.rasterpos.v[1] = static_cast<float>(yw);
  c.rasterpos_zz = zw >> 14;  // z carries 14 fraction bits
  c.rastervertex.pc = V4{{X, Y, Z, W}};
  c.rastervertex.color = c.current_color;  // the raster colour, for bitmaps
  const M4 &mv = *c.matrix_stack_ptr[0];
  c.rastervertex.ec = V4{{mbc::row_point(mv, 0, x, y, z), mbc::row_point(mv, 1, x, y, z),
                          mbc::row_point(mv, 2, x, y, z), mbc::row_point(mv, 3, x, y, z)}};
  c.rasterposvalid = 1;
}

void glopPixelZoom(GLParam *p) {
  const View<OP_PixelZoom> r{p};
  GLContext &c = gl_ctx;
  c.pzoomx = r.x();
  c.pzoomy = r.y();
}

// Source row r (of h) ends n = h - r zoomed rows above the raster position,
// so the last row lies next to it and the raster row itself stays untouched.
// Each block is clipped to the frame before its loops, so huge positions or
// zoom factors cost no more than the pixels actually written.
void glopDrawPixels(GLParam *p) {
  const View<OP_DrawPixels> r{p};
  GLContext &c = gl_ctx;
  const int32_t w = r.width(), h = r.height();
  const uint32_t *data = static_cast<const uint32_t *>(r.data());
  if (!c.rasterposvalid || h <= 0 || w <= 0 || !data) return;
  const mbc::DrawScope scope;
  if (!scope.draws()) return;
  ZBuffer &zb = *c.zb;
  const mbc::DrawRect box = mbc::drawing_rect(c);
  const float rx = c.rasterpos.v[0], ry = c.rasterpos.v[1];
  const float zx = c.pzoomx, zy = c.pzoomy;
  const int zz = c.rasterpos_zz;

  for (int32_t r = 0; r < h; r++) {
    const float ys = ry - static_cast<float>(h - r) * zy;
    const float ye = ys - zy;
    const RowSpan rows = block_rows(mbc::trunc_to<int32_t>(ys), ye, box);
    if (rows.first > rows.last) continue;
    const uint32_t *src = data + static_cast<size_t>(r) * static_cast<size_t>(w);
    for (int32_t i = 0; i < w; i++) {
      const float xs = rx + static_cast<float>(i) * zx;
      const ColSpan cols = block_cols(mbc::trunc_to<int32_t>(xs), xs + zx, box);
      // With a positive zoom the blocks move right: once one starts past
      // the rectangle, so do all the rest of the row.
      if (zx > 0.0f && cols.first >= box.x1) break;
      if (cols.first < cols.end) fill_block(zb, rows, cols, src[i], zz);
    }
  }
}

void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void *data) {
  if (type != GL_UNSIGNED_INT && type != GL_UNSIGNED_INT_8_8_8_8) {
    mbc_warning(
        "ERROR: Incorrect type for glDrawPixels. It MUST be GL_UNSIGNED_INT or GL_UNSIGNED_INT_8_8_8_8, "
        "A R G B!\n");
    return;
  }
  if (format != GL_RGB) {
    mbc_warning("ERROR: Incorrect format for glDrawPixels.\n");
    return;
  }
  mbc::Record<OP_DrawPixels>().width(width).height(height).data(data).send();
}

}  // extern "C"
