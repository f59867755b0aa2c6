// The flat, smooth and textured triangle fillers with the fragment
// operations (fragment.h), apart from the classic ones (ztriangle.cpp) so
// that the two, each many instances of the walk, compile side by side.
#include "context/runtime.h"
#include "raster/shader.h"
#include "raster/shader_sse2.h"

namespace {

using mbc::pack_point;
using mbc::Source;

// With the fragment operations: flat and smooth spans take the vector
// shader as the classic ones do, textured spans and stencilled ones the
// plain one.  The per-vertex alpha and fog factor are already in the
// vertices.
template <Source S, mbc::BlendKind B, bool Stencil>
void fill_with_ops(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::FragmentOps &ops, GLVertex *v0,
                   GLVertex *v1, GLVertex *v2) {
  if constexpr (S == Source::kTexture) {
    for (GLVertex *v : {v0, v1, v2}) {
      ZBufferPoint *p = &v->zp;
      p->sz = static_cast<float>(p->s) * static_cast<float>(p->z);
      p->tz = static_cast<float>(p->t) * static_cast<float>(p->z);
    }
  }
  const uint32_t flat = pack_point(v2->zp);
  const uint32_t flat_alpha = mbc::clamped_channel(static_cast<uint32_t>(v2->alpha));
  const auto draw = [&]<class Shader>() {
    Shader shader(zb, flat, flat_alpha, ops);
    if (mbc::opengl_conventions()) return mbc::CentreWalk(zb, clip, shader).run(v0, v1, v2);
    mbc::TriangleWalk walk(zb, clip, shader);
    walk.run(v0, v1, v2);
  };
  using Ops = mbc::WithFragmentOps<B, Stencil>;
  const auto with_depth = [&](auto &&f) {
    if constexpr (Stencil) {
      if (ops.stencil.depth_never) return f(mbc::NoDepthPasses{});
    }
    mbc::with_depth_rule(zb, f);
  };
  with_depth([&](auto depth) {
    using Depth = decltype(depth);
    if constexpr (S == Source::kTexture) {
      if (zb.draw_magenta) return draw.template operator()<mbc::SpanShader<S, false, Depth, false, Ops>>();
    }
#if MBC_SSE2_SPANS
    if constexpr (S != Source::kTexture && !Stencil) {
      if (mbc::runtime.paths.sse2_spans)
        return draw.template operator()<mbc::sse2::SpanShader<S, false, Depth, true, Ops>>();
    }
#endif
    draw.template operator()<mbc::SpanShader<S, false, Depth, true, Ops>>();
  });
}

template <Source S, bool Stencil>
void fill_with_ops(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::FragmentOps &ops, GLVertex *v0,
                   GLVertex *v1, GLVertex *v2) {
  switch (ops.blend) {
    case mbc::BlendKind::kNone:
      return fill_with_ops<S, mbc::BlendKind::kNone, Stencil>(zb, clip, ops, v0, v1, v2);
    case mbc::BlendKind::kOwn:
      return fill_with_ops<S, mbc::BlendKind::kOwn, Stencil>(zb, clip, ops, v0, v1, v2);
    case mbc::BlendKind::kMultiplying:
      return fill_with_ops<S, mbc::BlendKind::kMultiplying, Stencil>(zb, clip, ops, v0, v1, v2);
  }
}

// The stencil test is a variant of its own where the buffer is there.
template <Source S>
void fill_with_ops(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::FragmentOps &ops, GLVertex *v0,
                   GLVertex *v1, GLVertex *v2) {
  if (ops.stencil.bytes) return fill_with_ops<S, true>(zb, clip, ops, v0, v1, v2);
  fill_with_ops<S, false>(zb, clip, ops, v0, v1, v2);
}

}  // namespace

void mbc::fill_triangle_with_ops(const ZBuffer &zb, const DrawRect &clip, Source s, const FragmentOps &ops,
                                 GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  switch (s) {
    case Source::kFlat:
      return fill_with_ops<Source::kFlat>(zb, clip, ops, p0, p1, p2);
    case Source::kSmooth:
      return fill_with_ops<Source::kSmooth>(zb, clip, ops, p0, p1, p2);
    case Source::kTexture:
      return fill_with_ops<Source::kTexture>(zb, clip, ops, p0, p1, p2);
  }
}
