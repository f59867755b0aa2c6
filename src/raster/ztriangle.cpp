// The triangle fillers: flat, smooth and perspective-correct textured, each
// blended or not.  All six run the one walk of triangle_walk.h with a span
// shader: the plain one of shader.h, or where the build has SSE2 and
// mbc::runtime.paths.sse2_spans is set (the default), the vector one of
// shader_sse2.h, which gives the same buffers.  This is the one place that
// chooses for them (ztriangle_ops.cpp for the fillers with the fragment
// operations).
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

}  // namespace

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
