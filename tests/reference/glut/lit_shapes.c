/*
 * A lit, depth-tested scene of GLUT solid shapes, written as GLUT 3.7-era
 * programs are: a teapot, a torus through which a sphere passes, and a cone,
 * each in its own material, under one positional light with specular
 * highlights.  The reshape callback sets the viewport and a perspective.
 */
#include <GL/glut.h>

static void reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(40.0, (GLdouble)width / (GLdouble)height, 1.0, 20.0);
  glMatrixMode(GL_MODELVIEW);
}

static void material(GLfloat r, GLfloat g, GLfloat b, GLfloat shininess) {
  const GLfloat ambient[4] = {0.2f * r, 0.2f * g, 0.2f * b, 1.0f};
  const GLfloat diffuse[4] = {r, g, b, 1.0f};
  const GLfloat specular[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

static void display(void) {
  /* Set after the view, so the light stays put in the scene. */
  const GLfloat light_position[4] = {-3.0f, 4.0f, 5.0f, 1.0f};
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(0.0, 1.5, 7.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);

  glPushMatrix();
  glTranslatef(-1.3f, 0.4f, 0.0f);
  glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
  material(0.8f, 0.55f, 0.2f, 50.0f);
  glutSolidTeapot(1.0);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(1.4f, 0.3f, -0.5f);
  glRotatef(60.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(20.0f, 0.0f, 1.0f, 0.0f);
  material(0.2f, 0.6f, 0.9f, 30.0f);
  glutSolidTorus(0.25, 0.9, 16, 32);
  glPopMatrix();

  /* The sphere passes through the torus: the depth test decides where. */
  glPushMatrix();
  glTranslatef(1.4f, 0.3f, -0.5f);
  material(0.85f, 0.2f, 0.25f, 80.0f);
  glutSolidSphere(0.55, 24, 16);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0.1f, -1.4f, 0.8f);
  glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
  material(0.4f, 0.8f, 0.3f, 20.0f);
  glutSolidCone(0.5, 1.0, 20, 4);
  glPopMatrix();

  glutSwapBuffers();
}

int main(int argc, char **argv) {
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat dim[4] = {0.15f, 0.15f, 0.15f, 1.0f};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(400, 300);
  glutCreateWindow("lit shapes");

  glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dim);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
