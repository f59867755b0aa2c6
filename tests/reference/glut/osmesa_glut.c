/*
 * Just enough GLUT over OSMesa to run the reference programs off screen the
 * way marbec-glut runs them: the frame is the window's size (width rounded
 * down to a multiple of four), with a 16-bit depth buffer and an 8-bit
 * stencil buffer; glutMainLoop calls the reshape callback once (or sets the
 * viewport over the frame), then the display callback once, writes the frame
 * to MARBEC_GLUT_OUTPUT (default frame.ppm) as a binary PPM, top row first,
 * and exits with status 0.
 */
#include <GL/glut.h>
#include <GL/osmesa.h>
#include <stdio.h>
#include <stdlib.h>

static int window_width = 300, window_height = 300;
static OSMesaContext context;
static unsigned char *buffer;
static void (*display_callback)(void);
static void (*reshape_callback)(int, int);

static void fail(const char *what) {
  fprintf(stderr, "osmesa-glut: %s\n", what);
  exit(1);
}

void glutInit(int *argcp, char **argv) {
  (void)argcp;
  (void)argv;
}

void glutInitDisplayMode(unsigned int mode) { (void)mode; }

void glutInitWindowSize(int width, int height) {
  window_width = width & ~3;
  if (window_width < 4) window_width = 4;
  window_height = height < 1 ? 1 : height;
}

int glutCreateWindow(const char *title) {
  (void)title;
  if (context) fail("one window only");
  buffer = calloc((size_t)window_width * (size_t)window_height, 4);
  context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 8, 0, NULL);
  if (!buffer || !context || !OSMesaMakeCurrent(context, buffer, GL_UNSIGNED_BYTE, window_width, window_height))
    fail("cannot make the context");
  /* Marbec does not dither; with 8-bit channels it would change nothing,
     but the state should not differ. */
  glDisable(GL_DITHER);
  return 1;
}

void glutDisplayFunc(void (*func)(void)) { display_callback = func; }
void glutReshapeFunc(void (*func)(int, int)) { reshape_callback = func; }
void glutSwapBuffers(void) { glFlush(); }

/* OSMesa's rows run from the bottom (its default y-up layout); the file's
   from the top. */
static void write_frame(const char *path) {
  FILE *f = fopen(path, "wb");
  if (!f) fail("cannot open the output file");
  fprintf(f, "P6\n%d %d\n255\n", window_width, window_height);
  for (int row = window_height - 1; row >= 0; row--) {
    const unsigned char *p = buffer + (size_t)row * (size_t)window_width * 4;
    for (int x = 0; x < window_width; x++, p += 4) fwrite(p, 1, 3, f);
  }
  if (fclose(f) != 0) fail("cannot write the output file");
}

void glutMainLoop(void) {
  if (!context || !display_callback) fail("glutMainLoop needs a window and a display callback");
  if (reshape_callback)
    reshape_callback(window_width, window_height);
  else
    glViewport(0, 0, window_width, window_height);
  display_callback();
  glFinish();
  const char *path = getenv("MARBEC_GLUT_OUTPUT");
  write_frame(path && *path ? path : "frame.ppm");
  OSMesaDestroyContext(context);
  free(buffer);
  exit(0);
}
