/*
 * Fog, translucency and the alpha test, as a GLUT 3.7-era program uses
 * them: a row of lit spheres fading into linear fog, a field of exponential
 * fog behind them, three overlapping translucent panes blended with
 * (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) in back-to-front order, and a
 * colour ramp whose alpha ramps too, cut where the alpha test fails.
 */
#include <GL/glut.h>

static void reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, (GLdouble)width / (GLdouble)height, 1.0, 30.0);
  glMatrixMode(GL_MODELVIEW);
}

static void spheres(void) {
  const GLfloat diffuse[4] = {0.9f, 0.5f, 0.2f, 1.0f};
  int k;
  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, diffuse);
  for (k = 0; k < 5; k++) {
    glPushMatrix();
    glTranslatef(-3.0f + 1.5f * (GLfloat)k, -0.8f, -2.0f - 3.0f * (GLfloat)k);
    glutSolidSphere(0.6, 20, 14);
    glPopMatrix();
  }
  glDisable(GL_LIGHTING);
}

static void pane(GLfloat x, GLfloat y, GLfloat z, GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  glColor4f(r, g, b, a);
  glBegin(GL_QUADS);
  glVertex3f(x - 0.8f, y - 0.6f, z);
  glVertex3f(x + 0.8f, y - 0.6f, z);
  glVertex3f(x + 0.8f, y + 0.6f, z);
  glVertex3f(x - 0.8f, y + 0.6f, z);
  glEnd();
}

static void display(void) {
  const GLfloat light_position[4] = {2.0f, 5.0f, 4.0f, 0.0f};
  const GLfloat fog_colour[4] = {0.5f, 0.55f, 0.6f, 1.0f};
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);

  glEnable(GL_FOG);
  glFogfv(GL_FOG_COLOR, fog_colour);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 2.0f);
  glFogf(GL_FOG_END, 16.0f);
  spheres();

  /* A far wall in exponential fog. */
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, 0.06f);
  glBegin(GL_QUADS);
  glColor3f(0.2f, 0.3f, 0.9f);
  glVertex3f(-8.0f, -4.0f, -18.0f);
  glVertex3f(8.0f, -4.0f, -18.0f);
  glColor3f(0.9f, 0.9f, 0.2f);
  glVertex3f(8.0f, 5.0f, -10.0f);
  glVertex3f(-8.0f, 5.0f, -10.0f);
  glEnd();
  glDisable(GL_FOG);

  /* Translucent panes, back to front, without writing depth. */
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  pane(-0.6f, 0.7f, -5.0f, 1.0f, 0.1f, 0.1f, 0.5f);
  pane(0.0f, 0.4f, -4.5f, 0.1f, 1.0f, 0.1f, 0.4f);
  pane(0.6f, 0.9f, -4.0f, 0.1f, 0.2f, 1.0f, 0.6f);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  /* An alpha ramp cut by the alpha test at a half. */
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  glBegin(GL_QUADS);
  glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
  glVertex3f(-2.5f, -1.9f, -5.0f);
  glColor4f(1.0f, 0.2f, 0.8f, 1.0f);
  glVertex3f(2.5f, -1.9f, -5.0f);
  glVertex3f(2.5f, -1.4f, -5.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
  glVertex3f(-2.5f, -1.4f, -5.0f);
  glEnd();
  glDisable(GL_ALPHA_TEST);

  glutSwapBuffers();
}

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(400, 300);
  glutCreateWindow("fog and glass");
  glClearColor(0.5f, 0.55f, 0.6f, 1.0f);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHT0);
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
