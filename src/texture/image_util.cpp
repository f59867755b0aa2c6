// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

void gl_convertRGB_to_8A8R8G8B(uint32_t *, unsigned char *, int, int) {}
void gl_convertRGB_to_5R6G5B(uint16_t *, unsigned char *, int, int) {}
void gl_resizeImageNoInterpolate(unsigned char *, int, int, unsigned char *, int, int) {}
void gl_resizeImage(unsigned char *, int, int, unsigned char *, int, int) {}

}  // extern "C"
