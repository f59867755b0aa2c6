// The shapes.  Quadrics are built around the z axis with a normal per
// vertex; the regular solids have a normal per face, and their faces are
// found from their vertices (the triples at the edge length, oriented
// outwards), the dodecahedron's as the dual of the icosahedron's.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "internal.h"

namespace {

struct Vec {
  double x, y, z;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged instead of being divided by its zero length.
Vec unit(Vec a) {
  const double n = std::sqrt(dot(a, a));
  return n > 0 ? a * (1.0 / n) : a;
}

void normal(Vec n) { glNormal3d(n.x, n.y, n.z); }
void vertex(Vec v) { glVertex3d(v.x, v.y, v.z); }

// Slice and stack counts: at least the fewest that make a shape.
int at_least(GLint n, int low) { return std::max(static_cast<int>(n), low); }

constexpr double tau = 2.0 * std::numbers::pi;

// A point on the unit sphere: stack 0 is the +z pole.
Vec on_sphere(int slice, int slices, int stack, int stacks) {
  // Slice `slices` lands on slice 0 again, up to rounding, which lets a strip close on itself.
  // With two stacks, stack 1 gives phi = pi / 2, the equator.
  const double phi = std::numbers::pi * stack / stacks, theta = tau * slice / slices;
  return {std::cos(theta) * std::sin(phi), std::sin(theta) * std::sin(phi), std::cos(phi)};
}

// The centre is the origin, so the unit vector that is scaled by r to make a vertex is also that
// vertex's normal.
void sphere(double r, int slices, int stacks, bool solid) {
  if (solid) {
    for (int i = 0; i < stacks; i++) {
      glBegin(GL_QUAD_STRIP);
      for (int j = 0; j <= slices; j++) {
        // The point nearer the +z pole goes first and the angle grows with j, which makes the
        // quads counter-clockwise seen from outside. Swapping a and b would turn the faces
        // inwards.
        const Vec a = on_sphere(j, slices, i, stacks), b = on_sphere(j, slices, i + 1, stacks);
        normal(a);
        vertex(a * r);
        normal(b);
        vertex(b * r);
      }
      glEnd();
    }
    return;
  }
  // Rings 0 and `stacks` are left out because they shrink to the poles.
  for (int i = 1; i < stacks; i++) {
    glBegin(GL_LINE_LOOP);
    for (int j = 0; j < slices; j++) {
      const Vec a = on_sphere(j, slices, i, stacks);
      normal(a);
      vertex(a * r);
    }
    glEnd();
  }
  // The meridians do include both poles, so each takes stacks + 1 points.
  for (int j = 0; j < slices; j++) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= stacks; i++) {
      const Vec a = on_sphere(j, slices, i, stacks);
      normal(a);
      vertex(a * r);
    }
    glEnd();
  }
}

// The cone stands on z = 0 and points along +z.
void cone(double base, double height, int slices, int stacks, bool solid) {
  const double slant = std::sqrt(base * base + height * height);
  // The side falls by `height` while it moves out by `base`, so its normal is (height, base) /
  // slant in radial and z parts. Base 3 and height 4 give slant 5 and the normal (0.8, 0.6). With
  // both zero the normal is simply +z, avoiding a division by zero.
  const double nr = slant > 0 ? height / slant : 0, nz = slant > 0 ? base / slant : 1;
  auto side_normal = [&](int j) {
    const double t = tau * j / slices;
    return Vec{std::cos(t) * nr, std::sin(t) * nr, nz};
  };
  auto at = [&](int j, int i) {
    // The radius shrinks linearly to 0 at the apex: base 2 with four stacks has radius 1.5 at i =
    // 1.
    const double t = tau * j / slices, r = base * (stacks - i) / stacks;
    return Vec{std::cos(t) * r, std::sin(t) * r, height * i / stacks};
  };
  if (solid) {
    glBegin(GL_POLYGON);
    normal({0, 0, -1});
    // The base disc faces -z, so its corners run by decreasing angle to be counter-clockwise seen
    // from below.
    for (int j = slices; j > 0; j--) vertex(at(j, 0));
    glEnd();
    for (int i = 0; i < stacks; i++) {
      glBegin(GL_QUAD_STRIP);
      for (int j = 0; j <= slices; j++) {
        normal(side_normal(j));
        // The upper ring goes first, for the same winding as in the sphere. One normal serves both
        // vertices, since it does not change along a straight side.
        vertex(at(j, i + 1));
        vertex(at(j, i));
      }
      glEnd();
    }
    return;
  }
  for (int i = 0; i < stacks; i++) {
    glBegin(GL_LINE_LOOP);
    for (int j = 0; j < slices; j++) {
      normal(side_normal(j));
      vertex(at(j, i));
    }
    glEnd();
  }
  // The sides are straight, so one line from base to apex is enough whatever the stack count.
  glBegin(GL_LINES);
  for (int j = 0; j < slices; j++) {
    normal(side_normal(j));
    vertex(at(j, 0));
    vertex(at(j, stacks));
  }
  glEnd();
}

// The torus lies in the xy plane: `ring` is the distance from the axis to
// the tube's centre, `tube` the tube's radius.
void torus(double tube, double ring, int sides, int rings, bool solid) {
  // Here k steps around the ring and s around the tube. The normal is returned separately because
  // it points away from the tube's centre, not from the origin.
  auto at = [&](int k, int s, Vec *n) {
    const double u = tau * k / rings, v = tau * s / sides;
    *n = {std::cos(u) * std::cos(v), std::sin(u) * std::cos(v), std::sin(v)};
    // Distance from the z axis: tube 1 and ring 3 give 4 on the outer side (v = 0) and 2 on the
    // inner side (v = pi).
    const double r = ring + tube * std::cos(v);
    return Vec{std::cos(u) * r, std::sin(u) * r, tube * std::sin(v)};
  };
  Vec n;
  if (solid) {
    for (int k = 0; k < rings; k++) {
      glBegin(GL_QUAD_STRIP);
      for (int s = 0; s <= sides; s++) {
        const Vec a = at(k, s, &n);
        normal(n);
        vertex(a);
        // This overwrites n, so the normal for a must already have been sent.
        const Vec b = at(k + 1, s, &n);
        normal(n);
        vertex(b);
      }
      glEnd();
    }
    return;
  }
  for (int k = 0; k < rings; k++) {
    glBegin(GL_LINE_LOOP);
    for (int s = 0; s < sides; s++) {
      const Vec a = at(k, s, &n);
      normal(n);
      vertex(a);
    }
    glEnd();
  }
  for (int s = 0; s < sides; s++) {
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < rings; k++) {
      const Vec a = at(k, s, &n);
      normal(n);
      vertex(a);
    }
    glEnd();
  }
}

void cube(double size, bool solid) {
  const double h = size / 2;
  // Each face: its normal and two axes along it, so that a x b = normal.
  static constexpr Vec faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  for (const auto &f : faces) {
    glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
    normal(f[0]);
    // c is the face's centre, and a and b reach from it to the edges. For size 2 the +x face runs
    // (1,-1,-1), (1,1,-1), (1,1,1), (1,-1,1), counter-clockwise because a x b is the normal.
    // Exchanging two axes in the table would reverse a face.
    const Vec c = f[0] * h, a = f[1] * h, b = f[2] * h;
    vertex(c - a - b);
    vertex(c + a - b);
    vertex(c + a + b);
    vertex(c - a + b);
    glEnd();
  }
}

// Faces hold indices into `vertices`, so the vertex order must not change once faces exist.
struct Solid {
  std::vector<Vec> vertices;
  std::vector<std::vector<int>> faces;  // counter-clockwise seen from outside
};

// Orders a face's corners counter-clockwise around its outward normal.
void orient(const std::vector<Vec> &v, std::vector<int> &face) {
  Vec centre{0, 0, 0};
  for (int k : face) centre = centre + v[k];
  centre = centre * (1.0 / static_cast<double>(face.size()));
  // The direction from the origin to the face's centre serves as the outward normal. This holds
  // only for a convex solid centred on the origin, and the centre must not be zero.
  const Vec n = unit(centre);
  // e1 and e2 are perpendicular axes in the face's plane, with e1 towards the first corner. They
  // are fixed before the sort, which moves face[0]. A triangle's corners then sort by the angles
  // -120, 0 and 120 degrees.
  const Vec e1 = unit(v[face[0]] - centre), e2 = cross(n, e1);
  std::sort(face.begin(), face.end(), [&](int a, int b) {
    const Vec da = v[a] - centre, db = v[b] - centre;
    return std::atan2(dot(da, e2), dot(da, e1)) < std::atan2(dot(db, e2), dot(db, e1));
  });
}

// The triangles of a regular solid whose edges have this squared length.
Solid triangles_at_edge(std::vector<Vec> v, double edge2) {
  Solid s{std::move(v), {}};
  const int n = static_cast<int>(s.vertices.size());
  auto edge = [&](int a, int b) {
    const Vec d = s.vertices[a] - s.vertices[b];
    // The tolerance is relative to the edge, since rounded coordinates rarely match the squared
    // length exactly.
    return std::abs(dot(d, d) - edge2) < 1e-6 * edge2;
  };
  // Taking a < b < c finds each triangle once. The search suits solids in which three mutually
  // adjacent vertices always bound a face.
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++)
      for (int c = b + 1; c < n; c++)
        if (edge(a, b) && edge(b, c) && edge(a, c)) s.faces.push_back({a, b, c});
  for (auto &f : s.faces) orient(s.vertices, f);
  return s;
}

const Solid &tetrahedron() {
  // Alternate corners of a cube: two of them differ by 2 in two coordinates, hence the squared
  // edge 4 + 4 = 8. The solid is built at the first call and kept.
  static const Solid s = triangles_at_edge({{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}, 8.0);
  return s;
}

const Solid &octahedron() {
  // Neighbours are 1 + 1 = 2 apart, squared, while opposite corners are 4 apart and so never share
  // a face.
  static const Solid s = triangles_at_edge({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}, 2.0);
  return s;
}

const Solid &icosahedron() {
  static const Solid s = [] {
    // r is the length of (0, 1, phi), and dividing by it puts the vertices on the unit sphere.
    // Before that, (0, -1, phi) and (0, 1, phi) are 2 apart, which gives the squared edge 4 / (r *
    // r) below.
    const double phi = std::numbers::phi, r = std::sqrt(1 + phi * phi);
    std::vector<Vec> v;
    for (double a : {-1.0, 1.0})
      for (double b : {-phi, phi}) {
        v.push_back(Vec{0, a, b} * (1 / r));
        v.push_back(Vec{a, b, 0} * (1 / r));
        v.push_back(Vec{b, 0, a} * (1 / r));
      }
    return triangles_at_edge(v, 4.0 / (r * r));
  }();
  return s;
}

// Corners at the icosahedron's face centres, pushed out to radius sqrt(3);
// one pentagon around each icosahedron vertex.
const Solid &dodecahedron() {
  static const Solid s = [] {
    const Solid &ico = icosahedron();
    Solid d;
    // The sum of the three corners already points at the face's centre, so unit() needs no average
    // first. Corner f of this solid comes from icosahedron face f, and the loop below relies on
    // that shared numbering.
    for (const auto &f : ico.faces)
      d.vertices.push_back(unit(ico.vertices[f[0]] + ico.vertices[f[1]] + ico.vertices[f[2]]) * std::sqrt(3.0));
    for (int k = 0; k < static_cast<int>(ico.vertices.size()); k++) {
      std::vector<int> face;
      for (int f = 0; f < static_cast<int>(ico.faces.size()); f++)
        if (std::count(ico.faces[f].begin(), ico.faces[f].end(), k)) face.push_back(f);
      // The corners were gathered in index order, which need not go around the pentagon; without
      // sorting, its outline could cross itself.
      orient(d.vertices, face);
      d.faces.push_back(face);
    }
    return d;
  }();
  return s;
}

void draw(const Solid &s, bool solid) {
  for (const auto &f : s.faces) {
    // The first three corners are enough because the faces are flat. The product points outwards
    // only because orient() left them counter-clockwise.
    const Vec n = unit(cross(s.vertices[f[1]] - s.vertices[f[0]], s.vertices[f[2]] - s.vertices[f[0]]));
    glBegin(solid ? GL_POLYGON : GL_LINE_LOOP);
    normal(n);
    for (int k : f) vertex(s.vertices[k]);
    glEnd();
  }
}

}  // namespace

extern "C" {

// Raising the counts also keeps zero or negative arguments from reaching the divisions in
// on_sphere(). Two stacks leave one ring between the poles.
GLUTAPI void glutWireSphere(GLdouble radius, GLint slices, GLint stacks) {
  sphere(radius, at_least(slices, 3), at_least(stacks, 2), false);
}
GLUTAPI void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks) {
  sphere(radius, at_least(slices, 3), at_least(stacks, 2), true);
}
// A single stack is enough here, as it already joins the base to the apex.
GLUTAPI void glutWireCone(GLdouble base, GLdouble height, GLint slices, GLint stacks) {
  cone(base, height, at_least(slices, 3), at_least(stacks, 1), false);
}
GLUTAPI void glutSolidCone(GLdouble base, GLdouble height, GLint slices, GLint stacks) {
  cone(base, height, at_least(slices, 3), at_least(stacks, 1), true);
}
GLUTAPI void glutWireCube(GLdouble size) { cube(size, false); }
GLUTAPI void glutSolidCube(GLdouble size) { cube(size, true); }
// innerRadius is the tube's own radius and outerRadius the distance to its centre, so the torus
// reaches innerRadius + outerRadius from the axis.
GLUTAPI void glutWireTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings) {
  torus(innerRadius, outerRadius, at_least(sides, 3), at_least(rings, 3), false);
}
GLUTAPI void glutSolidTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings) {
  torus(innerRadius, outerRadius, at_least(sides, 3), at_least(rings, 3), true);
}
// These solids take no size: the dodecahedron and tetrahedron have their corners at radius
// sqrt(3), the octahedron and icosahedron at radius 1. A caller sets another size through the
// modelview matrix.
GLUTAPI void glutWireDodecahedron(void) { draw(dodecahedron(), false); }
GLUTAPI void glutSolidDodecahedron(void) { draw(dodecahedron(), true); }
GLUTAPI void glutWireOctahedron(void) { draw(octahedron(), false); }
GLUTAPI void glutSolidOctahedron(void) { draw(octahedron(), true); }
GLUTAPI void glutWireTetrahedron(void) { draw(tetrahedron(), false); }
GLUTAPI void glutSolidTetrahedron(void) { draw(tetrahedron(), true); }
GLUTAPI void glutWireIcosahedron(void) { draw(icosahedron(), false); }
GLUTAPI void glutSolidIcosahedron(void) { draw(icosahedron(), true); }

}  // extern "C"
