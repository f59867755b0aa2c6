// The triangle fillers: flat, smooth and perspective-correct textured, each
// blended or not.  All six run the one walk of triangle_walk.h with a span
// shader: the plain one of shader.h, or where the build has SSE2 and
// mbc::runtime.paths.sse2_spans is set (the default), the vector one of
// shader_sse2.h, which gives the same buffers.  This is the one place that
// chooses.
#include <type_traits>

#include "context/runtime.h"
#include "raster/shader.h"
#include "raster/shader_sse2.h"

namespace {

using mbc::Source;

using mbc::pack_point;

// The library's own triangles take the centre walk under OpenGL's
// conventions, decided here once per triangle; the exported fillers, which
// have screen points only, always take the native walk.  A stipple (null
// for none) picks the stippled form of either.  Those forms are kept out of
// line: the plain native walk is then compiled as it is alone.
#if defined(__GNUC__)
#define MBC_OUT_OF_LINE __attribute__((noinline))
#else
#define MBC_OUT_OF_LINE
#endif

template <class Shader, bool Stippled, class P>
MBC_OUT_OF_LINE void other_walk(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::StippleRows &stipple,
                                uint32_t flat, const P *p0, const P *p1, const P *p2) {
  Shader shader(zb, flat);
  if constexpr (std::is_same_v<P, GLVertex>) {
    if (mbc::opengl_conventions()) return mbc::CentreWalk<Shader, Stippled>(zb, clip, shader, stipple).run(p0, p1, p2);
  }
  mbc::TriangleWalk<Shader, Stippled>(zb, clip, shader, stipple).run(p0, p1, p2);
}

template <class Shader, class P>
void draw(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::StippleRows *stipple, uint32_t flat, const P *p0,
          const P *p1, const P *p2) {
  if (stipple) return other_walk<Shader, true>(zb, clip, *stipple, flat, p0, p1, p2);
  if constexpr (std::is_same_v<P, GLVertex>) {
    if (mbc::opengl_conventions()) return other_walk<Shader, false>(zb, clip, {}, flat, p0, p1, p2);
  }
  Shader shader(zb, flat);
  mbc::TriangleWalk walk(zb, clip, shader);
  walk.run(p0, p1, p2);
}

#undef MBC_OUT_OF_LINE

template <Source S, bool Blend, class Depth, bool Holes, class P>
void draw_with(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::StippleRows *stipple, uint32_t flat,
               const P *p0, const P *p1, const P *p2) {
#if MBC_SSE2_SPANS
  if (mbc::runtime.paths.sse2_spans)
    return draw<mbc::sse2::SpanShader<S, Blend, Depth, Holes>>(zb, clip, stipple, flat, p0, p1, p2);
#endif
  draw<mbc::SpanShader<S, Blend, Depth, Holes>>(zb, clip, stipple, flat, p0, p1, p2);
}

// Only textured spans meet magenta texels, so only they have a variant that
// draws them (ZBuffer::draw_magenta).
// P is a screen point (the exported fillers) or a whole vertex (the
// library's primitives).
template <Source S, bool Blend, class P>
void fill(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::StippleRows *stipple, P *v0, P *v1, P *v2) {
  if constexpr (S == Source::kTexture) {
    for (P *v : {v0, v1, v2}) {
      ZBufferPoint *p = &mbc::screen_point(*v);
      p->sz = static_cast<float>(p->s) * static_cast<float>(p->z);
      p->tz = static_cast<float>(p->t) * static_cast<float>(p->z);
    }
  }
  const uint32_t flat = pack_point(mbc::screen_point(*v2));
  mbc::with_depth_rule(zb, [&](auto depth) {
    using Depth = decltype(depth);
    if constexpr (S == Source::kTexture) {
      if (zb.draw_magenta) return draw_with<S, Blend, Depth, false>(zb, clip, stipple, flat, v0, v1, v2);
    }
    draw_with<S, Blend, Depth, true>(zb, clip, stipple, flat, v0, v1, v2);
  });
}

template <Source S, bool Blend>
void fill(const ZBuffer &zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<S, Blend>(zb, mbc::frame_rect(zb), nullptr, p0, p1, p2);
}

// With the fragment operations: the plain shader only (the vector one has
// no such variant yet).  The per-vertex alpha and fog factor are already in
// the vertices.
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

void mbc::fill_triangle(const ZBuffer &zb, const DrawRect &clip, const StippleRows *stipple, Source s, bool blend,
                        GLVertex *p0, GLVertex *p1, GLVertex *p2) {
  switch (s) {
    case Source::kFlat:
      return blend ? fill<Source::kFlat, true>(zb, clip, stipple, p0, p1, p2)
                   : fill<Source::kFlat, false>(zb, clip, stipple, p0, p1, p2);
    case Source::kSmooth:
      return blend ? fill<Source::kSmooth, true>(zb, clip, stipple, p0, p1, p2)
                   : fill<Source::kSmooth, false>(zb, clip, stipple, p0, p1, p2);
    case Source::kTexture:
      return blend ? fill<Source::kTexture, true>(zb, clip, stipple, p0, p1, p2)
                   : fill<Source::kTexture, false>(zb, clip, stipple, p0, p1, p2);
  }
}

extern "C" {

void ZB_fillTriangleFlat(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kFlat, true>(*zb, p0, p1, p2);
}
void ZB_fillTriangleFlatNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kFlat, false>(*zb, p0, p1, p2);
}
void ZB_fillTriangleSmooth(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kSmooth, true>(*zb, p0, p1, p2);
}
void ZB_fillTriangleSmoothNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kSmooth, false>(*zb, p0, p1, p2);
}

void ZB_setTexture(ZBuffer *zb, uint32_t *texture) { zb->current_texture = texture; }

void ZB_fillTriangleMappingPerspective(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kTexture, true>(*zb, p0, p1, p2);
}
void ZB_fillTriangleMappingPerspectiveNOBLEND(ZBuffer *zb, ZBufferPoint *p0, ZBufferPoint *p1, ZBufferPoint *p2) {
  fill<Source::kTexture, false>(*zb, p0, p1, p2);
}

}  // extern "C"
