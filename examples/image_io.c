/*
 * Stores pictures of packed 32-bit pixels as three bytes each, red first, and unpacks them again.
 * The format written is fixed when the program is built, while reading picks a decoder from the
 * first two bytes of the file. PPM is coded here in full; PNG work is handed to the functions of
 * png_io.h.
 */
#include "image_io.h"

#include <stdio.h>
#include <stdlib.h>

/* Large enough for any picture of these programs, small enough that the
   pixel count cannot overflow. */
enum { MAX_SIDE = 1 << 14 };

int ppm_write_rgb(const char *path, const uint32_t *pixels, int width, int height) {
  FILE *f = fopen(path, "wb");
  if (!f) return -1;
  fprintf(f, "P6\n%d %d\n255\n", width, height);
  int ok = 1;
  /* Shifts take the channels out, so the byte order of the machine does not matter: 0x00FF8001 is
     written as FF 80 01. The first short write ends the loop. */
  for (size_t k = 0; k < (size_t)width * (size_t)height && ok; k++) {
    const unsigned char rgb[3] = {(unsigned char)(pixels[k] >> 16), (unsigned char)(pixels[k] >> 8),
                                  (unsigned char)pixels[k]};
    ok = fwrite(rgb, 1, 3, f) == 3;
  }
  /* Buffered bytes may reach the disk only in fclose, so its result counts as well as that of the
     writes. */
  return fclose(f) == 0 && ok ? 0 : -1;
}

/* The next decimal number of a PPM header, after white space and comments;
   -1 if there is none. */
static long ppm_number(FILE *f) {
  int c = fgetc(f);
  while (c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
    if (c == '#')
      while (c != '\n' && c != EOF) c = fgetc(f);
    c = fgetc(f);
  }
  if (c < '0' || c > '9') return -1;
  long v = 0;
  /* Stopping once v passes MAX_SIDE keeps v from overflowing on a long run of digits: 99999999
     ends as 99999, still too large for the caller's check. */
  while (c >= '0' && c <= '9' && v <= MAX_SIDE) {
    v = v * 10 + (c - '0');
    c = fgetc(f);
  }
  return v; /* the single white-space character after the number is consumed */
}

/* The sizes are stored once the header is accepted, even if the pixel data then runs short, so the
   returned pointer alone tells success. The caller frees the array. */
uint32_t *ppm_read_rgb(const char *path, int *width, int *height) {
  FILE *f = fopen(path, "rb");
  if (!f) return NULL;
  uint32_t *out = NULL;
  if (fgetc(f) == 'P' && fgetc(f) == '6') {
    /* The declarators run from left to right, which matches the order of the numbers in the
       header. */
    const long w = ppm_number(f), h = ppm_number(f), maxval = ppm_number(f);
    if (w > 0 && w <= MAX_SIDE && h > 0 && h <= MAX_SIDE && maxval == 255) {
      const size_t n = (size_t)w * (size_t)h;
      out = malloc(n * sizeof *out);
      for (size_t k = 0; out && k < n; k++) {
        unsigned char rgb[3];
        if (fread(rgb, 1, 3, f) != 3) {
          free(out);
          out = NULL;
          break;
        }
        out[k] = ((uint32_t)rgb[0] << 16) | ((uint32_t)rgb[1] << 8) | rgb[2];
      }
      *width = (int)w;
      *height = (int)h;
    }
  }
  fclose(f);
  return out;
}

int image_write_rgb(const char *path, const uint32_t *pixels, int width, int height) {
#ifdef MARBEC_PNG_WRITE
  return png_write_rgb(path, pixels, width, height);
#else
  return ppm_write_rgb(path, pixels, width, height);
#endif
}

uint32_t *image_read_rgb(const char *path, int *width, int *height) {
  FILE *f = fopen(path, "rb");
  if (!f) return NULL;
  unsigned char magic[2] = {0, 0};
  const size_t got = fread(magic, 1, 2, f);
  /* The file is closed after the two bytes because each decoder opens the path itself and starts
     from the beginning. */
  fclose(f);
  if (got == 2 && magic[0] == 'P' && magic[1] == '6') return ppm_read_rgb(path, width, height);
#ifdef MARBEC_PNG_READ
  if (got == 2 && magic[0] == 0x89 && magic[1] == 'P') return png_read_rgb(path, width, height);
#endif
  return NULL;
}
