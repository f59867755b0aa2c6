// The stencil buffer's state and its clear: glStencilFunc, glStencilOp,
// glStencilMask, glClearStencil and the stencil part of glClear.
//
// The buffer holds one byte a pixel (GL_STENCIL_BITS is 8), allocated at the
// first clear that needs it or the first primitive drawn with the test on
// (mbc::for_frame) and released by glClose.  The state is kept, saved by the
// attribute groups and answered by the getters; triangles meet the test in
// their fragment operations (fragment.h's StencilTest, fragments.cpp).
#include "command/record.h"
#include "context/runtime.h"
#include "private.h"

using mbc::View;

namespace {

bool stencil_function(int f) { return f >= GL_NEVER && f <= GL_ALWAYS; }

bool stencil_operation(int op) {
  switch (op) {
    case GL_KEEP:
    case GL_ZERO:
    case GL_REPLACE:
    case GL_INCR:
    case GL_DECR:
    case GL_INVERT:
      return true;
    default:
      return false;
  }
}

}  // namespace

void mbc::release_stencil() { release_store(runtime.stencil); }

// The clear value through the write mask: bits outside it keep theirs.
void mbc::clear_stencil() {
  const GLContext &c = gl_ctx;
  const ZBuffer &zb = *c.zb;
  uint8_t *bytes = for_frame(runtime.stencil, zb, "glClear: out of memory for the stencil buffer");
  if (!bytes) return;
  const auto mask = static_cast<unsigned>(c.stencil_writemask);
  const auto keep = static_cast<uint8_t>(~mask & 0xFFu);
  const auto value = static_cast<uint8_t>(static_cast<unsigned>(c.stencil_clear) & mask & 0xFFu);
  const DrawRect r = drawing_rect(c);
  for (int y = r.y0; y < r.y1; y++) {
    uint8_t *row = bytes + static_cast<size_t>(y) * static_cast<size_t>(zb.xsize);
    for (int x = r.x0; x < r.x1; x++) row[x] = static_cast<uint8_t>((row[x] & keep) | value);
  }
}

extern "C" {

// The reference value is clamped to what 8 bits hold.
void glopStencilFunc(GLParam *p) {
  const View<OP_StencilFunc> r{p};
  GLContext &c = gl_ctx;
  if (!stencil_function(r.func())) return mbc::set_error(GL_INVALID_ENUM);
  c.stencil_func = r.func();
  c.stencil_ref = r.ref() < 0 ? 0 : r.ref() > 255 ? 255 : r.ref();
  c.stencil_value_mask = static_cast<int>(r.mask());
}

void glopStencilOp(GLParam *p) {
  const View<OP_StencilOp> r{p};
  GLContext &c = gl_ctx;
  if (!stencil_operation(r.fail()) || !stencil_operation(r.zfail()) || !stencil_operation(r.zpass()))
    return mbc::set_error(GL_INVALID_ENUM);
  c.stencil_fail = r.fail();
  c.stencil_depth_fail = r.zfail();
  c.stencil_depth_pass = r.zpass();
}

void glopStencilMask(GLParam *p) { gl_ctx.stencil_writemask = static_cast<int>(View<OP_StencilMask>(p).mask()); }

void glopClearStencil(GLParam *p) { gl_ctx.stencil_clear = View<OP_ClearStencil>(p).s(); }

}  // extern "C"
