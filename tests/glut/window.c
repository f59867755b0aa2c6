/*
 * Ending the main loop.  In a window (SDL's dummy video driver; the toolkit
 * then reports a keyboard) the program displays and ends at the
 * MARBEC_GLUT_FRAMES limit with exit status 0; given "leave", in a window or
 * off screen, glutLeaveMainLoop after the third display makes glutMainLoop
 * return.  On the way the program asks for a new title, cursor, pointer
 * place, position and a size of 81 pixels across, which a window takes
 * (reshaped to a frame 80 wide) and an off-screen run ignores.
 */
#include <GL/glut.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int displays, leave, windowed, changed, width, returned;

static void display(void) {
  displays++;
  windowed = glutDeviceGet(GLUT_HAS_KEYBOARD);
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
}

static void reshape(int w, int h) {
  width = w;
  glViewport(0, 0, w, h);
}

static void idle(void) {
  if (displays == 1 && !changed) {
    changed = 1;
    glutSetWindowTitle("renamed");
    glutSetCursor(GLUT_CURSOR_NONE);
    glutWarpPointer(10, 10);
    glutPositionWindow(5, 5);
    glutReshapeWindow(81, 60);
  }
  if (leave && displays >= 3) glutLeaveMainLoop();
  glutPostRedisplay();
}

static int report(void) {
  const int want_window = getenv("MARBEC_GLUT_OFFSCREEN") == NULL;
  printf("glut window: %d displays%s, %d pixels wide\n", displays, windowed ? " in a window" : " off screen", width);
  return displays >= 1 && windowed == want_window && width == (want_window ? 80 : 64) && (!leave || displays == 3) ? 0
                                                                                                                   : 1;
}

static void at_exit(void) {
  if (leave && !returned) {
    fprintf(stderr, "glutMainLoop did not return after glutLeaveMainLoop\n");
    _Exit(1);
  }
  if (report() != 0) _Exit(1);
}

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  leave = argc > 1 && strcmp(argv[1], "leave") == 0;
  glutInitWindowSize(64, 48);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutCreateWindow("window");
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutIdleFunc(idle);
  atexit(at_exit);
  glutMainLoop();
  returned = 1;
  return leave ? 0 : 1;
}
