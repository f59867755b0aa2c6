/*
 * Classic lit: lit objects as GLUT-era programs draw them, under glOrtho.
 * A sphere made by subdividing an icosahedron, its flat facet normals taken
 * from cross products of the (small) facet edges and left to GL_NORMALIZE,
 * and a cube drawn with glDrawElements from vertex and normal arrays and
 * unsigned short indices.  One directional light, diffuse and ambient only
 * (no specular material), smooth shading, depth test, back faces culled.
 */
#include <GL/gl.h>
#include <math.h>

#include "scenes.h"

#define SUBDIVISIONS 2

static float aspect;

static void normalise(float v[3]) {
  const float d = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (d == 0.0f) return;
  v[0] /= d;
  v[1] /= d;
  v[2] /= d;
}

/* The normal of a facet: the cross product of two of its edges, as it comes. */
static void facet(const float a[3], const float b[3], const float c[3]) {
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  glNormal3f(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
  glVertex3fv(a);
  glVertex3fv(b);
  glVertex3fv(c);
}

static void subdivide(const float a[3], const float b[3], const float c[3], int depth) {
  if (depth == 0) {
    facet(a, b, c);
    return;
  }
  float ab[3], bc[3], ca[3];
  for (int k = 0; k < 3; k++) {
    ab[k] = (a[k] + b[k]) * 0.5f;
    bc[k] = (b[k] + c[k]) * 0.5f;
    ca[k] = (c[k] + a[k]) * 0.5f;
  }
  normalise(ab);
  normalise(bc);
  normalise(ca);
  subdivide(a, ab, ca, depth - 1);
  subdivide(b, bc, ab, depth - 1);
  subdivide(c, ca, bc, depth - 1);
  subdivide(ab, bc, ca, depth - 1);
}

/* The twelve corners of an icosahedron on the unit sphere and its twenty
   faces, counter-clockwise from outside. */
static void sphere(void) {
  const float x = 0.525731112f, z = 0.850650808f;
  static float v[12][3];
  const float corners[12][3] = {{-x, 0, z}, {x, 0, z},  {-x, 0, -z}, {x, 0, -z}, {0, z, x},  {0, z, -x},
                                {0, -z, x}, {0, -z, -x}, {z, x, 0},  {-z, x, 0}, {z, -x, 0}, {-z, -x, 0}};
  static const int faces[20][3] = {{1, 4, 0},  {4, 9, 0},  {4, 5, 9},  {8, 5, 4},  {1, 8, 4},
                                   {1, 10, 8}, {10, 3, 8}, {8, 3, 5},  {3, 2, 5},  {3, 7, 2},
                                   {3, 10, 7}, {10, 6, 7}, {6, 11, 7}, {6, 0, 11}, {6, 1, 0},
                                   {10, 1, 6}, {11, 0, 9}, {2, 11, 9}, {5, 2, 9},  {11, 2, 7}};
  for (int k = 0; k < 12; k++)
    for (int j = 0; j < 3; j++) v[k][j] = corners[k][j];
  glBegin(GL_TRIANGLES);
  for (int f = 0; f < 20; f++) subdivide(v[faces[f][0]], v[faces[f][1]], v[faces[f][2]], SUBDIVISIONS);
  glEnd();
}

/* Four corners per face, so that each face has its own normal. */
static float cube_vertices[24][3], cube_normals[24][3];
static GLushort cube_indices[36];

static void build_cube(void) {
  static const float n[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (int f = 0; f < 6; f++) {
    /* Two axes across the face, chosen so that u x w = n: counter-clockwise. */
    float u[3] = {n[f][1], n[f][2], n[f][0]};
    const float w[3] = {n[f][1] * u[2] - n[f][2] * u[1], n[f][2] * u[0] - n[f][0] * u[2],
                        n[f][0] * u[1] - n[f][1] * u[0]};
    static const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; k++) {
      for (int j = 0; j < 3; j++) {
        cube_vertices[f * 4 + k][j] = n[f][j] + su[k] * u[j] + sw[k] * w[j];
        cube_normals[f * 4 + k][j] = n[f][j];
      }
    }
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; k++) cube_indices[f * 6 + k] = (GLushort)(f * 4 + quad[k]);
  }
}

static void classic_lit_setup(int width, int height) {
  aspect = (float)width / (float)height;
  build_cube();
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat dim[4] = {0.15f, 0.15f, 0.15f, 1.0f};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_AMBIENT, dim);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glVertexPointer(3, GL_FLOAT, 0, cube_vertices);
  glNormalPointer(GL_FLOAT, 0, cube_normals);
}

static void material(float r, float g, float b) {
  const GLfloat colour[4] = {r, g, b, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
}

static void classic_lit_draw(int frame) {
  glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2.5 * aspect, 2.5 * aspect, -2.5, 2.5, -10.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat light[4] = {1.0f, 1.0f, 2.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, light);

  glPushMatrix();
  glTranslatef(-1.7f, 0.0f, 0.0f);
  glRotatef(3.0f * (float)frame, 0.0f, 1.0f, 0.0f);
  glScalef(1.4f, 1.4f, 1.4f);
  material(0.9f, 0.5f, 0.2f);
  sphere();
  glPopMatrix();

  glPushMatrix();
  glTranslatef(1.8f, 0.0f, 0.0f);
  glRotatef(2.0f * (float)frame + 30.0f, 1.0f, 1.0f, 0.0f);
  material(0.3f, 0.6f, 0.9f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, cube_indices);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glPopMatrix();
}

const BenchScene bench_classic_lit = {"classic_lit", "a classic program: lit sphere and element-array cube, glOrtho",
                                      classic_lit_setup, classic_lit_draw, NULL};
