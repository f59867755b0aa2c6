/*
 * Every shape, one a frame, off screen.  A solid is drawn with back faces
 * culled and without: a closed solid wound counter-clockwise looks the same
 * both ways.  It is lit only by a light above and behind the viewer, so
 * normals pointing in light it from below.  A wire shape is drawn unlit.  The last frames draw text in every font; the
 * font metrics are checked against each other.
 */
#include <GL/glut.h>
#include <marbec/marbec.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Each display call works on one value of frame_number: values below SHAPES pick a table entry for
   check_shape, and the last two draw text. The picture is read back from Marbec's frame buffer
   into pixels and judged by pixel counts and by brightness, with no stored reference images. A
   failed check only adds to failures, so the later frames still run, and check_at_exit turns the
   total into the exit status. main sets the light and its zero ambient terms once, and draw_shape
   relies on them. */
enum { W = 96, H = 96 };

static void teapot_solid(void) { glutSolidTeapot(0.5); }
static void teapot_wire(void) { glutWireTeapot(0.5); }
static void sphere_solid(void) { glutSolidSphere(0.7, 16, 12); }
static void sphere_wire(void) { glutWireSphere(0.7, 16, 12); }
static void cone_solid(void) { glutSolidCone(0.6, 0.9, 16, 4); }
static void cone_wire(void) { glutWireCone(0.6, 0.9, 16, 4); }
static void cube_solid(void) { glutSolidCube(0.9); }
static void cube_wire(void) { glutWireCube(0.9); }
static void torus_solid(void) { glutSolidTorus(0.2, 0.5, 12, 24); }
static void torus_wire(void) { glutWireTorus(0.2, 0.5, 12, 24); }
/* The polyhedron calls take no size, so the scale brings them inside the -1 .. 1 view: a
   dodecahedron of radius 1.73 at 0.4 reaches about 0.69. The scale multiplies the current
   modelview matrix, and it does not build up from shape to shape because draw_shape loads the
   identity first. */
static void scaled(void (*shape)(void), float s) {
  glScalef(s, s, s);
  shape();
}
static void dodecahedron_solid(void) { scaled(glutSolidDodecahedron, 0.4f); }
static void dodecahedron_wire(void) { scaled(glutWireDodecahedron, 0.4f); }
static void octahedron_solid(void) { scaled(glutSolidOctahedron, 0.7f); }
static void octahedron_wire(void) { scaled(glutWireOctahedron, 0.7f); }
static void tetrahedron_solid(void) { scaled(glutSolidTetrahedron, 0.4f); }
static void tetrahedron_wire(void) { scaled(glutWireTetrahedron, 0.4f); }
static void icosahedron_solid(void) { scaled(glutSolidIcosahedron, 0.7f); }
static void icosahedron_wire(void) { scaled(glutWireIcosahedron, 0.7f); }

static const struct {
  const char *name;
  void (*draw)(void);
  int solid;
} shapes[] = {
    {"solid teapot", teapot_solid, 1},
    {"wire teapot", teapot_wire, 0},
    {"solid sphere", sphere_solid, 1},
    {"wire sphere", sphere_wire, 0},
    {"solid cone", cone_solid, 1},
    {"wire cone", cone_wire, 0},
    {"solid cube", cube_solid, 1},
    {"wire cube", cube_wire, 0},
    {"solid torus", torus_solid, 1},
    {"wire torus", torus_wire, 0},
    {"solid dodecahedron", dodecahedron_solid, 1},
    {"wire dodecahedron", dodecahedron_wire, 0},
    {"solid octahedron", octahedron_solid, 1},
    {"wire octahedron", octahedron_wire, 0},
    {"solid tetrahedron", tetrahedron_solid, 1},
    {"wire tetrahedron", tetrahedron_wire, 0},
    {"solid icosahedron", icosahedron_solid, 1},
    {"wire icosahedron", icosahedron_wire, 0},
};
/* The table has 18 entries, so FRAMES is 20 and MARBEC_GLUT_FRAMES must be 20 too. A new shape
   raises both without further edits here, but whoever runs the program must pass the new number. */
enum { SHAPES = sizeof shapes / sizeof shapes[0], FRAMES = SHAPES + 2 };

static int frame_number, failures, frames_checked;
static unsigned int pixels[W * H];

static void fail(const char *what) {
  fprintf(stderr, "frame %d: %s\n", frame_number, what);
  failures++;
}

/* The pixels that are not the black background; with `lit_from_above`,
   whether the upper half of the picture is brighter than the lower half. */
static int drawn_pixels(int *lit_from_above) {
  ZB_copyFrameBuffer(gl_ctx.zb, pixels, W * 4);
  int n = 0;
  double half[2] = {0, 0};
  for (int k = 0; k < W * H; k++) {
    if (!pixels[k]) continue;
    n++;
    /* The comparison gives index 0 for rows 0 .. 47 and 1 for rows 48 .. 95, row 0 being the top:
       k = 4607 is in row 47, k = 4608 in row 48. The middle byte, green, stands for brightness,
       which is enough for a white light on white material. */
    half[k / W >= H / 2] += (double)(pixels[k] >> 8 & 0xFFu);
  }
  if (lit_from_above) *lit_from_above = half[0] > half[1];
  return n;
}

static void draw_shape(int k, int cull) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -2, 2);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  /* A view that shows two faces of the tetrahedron and three of the cube. */
  glRotatef(10.0f, 1.0f, 0.0f, 0.0f);
  /* These rotations turn the shape but not the light, whose position was fixed in eye coordinates
     when main set it. */
  glRotatef(-20.0f, 0.0f, 1.0f, 0.0f);
  if (shapes[k].solid) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  if (cull) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  shapes[k].draw();
}

/* A closed solid wound counter-clockwise looks the same with its back faces
   culled: only pixels along its outline may differ. */
static void check_shape(int k) {
  static unsigned int unculled[W * H];
  int differing = 0;
  if (shapes[k].solid) {
    draw_shape(k, 0);
    ZB_copyFrameBuffer(gl_ctx.zb, unculled, W * 4);
  }
  /* The picture to be judged must be drawn last, since drawn_pixels reads whatever the frame
     buffer holds now. A solid is culled here, after its unculled copy was saved; a wire shape has
     solid = 0 and is drawn once, without culling. */
  draw_shape(k, shapes[k].solid);
  int lit_from_above;
  const int n = drawn_pixels(&lit_from_above);
  for (int p = 0; shapes[k].solid && p < W * H; p++) differing += pixels[p] != unculled[p];
  char what[128];
  /* The outline may differ by a twentieth of the drawn pixels, in integer division: 1000 drawn
     allow 50. For a wire shape the loop above does not run and the light is not looked at, so only
     the minimum of 40 pixels counts. */
  if (n < 40 || (shapes[k].solid && (!lit_from_above || differing > n / 20))) {
    snprintf(what, sizeof what, "%s: %d pixels drawn, %d differ when culled, %s lit from above", shapes[k].name, n,
             differing, lit_from_above ? "" : "not");
    fail(what);
  }
}

static void draw_text(int stroke) {
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, W, 0, H, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (stroke) {
    glTranslatef(2.0f, 60.0f, 0.0f);
    glScalef(0.1f, 0.1f, 0.1f);
    glutStrokeCharacter(GLUT_STROKE_MONO_ROMAN, 'H');
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    /* m[12] is the x translation of the column-major matrix. It starts at 2, and the advance of
       104.76 units at scale 0.1 adds 10.476, giving 12.476, inside 12.4 .. 12.5. The same movement
       puts the following 'g' to the right of the 'H'. */
    if (m[12] < 2.0f + 10.4f || m[12] > 2.0f + 10.5f) fail("a mono stroke character moves by 104.76 units");
    glutStrokeCharacter(GLUT_STROKE_ROMAN, 'g');
  } else {
    void *fonts[] = {GLUT_BITMAP_8_BY_13,        GLUT_BITMAP_9_BY_15,      GLUT_BITMAP_TIMES_ROMAN_10,
                     GLUT_BITMAP_TIMES_ROMAN_24, GLUT_BITMAP_HELVETICA_10, GLUT_BITMAP_HELVETICA_12,
                     GLUT_BITMAP_HELVETICA_18};
    for (int f = 0; f < 7; f++) {
      /* Baselines lie 13 pixels apart, from 4 up to 82 for the seventh font, so all start inside
         the 96 rows. */
      glRasterPos2i(2, 4 + 13 * f);
      glutBitmapCharacter(fonts[f], 'A');
      glutBitmapCharacter(fonts[f], 'g');
    }
  }
  if (drawn_pixels(NULL) < 20) fail(stroke ? "stroke text draws nothing" : "bitmap text draws nothing");
}

static void display(void) {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  if (frame_number < SHAPES) {
    check_shape(frame_number);
  } else {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_text(frame_number == SHAPES + 1);
  }
  frames_checked++;
  /* Counted up only after the checks, so that fail names the frame being tested. */
  frame_number++;
}

/* Compares widths with fixed numbers and with each other. The mono stroke rows show where rounding
   happens: one character of 104.76 gives 105, but three give 314.28 and so 314, not 3 * 105 = 315.
   A handle of the other font kind and a character outside the font must both measure 0. */
static void check_metrics(void) {
  const unsigned char text[] = "Hi!";
  const struct {
    const char *what;
    int got, want;
  } cases[] = {
      {"8 by 13 advance", glutBitmapWidth(GLUT_BITMAP_8_BY_13, 'i'), 8},
      {"9 by 15 advance", glutBitmapWidth(GLUT_BITMAP_9_BY_15, 'W'), 9},
      {"Times 24 is Times 10 doubled", glutBitmapWidth(GLUT_BITMAP_TIMES_ROMAN_24, 'W'),
       2 * glutBitmapWidth(GLUT_BITMAP_TIMES_ROMAN_10, 'W')},
      {"Helvetica 12 'i' narrower than 'W'",
       glutBitmapWidth(GLUT_BITMAP_HELVETICA_12, 'i') < glutBitmapWidth(GLUT_BITMAP_HELVETICA_12, 'W'), 1},
      {"bitmap length", glutBitmapLength(GLUT_BITMAP_HELVETICA_18, text),
       glutBitmapWidth(GLUT_BITMAP_HELVETICA_18, 'H') + glutBitmapWidth(GLUT_BITMAP_HELVETICA_18, 'i') +
           glutBitmapWidth(GLUT_BITMAP_HELVETICA_18, '!')},
      {"mono stroke width", glutStrokeWidth(GLUT_STROKE_MONO_ROMAN, 'i'), 105},
      {"mono stroke length", glutStrokeLength(GLUT_STROKE_MONO_ROMAN, text), 314},
      {"roman 'i' narrower than 'W'", glutStrokeWidth(GLUT_STROKE_ROMAN, 'i') < glutStrokeWidth(GLUT_STROKE_ROMAN, 'W'),
       1},
      {"not a font", glutBitmapWidth(GLUT_STROKE_ROMAN, 'A') + glutStrokeWidth(GLUT_BITMAP_8_BY_13, 'A'), 0},
      {"out of range", glutBitmapWidth(GLUT_BITMAP_8_BY_13, 256) + glutStrokeWidth(GLUT_STROKE_ROMAN, -1), 0},
  };
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
    if (cases[k].got != cases[k].want) {
      fprintf(stderr, "%s: %d, not %d\n", cases[k].what, cases[k].got, cases[k].want);
      failures++;
    }
  }
}

/* Runs while the process is already exiting, so a failure has to use _Exit to replace the status;
   calling exit again from a handler is undefined. */
static void check_at_exit(void) {
  if (frames_checked != FRAMES) {
    fprintf(stderr, "%d frames displayed, not %d\n", frames_checked, FRAMES);
    _Exit(1);
  }
  if (failures) _Exit(1);
  puts("glut shapes: ok");
}

int main(int argc, char **argv) {
  static const GLfloat above_viewer[] = {0.0f, 1.0f, 1.0f, 0.0f};
  static const GLfloat none[] = {0.0f, 0.0f, 0.0f, 1.0f};
  const char *frames = getenv("MARBEC_GLUT_FRAMES");
  if (!getenv("MARBEC_GLUT_OFFSCREEN") || !frames || atoi(frames) != FRAMES) {
    fprintf(stderr, "run with MARBEC_GLUT_OFFSCREEN=1 MARBEC_GLUT_FRAMES=%d\n", FRAMES);
    return 1;
  }
  glutInit(&argc, argv);
  glutInitWindowSize(W, H);
  glutInitDisplayMode(GLUT_RGB | GLUT_DEPTH);
  glutCreateWindow("shapes");
  check_metrics();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHT0);
  /* The default scene ambient is not zero and would brighten faces turned away from the light.
     With it off, such faces come out black and drawn_pixels takes them for background. */
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glLightfv(GL_LIGHT0, GL_AMBIENT, none);
  /* Must come before any rotation: the position is transformed by the modelview matrix of this
     moment, still the identity. The last component, 0, makes it a direction. */
  glLightfv(GL_LIGHT0, GL_POSITION, above_viewer);
  glColor3f(1.0f, 1.0f, 1.0f);
  glutDisplayFunc(display);
  /* Registered after the early return above, which would otherwise be reported as missing frames. */
  atexit(check_at_exit);
  glutMainLoop();
  return 1;
}
