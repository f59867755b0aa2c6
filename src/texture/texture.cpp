// Texture objects: a 256-bucket hash table of named objects, each holding one
// 256 x 256 image.
#include "internal.h"

namespace {

GLTexture *&bucket_of(int h) { return gl_ctx.shared_state.texture_hash_table[static_cast<uint32_t>(h) & 0xFFu]; }

GLTexture *find_texture(int h) {
  for (GLTexture *t = bucket_of(h); t; t = t->next) {
    if (t->handle == h) return t;
  }
  return nullptr;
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

void glGenTextures(GLsizei, GLuint *) {}
void glDeleteTextures(GLsizei, const GLuint *) {}
GLboolean glIsTexture(GLuint) { return 0; }
GLboolean glAreTexturesResident(GLsizei, const GLuint *, GLboolean *) { return 0; }
void *glGetTexturePixmap(GLint, GLint, GLint *, GLint *) { return nullptr; }

void glopBindTexture(GLParam *) {}
void glopTexImage2D(GLParam *) {}
void glopTexImage1D(GLParam *) {}
void glopCopyTexImage2D(GLParam *) {}

}  // extern "C"
