/*
 * A stencilled reflection, written as GLUT 3.7-era programs are: a lit torus
 * with a sphere through it floats over a checkered floor.  The floor is
 * first drawn into the stencil buffer alone (colour writes and the depth
 * test off); the objects' mirror image, flipped through the floor by
 * glScalef(1, -1, 1) with its light flipped too, is drawn only where the
 * stencil holds 1, so that it never spills past the floor's edges; the floor
 * is blended over it, and last the objects themselves are drawn.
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
  const GLfloat specular[4] = {0.7f, 0.7f, 0.7f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

/* The objects above the floor, with the light set under the current
   matrix, so that a mirrored matrix mirrors the light as well. */
static void objects(void) {
  const GLfloat light_position[4] = {-2.0f, 2.5f, 4.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);

  glPushMatrix();
  glTranslatef(0.0f, 0.9f, 0.0f);
  glRotatef(70.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(25.0f, 0.0f, 1.0f, 0.0f);
  material(0.9f, 0.6f, 0.15f, 40.0f);
  glutSolidTorus(0.22, 0.75, 16, 32);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0.0f, 0.9f, 0.0f);
  material(0.25f, 0.45f, 0.9f, 70.0f);
  glutSolidSphere(0.45, 24, 16);
  glPopMatrix();
}

/* The floor, y = 0 from -2 to 2 in x and z, as squares of two colours of
   the given alpha; without lighting the colours are drawn as they are. */
static void floor_squares(GLfloat alpha) {
  int i, j;
  glBegin(GL_QUADS);
  for (i = 0; i < 8; i++) {
    for (j = 0; j < 8; j++) {
      const GLfloat x = -2.0f + 0.5f * (GLfloat)i, z = -2.0f + 0.5f * (GLfloat)j;
      if ((i + j) % 2)
        glColor4f(0.85f, 0.85f, 0.9f, alpha);
      else
        glColor4f(0.35f, 0.4f, 0.55f, alpha);
      glVertex3f(x, 0.0f, z);
      glVertex3f(x, 0.0f, z + 0.5f);
      glVertex3f(x + 0.5f, 0.0f, z + 0.5f);
      glVertex3f(x + 0.5f, 0.0f, z);
    }
  }
  glEnd();
}

static void display(void) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(0.0, 1.8, 6.0, 0.0, 0.1, 0.0, 0.0, 1.0, 0.0);

  /* The floor marks its pixels with 1 and draws nothing else. */
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  floor_squares(1.0f);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_DEPTH_TEST);

  /* The mirror image, only on the floor. */
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_LIGHTING);
  glPushMatrix();
  glScalef(1.0f, -1.0f, 1.0f);
  objects();
  glPopMatrix();
  glDisable(GL_STENCIL_TEST);

  /* The floor over it, partly transparent. */
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  floor_squares(0.6f);
  glDisable(GL_BLEND);

  glEnable(GL_LIGHTING);
  objects();

  glutSwapBuffers();
}

int main(int argc, char **argv) {
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat dim[4] = {0.15f, 0.15f, 0.15f, 1.0f};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH | GLUT_STENCIL);
  glutInitWindowSize(400, 300);
  glutCreateWindow("stencil reflect");

  glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
  glClearStencil(0);
  glShadeModel(GL_SMOOTH);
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
