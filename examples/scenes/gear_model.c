/*
 * A watertight gear.  Every edge that two faces share is drawn from the very
 * same two vertices by both: each vertex is computed by one function from a
 * radius, a step number around the gear and a side, and the steps wrap around
 * (step 4 * teeth is step 0), so no two faces can disagree by a rounding and
 * leave a crack for the background to show through.
 *
 * A tooth period is four steps of a quarter period each: rising from the
 * root to the tip, along the tip, falling back to the root, along the root
 * to the next tooth.  The face between the hole and the root circle is cut
 * into triangles that meet the tooth faces and the hole wall at their own
 * vertices, with no vertex in the middle of another face's edge.
 */
#include "gear_model.h"

#include <GL/gl.h>
#include <math.h>

#define PI_F 3.14159265f

typedef struct {
  float hole, root, tip, half;
  int steps; /* 4 * teeth */
  float quarter;
} Gear;

static float step_angle(const Gear *g, int step) { return (float)(step % g->steps) * g->quarter; }

static void point(const Gear *g, float radius, int step, float z) {
  const float a = step_angle(g, step);
  glVertex3f(radius * cosf(a), radius * sinf(a), z);
}

/* The radius of the outer wall at a step: steps 1 and 2 of a period lie on
   the tip circle, steps 0 and 3 on the root circle. */
static float outer_radius(const Gear *g, int step) {
  const int phase = step % 4;
  return phase == 1 || phase == 2 ? g->tip : g->root;
}

/* One flat side, counter-clockwise seen from its own normal.  The front
   (z > 0) runs the steps forward, the back runs them in the other sense. */
static void side(const Gear *g, int front) {
  const float z = front ? g->half : -g->half;
  glNormal3f(0.0f, 0.0f, front ? 1.0f : -1.0f);
  glBegin(GL_TRIANGLES);
  for (int k = 0; k < g->steps; k += 4) {
    /* the tooth: root, tip, tip, root at steps 0..3, as two triangles */
    const int tooth[4] = {k, k + 1, k + 2, k + 3};
    const float radius[4] = {g->root, g->tip, g->tip, g->root};
    const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < 2; t++) {
      for (int v = 0; v < 3; v++) {
        const int n = front ? order[t][v] : order[t][2 - v];
        point(g, radius[n], tooth[n], z);
      }
    }
    /* the ring below it: hole at steps 0 and 4, root at steps 0, 3 and 4 */
    const float ring_r[5] = {g->hole, g->root, g->root, g->root, g->hole};
    const int ring_s[5] = {k, k, k + 3, k + 4, k + 4};
    for (int t = 1; t < 4; t++) {
      const int fan[3] = {0, t, t + 1};
      for (int v = 0; v < 3; v++) {
        const int n = front ? fan[v] : fan[2 - v];
        point(g, ring_r[n], ring_s[n], z);
      }
    }
  }
  glEnd();
}

/* The outer wall, one flat quad per step with the normal of its plane. */
static void outer_wall(const Gear *g) {
  glBegin(GL_QUADS);
  for (int k = 0; k < g->steps; k++) {
    const float ra = outer_radius(g, k), rb = outer_radius(g, k + 1);
    const float a = step_angle(g, k), b = step_angle(g, k + 1);
    const float ax = ra * cosf(a), ay = ra * sinf(a), bx = rb * cosf(b), by = rb * sinf(b);
    const float nx = by - ay, ny = ax - bx, len = sqrtf(nx * nx + ny * ny);
    glNormal3f(nx / len, ny / len, 0.0f);
    point(g, ra, k, g->half);
    point(g, ra, k, -g->half);
    point(g, rb, k + 1, -g->half);
    point(g, rb, k + 1, g->half);
  }
  glEnd();
}

/* The wall of the hole, facing the axis, smooth: one chord per tooth period,
   the chords the ring triangles end on. */
static void hole_wall(const Gear *g) {
  glShadeModel(GL_SMOOTH);
  glBegin(GL_QUAD_STRIP);
  for (int k = 0; k <= g->steps; k += 4) {
    const float a = step_angle(g, k);
    glNormal3f(-cosf(a), -sinf(a), 0.0f);
    point(g, g->hole, k, -g->half);
    point(g, g->hole, k, g->half);
  }
  glEnd();
}

void gear_model(float hole, float root, float tip, float width, int teeth) {
  const Gear g = {hole, root, tip, width * 0.5f, 4 * teeth, 2.0f * PI_F / (float)(4 * teeth)};
  glShadeModel(GL_FLAT);
  side(&g, 1);
  side(&g, 0);
  outer_wall(&g);
  hole_wall(&g);
}
