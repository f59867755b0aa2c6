// The library's allocation hooks.  Every allocation goes through them (see
// mbc::zalloc and mbc::alloc), so that tests can make allocation fail or
// misbehave without replacing the system allocator.
#include "private.h"

namespace mbc {
void *(*zalloc_hook)(size_t n) = [](size_t n) { return std::calloc(1, n); };
void *(*alloc_hook)(size_t n) = [](size_t n) { return std::malloc(n); };
}  // namespace mbc
