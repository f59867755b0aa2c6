/*
 * Lines, points and stipples as a GLUT 3.7-era program draws them: a fan of
 * one-pixel lines at every angle, wide lines, stippled strips and a loop,
 * points of sizes 1 to 8, a polygon stipple over a quad, and a sphere cut by
 * a user clip plane.
 */
#include <GL/glut.h>
#include <math.h>

/* Draws one flat picture of lines, points, stipples and a clipped wire sphere, laid out in window
   pixels. The reshape callback makes one unit equal one pixel and leaves the modelview matrix
   current, which display counts on when it loads the identity. No depth test is enabled, so later
   shapes paint over earlier ones. Widths, sizes and switches persist in the GL, so display puts
   each back after use. */
static void reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, (GLdouble)width, 0.0, (GLdouble)height, -100.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
}

static void fan(GLfloat cx, GLfloat cy, GLfloat radius) {
  int k;
  glBegin(GL_LINES);
  for (k = 0; k < 24; k++) {
    /* Steps of 15 degrees go once round the circle; the extra 0.1 radian keeps the lines off the
       exact horizontal, vertical and diagonal. */
    const double a = k * (3.14159265358979 / 12.0) + 0.1;
    glColor3f(0.5f + 0.5f * (GLfloat)cos(a), 0.5f + 0.5f * (GLfloat)sin(a), 0.8f);
    glVertex2f(cx, cy);
    glVertex2f(cx + radius * (GLfloat)cos(a), cy + radius * (GLfloat)sin(a));
  }
  glEnd();
}

static void display(void) {
  static GLubyte stipple[128];
  const GLdouble plane[4] = {1.0, 0.4, 0.0, -10.0};
  int k;
  /* Four bytes make one 32-pixel row, so k / 4 is the row number: even rows get 0x33, odd rows its
     complement 0xCC. */
  for (k = 0; k < 128; k++) stipple[k] = (GLubyte)(((k / 4) & 1) ? 0xCC : 0x33);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();

  fan(70.0f, 230.0f, 60.0f);

  for (k = 1; k <= 5; k++) {
    glLineWidth((GLfloat)k);
    glColor3f(1.0f, 0.2f * (GLfloat)k, 0.2f);
    glBegin(GL_LINES);
    glVertex2f(150.0f, 180.0f + 20.0f * (GLfloat)k);
    glVertex2f(260.0f, 200.0f + 16.0f * (GLfloat)k);
    glVertex2f(270.0f + 12.0f * (GLfloat)k, 180.0f);
    glVertex2f(280.0f + 12.0f * (GLfloat)k, 290.0f);
    glEnd();
  }
  glLineWidth(1.0f);

  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, 0x0F0F);
  glColor3f(0.2f, 1.0f, 0.4f);
  glBegin(GL_LINE_STRIP);
  glVertex2f(20.0f, 150.0f);
  glVertex2f(120.0f, 110.0f);
  glVertex2f(220.0f, 150.0f);
  glEnd();
  /* Each bit, lowest first, covers 3 pixels: 24 on, 15 off, 3 on, 3 off, 3 on, repeating every 48. */
  glLineStipple(3, 0xA0FF);
  glColor3f(0.9f, 0.9f, 0.2f);
  glBegin(GL_LINE_LOOP);
  glVertex2f(250.0f, 110.0f);
  glVertex2f(380.0f, 120.0f);
  glVertex2f(330.0f, 160.0f);
  glEnd();
  glDisable(GL_LINE_STIPPLE);

  for (k = 1; k <= 8; k++) {
    glPointSize((GLfloat)k);
    glColor3f(0.3f, 0.6f, 1.0f);
    glBegin(GL_POINTS);
    glVertex2f(20.0f + 22.0f * (GLfloat)k, 80.0f);
    glVertex2f(20.5f + 22.0f * (GLfloat)k, 60.5f);
    glEnd();
  }
  glPointSize(1.0f);

  glEnable(GL_POLYGON_STIPPLE);
  glPolygonStipple(stipple);
  glColor3f(0.9f, 0.4f, 0.9f);
  glRectf(220.0f, 20.0f, 300.0f, 95.0f);
  glDisable(GL_POLYGON_STIPPLE);

  glPushMatrix();
  glTranslatef(345.0f, 55.0f, 0.0f);
  /* The current modelview matrix transforms the plane, so it is given in the sphere's own
     coordinates: it keeps x + 0.4y >= 10. */
  glClipPlane(GL_CLIP_PLANE0, plane);
  glEnable(GL_CLIP_PLANE0);
  glColor3f(0.8f, 0.8f, 0.8f);
  glutWireSphere(40.0, 16, 12);
  glDisable(GL_CLIP_PLANE0);
  glPopMatrix();

  glutSwapBuffers();
}

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(400, 300);
  glutCreateWindow("lines and points");
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
