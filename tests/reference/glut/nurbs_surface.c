/*
 * A lit NURBS surface drawn through GLU, as GLUT 3.7-era programs drew
 * them: GLU tessellates the surface into evaluator calls (glMap2f,
 * glMapGrid2f, glEvalMesh2), which the renderer evaluates; a Bezier curve
 * through glMap1f and glEvalMesh1 runs over it.
 */
#include <GL/glut.h>

/* Shows a lit, humped surface with a yellow curve in front of it. Once the window exists, main
   fills the control points and sets up the NURBS renderer; display then only reads them. The view
   shift of -5 is set in reshape, so display must leave the modelview matrix as it found it. */
static GLfloat points[4][4][3];
static GLUnurbsObj *nurbs;

static void surface(void) {
  int u, v;
  for (u = 0; u < 4; u++) {
    for (v = 0; v < 4; v++) {
      points[u][v][0] = 2.0f * ((GLfloat)u - 1.5f);
      points[u][v][1] = 2.0f * ((GLfloat)v - 1.5f);
      /* The inner four points pull the surface up without it reaching them: its centre lies at -3
         + 6 * 0.5625 = 0.375. */
      points[u][v][2] = ((u == 1 || u == 2) && (v == 1 || v == 2)) ? 3.0f : -3.0f;
    }
  }
}

static void reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, (GLdouble)width / (GLdouble)height, 3.0, 8.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f);
}

static void display(void) {
  /* Four control points plus order 4 make 8 knots; four equal knots at each end give a single
     cubic patch that meets its corner points. */
  static GLfloat knots[8] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  static const GLfloat curve[4][3] = {
      {-2.0f, -1.5f, 1.0f}, {-0.5f, 2.0f, 1.5f}, {0.5f, -2.0f, 1.5f}, {2.0f, 1.5f, 1.0f}};
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glRotatef(330.0f, 1.0f, 0.0f, 0.0f);
  glScalef(0.5f, 0.5f, 0.5f);
  glEnable(GL_LIGHTING);
  gluBeginSurface(nurbs);
  /* The strides count floats: 12 to the next u, 3 to the next v. */
  gluNurbsSurface(nurbs, 8, knots, 8, knots, 4 * 3, 3, &points[0][0][0], 4, 4, GL_MAP2_VERTEX_3);
  gluEndSurface(nurbs);
  glPopMatrix();

  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 0.3f);
  glMap1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 4, &curve[0][0]);
  glEnable(GL_MAP1_VERTEX_3);
  glMapGrid1f(40, 0.0f, 1.0f);
  glEvalMesh1(GL_LINE, 0, 40);
  glDisable(GL_MAP1_VERTEX_3);
  glutSwapBuffers();
}

int main(int argc, char **argv) {
  const GLfloat diffuse[4] = {0.7f, 0.7f, 0.7f, 1.0f};
  const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(400, 300);
  glutCreateWindow("nurbs surface");
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  /* The surface is passed without normals, so they are derived from the vertex map; GL_NORMALIZE
     then restores unit length after display's 0.5 scale. */
  glEnable(GL_AUTO_NORMAL);
  glEnable(GL_NORMALIZE);
  surface();
  nurbs = gluNewNurbsRenderer();
  gluNurbsProperty(nurbs, GLU_SAMPLING_TOLERANCE, 25.0f);
  gluNurbsProperty(nurbs, GLU_DISPLAY_MODE, GLU_FILL);
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
