// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

const unsigned char font8x8_basic[256][8] = {};

}  // extern "C"
