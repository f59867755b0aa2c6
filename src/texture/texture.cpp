// Texture objects and their images.
//
// Objects live in a 256-bucket hash table keyed by the low 8 bits of the name;
// each bucket is a doubly linked chain with new objects at its head.  Every
// object holds exactly one 256 x 256 image of 0x00RRGGBB texels, filled from
// caller RGB data (scaled to 256 x 256 when needed) or copied from the frame.
#include "command/record.h"
#include "private.h"

using mbc::View;

namespace {

constexpr int tex_size = TEXTURE_SIZE;
constexpr size_t rgb_image_bytes = size_t{tex_size} * tex_size * 3;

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
  mbc::release(t);
}

[[noreturn]] void unsupported_image() { gl_fatal_error("glTexImage2D: combination of parameters not handled!!"); }

bool accepts_image(int target, int wanted_target, int level, int components, int border, int format, int type) {
  return gl_ctx.current_texture && target == wanted_target && level == 0 && border == 0 && components == 3 &&
         format == GL_RGB && type == GL_UNSIGNED_BYTE;
}

// Scales a width x height RGB image to 256 x 256 by nearest pixel and stores
// it into the current texture.
void store_scaled(unsigned char *pixels, int width, int height) {
  auto *buffer = static_cast<unsigned char *>(mbc::alloc(rgb_image_bytes));
  if (!buffer) gl_fatal_error("GL_OUT_OF_MEMORY");
  gl_resizeImageNoInterpolate(buffer, tex_size, tex_size, pixels, width, height);
  GLTextureImage &im = gl_ctx.current_texture->images[0];
  im.xsize = tex_size;
  im.ysize = tex_size;
  gl_convertRGB_to_8A8R8G8B(im.pixmap, buffer, tex_size, tex_size);
  mbc::release(buffer);
}

// The remainder of v by n brought into 0 .. n - 1, also for negative v.
int wrap(int64_t v, int n) {
  const int64_t r = v % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

}  // namespace

extern "C" {

GLTexture *alloc_texture(int h) {
  auto *t = mbc::zalloc_one<GLTexture>();
  if (!t) gl_fatal_error("GL_OUT_OF_MEMORY");
  GLTexture *&head = bucket_of(h);
  t->prev = nullptr;
  t->next = head;
  if (head) head->prev = t;
  head = t;
  t->handle = h;
  return t;
}

void glInitTextures(void) {
  gl_ctx.texture_2d_enabled = 0;
  gl_ctx.current_texture = find_texture(0);
}

// Names are handed out above the largest signed name in use, so negative
// names never move the range; nothing is created until a name is bound.
void glGenTextures(GLsizei n, GLuint *textures) {
  int largest = 0;
  for (int k = 0; k < TEXTURE_HASH_TABLE_SIZE; k++) {
    for (GLTexture *t = gl_ctx.shared_state.texture_hash_table[k]; t; t = t->next) {
      if (t->handle > largest) largest = t->handle;
    }
  }
  for (GLsizei i = 0; i < n; i++) textures[i] = static_cast<GLuint>(largest) + 1u + static_cast<GLuint>(i);
}

void glDeleteTextures(GLsizei n, const GLuint *textures) {
  for (GLsizei i = 0; i < n; i++) delete_one(static_cast<int>(textures[i]));
}

GLboolean glIsTexture(GLuint texture) { return find_texture(static_cast<int>(texture)) ? 1 : 0; }

GLboolean glAreTexturesResident(GLsizei n, const GLuint *textures, GLboolean *residences) {
  GLboolean all = 1;
  for (GLsizei i = 0; i < n; i++) {
    residences[i] = glIsTexture(textures[i]);
    if (!residences[i]) all = 0;
  }
  return all;
}

// Only level 0 exists; any other level has no pixels to hand out.
void *glGetTexturePixmap(GLint text, GLint level, GLint *xsize, GLint *ysize) {
  GLTexture *t = find_texture(text);
  if (!t || level != 0) return nullptr;
  *xsize = t->images[0].xsize;
  *ysize = t->images[0].ysize;
  return t->images[0].pixmap;
}

// Word 1, the target, is not examined: every target binds the same object.
void glopBindTexture(GLParam *p) { gl_ctx.current_texture = find_or_create(View<OP_BindTexture>(p).texture()); }

void glopTexImage2D(GLParam *p) {
  const View<OP_TexImage2D> r{p};
  const int width = r.width();
  const int height = r.height();
  auto *pixels = static_cast<unsigned char *>(r.pixels());
  if (!accepts_image(r.target(), GL_TEXTURE_2D, r.level(), r.components(), r.border(), r.format(), r.type())) unsupported_image();
  if (!pixels || width < 1 || height < 1) return;
  if (width == tex_size && height == tex_size) {
    GLTextureImage &im = gl_ctx.current_texture->images[0];
    im.xsize = tex_size;
    im.ysize = tex_size;
    gl_convertRGB_to_8A8R8G8B(im.pixmap, pixels, tex_size, tex_size);
    return;
  }
  store_scaled(pixels, width, height);
}

// The one source row is stretched to 256 columns and repeated in every row.
void glopTexImage1D(GLParam *p) {
  const View<OP_TexImage1D> r{p};
  const int width = r.width();
  auto *pixels = static_cast<unsigned char *>(r.pixels());
  if (!accepts_image(r.target(), GL_TEXTURE_1D, r.level(), r.components(), r.border(), r.format(), r.type())) unsupported_image();
  if (!pixels || width < 1) return;
  store_scaled(pixels, width, 1);
}

// Copies the 256 frame rows just above row y, from column x on, wrapping
// around every edge of the frame; texture row 0 is frame row y - 256.  A
// one-dimensional copy (target GL_TEXTURE_1D, height 1, as glCopyTexImage1D
// records it) copies the one row just above row y into every texture row.
// Word 3, the internal format, is not examined.
void glopCopyTexImage2D(GLParam *p) {
  const View<OP_CopyTexImage2D> r{p};
  GLContext &c = gl_ctx;
  const int x = r.x();
  const int y = r.y();
  const bool one_row = r.target() == GL_TEXTURE_1D && r.height() == 1;
  const bool full = r.target() == GL_TEXTURE_2D && r.height() == tex_size;
  if (c.readbuffer != GL_FRONT || !c.current_texture || !(one_row || full) || r.level() != 0 || r.border() != 0 ||
      r.width() != tex_size) {
    return;
  }
  const ZBuffer &zb = *c.zb;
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
