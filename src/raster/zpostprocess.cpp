// The post-process pass: an application callback rewrites every pixel.
#include "context/runtime.h"
#include "private.h"

extern "C" {

void glPostProcess(GLPostProcessFunc callback) {
  if (mbc::no_context()) return;
  ZBuffer *zb = gl_ctx.zb;
  for (int y = 0; y < zb->ysize; y++) {
    uint32_t *row = zb->pbuf + static_cast<size_t>(y) * static_cast<size_t>(zb->xsize);
    const uint16_t *depth = zb->zbuf + static_cast<size_t>(y) * static_cast<size_t>(zb->xsize);
    for (int x = 0; x < zb->xsize; x++) row[x] = callback(x, y, row[x], depth[x]);
  }
}

}  // extern "C"
