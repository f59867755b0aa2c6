/*
 * The scene runner, built once per renderer (backend.h):
 *
 *   RUNNER list
 *   RUNNER render SCENE WIDTH HEIGHT FRAME OUT.ppm
 *       draws frame FRAME of the scene into a new context and writes the
 *       picture as a binary PPM file;
 *   RUNNER time SCENE WIDTH HEIGHT MIN_FRAMES MIN_SECONDS
 *       draws frames 0, 1, 2, ... (after two that warm the renderer up)
 *       until at least MIN_FRAMES frames and MIN_SECONDS seconds have gone,
 *       each frame timed from its first call to the moment its pixels are
 *       complete, and prints the renderer's name and every frame's time in
 *       milliseconds.
 */
#define _POSIX_C_SOURCE 199309L
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "backend.h"
#include "scenes.h"

static double now_seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

static int write_ppm(const char *path, const uint32_t *pixels, int width, int height) {
  FILE *f = fopen(path, "wb");
  if (!f) return -1;
  fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (size_t k = 0; k < (size_t)width * (size_t)height; k++) {
    const unsigned char rgb[3] = {(unsigned char)(pixels[k] >> 16), (unsigned char)(pixels[k] >> 8),
                                  (unsigned char)pixels[k]};
    fwrite(rgb, 1, 3, f);
  }
  return fclose(f) == 0 ? 0 : -1;
}

static int usage(void) {
  fputs(
      "usage: RUNNER list\n"
      "       RUNNER render SCENE WIDTH HEIGHT FRAME OUT.ppm\n"
      "       RUNNER time SCENE WIDTH HEIGHT MIN_FRAMES MIN_SECONDS\n",
      stderr);
  return 2;
}

static const BenchScene *open_scene(const char *name, int width, int height) {
  const BenchScene *s = bench_scene_find(name);
  if (!s) {
    fprintf(stderr, "unknown scene: %s\n", name);
    return NULL;
  }
  if (backend_open(width, height) != 0) {
    fprintf(stderr, "cannot open a %d x %d context\n", width, height);
    return NULL;
  }
  s->setup(width, height);
  return s;
}

static void close_scene(const BenchScene *s) {
  if (s->cleanup) s->cleanup();
  backend_close();
}

static int render(const char *name, int width, int height, int frame, const char *path) {
  const BenchScene *s = open_scene(name, width, height);
  if (!s) return 1;
  s->draw(frame);
  const int failed = write_ppm(path, backend_pixels(), width, height);
  close_scene(s);
  if (failed) fprintf(stderr, "cannot write %s\n", path);
  return failed ? 1 : 0;
}

static int timing(const char *name, int width, int height, int min_frames, double min_seconds) {
  const BenchScene *s = open_scene(name, width, height);
  if (!s) return 1;
  printf("renderer\t%s\n", backend_renderer());
  for (int f = 0; f < 2; f++) {
    s->draw(f);
    backend_finish();
  }
  printf("ms");
  const double start = now_seconds();
  for (int f = 0; f < min_frames || now_seconds() - start < min_seconds; f++) {
    const double t0 = now_seconds();
    s->draw(f);
    backend_finish();
    printf("\t%.4f", 1e3 * (now_seconds() - t0));
  }
  printf("\n");
  close_scene(s);
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 2 && strcmp(argv[1], "list") == 0) {
    for (int k = 0; k < bench_scene_count; k++) printf("%s\t%s\n", bench_scenes[k]->name, bench_scenes[k]->title);
    return 0;
  }
  if (argc == 7 && strcmp(argv[1], "render") == 0)
    return render(argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), argv[6]);
  if (argc == 7 && strcmp(argv[1], "time") == 0)
    return timing(argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atof(argv[6]));
  return usage();
}
