// The pixel-store state: how the library reads caller images (texture
// uploads, pixel rectangles) and bitmaps, and how it writes the images it
// hands back (glReadPixels, glGetTexImage).
//
// Rows start at multiples of the unpack alignment, 1 unless a program sets
// it under the library's own conventions (it has always read rows packed,
// and programs written for it keep working), 4 under OpenGL's.  Row length
// and the skips are honoured as well, and the bit order of bitmaps.  Bytes
// are never swapped (asking for it when packing warns once).  The pack parameters place
// written rows the same way; the pack alignment starts at 4 under both
// conventions, as nothing was written before the library packed images.
#include <cmath>

#include "context/runtime.h"
#include "pixel/unpack.h"

namespace {

uint64_t round_up(uint64_t n, uint64_t to) { return (n + to - 1) / to * to; }

// The largest offset a pointer into one object can have.
constexpr uint64_t kAddressable = static_cast<uint64_t>(PTRDIFF_MAX);

uint64_t count(int n) { return n > 0 ? static_cast<uint64_t>(n) : 0; }

// The numbers that place an image's rows in caller memory.
struct Storage {
  int alignment, row_length, skip_rows, skip_pixels;
};

Storage unpack_storage(const GLContext &c) {
  return {c.unpack_alignment, c.unpack_row_length, c.unpack_skip_rows, c.unpack_skip_pixels};
}

Storage pack_storage(const GLContext &c) {
  return {c.pack_alignment, c.pack_row_length, c.pack_skip_rows, c.pack_skip_pixels};
}

// Rows of row_bytes padded to the alignment, after the skipped rows; in each
// row `skip` bytes come first and `read` bytes from the row start are used.
// Row sizes, skips and reads stay below 2^35 and row counts below 2^32; the
// rows spanned times the stride is checked against the addressable range
// before any product is formed, so nothing here wraps.
mbc::ImageLayout layout(const Storage &s, uint64_t row_bytes, uint64_t skip, uint64_t read, int height) {
  const uint64_t stride = round_up(row_bytes, count(s.alignment));
  const uint64_t skip_rows = count(s.skip_rows), rows = count(height);
  if (stride != 0 && skip_rows + rows > kAddressable / stride) return {0, stride, false};
  const uint64_t first = skip_rows * stride + skip;
  const uint64_t end = rows ? first - skip + (rows - 1) * stride + read : 0;
  return {first, stride, end <= kAddressable};
}

int row_pixels(const Storage &s, int width) { return s.row_length > 0 ? s.row_length : width; }

mbc::ImageLayout pixels_layout(const Storage &s, int width, int height, int bytes) {
  const uint64_t b = count(bytes);
  const uint64_t skip = count(s.skip_pixels) * b;
  return layout(s, count(row_pixels(s, width)) * b, skip, skip + count(width) * b, height);
}

bool valid_alignment(int a) { return a == 1 || a == 2 || a == 4 || a == 8; }

mbc::WarnOnce swap_warned;

}  // namespace

namespace mbc {

ImageLayout image_layout(const GLContext &c, int width, int height, int bytes) {
  return pixels_layout(unpack_storage(c), width, height, bytes);
}

ImageLayout pack_layout(const GLContext &c, int width, int height, int bytes) {
  return pixels_layout(pack_storage(c), width, height, bytes);
}

namespace {

ImageLayout bits_layout(const Storage &s, int width, int height) {
  const uint64_t row_bytes = (count(row_pixels(s, width)) + 7) / 8;
  return layout(s, row_bytes, 0, (count(s.skip_pixels) + count(width) + 7) / 8, height);
}

}  // namespace

ImageLayout bitmap_layout(const GLContext &c, int width, int height) {
  return bits_layout(unpack_storage(c), width, height);
}

ImageLayout pack_bitmap_layout(const GLContext &c, int width, int height) {
  return bits_layout(pack_storage(c), width, height);
}

}  // namespace mbc

extern "C" {

// Not recorded in display lists: the pixel-store state belongs to the
// client.  Values OpenGL refuses (a negative count, an alignment other than
// 1, 2, 4 or 8) change nothing and raise GL_INVALID_VALUE; an unknown name
// raises GL_INVALID_ENUM.
void glPixelStorei(GLenum pname, GLint param) {
  if (mbc::no_context()) return;
  GLContext &c = gl_ctx;
  int *field = nullptr;
  switch (pname) {
    case GL_UNPACK_ALIGNMENT:
    case GL_PACK_ALIGNMENT:
      if (!valid_alignment(param)) {
        mbc::set_error(GL_INVALID_VALUE);
        return;
      }
      (pname == GL_PACK_ALIGNMENT ? c.pack_alignment : c.unpack_alignment) = param;
      return;
    case GL_UNPACK_ROW_LENGTH:
      field = &c.unpack_row_length;
      break;
    case GL_UNPACK_SKIP_ROWS:
      field = &c.unpack_skip_rows;
      break;
    case GL_UNPACK_SKIP_PIXELS:
      field = &c.unpack_skip_pixels;
      break;
    case GL_PACK_ROW_LENGTH:
      field = &c.pack_row_length;
      break;
    case GL_PACK_SKIP_ROWS:
      field = &c.pack_skip_rows;
      break;
    case GL_PACK_SKIP_PIXELS:
      field = &c.pack_skip_pixels;
      break;
    case GL_UNPACK_LSB_FIRST:
      c.unpack_lsb_first = param != 0;
      return;
    // Only bitmaps have a bit order, and the library writes none.
    case GL_PACK_LSB_FIRST:
      return;
    // Elements wider than a byte are read and written in the machine's byte
    // order; unpacking has ignored the switch silently from the start.
    case GL_UNPACK_SWAP_BYTES:
      return;
    case GL_PACK_SWAP_BYTES:
      if (param != 0) mbc::warn_once(swap_warned, "glPixelStore: GL_PACK_SWAP_BYTES is ignored\n");
      return;
    default:
      mbc::set_error(GL_INVALID_ENUM);
      return;
  }
  if (param < 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  *field = param;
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
