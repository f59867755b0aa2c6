// Bitmaps: the one-bit images bitmap text is drawn with.
//
// Bit (i, j) of a width x height bitmap, j counted from the bottom row,
// lands on column floor(x - xorig) + i and row ceil(y + yorig) - j of the
// frame under the library's own conventions, where (x, y) is the raster
// position (rows count down from the top, so up is toward smaller rows);
// under OpenGL's, (x, y) is in window coordinates and the bit lands on
// window row floor(y - yorig) + j.  Set bits take the raster colour and the
// raster depth, with the depth rule of pixel rectangles under either
// conventions (raster_depth.h); clear bits leave the frame alone.  Then the
// raster position moves by (xmove, ymove), up for a positive ymove.  An
// invalid raster position draws nothing and does not move.
//
// Rows are read as the pixel-store state says (alignment, row length,
// skips, bit order); the first byte of a row holds its leftmost bits, the
// most significant bit first unless GL_UNPACK_LSB_FIRST is set.
#include <algorithm>
#include <cmath>

#include "command/record.h"
#include "context/select.h"
#include "pixel/raster_depth.h"
#include "pixel/unpack.h"
#include "pixel/window_rows.h"
#include "raster/pixel.h"

using mbc::View;

namespace {

// A colour component as a vertex's becomes an 8.16 channel.
uint32_t channel(float c) { return static_cast<uint32_t>(mbc::trunc_to(mbc::clamp01(c) * 16646144.0f + 65535.0f)); }

uint32_t raster_pixel(const GLContext &c) {
  const V4 &col = c.rastervertex.color;
  return mbc::pack_rgb(channel(col.v[0]), channel(col.v[1]), channel(col.v[2]));
}

struct Placement {
  int64_t left;    // frame column of bit column 0
  int64_t bottom;  // frame row of bit row 0
};

bool bit_set(const unsigned char *bitmap, const mbc::ImageLayout &l, int64_t skip, bool lsb_first, int64_t i,
             int64_t j) {
  const uint64_t bit = static_cast<uint64_t>(skip + i);
  const unsigned char byte = bitmap[static_cast<size_t>(l.first + static_cast<uint64_t>(j) * l.stride + bit / 8)];
  const unsigned shift = lsb_first ? bit % 8 : 7 - bit % 8;
  return (byte >> shift & 1u) != 0;
}

// Only the bits that land inside the frame (or the scissor box) are read.
// The caller holds the draw scope.
template <class Depth>
void draw_bits(const unsigned char *bitmap, int width, int height, Placement at, const mbc::ImageLayout &l,
               const Depth &depth) {
  const GLContext &c = gl_ctx;
  ZBuffer &zb = *c.zb;
  const mbc::DrawRect box = mbc::drawing_rect(c);
  const int64_t i0 = std::max<int64_t>(0, box.x0 - at.left), i1 = std::min<int64_t>(width, box.x1 - at.left);
  const int64_t j0 = std::max<int64_t>(0, at.bottom - (box.y1 - 1)),
                j1 = std::min<int64_t>(height, at.bottom - box.y0 + 1);
  const uint32_t pixel = raster_pixel(c);
  const int64_t skip = mbc::bitmap_first_bit(c);
  const bool lsb_first = c.unpack_lsb_first != 0;
  for (int64_t j = j0; j < j1; j++) {
    const size_t row = static_cast<size_t>(at.bottom - j) * static_cast<size_t>(zb.xsize);
    for (int64_t i = i0; i < i1; i++) {
      if (!bit_set(bitmap, l, skip, lsb_first, i, j)) continue;
      depth.put_run(zb, row + static_cast<size_t>(at.left + i), 1, pixel);
    }
  }
}

void draw_bitmap(const unsigned char *bitmap, int width, int height, Placement at) {
  const GLContext &c = gl_ctx;
  const mbc::DrawScope scope;
  const mbc::ImageLayout l = mbc::bitmap_layout(c, width, height);
  if (!scope.draws() || !l.addressable) return;
  if (mbc::opengl_conventions())
    draw_bits(bitmap, width, height, at, l, mbc::OpenGLImageDepth(*c.zb, c.rasterpos_zz));
  else
    draw_bits(bitmap, width, height, at, l, mbc::NativeImageDepth(c.rasterpos_zz));
}

// Beyond these a bitmap lands nowhere on any frame; clamping keeps the
// conversions defined.
int64_t frame_coordinate(double v) { return mbc::trunc_to<int64_t>(std::clamp(v, -1e12, 1e12)); }

}  // namespace

extern "C" {

// A negative size changes nothing, not even the raster position.
void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
              const GLubyte *bitmap) {
  if (width < 0 || height < 0) return;
  mbc::Record<OP_Bitmap>()
      .width(width)
      .height(height)
      .xorig(xorig)
      .yorig(yorig)
      .xmove(xmove)
      .ymove(ymove)
      .bitmap(bitmap)
      .send();
}

void glopBitmap(GLParam *p) {
  const View<OP_Bitmap> r{p};
  GLContext &c = gl_ctx;
  if (!c.rasterposvalid || r.width() < 0 || r.height() < 0) return;
  const auto *bitmap = static_cast<const unsigned char *>(r.bitmap());
  const double x = c.rasterpos.v[0], y = c.rasterpos.v[1];
  const bool opengl = mbc::opengl_conventions();
  if (mbc::recording()) {
    mbc::record_image(GL_BITMAP_TOKEN);
  } else if (bitmap && r.width() > 0 && r.height() > 0) {
    const int64_t left = frame_coordinate(std::floor(x - r.xorig()));
    const Placement at = opengl
                             ? Placement{left, mbc::frame_row(frame_coordinate(std::floor(y - r.yorig())), c.zb->ysize)}
                             : Placement{left, frame_coordinate(std::ceil(y + r.yorig()))};
    draw_bitmap(bitmap, r.width(), r.height(), at);
  }
  c.rasterpos.v[0] = mbc::narrow(x + r.xmove());
  c.rasterpos.v[1] = mbc::narrow(opengl ? y + r.ymove() : y - r.ymove());
}

}  // extern "C"
