/*
 * The post-process hook: a smooth-shaded scene, then a pass over every pixel
 * that darkens the corners (a vignette) and every other row (scanlines).
 */
#include "scenes.h"

/* Set by postprocess_draw before glPostProcess, because the callback receives coordinates but no
   frame size. */
static int frame_w, frame_h;

static GLuint vignette(GLint x, GLint y, GLuint pixel, GLuint depth) {
  (void)depth;
  /* Doubling the coordinates measures from the centre without needing half pixels. */
  const int dx = 2 * x - frame_w, dy = 2 * y - frame_h;
  const long d2 = (long)dx * dx + (long)dy * dy;
  const long max2 = (long)frame_w * frame_w + (long)frame_h * frame_h;
  /* At the centre d2 is 0 and keep is 256, full brightness. At pixel (0, 0) d2 equals max2, so
     keep is 56. */
  int keep = 256 - (int)(200 * d2 / max2); /* in 1/256 */
  /* Odd rows keep three quarters: 256 becomes 192. */
  if (y & 1) keep = keep * 3 / 4;
  /* Multiplication binds tighter than the shift, so a red of 255 with keep 56 gives 14280 >> 8 =
     55. */
  const GLuint r = ((pixel >> 16) & 0xFF) * (GLuint)keep >> 8;
  const GLuint g = ((pixel >> 8) & 0xFF) * (GLuint)keep >> 8;
  const GLuint b = (pixel & 0xFF) * (GLuint)keep >> 8;
  return (r << 16) | (g << 8) | b;
}

static void postprocess_draw(int frame) {
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  frame_w = vp[2];
  frame_h = vp[3];
  glClearColor(0.9f, 0.9f, 0.8f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(10.0f * (float)frame, 0.0f, 0.0f, 1.0f);
  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 0.2f, 0.2f);
  glVertex2f(0.0f, 0.8f);
  glColor3f(0.2f, 1.0f, 0.2f);
  glVertex2f(-0.7f, -0.6f);
  glColor3f(0.2f, 0.2f, 1.0f);
  glVertex2f(0.7f, -0.6f);
  glEnd();
  glPostProcess(vignette);
}

const Scene scene_postprocess = {"postprocess", "post-process pass: vignette and scanlines", 320, 240, NULL,
                                 postprocess_draw, NULL};
