// Display-list replay speed, in commands per second (items per second):
// lists of state commands that do little work each, so the cost measured is
// the replay loop (opcode read, table dispatch, fixed-length step), plus a
// list of vertices for comparison with their immediate-mode cost.
#include <benchmark/benchmark.h>
#include <marbec/GL/gl.h>
#include <marbec/marbec.h>

namespace {

constexpr int kCommands = 10000;

struct Context {
  ZBuffer *zb = ZB_open(64, 64, ZB_MODE_RGBA, nullptr);
  Context() { glInit(zb); }
  ~Context() {
    glClose();
    ZB_close(zb);
  }
};

// Cheap handlers: the replay loop dominates.
void record_state_commands() {
  for (int k = 0; k < kCommands; k++) {
    switch (k % 4) {
      case 0: glEdgeFlag(k & 1); break;
      case 1: glNormal3f(0.0f, 0.0f, 1.0f); break;
      case 2: glTexCoord2f(0.5f, 0.5f); break;
      default: glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    }
  }
}

void BM_ReplayStateCommands(benchmark::State &state) {
  Context ctx;
  glNewList(1, GL_COMPILE);
  record_state_commands();
  glEndList();
  for (auto _ : state) glCallList(1);
  state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_ReplayStateCommands);

void BM_ImmediateStateCommands(benchmark::State &state) {
  Context ctx;
  for (auto _ : state) record_state_commands();
  state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_ImmediateStateCommands);

// Points outside the view volume: transformed and clip-tested, never drawn.
void BM_ReplayVertices(benchmark::State &state) {
  Context ctx;
  glNewList(1, GL_COMPILE);
  glBegin(GL_POINTS);
  for (int k = 0; k < kCommands; k++) glVertex3f(5.0f, 5.0f, 0.0f);
  glEnd();
  glEndList();
  for (auto _ : state) glCallList(1);
  state.SetItemsProcessed(state.iterations() * (kCommands + 2));
}
BENCHMARK(BM_ReplayVertices);

}  // namespace
