/*
 * Gears: three lit gears compiled into display lists, turning.  The model
 * (examples/scenes/gear_model.c, shared with the showcase scene) draws the
 * flat faces with flat shading and one normal per face, so that every vertex
 * of a face is lit alike and the two renderers' choices of the vertex that
 * colours a flat face cannot differ; the wall of the hole is smooth.  Depth
 * test and back-face culling are on.
 */
#include <GL/gl.h>

#include "gear_model.h"
#include "scenes.h"

static GLuint lists;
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
    const float radius = shape[g][1], tooth = shape[g][4];
    gear_model(shape[g][0], radius - tooth * 0.5f, radius + tooth * 0.5f, shape[g][2], (int)shape[g][3]);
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
