/*
 * marbec-window [FRAMES]: the gears in a resizable SDL2 window.
 *
 * The frame is rendered into a Marbec frame buffer and copied out with
 * ZB_copyFrameBuffer into a streaming texture.  A window resize goes through
 * the context's resize callback, which grows the frame buffer with ZB_resize
 * before the new viewport takes effect.  With FRAMES given, the program exits
 * after that many frames (for smoke tests under SDL's dummy video driver).
 */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

#include "scenes/scenes.h"

extern const Scene scene_gears;

static ZBuffer *frame;

/* Called by glViewport with the extent the new viewport needs. */
static int grow_frame(int *width, int *height) {
  if (*width != frame->xsize || *height != frame->ysize) ZB_resize(frame, NULL, *width, *height);
  return 0;
}

int main(int argc, char **argv) {
  const int max_frames = argc > 1 ? atoi(argv[1]) : -1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "marbec-window: %s\n", SDL_GetError());
    return 1;
  }
  int width = 640, height = 480;
  SDL_Window *window = SDL_CreateWindow("Marbec gears", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_RESIZABLE);
  SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
  if (!renderer) {
    fprintf(stderr, "marbec-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture *texture = NULL;
  int texture_w = 0, texture_h = 0;

  frame = ZB_open(width, height, ZB_MODE_RGBA, NULL);
  glInit(frame);
  gl_ctx.gl_resize_viewport = grow_frame;
  scene_gears.setup();

  Uint32 last = SDL_GetTicks();
  double frame_ms = 0;
  int running = 1;
  for (int n = 0; running && n != max_frames; n++) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = 0;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        width = e.window.data1 & ~3;
        height = e.window.data2;
        if (width > 0 && height > 0) glViewport(0, 0, width, height);
      }
    }
    scene_gears.draw(n);

    char line[64];
    snprintf(line, sizeof line, "%.2f ms/frame", frame_ms);
    glDrawText((const GLubyte *)line, 4, 4, 0x00FFFF80u);

    if (!texture || texture_w != frame->xsize || texture_h != frame->ysize) {
      if (texture) SDL_DestroyTexture(texture);
      texture_w = frame->xsize;
      texture_h = frame->ysize;
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, texture_w, texture_h);
    }
    void *pixels;
    int pitch;
    if (texture && SDL_LockTexture(texture, NULL, &pixels, &pitch) == 0) {
      ZB_copyFrameBuffer(frame, pixels, pitch);
      SDL_UnlockTexture(texture);
      SDL_RenderCopy(renderer, texture, NULL, NULL);
      SDL_RenderPresent(renderer);
    }
    const Uint32 t = SDL_GetTicks();
    frame_ms = 0.9 * frame_ms + 0.1 * (double)(t - last);
    last = t;
  }

  scene_gears.cleanup();
  glClose();
  ZB_close(frame);
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  printf("marbec-window: rendered %d frames\n", max_frames);
  return 0;
}
