// The pixel-store state: how the library reads caller images (texture
// uploads) and bitmaps.
//
// Rows start at multiples of the unpack alignment, 1 unless a program sets
// it: the library has always read rows packed, and programs written for it
// keep working.  Row length and the skips are honoured as well, and the bit
// order of bitmaps.  Byte swapping concerns only elements wider than a byte,
// and the library reads bytes.  The pack state describes images the library
// hands back; it never writes caller images in any layout but its own, so
// the pack parameters are accepted and warned about when they differ from
// their initial values.
#include <cmath>

#include "context/runtime.h"
#include "pixel/unpack.h"

namespace {

uint64_t round_up(uint64_t n, uint64_t to) { return (n + to - 1) / to * to; }

// The largest offset a pointer into one object can have.
constexpr uint64_t kAddressable = static_cast<uint64_t>(PTRDIFF_MAX);

uint64_t count(int n) { return n > 0 ? static_cast<uint64_t>(n) : 0; }

// Rows of row_bytes padded to the alignment, after the skipped rows; in each
// row `skip` bytes come first and `read` bytes from the row start are read.
// Row sizes, skips and reads stay below 2^35 and row counts below 2^32; the
// rows spanned times the stride is checked against the addressable range
// before any product is formed, so nothing here wraps.
mbc::UnpackLayout layout(const GLContext &c, uint64_t row_bytes, uint64_t skip, uint64_t read, int height) {
  const uint64_t stride = round_up(row_bytes, count(c.unpack_alignment));
  const uint64_t skip_rows = count(c.unpack_skip_rows), rows = count(height);
  if (stride != 0 && skip_rows + rows > kAddressable / stride) return {0, stride, false};
  const uint64_t first = skip_rows * stride + skip;
  const uint64_t end = rows ? first - skip + (rows - 1) * stride + read : 0;
  return {first, stride, end <= kAddressable};
}

bool valid_alignment(int a) { return a == 1 || a == 2 || a == 4 || a == 8; }

int row_pixels(const GLContext &c, int width) { return c.unpack_row_length > 0 ? c.unpack_row_length : width; }

mbc::WarnOnce pack_warned;

}  // namespace

namespace mbc {

UnpackLayout image_layout(const GLContext &c, int width, int height, int bytes) {
  const uint64_t b = count(bytes);
  const uint64_t skip = count(c.unpack_skip_pixels) * b;
  return layout(c, count(row_pixels(c, width)) * b, skip, skip + count(width) * b, height);
}

UnpackLayout bitmap_layout(const GLContext &c, int width, int height) {
  const uint64_t row_bytes = (count(row_pixels(c, width)) + 7) / 8;
  return layout(c, row_bytes, 0, (count(c.unpack_skip_pixels) + count(width) + 7) / 8, height);
}

}  // namespace mbc

extern "C" {

// Not recorded in display lists: the pixel-store state belongs to the
// client.  Values OpenGL refuses (a negative count, an alignment other than
// 1, 2, 4 or 8) change nothing.
void glPixelStorei(GLenum pname, GLint param) {
  if (mbc::no_context()) return;
  GLContext &c = gl_ctx;
  switch (pname) {
    case GL_UNPACK_ALIGNMENT:
      if (valid_alignment(param)) c.unpack_alignment = param;
      return;
    case GL_UNPACK_ROW_LENGTH:
      if (param >= 0) c.unpack_row_length = param;
      return;
    case GL_UNPACK_SKIP_ROWS:
      if (param >= 0) c.unpack_skip_rows = param;
      return;
    case GL_UNPACK_SKIP_PIXELS:
      if (param >= 0) c.unpack_skip_pixels = param;
      return;
    case GL_UNPACK_LSB_FIRST:
      c.unpack_lsb_first = param != 0;
      return;
    case GL_UNPACK_SWAP_BYTES:
      return;
    case GL_PACK_ALIGNMENT:
      if (param != 4) mbc::warn_once(pack_warned, "glPixelStore: the pack parameters are ignored\n");
      return;
    case GL_PACK_ROW_LENGTH:
    case GL_PACK_SKIP_ROWS:
    case GL_PACK_SKIP_PIXELS:
    case GL_PACK_SWAP_BYTES:
    case GL_PACK_LSB_FIRST:
      if (param != 0) mbc::warn_once(pack_warned, "glPixelStore: the pack parameters are ignored\n");
      return;
    default:
      return;
  }
}

// Rounded to the nearest integer, as OpenGL converts these parameters; the
// switches are on for any value other than 0.
void glPixelStoref(GLenum pname, GLfloat param) {
  if (pname == GL_UNPACK_SWAP_BYTES || pname == GL_UNPACK_LSB_FIRST || pname == GL_PACK_SWAP_BYTES ||
      pname == GL_PACK_LSB_FIRST) {
    glPixelStorei(pname, param != 0.0f ? 1 : 0);
    return;
  }
  glPixelStorei(pname, mbc::trunc_to<GLint>(std::nearbyint(param)));
}

}  // extern "C"
