/*
 * Gears: three lit gears compiled into display lists, turning.  The flat
 * faces are drawn with flat shading and one normal per face, so that every
 * vertex of a face is lit alike and the two renderers' choices of the vertex
 * that colours a flat face cannot differ; the wall of the hole is smooth.
 * Depth test and back-face culling are on.
 */
#include <GL/gl.h>
#include <math.h>

#include "scenes.h"

#define PI_F 3.14159265f

static GLuint lists;

static void ring_point(float radius, float angle, float z) {
  glVertex3f(radius * cosf(angle), radius * sinf(angle), z);
}

/* One wall quad from angle a at radius ra to angle b at radius rb, facing
   outwards, with the normal of its plane. */
static void wall_quad(float ra, float a, float rb, float b, float half) {
  const float ax = ra * cosf(a), ay = ra * sinf(a), bx = rb * cosf(b), by = rb * sinf(b);
  const float nx = by - ay, ny = ax - bx, len = sqrtf(nx * nx + ny * ny);
  glNormal3f(nx / len, ny / len, 0.0f);
  glVertex3f(ax, ay, half);
  glVertex3f(ax, ay, -half);
  glVertex3f(bx, by, -half);
  glVertex3f(bx, by, half);
}

/* A gear of `teeth` teeth around the z axis: a hole of radius `hole`, teeth
   between root and tip radius, `width` thick.  Each tooth is a quarter turn
   of a tooth period rising, one at the tip, one falling, one in the gap. */
static void gear(float hole, float radius, float width, int teeth, float tooth) {
  const float root = radius - tooth * 0.5f, tip = radius + tooth * 0.5f, half = width * 0.5f;
  const float period = 2.0f * PI_F / (float)teeth, q = period * 0.25f;

  glShadeModel(GL_FLAT);
  for (int side = 0; side < 2; side++) {
    const float z = side ? -half : half;
    glNormal3f(0.0f, 0.0f, side ? -1.0f : 1.0f);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= teeth; i++) {
      const float a = (float)i * period;
      ring_point(side ? root : hole, a, z);
      ring_point(side ? hole : root, a, z);
    }
    glEnd();
    glBegin(GL_QUADS);
    for (int i = 0; i < teeth; i++) {
      const float a = (float)i * period;
      if (side) {
        ring_point(root, a, z);
        ring_point(root, a + 3 * q, z);
        ring_point(tip, a + 2 * q, z);
        ring_point(tip, a + q, z);
      } else {
        ring_point(root, a, z);
        ring_point(tip, a + q, z);
        ring_point(tip, a + 2 * q, z);
        ring_point(root, a + 3 * q, z);
      }
    }
    glEnd();
  }

  glBegin(GL_QUADS);
  for (int i = 0; i < teeth; i++) {
    const float a = (float)i * period;
    wall_quad(root, a, tip, a + q, half);
    wall_quad(tip, a + q, tip, a + 2 * q, half);
    wall_quad(tip, a + 2 * q, root, a + 3 * q, half);
    wall_quad(root, a + 3 * q, root, a + period, half);
  }
  glEnd();

  glShadeModel(GL_SMOOTH);
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= teeth; i++) {
    const float a = (float)i * period;
    glNormal3f(-cosf(a), -sinf(a), 0.0f);
    ring_point(hole, a, -half);
    ring_point(hole, a, half);
  }
  glEnd();
}

static float aspect;

static void gears_setup(int width, int height) {
  static const GLfloat light[4] = {5.0f, 5.0f, 10.0f, 0.0f};
  static const GLfloat colour[3][4] = {{0.8f, 0.1f, 0.0f, 1.0f}, {0.0f, 0.8f, 0.2f, 1.0f}, {0.2f, 0.2f, 1.0f, 1.0f}};
  static const float shape[3][5] = {
      {1.0f, 4.0f, 1.0f, 20, 0.7f}, {0.5f, 2.0f, 2.0f, 10, 0.7f}, {1.3f, 2.0f, 0.5f, 10, 0.7f}};
  aspect = (float)width / (float)height;

  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);

  lists = glGenLists(3);
  for (int g = 0; g < 3; g++) {
    glNewList(lists + (GLuint)g, GL_COMPILE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour[g]);
    gear(shape[g][0], shape[g][1], shape[g][2], (int)shape[g][3], shape[g][4]);
    glEndList();
  }
}

static void gears_draw(int frame) {
  static const float place[3][4] = {
      {-3.0f, -2.0f, 1.0f, 0.0f}, {3.1f, -2.0f, -2.0f, -9.0f}, {-3.1f, 4.2f, -2.0f, -25.0f}};
  const float angle = 2.0f * (float)frame;

  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-aspect, aspect, -1.0, 1.0, 5.0, 60.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -40.0f);
  glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
  for (int g = 0; g < 3; g++) {
    glPushMatrix();
    glTranslatef(place[g][0], place[g][1], 0.0f);
    glRotatef(place[g][2] * angle + place[g][3], 0.0f, 0.0f, 1.0f);
    glCallList(lists + (GLuint)g);
    glPopMatrix();
  }
}

static void gears_cleanup(void) { glDeleteLists(lists, 3); }

const BenchScene bench_gears = {"gears", "three lit gears in display lists", gears_setup, gears_draw, gears_cleanup};
