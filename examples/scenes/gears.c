/*
 * Three meshing gears: lit, compiled into display lists, built from quad
 * strips, with back faces culled and the depth test on.
 */
#include <math.h>

#include "scenes.h"

#define PI_F 3.14159265f

static GLuint gear_lists;

/* One gear: a ring of `teeth` teeth between radius `root` and `tip`, with a
   hole of radius `hole`, `depth` thick, centred on the z axis. */
static void build_gear(float hole, float root, float tip, float depth, int teeth) {
  const float half = depth * 0.5f;
  const float step = 2.0f * PI_F / (float)teeth;
  const float q = step / 4.0f; /* a tooth: rise, top, fall, gap, each a quarter */

  glShadeModel(GL_FLAT);
  for (int side = 0; side < 2; side++) {
    const float z = side ? -half : half;
    glNormal3f(0, 0, side ? -1.0f : 1.0f);
    /* the flat ring between the hole and the root circle */
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= teeth; i++) {
      const float a = (float)i * step;
      if (side) {
        glVertex3f(root * cosf(a), root * sinf(a), z);
        glVertex3f(hole * cosf(a), hole * sinf(a), z);
      } else {
        glVertex3f(hole * cosf(a), hole * sinf(a), z);
        glVertex3f(root * cosf(a), root * sinf(a), z);
      }
    }
    glEnd();
    /* the faces of the teeth */
    glBegin(GL_QUADS);
    for (int i = 0; i < teeth; i++) {
      const float a = (float)i * step;
      const float xs[4] = {cosf(a), cosf(a + q), cosf(a + 2 * q), cosf(a + 3 * q)};
      const float ys[4] = {sinf(a), sinf(a + q), sinf(a + 2 * q), sinf(a + 3 * q)};
      if (side) {
        glVertex3f(root * xs[0], root * ys[0], z);
        glVertex3f(root * xs[3], root * ys[3], z);
        glVertex3f(tip * xs[2], tip * ys[2], z);
        glVertex3f(tip * xs[1], tip * ys[1], z);
      } else {
        glVertex3f(root * xs[0], root * ys[0], z);
        glVertex3f(tip * xs[1], tip * ys[1], z);
        glVertex3f(tip * xs[2], tip * ys[2], z);
        glVertex3f(root * xs[3], root * ys[3], z);
      }
    }
    glEnd();
  }

  /* the outer wall: around every tooth and gap */
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= teeth * 4; i++) {
    const float a = (float)i * q;
    const int phase = i % 4;
    const float r = (phase == 1 || phase == 2) ? tip : root;
    float nx = cosf(a), ny = sinf(a);
    if (phase == 0 || phase == 2) {
      /* flanks face sideways; tilt the normal toward the direction of travel */
      const float t = phase == 0 ? -0.7f : 0.7f;
      nx = cosf(a) - t * sinf(a) * 0.5f;
      ny = sinf(a) + t * cosf(a) * 0.5f;
    }
    glNormal3f(nx, ny, 0);
    glVertex3f(r * cosf(a), r * sinf(a), half);
    glVertex3f(r * cosf(a), r * sinf(a), -half);
  }
  glEnd();

  /* the wall of the hole, facing the axis */
  glShadeModel(GL_SMOOTH);
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= teeth; i++) {
    const float a = (float)i * step;
    glNormal3f(-cosf(a), -sinf(a), 0);
    glVertex3f(hole * cosf(a), hole * sinf(a), -half);
    glVertex3f(hole * cosf(a), hole * sinf(a), half);
  }
  glEnd();
}

static void gears_setup(void) {
  static const float light_pos[4] = {5.0f, 5.0f, 10.0f, 0.0f};
  static const float colours[3][4] = {{0.8f, 0.1f, 0.0f, 1.0f}, {0.0f, 0.8f, 0.2f, 1.0f}, {0.2f, 0.2f, 1.0f, 1.0f}};

  gear_lists = glGenLists(3);
  const float shapes[3][5] = {{1.0f, 4.0f, 5.0f, 1.0f, 20}, {0.5f, 2.0f, 3.0f, 2.0f, 10}, {1.3f, 2.0f, 3.0f, 0.5f, 10}};
  for (int g = 0; g < 3; g++) {
    glNewList(gear_lists + (GLuint)g, GL_COMPILE);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colours[g]);
    build_gear(shapes[g][0], shapes[g][1], shapes[g][2], shapes[g][3], (int)shapes[g][4]);
    glEndList();
  }

  glLightfv(GL_LIGHT0, GL_POSITION, light_pos);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
}

static void gears_draw(int frame) {
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  const float aspect = (float)vp[2] / (float)vp[3];
  const float angle = 2.0f * (float)frame;

  glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-aspect, aspect, -1.0, 1.0, 5.0, 60.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -40.0f);
  glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(30.0f, 0.0f, 1.0f, 0.0f);

  const float placement[3][3] = {{-3.0f, -2.0f, 1.0f}, {3.1f, -2.0f, -2.0f}, {-3.1f, 4.2f, -2.0f}};
  const float phase[3] = {0.0f, -9.0f, -25.0f};
  for (int g = 0; g < 3; g++) {
    glPushMatrix();
    glTranslatef(placement[g][0], placement[g][1], 0.0f);
    glRotatef(placement[g][2] * angle + phase[g], 0.0f, 0.0f, 1.0f);
    glCallList(gear_lists + (GLuint)g);
    glPopMatrix();
  }
}

static void gears_cleanup(void) { glDeleteLists(gear_lists, 3); }

const Scene scene_gears = {"gears", "three lit gears in display lists", 320, 240, gears_setup, gears_draw, gears_cleanup};
