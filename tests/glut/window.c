/*
 * Ending the main loop.  In a window (SDL's dummy video driver; the toolkit
 * then reports a keyboard) the program displays and ends at the
 * MARBEC_GLUT_FRAMES limit with exit status 0; given "leave", in a window or
 * off screen, glutLeaveMainLoop after the third display makes glutMainLoop
 * return.
 */
#include <GL/glut.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int displays, leave, windowed;

static void display(void) {
  displays++;
  windowed = glutDeviceGet(GLUT_HAS_KEYBOARD);
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
}

static void idle(void) {
  if (leave && displays >= 3) glutLeaveMainLoop();
  glutPostRedisplay();
}

static int report(void) {
  const int want_window = getenv("MARBEC_GLUT_OFFSCREEN") == NULL;
  printf("glut window: %d displays%s\n", displays, windowed ? " in a window" : " off screen");
  return displays >= 1 && windowed == want_window && (!leave || displays == 3) ? 0 : 1;
}

static void at_exit(void) {
  if (report() != 0) _Exit(1);
}

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  leave = argc > 1 && strcmp(argv[1], "leave") == 0;
  glutInitWindowSize(64, 48);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutCreateWindow("window");
  glutDisplayFunc(display);
  glutIdleFunc(idle);
  if (!leave) atexit(at_exit);
  glutMainLoop();
  return leave ? report() : 1;
}
