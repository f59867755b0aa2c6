/*
 * Blending: three discs added over a dark ground (where they overlap the
 * colours sum toward white), and a band that subtracts from the scene.
 */
#include <math.h>

#include "scenes.h"

static void disc(float cx, float cy, float r, float red, float green, float blue) {
  glColor3f(red, green, blue);
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(cx, cy);
  /* The 49th rim point repeats the first angle, which closes the fan into 48 triangles. */
  for (int k = 0; k <= 48; k++) {
    const float a = (float)k * 6.2831853f / 48.0f;
    glVertex2f(cx + r * cosf(a), cy + r * sinf(a));
  }
  glEnd();
}

static void blend_draw(int frame) {
  glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  /* 0.75 is 240 / 320, which keeps the discs round: a radius of 0.5 is 60 pixels both ways. */
  glScalef(0.75f, 1.0f, 1.0f);

  glEnable(GL_BLEND);
  /* Source and destination are added unscaled. Where all three discs meet, each channel reaches
     0.1 + 0.8 + 0.1 + 0.1 = 1.1 and is clamped to 1. */
  glBlendFunc(GL_ONE, GL_ONE);
  glBlendEquation(GL_FUNC_ADD);
  const float wobble = 0.05f * sinf((float)frame * 0.3f);
  disc(-0.3f + wobble, 0.2f, 0.5f, 0.8f, 0.1f, 0.1f);
  disc(0.3f, 0.2f - wobble, 0.5f, 0.1f, 0.8f, 0.1f);
  disc(0.0f, -0.3f, 0.5f, 0.1f, 0.1f, 0.8f);

  /* Destination minus source: on the bare ground red and green drop to 0 and blue stays at 0.1. */
  glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
  glColor3f(0.5f, 0.3f, 0.0f);
  glRectf(-1.3f, -0.95f, 1.3f, -0.75f);
  /* Source minus destination: white over the ground gives 0.9. */
  glBlendEquation(GL_FUNC_SUBTRACT);
  glColor3f(1.0f, 1.0f, 1.0f);
  glRectf(-1.3f, 0.75f, 1.3f, 0.95f);
  glBlendEquation(GL_FUNC_ADD);
  glDisable(GL_BLEND);
}

const Scene scene_blend = {"blend", "additive and subtractive blending", 320, 240, NULL, blend_draw, NULL};
