/*
 * The off-screen main loop's order: reshape with the frame's size, the first
 * display at time 0, then per frame the clock step, the timers due (by due
 * time, then as registered; those registered meanwhile wait a frame), idle
 * and display; input callbacks never run; the frame is written and the
 * program exits with status 0.  Also: glutInit takes the toolkit's options
 * out of argv, and -geometry sets the window's size and place.
 */
#include <GL/glut.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char calls[2048];

static void note(const char *what, int value) {
  char line[64];
  snprintf(line, sizeof line, "%s %d @%d\n", what, value, glutGet(GLUT_ELAPSED_TIME));
  strncat(calls, line, sizeof calls - strlen(calls) - 1);
}

static void reshape(int w, int h) {
  note("reshape-w", w);
  note("reshape-h", h);
  glViewport(0, 0, w, h);
}
static void display(void) {
  note("display", glutGet(GLUT_WINDOW_WIDTH));
  glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
}
static void idle(void) { note("idle", 0); }
static void visibility(int state) { note("visibility", state); }
static void timer(int value) {
  note("timer", value);
  if (value == 2) glutTimerFunc(0, timer, 5);
}
static void keyboard(unsigned char key, int x, int y) { note("keyboard", key + x + y); }
static void special(int key, int x, int y) { note("special", key + x + y); }
static void mouse(int b, int s, int x, int y) { note("mouse", b + s + x + y); }
static void motion(int x, int y) { note("motion", x + y); }
static void entry(int state) { note("entry", state); }

static const char expected[] =
    "reshape-w 128 @0\nreshape-h 50 @0\nvisibility 1 @0\ndisplay 128 @0\n"
    "timer 4 @40\ntimer 2 @40\ntimer 3 @40\nidle 0 @40\ndisplay 128 @40\n"
    "timer 5 @80\ntimer 1 @80\nidle 0 @80\ndisplay 128 @80\n";

static const char *output(void) { return getenv("MARBEC_GLUT_OUTPUT"); }

static void check_at_exit(void) {
  if (strcmp(calls, expected) != 0) {
    fprintf(stderr, "calls:\n%s\nexpected:\n%s", calls, expected);
    _Exit(1);
  }
  FILE *f = fopen(output(), "rb");
  const int written = f && fgetc(f) != EOF;
  if (f) fclose(f);
  if (!written) {
    fprintf(stderr, "no frame written to %s\n", output());
    _Exit(1);
  }
  puts("glut order: ok");
}

int main(int argc, char **argv) {
  if (!output()) return 1;
  remove(output());
  glutInit(&argc, argv);
  if (argc != 3 || strcmp(argv[1], "keep") != 0 || strcmp(argv[2], "last") != 0 || argv[3] != NULL) {
    fprintf(stderr, "argv kept %d arguments\n", argc);
    return 1;
  }
  if (glutGet(GLUT_INIT_WINDOW_WIDTH) != 130 || glutGet(GLUT_INIT_WINDOW_HEIGHT) != 50 ||
      glutGet(GLUT_INIT_WINDOW_X) != 3 || glutGet(GLUT_INIT_WINDOW_Y) != 4) {
    fprintf(stderr, "-geometry not taken\n");
    return 1;
  }
  glutCreateWindow("order");
  glutReshapeFunc(reshape);
  glutDisplayFunc(display);
  glutIdleFunc(idle);
  glutVisibilityFunc(visibility);
  glutKeyboardFunc(keyboard);
  glutKeyboardUpFunc(keyboard);
  glutSpecialFunc(special);
  glutSpecialUpFunc(special);
  glutMouseFunc(mouse);
  glutMotionFunc(motion);
  glutPassiveMotionFunc(motion);
  glutEntryFunc(entry);
  glutTimerFunc(80, timer, 1);
  glutTimerFunc(40, timer, 2);
  glutTimerFunc(40, timer, 3);
  glutTimerFunc(0, timer, 4);
  atexit(check_at_exit);
  glutMainLoop();
  return 1; /* glutMainLoop exits */
}
