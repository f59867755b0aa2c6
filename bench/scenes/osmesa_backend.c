/*
 * The scenes on OSMesa, used through its public interface only.  The pixels are BGRA bytes, which on a little-endian
 * machine read as the words 0xAARRGGBB; rows run from the top (Y down) like
 * Marbec's.  Which of its drivers runs, and with how many threads, is
 * chosen by the caller's environment before the context is made.
 */
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <stdlib.h>
#include <string.h>

#include "backend.h"

static OSMesaContext context;
static uint32_t *buffer;
static uint32_t *pixels;
static size_t count;

int backend_open(int width, int height) {
  if (width <= 0 || height <= 0) return -1;
  count = (size_t)width * (size_t)height;
  buffer = calloc(count, sizeof *buffer);
  pixels = calloc(count, sizeof *pixels);
  context = OSMesaCreateContextExt(OSMESA_BGRA, 16, 0, 0, NULL);
  if (!buffer || !pixels || !context || !OSMesaMakeCurrent(context, buffer, GL_UNSIGNED_BYTE, width, height)) {
    backend_close();
    return -1;
  }
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  /* Marbec has no dithering; with 8-bit channels it would change nothing
     anyway, but the state should not differ. */
  glDisable(GL_DITHER);
  glViewport(0, 0, width, height);
  return 0;
}

void backend_finish(void) { glFinish(); }

const uint32_t *backend_pixels(void) {
  backend_finish();
  for (size_t k = 0; k < count; k++) pixels[k] = buffer[k] & 0x00FFFFFFu;
  return pixels;
}

const char *backend_renderer(void) { return (const char *)glGetString(GL_RENDERER); }

void backend_close(void) {
  if (context) OSMesaDestroyContext(context);
  context = NULL;
  free(buffer);
  free(pixels);
  buffer = pixels = NULL;
  count = 0;
}
