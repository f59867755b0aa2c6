// The library's allocation hooks.  Every allocation and release goes through
// them (mbc::zalloc, mbc::alloc, mbc::release), so that tests can make
// allocation fail or misbehave, and count blocks, without replacing the
// system allocator.
#include "private.h"

namespace mbc {
void *(*zalloc_hook)(size_t n) = [](size_t n) { return std::calloc(1, n); };
void *(*alloc_hook)(size_t n) = [](size_t n) { return std::malloc(n); };
void (*release_hook)(void *p) = [](void *p) { std::free(p); };
}  // namespace mbc
