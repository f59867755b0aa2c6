// The window system through SDL2: events become callbacks, the frame is
// copied into a streaming texture once per display, and frames are paced to
// the display's refresh rate (vertical sync where offered, never faster).
#include <SDL.h>
#include <marbec/marbec.h>

#include <cstdio>

#include "internal.h"

namespace mbc::glut {

namespace {

// Drives the toolkit through one SDL window. window_open must succeed before the rest has an
// effect; when it fails, the caller draws off screen. window_run then repeats a pass of events,
// timers, idle and display, where handle passes each event on to the callbacks held in the shared
// Toolkit state. The GL picture stays in the toolkit's frame buffer and reaches the screen through
// present, called either by the program's buffer swap or by the loop itself. Mouse positions are
// converted from window to frame pixels on the way in and back again for warping.
SDL_Window *window = nullptr;
SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
// The size the texture was made for, compared with the frame's at each present.
int texture_w = 0, texture_h = 0;
// One bit per held button, numbered as in GLUT: left and right together give 1 | 4 = 5. Zero
// decides between passive motion and motion.
int buttons_down = 0;
// The last pointer position in frame pixels, kept because key and wheel callbacks need one.
int mouse_x = 0, mouse_y = 0;
bool visible = true;

void present() {
  ZBuffer *frame = toolkit().frame;
  if (!frame || !renderer) return;
  // A texture cannot change its size, so a reshaped frame needs a new one.
  if (!texture || texture_w != frame->xsize || texture_h != frame->ysize) {
    if (texture) SDL_DestroyTexture(texture);
    texture_w = frame->xsize;
    texture_h = frame->ysize;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, texture_w, texture_h);
  }
  void *pixels;
  int pitch;
  if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    // SDL chooses the row length of the locked memory, which may exceed the width times four, so
    // its pitch is passed on. The copy to the renderer has no target rectangle and thus stretches
    // the frame over the whole window.
    ZB_copyFrameBuffer(frame, pixels, pitch);
    SDL_UnlockTexture(texture);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer);
}

int modifiers_of(Uint16 mod) {
  return ((mod & KMOD_SHIFT) ? GLUT_ACTIVE_SHIFT : 0) | ((mod & KMOD_CTRL) ? GLUT_ACTIVE_CTRL : 0) |
         ((mod & KMOD_ALT) ? GLUT_ACTIVE_ALT : 0);
}

// A window position in frame pixels: the frame may be narrower than the
// window (its width is a multiple of four) and is stretched over it.
void to_frame(int x, int y, int *fx, int *fy) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  // Multiplies before dividing to keep precision, in long long to avoid overflow. With a window
  // 642 wide and a frame of 640, x = 321 becomes 321 * 640 / 642 = 320.
  const ZBuffer *frame = toolkit().frame;
  *fx = ww > 0 ? static_cast<int>(static_cast<long long>(x) * frame->xsize / ww) : x;
  *fy = wh > 0 ? static_cast<int>(static_cast<long long>(y) * frame->ysize / wh) : y;
}

// Returns 0 for a key that is not special; GLUT's special codes start at 1, so key_event can use
// the result as a condition.
int special_key(SDL_Keycode k) {
  // The function keys are consecutive in both numberings, so F5 becomes GLUT_KEY_F1 + 4.
  if (k >= SDLK_F1 && k <= SDLK_F12) return GLUT_KEY_F1 + static_cast<int>(k - SDLK_F1);
  switch (k) {
    case SDLK_LEFT:
      return GLUT_KEY_LEFT;
    case SDLK_UP:
      return GLUT_KEY_UP;
    case SDLK_RIGHT:
      return GLUT_KEY_RIGHT;
    case SDLK_DOWN:
      return GLUT_KEY_DOWN;
    case SDLK_PAGEUP:
      return GLUT_KEY_PAGE_UP;
    case SDLK_PAGEDOWN:
      return GLUT_KEY_PAGE_DOWN;
    case SDLK_HOME:
      return GLUT_KEY_HOME;
    case SDLK_END:
      return GLUT_KEY_END;
    case SDLK_INSERT:
      return GLUT_KEY_INSERT;
    default:
      return 0;
  }
}

// The character a key types on a US layout, or -1.  SDL's key codes of the
// ASCII keys are their characters.
int typed_character(SDL_Keycode k, Uint16 mod) {
  // Keypad digits are given whatever the state of Num Lock. SDL numbers keypad 0 after 9, so it
  // needs its own test.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return '1' + static_cast<int>(k - SDLK_KP_1);
  if (k == SDLK_KP_0) return '0';
  if (k == SDLK_KP_ENTER) return '\r';
  if (k < 0 || k > 127) return -1;
  int c = static_cast<int>(k);
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if (c >= 'a' && c <= 'z') {
    // Control letters become the ASCII control codes, Ctrl+C giving 3. This comes before the case
    // rule, so Shift and Caps Lock have no effect on them.
    if (mod & KMOD_CTRL) return c - 'a' + 1;
    // Shift and Caps Lock cancel each other: exactly one of them gives a capital.
    return (shift != ((mod & KMOD_CAPS) != 0)) ? c - 'a' + 'A' : c;
  }
  if (shift) {
    // The two strings run in parallel and must keep the same length and order: '2' is at index 1,
    // where the other holds '@'.
    static const char plain[] = "1234567890-=[]\\;',./`";
    static const char shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; plain[i]; i++)
      if (plain[i] == c) return shifted[i];
  }
  return c;
}

void key_event(const SDL_KeyboardEvent &e) {
  Toolkit &t = toolkit();
  if (e.repeat && t.ignore_key_repeat) return;
  const bool down = e.type == SDL_KEYDOWN;
  // Valid only during the callback, where glutGetModifiers reads it; cleared at the end of this
  // function.
  t.modifiers = modifiers_of(e.keysym.mod);
  if (const int s = special_key(e.keysym.sym)) {
    auto *f = down ? t.on.special : t.on.special_up;
    if (f) f(s, mouse_x, mouse_y);
  } else if (const int c = typed_character(e.keysym.sym, e.keysym.mod); c >= 0) {
    auto *f = down ? t.on.keyboard : t.on.keyboard_up;
    if (f) f(static_cast<unsigned char>(c), mouse_x, mouse_y);
  }
  t.modifiers = 0;
}

void button_event(int button, int state, int x, int y, Uint16 mod) {
  Toolkit &t = toolkit();
  if (!t.on.mouse) return;
  t.modifiers = modifiers_of(mod);
  t.on.mouse(button, state, x, y);
  t.modifiers = 0;
}

int glut_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return GLUT_LEFT_BUTTON;
    case SDL_BUTTON_MIDDLE:
      return GLUT_MIDDLE_BUTTON;
    case SDL_BUTTON_RIGHT:
      return GLUT_RIGHT_BUTTON;
    default:
      return -1;
  }
}

void set_visible(bool now) {
  Toolkit &t = toolkit();
  // Minimising may bring more than one event; only a real change is reported to the program.
  if (now == visible) return;
  visible = now;
  if (t.on.visibility) t.on.visibility(now ? GLUT_VISIBLE : GLUT_NOT_VISIBLE);
  if (t.on.window_status) t.on.window_status(now ? GLUT_FULLY_RETAINED : GLUT_HIDDEN);
  // The loop does not display while the window is hidden, so the picture is asked for again on
  // return.
  if (now) t.redisplay = true;
}

void window_event(const SDL_WindowEvent &e) {
  Toolkit &t = toolkit();
  switch (e.event) {
    // Sent for resizes by the user and by the program alike, so glutReshapeWindow also reaches the
    // reshape callback through here.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (e.data1 > 0 && e.data2 > 0) {
        reshape_frame(e.data1, e.data2);
        t.redisplay = true;
      }
      break;
    case SDL_WINDOWEVENT_MOVED:
      t.x = e.data1;
      t.y = e.data2;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      t.redisplay = true;
      break;
    case SDL_WINDOWEVENT_ENTER:
      if (t.on.entry) t.on.entry(GLUT_ENTERED);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      if (t.on.entry) t.on.entry(GLUT_LEFT);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      set_visible(false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      set_visible(true);
      break;
    default:
      break;
  }
}

// Returns false when the window was closed.
bool handle(const SDL_Event &e) {
  Toolkit &t = toolkit();
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      window_event(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key_event(e.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int b = glut_button(e.button.button);
      // The position is updated before unknown buttons are dropped, so later key and wheel
      // callbacks still get the latest one.
      to_frame(e.button.x, e.button.y, &mouse_x, &mouse_y);
      if (b < 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      buttons_down = down ? buttons_down | (1 << b) : buttons_down & ~(1 << b);
      button_event(b, down ? GLUT_DOWN : GLUT_UP, mouse_x, mouse_y, SDL_GetModState());
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Wheel steps as buttons 3 (away from the user) and 4, pressed and released.
      const int b = e.wheel.y > 0 ? 3 : e.wheel.y < 0 ? 4 : -1;
      if (b < 0) break;
      button_event(b, GLUT_DOWN, mouse_x, mouse_y, SDL_GetModState());
      button_event(b, GLUT_UP, mouse_x, mouse_y, SDL_GetModState());
      break;
    }
    case SDL_MOUSEMOTION:
      to_frame(e.motion.x, e.motion.y, &mouse_x, &mouse_y);
      if (buttons_down && t.on.motion) t.on.motion(mouse_x, mouse_y);
      if (!buttons_down && t.on.passive_motion) t.on.passive_motion(mouse_x, mouse_y);
      break;
    default:
      break;
  }
  return true;
}

double now_ms() { return 1000.0 * static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

double frame_period_ms() {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return 1000.0 / mode.refresh_rate;
  return 1000.0 / 60.0;
}

// The time until the first timer is due, for sleeping while nothing moves.
Uint32 wait_budget_ms(std::int64_t now) {
  // Sleeps at most 100 ms at a time. A timer due in 30 ms shortens that to 30, and one already
  // overdue gives 0.
  std::int64_t wait = 100;
  for (const Timer &timer : toolkit().timers)
    if (timer.due_ms - now < wait) wait = timer.due_ms - now;
  return static_cast<Uint32>(wait < 0 ? 0 : wait);
}

}  // namespace

bool window_open(const char *title, int x, int y, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // A negative coordinate means no preference, so SDL picks the place.
  const int px = x >= 0 ? x : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  const int py = y >= 0 ? y : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  window = SDL_CreateWindow(title, px, py, width, height, SDL_WINDOW_RESIZABLE);
  if (window) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Without vertical sync any renderer will do; the delay in window_run then does the pacing.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  }
  if (!renderer) {
    // Printed before the clean-up, whose SDL calls could replace the error text.
    std::fprintf(stderr, "marbec-glut: no window (%s); drawing off screen\n", SDL_GetError());
    window_close();
    return false;
  }
  return true;
}

// Also used by window_open after a partial start, hence the tests. The texture belongs to the
// renderer and the renderer to the window, so they go in that order. The null pointers make
// present and the other window functions do nothing afterwards.
void window_close() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

// One pass per frame period: events, timers due, idle, then the display
// when one is pending.  The loop ends when the window is closed, when the
// program leaves it, or with a frame limit after that many periods, whether
// or not each of them displayed.
void window_run(int frame_limit) {
  Toolkit &t = toolkit();
  const double period = frame_period_ms();
  int w = 0, h = 0;
  // The window system may have granted another size than the one requested, so the first reshape
  // uses the actual one.
  SDL_GetWindowSize(window, &w, &h);
  reshape_frame(w, h);
  if (t.on.visibility) t.on.visibility(GLUT_VISIBLE);
  if (t.on.window_status) t.on.window_status(GLUT_FULLY_RETAINED);
  t.redisplay = true;
  for (int frames = 0; !t.leave && (frame_limit <= 0 || frames < frame_limit); frames++) {
    const double start = now_ms();
    SDL_Event e;
    // With an idle callback or a display pending, events are only polled. Otherwise the pass
    // sleeps until an event arrives or the wait budget runs out.
    const bool busy = t.on.idle || (t.redisplay && visible);
    int have = busy ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(wait_budget_ms(elapsed_ms())));
    bool open = true;
    // Empties the queue before drawing, so that a burst of mouse events costs one display, not one
    // each.
    for (; have && open && !t.leave; have = SDL_PollEvent(&e)) open = handle(e);
    if (!open || t.leave) break;
    fire_due_timers(elapsed_ms());
    if (t.leave) break;
    if (t.on.idle) t.on.idle();
    if (t.leave) break;
    if (t.redisplay && visible) {
      display();
      // Shows the picture of a program that draws without calling glutSwapBuffers.
      if (!t.swapped) present();
      // Sleeps off the rest of the period: at 60 Hz, 5 ms of work leaves about 11.67, cut to 11.
      // Where vertical sync has already waited, little or nothing remains.
      const double left = period - (now_ms() - start);
      if (left >= 1.0) SDL_Delay(static_cast<Uint32>(left));
    }
  }
}

void window_present() { present(); }

void window_set_title(const char *title) {
  if (window) SDL_SetWindowTitle(window, title);
}

void window_resize(int width, int height) {
  if (window) SDL_SetWindowSize(window, width, height);
}

void window_move(int x, int y) {
  if (window) SDL_SetWindowPosition(window, x, y);
}

// Leaves both outputs untouched on failure, so the caller has to preset them.
void window_screen_size(int *width, int *height) {
  SDL_DisplayMode mode;
  if (window && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  }
}

void window_full_screen() {
  if (window) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void window_show(bool shown) {
  if (!window) return;
  if (shown) {
    SDL_ShowWindow(window);
  } else {
    SDL_HideWindow(window);
  }
}

void window_iconify() {
  if (window) SDL_MinimizeWindow(window);
}

void window_cursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

// x and y are frame pixels, stretched over the window as the picture is.
void window_warp(int x, int y) {
  const ZBuffer *frame = toolkit().frame;
  if (!window || !frame) return;
  // The reverse of to_frame: with a frame of 640 and a window of 642, x = 320 goes to 321.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_WarpMouseInWindow(window, static_cast<int>(static_cast<long long>(x) * ww / frame->xsize),
                        static_cast<int>(static_cast<long long>(y) * wh / frame->ysize));
}

}  // namespace mbc::glut
