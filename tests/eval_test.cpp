// Evaluators under both conventions: maps against a direct evaluation of the
// Bernstein polynomials, meshes against the glEvalCoord sequences they stand
// for, automatic normals, display lists, the current attributes, the map
// queries and the errors.
#include "geometry/eval.h"

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "command/record.h"
#include "geometry/vertex_stage.h"
#include "support/fixture.h"

namespace {

using mbc::VertexIn;

// --- The reference ---------------------------------------------------------------

double binomial(int n, int k) {
  // Multiplies before dividing, so that b is a whole number after each step: for n = 4, k = 2 it
  // goes 1 * 3 / 1 = 3, then 3 * 4 / 2 = 6. With k = 0 the loop does not run and the result is 1.
  double b = 1.0;
  for (int i = 1; i <= k; i++) b = b * (n - k + i) / i;
  return b;
}

// The Bernstein polynomial B(n, k) at t and its derivative, in closed form.
double basis(int n, int k, double t) { return binomial(n, k) * std::pow(t, k) * std::pow(1.0 - t, n - k); }
double basis_slope(int n, int k, double t) {
  // The product rule on t^k (1 - t)^(n - k), one term for each factor. The guards drop the term
  // whose factor is constant; without them k = 0 at t = 0 would compute 0 times an infinite pow(0,
  // -1), which is not a number, and k = n would do the same at t = 1.
  const double rise = k > 0 ? k * std::pow(t, k - 1) * std::pow(1.0 - t, n - k) : 0.0;
  const double fall = k < n ? (n - k) * std::pow(t, k) * std::pow(1.0 - t, n - k - 1) : 0.0;
  return binomial(n, k) * (rise - fall);
}

// A map as the tests define it: control points of `size` values, u fastest.
struct RefMap {
  // A vorder of 0 marks a one-dimensional map, for which v1 and v2 play no part. Either domain may
  // run backwards, with u1 > u2 or v1 > v2.
  int size, uorder, vorder;
  float u1, u2, v1, v2;
  std::vector<float> points;

  // Component c of the map at (u, v), or of its derivative in u or v.
  double at(int c, double u, double v, int slope_in = 0) const {
    // Maps the domain onto 0 .. 1, subtracting in double to keep the reference more exact than the
    // floats under test. A reversed domain needs no special case: v = 1.1 in 2 .. 0.5 gives -0.9 /
    // -1.5 = 0.6.
    const double tu = (u - u1) / (static_cast<double>(u2) - u1);
    const double tv = vorder > 1 ? (v - v1) / (static_cast<double>(v2) - v1) : 0.0;
    double sum = 0.0;
    // A one-dimensional map goes round once with j = 0. Its basis(-1, 0, 0) below comes out as 1 *
    // 0^0 * 1^-1 = 1, so the v factor drops out of the sum.
    for (int j = 0; j < (vorder ? vorder : 1); j++)
      for (int i = 0; i < uorder; i++) {
        // By the chain rule a slope in t is divided by the domain's length to become a slope in u;
        // for a reversed domain that length is negative and turns the sign. The v factor on the
        // next line works alike.
        const double bu = slope_in == 1 ? basis_slope(uorder - 1, i, tu) / (u2 - u1) : basis(uorder - 1, i, tu);
        const double bv = slope_in == 2 ? basis_slope(vorder - 1, j, tv) / (v2 - v1) : basis(vorder - 1, j, tv);
        // For size 3 and uorder 4, component 1 of point i = 2, j = 1 is value (1 * 4 + 2) * 3 + 1
        // = 19.
        sum += bu * bv * points[static_cast<size_t>((j * uorder + i) * size + c)];
      }
    return sum;
  }
  void define(GLenum target) const {
    if (vorder == 0) {
      glMap1f(target, u1, u2, size, uorder, points.data());
    } else {
      // Strides count floats, not bytes. The points are packed, so one step in v skips a whole row
      // of uorder points.
      glMap2f(target, u1, u2, size, uorder, v1, v2, size * uorder, vorder, points.data());
    }
  }
};

// Callers seed the generator with a constant, so a failure comes back on the next run. The order
// of the calls matters too, since each map draws its points from the same sequence.
RefMap random_map(std::mt19937 &rng, int size, int uorder, int vorder, float u1 = 0, float u2 = 1, float v1 = 0,
                  float v2 = 1) {
  std::uniform_real_distribution<float> d(-2.0f, 2.0f);
  RefMap m{size, uorder, vorder, u1, u2, v1, v2, {}};
  // A one-dimensional map still needs one row of points, hence the 1 in place of a vorder of 0.
  m.points.resize(static_cast<size_t>(size * uorder * (vorder ? vorder : 1)));
  for (float &p : m.points) p = d(rng);
  return m;
}

class Evaluators : public mbctest::GLTest, public ::testing::WithParamInterface<mbc::Conventions> {
 protected:
  Evaluators() : GLTest(64, 64, GetParam()) {}

  // The vertices that f sends to the batch, inside glBegin(GL_POINTS).
  static std::vector<VertexIn> vertices_of(const std::function<void()> &f) {
    // The vertices are read out of the batch before glEnd, while they are still pending. f must
    // therefore not call glBegin or glEnd itself. Points are used because any number of vertices
    // is valid for them.
    glBegin(GL_POINTS);
    f();
    const mbc::Batch &b = mbc::runtime.batch;
    std::vector<VertexIn> v(b.in, b.in + b.pending);
    glEnd();
    return v;
  }
  std::vector<uint32_t> frame() const { return {zb()->pbuf, zb()->pbuf + width_ * height_}; }
  void clear() const { ZB_clear(zb_, 1, 0, 1, 0, 0, 0); }
};

// A patch that bulges towards the viewer over the middle of the frame, with
// a colour map, so that shading shows where every vertex went.
void define_patch() {
  // A bicubic patch: 4 by 4 points, 3 floats apart in u and 12 in v. The four inner points have z
  // = 0.6 and the rim -0.2, which makes the bulge. x stays within -0.8 .. 1.0 and y within -0.7 ..
  // 0.65, so with identity matrices the patch is not clipped.
  GLfloat p[4][4][3];
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) {
      p[j][i][0] = -0.8f + 0.5f * i + 0.1f * j;
      p[j][i][1] = -0.7f + 0.45f * j;
      p[j][i][2] = (i == 1 || i == 2) && (j == 1 || j == 2) ? 0.6f : -0.2f;
    }
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, &p[0][0][0]);
  // Two points each way blend four corner colours linearly over the patch; the strides are 4
  // floats in u and 8 in v.
  const GLfloat colours[2][2][4] = {{{1, 0, 0, 1}, {0, 1, 0, 1}}, {{0, 0, 1, 1}, {1, 1, 0, 1}}};
  glMap2f(GL_MAP2_COLOR_4, 0, 1, 4, 2, 0, 1, 8, 2, &colours[0][0][0]);
  glEnable(GL_MAP2_VERTEX_3);
  glEnable(GL_MAP2_COLOR_4);
  // A curve with its own colours is defined as well, for the one-dimensional meshes. Both sets can
  // be enabled together, because glEvalCoord1 and glEvalCoord2 each use the maps of their own
  // dimension.
  const GLfloat curve[4][3] = {{-0.9f, -0.8f, 0}, {-0.3f, 0.9f, 0}, {0.3f, -0.9f, 0}, {0.9f, 0.8f, 0}};
  glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 4, &curve[0][0]);
  const GLfloat ends[2][4] = {{1, 1, 0, 1}, {0, 1, 1, 1}};
  glMap1f(GL_MAP1_COLOR_4, 0, 1, 4, 2, &ends[0][0]);
  glEnable(GL_MAP1_VERTEX_3);
  glEnable(GL_MAP1_COLOR_4);
}

// --- Values ------------------------------------------------------------------------

struct Target {
  GLenum target;
  int size;
  int uorder, vorder;  // vorder 0: a one-dimensional map
};

bool is_vertex(GLenum target) {
  return target == GL_MAP1_VERTEX_3 || target == GL_MAP1_VERTEX_4 || target == GL_MAP2_VERTEX_3 ||
         target == GL_MAP2_VERTEX_4;
}

// The values a vertex took from the evaluated attribute.
const float *attribute_of(const VertexIn &v, GLenum target) {
  // Texture coordinate targets have no case of their own and fall to the default, so a target of
  // another kind added to the tests needs its own case here.
  switch (target) {
    case GL_MAP1_COLOR_4:
    case GL_MAP2_COLOR_4:
      return v.colour.v;
    case GL_MAP1_NORMAL:
    case GL_MAP2_NORMAL:
      return v.normal.v;
    case GL_MAP1_VERTEX_3:
    case GL_MAP1_VERTEX_4:
    case GL_MAP2_VERTEX_3:
    case GL_MAP2_VERTEX_4:
      return v.coord.v;
    default:
      return v.tex.v;
  }
}

TEST_P(Evaluators, EveryTargetFollowsTheBernsteinPolynomials) {
  // The orders run from 1, a constant map, up to 30, and include two-dimensional maps whose orders
  // differ in u and v, so that swapping the two would show.
  const Target targets[] = {
      {GL_MAP1_VERTEX_3, 3, 1, 0},        {GL_MAP1_VERTEX_4, 4, 4, 0},         {GL_MAP1_COLOR_4, 4, 3, 0},
      {GL_MAP1_NORMAL, 3, 6, 0},          {GL_MAP1_TEXTURE_COORD_1, 1, 2, 0},  {GL_MAP1_TEXTURE_COORD_2, 2, 5, 0},
      {GL_MAP1_TEXTURE_COORD_3, 3, 8, 0}, {GL_MAP1_TEXTURE_COORD_4, 4, 30, 0}, {GL_MAP2_VERTEX_3, 3, 4, 4},
      {GL_MAP2_VERTEX_4, 4, 2, 5},        {GL_MAP2_COLOR_4, 4, 3, 1},          {GL_MAP2_NORMAL, 3, 1, 3},
      {GL_MAP2_TEXTURE_COORD_1, 1, 7, 2}, {GL_MAP2_TEXTURE_COORD_2, 2, 3, 3},  {GL_MAP2_TEXTURE_COORD_3, 3, 2, 2},
      {GL_MAP2_TEXTURE_COORD_4, 4, 8, 8}};
  std::mt19937 rng(31);
  for (const Target &k : targets) {
    const bool two = k.vorder > 0;
    // The u domain is -1 .. 3 and the v domain runs backwards from 2 to 0.5, so a map that assumed
    // 0 .. 1 or an ascending domain would fail.
    const RefMap m = random_map(rng, k.size, k.uorder, k.vorder, -1.0f, 3.0f, 2.0f, 0.5f);
    m.define(k.target);
    glEnable(k.target);
    // A vertex map makes the point; a vertex target is its own.
    const GLenum vertex_map = two ? GL_MAP2_VERTEX_3 : GL_MAP1_VERTEX_3;
    if (!is_vertex(k.target)) glEnable(vertex_map);
    // A coordinate outside the domain is extrapolated, not clamped: u = 3.5 is t = 4.5 / 4 =
    // 1.125, and the reference formula is evaluated there too.
    const double us[] = {-1.0, 0.0, 0.37, 1.5, 3.0, 3.5};  // the ends, inside and beyond
    const double vs[] = {2.0, 1.1, 0.5, 0.0};
    for (double u : us) {
      for (double v : vs) {
        const auto got = vertices_of([&] { two ? glEvalCoord2d(u, v) : glEvalCoord1d(u); });
        ASSERT_EQ(got.size(), 1u) << std::hex << k.target;
        const float *a = attribute_of(got[0], k.target);
        // A normal has three components to compare, the other attributes four.
        const bool normal = k.target == GL_MAP1_NORMAL || k.target == GL_MAP2_NORMAL;
        for (int c = 0; c < (normal ? 3 : 4); c++) {
          const float defaults[4] = {0, 0, 0, 1};  // what a vertex or texture map of fewer values leaves
          const double want = c < k.size ? m.at(c, u, v) : defaults[c];
          // The tolerance grows with the expected value, since extrapolation at a high order can
          // give results far larger than the control points.
          EXPECT_NEAR(a[c], want, 1e-5 * (1.0 + std::fabs(want)))
              << "target 0x" << std::hex << k.target << std::dec << " component " << c << " at " << u << ", " << v;
        }
        // A one-dimensional evaluation takes no v, so one pass is enough.
        if (!two) break;
      }
    }
    // The vertex map goes off as well: if it stayed enabled, later evaluations of that dimension
    // would have more maps on than the row under test asks for.
    glDisable(k.target);
    glDisable(vertex_map);
  }
}

TEST_P(Evaluators, PrioritiesAndMissingVertexMaps) {
  // Maps of order 1 are constant, so each evaluation returns the single control point as given,
  // and the values show which map supplied them.
  const GLfloat v3[3] = {1, 2, 3}, v4[4] = {4, 5, 6, 2}, t1[1] = {0.25f}, t3[3] = {0.5f, 0.75f, 1.5f};
  glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 1, v3);
  glMap1f(GL_MAP1_VERTEX_4, 0, 1, 4, 1, v4);
  glMap1f(GL_MAP1_TEXTURE_COORD_1, 0, 1, 1, 1, t1);
  glMap1f(GL_MAP1_TEXTURE_COORD_3, 0, 1, 3, 1, t3);
  glEnable(GL_MAP1_TEXTURE_COORD_1);
  glEnable(GL_MAP1_TEXTURE_COORD_3);
  EXPECT_TRUE(vertices_of([] { glEvalCoord1f(0.5f); }).empty()) << "no vertex map, no vertex";
  glEnable(GL_MAP2_VERTEX_3);  // the other dimension's map does not count
  EXPECT_TRUE(vertices_of([] { glEvalCoord1f(0.5f); }).empty());
  glEnable(GL_MAP1_VERTEX_3);
  glEnable(GL_MAP1_VERTEX_4);
  const auto v = vertices_of([] { glEvalCoord1f(0.5f); });
  ASSERT_EQ(v.size(), 1u);
  // With both enabled, the map with more values wins: GL_MAP1_VERTEX_4 over GL_MAP1_VERTEX_3 and,
  // below, three texture coordinates over one. The point arrives undivided, with its w of 2.
  EXPECT_EQ(std::vector<float>(v[0].coord.v, v[0].coord.v + 4), (std::vector<float>{4, 5, 6, 2}));
  EXPECT_EQ(std::vector<float>(v[0].tex.v, v[0].tex.v + 4), (std::vector<float>{0.5f, 0.75f, 1.5f, 1}));
  // With the larger maps off, the smaller ones take over. Values they do not give are filled in, 0
  // for y and z and 1 for w, and nothing of the earlier evaluation may remain.
  glDisable(GL_MAP1_VERTEX_4);
  glDisable(GL_MAP1_TEXTURE_COORD_3);
  const auto w = vertices_of([] { glEvalCoord1f(0.5f); });
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(std::vector<float>(w[0].coord.v, w[0].coord.v + 4), (std::vector<float>{1, 2, 3, 1}));
  EXPECT_EQ(std::vector<float>(w[0].tex.v, w[0].tex.v + 4), (std::vector<float>{0.25f, 0, 0, 1}));
}

// The normal of GL_AUTO_NORMAL against the cross product of the reference
// partial derivatives, for ordinary and homogeneous points; it takes the
// place of a normal map and leaves one-dimensional evaluation alone.
TEST_P(Evaluators, AutomaticNormalsAreTheNormalisedCrossProduct) {
  std::mt19937 rng(7);
  // An enabled normal map with a recognisable value: (0, 1, 0) turning up in the first loop would
  // mean that it was used in place of the computed normal.
  const GLfloat mapped_normal[3] = {0, 1, 0};
  glMap2f(GL_MAP2_NORMAL, 0, 1, 3, 1, 0, 1, 3, 1, mapped_normal);
  glEnable(GL_MAP2_NORMAL);
  glEnable(GL_AUTO_NORMAL);
  for (GLenum target : {GL_MAP2_VERTEX_3, GL_MAP2_VERTEX_4}) {
    const int size = target == GL_MAP2_VERTEX_4 ? 4 : 3;
    // v runs from 1 down to -1, so the derivative in v changes sign against its t. A library that
    // left out the domain's length would get the normal pointing the wrong way.
    RefMap m = random_map(rng, size, 3, 4, 0.0f, 2.0f, 1.0f, -1.0f);
    // The w values end up between 0.5 and 2.5. Inside the domain an evaluated w is a weighted mean
    // of them, so it stays positive and the quotient x / w below is defined.
    if (size == 4)
      for (size_t p = 3; p < m.points.size(); p += 4) m.points[p] = 0.5f + std::fabs(m.points[p]);  // w > 0
    m.define(target);
    glEnable(target);
    // The samples lie inside both domains, which the argument for w > 0 depends on; for example v
    // = -0.6 is t = -1.6 / -2 = 0.8.
    for (auto [u, v] : {std::pair{0.3, 0.2}, {1.7, -0.6}, {1.0, 0.9}}) {
      const auto got = vertices_of([&] { glEvalCoord2d(u, v); });
      ASSERT_EQ(got.size(), 1u);
      double pu[3], pv[3];
      const double w = size == 4 ? m.at(3, u, v) : 1.0;
      for (int c = 0; c < 3; c++) {
        // The derivative of x / w, times w^2 (the length is normalised away).
        pu[c] = m.at(c, u, v, 1) * w - (size == 4 ? m.at(c, u, v) * m.at(3, u, v, 1) : 0.0);
        pv[c] = m.at(c, u, v, 2) * w - (size == 4 ? m.at(c, u, v) * m.at(3, u, v, 2) : 0.0);
      }
      // The order of the factors sets the direction: the u derivative cross the v derivative.
      // Swapping them would negate the normal.
      const double n[3] = {pu[1] * pv[2] - pu[2] * pv[1], pu[2] * pv[0] - pu[0] * pv[2], pu[0] * pv[1] - pu[1] * pv[0]};
      const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      for (int c = 0; c < 3; c++) EXPECT_NEAR(got[0].normal.v[c], n[c] / len, 2e-5) << size << " at " << u << ", " << v;
    }
    glDisable(target);
  }
  // The points of GL_MAP2_VERTEX_3 are still those of the loop's first pass; any vertex map would
  // do, as only the normal is looked at.
  glEnable(GL_MAP2_VERTEX_3);
  glDisable(GL_AUTO_NORMAL);
  EXPECT_EQ(vertices_of([] { glEvalCoord2f(0.5f, 0.5f); }).at(0).normal.v[1], 1.0f) << "the normal map again";
  const GLfloat p1[3] = {0, 0, 0};
  glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 1, p1);
  glEnable(GL_MAP1_VERTEX_3);
  // Automatic normals need two partial derivatives, which a curve does not have. No
  // one-dimensional normal map is enabled either, so the vertex must carry the glNormal3f value.
  glEnable(GL_AUTO_NORMAL);
  glNormal3f(0, 0, -1);
  EXPECT_EQ(vertices_of([] { glEvalCoord1f(0.5f); }).at(0).normal.v[2], -1.0f) << "curves take the current normal";
}

// Evaluated values reach only their vertex: the current colour, normal and
// texture coordinates stay, a glVertex after the evaluation takes them, and
// colour material ends on the current colour.
TEST_P(Evaluators, CurrentAttributesStayAsTheProgramSetThem) {
  const GLfloat colour[4] = {0.1f, 0.2f, 0.3f, 0.4f}, normal[3] = {0, 0.6f, 0.8f}, tex[4] = {5, 6, 7, 8};
  const GLfloat vertex[3] = {0.5f, 0.5f, 0};
  for (GLenum t : {GL_MAP2_COLOR_4, GL_MAP2_NORMAL, GL_MAP2_TEXTURE_COORD_4, GL_MAP2_VERTEX_3}) glEnable(t);
  glMap2f(GL_MAP2_COLOR_4, 0, 1, 4, 1, 0, 1, 4, 1, colour);
  glMap2f(GL_MAP2_NORMAL, 0, 1, 3, 1, 0, 1, 3, 1, normal);
  glMap2f(GL_MAP2_TEXTURE_COORD_4, 0, 1, 4, 1, 0, 1, 4, 1, tex);
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 1, 0, 1, 3, 1, vertex);
  // Colour material is on before glColor4f, so the material takes that colour first. The evaluated
  // colour then passes through the same state and must not remain there at the end.
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(0.9f, 0.8f, 0.7f, 0.6f);
  glNormal3f(1, 0, 0);
  glTexCoord4f(1, 2, 3, 4);
  // The evaluated vertex comes first, so the plain glVertex3f after it would pick up any evaluated
  // value that had leaked into the current attributes.
  const auto v = vertices_of([] {
    glEvalCoord2f(0.5f, 0.5f);
    glVertex3f(0, 0, 0);
  });
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].colour.v[2], 0.3f);
  EXPECT_EQ(v[0].normal.v[1], 0.6f);
  EXPECT_EQ(v[0].tex.v[3], 8.0f);
  EXPECT_EQ(v[1].colour.v[0], 0.9f);
  EXPECT_EQ(v[1].normal.v[0], 1.0f);
  EXPECT_EQ(v[1].tex.v[0], 1.0f);
  GLfloat t[4];
  GLdouble c[4], n[3];
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, t);
  glGetDoublev(GL_CURRENT_COLOR, c);
  glGetDoublev(GL_CURRENT_NORMAL, n);
  EXPECT_EQ(std::vector<float>(t, t + 4), (std::vector<float>{1, 2, 3, 4}));
  // The expected values are floats widened to double, as the stored ones are, so the comparison
  // can be exact; a double literal 0.9 would differ.
  EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{0.9f, 0.8f, 0.7f, 0.6f}));
  EXPECT_EQ(std::vector<double>(n, n + 3), (std::vector<double>{1, 0, 0}));
  // The diffuse colour is read after glEnd: 0.1 here would be left from the colour map, 0.9 is the
  // program's own.
  const V4 diffuse = gl_ctx.materials[0].diffuse;
  EXPECT_EQ(diffuse.v[0], 0.9f) << "colour material follows the current colour";
  EXPECT_EQ(diffuse.v[3], 0.6f);
}

// --- Meshes --------------------------------------------------------------------------

struct MeshCase {
  // One case for a mesh and its explicit sequence. With dims 1 the mesh takes only i1 and i2, and
  // j1 and j2 are 0.
  const char *what;
  int dims;
  GLenum mode;
  int i1, i2, j1, j2;
};

// The sequence of glBegin, glEvalCoord (or glEvalPoint) and glEnd that a
// mesh stands for, on an 8 by 4 grid over 0 .. 1, where i / 8 and j / 4 are
// the grid's coordinates exactly.
void explicit_mesh(const MeshCase &k, bool points) {
  // Both forms must give the same coordinates for a grid point, since the frames are compared
  // pixel for pixel.
  auto at = [&](int i, int j) {
    if (points) {
      k.dims == 1 ? glEvalPoint1(i) : glEvalPoint2(i, j);
    } else {
      k.dims == 1 ? glEvalCoord1f(i / 8.0f) : glEvalCoord2f(i / 8.0f, j / 4.0f);
    }
  };
  if (k.dims == 1) {
    glBegin(k.mode == GL_POINT ? GL_POINTS : GL_LINE_STRIP);
    for (int i = k.i1; i <= k.i2; i++) at(i, 0);
    glEnd();
  } else if (k.mode == GL_POINT) {
    glBegin(GL_POINTS);
    for (int j = k.j1; j <= k.j2; j++)
      for (int i = k.i1; i <= k.i2; i++) at(i, j);
    glEnd();
  } else if (k.mode == GL_LINE) {
    // First a strip along u for each j, then a strip along v for each i. Both ends of the ranges
    // are included, so the full 8 by 4 grid makes 5 + 9 = 14 strips.
    for (int j = k.j1; j <= k.j2; j++) {
      glBegin(GL_LINE_STRIP);
      for (int i = k.i1; i <= k.i2; i++) at(i, j);
      glEnd();
    }
    for (int i = k.i1; i <= k.i2; i++) {
      glBegin(GL_LINE_STRIP);
      for (int j = k.j1; j <= k.j2; j++) at(i, j);
      glEnd();
    }
  } else {
    // Strip j fills the band between grid rows j and j + 1, so j stops before j2: rows 1 .. 3 make
    // two bands. The vertices alternate between the lower and the upper row, as a quad strip
    // needs.
    for (int j = k.j1; j < k.j2; j++) {
      glBegin(GL_QUAD_STRIP);
      for (int i = k.i1; i <= k.i2; i++) {
        at(i, j);
        at(i, j + 1);
      }
      glEnd();
    }
  }
}

TEST_P(Evaluators, MeshesDrawTheirGlEvalCoordSequences) {
  define_patch();
  // These grids have to match the 8 and 4 that explicit_mesh divides by.
  glMapGrid1f(8, 0, 1);
  glMapGrid2f(8, 0, 1, 4, 0, 1);
  glPointSize(1);
  const MeshCase cases[] = {{"curve points", 1, GL_POINT, 0, 8, 0, 0},    {"curve lines", 1, GL_LINE, 0, 8, 0, 0},
                            {"part of a curve", 1, GL_LINE, 2, 6, 0, 0},  {"surface points", 2, GL_POINT, 0, 8, 0, 4},
                            {"surface lines", 2, GL_LINE, 0, 8, 0, 4},    {"surface fill", 2, GL_FILL, 0, 8, 0, 4},
                            {"part of a surface", 2, GL_FILL, 1, 7, 1, 3}};
  for (const MeshCase &k : cases) {
    clear();
    k.dims == 1 ? glEvalMesh1(k.mode, k.i1, k.i2) : glEvalMesh2(k.mode, k.i1, k.i2, k.j1, k.j2);
    const auto mesh = frame();
    // Guards against two empty frames comparing equal. The smallest case draws nine points, i = 0
    // .. 8, and so has to light more than 8 pixels.
    EXPECT_GT(count_not(), 8) << k.what << grid();
    for (bool points : {false, true}) {
      clear();
      explicit_mesh(k, points);
      EXPECT_EQ(frame(), mesh) << k.what << (points ? " by glEvalPoint" : " by glEvalCoord") << grid();
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// --- Display lists ---------------------------------------------------------------------

// A list holds copies of its maps and evaluates at replay with the maps
// current then; its evaluation commands batch like vertices.
TEST_P(Evaluators, ListsReplayEvaluatedGeometry) {
  define_patch();
  glMapGrid2f(8, 0, 1, 4, 0, 1);
  glEvalMesh2(GL_FILL, 0, 8, 0, 4);
  const auto immediate = frame();
  ASSERT_GT(count_not(), 100);

  // All 16 points at the origin collapse the patch to a single point, so a replay that used this
  // map instead of the list's own could not reproduce the frame.
  std::vector<GLfloat> flat(4 * 4 * 3, 0.0f);  // a map the list replaces
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, flat.data());
  glNewList(1, GL_COMPILE);
  define_patch();
  glMapGrid2f(8, 0, 1, 4, 0, 1);
  glEvalMesh2(GL_FILL, 0, 8, 0, 4);
  glEndList();
  // This list holds evaluations and no maps, so its result depends on the state at the time of the
  // call.
  glNewList(2, GL_COMPILE);
  glEvalCoord2f(0.5f, 0.5f);
  glEvalPoint2(3, 1);
  glEndList();
  clear();
  EXPECT_EQ(count_not(), 0) << "compiling draws nothing";
  // The map and the grid are both spoiled before the replay: the frame can match only if the list
  // brings its own copies of them and puts them in place before its mesh.
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, flat.data());
  glMapGrid2f(1, 0, 1, 1, 0, 1);
  glCallList(1);
  EXPECT_EQ(frame(), immediate) << grid();

  // List 2 evaluates with the maps of now.
  const GLfloat here[3] = {0.25f, -0.5f, 0};
  // A constant map: both evaluations of list 2 must land on this point, whatever coordinate or
  // grid position they ask for. Its y of -0.5 does not occur in the patch's control points.
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 1, 0, 1, 3, 1, here);
  const auto v = vertices_of([] { glCallList(2); });
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].coord.v[1], -0.5f);
  int map_records = 0, point_records = 0;
  const auto words = mbctest::list_words(1);
  // A record starts with its op word, and record_length gives the distance to the next one.
  // Stepping by it keeps the words in between, such as coordinates, from being mistaken for ops.
  for (size_t w = 0; w < words.size(); w += static_cast<size_t>(mbc::record_length(words[w].op))) {
    map_records += words[w].op == OP_Map;
    point_records += words[w].op == OP_MapPoint;
  }
  // define_patch defines four maps: vertices and colours for the surface, and the same for the
  // curve.
  EXPECT_EQ(map_records, 4);
  // One record for each control point: 4 * 4 for the patch, 2 * 2 for its colours, 4 for the curve
  // and 2 for the curve's colours, 26 in all.
  EXPECT_EQ(point_records, 16 + 4 + 4 + 2) << mbctest::list_text(1);
}

// --- Queries ------------------------------------------------------------------------------

TEST_P(Evaluators, MapsAnswerTheirCoefficientsOrderAndDomain) {
  GLfloat f[64];
  GLint i[64];
  GLdouble d[64];
  // Before a program defines a map it has order 1 and one point holding OpenGL's initial value for
  // that attribute, on the domain 0 .. 1.
  glGetMapfv(GL_MAP1_COLOR_4, GL_COEFF, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{1, 1, 1, 1}));
  glGetMapfv(GL_MAP2_TEXTURE_COORD_4, GL_COEFF, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{0, 0, 0, 1}));
  glGetMapfv(GL_MAP1_NORMAL, GL_COEFF, f);
  EXPECT_EQ(std::vector<float>(f, f + 3), (std::vector<float>{0, 0, 1}));
  glGetMapiv(GL_MAP2_VERTEX_4, GL_ORDER, i);
  EXPECT_EQ(std::vector<int>(i, i + 2), (std::vector<int>{1, 1}));
  glGetMapdv(GL_MAP1_VERTEX_3, GL_DOMAIN, d);
  EXPECT_EQ(std::vector<double>(d, d + 2), (std::vector<double>{0, 1}));

  // Two columns of three points, given with strides wider than a point: the
  // answer packs them, u fastest.
  const GLdouble src[3][2][3] = {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}, {{13, 14, 15}, {16, 17, 18}}};
  // Here u steps by 6 values, from src[i] to src[i + 1], and v by 3, so the points along u are 1 2
  // 3, 7 8 9 and 13 14 15. The answer lists these before 4 5 6, the start of the second row in v.
  glMap2d(GL_MAP2_NORMAL, -1.25, 2.75, 6, 3, 0.25, 4.75, 3, 2, &src[0][0][0]);
  glGetMapdv(GL_MAP2_NORMAL, GL_COEFF, d);
  EXPECT_EQ(std::vector<double>(d, d + 18),
            (std::vector<double>{1, 2, 3, 7, 8, 9, 13, 14, 15, 4, 5, 6, 10, 11, 12, 16, 17, 18}));
  glGetMapiv(GL_MAP2_NORMAL, GL_ORDER, i);
  EXPECT_EQ(std::vector<int>(i, i + 2), (std::vector<int>{3, 2}));
  // Integer queries round: -1.25 gives -1, 2.75 gives 3, 0.25 gives 0 and 4.75 gives 5. Truncating
  // would turn 2.75 into 2 and 4.75 into 4.
  glGetMapiv(GL_MAP2_NORMAL, GL_DOMAIN, i);
  EXPECT_EQ(std::vector<int>(i, i + 4), (std::vector<int>{-1, 3, 0, 5})) << "rounded to the nearest";
  glGetMapfv(GL_MAP2_NORMAL, GL_DOMAIN, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{-1.25f, 2.75f, 0.25f, 4.75f}));
}

TEST_P(Evaluators, StateQueriesAnswerSwitchesAndGrids) {
  GLint i[4];
  GLfloat f[4];
  GLdouble d[4];
  glGetIntegerv(GL_MAX_EVAL_ORDER, i);
  // OpenGL requires at least 8 and leaves a higher limit to the library.
  EXPECT_GE(i[0], 8);
  glGetIntegerv(GL_MAP2_GRID_SEGMENTS, i);
  EXPECT_EQ(std::vector<int>(i, i + 2), (std::vector<int>{1, 1}));
  glGetFloatv(GL_MAP1_GRID_DOMAIN, f);
  EXPECT_EQ(std::vector<float>(f, f + 2), (std::vector<float>{0, 1}));
  EXPECT_EQ(glIsEnabled(GL_AUTO_NORMAL), GL_FALSE);
  EXPECT_EQ(glIsEnabled(GL_MAP2_VERTEX_4), GL_FALSE);

  // A grid domain may run backwards, and the query must answer its ends in the order given. The
  // values have exact float forms, so they can be compared with equality.
  glMapGrid1d(5, 0.5, -2.25);
  glMapGrid2f(7, 1.5f, 2.5f, 3, -1.0f, -4.0f);
  glEnable(GL_AUTO_NORMAL);
  glEnable(GL_MAP2_VERTEX_4);
  glEnable(GL_MAP1_INDEX);  // accepted, and never evaluated
  glGetIntegerv(GL_MAP1_GRID_SEGMENTS, i);
  EXPECT_EQ(i[0], 5);
  glGetDoublev(GL_MAP1_GRID_DOMAIN, d);
  EXPECT_EQ(std::vector<double>(d, d + 2), (std::vector<double>{0.5, -2.25}));
  glGetIntegerv(GL_MAP2_GRID_SEGMENTS, i);
  EXPECT_EQ(std::vector<int>(i, i + 2), (std::vector<int>{7, 3}));
  glGetFloatv(GL_MAP2_GRID_DOMAIN, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{1.5f, 2.5f, -1.0f, -4.0f}));
  GLboolean b[1];
  glGetBooleanv(GL_MAP2_VERTEX_4, b);
  EXPECT_EQ(b[0], GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_AUTO_NORMAL), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_MAP1_INDEX), GL_TRUE);
  // Each switch belongs to one map of one dimension: enabling the four-value vertex map for
  // surfaces leaves the one for curves off.
  EXPECT_EQ(glIsEnabled(GL_MAP1_VERTEX_4), GL_FALSE);

  // A new context starts from the initial state, and the maps of the old one
  // are released (the sanitizer build sees any left).
  const GLfloat p[2][3] = {{1, 2, 3}, {4, 5, 6}};
  // Order 2, so that the order of 1 expected after glInit can only be the initial map.
  glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 2, &p[0][0]);
  glClose();
  glInit(zb());
  EXPECT_EQ(glIsEnabled(GL_AUTO_NORMAL), GL_FALSE);
  glGetMapiv(GL_MAP1_VERTEX_3, GL_ORDER, i);
  EXPECT_EQ(i[0], 1);
  glGetIntegerv(GL_MAP2_GRID_SEGMENTS, i);
  EXPECT_EQ(i[0], 1);
}

// GL_EVAL_BIT keeps the switches and grids, GL_ENABLE_BIT the switches;
// neither keeps the maps.
TEST_P(Evaluators, AttributeGroupsKeepSwitchesAndGrids) {
  const GLfloat before[3] = {1, 2, 3}, after[3] = {4, 5, 6};
  glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 1, before);
  glEnable(GL_MAP1_VERTEX_3);
  glMapGrid2f(3, 0, 1, 5, 0, 1);
  // Both passes start from the same state: the vertex map on, automatic normals off, a 3 by 5 grid
  // and the map `before`.
  for (GLbitfield bit : {GL_EVAL_BIT, GL_ENABLE_BIT}) {
    glPushAttrib(bit);
    glDisable(GL_MAP1_VERTEX_3);
    glEnable(GL_AUTO_NORMAL);
    glMapGrid2f(7, 0, 1, 9, 0, 1);
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 1, after);
    glPopAttrib();
    EXPECT_EQ(glIsEnabled(GL_MAP1_VERTEX_3), GL_TRUE) << bit;
    EXPECT_EQ(glIsEnabled(GL_AUTO_NORMAL), GL_FALSE) << bit;
    GLint segments[2];
    glGetIntegerv(GL_MAP2_GRID_SEGMENTS, segments);
    // GL_EVAL_BIT brings back the 3 segments, while GL_ENABLE_BIT covers switches alone and leaves
    // the 7 set after the push.
    EXPECT_EQ(segments[0], bit == GL_EVAL_BIT ? 3 : 7) << bit;
    GLfloat point[3];
    glGetMapfv(GL_MAP1_VERTEX_3, GL_COEFF, point);
    // 4 is the first value of `after`: the map redefined between push and pop stays redefined.
    EXPECT_EQ(point[0], 4.0f) << bit;
    // The map, which glPopAttrib does not bring back, and the grid, which one of the two bits
    // leaves changed, are set again for the next pass.
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 1, before);
    glMapGrid2f(3, 0, 1, 5, 0, 1);
  }
}

// --- Errors ---------------------------------------------------------------------------------

TEST_P(Evaluators, ErrorsChangeNothing) {
  const GLfloat pts[64] = {1, 2, 3, 4, 5, 6, 7, 8};
  const int max = mbc::max_eval_order;
  // Filled with a marker, so that a refused query that still wrote an answer would show in the
  // last check.
  GLfloat written[4] = {-7, -7, -7, -7};
  struct Case {
    const char *what;
    std::function<void()> call;
    GLenum error;
  };
  const Case cases[] = {
      {"glMap1f of a two-dimensional map", [&] { glMap1f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, pts); }, GL_INVALID_ENUM},
      {"glMap2f of a one-dimensional map", [&] { glMap2f(GL_MAP1_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 2, pts); },
       GL_INVALID_ENUM},
      {"glMap1f of no map", [&] { glMap1f(GL_TEXTURE_2D, 0, 1, 3, 2, pts); }, GL_INVALID_ENUM},
      {"u1 = u2", [&] { glMap1f(GL_MAP1_VERTEX_3, 1, 1, 3, 2, pts); }, GL_INVALID_VALUE},
      {"v1 = v2", [&] { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 2, 2, 6, 2, pts); }, GL_INVALID_VALUE},
      {"order 0", [&] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 0, pts); }, GL_INVALID_VALUE},
      {"order beyond the maximum", [&] { glMap1f(GL_MAP1_TEXTURE_COORD_1, 0, 1, 1, max + 1, pts); }, GL_INVALID_VALUE},
      {"vorder 0", [&] { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 0, pts); }, GL_INVALID_VALUE},
      {"stride shorter than a point", [&] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 2, 2, pts); }, GL_INVALID_VALUE},
      {"vstride shorter than a point", [&] { glMap2f(GL_MAP2_COLOR_4, 0, 1, 4, 2, 0, 1, 3, 2, pts); },
       GL_INVALID_VALUE},
      {"glMap1f inside glBegin",
       [&] {
         glBegin(GL_POINTS);
         glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 2, pts);
         glEnd();
       },
       GL_INVALID_OPERATION},
      {"glMapGrid1f with 0 segments", [] { glMapGrid1f(0, 0, 1); }, GL_INVALID_VALUE},
      {"glMapGrid2d with -1 segments in v", [] { glMapGrid2d(2, 0, 1, -1, 0, 1); }, GL_INVALID_VALUE},
      {"glMapGrid2f inside glBegin",
       [] {
         glBegin(GL_POINTS);
         glMapGrid2f(2, 0, 1, 2, 0, 1);
         glEnd();
       },
       GL_INVALID_OPERATION},
      {"glEvalMesh1 with GL_FILL", [] { glEvalMesh1(GL_FILL, 0, 1); }, GL_INVALID_ENUM},
      {"glEvalMesh2 with GL_TRIANGLES", [] { glEvalMesh2(GL_TRIANGLES, 0, 1, 0, 1); }, GL_INVALID_ENUM},
      {"glEvalMesh2 inside glBegin",
       [] {
         glBegin(GL_POINTS);
         glEvalMesh2(GL_FILL, 0, 1, 0, 1);
         glEnd();
       },
       GL_INVALID_OPERATION},
      {"glGetMapfv of no map", [&] { glGetMapfv(GL_VERTEX_ARRAY, GL_ORDER, written); }, GL_INVALID_ENUM},
      {"glGetMapfv of no query", [&] { glGetMapfv(GL_MAP1_VERTEX_3, GL_MAP1_VERTEX_3, written); }, GL_INVALID_ENUM},
      {"the highest order", [&] { glMap1d(GL_MAP1_INDEX, 0, 1, 1, max, std::vector<double>(64).data()); }, GL_NO_ERROR},
  };
  // These maps use the domains 5 .. 6 and 7 .. 8, which none of the cases passes, so a refused
  // call that still replaced one of them would show in the domain queries at the end.
  const GLfloat before[2][3] = {{1, 1, 1}, {2, 2, 2}};
  glMap1f(GL_MAP1_VERTEX_3, 5, 6, 3, 2, &before[0][0]);
  glMap2f(GL_MAP2_VERTEX_3, 5, 6, 3, 1, 7, 8, 3, 2, &before[0][0]);
  glMap2f(GL_MAP2_COLOR_4, 5, 6, 4, 1, 7, 8, 4, 1, pts);
  for (const Case &k : cases) {
    k.call();
    // Read after each case, so that an error is charged to the call that raised it and the next
    // case starts without one.
    EXPECT_EQ(glGetError(), k.error) << k.what;
  }
  GLfloat f[8];
  glGetMapfv(GL_MAP1_VERTEX_3, GL_DOMAIN, f);
  EXPECT_EQ(std::vector<float>(f, f + 2), (std::vector<float>{5, 6}));
  glGetMapfv(GL_MAP2_VERTEX_3, GL_DOMAIN, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{5, 6, 7, 8}));
  glGetMapfv(GL_MAP2_COLOR_4, GL_DOMAIN, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{5, 6, 7, 8}));
  GLint g[2];
  glGetIntegerv(GL_MAP2_GRID_SEGMENTS, g);
  EXPECT_EQ(std::vector<int>(g, g + 2), (std::vector<int>{1, 1}));
  EXPECT_EQ(std::vector<float>(written, written + 4), (std::vector<float>{-7, -7, -7, -7}));
}

// A map whose storage cannot be had is GL_OUT_OF_MEMORY and leaves the map
// it would have replaced.
TEST_P(Evaluators, OutOfMemoryKeepsTheOldMap) {
  const GLfloat old_points[2][3] = {{1, 2, 3}, {4, 5, 6}}, new_points[3][3] = {};
  glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 2, &old_points[0][0]);
  // The hook is global, so it is put back right after the one call under test and before the
  // checks, and allocations made later do not fail with it.
  auto *const saved = mbc::alloc_hook;
  mbc::alloc_hook = [](size_t) -> void * { return nullptr; };
  // Order 3 instead of 2 and all points zero: if the old map had been lost or partly overwritten,
  // neither its six values nor their count would come back.
  glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 3, &new_points[0][0]);
  mbc::alloc_hook = saved;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
  GLfloat f[6];
  glGetMapfv(GL_MAP1_VERTEX_3, GL_COEFF, f);
  EXPECT_EQ(std::vector<float>(f, f + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

INSTANTIATE_TEST_SUITE_P(BothConventions, Evaluators,
                         ::testing::Values(mbc::Conventions::native, mbc::Conventions::opengl),
                         [](const auto &info) { return info.param == mbc::Conventions::opengl ? "OpenGL" : "Native"; });

}  // namespace
