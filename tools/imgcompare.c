/*
 * marbec-imgcompare: how far apart two pictures of the same size are.
 *
 *   marbec-imgcompare [--diff OUT.ppm] [--max-mae M] [--max-over P] [--min-psnr D] A.ppm B.ppm
 *
 * Reads two binary PPM files (P6, 8 bits per channel), or PNG files in a
 * build with the examples' picture files, and prints three
 * measures: the mean absolute error of each channel (0..255), the share of
 * pixels whose largest channel difference exceeds 16 (in per cent), and the
 * peak signal-to-noise ratio over all channels (in dB; "inf" for equal
 * pictures).  With limits given, exits with status 1 when a channel's mean
 * error is above M, the share above P or the ratio below D, and names the
 * measure that failed; status 2 means the files could not be compared.
 * --diff writes the absolute differences, four times brighter, as a PPM.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef MARBEC_PNG_READ
#include "image_io.h"
#endif

typedef struct {
  int width, height;
  unsigned char *rgb;
} Image;

/* The next header number, skipping white space and comments. */
static int header_number(FILE *f, int *value) {
  int c = fgetc(f);
  while (c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
    if (c == '#')
      while (c != '\n' && c != EOF) c = fgetc(f);
    c = fgetc(f);
  }
  long v = 0;
  if (c < '0' || c > '9') return -1;
  while (c >= '0' && c <= '9') {
    v = v * 10 + (c - '0');
    if (v > 1000000) return -1;
    c = fgetc(f);
  }
  *value = (int)v;
  return 0; /* the one white-space character after the number is consumed */
}

static int read_ppm(const char *path, Image *img) {
  FILE *f = fopen(path, "rb");
  if (!f) {
    fprintf(stderr, "marbec-imgcompare: cannot open %s\n", path);
    return -1;
  }
  int maxval = 0;
  const int ok = fgetc(f) == 'P' && fgetc(f) == '6' && header_number(f, &img->width) == 0 &&
                 header_number(f, &img->height) == 0 && header_number(f, &maxval) == 0 && maxval == 255 &&
                 img->width > 0 && img->height > 0;
  const size_t bytes = ok ? (size_t)img->width * (size_t)img->height * 3 : 0;
  img->rgb = ok ? malloc(bytes) : NULL;
  const int read = img->rgb && fread(img->rgb, 1, bytes, f) == bytes;
  fclose(f);
  if (!read) {
    fprintf(stderr, "marbec-imgcompare: %s is not a binary 8-bit PPM picture\n", path);
    free(img->rgb);
    img->rgb = NULL;
    return -1;
  }
  return 0;
}

#ifdef MARBEC_PNG_READ
static int is_png(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) return 0;
  const int png = fgetc(f) == 0x89 && fgetc(f) == 'P';
  fclose(f);
  return png;
}

static int read_png(const char *path, Image *img) {
  uint32_t *pixels = png_read_rgb(path, &img->width, &img->height);
  const size_t n = pixels ? (size_t)img->width * (size_t)img->height : 0;
  img->rgb = pixels ? malloc(n * 3) : NULL;
  for (size_t k = 0; img->rgb && k < n; k++) {
    img->rgb[3 * k] = (unsigned char)(pixels[k] >> 16);
    img->rgb[3 * k + 1] = (unsigned char)(pixels[k] >> 8);
    img->rgb[3 * k + 2] = (unsigned char)pixels[k];
  }
  free(pixels);
  if (!img->rgb) {
    fprintf(stderr, "marbec-imgcompare: cannot read the PNG picture %s\n", path);
    return -1;
  }
  return 0;
}
#endif

static int read_picture(const char *path, Image *img) {
#ifdef MARBEC_PNG_READ
  if (is_png(path)) return read_png(path, img);
#endif
  return read_ppm(path, img);
}

typedef struct {
  double mae[3]; /* mean absolute error per channel */
  double over;   /* per cent of pixels with a channel difference above 16 */
  double psnr;   /* dB, INFINITY for equal pictures */
} Measures;

static Measures measure(const Image *a, const Image *b) {
  const size_t pixels = (size_t)a->width * (size_t)a->height;
  unsigned long long sum[3] = {0, 0, 0}, squares = 0, over = 0;
  for (size_t k = 0; k < pixels; k++) {
    int largest = 0;
    for (int c = 0; c < 3; c++) {
      const int d = abs((int)a->rgb[3 * k + c] - (int)b->rgb[3 * k + c]);
      sum[c] += (unsigned)d;
      squares += (unsigned long long)(d * d);
      if (d > largest) largest = d;
    }
    if (largest > 16) over++;
  }
  Measures m;
  for (int c = 0; c < 3; c++) m.mae[c] = (double)sum[c] / (double)pixels;
  m.over = 100.0 * (double)over / (double)pixels;
  const double mse = (double)squares / (3.0 * (double)pixels);
  m.psnr = mse > 0 ? 10.0 * log10(255.0 * 255.0 / mse) : INFINITY;
  return m;
}

static int write_diff(const char *path, const Image *a, const Image *b) {
  FILE *f = fopen(path, "wb");
  if (!f) return -1;
  fprintf(f, "P6\n%d %d\n255\n", a->width, a->height);
  const size_t bytes = (size_t)a->width * (size_t)a->height * 3;
  for (size_t k = 0; k < bytes; k++) {
    const int d = 4 * abs((int)a->rgb[k] - (int)b->rgb[k]);
    fputc(d > 255 ? 255 : d, f);
  }
  return fclose(f) == 0 ? 0 : -1;
}

static int usage(void) {
  fputs("usage: marbec-imgcompare [--diff OUT.ppm] [--max-mae M] [--max-over P] [--min-psnr D] A.ppm B.ppm\n", stderr);
  return 2;
}

int main(int argc, char **argv) {
  const char *diff = NULL, *paths[2] = {NULL, NULL};
  double max_mae = INFINITY, max_over = INFINITY, min_psnr = -INFINITY;
  int files = 0;
  for (int k = 1; k < argc; k++) {
    const int has_value = k + 1 < argc;
    if (strcmp(argv[k], "--diff") == 0 && has_value)
      diff = argv[++k];
    else if (strcmp(argv[k], "--max-mae") == 0 && has_value)
      max_mae = atof(argv[++k]);
    else if (strcmp(argv[k], "--max-over") == 0 && has_value)
      max_over = atof(argv[++k]);
    else if (strcmp(argv[k], "--min-psnr") == 0 && has_value)
      min_psnr = atof(argv[++k]);
    else if (argv[k][0] != '-' && files < 2)
      paths[files++] = argv[k];
    else
      return usage();
  }
  if (files != 2) return usage();

  Image a, b;
  if (read_picture(paths[0], &a) != 0) return 2;
  if (read_picture(paths[1], &b) != 0) return 2;
  if (a.width != b.width || a.height != b.height) {
    fprintf(stderr, "marbec-imgcompare: sizes differ: %d x %d and %d x %d\n", a.width, a.height, b.width, b.height);
    return 2;
  }
  const Measures m = measure(&a, &b);
  printf("mae r %.3f g %.3f b %.3f  over16 %.3f %%  psnr %.2f dB\n", m.mae[0], m.mae[1], m.mae[2], m.over, m.psnr);
  if (diff && write_diff(diff, &a, &b) != 0) fprintf(stderr, "marbec-imgcompare: cannot write %s\n", diff);

  int failed = 0;
  for (int c = 0; c < 3; c++) {
    if (m.mae[c] > max_mae) {
      printf("mean absolute error of channel %c: %.3f exceeds %.3f\n", "rgb"[c], m.mae[c], max_mae);
      failed = 1;
    }
  }
  if (m.over > max_over) {
    printf("pixels differing by more than 16: %.3f %% exceeds %.3f %%\n", m.over, max_over);
    failed = 1;
  }
  if (m.psnr < min_psnr) {
    printf("PSNR %.2f dB is below %.2f dB\n", m.psnr, min_psnr);
    failed = 1;
  }
  free(a.rgb);
  free(b.rgb);
  return failed;
}
