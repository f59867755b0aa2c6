// Reading the frame back: glReadPixels.
//
// The rectangle's first row is window row y, and rows go on from there as
// the conventions count them: down the frame from the top under the
// library's own, up from the bottom under OpenGL's, so the first row in
// memory is the top one or the bottom one.  Colours come from the frame's
// channels (alpha reads as the largest value), depths through window_depth
// (0 nearest, 1 farthest under both conventions), stencil values as
// indices (stencil_index).  Pixels of the rectangle
// outside the frame are not written: the caller's memory keeps its bytes
// there.  The read acts at once; display lists do not record it.
#include <cstring>
#include <limits>
#include <type_traits>

#include "context/runtime.h"
#include "geometry/vertex_stage.h"
#include "pixel/pixel_format.h"
#include "pixel/window_rows.h"

namespace {

// The columns or rows k of 0 .. n - 1 for which origin + k lies in 0 .. size - 1.
struct Range {
  int64_t first, end;
};

Range inside(int64_t origin, int64_t n, int64_t size) {
  return {std::max<int64_t>(0, -origin), std::min(n, size - origin)};
}

// The errors OpenGL raises for this request, or GL_NO_ERROR.
GLenum refusal(const GLContext &c, GLsizei width, GLsizei height, GLenum format, GLenum type) {
  const mbc::PixelFormat *f = mbc::pixel_format(format);
  const bool index = format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX;
  if (!f && !index) return GL_INVALID_ENUM;
  if (mbc::component_bytes(type) == 0 && !(index && type == GL_BITMAP)) return GL_INVALID_ENUM;
  if (width < 0 || height < 0) return GL_INVALID_VALUE;
  // Colours are RGB; stencil values are not packed as bits.
  if (format == GL_COLOR_INDEX || (index && type == GL_BITMAP)) return GL_INVALID_OPERATION;
  if (f && f->channel[0] != mbc::Channel::depth && c.readbuffer == GL_NONE) return GL_INVALID_OPERATION;
  return GL_NO_ERROR;
}

// A stencil value as a component of type T: as it is for the unsigned
// types, masked to the positive values for the signed ones, converted for
// GL_FLOAT (there is no index shift or offset to apply).
template <class T>
T stencil_index(uint8_t s) {
  if constexpr (std::is_signed_v<T> && std::is_integral_v<T>) {
    return static_cast<T>(s & std::numeric_limits<T>::max());
  } else {
    return static_cast<T>(s);
  }
}

// Until a clear or a primitive needs the stencil buffer it is all zeros:
// reading it makes none.
void pack_stencil(GLenum type, const mbc::ImageLayout &l, const mbc::PackWindow &w, auto &&at, void *pixels) {
  const uint8_t *bytes = mbc::runtime.stencil.data;
  const ZBuffer &zb = *gl_ctx.zb;
  const bool held = bytes && mbc::runtime.stencil.xsize == zb.xsize && mbc::runtime.stencil.ysize == zb.ysize;
  mbc::with_component_type(type, [&]<class T>(T) {
    auto *out = static_cast<unsigned char *>(pixels);
    for (int64_t j = w.j0; j < w.j1; j++) {
      unsigned char *row = out + static_cast<size_t>(l.first + static_cast<uint64_t>(j) * l.stride);
      for (int64_t i = w.i0; i < w.i1; i++) {
        const T v = stencil_index<T>(held ? bytes[at(i, j)] : 0);
        std::memcpy(row + static_cast<size_t>(i) * sizeof(T), &v, sizeof v);
      }
    }
  });
}

}  // namespace

extern "C" {

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid *pixels) {
  if (mbc::no_context()) return;
  const GLContext &c = gl_ctx;
  if (const GLenum e = refusal(c, width, height, format, type); e != GL_NO_ERROR) {
    mbc::set_error(e);
    return;
  }
  const mbc::PixelFormat *f = mbc::pixel_format(format);
  const int components = f ? f->count : 1;
  const mbc::ImageLayout l = mbc::pack_layout(c, width, height, components * mbc::component_bytes(type));
  if (!pixels || !l.addressable) return;
  mbc::flush_vertices();  // what is pending is drawn before it is read

  const ZBuffer &zb = *c.zb;
  const Range cols = inside(x, width, zb.xsize), rows = inside(y, height, zb.ysize);
  if (cols.first >= cols.end || rows.first >= rows.end) return;
  // Image row j is frame row row0 + step * j: the direction is chosen here,
  // once, not per pixel.
  const int64_t row0 = mbc::frame_row(y, zb.ysize);
  const int64_t step = mbc::frame_row(int64_t{y} + 1, zb.ysize) - row0;
  const auto at = [&](int64_t i, int64_t j) { return static_cast<size_t>((row0 + step * j) * zb.xsize + x + i); };
  const mbc::PackWindow w{cols.first, cols.end, rows.first, rows.end};
  if (!f) {
    pack_stencil(type, l, w, at, pixels);
  } else if (f->channel[0] == mbc::Channel::depth) {
    mbc::pack_pixels(
        *f, type, mbc::Luminance::sum, l, w, [&](int64_t i, int64_t j) { return mbc::window_depth(zb.zbuf[at(i, j)]); },
        pixels);
  } else {
    mbc::pack_pixels(
        *f, type, mbc::Luminance::sum, l, w, [&](int64_t i, int64_t j) { return zb.pbuf[at(i, j)]; }, pixels);
  }
}

}  // extern "C"
