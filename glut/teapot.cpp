// The teapot: the classic bicubic Bezier patch data, evaluated here into
// quad strips with a normal at every vertex (evaluators are not used).
//
// The data describes a quarter of the rim, body and lid and half of the
// handle and spout, with z up; the other quarters are their mirror images in
// the x = 0 and y = 0 planes.  A flat bottom closes the body at its lowest
// ring.  The teapot of size s is the data turned so that z points along +y,
// lowered by 1.5 and scaled by s / 2.
#include <array>
#include <cmath>

#include "internal.h"

namespace {

struct Point {
  double x, y, z;
};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point operator*(Point a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Point cross(Point a, Point b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(Point a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// clang-format off
constexpr Point points[118] = {
    {0.2, 0, 2.7}, {0.2, -0.112, 2.7}, {0.112, -0.2, 2.7}, {0, -0.2, 2.7},
    {1.3375, 0, 2.53125}, {1.3375, -0.749, 2.53125}, {0.749, -1.3375, 2.53125}, {0, -1.3375, 2.53125},
    {1.4375, 0, 2.53125}, {1.4375, -0.805, 2.53125}, {0.805, -1.4375, 2.53125}, {0, -1.4375, 2.53125},
    {1.5, 0, 2.4}, {1.5, -0.84, 2.4}, {0.84, -1.5, 2.4}, {0, -1.5, 2.4},
    {1.75, 0, 1.875}, {1.75, -0.98, 1.875}, {0.98, -1.75, 1.875}, {0, -1.75, 1.875},
    {2, 0, 1.35}, {2, -1.12, 1.35}, {1.12, -2, 1.35}, {0, -2, 1.35},
    {2, 0, 0.9}, {2, -1.12, 0.9}, {1.12, -2, 0.9}, {0, -2, 0.9},
    {-2, 0, 0.9}, {2, 0, 0.45}, {2, -1.12, 0.45}, {1.12, -2, 0.45},
    {0, -2, 0.45}, {1.5, 0, 0.225}, {1.5, -0.84, 0.225}, {0.84, -1.5, 0.225},
    {0, -1.5, 0.225}, {1.5, 0, 0.15}, {1.5, -0.84, 0.15}, {0.84, -1.5, 0.15},
    {0, -1.5, 0.15}, {-1.6, 0, 2.025}, {-1.6, -0.3, 2.025}, {-1.5, -0.3, 2.25},
    {-1.5, 0, 2.25}, {-2.3, 0, 2.025}, {-2.3, -0.3, 2.025}, {-2.5, -0.3, 2.25},
    {-2.5, 0, 2.25}, {-2.7, 0, 2.025}, {-2.7, -0.3, 2.025}, {-3, -0.3, 2.25},
    {-3, 0, 2.25}, {-2.7, 0, 1.8}, {-2.7, -0.3, 1.8}, {-3, -0.3, 1.8},
    {-3, 0, 1.8}, {-2.7, 0, 1.575}, {-2.7, -0.3, 1.575}, {-3, -0.3, 1.35},
    {-3, 0, 1.35}, {-2.5, 0, 1.125}, {-2.5, -0.3, 1.125}, {-2.65, -0.3, 0.9375},
    {-2.65, 0, 0.9375}, {-2, -0.3, 0.9}, {-1.9, -0.3, 0.6}, {-1.9, 0, 0.6},
    {1.7, 0, 1.425}, {1.7, -0.66, 1.425}, {1.7, -0.66, 0.6}, {1.7, 0, 0.6},
    {2.6, 0, 1.425}, {2.6, -0.66, 1.425}, {3.1, -0.66, 0.825}, {3.1, 0, 0.825},
    {2.3, 0, 2.1}, {2.3, -0.25, 2.1}, {2.4, -0.25, 2.025}, {2.4, 0, 2.025},
    {2.7, 0, 2.4}, {2.7, -0.25, 2.4}, {3.3, -0.25, 2.4}, {3.3, 0, 2.4},
    {2.8, 0, 2.475}, {2.8, -0.25, 2.475}, {3.525, -0.25, 2.49375}, {3.525, 0, 2.49375},
    {2.9, 0, 2.475}, {2.9, -0.15, 2.475}, {3.45, -0.15, 2.5125}, {3.45, 0, 2.5125},
    {2.8, 0, 2.4}, {2.8, -0.15, 2.4}, {3.2, -0.15, 2.4}, {3.2, 0, 2.4},
    {0, 0, 3.15}, {0.8, 0, 3.15}, {0.8, -0.45, 3.15}, {0.45, -0.8, 3.15},
    {0, -0.8, 3.15}, {0, 0, 2.85}, {1.4, 0, 2.4}, {1.4, -0.784, 2.4},
    {0.784, -1.4, 2.4}, {0, -1.4, 2.4}, {0.4, 0, 2.55}, {0.4, -0.224, 2.55},
    {0.224, -0.4, 2.55}, {0, -0.4, 2.55}, {1.3, 0, 2.55}, {1.3, -0.728, 2.55},
    {0.728, -1.3, 2.55}, {0, -1.3, 2.55}, {1.3, 0, 2.4}, {1.3, -0.728, 2.4},
    {0.728, -1.3, 2.4}, {0, -1.3, 2.4},
};

// Index -1 marks the bottom, whose control points are made from the body's
// lowest ring (points 37 to 40).
struct PatchRef {
  int index[16];
  bool quarter;  // mirrored into four quarters; otherwise into two halves
};

constexpr PatchRef patches[] = {
    {{102, 103, 104, 105, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, true},          // rim
    {{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}, true},        // upper body
    {{24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}, true},        // lower body
    {{96, 96, 96, 96, 97, 98, 99, 100, 101, 101, 101, 101, 0, 1, 2, 3}, true},       // knob
    {{0, 1, 2, 3, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117}, true},  // lid
    {{-1}, true},                                                                    // bottom
    {{41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56}, false},       // handle
    {{53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 28, 65, 66, 67}, false},
    {{68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83}, false},       // spout
    {{80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95}, false},
};
// clang-format on

using Patch = std::array<Point, 16>;  // row-major: u along rows, v along columns

Patch control_points(const PatchRef &ref, double sx, double sy) {
  Patch p;
  for (int k = 0; k < 16; k++) {
    Point c;
    if (ref.index[0] < 0) {
      // The bottom: from the lowest ring (u = 0) straight in to the centre.
      const Point ring = points[37 + k % 4];
      c = ring * (1.0 - (k / 4) / 3.0);
      c.z = ring.z;
    } else {
      c = points[ref.index[k]];
    }
    p[static_cast<size_t>(k)] = {c.x * sx, c.y * sy, c.z};
  }
  return p;
}

void bernstein(double t, double b[4], double d[4]) {
  const double s = 1 - t;
  b[0] = s * s * s;
  b[1] = 3 * t * s * s;
  b[2] = 3 * t * t * s;
  b[3] = t * t * t;
  d[0] = -3 * s * s;
  d[1] = 3 * s * s - 6 * t * s;
  d[2] = 6 * t * s - 3 * t * t;
  d[3] = 3 * t * t;
}

// The point at (u, v) and the cross product of its two tangents.
Point evaluate(const Patch &p, double u, double v, Point *tangents) {
  double bu[4], du[4], bv[4], dv[4];
  bernstein(u, bu, du);
  bernstein(v, bv, dv);
  Point at{0, 0, 0}, tu{0, 0, 0}, tv{0, 0, 0};
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      const Point c = p[static_cast<size_t>(4 * i + j)];
      at = at + c * (bu[i] * bv[j]);
      tu = tu + c * (du[i] * bv[j]);
      tv = tv + c * (bu[i] * dv[j]);
    }
  }
  *tangents = cross(tu, tv);
  return at;
}

constexpr int steps = 10;

struct Grid {
  Point at[steps + 1][steps + 1];
  Point normal[steps + 1][steps + 1];
};

// Where a row of control points collapses (the knob's tip) the tangents'
// product vanishes; the normal is taken a little way inside the patch.
void tessellate(const Patch &p, double sign, double scale, Grid *g) {
  for (int i = 0; i <= steps; i++) {
    for (int j = 0; j <= steps; j++) {
      const double u = static_cast<double>(i) / steps, v = static_cast<double>(j) / steps;
      Point n;
      const Point at = evaluate(p, u, v, &n);
      if (length(n) < 1e-9) evaluate(p, u + (u < 0.5 ? 1e-3 : -1e-3), v + (v < 0.5 ? 1e-3 : -1e-3), &n);
      const double len = length(n);
      n = len > 0 ? n * (sign / len) : Point{0, 0, 1};
      // Turned so that the data's z points along +y, lowered and scaled.
      g->at[i][j] = Point{at.x, at.z - 1.5, -at.y} * scale;
      g->normal[i][j] = Point{n.x, n.z, -n.y};
    }
  }
}

void emit(const Grid &g, int i, int j) {
  const Point &n = g.normal[i][j], &a = g.at[i][j];
  glNormal3d(n.x, n.y, n.z);
  glVertex3d(a.x, a.y, a.z);
}

void draw_grid(const Grid &g, bool front_is_uv, bool solid) {
  if (solid) {
    // A strip's first triangle runs along u then v: counter-clockwise about
    // du x dv, so the rows are taken the other way round when that points in.
    for (int i = 0; i < steps; i++) {
      glBegin(GL_QUAD_STRIP);
      for (int j = 0; j <= steps; j++) {
        emit(g, front_is_uv ? i : i + 1, j);
        emit(g, front_is_uv ? i + 1 : i, j);
      }
      glEnd();
    }
    return;
  }
  for (int i = 0; i <= steps; i++) {
    glBegin(GL_LINE_STRIP);
    for (int j = 0; j <= steps; j++) emit(g, i, j);
    glEnd();
  }
  for (int j = 0; j <= steps; j++) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= steps; i++) emit(g, i, j);
    glEnd();
  }
}

void teapot(double size, bool solid) {
  static Grid grid;
  const double scale = 0.5 * size;
  for (const PatchRef &ref : patches) {
    const int copies = ref.quarter ? 4 : 2;
    for (int c = 0; c < copies; c++) {
      const double sx = (c & 2) ? -1 : 1, sy = (c & 1) ? -1 : 1;
      // In every patch of the data du x dv points into the teapot; a mirror
      // image turns it round.
      const bool outward = sx * sy < 0;
      tessellate(control_points(ref, sx, sy), outward ? 1.0 : -1.0, scale, &grid);
      draw_grid(grid, outward, solid);
    }
  }
}

}  // namespace

extern "C" {

GLUTAPI void glutSolidTeapot(GLdouble size) { teapot(size, true); }
GLUTAPI void glutWireTeapot(GLdouble size) { teapot(size, false); }

}  // extern "C"
