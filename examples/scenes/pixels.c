/*
 * Pixel rectangles: one small image drawn at four raster positions with the
 * pixel zoom at 1, 2, 0.5 and stretched (3, 1.5).  (A negative zoom draws
 * nothing: blocks run from a column up to, not down to, their end.)
 */
#include "scenes.h"

#define IMG 24

static GLuint image[IMG * IMG];

static void pixels_setup(void) {
  for (int y = 0; y < IMG; y++) {
    for (int x = 0; x < IMG; x++) {
      const int ring = ((x - IMG / 2) * (x - IMG / 2) + (y - IMG / 2) * (y - IMG / 2)) / 24;
      const GLuint r = (GLuint)(x * 255 / (IMG - 1));
      const GLuint g = (GLuint)(y * 255 / (IMG - 1));
      const GLuint b = (ring & 1) ? 255u : 60u;
      image[y * IMG + x] = (r << 16) | (g << 8) | b;
    }
  }
}

static void pixels_draw(int frame) {
  (void)frame;
  glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  /* raster positions in clip space: the image lies just above each one */
  const float pos[4][2] = {{-0.9f, 0.3f}, {-0.4f, 0.3f}, {0.45f, 0.3f}, {-0.5f, -0.6f}};
  const float zoom[4][2] = {{1.0f, 1.0f}, {2.0f, 2.0f}, {0.5f, 0.5f}, {3.0f, 1.5f}};
  for (int k = 0; k < 4; k++) {
    glPixelZoom(zoom[k][0], zoom[k][1]);
    glRasterPos2f(pos[k][0], pos[k][1]);
    glDrawPixels(IMG, IMG, GL_RGB, GL_UNSIGNED_INT, image);
  }
  glPixelZoom(1.0f, 1.0f);
}

const Scene scene_pixels = {"pixels", "pixel rectangles with zoom 1, 2, 0.5, (3, 1.5)", 320, 240, pixels_setup,
                            pixels_draw, NULL};
