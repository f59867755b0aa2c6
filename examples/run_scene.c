/*
 * One example program per scene: renders frame 0 .. FRAMES - 1 of the scene
 * built into it and writes the last one to a PNG file (PPM where the build has
 * no libpng).
 *
 *   marbec-example-gears [OUT.png [FRAMES]]
 */
#include <stdio.h>
#include <stdlib.h>

#include "image_io.h"
#include "scenes/scenes.h"

extern const Scene EXAMPLE_SCENE;

int main(int argc, char **argv) {
  const Scene *s = &EXAMPLE_SCENE;
  char default_path[256];
  snprintf(default_path, sizeof default_path, "%s" IMAGE_EXTENSION, s->name);
  const char *path = argc > 1 ? argv[1] : default_path;
  const int frames = argc > 2 ? atoi(argv[2]) : 1;

  ZBuffer *zb = ZB_open(s->width, s->height, ZB_MODE_RGBA, NULL);
  if (!zb) return 1;
  glInit(zb);
  if (s->setup) s->setup();
  for (int f = 0; f < (frames > 0 ? frames : 1); f++) s->draw(f);
  const int written = image_write_rgb(path, zb->pbuf, zb->xsize, zb->ysize);
  if (s->cleanup) s->cleanup();
  glClose();
  ZB_close(zb);
  if (written != 0) {
    fprintf(stderr, "%s: cannot write %s\n", argv[0], path);
    return 1;
  }
  printf("%s: %s\n", s->title, path);
  return 0;
}
