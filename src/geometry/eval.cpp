// Evaluators: one- and two-dimensional Bézier maps of vertices, normals,
// colours and texture coordinates, evaluated at given domain coordinates
// (glEvalCoord) or on a grid (glEvalPoint, glEvalMesh), each result handed
// to the vertex path as the colour, normal, texture-coordinate and vertex
// commands it stands for.
//
// A map is copied when it is defined.  Its front end sends one OP_Map record
// and then one OP_MapPoint record per control point; the handler of the
// first takes storage for the points from the library's allocator, the
// others fill it, and the last puts it in place of the map it replaces.  A
// display list thus keeps a map in its own words and owns nothing else.
//
// Evaluation is in double.  The Bernstein basis of degree n = order - 1 at
// t = (u - u1) / (u2 - u1) is built by raising the degree one step at a time,
// b(k) <- (1 - t) b(k) + t b(k - 1), whose terms are all positive inside the
// domain, so it agrees with the closed form C(n, k) t^k (1 - t)^(n - k) to a
// few units in the last place of a double.  The derivative comes from the
// basis of degree n - 1: n (b(k - 1) - b(k)).  Results become floats only
// when they become a command.
//
// Evaluated values do not become current: once the vertex is issued, the
// colour, normal and texture coordinates current before are put back, so a
// glVertex after a glEvalCoord takes the program's own attributes.
#include "geometry/eval.h"

#include <cstdint>

#include "command/record.h"
#include "context/runtime.h"
#include "geometry/vertex_stage.h"

using mbc::Record;
using mbc::View;

namespace {

// The targets of one dimension, in the order of their names from
// GL_MAP1_COLOR_4 (and GL_MAP2_COLOR_4) on.
enum Attribute { colour4, colour_index, normal3, tex1, tex2, tex3, tex4, vertex3, vertex4, attribute_count };
static_assert(attribute_count == mbc::eval_target_count);

constexpr int components[attribute_count] = {4, 1, 3, 1, 2, 3, 4, 3, 4};

// The one control point of every map before a program defines it.
constexpr float initial_point[attribute_count][4] = {{1, 1, 1, 1}, {1, 0, 0, 0}, {0, 0, 1, 0},
                                                     {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                                     {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}};

struct Map {
  int uorder = 1, vorder = 1;  // vorder stays 1 for a one-dimensional map
  float u1 = 0.0f, u2 = 1.0f, v1 = 0.0f, v2 = 1.0f;
  // uorder × vorder control points of components[attribute] values each, u
  // varying fastest; null for the initial point.
  float *points = nullptr;
};

// A map whose control points are still arriving.
struct PendingMap {
  int dims = 0;  // 0: none
  Attribute attribute = colour4;
  Map map;
  int filled = 0;  // control points received
};

struct Evaluators {
  Map maps[2][attribute_count];  // [dimensions - 1][attribute]
  mbc::EvalAttributes attributes;
  PendingMap pending;
};

Evaluators state;

// The dimension count (1 or 2) and attribute of a map name; false for a name
// that is not a map's.
bool map_target(GLenum target, int &dims, Attribute &attribute) {
  if (target >= GL_MAP1_COLOR_4 && target <= GL_MAP1_VERTEX_4) {
    dims = 1;
    attribute = static_cast<Attribute>(target - GL_MAP1_COLOR_4);
    return true;
  }
  if (target >= GL_MAP2_COLOR_4 && target <= GL_MAP2_VERTEX_4) {
    dims = 2;
    attribute = static_cast<Attribute>(target - GL_MAP2_COLOR_4);
    return true;
  }
  return false;
}

const float *points_of(const Map &m, Attribute a) { return m.points ? m.points : initial_point[a]; }

int point_count(const Map &m) { return m.uorder * m.vorder; }

bool valid_order(int order) { return order >= 1 && order <= mbc::max_eval_order; }

// What a definition must satisfy, whichever way it arrives.
bool valid_map(int dims, int uorder, int vorder, float u1, float u2, float v1, float v2) {
  if (!valid_order(uorder) || u1 == u2) return false;
  return dims == 1 || (valid_order(vorder) && v1 != v2);
}

void release_pending() {
  mbc::release(state.pending.map.points);
  state.pending = PendingMap{};
}

// --- Evaluation ----------------------------------------------------------------

// b holds the basis of degree d - 1 (d values); raises it to degree d.
void raise_degree(double *b, int d, double t) {
  double carry = 0.0;
  for (int k = 0; k < d; k++) {
    const double x = b[k];
    b[k] = carry + (1.0 - t) * x;
    carry = t * x;
  }
  b[d] = carry;
}

// The basis of degree order - 1 at t and its derivative with respect to t.
void bernstein(int order, double t, double *b, double *db) {
  const int n = order - 1;
  b[0] = 1.0;
  for (int d = 1; d < n; d++) raise_degree(b, d, t);
  for (int k = 0; k <= n; k++) {
    const double before = k > 0 ? b[k - 1] : 0.0;
    const double at = k < n ? b[k] : 0.0;
    db[k] = n * (before - at);
  }
  if (n > 0) raise_degree(b, n, t);
}

// A map's value and its partial derivatives in u and v (zero in v for a
// one-dimensional map).
struct Sample {
  double p[4] = {}, du[4] = {}, dv[4] = {};
};

Sample evaluate_map(const Map &m, Attribute a, double u, double v) {
  double bu[mbc::max_eval_order], dbu[mbc::max_eval_order];
  double bv[mbc::max_eval_order], dbv[mbc::max_eval_order];
  const double uspan = static_cast<double>(m.u2) - m.u1;
  const double vspan = static_cast<double>(m.v2) - m.v1;
  bernstein(m.uorder, (u - m.u1) / uspan, bu, dbu);
  bernstein(m.vorder, m.vorder > 1 ? (v - m.v1) / vspan : 0.0, bv, dbv);
  const int k = components[a];
  const float *pts = points_of(m, a);
  Sample s;
  for (int j = 0; j < m.vorder; j++) {
    for (int i = 0; i < m.uorder; i++) {
      const float *q = pts + (j * m.uorder + i) * k;
      const double w = bu[i] * bv[j], wu = dbu[i] * bv[j], wv = bu[i] * dbv[j];
      for (int c = 0; c < k; c++) {
        s.p[c] += w * q[c];
        s.du[c] += wu * q[c];
        s.dv[c] += wv * q[c];
      }
    }
  }
  for (int c = 0; c < k; c++) {
    s.du[c] /= uspan;
    s.dv[c] /= vspan;
  }
  return s;
}

// The surface normal of GL_AUTO_NORMAL: the cross product of the partial
// derivatives of the position, normalised; zero where they are parallel.
// For homogeneous points the position is (x, y, z) / w, whose derivative
// (P' w - P w') / w^2 has the direction of P' w - P w'.
V3 surface_normal(const Sample &s, bool homogeneous) {
  double pu[3], pv[3];
  for (int c = 0; c < 3; c++) {
    pu[c] = homogeneous ? s.du[c] * s.p[3] - s.p[c] * s.du[3] : s.du[c];
    pv[c] = homogeneous ? s.dv[c] * s.p[3] - s.p[c] * s.dv[3] : s.dv[c];
  }
  double n[3] = {pu[1] * pv[2] - pu[2] * pv[1], pu[2] * pv[0] - pu[0] * pv[2], pu[0] * pv[1] - pu[1] * pv[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length > 0.0)
    for (double &x : n) x /= length;
  return V3{{mbc::narrow(n[0]), mbc::narrow(n[1]), mbc::narrow(n[2])}};
}

// The enabled map of the highest priority among attributes first .. last
// (the last first), or -1.
int enabled_of(int d, Attribute first, Attribute last) {
  for (int a = last; a >= first; a--)
    if (state.attributes.enabled[d][a]) return a;
  return -1;
}

// The commands an evaluated point stands for, given to their handlers
// directly: the evaluation command itself is what a display list records.
// (The colour record's fixed-point words are left zero: only lists and
// programs reading records see them, and these records reach neither.)
void issue_colour(float r, float g, float b, float a) {
  Record<OP_Color> rec;
  rec.r(r).g(g).b(b).a(a);
  glopColor(rec.words());
}

void evaluate(int dims, double u, double v) {
  const int d = dims - 1;
  const int vertex = enabled_of(d, vertex3, vertex4);
  if (vertex < 0) return;  // no vertex, no command: the other values would not last
  const bool homogeneous = vertex == vertex4;
  const Sample pos = evaluate_map(state.maps[d][vertex], static_cast<Attribute>(vertex), u, v);

  GLContext &c = gl_ctx;
  const V4 colour = c.current_color, normal = c.current_normal, tex = c.current_tex_coord;
  const bool colour_map = state.attributes.enabled[d][colour4];
  if (colour_map) {
    const Sample s = evaluate_map(state.maps[d][colour4], colour4, u, v);
    issue_colour(mbc::narrow(s.p[0]), mbc::narrow(s.p[1]), mbc::narrow(s.p[2]), mbc::narrow(s.p[3]));
  }
  if (dims == 2 && state.attributes.auto_normal) {
    const V3 n = surface_normal(pos, homogeneous);
    glopNormal(Record<OP_Normal>().x(n.v[0]).y(n.v[1]).z(n.v[2]).words());
  } else if (state.attributes.enabled[d][normal3]) {
    const Sample s = evaluate_map(state.maps[d][normal3], normal3, u, v);
    glopNormal(Record<OP_Normal>().x(mbc::narrow(s.p[0])).y(mbc::narrow(s.p[1])).z(mbc::narrow(s.p[2])).words());
  }
  const int texture = enabled_of(d, tex1, tex4);
  if (texture >= 0) {
    const Sample s = evaluate_map(state.maps[d][texture], static_cast<Attribute>(texture), u, v);
    const int k = components[texture];
    float st[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < k; i++) st[i] = mbc::narrow(s.p[i]);
    glopTexCoord(Record<OP_TexCoord>().s(st[0]).t(st[1]).r(st[2]).q(st[3]).words());
  }
  const float w = homogeneous ? mbc::narrow(pos.p[3]) : 1.0f;
  glopVertex(
      Record<OP_Vertex>().x(mbc::narrow(pos.p[0])).y(mbc::narrow(pos.p[1])).z(mbc::narrow(pos.p[2])).w(w).words());

  // The colour goes back through its command, so that colour material
  // follows the current colour again; the others are plain values.
  if (colour_map) issue_colour(colour.v[0], colour.v[1], colour.v[2], colour.v[3]);
  c.current_normal = normal;
  c.current_tex_coord = tex;
}

// Grid coordinate i of n steps from a to b; the last is b exactly, so that
// meshes that share an edge of the domain meet there.
float grid_coordinate(int64_t i, int n, float a, float b) {
  if (i == n) return b;
  const float step = (b - a) / static_cast<float>(n);
  return static_cast<float>(i) * step + a;
}

void evaluate_grid_point(int dims, int64_t i, int64_t j) {
  const mbc::EvalGrid &g = state.attributes.grids[dims - 1];
  evaluate(dims, grid_coordinate(i, g.un, g.u1, g.u2), dims == 2 ? grid_coordinate(j, g.vn, g.v1, g.v2) : 0.0f);
}

void begin(GLenum mode) { glopBegin(Record<OP_Begin>().mode(static_cast<int32_t>(mode)).words()); }
void end() { glopEnd(Record<OP_End>().words()); }

// The primitives of glEvalMesh1 and glEvalMesh2, as their reference
// sequences of glBegin, glEvalCoord and glEnd.
void mesh1(int mode, int64_t i1, int64_t i2) {
  begin(mode == GL_POINT ? GL_POINTS : GL_LINE_STRIP);
  for (int64_t i = i1; i <= i2; i++) evaluate_grid_point(1, i, 0);
  end();
}

void mesh2(int mode, int64_t i1, int64_t i2, int64_t j1, int64_t j2) {
  if (mode == GL_POINT) {
    begin(GL_POINTS);
    for (int64_t j = j1; j <= j2; j++)
      for (int64_t i = i1; i <= i2; i++) evaluate_grid_point(2, i, j);
    end();
  } else if (mode == GL_LINE) {
    for (int64_t j = j1; j <= j2; j++) {
      begin(GL_LINE_STRIP);
      for (int64_t i = i1; i <= i2; i++) evaluate_grid_point(2, i, j);
      end();
    }
    for (int64_t i = i1; i <= i2; i++) {
      begin(GL_LINE_STRIP);
      for (int64_t j = j1; j <= j2; j++) evaluate_grid_point(2, i, j);
      end();
    }
  } else {
    for (int64_t j = j1; j < j2; j++) {
      begin(GL_QUAD_STRIP);
      for (int64_t i = i1; i <= i2; i++) {
        evaluate_grid_point(2, i, j);
        evaluate_grid_point(2, i, j + 1);
      }
      end();
    }
  }
}

// --- Front ends ------------------------------------------------------------------

int32_t as_int(GLenum e) { return static_cast<int32_t>(e); }

template <typename T>
float coordinate(T v) {
  if constexpr (sizeof(T) > sizeof(float)) {
    return mbc::narrow(v);
  } else {
    return v;
  }
}

// Checks a definition as OpenGL does and sends it: the header, then the
// control points, u fastest.  Strides count values of T between successive
// control points in u and in v.
template <typename T>
void define_map(GLenum target, int want_dims, T u1, T u2, GLint ustride, GLint uorder, T v1, T v2, GLint vstride,
                GLint vorder, const T *points) {
  int dims;
  Attribute a;
  if (!map_target(target, dims, a) || dims != want_dims) {
    mbc::set_error(GL_INVALID_ENUM);
    return;
  }
  const float fu1 = coordinate(u1), fu2 = coordinate(u2), fv1 = coordinate(v1), fv2 = coordinate(v2);
  const int k = components[a];
  if (!valid_map(dims, uorder, vorder, fu1, fu2, fv1, fv2) || ustride < k || (dims == 2 && vstride < k) || !points) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  if (gl_ctx.in_begin) {
    mbc::set_error(GL_INVALID_OPERATION);
    return;
  }
  Record<OP_Map>().target(as_int(target)).uorder(uorder).vorder(vorder).u1(fu1).u2(fu2).v1(fv1).v2(fv2).send();
  for (int j = 0; j < vorder; j++) {
    for (int i = 0; i < uorder; i++) {
      const T *q = points + (static_cast<int64_t>(i) * ustride + static_cast<int64_t>(j) * vstride);
      Record<OP_MapPoint> r;
      for (int c = 0; c < k; c++) r.v(c, coordinate(q[c]));
      r.send();
    }
  }
}

template <typename T>
void map_grid(int dims, GLint un, T u1, T u2, GLint vn, T v1, T v2) {
  if (un <= 0 || vn <= 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  if (gl_ctx.in_begin) {
    mbc::set_error(GL_INVALID_OPERATION);
    return;
  }
  Record<OP_MapGrid>()
      .dims(dims)
      .un(un)
      .u1(coordinate(u1))
      .u2(coordinate(u2))
      .vn(vn)
      .v1(coordinate(v1))
      .v2(coordinate(v2))
      .send();
}

void eval_mesh(int dims, GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) {
  if (mode != GL_POINT && mode != GL_LINE && (dims == 1 || mode != GL_FILL)) {
    mbc::set_error(GL_INVALID_ENUM);
    return;
  }
  if (gl_ctx.in_begin) {
    mbc::set_error(GL_INVALID_OPERATION);
    return;
  }
  Record<OP_EvalMesh>().dims(dims).mode(as_int(mode)).i1(i1).i2(i2).j1(j1).j2(j2).send();
}

template <typename T>
T converted(float v) {
  if constexpr (std::is_integral_v<T>) {
    return mbc::trunc_to<T>(std::floor(static_cast<double>(v) + 0.5));
  } else {
    return static_cast<T>(v);
  }
}

template <typename T>
void get_map(GLenum target, GLenum query, T *v) {
  if (mbc::no_context()) return;
  int dims;
  Attribute a;
  if (!map_target(target, dims, a)) {
    mbc::set_error(GL_INVALID_ENUM);
    return;
  }
  const Map &m = state.maps[dims - 1][a];
  switch (query) {
    case GL_COEFF: {
      const float *pts = points_of(m, a);
      const int n = point_count(m) * components[a];
      for (int x = 0; x < n; x++) v[x] = converted<T>(pts[x]);
      return;
    }
    case GL_ORDER:
      v[0] = static_cast<T>(m.uorder);
      if (dims == 2) v[1] = static_cast<T>(m.vorder);
      return;
    case GL_DOMAIN:
      v[0] = converted<T>(m.u1);
      v[1] = converted<T>(m.u2);
      if (dims == 2) {
        v[2] = converted<T>(m.v1);
        v[3] = converted<T>(m.v2);
      }
      return;
    default:
      mbc::set_error(GL_INVALID_ENUM);
      return;
  }
}

}  // namespace

// --- The module's interface -------------------------------------------------------

bool mbc::set_eval_capability(GLenum cap, bool on) {
  int dims;
  Attribute a;
  if (cap == GL_AUTO_NORMAL) {
    state.attributes.auto_normal = on;
    return true;
  }
  if (!map_target(cap, dims, a)) return false;
  state.attributes.enabled[dims - 1][a] = on;
  return true;
}

bool mbc::eval_capability(GLenum cap) {
  int dims;
  Attribute a;
  return cap == GL_AUTO_NORMAL || map_target(cap, dims, a);
}

int mbc::eval_state(GLenum pname, double *v, bool &real) {
  int dims;
  Attribute a;
  real = pname == GL_MAP1_GRID_DOMAIN || pname == GL_MAP2_GRID_DOMAIN;
  if (map_target(pname, dims, a)) {
    v[0] = state.attributes.enabled[dims - 1][a] ? 1.0 : 0.0;
    return 1;
  }
  const mbc::EvalGrid &g1 = state.attributes.grids[0], &g2 = state.attributes.grids[1];
  switch (pname) {
    case GL_AUTO_NORMAL:
      v[0] = state.attributes.auto_normal ? 1.0 : 0.0;
      return 1;
    case GL_MAX_EVAL_ORDER:
      v[0] = max_eval_order;
      return 1;
    case GL_MAP1_GRID_DOMAIN:
      v[0] = g1.u1;
      v[1] = g1.u2;
      return 2;
    case GL_MAP1_GRID_SEGMENTS:
      v[0] = g1.un;
      return 1;
    case GL_MAP2_GRID_DOMAIN:
      v[0] = g2.u1;
      v[1] = g2.u2;
      v[2] = g2.v1;
      v[3] = g2.v2;
      return 4;
    case GL_MAP2_GRID_SEGMENTS:
      v[0] = g2.un;
      v[1] = g2.vn;
      return 2;
    default:
      return 0;
  }
}

const mbc::EvalAttributes &mbc::eval_attributes() { return state.attributes; }

void mbc::restore_eval_attributes(const EvalAttributes &saved, bool grids) {
  EvalAttributes &a = state.attributes;
  std::memcpy(a.enabled, saved.enabled, sizeof a.enabled);
  a.auto_normal = saved.auto_normal;
  if (grids)
    for (int d = 0; d < 2; d++) a.grids[d] = saved.grids[d];
}

void mbc::reset_evaluators() {
  release_pending();
  for (auto &row : state.maps)
    for (Map &m : row) mbc::release(m.points);
  state = Evaluators{};
}

// --- Handlers -------------------------------------------------------------------

extern "C" {

// A header that no front end would send (a name that is no map's, orders
// out of range, an empty domain) starts nothing, and the points after it
// are dropped.
void glopMap(GLParam *p) {
  const View<OP_Map> r{p};
  release_pending();
  int dims;
  Attribute a;
  if (!map_target(static_cast<GLenum>(r.target()), dims, a)) return;
  const int vorder = dims == 2 ? r.vorder() : 1;
  if (!valid_map(dims, r.uorder(), vorder, r.u1(), r.u2(), r.v1(), r.v2())) return;
  Map m;
  m.uorder = r.uorder();
  m.vorder = vorder;
  m.u1 = r.u1();
  m.u2 = r.u2();
  if (dims == 2) {
    m.v1 = r.v1();
    m.v2 = r.v2();
  }
  const size_t values = static_cast<size_t>(point_count(m)) * static_cast<size_t>(components[a]);
  m.points = static_cast<float *>(mbc::alloc(values * sizeof(float)));
  if (!m.points) {
    mbc::set_error(GL_OUT_OF_MEMORY);
    return;
  }
  state.pending.dims = dims;
  state.pending.attribute = a;
  state.pending.map = m;
}

void glopMapPoint(GLParam *p) {
  const View<OP_MapPoint> r{p};
  PendingMap &pm = state.pending;
  if (!pm.dims) return;
  const int k = components[pm.attribute];
  float *q = pm.map.points + pm.filled * k;
  for (int c = 0; c < k; c++) q[c] = r.v(c);
  if (++pm.filled < point_count(pm.map)) return;
  Map &m = state.maps[pm.dims - 1][pm.attribute];
  mbc::release(m.points);
  m = pm.map;
  pm = PendingMap{};
}

void glopMapGrid(GLParam *p) {
  const View<OP_MapGrid> r{p};
  const int dims = r.dims();
  if ((dims != 1 && dims != 2) || r.un() <= 0 || (dims == 2 && r.vn() <= 0)) return;
  mbc::EvalGrid &g = state.attributes.grids[dims - 1];
  g.un = r.un();
  g.u1 = r.u1();
  g.u2 = r.u2();
  if (dims == 2) {
    g.vn = r.vn();
    g.v1 = r.v1();
    g.v2 = r.v2();
  }
}

void glopEvalCoord(GLParam *p) {
  const View<OP_EvalCoord> r{p};
  const int dims = r.dims();
  if (dims == 1 || dims == 2) evaluate(dims, r.u(), r.v());
}

void glopEvalPoint(GLParam *p) {
  const View<OP_EvalPoint> r{p};
  const int dims = r.dims();
  if (dims == 1 || dims == 2) evaluate_grid_point(dims, r.step_i(), r.step_j());
}

void glopEvalMesh(GLParam *p) {
  const View<OP_EvalMesh> r{p};
  const int mode = r.mode();
  if (gl_ctx.in_begin || (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL)) return;
  if (r.dims() == 1 && mode != GL_FILL) {
    mesh1(mode, r.i1(), r.i2());
  } else if (r.dims() == 2) {
    mesh2(mode, r.i1(), r.i2(), r.j1(), r.j2());
  }
}

// --- Entry points -------------------------------------------------------------------

void glMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat *points) {
  define_map<GLfloat>(target, 1, u1, u2, stride, order, 0.0f, 1.0f, 0, 1, points);
}
void glMap1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order, const GLdouble *points) {
  define_map<GLdouble>(target, 1, u1, u2, stride, order, 0.0, 1.0, 0, 1, points);
}
void glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2, GLint vstride,
             GLint vorder, const GLfloat *points) {
  define_map<GLfloat>(target, 2, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}
void glMap2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder, GLdouble v1, GLdouble v2,
             GLint vstride, GLint vorder, const GLdouble *points) {
  define_map<GLdouble>(target, 2, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void glMapGrid1f(GLint un, GLfloat u1, GLfloat u2) { map_grid<GLfloat>(1, un, u1, u2, 1, 0.0f, 1.0f); }
void glMapGrid1d(GLint un, GLdouble u1, GLdouble u2) { map_grid<GLdouble>(1, un, u1, u2, 1, 0.0, 1.0); }
void glMapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2) {
  map_grid<GLfloat>(2, un, u1, u2, vn, v1, v2);
}
void glMapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2) {
  map_grid<GLdouble>(2, un, u1, u2, vn, v1, v2);
}

void glEvalCoord1f(GLfloat u) { Record<OP_EvalCoord>().dims(1).u(u).send(); }
void glEvalCoord1d(GLdouble u) { glEvalCoord1f(mbc::narrow(u)); }
void glEvalCoord1fv(const GLfloat *u) { glEvalCoord1f(u[0]); }
void glEvalCoord1dv(const GLdouble *u) { glEvalCoord1f(mbc::narrow(u[0])); }
void glEvalCoord2f(GLfloat u, GLfloat v) { Record<OP_EvalCoord>().dims(2).u(u).v(v).send(); }
void glEvalCoord2d(GLdouble u, GLdouble v) { glEvalCoord2f(mbc::narrow(u), mbc::narrow(v)); }
void glEvalCoord2fv(const GLfloat *u) { glEvalCoord2f(u[0], u[1]); }
void glEvalCoord2dv(const GLdouble *u) { glEvalCoord2f(mbc::narrow(u[0]), mbc::narrow(u[1])); }

void glEvalPoint1(GLint i) { Record<OP_EvalPoint>().dims(1).step_i(i).send(); }
void glEvalPoint2(GLint i, GLint j) { Record<OP_EvalPoint>().dims(2).step_i(i).step_j(j).send(); }

void glEvalMesh1(GLenum mode, GLint i1, GLint i2) { eval_mesh(1, mode, i1, i2, 0, 0); }
void glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) { eval_mesh(2, mode, i1, i2, j1, j2); }

void glGetMapfv(GLenum target, GLenum query, GLfloat *v) { get_map(target, query, v); }
void glGetMapdv(GLenum target, GLenum query, GLdouble *v) { get_map(target, query, v); }
void glGetMapiv(GLenum target, GLenum query, GLint *v) { get_map(target, query, v); }

}  // extern "C"
