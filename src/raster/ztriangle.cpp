// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

void ZB_fillTriangleFlat(ZBuffer *, ZBufferPoint *, ZBufferPoint *, ZBufferPoint *) {}
void ZB_fillTriangleFlatNOBLEND(ZBuffer *, ZBufferPoint *, ZBufferPoint *, ZBufferPoint *) {}
void ZB_fillTriangleSmooth(ZBuffer *, ZBufferPoint *, ZBufferPoint *, ZBufferPoint *) {}
void ZB_fillTriangleSmoothNOBLEND(ZBuffer *, ZBufferPoint *, ZBufferPoint *, ZBufferPoint *) {}
void ZB_setTexture(ZBuffer *zb, uint32_t *texture) { zb->current_texture = texture; }
void ZB_fillTriangleMappingPerspective(ZBuffer *, ZBufferPoint *, ZBufferPoint *, ZBufferPoint *) {}
void ZB_fillTriangleMappingPerspectiveNOBLEND(ZBuffer *, ZBufferPoint *, ZBufferPoint *, ZBufferPoint *) {}

}  // extern "C"
