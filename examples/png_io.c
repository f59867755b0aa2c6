/*
 * Converts between packed 32-bit pixels and PNG files through libpng. Writing uses the row
 * interface and needs one row of memory besides the picture; reading uses the simplified png_image
 * interface and unpacks the whole picture before packing its pixels.
 */
#include "png_io.h"

#include <png.h>
#include <stdio.h>
#include <stdlib.h>

int png_write_rgb(const char *path, const uint32_t *pixels, int width, int height) {
  FILE *f = fopen(path, "wb");
  if (!f) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png ? png_create_info_struct(png) : NULL;
  unsigned char *row = malloc((size_t)width * 3);
  /* libpng reports an error by jumping back to this setjmp, which then returns nonzero, so a
     failure in any later png_ call also ends in this cleanup. The row is allocated before it so
     that the cleanup can free it. Testing png first keeps png_jmpbuf away from a null pointer. */
  if (!png || !info || !row || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    free(row);
    fclose(f);
    return -1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const uint32_t p = pixels[(size_t)y * (size_t)width + (size_t)x];
      row[3 * x] = (unsigned char)(p >> 16);
      row[3 * x + 1] = (unsigned char)(p >> 8);
      row[3 * x + 2] = (unsigned char)p;
    }
    png_write_row(png, row);
  }
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
  free(row);
  return fclose(f) == 0 ? 0 : -1;
}

uint32_t *png_read_rgb(const char *path, int *width, int *height) {
  png_image image = {0};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return NULL;
  /* The format must be set before PNG_IMAGE_SIZE, which depends on it: RGB takes three bytes a
     pixel, so 320 x 240 needs 230400. libpng converts palette and grey pictures to it. */
  image.format = PNG_FORMAT_RGB;
  unsigned char *rgb = malloc(PNG_IMAGE_SIZE(image));
  uint32_t *out = malloc(sizeof(uint32_t) * image.width * image.height);
  /* A row stride of 0 asks for rows without padding, which the 3 * k indexing below relies on. */
  if (!rgb || !out || !png_image_finish_read(&image, NULL, rgb, 0, NULL)) {
    png_image_free(&image);
    free(rgb);
    free(out);
    return NULL;
  }
  for (size_t k = 0; k < (size_t)image.width * image.height; k++)
    out[k] = ((uint32_t)rgb[3 * k] << 16) | ((uint32_t)rgb[3 * k + 1] << 8) | rgb[3 * k + 2];
  *width = (int)image.width;
  *height = (int)image.height;
  free(rgb);
  return out;
}
