/*
 * Textures as a GLUT 3.7-era program stores and filters them: a checker
 * floor in perspective with a hand-made mipmap chain under
 * GL_LINEAR_MIPMAP_LINEAR, a small RGB image magnified bilinearly and
 * clamped, a luminance texture modulating a smooth colour ramp, an RGBA
 * texture in GL_DECAL over a flat colour, and a luminance-alpha texture in
 * GL_BLEND with an environment colour.
 */
#include <GL/glut.h>

#define FLOOR_SIZE 64

static GLuint names[5];

static void floor_levels(void) {
  static GLubyte level[FLOOR_SIZE * FLOOR_SIZE * 3];
  int size, k = 0;
  for (size = FLOOR_SIZE; size >= 1; size /= 2, k++) {
    int x, y;
    for (y = 0; y < size; y++) {
      for (x = 0; x < size; x++) {
        GLubyte *p = &level[(y * size + x) * 3];
        /* Each level its own tint, so the level choice shows. */
        const int on = size >= 8 ? (((x * 8 / size) ^ (y * 8 / size)) & 1) : 0;
        p[0] = (GLubyte)(on ? 240 : 30 + 25 * k);
        p[1] = (GLubyte)(on ? 230 : 40 + 10 * k);
        p[2] = (GLubyte)(on ? 200 : 90);
      }
    }
    glTexImage2D(GL_TEXTURE_2D, k, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, level);
  }
}

static void textures(void) {
  static GLubyte small[4 * 4 * 3];
  static GLubyte luminance[16 * 16], rgba[16 * 16 * 4], lum_alpha[8 * 8 * 2];
  const GLfloat env_colour[4] = {0.2f, 0.9f, 0.4f, 1.0f};
  int x, y, k;
  for (y = 0; y < 16; y++) {
    for (x = 0; x < 16; x++) {
      GLubyte *p = &rgba[(y * 16 + x) * 4];
      luminance[y * 16 + x] = (GLubyte)(x * 16 + y);
      p[0] = (GLubyte)(x * 16);
      p[1] = (GLubyte)(y * 16);
      p[2] = 160;
      p[3] = (GLubyte)(((x / 4 + y / 4) & 1) ? 255 : 60);
    }
  }
  for (k = 0; k < 16; k++) {
    /* Sixteen distinct colours, so every texel boundary shows. */
    small[k * 3] = (GLubyte)((k & 3) * 85);
    small[k * 3 + 1] = (GLubyte)((k >> 2) * 85);
    small[k * 3 + 2] = (GLubyte)(255 - k * 16);
  }
  for (y = 0; y < 8; y++) {
    for (x = 0; x < 8; x++) {
      lum_alpha[(y * 8 + x) * 2] = (GLubyte)(x * 32);
      lum_alpha[(y * 8 + x) * 2 + 1] = (GLubyte)(y * 32);
    }
  }
  glGenTextures(5, names);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  glBindTexture(GL_TEXTURE_2D, names[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  floor_levels();

  glBindTexture(GL_TEXTURE_2D, names[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, small);

  glBindTexture(GL_TEXTURE_2D, names[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, 16, 16, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, luminance);

  glBindTexture(GL_TEXTURE_2D, names[3]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);

  glBindTexture(GL_TEXTURE_2D, names[4]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, 8, 8, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, lum_alpha);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, env_colour);
}

static void reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(50.0, (GLdouble)width / (GLdouble)height, 0.5, 60.0);
  glMatrixMode(GL_MODELVIEW);
}

static void quad(GLfloat x, GLfloat y, GLfloat size, GLfloat repeat) {
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(x, y, -4.0f);
  glTexCoord2f(repeat, 0.0f);
  glVertex3f(x + size, y, -4.0f);
  glTexCoord2f(repeat, repeat);
  glVertex3f(x + size, y + size, -4.0f);
  glTexCoord2f(0.0f, repeat);
  glVertex3f(x, y + size, -4.0f);
  glEnd();
}

static void display(void) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  /* The floor, far into the distance: every level of the chain is met. */
  glBindTexture(GL_TEXTURE_2D, names[0]);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-6.0f, -1.5f, -1.0f);
  glTexCoord2f(12.0f, 0.0f);
  glVertex3f(6.0f, -1.5f, -1.0f);
  glTexCoord2f(12.0f, 40.0f);
  glVertex3f(6.0f, -1.5f, -50.0f);
  glTexCoord2f(0.0f, 40.0f);
  glVertex3f(-6.0f, -1.5f, -50.0f);
  glEnd();

  /* A 4 x 4 image over a large quad, its coordinates running past the edge. */
  glBindTexture(GL_TEXTURE_2D, names[1]);
  glBegin(GL_QUADS);
  glTexCoord2f(-0.25f, -0.25f);
  glVertex3f(-2.3f, 0.3f, -4.0f);
  glTexCoord2f(1.25f, -0.25f);
  glVertex3f(-1.3f, 0.3f, -4.0f);
  glTexCoord2f(1.25f, 1.25f);
  glVertex3f(-1.3f, 1.3f, -4.0f);
  glTexCoord2f(-0.25f, 1.25f);
  glVertex3f(-2.3f, 1.3f, -4.0f);
  glEnd();

  /* Luminance modulating a colour ramp. */
  glBindTexture(GL_TEXTURE_2D, names[2]);
  glBegin(GL_QUADS);
  glColor3f(1.0f, 0.3f, 0.3f);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-1.1f, 0.3f, -4.0f);
  glColor3f(0.3f, 1.0f, 0.3f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(-0.1f, 0.3f, -4.0f);
  glColor3f(0.3f, 0.3f, 1.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(-0.1f, 1.3f, -4.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(-1.1f, 1.3f, -4.0f);
  glEnd();

  /* RGBA in decal over a flat colour, and luminance-alpha in blend. */
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glBindTexture(GL_TEXTURE_2D, names[3]);
  glColor3f(0.9f, 0.1f, 0.1f);
  quad(0.1f, 0.3f, 1.0f, 1.0f);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, names[4]);
  glColor3f(0.8f, 0.2f, 0.7f);
  quad(1.3f, 0.3f, 1.0f, 2.0f);
  glDisable(GL_TEXTURE_2D);

  glutSwapBuffers();
}

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(400, 300);
  glutCreateWindow("texture filters");
  glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  textures();
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
