// The shared library exports exactly the names of the export list: every
// listed name is defined in its dynamic symbol table, nothing else is, and the
// routines private to one module are not there.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

std::set<std::string> read_export_list() {
  std::set<std::string> names;
  std::ifstream in(MARBEC_EXPORTS_LIST);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

// Defined dynamic symbols of the library, without version suffixes.
std::set<std::string> read_dynamic_symbols() {
  std::set<std::string> names;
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
    names.insert(name);
  }
  pclose(p);
  return names;
}

TEST(Symbols, ExportedExactlyAsListed) {
  const auto listed = read_export_list();
  const auto exported = read_dynamic_symbols();
  ASSERT_GT(listed.size(), 200u);
  ASSERT_FALSE(exported.empty()) << "could not read the dynamic symbol table of " << MARBEC_SHARED_LIBRARY;
  for (const auto &n : listed) EXPECT_TRUE(exported.count(n)) << n << " is listed but not exported";
  for (const auto &n : exported) EXPECT_TRUE(listed.count(n)) << n << " is exported but not listed";
}

TEST(Symbols, ModulePrivateRoutinesStayHidden) {
  const auto exported = read_dynamic_symbols();
  for (const char *n : {"gl_add_op", "gl_compile_op", "gl_V3_Norm_Fast", "clip_xmin", "clip_xmax", "clip_ymin",
                        "clip_ymax", "clip_zmin", "clip_zmax", "clip_proc", "updateTmp", "GLinterpolate", "ClipLine1",
                        "gl_draw_triangle_clip", "gl_transform_to_viewport_clip_c", "free_buffer"}) {
    EXPECT_FALSE(exported.count(n)) << n << " must not be exported";
  }
}

}  // namespace
