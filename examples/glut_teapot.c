/*
 * marbec-glut-teapot: a lit teapot turning on a lit floor of cubes, written
 * as a classic toolkit program and built against marbec-glut.
 *
 * Keys: space stops and starts the turn, 'w' shows the wire teapot, the
 * arrows tilt the view, q or Escape quits.  Off screen (MARBEC_GLUT_OFFSCREEN=1)
 * it writes the last of MARBEC_GLUT_FRAMES frames to MARBEC_GLUT_OUTPUT.
 */
#include <GL/glut.h>
#include <stdio.h>
#include <stdlib.h>

/* State shared by the callbacks: the key handlers change it and the next display call reads it.
   Tilt is in degrees, stopped_at in milliseconds and turn_offset in degrees. */
static int turning = 1, wire = 0;
static float tilt = 20.0f, turn_offset = 0.0f;
static int stopped_at = 0;

/* The turn follows elapsed time, not a frame count: 0.06 degrees per millisecond is one turn in 6
   seconds at any frame rate. While stopped, the time is held at stopped_at, so the angle stays
   constant. */
static float angle(void) {
  const int now = turning ? glutGet(GLUT_ELAPSED_TIME) : stopped_at;
  return turn_offset + 0.06f * (float)now;
}

static void reshape(int width, int height) {
  /* A height of 0 counts as 1 to avoid dividing by zero. */
  const double aspect = (double)width / (double)(height > 0 ? height : 1);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.5 * aspect, 0.5 * aspect, -0.5, 0.5, 1.0, 30.0);
  /* display() loads its view without choosing a matrix mode, so the modelview matrix must be
     current on return. */
  glMatrixMode(GL_MODELVIEW);
}

/* Coordinates are window pixels from the lower left corner. Both matrices are saved and restored.
   The colour must be set before the call, since glRasterPos latches it. */
static void text(int x, int y, const char *s) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, glutGet(GLUT_WINDOW_WIDTH), 0, glutGet(GLUT_WINDOW_HEIGHT), -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2i(x, y);
  for (; *s; s++) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, *s);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

static void display(void) {
  static const GLfloat teapot_colour[] = {0.9f, 0.6f, 0.2f, 1.0f}, floor_colour[] = {0.3f, 0.5f, 0.7f, 1.0f};
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f);
  glRotatef(tilt, 1.0f, 0.0f, 0.0f);

  /* The previous frame ended with lighting off for the caption. */
  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, floor_colour);
  for (int i = -2; i <= 2; i++) {
    for (int k = -2; k <= 2; k++) {
      glPushMatrix();
      glTranslatef(0.6f * (float)i, -1.0f, 0.6f * (float)k);
      glutSolidCube(0.5);
      glPopMatrix();
    }
  }
  glPushMatrix();
  glRotatef(angle(), 0.0f, 1.0f, 0.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, teapot_colour);
  if (wire) {
    /* Unlit, so that glColor sets the colour of the lines. */
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 0.8f, 0.4f);
    glutWireTeapot(1.0);
  } else {
    glutSolidTeapot(1.0);
  }
  glPopMatrix();

  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 1.0f);
  text(8, 8, "space: stop   w: wire   arrows: tilt   q: quit");
  glutSwapBuffers();
}

static void idle(void) { glutPostRedisplay(); }

static void keyboard(unsigned char key, int x, int y) {
  (void)x;
  (void)y;
  switch (key) {
    case ' ':
      if (turning) {
        stopped_at = glutGet(GLUT_ELAPSED_TIME);
      } else {
        /* Takes the pause out of the angle so the teapot resumes where it stopped. Stopped at 1000
           ms it stands at 60 degrees; resumed at 3000 ms, the offset drops by 120 and 180 - 120 is
           60 again. */
        turn_offset -= 0.06f * (float)(glutGet(GLUT_ELAPSED_TIME) - stopped_at);
      }
      turning = !turning;
      break;
    case 'w':
      wire = !wire;
      break;
    case 'q':
    case 27:
      exit(0);
    default:
      break;
  }
  glutPostRedisplay();
}

static void special(int key, int x, int y) {
  (void)x;
  (void)y;
  if (key == GLUT_KEY_UP) tilt += 5.0f;
  if (key == GLUT_KEY_DOWN) tilt -= 5.0f;
  glutPostRedisplay();
}

int main(int argc, char **argv) {
  static const GLfloat light_position[] = {2.0f, 4.0f, 3.0f, 0.0f};
  static const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(480, 360);
  glutCreateWindow("Marbec teapot");

  glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHT0);
  /* Transformed by the modelview matrix current here, still the identity, so the light stays fixed
     to the eye when the view tilts. The zero w makes it directional. */
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 40.0f);

  glutReshapeFunc(reshape);
  glutDisplayFunc(display);
  glutKeyboardFunc(keyboard);
  glutSpecialFunc(special);
  glutIdleFunc(idle);
  glutMainLoop();
  return 0;
}
