// What the toolkit's files share: one record of everything the toolkit
// remembers, and the window system's side of the main loop.
#ifndef MARBEC_GLUT_INTERNAL_H
#define MARBEC_GLUT_INTERNAL_H

#include <GL/glut.h>
#include <marbec/zbuffer.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mbc::glut {

struct Callbacks {
  void (*display)() = nullptr;
  void (*reshape)(int, int) = nullptr;
  void (*keyboard)(unsigned char, int, int) = nullptr;
  void (*keyboard_up)(unsigned char, int, int) = nullptr;
  void (*special)(int, int, int) = nullptr;
  void (*special_up)(int, int, int) = nullptr;
  void (*mouse)(int, int, int, int) = nullptr;
  void (*motion)(int, int) = nullptr;
  void (*passive_motion)(int, int) = nullptr;
  void (*entry)(int) = nullptr;
  void (*visibility)(int) = nullptr;
  void (*window_status)(int) = nullptr;
  void (*idle)() = nullptr;
};

struct Timer {
  std::int64_t due_ms;  // on the toolkit's clock
  std::uint64_t order;  // registration order, to fire timers due together as registered
  void (*func)(int);
  int value;
};

struct Toolkit {
  bool initialised = false;
  int init_x = -1, init_y = -1, init_width = 300, init_height = 300;
  unsigned init_mode = GLUT_RGB | GLUT_SINGLE;
  std::string title;

  bool window_made = false;
  bool offscreen = false;
  int x = 0, y = 0;
  ZBuffer *frame = nullptr;  // its size is the window's as programs see it
  Callbacks on;
  std::vector<Timer> timers;
  std::uint64_t timers_made = 0;

  bool redisplay = false;
  bool swapped = false;  // glutSwapBuffers was called during this display
  bool leave = false;
  bool ignore_key_repeat = false;
  int modifiers = 0;
  int cursor = GLUT_CURSOR_INHERIT;
  int current_menu = 0, menus_made = 0;
  std::int64_t offscreen_clock_ms = 0;
};

Toolkit &toolkit();

// The width a frame buffer can have for a window this wide (a multiple of
// four, at least four).
int frame_width(int window_width);
// Resizes the frame to the window's size, then asks the program to
// reshape (glViewport over the whole frame when it gave no reshape callback).
void reshape_frame(int window_width, int window_height);
// The milliseconds since glutInit: the off-screen clock or the real one.
std::int64_t elapsed_ms();
// Fires each timer due by `now` once; timers a callback registers wait.
void fire_due_timers(std::int64_t now);
void display();

// Writes 0x00RRGGBB pixels, top row first: PNG when built with libpng,
// binary PPM otherwise.  Returns false on failure.
bool write_picture(const char *path, const std::uint32_t *pixels, int width, int height);
const char *default_picture_name();

// The window system: each returns false when there is none to use.
bool window_open(const char *title, int x, int y, int width, int height);
void window_run(int frame_limit);
void window_present();
void window_close();
void window_set_title(const char *title);
void window_resize(int width, int height);
void window_move(int x, int y);
void window_screen_size(int *width, int *height);
void window_full_screen();
void window_show(bool shown);
void window_iconify();
void window_cursor(bool shown);
void window_warp(int x, int y);

}  // namespace mbc::glut

#endif
