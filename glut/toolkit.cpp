// The toolkit's state, initialisation, callbacks and the off-screen main
// loop.  Off screen, time is a counter that advances by a fixed step per
// frame, so that an animation renders the same frames on every run.
#include <marbec/marbec.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace mbc::glut {

namespace {

// Implements a one-window GLUT: the public calls record settings and callbacks in one shared
// state, and the main loop reads them back between frames. glutInit must come before
// glutCreateWindow, which opens the frame buffer and settles whether a real window or the
// off-screen loop drives it. glutMainLoop then needs that window and a display callback. Timers,
// reshaping and display go through the same helpers in both loops, and the window code reaches the
// state through toolkit(). The picture lives in state.frame, which the GL context draws into, so
// the two are opened and closed together.
Toolkit state;
// Set once by glutInit; the zero point of elapsed_ms while a real window is used.
std::chrono::steady_clock::time_point started;

[[noreturn]] void fatal(const char *message) {
  std::fprintf(stderr, "marbec-glut: %s\n", message);
  std::exit(1);
}

// The guard before calls into the window system: off screen, window_made is also true although no
// real window exists.
bool in_window() { return state.window_made && !state.offscreen; }

void need_window(const char *call) {
  if (state.window_made) return;
  std::fprintf(stderr, "marbec-glut: %s needs a window (glutCreateWindow)\n", call);
  std::exit(1);
}

// A whole number from the environment, or `otherwise` when the variable is
// unset or not a number within [low, high].
long env_number(const char *name, long otherwise, long low, long high) {
  const char *text = std::getenv(name);
  if (!text || !*text) return otherwise;
  char *end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // Text left over after the digits rejects the whole value, so "12x" gives the fallback rather
  // than 12. Both bounds are inclusive.
  if (*end != '\0' || v < low || v > high) {
    std::fprintf(stderr, "marbec-glut: ignoring %s=%s\n", name, text);
    return otherwise;
  }
  return v;
}

// Only the exact text "1" switches a variable on; "0", "true" or an empty value count as off.
bool env_set(const char *name) {
  const char *text = std::getenv(name);
  return text && std::strcmp(text, "1") == 0;
}

// One signed number of a geometry string; false when there is none.
bool geometry_number(const char *&p, int *out) {
  char *end = nullptr;
  // strtol takes the sign along with the digits, so "-20" is read in one step. It clamps a number
  // too large for long to the end of the range, which the limits below reject. On failure p stays
  // where it was.
  const long v = std::strtol(p, &end, 10);
  if (end == p || v < INT_MIN / 2 || v > INT_MAX / 2) return false;
  *out = static_cast<int>(v);
  p = end;
  return true;
}

// "[=][WIDTHxHEIGHT][{+-}X{+-}Y]", as window systems write geometries.
void parse_geometry(const char *p) {
  if (*p == '=') p++;
  int w, h;
  if (*p >= '0' && *p <= '9') {
    if (!geometry_number(p, &w) || (*p != 'x' && *p != 'X')) return;
    p++;
    if (!geometry_number(p, &h)) return;
    if (w > 0 && h > 0) {
      state.init_width = w;
      state.init_height = h;
    }
  }
  int x, y;
  // Both coordinates must be read before either is stored, so "+10" alone leaves the position as
  // it was.
  if ((*p == '+' || *p == '-') && geometry_number(p, &x) && (*p == '+' || *p == '-') && geometry_number(p, &y)) {
    state.init_x = x;
    state.init_y = y;
  }
}

// The options the toolkit takes from the command line, with whether each
// takes a value.  Those without meaning here are removed all the same.
struct Option {
  const char *name;
  bool has_value;
};
constexpr Option options[] = {{"-display", true}, {"-geometry", true}, {"-iconic", false}, {"-indirect", false},
                              {"-direct", false}, {"-gldebug", false}, {"-sync", false}};

// Compacts argv in place: kept is the next free slot and never runs ahead of k, so no unread
// argument is overwritten. {prog, -geometry, 640x480, file} becomes {prog, file} with a count of
// 2. Arguments that match no option keep their order, and argv[0] is not examined.
void take_options(int *argcp, char **argv) {
  if (!argcp || !argv) return;
  int kept = 1;
  for (int k = 1; k < *argcp; k++) {
    const Option *match = nullptr;
    for (const Option &o : options)
      if (std::strcmp(argv[k], o.name) == 0) match = &o;
    if (!match) {
      argv[kept++] = argv[k];
      continue;
    }
    if (match->has_value) {
      if (k + 1 >= *argcp) {
        std::fprintf(stderr, "marbec-glut: %s needs a value\n", match->name);
        continue;
      }
      // Steps over the value so that it is removed with its option, even for -display, whose value
      // is not used.
      k++;
      if (std::strcmp(match->name, "-geometry") == 0) parse_geometry(argv[k]);
    }
  }
  // Keeps the list ending in a null pointer after it has become shorter, as programs expect of
  // argv.
  if (kept < *argcp) argv[kept] = nullptr;
  *argcp = kept;
}

// Reads state.frame, so it has to run before close_context. A picture that cannot be written ends
// the program with status 1, which lets a calling script notice.
void write_offscreen_frame() {
  const int w = state.frame->xsize, h = state.frame->ysize;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The last argument is the row length in bytes: four per pixel, so 2560 for a frame 640 wide.
  ZB_copyFrameBuffer(state.frame, pixels.data(), w * 4);
  const char *path = std::getenv("MARBEC_GLUT_OUTPUT");
  if (!path || !*path) path = default_picture_name();
  if (!write_picture(path, pixels.data(), w, h)) {
    std::fprintf(stderr, "marbec-glut: cannot write %s\n", path);
    std::exit(1);
  }
}

void close_context() {
  if (!state.frame) return;
  // The context was initialised on this frame buffer, so it is closed first. Clearing the pointer
  // makes a second call return at once and lets glutGet report a size of 0.
  glClose();
  ZB_close(state.frame);
  state.frame = nullptr;
}

// reshape, visibility, the first display at time 0, then each frame: the
// clock, the timers due, idle, display.
void run_offscreen() {
  const long frames = env_number("MARBEC_GLUT_FRAMES", 1, 1, INT_MAX);
  const long step = env_number("MARBEC_GLUT_TIME_STEP_MS", 50, 0, INT_MAX);
  state.offscreen_clock_ms = 0;
  reshape_frame(state.frame->xsize, state.frame->ysize);
  if (state.on.visibility) state.on.visibility(GLUT_VISIBLE);
  if (state.on.window_status) state.on.window_status(GLUT_FULLY_RETAINED);
  display();
  for (long f = 1; f < frames && !state.leave; f++) {
    // The clock moves before the timers are checked, so a timer and the display that follows it
    // see the same time. A step of 0 freezes the clock, and then only timers that are due at once
    // can fire.
    state.offscreen_clock_ms += step;
    fire_due_timers(state.offscreen_clock_ms);
    if (state.leave) break;
    if (state.on.idle) state.on.idle();
    if (state.leave) break;
    display();
  }
  write_offscreen_frame();
}

}  // namespace

Toolkit &toolkit() { return state; }

// Rounds down to a multiple of four, but never below four: 641 gives 640, and 3 gives 4. Window
// creation and reshape_frame both go through it, so they agree on the width.
int frame_width(int window_width) { return std::max(4, window_width & ~3); }

// The frame buffer is resized before the callback, so that the program sets its viewport for the
// new size. The callback gets the rounded frame size, not the window's. It runs even when the size
// is unchanged, which is how both loops deliver the first reshape.
void reshape_frame(int window_width, int window_height) {
  const int w = frame_width(window_width), h = std::max(1, window_height);
  if (!state.frame) return;
  if (w != state.frame->xsize || h != state.frame->ysize) ZB_resize(state.frame, nullptr, w, h);
  if (state.on.reshape) {
    state.on.reshape(w, h);
  } else {
    // Stands in for a missing reshape callback, so that the picture still fills the frame.
    glViewport(0, 0, w, h);
  }
}

// Gives 0 before glutInit, the stepped counter off screen and real time otherwise. Timers and
// GLUT_ELAPSED_TIME both use it, so they agree.
std::int64_t elapsed_ms() {
  if (!state.initialised) return 0;
  if (state.offscreen) return state.offscreen_clock_ms;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
}

void fire_due_timers(std::int64_t now) {
  // The due timers are taken out of the list before any of them runs. A callback can then add
  // timers without disturbing this loop, and one that re-arms itself with 0 ms waits for the next
  // call instead of looping here for ever.
  std::vector<Timer> due;
  for (const Timer &t : state.timers)
    if (t.due_ms <= now) due.push_back(t);
  if (due.empty()) return;
  std::erase_if(state.timers, [now](const Timer &t) { return t.due_ms <= now; });
  // Fires by due time, then by order of registration. With a 50 ms step, timers set at time 0 for
  // 20 and 10 ms both fire at 50, the 10 ms one first.
  std::stable_sort(due.begin(), due.end(), [](const Timer &a, const Timer &b) {
    return a.due_ms != b.due_ms ? a.due_ms < b.due_ms : a.order < b.order;
  });
  for (const Timer &t : due) {
    t.func(t.value);
    if (state.leave) return;
  }
}

void display() {
  // Cleared before the callback, so that a glutPostRedisplay made inside it survives and asks for
  // another frame. The window loop reads swapped afterwards to learn whether the program has
  // already shown the picture.
  state.redisplay = false;
  state.swapped = false;
  if (state.on.display) state.on.display();
}

}  // namespace mbc::glut

using mbc::glut::state;

extern "C" {

GLUTAPI void glutInit(int *argcp, char **argv) {
  // A second call does nothing, so the clock keeps its start.
  if (state.initialised) return;
  state.initialised = true;
  mbc::glut::started = std::chrono::steady_clock::now();
  // A -geometry option replaces the initial size and position set so far; glutInitWindowSize or
  // glutInitWindowPosition called later replaces it in turn.
  mbc::glut::take_options(argcp, argv);
}

GLUTAPI void glutInitDisplayMode(unsigned int mode) { state.init_mode = mode; }
GLUTAPI void glutInitDisplayString(const char *) {}

GLUTAPI void glutInitWindowPosition(int x, int y) {
  state.init_x = x;
  state.init_y = y;
}

GLUTAPI void glutInitWindowSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  state.init_width = width;
  state.init_height = height;
}

GLUTAPI int glutCreateWindow(const char *title) {
  if (!state.initialised) mbc::glut::fatal("glutCreateWindow called before glutInit");
  if (state.window_made) mbc::glut::fatal("this toolkit opens one window");
  state.title = title ? title : "";
  // When the variable is set, the window is not even attempted. A window that cannot be opened
  // falls back to off-screen drawing instead of ending the program.
  state.offscreen = mbc::glut::env_set("MARBEC_GLUT_OFFSCREEN") ||
                    !mbc::glut::window_open(state.title.c_str(), state.init_x, state.init_y,
                                            mbc::glut::frame_width(state.init_width), state.init_height);
  // A negative initial position leaves the placement to the window system; 0 is reported until a
  // move event brings the real one.
  state.x = std::max(0, state.init_x);
  state.y = std::max(0, state.init_y);
  state.frame =
      ZB_open(mbc::glut::frame_width(state.init_width), std::max(1, state.init_height), ZB_MODE_RGBA, nullptr);
  if (!state.frame) mbc::glut::fatal("cannot open the frame buffer");
  glInitOpenGL(state.frame);
  state.window_made = true;
  state.redisplay = true;
  // The only window always has the number 1, which glutGetWindow returns and glutDestroyWindow
  // expects.
  return 1;
}

GLUTAPI int glutCreateSubWindow(int, int, int, int, int) { return 0; }

GLUTAPI void glutDestroyWindow(int win) {
  if (win != 1 || !state.window_made) return;
  if (!state.offscreen) mbc::glut::window_close();
  mbc::glut::close_context();
  state.window_made = false;
}

GLUTAPI void glutMainLoop(void) {
  mbc::glut::need_window("glutMainLoop");
  if (!state.on.display) mbc::glut::fatal("glutMainLoop: the window has no display callback");
  if (state.offscreen) {
    mbc::glut::run_offscreen();
  } else {
    // The fallback 0 lies outside the accepted range on purpose: window_run takes it as no frame
    // limit.
    mbc::glut::window_run(static_cast<int>(mbc::glut::env_number("MARBEC_GLUT_FRAMES", 0, 1, INT_MAX)));
    mbc::glut::window_close();
  }
  const bool left = state.leave;
  mbc::glut::close_context();
  state.window_made = false;
  // Only glutLeaveMainLoop brings control back to the caller. The flag is reset so that a later
  // window and main loop can run; a closed window or a reached frame limit ends the process with
  // status 0.
  if (left) {
    state.leave = false;
    return;
  }
  std::exit(0);
}

GLUTAPI void glutLeaveMainLoop(void) { state.leave = true; }

GLUTAPI void glutSwapBuffers(void) {
  glFlush();
  // Tells the window loop that this frame has been shown, so that it does not present it a second
  // time.
  state.swapped = true;
  if (mbc::glut::in_window()) mbc::glut::window_present();
}

GLUTAPI void glutPostRedisplay(void) { state.redisplay = true; }
GLUTAPI void glutPostWindowRedisplay(int) { state.redisplay = true; }
GLUTAPI int glutGetWindow(void) { return state.window_made ? 1 : 0; }
GLUTAPI void glutSetWindow(int) {}

GLUTAPI void glutSetWindowTitle(const char *title) {
  state.title = title ? title : "";
  if (mbc::glut::in_window()) mbc::glut::window_set_title(state.title.c_str());
}

GLUTAPI void glutSetIconTitle(const char *) {}

GLUTAPI void glutPositionWindow(int x, int y) {
  // Stored for glutGet off screen too; with a real window, a later move event overwrites it with
  // the actual position.
  state.x = x;
  state.y = y;
  if (mbc::glut::in_window()) mbc::glut::window_move(x, y);
}

// Off screen the size is fixed for repeatable pictures; a window changes
// and reports its new size through the reshape callback.
GLUTAPI void glutReshapeWindow(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (mbc::glut::in_window()) mbc::glut::window_resize(width, height);
}

GLUTAPI void glutPopWindow(void) {}
GLUTAPI void glutPushWindow(void) {}

GLUTAPI void glutIconifyWindow(void) {
  if (mbc::glut::in_window()) mbc::glut::window_iconify();
}

GLUTAPI void glutShowWindow(void) {
  if (mbc::glut::in_window()) mbc::glut::window_show(true);
}

GLUTAPI void glutHideWindow(void) {
  if (mbc::glut::in_window()) mbc::glut::window_show(false);
}

GLUTAPI void glutFullScreen(void) {
  if (mbc::glut::in_window()) mbc::glut::window_full_screen();
}

GLUTAPI void glutSetCursor(int cursor) {
  state.cursor = cursor;
  if (mbc::glut::in_window()) mbc::glut::window_cursor(cursor != GLUT_CURSOR_NONE);
}

GLUTAPI void glutWarpPointer(int x, int y) {
  if (mbc::glut::in_window()) mbc::glut::window_warp(x, y);
}

GLUTAPI void glutEstablishOverlay(void) { mbc::glut::fatal("overlays are not possible"); }
GLUTAPI void glutRemoveOverlay(void) {}
GLUTAPI void glutUseLayer(GLenum) {}
GLUTAPI void glutPostOverlayRedisplay(void) {}
GLUTAPI void glutPostWindowOverlayRedisplay(int) {}
GLUTAPI void glutShowOverlay(void) {}
GLUTAPI void glutHideOverlay(void) {}

GLUTAPI int glutCreateMenu(void (*)(int)) {
  // Menus are numbers only: the callback and the entries are dropped. Numbers are not reused, and
  // 0 stands for no current menu.
  state.current_menu = ++state.menus_made;
  return state.current_menu;
}
GLUTAPI void glutDestroyMenu(int menu) {
  if (menu == state.current_menu) state.current_menu = 0;
}
GLUTAPI int glutGetMenu(void) { return state.current_menu; }
GLUTAPI void glutSetMenu(int menu) {
  if (menu > 0 && menu <= state.menus_made) state.current_menu = menu;
}
GLUTAPI void glutAddMenuEntry(const char *, int) {}
GLUTAPI void glutAddSubMenu(const char *, int) {}
GLUTAPI void glutChangeToMenuEntry(int, const char *, int) {}
GLUTAPI void glutChangeToSubMenu(int, const char *, int) {}
GLUTAPI void glutRemoveMenuItem(int) {}
GLUTAPI void glutAttachMenu(int) {}
GLUTAPI void glutDetachMenu(int) {}

GLUTAPI void glutDisplayFunc(void (*func)(void)) {
  // Display is the one callback that cannot be removed, since glutMainLoop requires it. The others
  // accept null and are tested before each call.
  if (!func) mbc::glut::fatal("glutDisplayFunc needs a function");
  state.on.display = func;
}
GLUTAPI void glutReshapeFunc(void (*func)(int, int)) { state.on.reshape = func; }
GLUTAPI void glutKeyboardFunc(void (*func)(unsigned char, int, int)) { state.on.keyboard = func; }
GLUTAPI void glutKeyboardUpFunc(void (*func)(unsigned char, int, int)) { state.on.keyboard_up = func; }
GLUTAPI void glutSpecialFunc(void (*func)(int, int, int)) { state.on.special = func; }
GLUTAPI void glutSpecialUpFunc(void (*func)(int, int, int)) { state.on.special_up = func; }
GLUTAPI void glutMouseFunc(void (*func)(int, int, int, int)) { state.on.mouse = func; }
GLUTAPI void glutMotionFunc(void (*func)(int, int)) { state.on.motion = func; }
GLUTAPI void glutPassiveMotionFunc(void (*func)(int, int)) { state.on.passive_motion = func; }
GLUTAPI void glutEntryFunc(void (*func)(int)) { state.on.entry = func; }
GLUTAPI void glutVisibilityFunc(void (*func)(int)) { state.on.visibility = func; }
GLUTAPI void glutWindowStatusFunc(void (*func)(int)) { state.on.window_status = func; }
GLUTAPI void glutIdleFunc(void (*func)(void)) { state.on.idle = func; }

GLUTAPI void glutTimerFunc(unsigned int millis, void (*func)(int), int value) {
  if (!func) return;
  // The due time is absolute, counted from the moment of registration. The running number settles
  // the order of timers due at the same millisecond.
  state.timers.push_back({mbc::glut::elapsed_ms() + millis, state.timers_made++, func, value});
}

GLUTAPI void glutMenuStateFunc(void (*)(int)) {}
GLUTAPI void glutMenuStatusFunc(void (*)(int, int, int)) {}
GLUTAPI void glutOverlayDisplayFunc(void (*)(void)) {}
GLUTAPI void glutSpaceballMotionFunc(void (*)(int, int, int)) {}
GLUTAPI void glutSpaceballRotateFunc(void (*)(int, int, int)) {}
GLUTAPI void glutSpaceballButtonFunc(void (*)(int, int)) {}
GLUTAPI void glutButtonBoxFunc(void (*)(int, int)) {}
GLUTAPI void glutDialsFunc(void (*)(int, int)) {}
GLUTAPI void glutTabletMotionFunc(void (*)(int, int)) {}
GLUTAPI void glutTabletButtonFunc(void (*)(int, int, int, int)) {}
GLUTAPI void glutJoystickFunc(void (*)(unsigned int, int, int, int), int) {}

GLUTAPI void glutSetColor(int, GLfloat, GLfloat, GLfloat) {}
GLUTAPI GLfloat glutGetColor(int, int) { return -1.0f; }
GLUTAPI void glutCopyColormap(int) {}

GLUTAPI int glutGet(GLenum what) {
  // Sizes come from the frame, so a window 641 wide reports 640, the same size the reshape
  // callback receives.
  const int w = state.frame ? state.frame->xsize : 0, h = state.frame ? state.frame->ysize : 0;
  // GLUT_RGBA has the value 0 and cannot be tested as a bit, so its mode is the absence of
  // GLUT_INDEX.
  const bool rgba = (state.init_mode & GLUT_INDEX) == 0;
  switch (what) {
    case GLUT_WINDOW_X:
      return state.x;
    case GLUT_WINDOW_Y:
      return state.y;
    case GLUT_WINDOW_WIDTH:
      return w;
    case GLUT_WINDOW_HEIGHT:
      return h;
    case GLUT_WINDOW_BUFFER_SIZE:
      return 24;
    case GLUT_WINDOW_DEPTH_SIZE:
      return 16;
    case GLUT_WINDOW_RED_SIZE:
    case GLUT_WINDOW_GREEN_SIZE:
    case GLUT_WINDOW_BLUE_SIZE:
      return 8;
    case GLUT_WINDOW_DOUBLEBUFFER:
      return (state.init_mode & GLUT_DOUBLE) ? 1 : 0;
    case GLUT_WINDOW_RGBA:
      return rgba ? 1 : 0;
    case GLUT_WINDOW_CURSOR:
      return state.cursor;
    case GLUT_WINDOW_FORMAT_ID:
      return state.window_made ? 1 : 0;
    case GLUT_SCREEN_WIDTH:
    case GLUT_SCREEN_HEIGHT:
    case GLUT_SCREEN_WIDTH_MM:
    case GLUT_SCREEN_HEIGHT_MM: {
      // These values stay in place off screen, and also when the window system cannot tell the
      // size.
      int sw = 1024, sh = 768;
      if (mbc::glut::in_window()) mbc::glut::window_screen_size(&sw, &sh);
      if (what == GLUT_SCREEN_WIDTH) return sw;
      if (what == GLUT_SCREEN_HEIGHT) return sh;
      // Taken at 96 dots per inch.
      return (what == GLUT_SCREEN_WIDTH_MM ? sw : sh) * 254 / 960;
    }
    case GLUT_DISPLAY_MODE_POSSIBLE:
      return (state.init_mode & (GLUT_INDEX | GLUT_STEREO | GLUT_LUMINANCE)) == 0 ? 1 : 0;
    case GLUT_INIT_WINDOW_X:
      return state.init_x;
    case GLUT_INIT_WINDOW_Y:
      return state.init_y;
    case GLUT_INIT_WINDOW_WIDTH:
      return state.init_width;
    case GLUT_INIT_WINDOW_HEIGHT:
      return state.init_height;
    case GLUT_INIT_DISPLAY_MODE:
      return static_cast<int>(state.init_mode);
    case GLUT_ELAPSED_TIME: {
      const std::int64_t t = mbc::glut::elapsed_ms();
      // Holds at INT_MAX, reached after about 24.8 days, instead of wrapping to a negative time.
      return t > INT_MAX ? INT_MAX : static_cast<int>(t);
    }
    default:
      return 0;
  }
}

GLUTAPI int glutDeviceGet(GLenum what) {
  const bool window = mbc::glut::in_window();
  switch (what) {
    case GLUT_HAS_KEYBOARD:
    case GLUT_HAS_MOUSE:
      return window ? 1 : 0;
    case GLUT_NUM_MOUSE_BUTTONS:
      return window ? 3 : 0;
    case GLUT_DEVICE_IGNORE_KEY_REPEAT:
      return state.ignore_key_repeat ? 1 : 0;
    case GLUT_DEVICE_KEY_REPEAT:
      return GLUT_KEY_REPEAT_DEFAULT;
    default:
      return 0;
  }
}

GLUTAPI int glutExtensionSupported(const char *name) {
  if (!name || !*name || std::strchr(name, ' ')) return 0;
  const char *all = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
  const size_t n = std::strlen(name);
  for (const char *p = all; p && (p = std::strstr(p, name)) != nullptr; p += n) {
    // A hit counts only as a whole word, so that a name which merely begins a longer one is not
    // reported. Skipping n characters after a miss loses nothing: the name holds no space, so no
    // other word can start inside the match.
    if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return 1;
  }
  return 0;
}

// The window code sets this just before a key or mouse button callback and resets it to 0 right
// after, so it is meant to be read inside those callbacks.
GLUTAPI int glutGetModifiers(void) { return state.modifiers; }

GLUTAPI int glutLayerGet(GLenum what) {
  switch (what) {
    case GLUT_TRANSPARENT_INDEX:
      return -1;
    case GLUT_NORMAL_DAMAGED:
      return state.redisplay ? 1 : 0;
    default:
      return 0;
  }
}

GLUTAPI int glutVideoResizeGet(GLenum) { return 0; }
GLUTAPI void glutIgnoreKeyRepeat(int ignore) { state.ignore_key_repeat = ignore != 0; }
GLUTAPI void glutSetKeyRepeat(int) {}
GLUTAPI void glutForceJoystickFunc(void) {}

GLUTAPI void glutReportErrors(void) {
  // glGetError hands out one recorded error per call, so it is asked until none is left.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    std::fprintf(stderr, "marbec-glut: OpenGL error 0x%04x\n", e);
}

GLUTAPI void glutGameModeString(const char *) {}
GLUTAPI int glutEnterGameMode(void) { return 0; }
GLUTAPI void glutLeaveGameMode(void) {}
GLUTAPI int glutGameModeGet(GLenum mode) {
  switch (mode) {
    case GLUT_GAME_MODE_WIDTH:
      return glutGet(GLUT_WINDOW_WIDTH);
    case GLUT_GAME_MODE_HEIGHT:
      return glutGet(GLUT_WINDOW_HEIGHT);
    case GLUT_GAME_MODE_PIXEL_DEPTH:
      return 24;
    default:
      return 0;
  }
}

}  // extern "C"
