// Lighting and materials: the material, light and light-model commands, the
// enabled-light list, the fast normalisation and the colour of lit vertices
// checked against values worked out by hand.
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "geometry/vertex_stage.h"
#include "support/fixture.h"

namespace {

// Lengths go through the approximate inverse square root (relative error
// below 7e-4), so lit colours agree with the exact values to about 1e-3.
constexpr float kTol = 2e-3f;

class LightTest : public mbctest::GLTest {
 protected:
  static GLLight &light(int i) { return gl_ctx.lights[i]; }
  static GLMaterial &front() { return gl_ctx.materials[0]; }
  static GLMaterial &back() { return gl_ctx.materials[1]; }

  // The colour gl_shade_vertex gives a vertex with this eye-space normal and
  // position.
  static V4 shade(V3 normal, V4 ec = V4{{0, 0, 0, 1}}) {
    GLVertex v;
    std::memset(&v, 0, sizeof v);
    v.normal = normal;
    v.ec = ec;
    gl_shade_vertex(&v);
    return v.color;
  }

  static void light4(GLenum pname, float a, float b, float c, float d, GLenum which = GL_LIGHT0) {
    const float v[4] = {a, b, c, d};
    glLightfv(which, pname, v);
  }
  static void material4(GLenum face, GLenum pname, float a, float b, float c, float d) {
    const float v[4] = {a, b, c, d};
    glMaterialfv(face, pname, v);
  }
};

void expect_v4(const V4 &got, float r, float g, float b, float a, float tol = 0.0f) {
  EXPECT_NEAR(got.v[0], r, tol) << "red";
  EXPECT_NEAR(got.v[1], g, tol) << "green";
  EXPECT_NEAR(got.v[2], b, tol) << "blue";
  EXPECT_NEAR(got.v[3], a, tol) << "alpha";
}

void expect_rgb(const V4 &got, float r, float g, float b, float tol = kTol) {
  EXPECT_NEAR(got.v[0], r, tol) << "red";
  EXPECT_NEAR(got.v[1], g, tol) << "green";
  EXPECT_NEAR(got.v[2], b, tol) << "blue";
}

// --- Materials -------------------------------------------------------------------

TEST_F(LightTest, MaterialFacesAndClamping) {
  material4(GL_FRONT, GL_DIFFUSE, 2, -1, 0.5f, 1);
  expect_v4(front().diffuse, 1, 0, 0.5f, 1);
  expect_v4(back().diffuse, 0.8f, 0.8f, 0.8f, 1);

  material4(GL_BACK, GL_EMISSION, 0.1f, 0.2f, 3, -4);
  expect_v4(back().emission, 0.1f, 0.2f, 1, 0);
  expect_v4(front().emission, 0, 0, 0, 1);

  material4(0x1234, GL_SPECULAR, 0.3f, 0.3f, 0.3f, 1);  // any other face is the back
  expect_v4(back().specular, 0.3f, 0.3f, 0.3f, 1);
  expect_v4(front().specular, 0, 0, 0, 1);

  material4(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, 0.25f, 1.5f, 0.75f, 0.5f);
  for (const GLMaterial *m : {&front(), &back()}) {
    expect_v4(m->ambient, 0.25f, 1, 0.75f, 0.5f);
    expect_v4(m->diffuse, 0.25f, 1, 0.75f, 0.5f);
  }

  material4(GL_FRONT_AND_BACK, GL_AMBIENT, -1, 0, 0.5f, 2);
  expect_v4(front().ambient, 0, 0, 0.5f, 1);

  glMaterialf(GL_FRONT, GL_SHININESS, 300);  // not clamped
  EXPECT_EQ(front().shininess, 300.0f);
  EXPECT_EQ(back().shininess, 0.0f);

  const GLMaterial before = front();
  material4(GL_FRONT, 0x1203, 0.5f, 0.5f, 0.5f, 0.5f);  // not a material parameter
  EXPECT_EQ(std::memcmp(&before, &front(), sizeof before), 0);
}

TEST_F(LightTest, FrontAndBackRecordReplaysOnBothMaterials) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  material4(GL_FRONT_AND_BACK, GL_EMISSION, 0.5f, 0.25f, 0.125f, 1);
  glEndList();
  EXPECT_EQ(front().emission.v[0], 0.0f);

  for (int pass = 0; pass < 2; pass++) {
    front().emission = back().emission = gl_V4_New(0, 0, 0, 1);
    glCallList(list);
    expect_v4(front().emission, 0.5f, 0.25f, 0.125f, 1);
    expect_v4(back().emission, 0.5f, 0.25f, 0.125f, 1);
  }
  const std::vector<GLParam> words = mbctest::list_words(list);
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ(words[1].i, GL_FRONT_AND_BACK) << "the record keeps its face";
}

TEST_F(LightTest, ColorMaterialStoresFaceAndParameter) {
  glColorMaterial(GL_FRONT, GL_DIFFUSE);
  EXPECT_EQ(gl_ctx.current_color_material_mode, GL_FRONT);
  EXPECT_EQ(gl_ctx.current_color_material_type, GL_DIFFUSE);
  glColorMaterial(0x1234, 0x5678);  // not validated
  EXPECT_EQ(gl_ctx.current_color_material_mode, 0x1234);
  EXPECT_EQ(gl_ctx.current_color_material_type, 0x5678);
}

// --- Lights and the light model -------------------------------------------------------

TEST_F(LightTest, LightColoursAreClampedPositionsAreNot) {
  light4(GL_DIFFUSE, 2, -1, 0.5f, 1);
  expect_v4(light(0).diffuse, 1, 0, 0.5f, 1);
  light4(GL_AMBIENT, -0.5f, 0.5f, 7, 1);
  expect_v4(light(0).ambient, 0, 0.5f, 1, 1);
  light4(GL_SPECULAR, 0.1f, 0.2f, 0.3f, 9, GL_LIGHT0 + 15);
  expect_v4(light(15).specular, 0.1f, 0.2f, 0.3f, 1);

  glTranslatef(1, 1, 1);
  light4(GL_POSITION, 2, -3, 5, 1);
  expect_v4(light(0).position, 3, -2, 6, 1);
}

TEST_F(LightTest, PositionGoesThroughTheModelViewTop) {
  glRotatef(90, 0, 0, 1);
  glMatrixMode(GL_PROJECTION);  // the model-view top applies in any mode
  glScalef(5, 5, 5);
  light4(GL_POSITION, 2, 0, 0, 0);
  expect_v4(light(0).position, 0, 2, 0, 0, 1e-6f);
  expect_rgb(V4{{light(0).norm_position.v[0], light(0).norm_position.v[1], light(0).norm_position.v[2], 0}}, 0, 1, 0);

  // A positional light keeps the last direction it was given.
  light4(GL_POSITION, 0, 0, 7, 1);
  EXPECT_NEAR(light(0).norm_position.v[1], 1.0f, kTol);
  EXPECT_EQ(light(0).position.v[3], 1.0f);
}

TEST_F(LightTest, SpotParameters) {
  glRotatef(90, 0, 0, 1);  // the spot direction is not transformed
  light4(GL_SPOT_DIRECTION, 0, 3, -4, 0);
  EXPECT_EQ(light(0).spot_direction.v[1], 3.0f);
  EXPECT_EQ(light(0).spot_direction.v[2], -4.0f);
  EXPECT_NEAR(light(0).norm_spot_direction.v[1], 0.6f, kTol);
  EXPECT_NEAR(light(0).norm_spot_direction.v[2], -0.8f, kTol);

  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 7);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 30);
  glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 3);  // single values are not clamped
  glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 4);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 5);
  EXPECT_EQ(light(0).spot_exponent, 7.0f);
  EXPECT_EQ(light(0).spot_cutoff, 30.0f);
  const float cos30 = static_cast<float>(std::cos(30.0 * 3.141592653589793 / 180.0));
  EXPECT_EQ(light(0).cos_spot_cutoff, cos30);
  EXPECT_EQ(light(0).attenuation[0], 3.0f);
  EXPECT_EQ(light(0).attenuation[1], 4.0f);
  EXPECT_EQ(light(0).attenuation[2], 5.0f);

  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
  EXPECT_EQ(light(0).spot_cutoff, 180.0f);
  EXPECT_EQ(light(0).cos_spot_cutoff, cos30) << "180 leaves the cosine as it was";
}

TEST_F(LightTest, LightOutsideTheSixteenIsIgnored) {
  GLLight before[MAX_LIGHTS];
  std::memcpy(before, gl_ctx.lights, sizeof before);
  for (GLenum which : {GLenum{GL_LIGHT0 + 16}, GLenum{GL_LIGHT0 - 1}, GLenum{0}, GLenum{0x80000000u}}) {
    light4(GL_DIFFUSE, 0.5f, 0.5f, 0.5f, 1, which);
    light4(GL_POSITION, 1, 2, 3, 1, which);
    glLightf(which, GL_SPOT_CUTOFF, 10);
  }
  EXPECT_EQ(std::memcmp(before, gl_ctx.lights, sizeof before), 0);
}

TEST_F(LightTest, LightModelSwitchesTakeRawBits) {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  EXPECT_EQ(gl_ctx.light_model_two_side, 0x3F800000);  // the front end packs 1.0
  const float minus_zero = -0.0f, zero = 0.0f;
  glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &minus_zero);
  EXPECT_NE(gl_ctx.local_light_model, 0) << "-0.0 is not an all-zero pattern";
  glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &zero);
  EXPECT_EQ(gl_ctx.light_model_two_side, 0);

  const float ambient[4] = {2, -1, 0.5f, 1};  // not clamped
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  expect_v4(gl_ctx.ambient_light_model, 2, -1, 0.5f, 1);

  glLightModeli(0x1234, 1);
  expect_v4(gl_ctx.ambient_light_model, 2, -1, 0.5f, 1);
}

TEST_F(LightTest, SpecularSwitchIsACommand) {
  EXPECT_EQ(gl_ctx.zEnableSpecular, 0);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glSetEnableSpecular(5);
  glEndList();
  EXPECT_EQ(gl_ctx.zEnableSpecular, 0);
  glCallList(list);
  EXPECT_EQ(gl_ctx.zEnableSpecular, 5);
  glSetEnableSpecular(0);
  EXPECT_EQ(gl_ctx.zEnableSpecular, 0);
}

// --- The enabled list ------------------------------------------------------------------

TEST_F(LightTest, EnabledListMostRecentFirst) {
  for (int i : {0, 1, 2}) gl_enable_disable_light(i, 1);
  gl_enable_disable_light(1, 1);  // already enabled: no second entry
  EXPECT_EQ(gl_ctx.first_light, &light(2));
  EXPECT_EQ(light(2).next, &light(1));
  EXPECT_EQ(light(1).next, &light(0));
  EXPECT_EQ(light(0).next, nullptr);
  EXPECT_EQ(light(0).prev, &light(1));

  gl_enable_disable_light(0, 0);  // the tail
  EXPECT_EQ(light(0).enabled, 0);
  EXPECT_EQ(light(1).next, nullptr);
  EXPECT_EQ(gl_ctx.first_light, &light(2));

  gl_enable_disable_light(2, 0);  // the head
  EXPECT_EQ(gl_ctx.first_light, &light(1));
  EXPECT_EQ(light(1).prev, nullptr);

  gl_enable_disable_light(2, 0);  // already disabled
  gl_enable_disable_light(16, 1);
  gl_enable_disable_light(-1, 1);
  EXPECT_EQ(gl_ctx.first_light, &light(1));
  EXPECT_EQ(light(1).next, nullptr);

  gl_enable_disable_light(1, 0);
  EXPECT_EQ(gl_ctx.first_light, nullptr);
}

// --- Fast normalisation -----------------------------------------------------------------

TEST_F(LightTest, FastNormalisationAndItsLimits) {
  // Short normals (cross products of small edges) are normalised too, and so
  // are those whose squared length underflows or overflows a float.
  struct Case {
    V3 in;
    V3 unit;
  };
  const float h = std::numbers::sqrt2_v<float> / 2, big = std::numeric_limits<float>::max();
  const float tiny = std::numeric_limits<float>::denorm_min();
  for (const Case &t :
       {Case{{{3, 4, 0}}, {{0.6f, 0.8f, 0}}}, Case{{{1.1e-3f, 0, 0}}, {{1, 0, 0}}}, Case{{{1e-4f, 0, 0}}, {{1, 0, 0}}},
        Case{{{0, 5e-4f, 5e-4f}}, {{0, h, h}}}, Case{{{0, 0, -1e-15f}}, {{0, 0, -1}}},
        Case{{{1e-20f, 0, 0}}, {{1, 0, 0}}}, Case{{{0, 3e-31f, -4e-31f}}, {{0, 0.6f, -0.8f}}},
        Case{{{tiny, 0, tiny}}, {{h, 0, h}}}, Case{{{0, 3e19f, 0}}, {{0, 1, 0}}},
        Case{{{-3e30f, 4e30f, 0}}, {{-0.6f, 0.8f, 0}}}, Case{{{big, big, 0}}, {{h, h, 0}}}}) {
    V3 v = t.in;
    EXPECT_EQ(gl_V3_Norm_Fast(&v), 0);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(v.v[k], t.unit.v[k], 2e-3f) << t.in.v[0] << ", " << t.in.v[1] << ", " << k;
  }
  // Zero, infinities and NaN are left exactly as they are.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (V3 odd : {V3{{0, 0, 0}}, V3{{nan, 1, 0}}, V3{{0, -inf, 1}}}) {
    const V3 before = odd;
    EXPECT_EQ(gl_V3_Norm_Fast(&odd), 1);
    EXPECT_EQ(std::memcmp(&before, &odd, sizeof odd), 0);
  }
}

// --- Vertex colours -----------------------------------------------------------------------
//
// Defaults: material emission 0, ambient 0.2, diffuse 0.8, specular 0; global
// ambient 0.2, so every vertex starts at 0.2 * 0.2 = 0.04.  Light 0 points
// along +z (directional), ambient 0, diffuse and specular 1.

TEST_F(LightTest, NoLightGivesEmissionAndGlobalAmbient) {
  material4(GL_FRONT, GL_EMISSION, 0.1f, 0.2f, 0.3f, 1);
  material4(GL_FRONT, GL_DIFFUSE, 0.8f, 0.8f, 0.8f, 0.25f);
  expect_v4(shade(V3{{0, 0, 1}}), 0.14f, 0.24f, 0.34f, 0.25f, 1e-6f);
}

TEST_F(LightTest, DirectionalLight) {
  gl_enable_disable_light(0, 1);
  light4(GL_DIFFUSE, 1, 0.5f, 0.25f, 1);
  expect_rgb(shade(V3{{0, 0, 1}}), 0.84f, 0.44f, 0.24f, 1e-6f);       // 0.04 + 1 * diffuse * 0.8
  expect_rgb(shade(V3{{0, 0.6f, 0.8f}}), 0.68f, 0.36f, 0.2f, 1e-6f);  // 0.04 + 0.8 * diffuse * 0.8
  expect_rgb(shade(V3{{0, 0, 0}}), 0.04f, 0.04f, 0.04f, 1e-6f);       // zero normal: no diffuse

  // The light's ambient part counts on the dark side too.
  light4(GL_AMBIENT, 0.5f, 0.5f, 0.5f, 1);
  expect_rgb(shade(V3{{0, 0, -1}}), 0.14f, 0.14f, 0.14f, 1e-6f);
  expect_rgb(shade(V3{{0, 0, 0}}), 0.14f, 0.14f, 0.14f, 1e-6f);

  // Attenuation does not apply to a directional light.
  glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 4);
  expect_rgb(shade(V3{{0, 0, 1}}), 0.94f, 0.54f, 0.34f, 1e-6f);

  // Results are clamped to 1.
  material4(GL_FRONT, GL_EMISSION, 1, 0, 0, 1);
  EXPECT_EQ(shade(V3{{0, 0, 1}}).v[0], 1.0f);
}

TEST_F(LightTest, DirectionalLightSetThroughTheModelView) {
  glRotatef(90, 0, 0, 1);
  light4(GL_POSITION, 1, 0, 0, 0);  // becomes +y in eye space
  gl_enable_disable_light(0, 1);
  expect_rgb(shade(V3{{0, 1, 0}}), 0.84f, 0.84f, 0.84f);
  expect_rgb(shade(V3{{1, 0, 0}}), 0.04f, 0.04f, 0.04f);
}

TEST_F(LightTest, PositionalLightUsesOnlyConstantAttenuation) {
  gl_enable_disable_light(0, 1);
  light4(GL_POSITION, 3, 0, 4, 1);
  expect_rgb(shade(V3{{0, 0, 1}}), 0.68f, 0.68f, 0.68f);  // d = (0.6, 0, 0.8)
  // The vertex position matters: straight below the light, d = (0, 0, 1).
  expect_rgb(shade(V3{{0, 0, 1}}, V4{{3, 0, -96, 1}}), 0.84f, 0.84f, 0.84f);

  glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 5);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 7);
  expect_rgb(shade(V3{{0, 0, 1}}, V4{{3, 0, -96, 1}}), 0.84f, 0.84f, 0.84f);  // the distance is taken as 0

  glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 2);  // half as bright at any distance
  expect_rgb(shade(V3{{0, 0, 1}}, V4{{3, 0, -96, 1}}), 0.44f, 0.44f, 0.44f);
  expect_rgb(shade(V3{{0, 0, 1}}, V4{{3, 0, 3.5f, 1}}), 0.44f, 0.44f, 0.44f);
}

// The direction to a light far away has a squared length beyond the floats.
TEST_F(LightTest, FarPositionalLightLightsLikeADirectionalOne) {
  gl_enable_disable_light(0, 1);
  for (float far : {1e19f, 1e20f, 1e30f, 3e38f}) {
    light4(GL_POSITION, 0, 0.6f * far, 0.8f * far, 1);
    expect_rgb(shade(V3{{0, 0, 1}}), 0.68f, 0.68f, 0.68f);  // d = (0, 0.6, 0.8)
  }
}

// GL_NORMALIZE: a unit normal scaled by any positive finite factor lights
// the same, on both vertex stages and in every lane of a group of four.
TEST_F(LightTest, NormalizeLightsEveryLengthOfANormalAlike) {
  const float factors[] = {1e-38f, 1e-30f, 1e-20f, 1e-3f, 1, 7, 1e20f, 1e30f, 1e38f};
  constexpr int kCount = sizeof factors / sizeof factors[0];
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  for (bool sse2 : {true, false}) {
    mbc::runtime.paths.sse2_vertices = sse2;
    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    glBegin(GL_POINTS);
    for (int k = 0; k < kCount; k++) {
      glNormal3f(0, 0.6f * factors[k], 0.8f * factors[k]);
      glVertex2f((static_cast<float>(4 * k) + 2.5f) / 31.75f - 1.0f, 0);
    }
    glEnd();
    for (int k = 0; k < kCount; k++) {
      const uint32_t p = pixel(4 * k + 2, 31);
      for (int shift : {16, 8, 0})  // 0.04 + 0.8 * 0.8 of channel 254
        EXPECT_NEAR(static_cast<int>(p >> shift & 0xFF), 172, 1)
            << "factor " << factors[k] << (sse2 ? " SSE2" : " plain") << std::hex << " pixel " << p;
    }
  }
  mbc::runtime.paths.sse2_vertices = true;
}

TEST_F(LightTest, SpotConeDropsTheWholeLight) {
  gl_enable_disable_light(0, 1);
  light4(GL_POSITION, 0, 0, 10, 1);
  light4(GL_AMBIENT, 0.5f, 0.5f, 0.5f, 1);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 30);  // default direction (0, 0, -1)

  expect_rgb(shade(V3{{0, 0, 1}}), 0.94f, 0.94f, 0.94f);  // on the axis: 0.04 + 0.1 + 0.8
  // 45 degrees off the axis: outside the cone, not even the ambient part.
  expect_rgb(shade(V3{{0, 0, 1}}, V4{{10, 0, 0, 1}}), 0.04f, 0.04f, 0.04f);
  // The cone is tested only on the lit side: facing away, the ambient stays.
  expect_rgb(shade(V3{{0, 0, -1}}, V4{{10, 0, 0, 1}}), 0.14f, 0.14f, 0.14f);

  // Inside the cone the exponent weakens the light by cos^exponent of the
  // angle to the spot axis: 20 degrees off, diffuse factor cos 20 as well.
  light4(GL_AMBIENT, 0, 0, 0, 1);
  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 2);
  const double a = 20 * std::numbers::pi / 180;
  const V4 off{{static_cast<float>(10 * std::tan(a)), 0, 0, 1}};
  const float want = static_cast<float>(0.04 + 0.8 * std::pow(std::cos(a), 3));
  expect_rgb(shade(V3{{0, 0, 1}}, off), want, want, want);

  // A cutoff of exactly 180 ignores direction and exponent.
  light4(GL_SPOT_DIRECTION, 0, 0, 1, 0);
  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 50);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
  expect_rgb(shade(V3{{0, 0, 1}}, off), static_cast<float>(0.04 + 0.8 * std::cos(a)),
             static_cast<float>(0.04 + 0.8 * std::cos(a)), static_cast<float>(0.04 + 0.8 * std::cos(a)));
}

TEST_F(LightTest, TwoSidedLightingTakesAbsoluteValues) {
  gl_enable_disable_light(0, 1);
  expect_rgb(shade(V3{{0, 0, -1}}), 0.04f, 0.04f, 0.04f);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  expect_rgb(shade(V3{{0, 0, -1}}), 0.84f, 0.84f, 0.84f, 1e-6f);

  // The back material is never used for shading.
  material4(GL_BACK, GL_DIFFUSE, 0, 0, 0, 1);
  expect_rgb(shade(V3{{0, 0, -1}}), 0.84f, 0.84f, 0.84f, 1e-6f);

  // A spot pointing away from the vertex lights it once two-sided.
  light4(GL_POSITION, 0, 0, 10, 1);
  light4(GL_SPOT_DIRECTION, 0, 0, 1, 0);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 30);
  expect_rgb(shade(V3{{0, 0, 1}}), 0.84f, 0.84f, 0.84f);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  expect_rgb(shade(V3{{0, 0, 1}}), 0.04f, 0.04f, 0.04f);
}

TEST_F(LightTest, ColourMaterialRecordDrivesTheFrontMaterial) {
  // The record the colour command builds while colour material is on.
  gl_enable_disable_light(0, 1);
  glColorMaterial(GL_FRONT, GL_DIFFUSE);
  GLParam rec[7];
  rec[0].op = OP_Material;
  rec[1].i = gl_ctx.current_color_material_mode;
  rec[2].i = gl_ctx.current_color_material_type;
  rec[3].f = 1;
  rec[4].f = 0;
  rec[5].f = 0.5f;
  rec[6].f = 0.5f;
  glopMaterial(rec);
  expect_v4(shade(V3{{0, 0, 1}}), 1, 0.04f, 0.54f, 0.5f, 1e-6f);
  expect_v4(back().diffuse, 0.8f, 0.8f, 0.8f, 1);
}

TEST_F(LightTest, SpecularOnlyWhenSwitchedOn) {
  gl_enable_disable_light(0, 1);
  light4(GL_DIFFUSE, 0.25f, 0.25f, 0.25f, 1);
  material4(GL_FRONT, GL_SPECULAR, 1, 0.5f, 0, 1);
  glMaterialf(GL_FRONT, GL_SHININESS, 2);
  const V3 up{{0, 0, 1}};
  expect_rgb(shade(up), 0.24f, 0.24f, 0.24f, 1e-6f);  // off by default

  // Viewer at infinity: h = d + (0, 0, 1) = (0, 0, 2); n.h / |h| = 1: the
  // whole specular colour (red saturates).
  glSetEnableSpecular(1);
  expect_rgb(shade(up), 1, 0.74f, 0.24f);

  // Where n.h stays below 1 it is not clamped.
  const float nz = std::sqrt(1 - 0.49f);
  const V3 tilted{{0, -0.7f, nz}};
  light4(GL_POSITION, 0, 0.6f, 0.8f, 0);
  {
    const double dot = -0.7 * 0.6 + nz * 0.8;
    const double ds = -0.7 * 0.6 + nz * 1.8;
    ASSERT_LT(ds, 1.0);
    const double f = std::pow(ds / std::sqrt(0.36 + 1.8 * 1.8), 2);
    const float r = static_cast<float>(0.04 + dot * 0.25 * 0.8 + f);
    const float g = static_cast<float>(0.04 + dot * 0.25 * 0.8 + f * 0.5);
    expect_rgb(shade(tilted), r, g, static_cast<float>(0.04 + dot * 0.25 * 0.8));
  }

  // Shininess 0 makes the factor 1 whenever n.h > 0.
  light4(GL_POSITION, 0, 0, 1, 0);
  glMaterialf(GL_FRONT, GL_SHININESS, 0);
  expect_rgb(shade(up), 1, 0.74f, 0.24f);

  glSetEnableSpecular(0);
  expect_rgb(shade(up), 0.24f, 0.24f, 0.24f);
}

TEST_F(LightTest, LocalViewerUsesTheDirectionToTheEye) {
  gl_enable_disable_light(0, 1);
  light4(GL_DIFFUSE, 0, 0, 0, 1);
  material4(GL_FRONT, GL_SPECULAR, 1, 1, 1, 1);
  glMaterialf(GL_FRONT, GL_SHININESS, 2);
  glSetEnableSpecular(1);
  const V3 up{{0, 0, 1}};
  const V4 aside{{3, 0, -4, 1}};

  // At infinity the eye position is irrelevant: the full highlight as above.
  expect_rgb(shade(up, aside), 1, 1, 1);

  // Local: e normalised is (0.6, 0, -0.8), h = d - e = (-0.6, 0, 1.8); the
  // cosine n.h / |h| is squared.
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  const float f = static_cast<float>(1.8 * 1.8 / (0.36 + 1.8 * 1.8));
  expect_rgb(shade(up, aside), 0.04f + f, 0.04f + f, 0.04f + f);
}

TEST_F(LightTest, LightsAddUp) {
  gl_enable_disable_light(0, 1);
  gl_enable_disable_light(3, 1);
  light4(GL_DIFFUSE, 0.25f, 0, 0, 1, GL_LIGHT0);
  light4(GL_DIFFUSE, 0, 0.5f, 0, 1, GL_LIGHT0 + 3);
  light4(GL_POSITION, 0, 1, 0, 0, GL_LIGHT0 + 3);  // lights the normal at 45 degrees
  const float h = std::numbers::sqrt2_v<float> / 2;
  expect_rgb(shade(V3{{0, h, h}}), 0.04f + 0.2f * h, 0.04f + 0.4f * h, 0.04f);
}

// --- OpenGL's lighting equation ------------------------------------------------

class OpenGLLightTest : public mbctest::GLTest {
 public:
  OpenGLLightTest() : GLTest(16, 16, mbc::Conventions::opengl) {}
};

struct D3 {
  double x, y, z;
};
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 unit(D3 a) {
  const double l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

// One light and one vertex, and what OpenGL's equation makes of them.
struct LitCase {
  const char *what;
  float position[4];
  float attenuation[3];
  float spot_direction[3];
  float cutoff, exponent;
  D3 normal, eye;
  bool local;
};

// The equation in double with exact lengths, for one grey light (ambient
// 0.1, diffuse 0.6, specular 0.4) on a grey material (ambient 0.2, diffuse
// 0.8, specular 0.5, shininess 8) under the global ambient 0.2.
double reference(const LitCase &k) {
  const D3 p{k.position[0], k.position[1], k.position[2]};
  const bool directional = k.position[3] == 0.0f;
  const D3 l = directional ? unit(p) : unit(p - k.eye);
  const double d = std::sqrt(dot(p - k.eye, p - k.eye));
  double att = directional ? 1 : 1 / (k.attenuation[0] + k.attenuation[1] * d + k.attenuation[2] * d * d);
  if (k.cutoff != 180.0f) {
    const D3 s = unit({k.spot_direction[0], k.spot_direction[1], k.spot_direction[2]});
    const double cosine = -dot(l, s);
    att *= cosine < std::cos(k.cutoff * std::numbers::pi / 180) ? 0 : std::pow(std::max(cosine, 0.0), k.exponent);
  }
  const double nl = std::max(dot(k.normal, l), 0.0);
  const D3 h = unit(l + (k.local ? unit(D3{-k.eye.x, -k.eye.y, -k.eye.z}) : D3{0, 0, 1}));
  const double specular = nl > 0 ? std::pow(std::max(dot(k.normal, h), 0.0), 8) : 0;
  return 0.04 + att * (0.1 * 0.2 + nl * 0.6 * 0.8 + specular * 0.4 * 0.5);
}

TEST_F(OpenGLLightTest, ColoursFollowTheLightingEquation) {
  const LitCase cases[] = {
      {"directional, attenuation ignored",
       {0, 0.6f, 0.8f, 0},
       {3, 2, 1},
       {0, 0, -1},
       180,
       0,
       {0, 0, 1},
       {1, 2, -5},
       false},
      {"constant attenuation", {0, 0, 2, 1}, {2, 0, 0}, {0, 0, -1}, 180, 0, {0, 0.6, 0.8}, {0, 0, -1}, false},
      {"linear attenuation", {0, 0, 2, 1}, {1, 0.5f, 0}, {0, 0, -1}, 180, 0, {0, 0, 1}, {0, 0, -1}, false},
      {"quadratic attenuation",
       {1, 1, 1, 1},
       {0.5f, 0.25f, 0.125f},
       {0, 0, -1},
       180,
       0,
       {0, 0.6, 0.8},
       {0, 0, -2},
       false},
      {"attenuation on the dark side", {0, 0, 2, 1}, {1, 1, 0}, {0, 0, -1}, 180, 0, {0, 0, -1}, {0, 0, -1}, false},
      {"inside the spot cone", {0, 0, 2, 1}, {1, 0, 0}, {0, 0.1f, -1}, 30, 2, {0, 0, 1}, {0, 0, -1}, false},
      {"outside the cone: nothing", {0, 0, 2, 1}, {1, 0, 0}, {0, 1, -1}, 30, 4, {0, 0, 1}, {0, 0, -1}, false},
      {"the cone on the dark side", {0, 0, 2, 1}, {1, 0, 0}, {0, 0.1f, -1}, 45, 2, {0, 0, -1}, {0, 0, -1}, false},
      {"cut-off 180 ignores the exponent", {0, 0, 2, 1}, {1, 0, 0}, {0, 1, 0}, 180, 50, {0, 0, 1}, {0, 0, -1}, false},
      {"viewer at infinity", {2, 0, 1, 1}, {1, 0, 0}, {0, 0, -1}, 180, 0, {0, 0, 1}, {-1, 0, -3}, false},
      {"local viewer", {2, 0, 1, 1}, {1, 0, 0}, {0, 0, -1}, 180, 0, {0, 0, 1}, {-1, 0, -3}, true},
  };
  for (const LitCase &k : cases) {
    SCOPED_TRACE(k.what);
    glLightfv(GL_LIGHT0, GL_POSITION, k.position);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, k.attenuation[0]);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, k.attenuation[1]);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, k.attenuation[2]);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, k.spot_direction);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, k.cutoff);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, k.exponent);
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1}, diffuse[4] = {0.6f, 0.6f, 0.6f, 1}, grey[4] = {0.4f, 0.4f, 0.4f, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, grey);
    const float half[4] = {0.5f, 0.5f, 0.5f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, half);
    glMaterialf(GL_FRONT, GL_SHININESS, 8);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, k.local);
    glEnable(GL_LIGHT0);
    GLVertex v{};
    v.normal = V3{{static_cast<float>(k.normal.x), static_cast<float>(k.normal.y), static_cast<float>(k.normal.z)}};
    v.ec = V4{{static_cast<float>(k.eye.x), static_cast<float>(k.eye.y), static_cast<float>(k.eye.z), 1}};
    gl_shade_vertex(&v);
    const double want = reference(k);
    for (int c = 0; c < 3; c++) EXPECT_NEAR(v.color.v[c], want, kTol);
  }
}

// Colours of lights, materials and colour material are kept as given; only
// the lit colour is clamped.  A negative light takes away.
TEST_F(OpenGLLightTest, ColoursAreKeptAsGivenAndANegativeLightDarkens) {
  const float bright[4] = {2, -1, 0.5f, 1}, dark[4] = {-0.5f, -0.5f, -0.5f, 1};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, bright);
  glMaterialfv(GL_FRONT, GL_EMISSION, dark);
  float got[4];
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, got);
  EXPECT_EQ(got[0], 2.0f);
  EXPECT_EQ(got[1], -1.0f);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, got);
  EXPECT_EQ(got[0], -0.5f);

  const float white[4] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT, GL_EMISSION, white);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, dark);  // along the normal: -0.5 * 0.8
  glEnable(GL_LIGHT1);
  GLVertex v{};
  v.normal = V3{{0, 0, 1}};
  v.ec = V4{{0, 0, 0, 1}};
  gl_shade_vertex(&v);
  // 1 + 0.04 - 0.4: emission, global ambient, the dark light.
  expect_rgb(v.color, 0.64f, 0.64f, 0.64f);

  // Colour material takes the colour unclamped too.
  glColorMaterial(GL_FRONT, GL_EMISSION);
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(-1, 2, 0.5f, 1);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, got);
  EXPECT_EQ(got[0], -1.0f);
  EXPECT_EQ(got[1], 2.0f);
}

// The raster position is lit as a vertex is (natively it takes the current
// colour whatever the lighting).
TEST_F(OpenGLLightTest, RasterPositionIsLit) {
  const float red[4] = {0.5f, 0, 0, 1};
  glMaterialfv(GL_FRONT, GL_EMISSION, red);
  glColor3f(0, 0, 1);
  glRasterPos2f(0, 0);
  expect_rgb(gl_ctx.rastervertex.color, 0, 0, 1);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);  // along the default normal (0, 0, 1): diffuse 1 x 0.8
  glRasterPos2f(0, 0);
  expect_rgb(gl_ctx.rastervertex.color, 1, 0.84f, 0.84f);
  glNormal3f(0, 0, -1);
  glRasterPos2f(0, 0);
  expect_rgb(gl_ctx.rastervertex.color, 0.54f, 0.04f, 0.04f);
}

// The direction is taken into eye coordinates when it is set, and reads
// back so; native contexts keep it as given (LightTest.SpotParameters).
TEST_F(OpenGLLightTest, SpotDirectionGoesThroughTheModelViewWhenSet) {
  glRotatef(90, 0, 0, 1);
  glTranslatef(5, 6, 7);  // directions ignore the translation
  const float x[3] = {2, 0, 0};
  glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, x);
  glLoadIdentity();
  float got[3];
  glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, got);
  EXPECT_NEAR(got[0], 0, 1e-6f);
  EXPECT_NEAR(got[1], 2, 1e-6f);
  EXPECT_NEAR(got[2], 0, 1e-6f);
}

// Back-facing polygons take the back material's colour only under
// two-sided lighting, and colour material acts on the face it names; a
// triangle cut by the clipper keeps its back colour across the pieces.
TEST_F(OpenGLLightTest, TwoSidedLightingShadesBackFacesWithTheBackMaterial) {
  const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, black[4] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, black);
  glMaterialfv(GL_FRONT, GL_EMISSION, green);
  glMaterialfv(GL_BACK, GL_EMISSION, red);
  // The light's ambient part shows the colour material's ambient colour.
  const float white[4] = {1, 1, 1, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, white);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  // Clockwise on the screen: a back face.  The second one reaches far
  // beyond the view volume, so that it is clipped.
  const auto back_face = [](float reach) {
    glBegin(GL_TRIANGLES);
    glVertex2f(-reach, -reach);
    glVertex2f(-reach, reach);
    glVertex2f(reach, -reach);
    glEnd();
  };
  struct Case {
    const char *what;
    bool two_sided, colour_material;
    GLenum face;
    float reach;
    uint32_t want;
  };
  const Case cases[] = {
      {"one-sided: the front material", false, false, GL_FRONT, 0.9f, 0x00FE00},
      {"two-sided: the back material", true, false, GL_FRONT, 0.9f, 0xFE0000},
      {"two-sided and clipped", true, false, GL_FRONT, 5.0f, 0xFE0000},
      {"colour material on the front only", true, true, GL_FRONT, 0.9f, 0xFE0000},
      {"colour material on the back", true, true, GL_BACK, 0.9f, 0xFE00FE},
      {"colour material on both", true, true, GL_FRONT_AND_BACK, 0.9f, 0xFE00FE},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    glMaterialfv(GL_FRONT, GL_EMISSION, green);
    glMaterialfv(GL_BACK, GL_EMISSION, red);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, k.two_sided);
    glColorMaterial(k.face, GL_AMBIENT_AND_DIFFUSE);
    if (k.colour_material) glEnable(GL_COLOR_MATERIAL);
    glColor3f(0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    back_face(k.reach);
    glDisable(GL_COLOR_MATERIAL);
    glColor3f(0, 0, 0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, black);
    EXPECT_EQ(pixel(4, 8) & 0xFFFFFF, k.want) << grid();
  }
}

// Feedback reports the colours a back face is drawn with.
TEST_F(OpenGLLightTest, FeedbackReportsTheBackColoursOfABackFace) {
  const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, black[4] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glMaterialfv(GL_FRONT, GL_EMISSION, green);
  glMaterialfv(GL_BACK, GL_EMISSION, red);
  glEnable(GL_LIGHTING);
  for (int two_sided : {0, 1}) {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, two_sided);
    GLfloat buffer[64] = {};
    glFeedbackBuffer(64, GL_3D_COLOR, buffer);
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_TRIANGLES);  // clockwise: a back face
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(-0.5f, 0.5f);
    glVertex2f(0.5f, -0.5f);
    glEnd();
    ASSERT_EQ(glRenderMode(GL_RENDER), 2 + 3 * 7);
    EXPECT_EQ(buffer[0], static_cast<GLfloat>(GL_POLYGON_TOKEN));
    for (int k = 0; k < 3; k++) {
      const GLfloat *colour = buffer + 2 + 7 * k + 3;
      EXPECT_EQ(colour[0], two_sided ? 1.0f : 0.0f) << "two-sided " << two_sided << " corner " << k;
      EXPECT_EQ(colour[1], two_sided ? 0.0f : 1.0f) << "two-sided " << two_sided << " corner " << k;
    }
  }
}

}  // namespace
