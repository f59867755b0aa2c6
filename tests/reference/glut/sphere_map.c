/*
 * Texture coordinate generation as GLUT 3.7-era programs used it: a teapot
 * and a torus reflecting a generated environment image through
 * GL_SPHERE_MAP, and a floor striped by GL_OBJECT_LINEAR planes, modulated
 * by the lit colour.
 */
#include <GL/glut.h>

/* Draws two shapes that mirror a computed picture, standing over a striped floor. The images are
   built and uploaded once at start-up, and display switches between them through the two texture
   names. No texture coordinates are given by display: the GL generates s and t, first from
   reflections and then from planes, with generation left enabled between the two and only its mode
   changed. Reshape owns the projection, while display rebuilds the view on each draw. */
#define ENV_SIZE 64

static GLuint names[2];

static void textures(void) {
  static GLubyte env[ENV_SIZE * ENV_SIZE * 3], stripes[16 * 3];
  int x, y;
  for (y = 0; y < ENV_SIZE; y++) {
    for (x = 0; x < ENV_SIZE; x++) {
      GLubyte *p = &env[(y * ENV_SIZE + x) * 3];
      /* A sky above a horizon, with a grid to show the mapping. */
      const int grid = (x % 8 == 0) || (y % 8 == 0);
      /* Off the grid lines the values stay within a byte: red climbs from 62 in row 1 to 122 in
         row 31, then falls from 167 in row 33 to 137 in row 63. */
      p[0] = (GLubyte)(grid ? 250 : (y < ENV_SIZE / 2 ? 60 + 2 * y : 200 - y));
      p[1] = (GLubyte)(grid ? 240 : (y < ENV_SIZE / 2 ? 90 + 2 * y : 120));
      p[2] = (GLubyte)(grid ? 80 : (y < ENV_SIZE / 2 ? 180 : 60 + x));
    }
  }
  for (x = 0; x < 16; x++) {
    stripes[x * 3] = (GLubyte)(x < 8 ? 230 : 40);
    stripes[x * 3 + 1] = (GLubyte)(x < 8 ? 200 : 60);
    stripes[x * 3 + 2] = (GLubyte)(x < 8 ? 150 : 160);
  }
  glGenTextures(2, names);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, names[0]);
  /* Only level 0 is uploaded, so the minifying filter must be one without mipmaps; the default
     would leave the texture incomplete and unused. */
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, ENV_SIZE, ENV_SIZE, 0, GL_RGB, GL_UNSIGNED_BYTE, env);
  glBindTexture(GL_TEXTURE_2D, names[1]);
  /* Nearest filtering keeps the stripe edges hard instead of blending the two colours. */
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 16, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, stripes);
}

static void reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(40.0, (GLdouble)width / (GLdouble)height, 1.0, 20.0);
  glMatrixMode(GL_MODELVIEW);
}

static void display(void) {
  const GLfloat light_position[4] = {-3.0f, 4.0f, 5.0f, 1.0f};
  /* s = 0.5x + 0.25z, so the floor's front edge at z = 3 runs from -1.25 to 2.75: four light and
     dark pairs under the default repeat wrapping. The z term slants the stripes. */
  const GLfloat s_plane[4] = {0.5f, 0.0f, 0.25f, 0.0f};
  const GLfloat t_plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(0.0, 1.5, 7.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);
  glEnable(GL_TEXTURE_2D);

  /* Reflections through the sphere map. */
  glBindTexture(GL_TEXTURE_2D, names[0]);
  /* Sphere mapping works from the normal and view direction in eye space, so the image slides over
     a shape as it turns rather than sticking to it. */
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glPushMatrix();
  glTranslatef(-1.2f, 0.3f, 0.0f);
  glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
  glutSolidTeapot(1.0);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(1.6f, 0.3f, -0.5f);
  glRotatef(60.0f, 1.0f, 0.0f, 0.0f);
  glutSolidTorus(0.3, 0.8, 16, 32);
  glPopMatrix();

  /* Stripes across the floor from an object-linear s; t stays 0. */
  glBindTexture(GL_TEXTURE_2D, names[1]);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGenfv(GL_S, GL_OBJECT_PLANE, s_plane);
  glTexGenfv(GL_T, GL_OBJECT_PLANE, t_plane);
  /* The current normal persists, so without this the floor would be lit with whatever normal was
     left by the shapes before it. */
  glNormal3f(0.0f, 1.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex3f(-4.0f, -1.2f, 3.0f);
  glVertex3f(4.0f, -1.2f, 3.0f);
  glVertex3f(4.0f, -1.2f, -5.0f);
  glVertex3f(-4.0f, -1.2f, -5.0f);
  glEnd();
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_TEXTURE_2D);
  glutSwapBuffers();
}

int main(int argc, char **argv) {
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(400, 300);
  glutCreateWindow("sphere map");
  glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  /* Texture calls need a current context, so this must follow glutCreateWindow, and it must
     precede the first display, which binds the names. */
  textures();
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
