/*
 * Bitmap text over a lit scene: every text size from 1 to 16, and the
 * Latin-1 characters of the built-in font.
 */
#include <stdio.h>

#include "scenes.h"

/* Identity matrices make the coordinates clip space, so the quad from -1 to 1 fills the viewport. */
static void backdrop(void) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_QUADS);
  glColor3f(0.05f, 0.1f, 0.3f);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glColor3f(0.3f, 0.1f, 0.2f);
  glVertex2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
}

static void text_draw(int frame) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  backdrop();

  /* one glyph at every size, in two rows */
  int x = 4, y = 4;
  for (int size = 1; size <= GL_MAX_TEXT_SIZE; size++) {
    /* Sizes 1 to 11 end at x = 4 + 8 * 66 + 22 = 554; size 12 would run past the 640 pixel width,
       so it opens the second row. */
    if (size == 12) {
      x = 4;
      y = 100;
    }
    /* Size 1 shows A and size 16 shows P; the second element terminates the string. */
    char label[2] = {(char)('A' + size - 1), 0};
    glTextSize(size);
    glDrawText((const GLubyte *)label, x, y, 0x00FFE080u);
    x += 8 * size + 2;
  }

  glTextSize(GL_TEXT_SIZE8x8);
  glDrawText((const GLubyte *)"Printable ASCII:", 4, 240, 0x00FFFFFFu);
  char line[97];
  /* Codes 32 to 126 fill indexes 0 to 94, leaving index 95 for the terminator. */
  for (int c = 32; c < 127; c++) line[c - 32] = (char)c;
  line[95] = 0;
  glDrawText((const GLubyte *)line, 4, 252, 0x00A0FFA0u);

  glDrawText((const GLubyte *)"Latin-1 (size 2):", 4, 272, 0x00FFFFFFu);
  glTextSize(GL_TEXT_SIZE16x16);
  unsigned char latin[3][33];
  for (int row = 0; row < 3; row++) {
    /* The rows start at 160, 192 and 224, ending at 255; unsigned char holds these codes without a
       sign. */
    for (int k = 0; k < 32; k++) latin[row][k] = (unsigned char)(160 + 32 * row + k);
    latin[row][32] = 0;
    glDrawText(latin[row], 4, 288 + 18 * row, 0x0080D0FFu);
  }

  char status[64];
  snprintf(status, sizeof status, "frame %d\nline two, after a line feed", frame);
  glTextSize(GL_TEXT_SIZE8x8);
  glDrawText((const GLubyte *)status, 4, 360, 0x00FFFF00u);
}

const Scene scene_text = {"text", "bitmap text at every size, Latin-1", 640, 400, NULL, text_draw, NULL};
