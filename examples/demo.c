/*
 * marbec-demo OUTDIR: renders every showcase scene to OUTDIR/<scene>.png (or
 * .ppm where the build has no libpng) and prints how long a frame of each
 * takes.  Without an argument, or with --help, it prints its usage and the
 * scenes.
 */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include "image_io.h"
#include "scenes/scenes.h"

#ifdef _WIN32
#include <direct.h>
static int make_directory(const char *path) { return _mkdir(path); }
#else
static int make_directory(const char *path) { return mkdir(path, 0777); }
#endif

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Milliseconds per frame, over enough frames to fill about a fifth of a second. */
static double time_scene(const Scene *s) {
  ZBuffer *zb = ZB_open(s->width, s->height, ZB_MODE_RGBA, NULL);
  if (!zb) return -1;
  glInit(zb);
  if (s->setup) s->setup();
  int frames = 0;
  const double start = now_ms();
  double elapsed = 0;
  do {
    s->draw(frames++);
    elapsed = now_ms() - start;
  } while (elapsed < 200.0 && frames < 1000);
  if (s->cleanup) s->cleanup();
  glClose();
  ZB_close(zb);
  return elapsed / frames;
}

static void usage(FILE *to) {
  fputs("Usage: marbec-demo OUTDIR\n"
        "Renders each scene to OUTDIR/<scene>" IMAGE_EXTENSION " (OUTDIR is created if need be)\n"
        "and prints how long a frame of each takes.\n\nScenes:\n",
        to);
  for (int k = 0; k < scene_count; k++) fprintf(to, "  %-12s %s\n", scene_list[k]->name, scene_list[k]->title);
}

int main(int argc, char **argv) {
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    usage(stderr);
    return 2;
  }
  const char *outdir = argv[1];
  if (make_directory(outdir) != 0 && errno != EEXIST) {
    fprintf(stderr, "marbec-demo: cannot create %s\n", outdir);
    return 1;
  }
  printf("%-12s %-9s %9s  %s\n", "scene", "size", "ms/frame", "what it shows");
  int failures = 0;
  for (int k = 0; k < scene_count; k++) {
    const Scene *s = scene_list[k];
    ZBuffer *zb = scene_render(s, SCENE_REFERENCE_FRAME);
    char path[4096];
    snprintf(path, sizeof path, "%s/%s" IMAGE_EXTENSION, outdir, s->name);
    if (!zb || image_write_rgb(path, zb->pbuf, zb->xsize, zb->ysize) != 0) {
      fprintf(stderr, "marbec-demo: cannot render or write %s\n", path);
      failures++;
    }
    ZB_close(zb);
    char size[32];
    snprintf(size, sizeof size, "%dx%d", s->width, s->height);
    printf("%-12s %-9s %9.3f  %s\n", s->name, size, time_scene(s), s->title);
  }
  printf("\nImages written to %s/\n", outdir);
  return failures ? 1 : 0;
}
