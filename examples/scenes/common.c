/*
 * Gives the scenes a perspective projection from a vertical field of view, and renders a single
 * frame of a scene into a new buffer.
 */
#include <math.h>

#include "scenes.h"

void scene_perspective(float fovy_degrees, float aspect, float znear, float zfar) {
  const double top = znear * tan(fovy_degrees * 3.14159265358979 / 360.0);
  glFrustum(-top * aspect, top * aspect, -top, top, znear, zfar);
}

/* The buffer outlives glClose; the caller releases it with ZB_close. NULL means it could not be
   opened. */
ZBuffer *scene_render(const Scene *s, int frame) {
  ZBuffer *zb = ZB_open(s->width, s->height, ZB_MODE_RGBA, NULL);
  if (!zb) return NULL;
  glInit(zb);
  if (s->setup) s->setup();
  s->draw(frame);
  if (s->cleanup) s->cleanup();
  glClose();
  return zb;
}
