// Built without SDL2: there is never a window, so every program runs off
// screen.
#include "internal.h"

namespace mbc::glut {

bool window_open(const char *, int, int, int, int) { return false; }
void window_run(int) {}
void window_present() {}
void window_close() {}
void window_set_title(const char *) {}
void window_resize(int, int) {}
void window_move(int, int) {}
void window_screen_size(int *, int *) {}
void window_full_screen() {}
void window_show(bool) {}
void window_iconify() {}
void window_cursor(bool) {}
void window_warp(int, int) {}

}  // namespace mbc::glut
