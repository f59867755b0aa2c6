// The shared library exports exactly the names of the export list: every
// listed name is defined in its dynamic symbol table, nothing else is, and the
// routines private to one module are not there.  The ordinal list, from which
// the module-definition file is made, marks exactly the variables DATA.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// These tests read an ELF library's dynamic symbol table with nm.  A Windows
// DLL has none: its export table is checked on the build machine by the
// dll_exports test (objdump -p), and the DATA marks here on Linux.
class Symbols : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "a DLL has no dynamic symbol table; the dll_exports test checks its export table";
#endif
  }
};

std::set<std::string> read_export_list() {
  std::set<std::string> names;
  std::ifstream in(MARBEC_EXPORTS_LIST);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

// Defined dynamic symbols of the library, without version suffixes, with
// nm's letter for the kind of each (T for code; D, B or R for data).
std::map<std::string, char> read_dynamic_symbol_kinds() {
  std::map<std::string, char> names;
  const std::string cmd = std::string("nm -D --defined-only '") + MARBEC_SHARED_LIBRARY + "'";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return names;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, p)) {
    std::string line(buf);
    const size_t sp = line.find_last_of(' ');
    std::string name = line.substr(sp + 1);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    const size_t at = name.find('@');
    if (at != std::string::npos) name.erase(at);
    const char kind = sp >= 1 ? line[sp - 1] : '?';
    if (kind == 'A') continue;  // the version node itself
    names[name] = kind;
  }
  pclose(p);
  return names;
}

std::set<std::string> read_dynamic_symbols() {
  std::set<std::string> names;
  for (const auto &[name, kind] : read_dynamic_symbol_kinds()) names.insert(name);
  return names;
}

TEST_F(Symbols, ExportedExactlyAsListed) {
  const auto listed = read_export_list();
  const auto exported = read_dynamic_symbols();
  ASSERT_GT(listed.size(), 200u);
  ASSERT_FALSE(exported.empty()) << "could not read the dynamic symbol table of " << MARBEC_SHARED_LIBRARY;
  for (const auto &n : listed) EXPECT_TRUE(exported.count(n)) << n << " is listed but not exported";
  for (const auto &n : exported) EXPECT_TRUE(listed.count(n)) << n << " is exported but not listed";
}

TEST_F(Symbols, ModulePrivateRoutinesStayHidden) {
  const auto exported = read_dynamic_symbols();
  for (const char *n : {"gl_add_op", "gl_compile_op", "gl_V3_Norm_Fast", "clip_xmin", "clip_xmax", "clip_ymin",
                        "clip_ymax", "clip_zmin", "clip_zmax", "clip_proc", "updateTmp", "GLinterpolate", "ClipLine1",
                        "gl_draw_triangle_clip", "gl_transform_to_viewport_clip_c", "free_buffer"}) {
    EXPECT_FALSE(exported.count(n)) << n << " must not be exported";
  }
}

// A variable exported without DATA would get a code stub in the import
// library, and a function marked DATA none.
TEST_F(Symbols, OrdinalListMarksTheVariablesData) {
  std::set<std::string> marked, unmarked;
  std::ifstream in(std::string(MARBEC_SOURCE_DIR) + "/src/exports.ordinals");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string ordinal, name, data;
    fields >> ordinal >> name >> data;
    (data == "DATA" ? marked : unmarked).insert(name);
  }
  const auto kinds = read_dynamic_symbol_kinds();
  ASSERT_FALSE(kinds.empty()) << "could not read the dynamic symbol table of " << MARBEC_SHARED_LIBRARY;
  ASSERT_FALSE(marked.empty());
  for (const auto &[name, kind] : kinds) {
    if (!marked.count(name) && !unmarked.count(name)) continue;  // ExportedExactlyAsListed reports it
    const bool variable = kind == 'D' || kind == 'B' || kind == 'R';
    EXPECT_EQ(marked.count(name) == 1, variable) << name << " (nm kind " << kind << ")";
  }
}

}  // namespace
