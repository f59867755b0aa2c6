/* The scenes on this library: a frame buffer of its own pixels, one context. */
#include <GL/gl.h>
#include <marbec/zbuffer.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "backend.h"

static ZBuffer *frame;

int backend_open(int width, int height) {
  /* Frame widths are whole groups of four pixels; a scene asking for another
     width would be compared against a wider picture. */
  if (width <= 0 || height <= 0 || width % 4 != 0) return -1;
  frame = ZB_open(width, height, ZB_MODE_RGBA, NULL);
  if (!frame) return -1;
  /* MARBEC_CONVENTIONS=opengl measures the scenes under OpenGL's conventions. */
  const char *conventions = getenv("MARBEC_CONVENTIONS");
  if (conventions && strcmp(conventions, "opengl") == 0)
    glInitOpenGL(frame);
  else
    glInit(frame);
  return 0;
}

/* Every call has drawn its pixels before it returns. */
void backend_finish(void) {}

const uint32_t *backend_pixels(void) { return frame->pbuf; }

const char *backend_renderer(void) { return (const char *)glGetString(GL_RENDERER); }

void backend_close(void) {
  glClose();
  ZB_close(frame);
  frame = NULL;
}
