// Shared test support: a context over a small frame buffer, pixel access, a
// character-grid printer for failing pixel tests, and access to recorded words.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "context/runtime.h"
#include "private.h"

namespace mbc {

// GoogleTest prints a convention by its name in parameterised test names.
inline void PrintTo(Conventions c, std::ostream *os) { *os << (c == Conventions::opengl ? "OpenGL" : "native"); }

}  // namespace mbc

namespace mbctest {

// A context over a freshly opened frame buffer, cleared to black with depth 0,
// following the native conventions unless the test asks for OpenGL's.
class GLTest : public ::testing::Test {
 protected:
  explicit GLTest(int width = 64, int height = 64, mbc::Conventions conventions = mbc::Conventions::native)
      : width_(width), height_(height), conventions_(conventions) {}
  void SetUp() override;
  void TearDown() override;

  ZBuffer *zb() const { return zb_; }
  uint32_t pixel(int x, int y) const { return zb_->pbuf[y * zb_->xsize + x]; }
  uint16_t depth(int x, int y) const { return zb_->zbuf[y * zb_->xsize + x]; }
  // Every pixel that differs from bg, as one character per pixel: '.' for bg,
  // '#' otherwise; handy in assertion messages.
  std::string grid(uint32_t bg = 0) const;
  // Number of pixels that differ from bg.
  int count_not(uint32_t bg = 0) const;

  int width_, height_;
  mbc::Conventions conventions_;
  ZBuffer *zb_ = nullptr;
};

// The words of list n, from its first block, up to and including OP_EndList
// (following OP_NextBuffer links).
std::vector<GLParam> list_words(uint32_t n);

// The records of list n, printed one a line, for failure messages.
std::string list_text(uint32_t n);

// How many times text occurs in s.
int occurrences(const std::string &s, const std::string &text);

// Runs f while capturing standard error, and returns what it wrote.
template <typename F>
std::string stderr_of(F &&f) {
  ::testing::internal::CaptureStderr();
  f();
  return ::testing::internal::GetCapturedStderr();
}

}  // namespace mbctest
