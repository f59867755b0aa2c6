// Entry points of features the renderer lacks: each links, changes nothing,
// and warns once, naming itself.
#include <cstring>
#include <functional>
#include <vector>

#include "support/fixture.h"

namespace {

using Ignored = mbctest::GLTest;

// Runs each listed call twice with stderr captured: the first run must print its name and
// "ignored", the second nothing. Copies of the context and the frame buffer taken beforehand, and
// arrays filled with a known byte, then show whether anything was written. The second test
// compiles two such calls into a display list and counts its words.
struct Call {
  const char *name;
  std::function<void()> call;
};

// One or more from every feature group, including queries that must write nothing.
std::vector<Call> calls(GLfloat *f, GLuint *u) {
  // The lambdas keep the bare pointers, so the caller's arrays must outlive the returned list.
  return {
      {"glIndexi", [] { glIndexi(3); }},
      {"glCopyPixels", [] { glCopyPixels(0, 0, 4, 4, GL_COLOR); }},
      {"glIndexMask", [] { glIndexMask(0x0Fu); }},
      {"glGetPixelMapfv", [f] { glGetPixelMapfv(GL_PIXEL_MAP_R_TO_R, f); }},
      {"glPixelTransferf", [] { glPixelTransferf(GL_RED_SCALE, 2.0f); }},
      {"glGetPixelMapuiv", [u] { glGetPixelMapuiv(GL_PIXEL_MAP_I_TO_I, u); }},
  };
}

TEST_F(Ignored, EachChangesNothingAndWarnsOnceNamingItself) {
  // A byte copy covers the pointers inside the context but not what they point to, hence the
  // separate copy of the pixels.
  std::vector<unsigned char> ctx(sizeof(GLContext));
  std::memcpy(ctx.data(), &gl_ctx, sizeof(GLContext));
  const std::vector<uint32_t> pixels(zb()->pbuf, zb()->pbuf + width_ * height_);

  GLdouble d[16];
  GLfloat f[16];
  GLuint u[16];
  GLubyte b[64];
  // A nonzero fill makes a query that writes zeros show up as well.
  std::memset(d, 0xAB, sizeof d);
  std::memset(f, 0xAB, sizeof f);
  std::memset(u, 0xAB, sizeof u);
  std::memset(b, 0xAB, sizeof b);
  for (const Call &c : calls(f, u)) {
    const std::string first = mbctest::stderr_of(c.call);
    EXPECT_NE(first.find(std::string(c.name) + ":"), std::string::npos) << first;
    EXPECT_NE(first.find("ignored"), std::string::npos) << first;
    EXPECT_EQ(mbctest::stderr_of(c.call), "") << c.name << " warned twice";
  }
  EXPECT_EQ(std::memcmp(ctx.data(), &gl_ctx, sizeof(GLContext)), 0);
  EXPECT_EQ(std::vector<uint32_t>(zb()->pbuf, zb()->pbuf + width_ * height_), pixels);
  for (unsigned char byte : b) EXPECT_EQ(byte, 0xAB);
  for (size_t k = 0; k < sizeof d; k++) EXPECT_EQ(reinterpret_cast<unsigned char *>(d)[k], 0xAB);
  for (size_t k = 0; k < sizeof f; k++) EXPECT_EQ(reinterpret_cast<unsigned char *>(f)[k], 0xAB);
  for (size_t k = 0; k < sizeof u; k++) EXPECT_EQ(reinterpret_cast<unsigned char *>(u)[k], 0xAB);
}

TEST_F(Ignored, InsideAListNothingIsRecorded) {
  glNewList(1, GL_COMPILE);
  glPixelTransferf(GL_RED_SCALE, 2.0f);
  glIndexMask(0x0Fu);
  glEndList();
  EXPECT_EQ(mbctest::list_words(1).size(), 1u);  // OP_EndList only
}

}  // namespace
