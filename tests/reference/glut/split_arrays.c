/*
 * Client arrays and two viewports, as GLUT-era programs use them: the
 * vertices of a colour cube and of a floor are one interleaved array of
 * structs (positions as floats, colours as unsigned bytes, the struct's size
 * as the stride), drawn with glDrawElements.  The left half of the window
 * shows them in perspective; the right half, in a viewport that covers its
 * lower two thirds only, shows them from above with glOrtho.
 */
#include <GL/glut.h>
#include <stddef.h>

struct vertex {
  GLfloat position[3];
  GLubyte colour[3];
  GLubyte unused; /* pads the struct as such programs' structs were padded */
};

/* 0..7: the cube's corners; 8..16: a 3 x 3 grid of floor points. */
static struct vertex vertices[17];
/* The cube's six faces as quads, outward-facing, counter-clockwise. */
static const GLubyte cube_quads[24] = {0, 1, 3, 2, 4, 6, 7, 5, 0, 4, 5, 1, 2, 3, 7, 6, 0, 2, 6, 4, 1, 5, 7, 3};
/* The floor's four cells as two triangles each. */
static GLushort floor_triangles[24];
static int window_width, window_height;

static void build(void) {
  for (int k = 0; k < 8; k++) {
    struct vertex *v = &vertices[k];
    v->position[0] = (k & 4) ? 0.8f : -0.8f;
    v->position[1] = (k & 2) ? 0.8f : -0.8f;
    v->position[2] = (k & 1) ? 0.8f : -0.8f;
    v->colour[0] = (k & 4) ? 255 : 40;
    v->colour[1] = (k & 2) ? 230 : 30;
    v->colour[2] = (k & 1) ? 200 : 60;
  }
  for (int k = 0; k < 9; k++) {
    struct vertex *v = &vertices[8 + k];
    v->position[0] = -2.0f + 2.0f * (GLfloat)(k % 3);
    v->position[1] = -0.8f;
    v->position[2] = -2.0f + 2.0f * (GLfloat)(k / 3);
    v->colour[0] = (GLubyte)(60 + 40 * (k % 3));
    v->colour[1] = (GLubyte)(90 + 30 * (k / 3));
    v->colour[2] = 70;
  }
  int n = 0;
  for (int row = 0; row < 2; row++)
    for (int col = 0; col < 2; col++) {
      const GLushort a = (GLushort)(8 + 3 * row + col), b = (GLushort)(a + 1), c = (GLushort)(a + 3),
                     d = (GLushort)(a + 4);
      /* Seen from above (+y), counter-clockwise: a, c, d and a, d, b. */
      floor_triangles[n++] = a;
      floor_triangles[n++] = c;
      floor_triangles[n++] = d;
      floor_triangles[n++] = a;
      floor_triangles[n++] = d;
      floor_triangles[n++] = b;
    }
}

static void reshape(int width, int height) {
  window_width = width;
  window_height = height;
}

static void draw_scene(void) {
  glDrawElements(GL_TRIANGLES, 24, GL_UNSIGNED_SHORT, floor_triangles);
  glPushMatrix();
  glRotatef(35.0f, 0.0f, 1.0f, 0.0f);
  glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
  glDrawElements(GL_QUADS, 24, GL_UNSIGNED_BYTE, cube_quads);
  glPopMatrix();
}

static void display(void) {
  const int half = window_width / 2;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glViewport(0, 0, half, window_height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(50.0, (GLdouble)half / (GLdouble)window_height, 1.0, 20.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(2.5, 2.0, 4.5, 0.0, -0.3, 0.0, 0.0, 1.0, 0.0);
  draw_scene();

  const int low = window_height * 2 / 3;
  glViewport(half, 0, window_width - half, low);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const GLdouble aspect = (GLdouble)(window_width - half) / (GLdouble)low;
  glOrtho(-2.2 * aspect, 2.2 * aspect, -2.2, 2.2, -5.0, 5.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  draw_scene();

  glutSwapBuffers();
}

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(400, 300);
  glutCreateWindow("split arrays");

  build();
  glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(struct vertex), vertices[0].position);
  glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(struct vertex), vertices[0].colour);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
