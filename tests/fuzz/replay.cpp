// Replays fuzz inputs (the committed corpus and every regression) through the
// fuzz target once each, in any build: a finding fixed once stays fixed.
//
//   fuzz_replay [--trace] DIR-OR-FILE...
//
// --trace prints each input's name and every command record it routes or
// replays, to standard error, to see what a finding does.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "command/record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

void replay(const std::filesystem::path &path, bool trace) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (trace) std::fprintf(stderr, "== %s\n", path.string().c_str());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char **argv) {
  int count = 0;
  bool trace = false;
  for (int a = 1; a < argc; a++) {
    if (std::strcmp(argv[a], "--trace") == 0) {
      trace = true;
      mbc::record_observer = mbc::print_record;
      continue;
    }
    const std::filesystem::path path(argv[a]);
    if (std::filesystem::is_regular_file(path)) {
      replay(path, trace);
      count++;
      continue;
    }
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto &entry : std::filesystem::directory_iterator(path)) {
      if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
      replay(entry.path(), trace);
      count++;
    }
  }
  std::printf("replayed %d inputs\n", count);
  return count > 0 ? 0 : 1;
}
