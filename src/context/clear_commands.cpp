// The clear commands: what glClear writes, from the clear colour and depth
// the context keeps; the frame-buffer fills are ZB_clear and clear_rect.
#include "command/record.h"
#include "context/runtime.h"
#include "private.h"

using mbc::View;

extern "C" {

// A native depth clear always writes 0, the farthest depth, and
// clear_depth is only kept; under OpenGL's conventions it writes the word of
// window depth clear_depth, (1 - d) x 65535 rounded, as the viewport
// transform stores depths, unless the depth write mask is off.  With the
// scissor test on, only the scissor box is cleared.
// Each colour component, clamped to [0, 1] (NaN counts as 0), becomes
// floor(255 * c) in 8.16 form; the product with 0xFF0000 is exact in double.
// The accumulation and stencil buffers are cleared to glClearAccum's and
// glClearStencil's values, in the same pixels.
void glopClear(GLParam *p) {
  const View<OP_Clear> r{p};
  GLContext &c = gl_ctx;
  int mask = r.mask();
  if (mask & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT))
    mbc::set_error(GL_INVALID_VALUE);
  // OpenGL's depth write mask holds for clears too.
  if (mbc::opengl_conventions() && !c.zb->depth_write) mask &= ~GL_DEPTH_BUFFER_BIT;
  int rgb[3];
  for (int k = 0; k < 3; k++) {
    rgb[k] = mbc::trunc_to<int32_t>(static_cast<double>(mbc::clamp01(c.clear_color.v[k])) * 16711680.0);
  }
  const int depth =
      mbc::opengl_conventions() ? mbc::trunc_to<int32_t>((1.0 - mbc::clamp01(c.clear_depth)) * 65535.0 + 0.5) : 0;
  if (mask & GL_ACCUM_BUFFER_BIT) mbc::clear_accum();
  if (mask & GL_STENCIL_BUFFER_BIT) mbc::clear_stencil();
  const mbc::DrawRect rect = mbc::drawing_rect(c);
  if (!mbc::covers_frame(rect, *c.zb)) {
    mbc::clear_rect(*c.zb, rect, mask & GL_DEPTH_BUFFER_BIT, mask & GL_COLOR_BUFFER_BIT, rgb[0], rgb[1], rgb[2],
                    static_cast<uint16_t>(depth));
    return;
  }
  ZB_clear(c.zb, mask & GL_DEPTH_BUFFER_BIT, depth, mask & GL_COLOR_BUFFER_BIT, rgb[0], rgb[1], rgb[2]);
}

void glopClearColor(GLParam *p) {
  const View<OP_ClearColor> r{p};
  gl_ctx.clear_color = V4{{r.r(), r.g(), r.b(), r.a()}};
}

void glopClearDepth(GLParam *p) { gl_ctx.clear_depth = View<OP_ClearDepth>(p).depth(); }

}  // extern "C"
