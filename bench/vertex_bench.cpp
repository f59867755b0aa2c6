// Vertex throughput, in nanoseconds per vertex: independent triangles so
// small that every one is degenerate on the screen (the rasterizer draws
// nothing), so the figures are the vertex path's own cost: transform,
// lighting, clip codes, viewport mapping and assembly, plus the way the
// vertices arrive (client arrays, immediate-mode calls, display-list
// replay).  The "clipped" scene spreads its vertices over twice the view
// volume, so most have clip codes and many triangles are clipped.
#include <benchmark/benchmark.h>
#include <marbec/GL/gl.h>
#include <marbec/marbec.h>

#include <cstdint>
#include <vector>

#include "geometry/vertex_stage.h"

namespace {

constexpr int kTriangles = 4096;
constexpr int kVertices = 3 * kTriangles;

enum class Scene { kUnlit, kOneLight, kTwoLightsColourMaterial, kTextured, kClipped };
enum class Path { kArrays, kImmediate, kList };

struct Data {
  std::vector<float> vertex, colour, normal, tex;
};

float random01(uint32_t &s) {
  s = s * 1664525u + 1013904223u;
  return static_cast<float>(s >> 8) * (1.0f / 16777216.0f);
}

Data make_data(Scene scene) {
  Data d;
  uint32_t s = 12345;
  const float spread = scene == Scene::kClipped ? 2.0f : 0.9f;
  const float size = scene == Scene::kClipped ? 0.3f : 0.001f;
  for (int t = 0; t < kTriangles; t++) {
    const float cx = (2 * random01(s) - 1) * spread, cy = (2 * random01(s) - 1) * spread;
    const float cz = (2 * random01(s) - 1) * 0.5f;
    for (int k = 0; k < 3; k++) {
      d.vertex.insert(d.vertex.end(), {cx + size * random01(s), cy + size * random01(s), cz});
      d.colour.insert(d.colour.end(), {random01(s), random01(s), random01(s)});
      d.normal.insert(d.normal.end(), {random01(s) - 0.5f, random01(s) - 0.5f, 1.0f});
      d.tex.insert(d.tex.end(), {random01(s), random01(s)});
    }
  }
  return d;
}

struct Context {
  ZBuffer *zb = ZB_open(256, 256, ZB_MODE_RGBA, nullptr);
  GLuint texture = 0;
  Context() { glInit(zb); }
  ~Context() {
    glClose();
    ZB_close(zb);
  }
};

void set_up(Scene scene, const Data &d, Context &ctx) {
  static const float light0[4] = {0.3f, 0.5f, 1.0f, 0.0f}, light1[4] = {-1.0f, 1.0f, 2.0f, 1.0f};
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, d.vertex.data());
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(3, GL_FLOAT, 0, d.colour.data());
  glEnable(GL_DEPTH_TEST);
  if (scene == Scene::kOneLight || scene == Scene::kTwoLightsColourMaterial) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, d.normal.data());
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    glEnable(GL_LIGHT0);
    if (scene == Scene::kTwoLightsColourMaterial) {
      glLightfv(GL_LIGHT1, GL_POSITION, light1);
      glEnable(GL_LIGHT1);
    }
  }
  if (scene == Scene::kTextured) {
    static std::vector<uint8_t> image(256 * 256 * 3, 128);
    glGenTextures(1, &ctx.texture);
    glBindTexture(GL_TEXTURE_2D, ctx.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, d.tex.data());
  }
}

// The same vertices as immediate-mode calls: colour, normal and texture
// coordinate where the scene has them, then the vertex.
void immediate(Scene scene, const Data &d) {
  const bool lit = scene == Scene::kOneLight || scene == Scene::kTwoLightsColourMaterial;
  const bool textured = scene == Scene::kTextured;
  glBegin(GL_TRIANGLES);
  for (int k = 0; k < kVertices; k++) {
    glColor3fv(&d.colour[3 * k]);
    if (lit) glNormal3fv(&d.normal[3 * k]);
    if (textured) glTexCoord2fv(&d.tex[2 * k]);
    glVertex3fv(&d.vertex[3 * k]);
  }
  glEnd();
}

void BM_Vertices(benchmark::State &state, Scene scene, Path path) {
  const Data d = make_data(scene);
  Context ctx;
  set_up(scene, d, ctx);
  if (path == Path::kList) {
    glNewList(1, GL_COMPILE);
    immediate(scene, d);
    glEndList();
  }
  for (auto _ : state) {
    switch (path) {
      case Path::kArrays:
        glDrawArrays(GL_TRIANGLES, 0, kVertices);
        break;
      case Path::kImmediate:
        immediate(scene, d);
        break;
      case Path::kList:
        glCallList(1);
        break;
    }
  }
  state.counters["ns_per_vertex"] =
      benchmark::Counter(static_cast<double>(kVertices) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#define MBC_VERTEX_BENCH(scene, path) \
  BENCHMARK_CAPTURE(BM_Vertices, scene##_##path, Scene::k##scene, Path::k##path)->MinTime(0.3)

MBC_VERTEX_BENCH(Unlit, Arrays);
MBC_VERTEX_BENCH(Unlit, Immediate);
MBC_VERTEX_BENCH(Unlit, List);
MBC_VERTEX_BENCH(OneLight, Arrays);
MBC_VERTEX_BENCH(OneLight, Immediate);
MBC_VERTEX_BENCH(OneLight, List);
MBC_VERTEX_BENCH(TwoLightsColourMaterial, Arrays);
MBC_VERTEX_BENCH(TwoLightsColourMaterial, Immediate);
MBC_VERTEX_BENCH(TwoLightsColourMaterial, List);
MBC_VERTEX_BENCH(Textured, Arrays);
MBC_VERTEX_BENCH(Textured, Immediate);
MBC_VERTEX_BENCH(Textured, List);
MBC_VERTEX_BENCH(Clipped, Arrays);
MBC_VERTEX_BENCH(Clipped, Immediate);
MBC_VERTEX_BENCH(Clipped, List);

// Lit, colour-material triangles cut from a grid, two to a cell, drawn
// from arrays that repeat each corner where its triangles meet it
// (glDrawArrays) or from indices into the grid's points (glDrawElements),
// with the reuse of repeated vertices on and off.  Four of a cell's six
// corners repeat an input met a few vertices before.
void BM_Grid(benchmark::State &state, bool elements, bool reuse) {
  constexpr int kColumns = 64, kRows = 32;
  static const int corner[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  Data points, expanded;
  std::vector<uint16_t> indices;
  uint32_t seed = 99;
  for (int j = 0; j <= kRows; j++)
    for (int i = 0; i <= kColumns; i++) {
      points.vertex.insert(points.vertex.end(),
                           {-0.5f + 1e-4f * static_cast<float>(i), 1e-4f * static_cast<float>(j), 0});
      points.colour.insert(points.colour.end(), {random01(seed), random01(seed), random01(seed)});
      points.normal.insert(points.normal.end(), {random01(seed) - 0.5f, random01(seed) - 0.5f, 1.0f});
    }
  for (int j = 0; j < kRows; j++)
    for (int i = 0; i < kColumns; i++)
      for (const auto &c : corner) {
        const int at = (j + c[1]) * (kColumns + 1) + i + c[0];
        indices.push_back(static_cast<uint16_t>(at));
        expanded.vertex.insert(expanded.vertex.end(), points.vertex.data() + 3 * at, points.vertex.data() + 3 * at + 3);
        expanded.colour.insert(expanded.colour.end(), points.colour.data() + 3 * at, points.colour.data() + 3 * at + 3);
        expanded.normal.insert(expanded.normal.end(), points.normal.data() + 3 * at, points.normal.data() + 3 * at + 3);
      }
  Context ctx;
  const Data &d = elements ? points : expanded;
  set_up(Scene::kOneLight, d, ctx);
  mbc::runtime.paths.vertex_reuse = reuse;
  const auto n = static_cast<GLsizei>(indices.size());
  for (auto _ : state) {
    if (elements)
      glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_SHORT, indices.data());
    else
      glDrawArrays(GL_TRIANGLES, 0, n);
  }
  mbc::runtime.paths.vertex_reuse = true;
  state.counters["ns_per_vertex"] = benchmark::Counter(
      static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Grid, Arrays_reuse, false, true)->MinTime(0.3);
BENCHMARK_CAPTURE(BM_Grid, Arrays_each, false, false)->MinTime(0.3);
BENCHMARK_CAPTURE(BM_Grid, Elements_reuse, true, true)->MinTime(0.3);
BENCHMARK_CAPTURE(BM_Grid, Elements_each, true, false)->MinTime(0.3);

// The stage's arithmetic alone, plain and SSE2, on the one-light vertices:
// no commands, no assembly, no drawing.  The plain figure is the bound the
// whole path is measured against.
void BM_Stage(benchmark::State &state, Scene scene, bool sse2) {
  const Data d = make_data(scene);
  Context ctx;
  set_up(scene, d, ctx);
  glBegin(GL_POINTS);  // brings the derived matrices up to date
  glEnd();
  std::vector<mbc::VertexIn> in(kVertices);
  for (int k = 0; k < kVertices; k++) {
    in[k].coord = gl_V4_New(d.vertex[3 * k], d.vertex[3 * k + 1], d.vertex[3 * k + 2], 1);
    in[k].colour = gl_V4_New(d.colour[3 * k], d.colour[3 * k + 1], d.colour[3 * k + 2], 1);
    in[k].normal = gl_V4_New(d.normal[3 * k], d.normal[3 * k + 1], d.normal[3 * k + 2], 0);
    in[k].tex = gl_V4_New(d.tex[2 * k], d.tex[2 * k + 1], 0, 1);
    in[k].edge_flag = 1;
  }
  std::vector<GLVertex> out(64);
  const mbc::StageSetup s = mbc::stage_setup(gl_ctx, scene != Scene::kUnlit && scene != Scene::kTextured);
  for (auto _ : state) {
    for (int k = 0; k < kVertices; k += 64) {
      if (sse2)
        mbc::sse2_vertex_stage(s, &in[k], 64, out.data());
      else
        mbc::plain_vertex_stage(s, &in[k], 64, out.data());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["ns_per_vertex"] =
      benchmark::Counter(static_cast<double>(kVertices) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Stage, OneLight_plain, Scene::kOneLight, false)->MinTime(0.3);
BENCHMARK_CAPTURE(BM_Stage, OneLight_sse2, Scene::kOneLight, true)->MinTime(0.3);
BENCHMARK_CAPTURE(BM_Stage, Unlit_plain, Scene::kUnlit, false)->MinTime(0.3);
BENCHMARK_CAPTURE(BM_Stage, Unlit_sse2, Scene::kUnlit, true)->MinTime(0.3);

}  // namespace
