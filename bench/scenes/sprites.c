/*
 * Sprites: 600 textured quads of a soft round 64 x 64 RGBA image, blended
 * with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) over a lit, depth-tested
 * sphere field, depth-tested but not writing depth, drawn back to front.
 * Smoke, sparks and interface overlays are drawn so.  The sprites need
 * source alpha and the alpha factors, so Marbec draws this scene as meant
 * only under OpenGL's conventions (MARBEC_CONVENTIONS=opengl).
 */
#include <GL/gl.h>
#include <math.h>

#include "scenes.h"

#define SPRITES 600
#define SPRITE_SIZE 64
#define GRID 6

static GLuint sprite_texture;
static float aspect, sprite[SPRITES][4]; /* x, y, z, size */
static float sprite_colour[SPRITES][4];

static void sprite_image(void) {
  static unsigned char rgba[SPRITE_SIZE * SPRITE_SIZE * 4];
  for (int y = 0; y < SPRITE_SIZE; y++) {
    for (int x = 0; x < SPRITE_SIZE; x++) {
      /* Takes texel centres to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984, so the spot is
         symmetrical. */
      const float dx = ((float)x + 0.5f) / (SPRITE_SIZE / 2) - 1.0f, dy = ((float)y + 0.5f) / (SPRITE_SIZE / 2) - 1.0f;
      float a = 1.0f - sqrtf(dx * dx + dy * dy);
      /* Without this limit the squared alpha below would rise again in the corners, where the
         distance from the centre exceeds 1. */
      if (a < 0.0f) a = 0.0f;
      unsigned char *p = &rgba[(y * SPRITE_SIZE + x) * 4];
      p[0] = 255;
      p[1] = (unsigned char)(200.0f + 55.0f * a);
      p[2] = (unsigned char)(120.0f + 135.0f * a);
      p[3] = (unsigned char)(255.0f * a * a);
    }
  }
  glGenTextures(1, &sprite_texture);
  glBindTexture(GL_TEXTURE_2D, sprite_texture);
  /* Only level 0 is uploaded, and the default minifying filter would need mipmaps. */
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SPRITE_SIZE, SPRITE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

static void sprites_setup(int width, int height) {
  static const GLfloat light[4] = {-1.0f, 2.0f, 3.0f, 0.0f};
  /* The fixed seed makes the sprites the same on each run. A sprite takes seven numbers in a set
     order, so adding or moving a call changes the sprites that follow. */
  unsigned seed = 777u;
  aspect = (float)width / (float)height;
  for (int k = 0; k < SPRITES; k++) {
    /* Back to front: z grows with k. */
    sprite[k][0] = 5.0f * bench_random(&seed) - 2.5f;
    sprite[k][1] = 3.6f * bench_random(&seed) - 1.8f;
    /* Runs from -9 at k = 0 to -3.01 at k = 599. */
    sprite[k][2] = -9.0f + 6.0f * (float)k / SPRITES;
    sprite[k][3] = 0.15f + 0.35f * bench_random(&seed);
    for (int c = 0; c < 3; c++) sprite_colour[k][c] = 0.4f + 0.6f * bench_random(&seed);
    sprite_colour[k][3] = 0.5f + 0.5f * bench_random(&seed);
  }
  sprite_image();
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  /* Lets the glColor3f call before each ball set its material. */
  glEnable(GL_COLOR_MATERIAL);
  /* Texel alpha is multiplied by the sprite's own alpha of 0.5 to 1, which sets how dense the
     sprite looks. */
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

/* A lit ball of quads, latitude by longitude. */
static void ball(float radius) {
  /* Each strip joins two latitudes, from -90 to 90 degrees overall. The slices loop runs once past
     the end to return to the first meridian and close the ball; the normals are the unit
     directions from its centre. */
  const int stacks = 12, slices = 18;
  for (int i = 0; i < stacks; i++) {
    const float a0 = 3.14159265f * ((float)i / stacks - 0.5f), a1 = 3.14159265f * ((float)(i + 1) / stacks - 0.5f);
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= slices; j++) {
      const float b = 6.2831853f * (float)j / slices;
      glNormal3f(cosf(a1) * cosf(b), cosf(a1) * sinf(b), sinf(a1));
      glVertex3f(radius * cosf(a1) * cosf(b), radius * cosf(a1) * sinf(b), radius * sinf(a1));
      glNormal3f(cosf(a0) * cosf(b), cosf(a0) * sinf(b), sinf(a0));
      glVertex3f(radius * cosf(a0) * cosf(b), radius * cosf(a0) * sinf(b), radius * sinf(a0));
    }
    glEnd();
  }
}

static void sprites_draw(int frame) {
  const float turn = 0.02f * (float)frame;
  bench_begin_flat_frame();
  /* bench_begin_flat_frame leaves the model-view stack current with both matrices at identity, so
     the projection must be selected before the perspective is multiplied in. */
  glMatrixMode(GL_PROJECTION);
  bench_perspective(50.0f, aspect, 1.0f, 20.0f);
  glMatrixMode(GL_MODELVIEW);

  glEnable(GL_LIGHTING);
  for (int i = 0; i < GRID; i++) {
    for (int j = 0; j < GRID; j++) {
      glPushMatrix();
      /* The balls span z from -8 to -3.5, within the sprites' range, so some sprites pass behind
         them and others in front. */
      glTranslatef(-2.5f + (float)i, -1.5f + 0.6f * (float)j, -8.0f + 0.9f * (float)j);
      glColor3f(0.3f + 0.12f * (float)i, 0.5f, 0.9f - 0.12f * (float)j);
      ball(0.35f);
      glPopMatrix();
    }
  }
  /* The sprites send no normals and take their colour straight from glColor4fv. */
  glDisable(GL_LIGHTING);

  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  /* Sprites are still tested against the balls' depth but leave none of their own. */
  glDepthMask(GL_FALSE);
  glBegin(GL_QUADS);
  /* Blending depends on order, and nothing is sorted here: the loop relies on sprites_setup having
     placed them far to near. The sway changes only x, so that order holds in every frame. */
  for (int k = 0; k < SPRITES; k++) {
    const float x = sprite[k][0] + 0.3f * sinf(turn + (float)k), y = sprite[k][1], z = sprite[k][2], s = sprite[k][3];
    glColor4fv(sprite_colour[k]);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x - s, y - s, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + s, y - s, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + s, y + s, z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x - s, y + s, z);
  }
  glEnd();
  /* glClear obeys the depth mask, so leaving it off would keep this frame's depth into the next.
     Blending and texturing are turned off as well, because the next frame starts with the plain
     balls. */
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}

static void sprites_cleanup(void) { glDeleteTextures(1, &sprite_texture); }

const BenchScene bench_sprites = {"sprites", "600 alpha-blended textured sprites over lit balls", sprites_setup,
                                  sprites_draw, sprites_cleanup};
