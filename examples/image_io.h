/*
 * Picture files of 0x00RRGGBB pixels for the demo, the examples and the image
 * test.  Programs write PNG where libpng is installed and binary PPM (P6)
 * where it is not, under the same names; they read either.  PNG files can be
 * read with zlib alone, so a build without libpng still reads the committed
 * reference images.
 */
#ifndef MARBEC_EXAMPLES_IMAGE_IO_H
#define MARBEC_EXAMPLES_IMAGE_IO_H

#include <stdint.h>

#include "png_io.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef MARBEC_PNG_WRITE
#define IMAGE_EXTENSION ".png"
#else
#define IMAGE_EXTENSION ".ppm"
#endif

/* Writes the picture in the format of IMAGE_EXTENSION; returns 0 on success. */
int image_write_rgb(const char *path, const uint32_t *pixels, int width, int height);

/* Reads a PNG or a binary PPM file, told apart by their first bytes; returns
   a malloc'ed array of width * height pixels, or NULL. */
uint32_t *image_read_rgb(const char *path, int *width, int *height);

int ppm_write_rgb(const char *path, const uint32_t *pixels, int width, int height);
uint32_t *ppm_read_rgb(const char *path, int *width, int *height);

#ifdef __cplusplus
}
#endif

#endif
