// Calls outside a context: before the first glInit and after glClose every
// entry point returns at once, says nothing, writes nothing into its
// arguments or the context record and names nothing, even over a record
// full of garbage; glInit over such a record starts a context as over a
// clean one.
//
// The first test must run before any other in this program: it is the one
// that sees a process in which no context was ever open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/fixture.h"
#include "support/gl_functions.h"

namespace {

// What every pointer argument points at: a pattern with room for what a call
// with sizes of 1 could read, ending in zeros so that a text ends there.
struct Scratch {
  alignas(16) unsigned char bytes[4096];
};
Scratch scratch;

Scratch pattern() {
  Scratch s;
  std::memset(s.bytes, 0x5A, sizeof s.bytes);
  std::memset(s.bytes + sizeof s.bytes - 16, 0, 16);
  return s;
}

// Arguments a call inside a context would take at face value: 1 for every
// number (a count, a size, a name, a mode), the scratch block for every data
// pointer, no callback.
template <class T>
T harmless() {
  if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
    return nullptr;
  } else if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(scratch.bytes);
  } else {
    return static_cast<T>(1);
  }
}

template <class R, class... A>
R call_harmlessly(R (*fn)(A...)) {
  return fn(harmless<A>()...);
}

bool record_is_all(unsigned char byte) {
  const auto *p = reinterpret_cast<const unsigned char *>(&gl_ctx);
  for (size_t k = 0; k < sizeof gl_ctx; k++)
    if (p[k] != byte) return false;
  return true;
}

// Calls fn and expects no trace of it: a zero result, the scratch block and
// the record (every byte `record`) as they were, still no context.
template <class R, class... A>
void expect_no_effect(const char *name, R (*fn)(A...), unsigned char record) {
  const Scratch before = pattern();
  scratch = before;
  if constexpr (std::is_void_v<R>) {
    call_harmlessly(fn);
  } else {
    EXPECT_TRUE(call_harmlessly(fn) == R{}) << name << " returned something";
  }
  EXPECT_EQ(std::memcmp(scratch.bytes, before.bytes, sizeof scratch.bytes), 0) << name << " wrote into its arguments";
  EXPECT_TRUE(record_is_all(record)) << name << " changed the context record";
  std::memset(&gl_ctx, record, sizeof gl_ctx);  // so that the next call is judged on its own
  EXPECT_TRUE(mbc::no_context()) << name;
  EXPECT_EQ(mbc::runtime.batch.pending, 0) << name;
  EXPECT_EQ(mbc::runtime.lists.open, nullptr) << name;
  EXPECT_EQ(mbc::runtime.error, static_cast<GLenum>(GL_NO_ERROR)) << name;
}

// Every entry point of the interface but glInit and glInitOpenGL, over a
// record whose every byte is `record`.
void call_everything(unsigned char record) {
  const std::string said = mbctest::stderr_of([&] {
#define EXPECT_NO_EFFECT(ret, fn, params) expect_no_effect(#fn, &fn, record);
    GL11_FUNCTIONS(EXPECT_NO_EFFECT)
    MBC_FUNCTIONS(EXPECT_NO_EFFECT)
#undef EXPECT_NO_EFFECT
  });
  EXPECT_EQ(said, "");
}

// A lit, textured, listed and arrayed little scene, so that a context holds
// lists, textures, buffers, attribute entries and pending vertices.
std::vector<uint32_t> draw_scene(ZBuffer *zb) {
  ZB_clear(zb, 1, 0, 1, 0, 0, 0);
  // Rows of 8 bytes: whole rows under every unpack alignment.
  static const uint8_t texels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  glTexCoord2f(0, 0);
  glVertex3f(-1, -1, 0);
  glTexCoord2f(1, 0);
  glVertex3f(1, -1, 0);
  glTexCoord2f(0, 1);
  glVertex3f(-1, 1, 0);
  glEnd();
  glEndList();
  glEnable(GL_TEXTURE_2D);
  glCallList(list);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  glVertex3f(0, 0, 0);
  glVertex3f(1, 0, 0);
  glVertex3f(1, 1, 0);
  glVertex3f(0, 1, 0);  // left pending: glClose draws it or drops it, but frees everything
  return {zb->pbuf, zb->pbuf + zb->xsize * zb->ysize};
}

TEST(NoContext, BeforeTheFirstContextEveryCallDoesNothing) {
  ASSERT_TRUE(mbc::no_context()) << "another test of this program opened a context first";
  call_everything(0);
}

TEST(NoContext, AfterCloseEveryCallDoesNothingEvenOverGarbage) {
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  glInit(zb);
  draw_scene(zb);
  glClose();
  call_everything(0);

  std::memset(&gl_ctx, 0xA5, sizeof gl_ctx);
  call_everything(0xA5);
  ZB_close(zb);
}

// A record that no context owns but that holds non-zero bytes (a caller's
// memset, a reused block) is cleared unread: glInit neither follows its
// pointers nor frees them, and the context draws what one over a clean
// record draws.
TEST(NoContext, InitOverAGarbageRecordStartsAsOverACleanOne) {
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  glInit(zb);
  const std::vector<uint32_t> clean = draw_scene(zb);
  glClose();
  ASSERT_GT(std::count_if(clean.begin(), clean.end(), [](uint32_t p) { return p != 0; }), 0);

  for (const mbc::Conventions conventions : {mbc::Conventions::native, mbc::Conventions::opengl}) {
    std::memset(&gl_ctx, 0xA5, sizeof gl_ctx);
    if (conventions == mbc::Conventions::native) {
      glInit(zb);
    } else {
      glInitOpenGL(zb);
    }
    EXPECT_EQ(gl_ctx.zb, zb);
    EXPECT_EQ(glIsList(1), GL_FALSE);
    const std::vector<uint32_t> drawn = draw_scene(zb);
    if (conventions == mbc::Conventions::native) {
      EXPECT_EQ(drawn, clean);
    }
    glClose();
    EXPECT_TRUE(record_is_all(0));
  }
  ZB_close(zb);
}

}  // namespace
