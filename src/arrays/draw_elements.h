// Drawing a run of array elements as one primitive: glDrawArrays and
// glDrawElements both come here.
#pragma once

#include <cstring>

#include "private.h"

namespace mbc {

// The elements of a draw call, in order: first, first + 1, ... (count of
// them) when index_bytes is 0, else count indices of 1, 2 or 4 bytes each.
struct ElementSource {
  int64_t first = 0;
  int64_t count = 0;
  const void *indices = nullptr;
  int index_bytes = 0;

  // Element number k of the run (0 <= k < count).
  int64_t element(int64_t k) const {
    switch (index_bytes) {
      case 1:
        return static_cast<const uint8_t *>(indices)[k];
      case 2:
        return read<uint16_t>(k);
      case 4:
        return read<uint32_t>(k);
      default:
        return first + k;
    }
  }

 private:
  // An index read bytewise: the caller's list need not be aligned.
  template <typename T>
  int64_t read(int64_t k) const {
    T v;
    std::memcpy(&v, static_cast<const unsigned char *>(indices) + k * static_cast<int64_t>(sizeof(T)), sizeof v);
    return v;
  }
};

// Begin, the elements, end.  While a list is compiled this issues one
// array-element record per element, as glArrayElement would; otherwise the
// elements go straight from the arrays into the vertex stage.
void draw_elements(GLenum mode, const ElementSource &elements);

}  // namespace mbc
