/* Writing and reading 8-bit RGB PNG files of 0x00RRGGBB pixels, with libpng. */
#ifndef MARBEC_EXAMPLES_PNG_IO_H
#define MARBEC_EXAMPLES_PNG_IO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Returns 0 on success. Rows are `width` pixels, row 0 on top. */
int png_write_rgb(const char *path, const uint32_t *pixels, int width, int height);

/* Returns a malloc'ed array of width * height pixels, or NULL. */
uint32_t *png_read_rgb(const char *path, int *width, int *height);

#ifdef __cplusplus
}
#endif

#endif
