/*
 * png_read_rgb with zlib alone, for builds without libpng: reads the 8-bit
 * RGB pictures without interlacing that png_write_rgb writes, which is what
 * the image test needs of its references.  Other PNG files are refused.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include "png_io.h"

enum { MAX_SIDE = 1 << 14 };

static uint32_t be32(const unsigned char *p) {
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

typedef struct {
  uint32_t width, height;
  unsigned char *idat;
  size_t idat_size;
} Png;

/* Reads every chunk up to IEND, checking each CRC; keeps the header and the
   concatenated image data.  Returns 0 on success. */
static int read_chunks(FILE *f, Png *png) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char head[8];
  if (fread(head, 1, 8, f) != 8 || memcmp(head, signature, 8) != 0) return -1;
  int have_header = 0;
  for (;;) {
    if (fread(head, 1, 8, f) != 8) return -1;
    const uint32_t length = be32(head);
    if (length > (1u << 30)) return -1;
    unsigned char *data = malloc(length + 4u);
    if (!data || fread(data, 1, length + 4u, f) != length + 4u) {
      free(data);
      return -1;
    }
    uLong crc = crc32(crc32(0L, Z_NULL, 0), head + 4, 4);
    crc = crc32(crc, data, length);
    const int crc_ok = crc == be32(data + length);
    const int is_header = memcmp(head + 4, "IHDR", 4) == 0, is_data = memcmp(head + 4, "IDAT", 4) == 0,
              is_end = memcmp(head + 4, "IEND", 4) == 0;
    int ok = crc_ok;
    if (ok && is_header) {
      png->width = be32(data);
      png->height = be32(data + 4);
      ok = length == 13 && data[8] == 8 && data[9] == 2 && data[10] == 0 && data[11] == 0 && data[12] == 0 &&
           png->width > 0 && png->width <= MAX_SIDE && png->height > 0 && png->height <= MAX_SIDE;
      have_header = ok;
    } else if (ok && is_data) {
      unsigned char *grown = realloc(png->idat, png->idat_size + length + 1u);
      ok = grown != NULL;
      if (ok) {
        memcpy(grown + png->idat_size, data, length);
        png->idat = grown;
        png->idat_size += length;
      }
    }
    free(data);
    if (!ok) return -1;
    if (is_end) return have_header && png->idat_size ? 0 : -1;
  }
}

static int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/* The value a filter predicts from the bytes to the left (a), above (b) and
   above left (c). */
static int predict(int type, int a, int b, int c) {
  switch (type) {
    case 1:
      return a;
    case 2:
      return b;
    case 3:
      return (a + b) / 2;
    case 4:
      return paeth(a, b, c);
    default:
      return 0;
  }
}

/* Undoes each row's filter in place: rows are a filter byte and `stride`
   bytes of `bpp`-byte pixels.  Returns 0 on success. */
static int unfilter(unsigned char *rows, uint32_t height, size_t stride, int bpp) {
  const unsigned char *prior = NULL;
  for (uint32_t y = 0; y < height; y++) {
    unsigned char *row = rows + (size_t)y * (stride + 1);
    const int type = row[0];
    if (type > 4) return -1;
    unsigned char *p = row + 1;
    for (size_t x = 0; x < stride; x++) {
      const int a = x >= (size_t)bpp ? p[x - (size_t)bpp] : 0, b = prior ? prior[x] : 0,
                c = prior && x >= (size_t)bpp ? prior[x - (size_t)bpp] : 0;
      p[x] = (unsigned char)(p[x] + predict(type, a, b, c));
    }
    prior = p;
  }
  return 0;
}

uint32_t *png_read_rgb(const char *path, int *width, int *height) {
  FILE *f = fopen(path, "rb");
  if (!f) return NULL;
  Png png = {0, 0, NULL, 0};
  const int read = read_chunks(f, &png);
  fclose(f);
  const size_t stride = read == 0 ? (size_t)png.width * 3 : 0;
  uLongf size = (uLongf)((stride + 1) * png.height);
  unsigned char *rows = read == 0 ? malloc(size) : NULL;
  uint32_t *out = NULL;
  if (rows && uncompress(rows, &size, png.idat, (uLong)png.idat_size) == Z_OK && size == (stride + 1) * png.height &&
      unfilter(rows, png.height, stride, 3) == 0) {
    out = malloc(sizeof *out * png.width * png.height);
    for (size_t k = 0; out && k < (size_t)png.width * png.height; k++) {
      const unsigned char *p = rows + (k / png.width) * (stride + 1) + 1 + (k % png.width) * 3;
      out[k] = ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
    }
    *width = (int)png.width;
    *height = (int)png.height;
  }
  free(rows);
  free(png.idat);
  return out;
}
