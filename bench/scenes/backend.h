/*
 * The one interface between the scenes' driver and a renderer: open a
 * context over a frame of width x height pixels (row 0 at the top), finish
 * the frame, read its pixels, close.  One backend file per renderer.
 */
#ifndef BENCH_BACKEND_H
#define BENCH_BACKEND_H

#include <stdint.h>

/* Returns 0 on success; the viewport covers the whole frame. */
int backend_open(int width, int height);
/* Waits until every command issued so far has reached the pixels. */
void backend_finish(void);
/* width * height words 0x00RRGGBB, row 0 at the top, valid until the next
   drawing call. */
const uint32_t *backend_pixels(void);
/* The renderer's name as it reports it. */
const char *backend_renderer(void);
void backend_close(void);

#endif
