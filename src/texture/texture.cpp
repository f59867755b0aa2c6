// Texture objects and their images.
//
// Objects live in a 256-bucket hash table keyed by the low 8 bits of the name;
// each bucket is a doubly linked chain with new objects at its head.  Every
// object holds exactly one 256 x 256 image of 0x00RRGGBB texels, filled from
// caller images (RGB, RGBA or luminance bytes, scaled to 256 x 256 when
// needed, alpha dropped) or copied from the frame.
#include "command/record.h"
#include "context/runtime.h"
#include "geometry/vertex_stage.h"
#include "pixel/unpack.h"
#include "pixel/window_rows.h"
#include "private.h"

using mbc::View;

namespace {

constexpr int tex_size = TEXTURE_SIZE;

GLTexture *&bucket_of(int h) { return gl_ctx.shared_state.texture_hash_table[static_cast<uint32_t>(h) & 0xFFu]; }

GLTexture *find_texture(int h) {
  for (GLTexture *t = bucket_of(h); t; t = t->next) {
    if (t->handle == h) return t;
  }
  return nullptr;
}

GLTexture *find_or_create(int h) {
  GLTexture *t = find_texture(h);
  return t ? t : alloc_texture(h);
}

// Puts t at the head of the bucket of name h, named h.
void link_texture(GLTexture *t, int h) {
  GLTexture *&head = bucket_of(h);
  t->prev = nullptr;
  t->next = head;
  if (head) head->prev = t;
  head = t;
  t->handle = h;
}

void unlink_texture(GLTexture *t) {
  if (t->prev) {
    t->prev->next = t->next;
  } else {
    bucket_of(t->handle) = t->next;
  }
  if (t->next) t->next->prev = t->prev;
}

void delete_one(int h) {
  GLContext &c = gl_ctx;
  GLTexture *t = find_texture(h);
  if (!t) return;
  // Goes through the command path, so a list being compiled records it.
  if (t == c.current_texture) glBindTexture(GL_TEXTURE_2D, 0);
  unlink_texture(t);
  // The bind above leaves t current when t is texture 0 itself, or when it was
  // only recorded; texture 0 (fresh if t was texture 0) takes its place at once.
  if (c.current_texture == t) c.current_texture = find_or_create(0);
  // Out of memory for a fresh texture 0, the deleted one serves as texture 0.
  if (!c.current_texture) {
    c.current_texture = t;
    link_texture(t, 0);
    return;
  }
  mbc::release(t);
}

// An upload the library cannot store: natively the process ends, as it
// always has; under OpenGL's conventions the upload is refused with code.
void unsupported_image(GLenum code) {
  if (!mbc::opengl_conventions()) gl_fatal_error("glTexImage2D: combination of parameters not handled!!");
  mbc::set_error(code);
}

// What OpenGL says of an internal format the library cannot store: a count
// of components (1 or 2) is a value, anything else an enumerant.
GLenum internal_format_error(int components) {
  return components >= 1 && components <= 4 ? GL_INVALID_VALUE : GL_INVALID_ENUM;
}

// Textures are RGB: every internal format with colour channels is stored as
// RGB, and alpha is dropped.
bool rgb_internal_format(int f) {
  return f == 3 || f == 4 || f == GL_RGB || f == GL_RGBA || f == GL_RGB8 || f == GL_RGBA8;
}

// A caller pixel format: its bytes per pixel and the byte that gives each of
// red, green and blue (the one luminance byte gives all three).
struct SourceFormat {
  int format;
  int bytes;
  int r, g, b;
};

constexpr SourceFormat source_formats[] = {
    {GL_RGB, 3, 0, 1, 2},
    {GL_RGBA, 4, 0, 1, 2},
    {GL_LUMINANCE, 1, 0, 0, 0},
    {GL_LUMINANCE_ALPHA, 2, 0, 0, 0},
};

const SourceFormat *source_format(int format) {
  for (const SourceFormat &f : source_formats)
    if (f.format == format) return &f;
  return nullptr;
}

mbc::WarnOnce levels_warned;

// The upload this library stores, or null after deciding that nothing is to
// be stored.  What it cannot express at all is unsupported_image; a level
// other than 0 is only ignored, so that programs that upload every level of
// a chain (as mipmap builders do) keep level 0.
const SourceFormat *accepted_format(int target, int wanted_target, int level, int components, int border, int format,
                                    int type) {
  const SourceFormat *f = source_format(format);
  GLenum refused = GL_NO_ERROR;
  if (target != wanted_target || !f || type != GL_UNSIGNED_BYTE)
    refused = GL_INVALID_ENUM;
  else if (border != 0)
    refused = GL_INVALID_VALUE;
  else if (!rgb_internal_format(components))
    refused = internal_format_error(components);
  else if (!gl_ctx.current_texture)
    refused = GL_INVALID_OPERATION;
  if (refused != GL_NO_ERROR) {
    unsupported_image(refused);
    return nullptr;
  }
  if (level != 0) {
    mbc::warn_once(levels_warned, "glTexImage: texture levels other than 0 are ignored\n");
    return nullptr;
  }
  return f;
}

// Fills the current texture's image, 256 x 256, by nearest pixel from a
// width x height source: texel (i, j) is texel_at(column, row) for source
// column (i * inc) >> 16 with inc = width * 65536 / 256 truncated, and rows
// alike, so a source of 256 x 256 is copied pixel for pixel.
template <class TexelAt>
void store_scaled(int width, int height, TexelAt texel_at) {
  GLTextureImage &im = gl_ctx.current_texture->images[0];
  im.xsize = tex_size;
  im.ysize = tex_size;
  const uint64_t xinc = static_cast<uint64_t>(width) * 65536 / tex_size;
  const uint64_t yinc = static_cast<uint64_t>(height) * 65536 / tex_size;
  for (int j = 0; j < tex_size; j++) {
    const auto row = static_cast<int64_t>((j * yinc) >> 16);
    uint32_t *dst = im.pixmap + static_cast<size_t>(j) * tex_size;
    for (int i = 0; i < tex_size; i++) dst[i] = texel_at(static_cast<int64_t>((i * xinc) >> 16), row);
  }
}

// Stores a width x height caller image into the current texture; only the
// pixels the scaling reads are read.
void store_image(const unsigned char *pixels, int width, int height, const SourceFormat &f) {
  const mbc::ImageLayout l = mbc::image_layout(gl_ctx, width, height, f.bytes);
  if (!l.addressable) return;
  store_scaled(width, height, [&](int64_t col, int64_t row) {
    const uint64_t at = l.first + static_cast<uint64_t>(row) * l.stride + static_cast<uint64_t>(col * f.bytes);
    const unsigned char *s = pixels + static_cast<size_t>(at);
    return (uint32_t{s[f.r]} << 16) | (uint32_t{s[f.g]} << 8) | uint32_t{s[f.b]};
  });
}

// The remainder of v by n brought into 0 .. n - 1, also for negative v.
int wrap(int64_t v, int n) {
  const int64_t r = v % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

// glCopyTexImage under OpenGL's conventions: the width x height rectangle
// of window pixels from (x, y), y counted from the bottom row, becomes the
// image (its bottom row the image's row 0), stored at 256 x 256 by nearest
// pixel as uploads are.  Pixels outside the frame read as black.
void copy_window_rect(const View<OP_CopyTexImage2D> &r) {
  GLContext &c = gl_ctx;
  const int target = r.target(), width = r.width(), height = r.height();
  GLenum refused = GL_NO_ERROR;
  if (target != GL_TEXTURE_2D && target != GL_TEXTURE_1D)
    refused = GL_INVALID_ENUM;
  else if (width < 0 || height < 0 || r.level() < 0 || r.border() != 0 || (target == GL_TEXTURE_1D && height != 1))
    refused = GL_INVALID_VALUE;
  else if (!rgb_internal_format(r.internalformat()))
    refused = internal_format_error(r.internalformat());
  else if (c.readbuffer != GL_FRONT || !c.current_texture)
    refused = GL_INVALID_OPERATION;
  if (refused != GL_NO_ERROR) return mbc::set_error(refused);
  const ZBuffer &zb = *c.zb;
  if (r.level() != 0 || width == 0 || height == 0) return;
  store_scaled(width, height, [&](int64_t col, int64_t row) -> uint32_t {
    const int64_t x = int64_t{r.x()} + col, y = mbc::frame_row(int64_t{r.y()} + row, zb.ysize);
    if (x < 0 || x >= zb.xsize || y < 0 || y >= zb.ysize) return 0;
    return zb.pbuf[static_cast<size_t>(y) * static_cast<size_t>(zb.xsize) + static_cast<size_t>(x)];
  });
}

}  // namespace

extern "C" {

GLTexture *alloc_texture(int h) {
  auto *t = mbc::zalloc_one<GLTexture>();
  if (!t) {
    mbc::out_of_memory("GL_OUT_OF_MEMORY");
    return nullptr;
  }
  link_texture(t, h);
  return t;
}

void glInitTextures(void) {
  gl_ctx.texture_2d_enabled = 0;
  gl_ctx.current_texture = find_texture(0);
}

// Names are handed out above the largest signed name in use, so negative
// names never move the range; nothing is created until a name is bound.
void glGenTextures(GLsizei n, GLuint *textures) {
  if (mbc::no_context()) return;
  if (n < 0) return mbc::set_error(GL_INVALID_VALUE);
  int largest = 0;
  for (int k = 0; k < TEXTURE_HASH_TABLE_SIZE; k++) {
    for (GLTexture *t = gl_ctx.shared_state.texture_hash_table[k]; t; t = t->next) {
      if (t->handle > largest) largest = t->handle;
    }
  }
  for (GLsizei i = 0; i < n; i++) textures[i] = static_cast<GLuint>(largest) + 1u + static_cast<GLuint>(i);
}

void glDeleteTextures(GLsizei n, const GLuint *textures) {
  if (mbc::no_context()) return;
  if (n < 0) return mbc::set_error(GL_INVALID_VALUE);
  mbc::flush_vertices();
  for (GLsizei i = 0; i < n; i++) delete_one(static_cast<int>(textures[i]));
}

GLboolean glIsTexture(GLuint texture) {
  if (mbc::no_context()) return GL_FALSE;
  return find_texture(static_cast<int>(texture)) ? 1 : 0;
}

GLboolean glAreTexturesResident(GLsizei n, const GLuint *textures, GLboolean *residences) {
  if (mbc::no_context()) return GL_FALSE;
  if (n < 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return GL_FALSE;
  }
  GLboolean all = 1;
  for (GLsizei i = 0; i < n; i++) {
    residences[i] = glIsTexture(textures[i]);
    if (!residences[i]) all = 0;
  }
  return all;
}

// Only level 0 exists; any other level has no pixels to hand out.
void *glGetTexturePixmap(GLint text, GLint level, GLint *xsize, GLint *ysize) {
  if (mbc::no_context()) return nullptr;
  GLTexture *t = find_texture(text);
  if (!t || level != 0) return nullptr;
  *xsize = t->images[0].xsize;
  *ysize = t->images[0].ysize;
  return t->images[0].pixmap;
}

// Every target binds the same object; one that is no texture target is an
// error (and binds nothing under OpenGL's conventions).  Out of memory, the
// binding stays as it was.
void glopBindTexture(GLParam *p) {
  const View<OP_BindTexture> r{p};
  if (r.target() != GL_TEXTURE_1D && r.target() != GL_TEXTURE_2D && mbc::refuse(GL_INVALID_ENUM)) return;
  if (GLTexture *t = find_or_create(r.texture())) gl_ctx.current_texture = t;
}

void glopTexImage2D(GLParam *p) {
  const View<OP_TexImage2D> r{p};
  const SourceFormat *f =
      accepted_format(r.target(), GL_TEXTURE_2D, r.level(), r.components(), r.border(), r.format(), r.type());
  auto *pixels = static_cast<const unsigned char *>(r.pixels());
  if (r.width() < 0 || r.height() < 0) mbc::set_error(GL_INVALID_VALUE);
  if (!f || !pixels || r.width() < 1 || r.height() < 1) return;
  store_image(pixels, r.width(), r.height(), *f);
}

// The one source row is stretched to 256 columns and repeated in every row.
void glopTexImage1D(GLParam *p) {
  const View<OP_TexImage1D> r{p};
  const SourceFormat *f =
      accepted_format(r.target(), GL_TEXTURE_1D, r.level(), r.components(), r.border(), r.format(), r.type());
  auto *pixels = static_cast<const unsigned char *>(r.pixels());
  if (r.width() < 0) mbc::set_error(GL_INVALID_VALUE);
  if (!f || !pixels || r.width() < 1) return;
  store_image(pixels, r.width(), 1, *f);
}

// Copies the 256 frame rows just above row y, from column x on, wrapping
// around every edge of the frame; texture row 0 is frame row y - 256.  A
// one-dimensional copy (target GL_TEXTURE_1D, height 1, as glCopyTexImage1D
// records it) copies the one row just above row y into every texture row.
// Word 3, the internal format, is not examined.
void glopCopyTexImage2D(GLParam *p) {
  const View<OP_CopyTexImage2D> r{p};
  if (mbc::opengl_conventions()) return copy_window_rect(r);
  GLContext &c = gl_ctx;
  const int x = r.x();
  const int y = r.y();
  const bool one_row = r.target() == GL_TEXTURE_1D && r.height() == 1;
  const bool full = r.target() == GL_TEXTURE_2D && r.height() == tex_size;
  if (c.readbuffer != GL_FRONT || !c.current_texture || !(one_row || full) || r.level() != 0 || r.border() != 0 ||
      r.width() != tex_size) {
    mbc::set_error(r.width() < 0 || r.height() < 0 || r.level() < 0 ? GL_INVALID_VALUE : GL_INVALID_OPERATION);
    return;
  }
  const ZBuffer &zb = *c.zb;
  if (zb.xsize <= 0 || zb.ysize <= 0) return;  // an empty frame has nothing to copy
  GLTextureImage &im = c.current_texture->images[0];
  im.xsize = tex_size;
  im.ysize = tex_size;
  for (int j = 0; j < tex_size; j++) {
    const int64_t source_row = one_row ? int64_t{y} - 1 : int64_t{y} - tex_size + j;
    const uint32_t *row = zb.pbuf + static_cast<size_t>(wrap(source_row, zb.ysize)) * zb.xsize;
    uint32_t *dst = im.pixmap + static_cast<size_t>(j) * tex_size;
    for (int i = 0; i < tex_size; i++) dst[i] = row[wrap(int64_t{x} + i, zb.xsize)];
  }
}

}  // extern "C"
