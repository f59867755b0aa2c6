/*
 * Vertex arrays and buffer objects: a smooth-shaded wavy grid drawn from
 * interleaved client arrays, and a second copy drawn from buffer objects
 * bound as arrays.
 */
#include <math.h>

#include "scenes.h"

/* Cells along each side; the grid has N + 1 = 25 points a side, 625 in all. */
#define N 24

/* per vertex: x, y, z, then r, g, b: interleaved with a stride of 3 floats */
static float mesh[(N + 1) * (N + 1) * 6];
/* The same data as mesh, split into two tightly packed arrays to be copied into the buffer
   objects. */
static float positions[(N + 1) * (N + 1) * 3];
static float colours[(N + 1) * (N + 1) * 3];
static GLuint buffers[2];

/* Recomputes the grid for a frame. u and v run from -1 to 1 and the height h stays within 0.15 of
   zero, so green stays between 0.2 and 0.8. The middle point, i = j = 12, is vertex 312 and starts
   at mesh[1872]. */
static void fill_mesh(int frame) {
  for (int j = 0; j <= N; j++) {
    for (int i = 0; i <= N; i++) {
      const float u = (float)i / N * 2.0f - 1.0f, v = (float)j / N * 2.0f - 1.0f;
      const float h = 0.15f * sinf(4.0f * u + 0.3f * (float)frame) * cosf(3.0f * v);
      float *p = mesh + 6 * (j * (N + 1) + i);
      p[0] = u;
      p[1] = v;
      p[2] = h;
      p[3] = 0.5f + 0.5f * u;
      p[4] = 0.5f + 2.0f * h;
      p[5] = 0.5f - 0.5f * v;
      for (int k = 0; k < 3; k++) {
        positions[3 * (j * (N + 1) + i) + k] = p[k];
        colours[3 * (j * (N + 1) + i) + k] = p[3 + k];
      }
    }
  }
}

/* Draws one strip per row of cells from whichever arrays are set at the time. Upper and lower
   points alternate, so the first strip takes 25, 0, 26, 1 and so on: 50 vertices, 48 triangles. */
static void draw_grid(void) {
  for (int j = 0; j < N; j++) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i <= N; i++) {
      glArrayElement((j + 1) * (N + 1) + i);
      glArrayElement(j * (N + 1) + i);
    }
    glEnd();
  }
}

static void arrays_setup(void) { glGenBuffers(2, buffers); }

static void arrays_draw(int frame) {
  fill_mesh(frame);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  scene_perspective(50.0f, 320.0f / 240.0f, 1.0f, 20.0f);
  glMatrixMode(GL_MODELVIEW);

  /* left: client arrays, interleaved */
  glLoadIdentity();
  glTranslatef(-1.1f, 0.0f, -4.0f);
  glRotatef(-55.0f, 1.0f, 0.0f, 0.0f);
  /* The stride counts the floats skipped between two elements, here the other attribute's three.
     Standard OpenGL would want 24, the distance in bytes from one vertex to the next. */
  glVertexPointer(3, GL_FLOAT, 3, mesh);
  glColorPointer(3, GL_FLOAT, 3, mesh + 3);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  draw_grid();

  /* right: the same grid from two buffer objects */
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  /* fill_mesh changes the arrays every frame, so both buffers are filled again before each draw. */
  glBufferData(GL_ARRAY_BUFFER, (GLsizei)sizeof positions, positions, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ARRAY_BUFFER, (GLsizei)sizeof colours, colours, GL_STATIC_DRAW);
  /* The client states enabled for the left grid stay on, so only the source of the data changes
     here. */
  glBindBufferAsArray(GL_VERTEX_ARRAY, buffers[0], GL_FLOAT, 3, 0);
  glBindBufferAsArray(GL_COLOR_ARRAY, buffers[1], GL_FLOAT, 3, 0);
  glLoadIdentity();
  glTranslatef(1.1f, 0.0f, -4.0f);
  glRotatef(-55.0f, 1.0f, 0.0f, 0.0f);
  /* The rotation given last acts first: the grid turns 30 degrees in its own plane and is then
     tilted like the left one. */
  glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
  glDrawArrays(GL_POINTS, 0, 0);
  draw_grid();

  /* Buffer 0 detaches both arrays, so they no longer name buffers that arrays_cleanup deletes. */
  glBindBufferAsArray(GL_VERTEX_ARRAY, 0, GL_FLOAT, 3, 0);
  glBindBufferAsArray(GL_COLOR_ARRAY, 0, GL_FLOAT, 3, 0);
  glDisable(GL_DEPTH_TEST);
}

static void arrays_cleanup(void) { glDeleteBuffers(2, buffers); }

const Scene scene_arrays = {"arrays", "vertex arrays and buffer objects", 320, 240, arrays_setup, arrays_draw,
                            arrays_cleanup};
