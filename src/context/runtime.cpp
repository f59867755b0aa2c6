// The one Runtime, its reset, and the choice of fast paths.
#include "context/runtime.h"

#include <cstdlib>

namespace mbc {

constinit Runtime runtime;

// The big arrays (the batch, the attribute stacks) are left as they are:
// nothing reads them beyond the counts reset here or kept in gl_ctx.
void reset_runtime() {
  Runtime &r = runtime;
  r.open = false;
  r.conventions = Conventions::native;
  r.error = GL_NO_ERROR;
  r.batch.pending = 0;
  r.batch.hinted = 0;
  r.batch.colour_material = false;
  r.batch.colour_sets_material = false;
  r.batch.colour_material_deferred = false;
  r.lists = ListCompiler{};
  r.render_mode = RenderMode{};
  r.accum = AccumBuffer{};  // released by glClose
  r.stencil = StencilBuffer{};
}

void choose_fast_paths() {
  // A build without SSE2 has only the plain forms, whatever the switches say.
  FastPaths fastest;
  const char *isa = std::getenv("MARBEC_ISA");
  if (!isa || std::strcmp(isa, "sse2") == 0) {
    runtime.paths = fastest;
  } else if (std::strcmp(isa, "plain") == 0) {
    runtime.paths = FastPaths{false, false, false, true};
  } else {
    static WarnOnce site;
    warn_once(site, "MARBEC_ISA=%s is not one of plain, sse2; the fastest paths are used\n", isa);
    runtime.paths = fastest;
  }
}

namespace {

// Frame-buffer calls work without a context, so the choice is made once at
// load too: a program that only calls the fillers also takes what
// MARBEC_ISA says.
const bool chosen_at_load = (choose_fast_paths(), true);

}  // namespace

}  // namespace mbc
