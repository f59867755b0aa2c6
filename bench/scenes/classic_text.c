/*
 * Classic text: bitmap text as GLUT-era programs draw it.  One display list
 * per glyph holds a glBitmap that draws the glyph and moves the raster
 * position on; a string is drawn with glListBase and glCallLists over its
 * bytes.  The pixel store is set inside glPushClientAttrib/glPopClientAttrib
 * as a bitmap-font routine sets it; the 2D projection is glOrtho over the
 * frame in pixels, shifted by the classic 0.375 pixel.  Lines of digits in changing colours fill the frame over
 * a panel cleared with the scissor test (a box centred vertically, so that
 * rows counted from the top or from the bottom give the same box), and a
 * lit-free quad stands behind part of the text with the depth test on.
 */
#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

#include "scenes.h"

/* Digits 0 to 9 in a 5 x 7 cell, top row first, bit 4 the leftmost pixel. */
static const unsigned char digits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

/* The glyphs as bitmaps: bottom row first, leftmost pixel in the top bit. */
static unsigned char glyphs[10][7];
static GLuint font_base;
static int frame_width, frame_height;

static void build_font(void) {
  for (int d = 0; d < 10; d++)
    for (int r = 0; r < 7; r++) glyphs[d][6 - r] = (unsigned char)(digits[d][r] << 3);
  /* The glyph rows are single bytes: OpenGL reads them when each list is
     compiled, with the alignment set then. */
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  font_base = glGenLists(128);
  for (int d = 0; d < 10; d++) {
    glNewList(font_base + '0' + d, GL_COMPILE);
    glBitmap(5, 7, 0.0f, 0.0f, 7.0f, 0.0f, glyphs[d]);
    glEndList();
  }
  /* A space is one clear bit: a list holding a glBitmap without a bitmap
     does not move the raster position in every implementation. */
  static const unsigned char clear = 0;
  glNewList(font_base + ' ', GL_COMPILE);
  glBitmap(1, 1, 0.0f, 0.0f, 7.0f, 0.0f, &clear);
  glEndList();
}

static void text(int x, int y, const char *s) {
  glRasterPos2i(x, y);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glListBase(font_base);
  glCallLists((GLsizei)strlen(s), GL_BYTE, s);
  glPopClientAttrib();
}

static void classic_text_setup(int width, int height) {
  frame_width = width;
  frame_height = height;
  build_font();
}

static void classic_text_draw(int frame) {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const int box_h = frame_height / 2, box_y = (frame_height - box_h) / 2;
  glScissor(frame_width / 8, box_y, frame_width * 3 / 4, box_h);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0.15f, 0.2f, 0.35f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, frame_width, 0.0, frame_height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  /* The classic shift for exact 2D placement: integer positions land
     inside their pixels, away from the edges where renderers round apart. */
  glTranslatef(0.375f, 0.375f, 0.0f);

  /* A quad halfway back; text in front of it passes the depth test, text
     behind it does not. */
  glEnable(GL_DEPTH_TEST);
  glColor3f(0.5f, 0.1f, 0.1f);
  glRectf(frame_width * 0.55f, frame_height * 0.1f, frame_width * 0.9f, frame_height * 0.45f);

  char line[160];
  for (int row = 0; row * 12 + 16 < frame_height; row++) {
    int n = 0;
    for (int k = 0; n < (int)sizeof line - 12 && (n + 10) * 7 < frame_width - 16; k++)
      n += snprintf(line + n, sizeof line - (size_t)n, "%d ", (row * 7919 + k * 104729 + frame * 31) % 100000);
    glColor3f(0.4f + 0.6f * (float)(row % 3) / 2.0f, 0.5f + 0.5f * (float)(row % 2), 1.0f - 0.1f * (float)(row % 5));
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, row % 2 ? 0.5f : -0.5f);
    text(8, 8 + row * 12, line);
    glPopMatrix();
  }
  glDisable(GL_DEPTH_TEST);
}

static void classic_text_cleanup(void) { glDeleteLists(font_base, 128); }

const BenchScene bench_classic_text = {"classic_text", "a classic program: bitmap text from display lists",
                                       classic_text_setup, classic_text_draw, classic_text_cleanup};
