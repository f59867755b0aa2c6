// Diagnostics: prefixes, formatting, line endings, fatal exit.
#include "support/fixture.h"

namespace {

using mbctest::stderr_of;

TEST(Diagnostics, PrefixesAndFormatting) {
  EXPECT_EQ(stderr_of([] { mbc_warning("%d\n", 5); }), "*WARNING* 5\n");
  // The trace text has no newline and none is expected back, so a prefix does not bring a line
  // ending with it.
  EXPECT_EQ(stderr_of([] { mbc_trace("t%s", "x"); }), "*DEBUG* tx");
  EXPECT_EQ(stderr_of([] { mbc_fixme("%X", 255u); }), "*FIXME* FF");
}

TEST(Diagnostics, MessagesWithoutANewlineLeaveTheLineOpen) {
  EXPECT_EQ(stderr_of([] {
              mbc_warning("glGet: option not implemented");
              mbc_warning("next\n");
            }),
            "*WARNING* glGet: option not implemented*WARNING* next\n");
}

TEST(Diagnostics, FatalErrorWritesOneLineAndExitsWithOne) {
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run; the
  // pattern is matched against the child's stderr.
  EXPECT_EXIT(gl_fatal_error("glViewport: size too small"), ::testing::ExitedWithCode(1),
              "^Marbec: fatal error: glViewport: size too small\n$");
}

TEST(Diagnostics, MatrixPrintsFourStridedLines) {
  float m[16];
  for (int k = 0; k < 16; k++) m[k] = static_cast<float>(k);
  const std::string out = stderr_of([&] { gl_print_matrix(m); });
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), "*WARNING* 0.000000 4.000000 8.000000 12.000000\n");
  EXPECT_NE(out.find("*WARNING* 3.000000 7.000000 11.000000 15.000000\n"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
}

}  // namespace
