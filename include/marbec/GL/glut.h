/*
 * Marbec's window toolkit: the GLUT 3.7 programming interface over a Marbec
 * context (glInitOpenGL), in an SDL2 window when one can be opened and off
 * screen otherwise.  C99 and C++; link with -lmarbec-glut (pkg-config
 * marbec-glut).  docs/glut.md describes the off-screen mode and its
 * environment variables.
 */
#ifndef MARBEC_GL_GLUT_H
#define MARBEC_GL_GLUT_H

#include "gl.h"

/* GLU is the system's, where it is installed: classic programs expect this
   header to bring it.  Windows' GLU header needs <windows.h> first, which
   programs there include themselves. */
#if defined(__has_include) && !defined(_WIN32)
#if __has_include(<GL/glu.h>)
#include <GL/glu.h>
#endif
#endif

#if defined(_WIN32)
#if defined(MARBEC_GLUT_BUILDING)
/* Chosen when the toolkit itself is compiled, so that the DLL exports its functions.
   MARBEC_GLUT_BUILDING belongs to that build alone: a program that defined it would declare these
   functions as exports of its own instead of imports. */
#define GLUTAPI __declspec(dllexport)
#else
/* What a Windows program including this header gets: the functions are reached through the DLL's
   import table. */
#define GLUTAPI __declspec(dllimport)
#endif
#elif defined(__GNUC__)
/* Keeps the functions visible to programs even if the library is compiled with hidden visibility
   as the default. Clang defines __GNUC__ too and takes this branch. */
#define GLUTAPI __attribute__((visibility("default")))
#else
#define GLUTAPI
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A plain integer, so that programs can compare it in #if lines and choose features at compile
   time. */
#define GLUT_API_VERSION 4
#define GLUT_XLIB_IMPLEMENTATION 15
/* This toolkit's own additions: glutLeaveMainLoop. */
#define GLUT_MARBEC 1

/* Display modes. */
#define GLUT_RGB 0
/* GLUT_RGB, GLUT_RGBA and GLUT_SINGLE are all 0: they set no bit and a mode & GLUT_RGB test is
   always false. RGB is recognised by GLUT_INDEX being absent, single buffering by GLUT_DOUBLE
   being absent. */
#define GLUT_RGBA GLUT_RGB
#define GLUT_INDEX 1
#define GLUT_SINGLE 0
/* The non-zero modes are separate bits, to be joined with |. For example GLUT_DOUBLE | GLUT_RGB |
   GLUT_DEPTH is 2 + 0 + 16 = 18. */
#define GLUT_DOUBLE 2
#define GLUT_ACCUM 4
#define GLUT_ALPHA 8
#define GLUT_DEPTH 16
#define GLUT_STENCIL 32
/* The values step from 32 to 128; bit 64 has no name in this list, so a new mode must not be
   numbered by simply counting on. */
#define GLUT_MULTISAMPLE 128
#define GLUT_STEREO 256
#define GLUT_LUMINANCE 512

/* Mouse buttons and their states. */
#define GLUT_LEFT_BUTTON 0
/* Buttons are numbered 0, 1, 2 and are not bits, so they can be compared but not combined in one
   mask. */
#define GLUT_MIDDLE_BUTTON 1
#define GLUT_RIGHT_BUTTON 2
#define GLUT_DOWN 0
/* Pressed is 0 and released is 1, so a bare if (state) in a mouse callback runs on release.
   Compare with GLUT_DOWN or GLUT_UP by name. */
#define GLUT_UP 1

/* Special keys. */
#define GLUT_KEY_F1 1
#define GLUT_KEY_F2 2
#define GLUT_KEY_F3 3
#define GLUT_KEY_F4 4
#define GLUT_KEY_F5 5
#define GLUT_KEY_F6 6
#define GLUT_KEY_F7 7
#define GLUT_KEY_F8 8
#define GLUT_KEY_F9 9
#define GLUT_KEY_F10 10
#define GLUT_KEY_F11 11
#define GLUT_KEY_F12 12
/* Special key codes overlap character codes: 101 is both GLUT_KEY_UP and the letter e in ASCII.
   This is why special keys have callbacks of their own, and why one handler fed by both kinds
   needs to be told which kind it got. */
#define GLUT_KEY_LEFT 100
#define GLUT_KEY_UP 101
#define GLUT_KEY_RIGHT 102
#define GLUT_KEY_DOWN 103
#define GLUT_KEY_PAGE_UP 104
#define GLUT_KEY_PAGE_DOWN 105
#define GLUT_KEY_HOME 106
#define GLUT_KEY_END 107
#define GLUT_KEY_INSERT 108

/* Entry, visibility and window status. */
#define GLUT_LEFT 0
/* The sets below reuse the same small numbers: 0 is GLUT_LEFT, GLUT_NOT_VISIBLE and GLUT_HIDDEN
   alike. A state has meaning only together with the callback that delivered it. */
#define GLUT_ENTERED 1
#define GLUT_MENU_NOT_IN_USE 0
#define GLUT_MENU_IN_USE 1
#define GLUT_NOT_VISIBLE 0
#define GLUT_VISIBLE 1
#define GLUT_HIDDEN 0
#define GLUT_FULLY_RETAINED 1
#define GLUT_PARTIALLY_RETAINED 2
/* Non-zero, though nothing of the window can be seen. A window status must be compared with the
   names and not used as a truth value, unlike GLUT_VISIBLE and GLUT_NOT_VISIBLE. */
#define GLUT_FULLY_COVERED 3

/* Colour index components. */
#define GLUT_RED 0
#define GLUT_GREEN 1
#define GLUT_BLUE 2

/* Layers. */
#define GLUT_NORMAL 0
#define GLUT_OVERLAY 1

/* Fonts: small integers standing for the fonts, compared by the toolkit. */
#define GLUT_STROKE_ROMAN ((void *)0)
/* The values are numbers cast to pointers and point at no font data, so they must not be
   dereferenced. GLUT_STROKE_ROMAN is 0, the null pointer, so null cannot serve as a "no font" mark
   beside it. */
#define GLUT_STROKE_MONO_ROMAN ((void *)1)
/* From here on the fonts are bitmap fonts, for the glutBitmap functions; 0 and 1 are the stroke
   fonts, for the glutStroke functions. */
#define GLUT_BITMAP_9_BY_15 ((void *)2)
#define GLUT_BITMAP_8_BY_13 ((void *)3)
#define GLUT_BITMAP_TIMES_ROMAN_10 ((void *)4)
#define GLUT_BITMAP_TIMES_ROMAN_24 ((void *)5)
#define GLUT_BITMAP_HELVETICA_10 ((void *)6)
#define GLUT_BITMAP_HELVETICA_12 ((void *)7)
#define GLUT_BITMAP_HELVETICA_18 ((void *)8)

/* glutGet. */
#define GLUT_WINDOW_X 100
/* Queries are grouped by hundreds: 100 for the window, 200 for the screen, 300 for menus, 400 for
   the display mode and 500 for the initial settings. */
#define GLUT_WINDOW_Y 101
#define GLUT_WINDOW_WIDTH 102
#define GLUT_WINDOW_HEIGHT 103
#define GLUT_WINDOW_BUFFER_SIZE 104
#define GLUT_WINDOW_STENCIL_SIZE 105
#define GLUT_WINDOW_DEPTH_SIZE 106
#define GLUT_WINDOW_RED_SIZE 107
#define GLUT_WINDOW_GREEN_SIZE 108
#define GLUT_WINDOW_BLUE_SIZE 109
#define GLUT_WINDOW_ALPHA_SIZE 110
#define GLUT_WINDOW_ACCUM_RED_SIZE 111
#define GLUT_WINDOW_ACCUM_GREEN_SIZE 112
#define GLUT_WINDOW_ACCUM_BLUE_SIZE 113
#define GLUT_WINDOW_ACCUM_ALPHA_SIZE 114
#define GLUT_WINDOW_DOUBLEBUFFER 115
#define GLUT_WINDOW_RGBA 116
#define GLUT_WINDOW_PARENT 117
#define GLUT_WINDOW_NUM_CHILDREN 118
#define GLUT_WINDOW_COLORMAP_SIZE 119
#define GLUT_WINDOW_NUM_SAMPLES 120
#define GLUT_WINDOW_STEREO 121
#define GLUT_WINDOW_CURSOR 122
#define GLUT_WINDOW_FORMAT_ID 123
#define GLUT_SCREEN_WIDTH 200
#define GLUT_SCREEN_HEIGHT 201
#define GLUT_SCREEN_WIDTH_MM 202
#define GLUT_SCREEN_HEIGHT_MM 203
#define GLUT_MENU_NUM_ITEMS 300
#define GLUT_DISPLAY_MODE_POSSIBLE 400
#define GLUT_INIT_WINDOW_X 500
#define GLUT_INIT_WINDOW_Y 501
#define GLUT_INIT_WINDOW_WIDTH 502
#define GLUT_INIT_WINDOW_HEIGHT 503
#define GLUT_INIT_DISPLAY_MODE 504
/* Milliseconds, handed back by glutGet as an int. A 32-bit int holds about 24.8 days of them
   (2147483647 / 86400000), so long-running programs should work with differences between readings. */
#define GLUT_ELAPSED_TIME 700
/* A window query in spite of its number, which follows the elapsed time and not the 100 group. */
#define GLUT_WINDOW_BORDER_WIDTH 701
#define GLUT_WINDOW_HEADER_HEIGHT 702

/* glutDeviceGet. */
#define GLUT_HAS_KEYBOARD 600
/* These codes lie between glutGet's 504 and 700 and clash with none of them, but they are meant
   for glutDeviceGet. */
#define GLUT_HAS_MOUSE 601
#define GLUT_HAS_SPACEBALL 602
#define GLUT_HAS_DIAL_AND_BUTTON_BOX 603
#define GLUT_HAS_TABLET 604
#define GLUT_NUM_MOUSE_BUTTONS 605
#define GLUT_NUM_SPACEBALL_BUTTONS 606
#define GLUT_NUM_BUTTON_BOX_BUTTONS 607
#define GLUT_NUM_DIALS 608
#define GLUT_NUM_TABLET_BUTTONS 609
#define GLUT_DEVICE_IGNORE_KEY_REPEAT 610
#define GLUT_DEVICE_KEY_REPEAT 611
#define GLUT_HAS_JOYSTICK 612
#define GLUT_OWNS_JOYSTICK 613
#define GLUT_JOYSTICK_BUTTONS 614
#define GLUT_JOYSTICK_AXES 615
#define GLUT_JOYSTICK_POLL_RATE 616

/* glutLayerGet. */
#define GLUT_OVERLAY_POSSIBLE 800
#define GLUT_LAYER_IN_USE 801
#define GLUT_HAS_OVERLAY 802
#define GLUT_TRANSPARENT_INDEX 803
#define GLUT_NORMAL_DAMAGED 804
#define GLUT_OVERLAY_DAMAGED 805

/* glutVideoResizeGet. */
#define GLUT_VIDEO_RESIZE_POSSIBLE 900
#define GLUT_VIDEO_RESIZE_IN_USE 901
#define GLUT_VIDEO_RESIZE_X_DELTA 902
#define GLUT_VIDEO_RESIZE_Y_DELTA 903
#define GLUT_VIDEO_RESIZE_WIDTH_DELTA 904
#define GLUT_VIDEO_RESIZE_HEIGHT_DELTA 905
#define GLUT_VIDEO_RESIZE_X 906
#define GLUT_VIDEO_RESIZE_Y 907
#define GLUT_VIDEO_RESIZE_WIDTH 908
#define GLUT_VIDEO_RESIZE_HEIGHT 909

/* glutGetModifiers. */
#define GLUT_ACTIVE_SHIFT 1
/* Modifiers are bits, so several can be held at once: Shift with Ctrl gives 1 | 2 = 3. Test with
   &, since == GLUT_ACTIVE_CTRL fails when Shift is down too. */
#define GLUT_ACTIVE_CTRL 2
#define GLUT_ACTIVE_ALT 4

/* Cursors. */
#define GLUT_CURSOR_RIGHT_ARROW 0
#define GLUT_CURSOR_LEFT_ARROW 1
#define GLUT_CURSOR_INFO 2
#define GLUT_CURSOR_DESTROY 3
#define GLUT_CURSOR_HELP 4
#define GLUT_CURSOR_CYCLE 5
#define GLUT_CURSOR_SPRAY 6
#define GLUT_CURSOR_WAIT 7
#define GLUT_CURSOR_TEXT 8
#define GLUT_CURSOR_CROSSHAIR 9
#define GLUT_CURSOR_UP_DOWN 10
#define GLUT_CURSOR_LEFT_RIGHT 11
#define GLUT_CURSOR_TOP_SIDE 12
#define GLUT_CURSOR_BOTTOM_SIDE 13
#define GLUT_CURSOR_LEFT_SIDE 14
#define GLUT_CURSOR_RIGHT_SIDE 15
#define GLUT_CURSOR_TOP_LEFT_CORNER 16
#define GLUT_CURSOR_TOP_RIGHT_CORNER 17
#define GLUT_CURSOR_BOTTOM_RIGHT_CORNER 18
#define GLUT_CURSOR_BOTTOM_LEFT_CORNER 19
/* The numbering jumps from 19 to 100 here, so cursor values cannot index a table directly without
   a check for these last three. */
#define GLUT_CURSOR_INHERIT 100
#define GLUT_CURSOR_NONE 101
#define GLUT_CURSOR_FULL_CROSSHAIR 102

/* Key repeat and game mode. */
#define GLUT_KEY_REPEAT_OFF 0
#define GLUT_KEY_REPEAT_ON 1
#define GLUT_KEY_REPEAT_DEFAULT 2
#define GLUT_JOYSTICK_BUTTON_A 1
/* Joystick buttons are bits, unlike mouse buttons: A and C held together arrive as 1 | 4 = 5 in
   the buttons argument of the glutJoystickFunc callback. */
#define GLUT_JOYSTICK_BUTTON_B 2
#define GLUT_JOYSTICK_BUTTON_C 4
#define GLUT_JOYSTICK_BUTTON_D 8
#define GLUT_GAME_MODE_ACTIVE 0
#define GLUT_GAME_MODE_POSSIBLE 1
#define GLUT_GAME_MODE_WIDTH 2
#define GLUT_GAME_MODE_HEIGHT 3
#define GLUT_GAME_MODE_PIXEL_DEPTH 4
#define GLUT_GAME_MODE_REFRESH_RATE 5
#define GLUT_GAME_MODE_DISPLAY_CHANGED 6

/* Initialisation. */
GLUTAPI void glutInit(int *argcp, char **argv);
/* Takes the display mode bits joined with |. It describes windows yet to be created, so it belongs
   before glutCreateWindow. */
GLUTAPI void glutInitDisplayMode(unsigned int mode);
GLUTAPI void glutInitDisplayString(const char *string);
GLUTAPI void glutInitWindowPosition(int x, int y);
GLUTAPI void glutInitWindowSize(int width, int height);
/* Register the callbacks and create the window before this call, since from here on the program
   runs only inside its callbacks. Code placed after it is reached only by way of
   glutLeaveMainLoop. */
GLUTAPI void glutMainLoop(void);
/* Makes glutMainLoop return once the current callback returns. */
GLUTAPI void glutLeaveMainLoop(void);

/* Windows: there is one; sub-windows are refused (0). */
GLUTAPI int glutCreateWindow(const char *title);
/* Callers must check for the 0 it returns before using the result as a window name. */
GLUTAPI int glutCreateSubWindow(int win, int x, int y, int width, int height);
GLUTAPI void glutDestroyWindow(int win);
/* Asks for a redraw and does not draw by itself: the display callback runs later, from the main
   loop. Several requests made before then can end in a single redraw. */
GLUTAPI void glutPostRedisplay(void);
GLUTAPI void glutPostWindowRedisplay(int win);
GLUTAPI void glutSwapBuffers(void);
GLUTAPI int glutGetWindow(void);
GLUTAPI void glutSetWindow(int win);
GLUTAPI void glutSetWindowTitle(const char *title);
GLUTAPI void glutSetIconTitle(const char *title);
GLUTAPI void glutPositionWindow(int x, int y);
GLUTAPI void glutReshapeWindow(int width, int height);
GLUTAPI void glutPopWindow(void);
GLUTAPI void glutPushWindow(void);
GLUTAPI void glutIconifyWindow(void);
GLUTAPI void glutShowWindow(void);
GLUTAPI void glutHideWindow(void);
GLUTAPI void glutFullScreen(void);
GLUTAPI void glutSetCursor(int cursor);
GLUTAPI void glutWarpPointer(int x, int y);

/* Overlays: never possible. */
GLUTAPI void glutEstablishOverlay(void);
GLUTAPI void glutRemoveOverlay(void);
GLUTAPI void glutUseLayer(GLenum layer);
GLUTAPI void glutPostOverlayRedisplay(void);
GLUTAPI void glutPostWindowOverlayRedisplay(int win);
GLUTAPI void glutShowOverlay(void);
GLUTAPI void glutHideOverlay(void);

/* Menus: kept as names, never shown, so their callbacks are never called. */
GLUTAPI int glutCreateMenu(void (*func)(int value));
GLUTAPI void glutDestroyMenu(int menu);
GLUTAPI int glutGetMenu(void);
GLUTAPI void glutSetMenu(int menu);
GLUTAPI void glutAddMenuEntry(const char *label, int value);
GLUTAPI void glutAddSubMenu(const char *label, int submenu);
GLUTAPI void glutChangeToMenuEntry(int item, const char *label, int value);
GLUTAPI void glutChangeToSubMenu(int item, const char *label, int submenu);
GLUTAPI void glutRemoveMenuItem(int item);
GLUTAPI void glutAttachMenu(int button);
GLUTAPI void glutDetachMenu(int button);

/* Callbacks. */
GLUTAPI void glutDisplayFunc(void (*func)(void));
GLUTAPI void glutReshapeFunc(void (*func)(int width, int height));
GLUTAPI void glutKeyboardFunc(void (*func)(unsigned char key, int x, int y));
GLUTAPI void glutKeyboardUpFunc(void (*func)(unsigned char key, int x, int y));
GLUTAPI void glutSpecialFunc(void (*func)(int key, int x, int y));
GLUTAPI void glutSpecialUpFunc(void (*func)(int key, int x, int y));
GLUTAPI void glutMouseFunc(void (*func)(int button, int state, int x, int y));
GLUTAPI void glutMotionFunc(void (*func)(int x, int y));
GLUTAPI void glutPassiveMotionFunc(void (*func)(int x, int y));
GLUTAPI void glutEntryFunc(void (*func)(int state));
GLUTAPI void glutVisibilityFunc(void (*func)(int state));
GLUTAPI void glutWindowStatusFunc(void (*func)(int state));
GLUTAPI void glutIdleFunc(void (*func)(void));
/* Each registration fires once; a periodic timer registers itself again from inside func. GLUT has
   no call to cancel a timer, so value is the usual way for func to recognise one that is no longer
   wanted and ignore it. */
GLUTAPI void glutTimerFunc(unsigned int millis, void (*func)(int value), int value);
GLUTAPI void glutMenuStateFunc(void (*func)(int state));
GLUTAPI void glutMenuStatusFunc(void (*func)(int status, int x, int y));
GLUTAPI void glutOverlayDisplayFunc(void (*func)(void));
GLUTAPI void glutSpaceballMotionFunc(void (*func)(int x, int y, int z));
GLUTAPI void glutSpaceballRotateFunc(void (*func)(int x, int y, int z));
GLUTAPI void glutSpaceballButtonFunc(void (*func)(int button, int state));
GLUTAPI void glutButtonBoxFunc(void (*func)(int button, int state));
GLUTAPI void glutDialsFunc(void (*func)(int dial, int value));
GLUTAPI void glutTabletMotionFunc(void (*func)(int x, int y));
GLUTAPI void glutTabletButtonFunc(void (*func)(int button, int state, int x, int y));
/* buttons carries GLUT_JOYSTICK_BUTTON_ bits; poll_interval is in milliseconds. */
GLUTAPI void glutJoystickFunc(void (*func)(unsigned int buttons, int x, int y, int z), int poll_interval);

/* Colour maps: there are none in RGB mode. */
GLUTAPI void glutSetColor(int cell, GLfloat red, GLfloat green, GLfloat blue);
/* component is GLUT_RED, GLUT_GREEN or GLUT_BLUE, that is 0 to 2. */
GLUTAPI GLfloat glutGetColor(int cell, int component);
GLUTAPI void glutCopyColormap(int win);

/* State. */
GLUTAPI int glutGet(GLenum what);
GLUTAPI int glutDeviceGet(GLenum what);
GLUTAPI int glutExtensionSupported(const char *name);
/* Meant to be called from within a keyboard, special key or mouse callback, as the answer
   describes the event being handled. */
GLUTAPI int glutGetModifiers(void);
GLUTAPI int glutLayerGet(GLenum what);
GLUTAPI int glutVideoResizeGet(GLenum what);
GLUTAPI void glutIgnoreKeyRepeat(int ignore);
GLUTAPI void glutSetKeyRepeat(int mode);
GLUTAPI void glutForceJoystickFunc(void);
GLUTAPI void glutReportErrors(void);

/* Game mode: the window stays as it is. */
GLUTAPI void glutGameModeString(const char *string);
GLUTAPI int glutEnterGameMode(void);
GLUTAPI void glutLeaveGameMode(void);
GLUTAPI int glutGameModeGet(GLenum mode);

/* Fonts. */
GLUTAPI void glutBitmapCharacter(void *font, int character);
GLUTAPI int glutBitmapWidth(void *font, int character);
/* The string ends at its zero byte. It is unsigned char, so C++ callers must cast an ordinary
   string literal. */
GLUTAPI int glutBitmapLength(void *font, const unsigned char *string);
/* Strokes are drawn as lines and the model-view matrix is moved on by the character's width, so
   text follows on by itself; wrap a string in glPushMatrix and glPopMatrix to keep the matrix.
   Bitmap characters move the raster position instead. */
GLUTAPI void glutStrokeCharacter(void *font, int character);
GLUTAPI int glutStrokeWidth(void *font, int character);
GLUTAPI int glutStrokeLength(void *font, const unsigned char *string);

/* Shapes, centred on the origin, with normals. */
GLUTAPI void glutWireSphere(GLdouble radius, GLint slices, GLint stacks);
GLUTAPI void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks);
GLUTAPI void glutWireCone(GLdouble base, GLdouble height, GLint slices, GLint stacks);
GLUTAPI void glutSolidCone(GLdouble base, GLdouble height, GLint slices, GLint stacks);
GLUTAPI void glutWireCube(GLdouble size);
/* size is the length of an edge: with 2 the cube reaches from -1 to 1 on each axis. */
GLUTAPI void glutSolidCube(GLdouble size);
GLUTAPI void glutWireTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings);
/* innerRadius is the radius of the tube, not of the hole; outerRadius runs from the centre to the
   middle of the tube. With 0.25 and 1 the hole has radius 0.75 and the whole ring 1.25. */
GLUTAPI void glutSolidTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings);
GLUTAPI void glutWireDodecahedron(void);
/* No size argument: the solid is sized with glScalef. Scaling also affects the normals, so lit
   drawing needs GL_NORMALIZE enabled. */
GLUTAPI void glutSolidDodecahedron(void);
GLUTAPI void glutWireTeapot(GLdouble size);
GLUTAPI void glutSolidTeapot(GLdouble size);
GLUTAPI void glutWireOctahedron(void);
GLUTAPI void glutSolidOctahedron(void);
GLUTAPI void glutWireTetrahedron(void);
GLUTAPI void glutSolidTetrahedron(void);
GLUTAPI void glutWireIcosahedron(void);
GLUTAPI void glutSolidIcosahedron(void);

#ifdef __cplusplus
}
#endif

#endif
