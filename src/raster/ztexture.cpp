// Textured triangles under OpenGL's conventions: the triangle walk over the
// OpenGL texture shader, plain (texture_shader.h) or, where the build has
// SSE2, mbc::runtime.paths.sse2_spans is set and the unit has vector
// instances for its settings, four pixels at a time
// (texture_shader_sse2.h).  With the per-fragment operations the shader
// stays plain but for its sampler.
#include "context/runtime.h"
#include "raster/texture_shader.h"
#include "raster/texture_shader_sse2.h"

namespace {

// The steps of s/w, t/w and q/w per frame row, from the plane through the
// three vertices (the walk forms the per-pixel steps itself): through their
// sub-pixel positions under OpenGL's conventions, where the centre walk
// draws, their whole pixels natively.
mbc::RowSteps row_steps(const GLVertex &v0, const GLVertex &v1, const GLVertex &v2) {
  using Shader = mbc::OpenGLTextureShader<false, mbc::DepthRule<false, false>>;
  const auto a0 = Shader::attributes(v0), a1 = Shader::attributes(v1), a2 = Shader::attributes(v2);
  const bool sub = mbc::opengl_conventions();
  const float unit = sub ? 1.0f / 256.0f : 1.0f;
  const auto x = [&](const GLVertex &v) { return sub ? int64_t{v.win_x} : int64_t{v.zp.x}; };
  const auto y = [&](const GLVertex &v) { return sub ? int64_t{v.win_y} : int64_t{v.zp.y}; };
  const float x1 = static_cast<float>(x(v1) - x(v0)) * unit, y1 = static_cast<float>(y(v1) - y(v0)) * unit;
  const float x2 = static_cast<float>(x(v2) - x(v0)) * unit, y2 = static_cast<float>(y(v2) - y(v0)) * unit;
  const float area = x1 * y2 - x2 * y1;
  if (area == 0.0f) return {};
  float d[3];
  for (int k = 0; k < 3; k++) d[k] = ((a2.f[k] - a0.f[k]) * x1 - (a1.f[k] - a0.f[k]) * x2) / area;
  return {d[0], d[1], d[2]};
}

// The walk of the primitive's conventions and stipple over shader.
template <class Shader>
void walk(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::StippleRows *stipple, Shader &shader,
          const GLVertex *v0, const GLVertex *v1, const GLVertex *v2) {
  const bool opengl = mbc::opengl_conventions();
  if (stipple && opengl) return mbc::CentreWalk<Shader, true>(zb, clip, shader, *stipple).run(v0, v1, v2);
  if (stipple) return mbc::TriangleWalk<Shader, true>(zb, clip, shader, *stipple).run(v0, v1, v2);
  if (opengl) return mbc::CentreWalk(zb, clip, shader).run(v0, v1, v2);
  mbc::TriangleWalk(zb, clip, shader).run(v0, v1, v2);
}

template <bool Blend>
void fill(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::StippleRows *stipple, const mbc::TextureUnit &unit,
          const GLVertex *v0, const GLVertex *v1, const GLVertex *v2) {
  const mbc::RowSteps dy = row_steps(*v0, *v1, *v2);
#if MBC_SSE2_SPANS
  if (mbc::runtime.paths.sse2_spans && unit.sample4 && unit.combine4) {
    mbc::with_depth_rule(zb, [&](auto depth) {
      mbc::sse2::OpenGLTextureShader<Blend, decltype(depth)> shader(zb, unit, dy);
      walk(zb, clip, stipple, shader, v0, v1, v2);
    });
    return;
  }
#endif
  mbc::with_depth_rule(zb, [&](auto depth) {
    mbc::OpenGLTextureShader<Blend, decltype(depth)> shader(zb, unit, dy);
    walk(zb, clip, stipple, shader, v0, v1, v2);
  });
}

// The vector sampler where the build, the switch and the unit's settings
// allow it (its texels are the plain one's), for the spans that take the
// fragment operations and so stay plain themselves.
mbc::SampleRun sampler_of(const mbc::TextureUnit &unit) {
#if MBC_SSE2_SPANS
  if (mbc::runtime.paths.sse2_spans && unit.sample4) return unit.sample4;
#endif
  return unit.sample;
}

template <mbc::BlendKind B, bool Stencil>
void fill_with_ops(const ZBuffer &zb, const mbc::DrawRect &clip, const mbc::TextureUnit &unit,
                   const mbc::FragmentOps &ops, const GLVertex *v0, const GLVertex *v1, const GLVertex *v2) {
  const mbc::RowSteps dy = row_steps(*v0, *v1, *v2);
  const auto draw = [&](auto depth) {
    mbc::OpenGLTextureShader<false, decltype(depth), mbc::WithFragmentOps<B, Stencil>> shader(
        zb, unit, sampler_of(unit), dy, ops);
    if (mbc::opengl_conventions()) return mbc::CentreWalk(zb, clip, shader).run(v0, v1, v2);
    mbc::TriangleWalk walk(zb, clip, shader);
    walk.run(v0, v1, v2);
  };
  if constexpr (Stencil) {
    if (ops.stencil.depth_never) return draw(mbc::NoDepthPasses{});
  }
  mbc::with_depth_rule(zb, draw);
}

}  // namespace

void mbc::fill_opengl_textured_with_ops(const ZBuffer &zb, const DrawRect &clip, const TextureUnit &unit,
                                        const FragmentOps &ops, const GLVertex *p0, const GLVertex *p1,
                                        const GLVertex *p2) {
  const auto fill = [&]<bool Stencil>() {
    switch (ops.blend) {
      case BlendKind::kNone:
        return fill_with_ops<BlendKind::kNone, Stencil>(zb, clip, unit, ops, p0, p1, p2);
      case BlendKind::kOwn:
        return fill_with_ops<BlendKind::kOwn, Stencil>(zb, clip, unit, ops, p0, p1, p2);
      case BlendKind::kMultiplying:
        return fill_with_ops<BlendKind::kMultiplying, Stencil>(zb, clip, unit, ops, p0, p1, p2);
    }
  };
  if (ops.stencil.bytes) return fill.template operator()<true>();
  fill.template operator()<false>();
}

void mbc::fill_opengl_textured(const ZBuffer &zb, const DrawRect &clip, const StippleRows *stipple,
                               const TextureUnit &unit, bool blend, const GLVertex *p0, const GLVertex *p1,
                               const GLVertex *p2) {
  if (blend) return fill<true>(zb, clip, stipple, unit, p0, p1, p2);
  fill<false>(zb, clip, stipple, unit, p0, p1, p2);
}
