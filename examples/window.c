/*
 * marbec-window [FRAMES]: the gears in a resizable SDL2 window.
 *
 * The frame is rendered into a Marbec frame buffer and copied out with
 * ZB_copyFrameBuffer into a streaming texture.  A window resize goes through
 * the context's resize callback, which grows the frame buffer with ZB_resize
 * before the new viewport takes effect.  Frames are paced by the display's
 * vertical sync where the renderer offers it, and never come faster than the
 * display's refresh rate (60 per second when it is unknown), since a renderer
 * may offer vertical sync without a display that waits (the dummy driver).
 * A minimised or empty window draws nothing and waits for events.
 *
 * With FRAMES given, the program exits after that many frames, having shrunk
 * its window to nothing and back once on the way (for smoke tests under SDL's
 * dummy video driver).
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

/* A new window size.  A viewport must have pixels (glViewport ends the
   process otherwise), so a size that rounds to none only stops drawing until
   the window has pixels again. */
static int window_resized(int width, int height) {
  width &= ~3;
  if (width <= 0 || height <= 0) return 0;
  glViewport(0, 0, width, height);
  return 1;
}

static void push_size(SDL_Window *window, int width, int height) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.data1 = width;
  e.window.data2 = height;
  SDL_PushEvent(&e);
}

/* Vertical sync where the renderer offers it, otherwise any renderer. */
static SDL_Renderer *make_renderer(SDL_Window *window) {
  SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

/* The shortest time between two frames: one refresh of the window's display. */
static double frame_period_ms(SDL_Window *window) {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return 1000.0 / mode.refresh_rate;
  return 1000.0 / 60.0;
}

static double now_ms(void) {
  return 1000.0 * (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency();
}

int main(int argc, char **argv) {
  const int max_frames = argc > 1 ? atoi(argv[1]) : 0; /* 0: until the window is closed */
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "marbec-window: %s\n", SDL_GetError());
    return 1;
  }
  const int width = 640, height = 480;
  SDL_Window *window = SDL_CreateWindow("Marbec gears", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer *renderer = window ? make_renderer(window) : NULL;
  if (!renderer) {
    fprintf(stderr, "marbec-window: %s\n", SDL_GetError());
    return 1;
  }
  const double period_ms = frame_period_ms(window);
  SDL_Texture *texture = NULL;
  int texture_w = 0, texture_h = 0;

  frame = ZB_open(width, height, ZB_MODE_RGBA, NULL);
  if (!frame) {
    fprintf(stderr, "marbec-window: cannot open a %dx%d frame buffer\n", width, height);
    return 1;
  }
  glInit(frame);
  glSetResizeCallback(grow_frame);
  scene_gears.setup();

  double draw_ms = 0;
  int frames = 0, visible = 1, running = 1, shrunk = 0;
  while (running && (max_frames <= 0 || frames < max_frames)) {
    const double start = now_ms();
    if (max_frames > 0 && frames == max_frames / 2 && !shrunk) {
      push_size(window, 2, 0); /* as a minimised window may report */
      push_size(window, 320, 200);
      shrunk = 1;
    }
    SDL_Event e;
    /* While nothing can be drawn, sleep until something happens. */
    int have = visible ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, 100);
    for (; have; have = SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = 0;
      if (e.type != SDL_WINDOWEVENT) continue;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) visible = window_resized(e.window.data1, e.window.data2);
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) visible = 0;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
        int w, h;
        SDL_GetWindowSize(window, &w, &h);
        visible = window_resized(w, h);
      }
    }
    if (!running || !visible) continue;

    scene_gears.draw(frames);
    char line[64];
    snprintf(line, sizeof line, "%.2f ms to draw", draw_ms);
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
    }
    draw_ms = 0.9 * draw_ms + 0.1 * (now_ms() - start);
    SDL_RenderPresent(renderer);
    frames++;
    const double left = period_ms - (now_ms() - start);
    if (left >= 1.0) SDL_Delay((Uint32)left);
  }

  scene_gears.cleanup();
  glClose();
  ZB_close(frame);
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  printf("marbec-window: rendered %d frames\n", frames);
  return 0;
}
