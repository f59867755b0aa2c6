/*
 * Pixel rectangles and bitmap text, as GLUT-era programs draw them: over a
 * smooth-shaded background, an RGB image is placed with glRasterPos and
 * glDrawPixels, a caption is drawn with glBitmap, and the image is read back
 * with glReadPixels, checked against what was drawn, and drawn again
 * beside itself from what was read.  The projection is glOrtho over the
 * window in pixels, y up; the images sit on whole window coordinates and the
 * text is drawn under the classic shift of 0.375 pixel.  The window is
 * single-buffered and the display ends with glFlush.
 */
#include <GL/glut.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { IMAGE_W = 61, IMAGE_H = 45 };

/* Rows of three bytes a pixel; 61 pixels make rows that no alignment
   above one fits. */
static GLubyte image[IMAGE_H][IMAGE_W][3];
static GLubyte readback[IMAGE_H][IMAGE_W][3];
static int window_width, window_height;

/* "GLUT 37" in a 5 x 7 cell, top row first, bit 4 the leftmost pixel. */
static const unsigned char letters[7][7] = {
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
};
/* The same glyphs as bitmaps: bottom row first, leftmost pixel in the top
   bit of the byte. */
static GLubyte glyphs[7][7];

static void build(void) {
  for (int y = 0; y < IMAGE_H; y++)
    for (int x = 0; x < IMAGE_W; x++) {
      const int check = ((x / 8) + (y / 8)) & 1;
      image[y][x][0] = (GLubyte)(x * 4);
      image[y][x][1] = (GLubyte)(check ? 220 : y * 5);
      image[y][x][2] = (GLubyte)(255 - x * 3);
    }
  for (int g = 0; g < 7; g++)
    for (int r = 0; r < 7; r++) glyphs[g][6 - r] = (GLubyte)(letters[g][r] << 3);
}

static void reshape(int width, int height) {
  window_width = width;
  window_height = height;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

/* Each glyph at twice its size: every bitmap row and column doubled. */
static void caption(int x, int y) {
  static GLubyte big[7][14][2];
  memset(big, 0, sizeof big);
  for (int g = 0; g < 7; g++)
    for (int r = 0; r < 14; r++)
      for (int c = 0; c < 10; c++)
        if (glyphs[g][r / 2] & (0x80 >> (c / 2))) big[g][r][c / 8] |= (GLubyte)(0x80 >> (c % 8));
  glPushMatrix();
  glTranslatef(0.375f, 0.375f, 0.0f);
  glRasterPos2i(x, y);
  glPopMatrix();
  for (int g = 0; g < 7; g++) glBitmap(10, 14, 0.0f, 0.0f, 14.0f, 0.0f, &big[g][0][0]);
}

static void display(void) {
  const int image_x = 60, image_y = 70;
  glClear(GL_COLOR_BUFFER_BIT);

  /* Colours linear in x and y, so every split of the quad shades alike. */
  glBegin(GL_QUADS);
  glColor3f(0.1f, 0.15f, 0.4f);
  glVertex2i(0, 0);
  glColor3f(0.6f, 0.15f, 0.4f);
  glVertex2i(window_width, 0);
  glColor3f(0.6f, 0.55f, 0.7f);
  glVertex2i(window_width, window_height);
  glColor3f(0.1f, 0.55f, 0.7f);
  glVertex2i(0, window_height);
  glEnd();

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glRasterPos2i(image_x, image_y);
  glDrawPixels(IMAGE_W, IMAGE_H, GL_RGB, GL_UNSIGNED_BYTE, image);

  glReadPixels(image_x, image_y, IMAGE_W, IMAGE_H, GL_RGB, GL_UNSIGNED_BYTE, readback);
  if (memcmp(image, readback, sizeof image) != 0) {
    fprintf(stderr, "pixels_text: the image read back differs from the image drawn\n");
    exit(1);
  }
  glRasterPos2i(image_x + IMAGE_W + 20, image_y + 30);
  glDrawPixels(IMAGE_W, IMAGE_H, GL_RGB, GL_UNSIGNED_BYTE, readback);

  glColor3f(1.0f, 0.95f, 0.3f);
  caption(image_x, image_y + IMAGE_H + 40);
  glColor3f(0.0f, 0.0f, 0.0f);
  caption(image_x + 2, window_height - 40);

  glFlush();
}

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
  glutInitWindowSize(400, 300);
  glutCreateWindow("pixels and text");

  build();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glShadeModel(GL_SMOOTH);

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutMainLoop();
  return 0;
}
