/*
 * Three meshing gears: lit, compiled into display lists, with back faces
 * culled and the depth test on.  The model is gear_model.c, shared with the
 * benchmark scene.
 */
#include "gear_model.h"
#include "scenes.h"

/* First of three consecutive list names. gears_setup obtains them, gears_draw calls base + g, and
   gears_cleanup must release the same three. */
static GLuint gear_lists;

static void gears_setup(void) {
  static const float light_pos[4] = {5.0f, 5.0f, 10.0f, 0.0f};
  static const float colours[3][4] = {{0.8f, 0.1f, 0.0f, 1.0f}, {0.0f, 0.8f, 0.2f, 1.0f}, {0.2f, 0.2f, 1.0f, 1.0f}};

  gear_lists = glGenLists(3);
  /* Columns follow gear_model's parameters: hole, root, tip, width, teeth. The tooth count sits in
     a float array, hence the cast back to int. */
  const float shapes[3][5] = {{1.0f, 4.0f, 5.0f, 1.0f, 20}, {0.5f, 2.0f, 3.0f, 2.0f, 10}, {1.3f, 2.0f, 3.0f, 0.5f, 10}};
  for (int g = 0; g < 3; g++) {
    glNewList(gear_lists + (GLuint)g, GL_COMPILE);
    /* Recorded inside the list, so each glCallList sets its own colour before drawing. */
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colours[g]);
    gear_model(shapes[g][0], shapes[g][1], shapes[g][2], shapes[g][3], (int)shapes[g][4]);
    glEndList();
  }

  /* The position is transformed by the modelview matrix current here, before gears_draw loads its
     view, so turning the scene leaves the light alone. A w of 0 makes it directional. */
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

  /* Third column is the turning rate. Teeth must pass at equal speed: 20 teeth at 1 match 10 teeth
     at -2. */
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
