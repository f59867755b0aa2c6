/* marbec-demo OUTDIR: renders the showcase scenes to PNG files in OUTDIR. */
#include <GL/gl.h>
#include <marbec/marbec.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WIDTH 320
#define HEIGHT 240

static int write_png(const char *path, const ZBuffer *zb) {
  FILE *f = fopen(path, "wb");
  if (!f) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return -1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)zb->xsize, (png_uint_32)zb->ysize, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  unsigned char *row = malloc((size_t)zb->xsize * 3);
  for (int y = 0; y < zb->ysize; y++) {
    for (int x = 0; x < zb->xsize; x++) {
      uint32_t p = zb->pbuf[y * zb->xsize + x];
      row[3 * x] = (unsigned char)(p >> 16);
      row[3 * x + 1] = (unsigned char)(p >> 8);
      row[3 * x + 2] = (unsigned char)p;
    }
    png_write_row(png, row);
  }
  free(row);
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
  fclose(f);
  return 0;
}

int main(int argc, char **argv) {
  const char *outdir = argc > 1 ? argv[1] : ".";
  ZBuffer *zb = ZB_open(WIDTH, HEIGHT, ZB_MODE_RGBA, NULL);
  if (!zb) {
    fprintf(stderr, "marbec-demo: cannot open a %dx%d frame buffer\n", WIDTH, HEIGHT);
    return 1;
  }
  glInit(zb);
  glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  char path[4096];
  snprintf(path, sizeof path, "%s/clear.png", outdir);
  if (write_png(path, zb) != 0) {
    fprintf(stderr, "marbec-demo: cannot write %s\n", path);
    return 1;
  }
  printf("%-12s %s\n", "scene", "file");
  printf("%-12s %s\n", "clear", path);
  glClose();
  ZB_close(zb);
  return 0;
}
