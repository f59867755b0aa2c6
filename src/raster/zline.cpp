// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

void ZB_plot(ZBuffer *, ZBufferPoint *) {}
void ZB_line(ZBuffer *, ZBufferPoint *, ZBufferPoint *) {}
void ZB_line_z(ZBuffer *, ZBufferPoint *, ZBufferPoint *) {}

}  // extern "C"
