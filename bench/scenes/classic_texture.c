/*
 * Classic texture: textures uploaded as GLUT-era programs upload them.  An
 * RGBA image (internal format GL_RGBA, alpha varying, which this library
 * drops and the other renderer keeps but never uses here: no blending, no
 * alpha test) and a 64 x 64 luminance image with an odd-width row layout read
 * through GL_UNPACK_ALIGNMENT 1, on quads in perspective (glFrustum), nearest
 * texels modulated by white.
 */
#include <GL/gl.h>
#include <stdlib.h>

#include "scenes.h"

static GLuint textures[2];
static float aspect;

/* Rows of 64 luminance bytes plus 3 bytes of padding that must not be read
   as texels: the row length covers them. */
#define LUM_ROW 67

static void upload_rgba(GLuint name) {
  unsigned char *rgba = malloc(256 * 256 * 4);
  unsigned char *rgb = malloc(256 * 256 * 3);
  if (!rgba || !rgb) {
    free(rgba);
    free(rgb);
    return;
  }
  bench_texture_image(rgb, 2);
  for (int k = 0; k < 256 * 256; k++) {
    rgba[k * 4 + 0] = rgb[k * 3 + 0];
    rgba[k * 4 + 1] = rgb[k * 3 + 1];
    rgba[k * 4 + 2] = rgb[k * 3 + 2];
    rgba[k * 4 + 3] = (unsigned char)(k & 0xFF);
  }
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  free(rgba);
  free(rgb);
}

static void upload_luminance(GLuint name) {
  static unsigned char lum[64 * LUM_ROW];
  for (int y = 0; y < 64; y++) {
    for (int x = 0; x < LUM_ROW; x++) {
      const int check = ((x >> 3) + (y >> 3)) & 1;
      lum[y * LUM_ROW + x] = (unsigned char)(x < 64 ? (check ? 200 : 40) + (y & 7) * 4 : 255);
    }
  }
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, LUM_ROW);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, lum);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

static void classic_texture_setup(int width, int height) {
  aspect = (float)width / (float)height;
  glGenTextures(2, textures);
  upload_rgba(textures[0]);
  upload_luminance(textures[1]);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
}

static void quad(void) {
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-1.0f, -1.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(1.0f, -1.0f, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(1.0f, 1.0f, 0.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(-1.0f, 1.0f, 0.0f);
  glEnd();
}

static void classic_texture_draw(int frame) {
  glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.5 * aspect, 0.5 * aspect, -0.5, 0.5, 1.0, 30.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f);
  glColor3f(1.0f, 1.0f, 1.0f);

  glPushMatrix();
  glTranslatef(-1.15f, 0.0f, 0.0f);
  glRotatef(20.0f + 7.0f * (float)frame, 0.0f, 1.0f, 0.0f);
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  quad();
  glPopMatrix();

  glPushMatrix();
  glTranslatef(1.15f, 0.0f, 0.0f);
  glRotatef(-20.0f - 5.0f * (float)frame, 0.0f, 1.0f, 0.0f);
  glRotatef(10.0f, 1.0f, 0.0f, 0.0f);
  glBindTexture(GL_TEXTURE_2D, textures[1]);
  quad();
  glPopMatrix();
}

static void classic_texture_cleanup(void) { glDeleteTextures(2, textures); }

const BenchScene bench_classic_texture = {"classic_texture", "a classic program: RGBA and luminance uploads",
                                          classic_texture_setup, classic_texture_draw, classic_texture_cleanup};
