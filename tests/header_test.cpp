// Every OpenGL 1.1 function is declared in GL/gl.h with its OpenGL signature
// and exported by the shared library; so is every one of the library's own.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "support/gl_functions.h"

namespace {

// Expands the lists GL11_FUNCTIONS and MBC_FUNCTIONS with a macro defined afresh for each test, so
// that one (ret, fn, params) row becomes its own expectation. Signatures are compared as types
// through decltype(&fn), and exports by looking up the spelled name in a set of lines read from
// MARBEC_EXPORTS_LIST.
TEST(Header, DeclaresEveryOpenGL11FunctionWithItsSignature) {
  int count = 0;
#define CHECK_SIGNATURE(ret, fn, params) \
  count++;                               \
  EXPECT_TRUE((std::is_same_v<decltype(&fn), ret(*) params>)) << #fn " is declared as " << typeid(decltype(&fn)).name();
  GL11_FUNCTIONS(CHECK_SIGNATURE)
#undef CHECK_SIGNATURE
  EXPECT_EQ(count, 336);
}

TEST(Header, EveryOpenGL11FunctionIsExported) {
  std::set<std::string> listed;
  std::ifstream in(MARBEC_EXPORTS_LIST);
  for (std::string line; std::getline(in, line);) listed.insert(line);
  // A file that cannot be opened also leaves the set empty; stopping here gives one failure
  // instead of one for each function.
  ASSERT_FALSE(listed.empty());
#define CHECK_EXPORTED(ret, fn, params) EXPECT_TRUE(listed.count(#fn)) << #fn " is not in the export list";
  GL11_FUNCTIONS(CHECK_EXPORTED)
#undef CHECK_EXPORTED
}

TEST(Header, DeclaresAndExportsTheLibrarysOwnFunctions) {
  std::set<std::string> listed;
  std::ifstream in(MARBEC_EXPORTS_LIST);
  for (std::string line; std::getline(in, line);) listed.insert(line);
#define CHECK_OWN(ret, fn, params)                               \
  EXPECT_TRUE((std::is_same_v<decltype(&fn), ret(*) params>))    \
      << #fn " is declared as " << typeid(decltype(&fn)).name(); \
  EXPECT_TRUE(listed.count(#fn)) << #fn " is not in the export list";
  MBC_FUNCTIONS(CHECK_OWN)
#undef CHECK_OWN
}

}  // namespace
