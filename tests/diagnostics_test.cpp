// Diagnostics: prefixes, formatting, line endings, fatal exit.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fixture.h"

namespace {

using mbctest::stderr_of;

// The format string at s[at...] as written in the source (escapes kept):
// adjacent literals joined.  Empty when the argument is no literal.
std::string literal_at(const std::string &s, size_t at, bool &is_literal) {
  // Each pass of the loop takes one quoted piece, so "a" "b\n" comes back as the five characters
  // ab\n with the backslash still in place. The first thing that is neither whitespace nor a quote
  // ends the join.
  std::string out;
  is_literal = false;
  for (;;) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) at++;
    if (at >= s.size() || s[at] != '"') return out;
    is_literal = true;
    for (at++; at < s.size() && s[at] != '"'; at++) {
      out += s[at];
      // An escape is copied as a pair, so an escaped quote does not end the literal.
      if (s[at] == '\\') out += s[++at];
    }
    at++;
  }
}

// Where the argument after the first top-level comma from at begins.
size_t second_argument(const std::string &s, size_t at) {
  // The scan starts just inside the call's opening parenthesis, so depth 0 means the call's own
  // arguments. In f(a, b), c the inner comma is at depth 1 and passed over. A closing parenthesis
  // at depth 0 ends the call, and the result is then s.size(), which literal_at reports as no
  // literal.
  int depth = 0;
  for (; at < s.size(); at++) {
    if (s[at] == '(') depth++;
    if (s[at] == ')' && depth-- == 0) break;
    if (s[at] == ',' && depth == 0) return at + 1;
  }
  return s.size();
}

// Every message the library writes is one line: the warnings' formats end
// in their one newline; gl_fatal_error adds its own, so its formats have
// none.  Declarations and definitions (a parameter, not a literal) are
// skipped.
TEST(Diagnostics, EveryMessageInTheSourcesIsOneLine) {
  struct Writer {
    std::string call;
    // format_second marks a writer whose format follows another argument.
    bool format_second, adds_newline;
  };
  const Writer writers[] = {{"mbc_warning(", false, false},
                            {"warn_once(", true, false},
                            {"mbc_trace(", false, false},
                            {"mbc_fixme(", false, false},
                            {"gl_fatal_error(", false, true}};
  int found = 0;
  // Offending calls are gathered here, so one run lists them together instead of stopping at the
  // first.
  std::string wrong;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(MARBEC_SOURCE_DIR "/src")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (const Writer &w : writers) {
      for (size_t at = s.find(w.call); at != std::string::npos; at = s.find(w.call, at + 1)) {
        // A preceding identifier character means the match is the tail of a longer name.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(s[at - 1])) || s[at - 1] == '_')) continue;
        const size_t arg = w.format_second ? second_argument(s, at + w.call.size()) : at + w.call.size();
        bool is_literal;
        const std::string f = literal_at(s, arg, is_literal);
        const std::string where = entry.path().filename().string() + ": " + w.call + f + "\n";
        if (!is_literal) {
          const std::string rest = s.substr(arg, 12);
          if (rest.find("const char") == std::string::npos && rest.find("WarnOnce") == std::string::npos)
            wrong += where + "  (no literal format)\n";
          continue;
        }
        found++;
        // The search is for backslash and n as two characters. The first match must also be the
        // last two: %d\n has size 4 and a match at 2, while a\nb\n matches at 1 and fails.
        const size_t newline = f.find("\\n");
        const bool one_line =
            w.adds_newline ? newline == std::string::npos : newline != std::string::npos && newline == f.size() - 2;
        if (!one_line) wrong += where;
      }
    }
  }
  // Without this floor, a scan that matched no calls would leave wrong empty and pass.
  EXPECT_GT(found, 20);
  EXPECT_EQ(wrong, "");
}

TEST(Diagnostics, PrefixesAndFormatting) {
  EXPECT_EQ(stderr_of([] { mbc_warning("%d\n", 5); }), "*WARNING* 5\n");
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
  // The exit happens in a child process, so the test run survives it.
  EXPECT_EXIT(gl_fatal_error("glViewport: size too small"), ::testing::ExitedWithCode(1),
              "^Marbec: fatal error: glViewport: size too small\n$");
}

TEST(Diagnostics, MatrixPrintsFourStridedLines) {
  float m[16];
  // Each element holds its own index, so printed line r must read r, r+4, r+8, r+12.
  for (int k = 0; k < 16; k++) m[k] = static_cast<float>(k);
  const std::string out = stderr_of([&] { gl_print_matrix(m); });
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), "*WARNING* 0.000000 4.000000 8.000000 12.000000\n");
  EXPECT_NE(out.find("*WARNING* 3.000000 7.000000 11.000000 15.000000\n"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
}

}  // namespace
