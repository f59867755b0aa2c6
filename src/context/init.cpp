// The context: creation with every default, release, identification strings.
#include <cstddef>

#include "arrays/client_array.h"
#include "context/runtime.h"
#include "context/state_table.h"
#include "geometry/eval.h"
#include "geometry/vertex_stage.h"
#include "private.h"
#include "texture/texture.h"

#define MBC_STR2(x) #x
#define MBC_STR(x) MBC_STR2(x)
#if defined(__clang__)
// Clang defines __GNUC__ as well, so its test has to come first or it would be reported as GCC.
#define MBC_COMPILER "Clang " __clang_version__
#elif defined(__GNUC__)
#define MBC_COMPILER "GCC " __VERSION__
#else
#define MBC_COMPILER "an unknown compiler"
#endif

// Record layouts that callers see: field order is part of the interface.
static_assert(sizeof(ZBufferPoint) == 40 && offsetof(ZBufferPoint, z) == 8 && offsetof(ZBufferPoint, r) == 20 &&
              offsetof(ZBufferPoint, sz) == 32);
static_assert(offsetof(GLVertex, normal) == 0 && offsetof(GLVertex, coord) == 12 &&
              offsetof(GLVertex, tex_coord) == 28 && offsetof(GLVertex, color) == 44 && offsetof(GLVertex, ec) == 60 &&
              offsetof(GLVertex, pc) == 76 && offsetof(GLVertex, zp) == 92 && offsetof(GLVertex, clip_code) == 132 &&
              offsetof(GLVertex, edge_flag) == 136 && sizeof(GLVertex) == 172);
static_assert(offsetof(ZBuffer, zbuf) == 0 && offsetof(ZBuffer, pbuf) < offsetof(ZBuffer, current_texture) &&
              offsetof(ZBuffer, current_texture) < offsetof(ZBuffer, pointsize) &&
              offsetof(ZBuffer, depth_write) < offsetof(ZBuffer, frame_buffer_allocated));
static_assert(offsetof(GLContext, lights) == 0 && offsetof(GLContext, viewport) == sizeof(GLLight) * MAX_LIGHTS &&
              offsetof(GLContext, shared_state) < offsetof(GLContext, zb) &&
              offsetof(GLContext, gl_resize_viewport) < offsetof(GLContext, texcoord_array) &&
              offsetof(GLContext, local_light_model) < offsetof(GLContext, exec_flag) &&
              offsetof(GLContext, rastervertex) < offsetof(GLContext, textsize) &&
              offsetof(GLContext, boundtexcoordbuffer) < offsetof(GLContext, rasterposvalid) &&
              offsetof(GLContext, rasterposvalid) < offsetof(GLContext, unpack_alignment));
static_assert(offsetof(GLTexture, images) == 0 &&
              offsetof(GLParamBuffer, next) == sizeof(GLParam) * OP_BUFFER_MAX_SIZE);

extern "C" {

// Static storage starts zeroed, so zb is null before the first glInit, which is how glInit knows
// there is nothing to close.
GLContext gl_ctx;

// The adjacent literals join into one string, so each piece but the last ends in a space to keep
// neighbouring names apart.
const char *const extensions_string =
    "MBC_TEXTURE MBC_SMOOTHSHADING MBC_LIGHTING MBC_OPTIMIZATION_HINT_BRANCH_COST=2 MBC_FEATURE_FISR "
    "MBC_FEATURE_ARRAYS MBC_FEATURE_DISPLAYLISTS MBC_FEATURE_OPTIMIZED_TEXTURE_ACCESS MBC_FEATURE_TEXTURE_POW2=8 "
    "MBC_FEATURE_LIT_TEXTURES MBC_FEATURE_BLEND MBC_FEATURE_NO_DRAW_COLOR MBC_FEATURE_32_BITS "
    "MBC_FEATURE_MARBEC_RUNTIME_COMPAT_TEST MBC_FEATURE_SINGLE_THREADED MBC_BUFFER_EXT MBC_SOFTWARE_ACCELERATED";
const char *const version_string = "1.0 Marbecv1.0 built with " MBC_COMPILER;
const char *const renderer_string = "Marbec";
const char *const vendor_string = "Marbec, a software renderer by the Marbec developers";
const char *const license_string =
    "Marbec is free software, distributed under a permissive licence.\n"
    "Permission is granted to anyone to use, copy, modify and distribute this\n"
    "software, in source or binary form, for any purpose, with or without fee,\n"
    "provided that this notice is kept in every copy of the source.\n"
    "The software is provided as is, without warranty of any kind, express or\n"
    "implied; the authors are not liable for any damage arising from its use.\n";

}  // extern "C"

namespace {

// The allocator must really zero-fill: records and tables rely on it.
void runtime_compat_test() {
  for (int pass = 0; pass < 10; pass++) {
    auto *block = static_cast<unsigned char *>(mbc::zalloc(1024));
    // The block is read straight after this check, so gl_fatal_error must not return.
    if (!block) gl_fatal_error("MARBEC_FAILED_RUNTIME_COMPAT_TEST");
    for (int k = 0; k < 1024; k++) {
      if (block[k] != 0) gl_fatal_error("MARBEC_FAILED_RUNTIME_COMPAT_TEST");
    }
    // Releasing inside the loop lets later rounds receive recycled memory, which is where a
    // missing zero-fill would be most likely to show.
    mbc::release(block);
  }
}

// n counts pointers, not bytes. The zero fill makes every slot null, which glClose takes to mean
// empty.
template <typename T>
T **alloc_table(size_t n) {
  auto *t = static_cast<T **>(mbc::zalloc(n * sizeof(T *)));
  if (!t) gl_fatal_error("MARBEC_CANNOT_INIT_OOM");
  return t;
}

void default_lights(GLContext &c) {
  for (GLLight &l : c.lights) {
    l.ambient = gl_V4_New(0, 0, 0, 1);
    l.diffuse = gl_V4_New(1, 1, 1, 1);
    l.specular = gl_V4_New(1, 1, 1, 1);
    // In OpenGL w = 0 makes the light directional, here along +z; norm_position holds the same
    // direction at unit length.
    l.position = gl_V4_New(0, 0, 1, 0);
    l.spot_direction = gl_V3_New(0, 0, -1);
    l.norm_spot_direction = gl_V3_New(0, 0, -1);
    l.norm_position = gl_V3_New(0, 0, 1);
    l.spot_exponent = 0;
    // In OpenGL 180 is the special cutoff that means no cone, so the light shines in all
    // directions.
    l.spot_cutoff = 180;
    l.attenuation[0] = 1;
    l.attenuation[1] = 0;
    l.attenuation[2] = 0;
    l.cos_spot_cutoff = 0;
    l.next = nullptr;
    l.prev = nullptr;
    l.enabled = 0;
  }
}

// Entry 0 is the front material and entry 1 the back, as glGetMaterial reads them; both start
// equal.
void default_materials(GLContext &c) {
  for (GLMaterial &m : c.materials) {
    m.emission = gl_V4_New(0, 0, 0, 1);
    m.ambient = gl_V4_New(0.2f, 0.2f, 0.2f, 1);
    m.diffuse = gl_V4_New(0.8f, 0.8f, 0.8f, 1);
    m.specular = gl_V4_New(0, 0, 0, 1);
    m.shininess = 0;
    m.shininess_i = 0;
    m.do_specular = 0;
  }
}

// Every row of the state table gets its default for the conventions the
// context follows; what depends on the frame is set after.
void state_defaults(GLContext &c) {
  const bool opengl = mbc::opengl_conventions();
  for (const mbc::StateRow &r : mbc::state_rows) {
    if (!mbc::has_place(r.at)) continue;
    const double *init = opengl && r.opengl_init ? r.opengl_init : r.init;
    for (int k = 0; k < r.span; k++) mbc::write_place(r.at, c, *c.zb, k, init);
  }
}

}  // namespace

namespace mbc {

// A context that follows OpenGL's conventions says so as OpenGL does: the
// version first, then a space and whatever the implementation adds.
const char *const opengl_version_string = "1.1 Marbecv1.0 built with " MBC_COMPILER;

}  // namespace mbc

namespace {

void start_context(void *zbuffer1, mbc::Conventions conventions);

}  // namespace

extern "C" {

void glInit(void *zbuffer1) { start_context(zbuffer1, mbc::Conventions::native); }

void glInitOpenGL(void *zbuffer1) { start_context(zbuffer1, mbc::Conventions::opengl); }

}  // extern "C"

namespace {

// glInit on an open context starts over as glClose followed by glInit would:
// clearing the record alone would lose every block the context held.  On a
// record no context owns, whatever it holds (a caller's memset, a reused
// block) is garbage and is cleared unread.
void start_context(void *zbuffer1, mbc::Conventions conventions) {
  if (!zbuffer1) {
    mbc_warning("glInit: no frame buffer\n");
    return;
  }
  if (mbc::runtime.open) glClose();
  runtime_compat_test();
  mbc::reset_runtime();
  mbc::runtime.conventions = conventions;
  mbc::reset_evaluators();
  mbc::choose_fast_paths();
  std::memset(&gl_ctx, 0, sizeof gl_ctx);
  mbc::runtime.open = true;  // some defaults below are set through entry points
  GLContext &c = gl_ctx;

  c.zb = static_cast<ZBuffer *>(zbuffer1);
  state_defaults(c);
  c.viewport.xmin = 0;
  c.viewport.ymin = 0;
  c.viewport.xsize = c.zb->xsize;
  c.viewport.ysize = c.zb->ysize;
  gl_set_viewport_transform(&c.viewport);

  c.shared_state.lists = alloc_table<GLList>(MAX_DISPLAY_LISTS);
  c.shared_state.texture_hash_table = alloc_table<GLTexture>(TEXTURE_HASH_TABLE_SIZE);
  c.shared_state.buffers = alloc_table<GLBuffer>(MAX_BUFFERS);

  if (!alloc_texture(0)) gl_fatal_error("MARBEC_CANNOT_INIT_OOM");

  for (uint32_t &row : c.polygon_stipple) row = ~0u;  // every bit set: no stipple shows
  c.textsize = GL_TEXT_SIZE8x8;
  c.boundarraybuffer = c.boundvertexbuffer = c.boundnormalbuffer = 0;
  c.boundcolorbuffer = c.boundtexcoordbuffer = 0;
  // Arrays hold floats until a pointer command says otherwise; OpenGL's
  // arrays start with four components.
  for (const mbc::ClientArray &a : mbc::client_arrays) {
    c.*a.type = GL_FLOAT;
    if (a.size && conventions == mbc::Conventions::opengl) c.*a.size = 4;
  }
  c.exec_flag = 1;
  c.compile_flag = 0;
  c.print_flag = 0;
  c.in_begin = 0;

  default_lights(c);
  c.first_light = nullptr;

  default_materials(c);

  glInitTextures();

  c.matrix_stack_depth_max[0] = MAX_MODELVIEW_STACK_DEPTH;
  c.matrix_stack_depth_max[1] = MAX_PROJECTION_STACK_DEPTH;
  c.matrix_stack_depth_max[2] = MAX_TEXTURE_STACK_DEPTH;

  for (int k = 0; k < 3; k++) {
    c.matrix_stack[k] = static_cast<M4 *>(mbc::zalloc(sizeof(M4) * static_cast<size_t>(c.matrix_stack_depth_max[k])));
    if (!c.matrix_stack[k]) gl_fatal_error("MARBEC_CANNOT_INIT_OOM");
    c.matrix_stack_ptr[k] = c.matrix_stack[k];
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  c.matrix_model_projection_updated = 1;
  c.client_states = 0;
  c.gl_resize_viewport = nullptr;

  c.rasterpos = gl_V4_New(0, 0, 0, 1);
  c.rastervertex.pc = gl_V4_New(0, 0, 0, 1);
  c.scissor_box[2] = c.zb->xsize;
  c.scissor_box[3] = c.zb->ysize;
  // OpenGL starts with a white raster colour (its valid raster position at
  // the window origin is a row's default).
  if (conventions == mbc::Conventions::opengl) c.rastervertex.color = gl_V4_New(1, 1, 1, 1);
  // Under OpenGL's conventions magenta is a colour like any other.
  c.zb->draw_magenta = conventions == mbc::Conventions::opengl;
}

}  // namespace

extern "C" {

void glSetResizeCallback(int (*callback)(int *width, int *height)) {
  if (mbc::no_context()) return;
  gl_ctx.gl_resize_viewport = callback;
}

void glClose(void) {
  if (mbc::no_context()) return;
  mbc::flush_vertices();
  GLContext &c = gl_ctx;
  for (M4 *stack : c.matrix_stack) mbc::release(stack);

  GLList **lists = c.shared_state.lists;
  if (lists) {
    for (int n = 0; n < MAX_DISPLAY_LISTS; n++) {
      if (lists[n]) gl_free_list(lists[n]);
      lists[n] = nullptr;
    }
  }
  mbc::release(lists);

  GLTexture **buckets = c.shared_state.texture_hash_table;
  if (buckets) {
    for (int k = 0; k < TEXTURE_HASH_TABLE_SIZE; k++) {
      while (GLTexture *t = buckets[k]) {
        buckets[k] = t->next;
        mbc::free_texture(t);
      }
    }
  }
  mbc::release(buckets);

  GLBuffer **buffers = c.shared_state.buffers;
  if (buffers) {
    for (int k = 0; k < MAX_BUFFERS; k++) {
      if (!buffers[k]) continue;
      mbc::release(buffers[k]->data);
      mbc::release(buffers[k]);
    }
  }
  mbc::release(buffers);
  mbc::reset_evaluators();
  mbc::release_accum();
  mbc::release_stencil();

  std::memset(&gl_ctx, 0, sizeof gl_ctx);
  mbc::reset_runtime();
}

}  // extern "C"
