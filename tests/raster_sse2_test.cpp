// The SSE2 spans of the triangle fillers against the plain spans they stand
// for: the same seeded triangles drawn once each way into equal frames must
// leave equal colour and depth buffers, for every filler, depth rule and
// blend setting, with texels that include the no-draw colour, colours and
// depths outside their ranges, and triangles cut by the frame's edges; and
// the same for the flat and smooth fillers with the fragment operations, and
// for the textured spans of OpenGL's conventions over every size class, wrap
// mode, filter and environment that has a vector instance.
#include <limits>
#include <random>

#include "context/runtime.h"
#include "raster/fragment.h"
#include "raster/span_sse2.h"
#include "raster/texture_sampler_sse2.h"
#include "support/raster_frame.h"

namespace {

using rastertest::Frame;
using rastertest::pt;
using rastertest::same_image;

using Filler = void (*)(ZBuffer *, ZBufferPoint *, ZBufferPoint *, ZBufferPoint *);

struct NamedFiller {
  const char *name;
  Filler fill;
};

const NamedFiller kFillers[] = {
    {"Flat", ZB_fillTriangleFlat},
    {"FlatNOBLEND", ZB_fillTriangleFlatNOBLEND},
    {"Smooth", ZB_fillTriangleSmooth},
    {"SmoothNOBLEND", ZB_fillTriangleSmoothNOBLEND},
    {"MappingPerspective", ZB_fillTriangleMappingPerspective},
    {"MappingPerspectiveNOBLEND", ZB_fillTriangleMappingPerspectiveNOBLEND},
};

// Restores the span switch however the test ends.
class SpanSwitch {
 public:
  SpanSwitch() : saved_(mbc::runtime.paths.sse2_spans) {}
  ~SpanSwitch() { mbc::runtime.paths.sse2_spans = saved_; }
  SpanSwitch(const SpanSwitch &) = delete;
  SpanSwitch &operator=(const SpanSwitch &) = delete;

 private:
  bool saved_;
};

// Random texels, one in sixteen of them the no-draw colour (with and
// without bits above the colour).
std::vector<uint32_t> holey_texture(std::mt19937 &rng) {
  std::vector<uint32_t> tex(256 * 256);
  for (uint32_t &t : tex) {
    const uint32_t r = rng();
    t = (r & 15) == 0 ? (r & 0x100 ? 0xFFFF00FFu : 0x00FF00FFu) : r >> 8;
  }
  return tex;
}

// A random point: mostly inside a w x h frame with values in their ranges,
// now and then outside the frame, or with any 32-bit depth, colours and
// texture position.
ZBufferPoint random_point(std::mt19937 &rng, int w, int h) {
  const auto u = [&](uint32_t n) { return static_cast<int>(rng() % n); };
  const bool outside = u(6) == 0, wild = u(8) == 0;
  const int x = outside ? u(3 * w) - w : u(w), y = outside ? u(3 * h) - h : u(h);
  if (wild) {
    // any 32-bit depth and colours: differences beyond 32 bits, gradients
    // beyond the integer range
    const auto any = [&] { return static_cast<int>(rng()); };
    return pt(x, y, any(), any(), any(), any(), any(), any());
  }
  return pt(x, y, u(1 << 30), u(1 << 24), u(1 << 24), u(1 << 24), static_cast<int>(rng()) >> 9,
            static_cast<int>(rng()) >> 1);
}

// The depth test and write switches (bits 0 and 1 of rule), the depth
// function and whether magenta texels are drawn: the library's own four
// rules, then the tested rules of every other depth function, and magenta
// drawn with and without a test.
struct DepthMode {
  int rule, func;
  unsigned char magenta;
};
const DepthMode kDepthModes[] = {
    {0, 0, 0},          {1, 0, 0},        {2, 0, 0},           {3, 0, 0},           {1, GL_GREATER, 0},
    {3, GL_GREATER, 0}, {1, GL_LESS, 0},  {3, GL_LESS, 0},     {1, GL_LEQUAL, 0},   {3, GL_LEQUAL, 0},
    {1, GL_EQUAL, 0},   {3, GL_EQUAL, 0}, {1, GL_NOTEQUAL, 0}, {3, GL_NOTEQUAL, 0}, {3, GL_ALWAYS, 0},
    {3, GL_NEVER, 0},   {0, 0, 1},        {3, 0, 1},           {3, GL_GREATER, 1},
};

std::ostream &operator<<(std::ostream &out, const DepthMode &m) {
  return out << "depth test " << (m.rule & 1) << " write " << (m.rule >> 1) << " function 0x" << std::hex << m.func
             << std::dec << (m.magenta ? ", magenta drawn" : "");
}

void set_mode(ZBuffer *zb, const DepthMode &depth, int sfactor, int dfactor, int equation) {
  zb->depth_test = depth.rule & 1;
  zb->depth_write = depth.rule >> 1;
  zb->depth_func = depth.func;
  zb->draw_magenta = depth.magenta;
  zb->sfactor = sfactor;
  zb->dfactor = dfactor;
  zb->blendeq = equation;
}

#if MBC_SSE2_SPANS
// The lane forms of texel lighting (two channels per multiplication) and
// texel fetch (indices read from shifted s and t) against the rules of
// pixel.h, over colours and coordinates of any 32 bits, which the triangle
// walks reach only now and then.
TEST(RasterSse2, LaneLightingAndFetchMatchThePixelRules) {
  using mbc::sse2::Lanes;
  std::mt19937 rng(1721);
  std::vector<uint32_t> tex(256 * 256);
  for (uint32_t &t : tex) t = rng();
  const uint32_t edges[] = {0, 1, 0xFFFF, 0x10000, 0xFFFFFF, 0x1000000, 0x7FFFFFFF, 0x80000000, 0xFFFF0000, ~0u};
  const auto any = [&] { return (rng() & 3) == 0 ? edges[rng() % 10] : static_cast<uint32_t>(rng()); };
  const auto lane = [](Lanes v, int k) {
    alignas(16) uint32_t out[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(out), v.v);
    return out[k];
  };
  for (int round = 0; round < 20000; round++) {
    alignas(16) uint32_t texel[4], r[4], g[4], b[4], s[4], t[4];
    for (int k = 0; k < 4; k++) texel[k] = any(), r[k] = any(), g[k] = any(), b[k] = any(), s[k] = any(), t[k] = any();
    const auto load = [](const uint32_t *p) { return Lanes(_mm_load_si128(reinterpret_cast<const __m128i *>(p))); };
    const Lanes lr = load(r), lb = load(b);
    const Lanes lit = mbc::sse2::light(load(texel), lr, load(g), lb, mbc::sse2::low_words(lr, lb));
    const Lanes fetched = mbc::sse2::fetch_texels(tex.data(), load(s) << mbc::kColumnShift, load(t) << mbc::kRowShift);
    for (int k = 0; k < 4; k++) {
      ASSERT_EQ(lane(lit, k), mbc::light(texel[k], r[k], g[k], b[k]))
          << std::hex << texel[k] << " " << r[k] << " " << g[k] << " " << b[k];
      ASSERT_EQ(lane(fetched, k), tex[mbc::texel_index(s[k], t[k])]) << std::hex << s[k] << " " << t[k];
    }
  }
}
#endif

TEST(RasterSse2, SpansMatchThePlainSpans) {
  if (!MBC_SSE2_SPANS) GTEST_SKIP() << "built without SSE2: only the plain spans exist";
  SpanSwitch restore;
  std::mt19937 rng(20261220);
  const std::vector<uint32_t> tex = holey_texture(rng);
  const int w = 84, h = 52;
  for (const NamedFiller &f : kFillers) {
    for (const DepthMode &depth : kDepthModes) {
      for (int setting = 0; setting < 64; setting++) {
        Frame plain(w, h), fast(w, h);
        for (int k = 0; k < w * h; k++) {
          const uint32_t c = rng() & 0xFFFFFF;
          const uint16_t d = static_cast<uint16_t>(rng());
          plain.zb->pbuf[k] = fast.zb->pbuf[k] = c;
          plain.zb->zbuf[k] = fast.zb->zbuf[k] = d;
        }
        const int sf = rastertest::kSourceFactors[setting % 4], df = rastertest::kDestFactors[setting / 4 % 4];
        const int eq = rastertest::kEquations[setting / 16];
        for (Frame *fr : {&plain, &fast}) {
          set_mode(fr->zb, depth, sf, df, eq);
          ZB_setTexture(fr->zb, const_cast<uint32_t *>(tex.data()));
        }
        for (int n = 0; n < 8; n++) {
          ZBufferPoint v[3] = {random_point(rng, w, h), random_point(rng, w, h), random_point(rng, w, h)};
          ZBufferPoint a[3] = {v[0], v[1], v[2]}, b[3] = {v[0], v[1], v[2]};
          mbc::runtime.paths.sse2_spans = false;
          f.fill(plain.zb, &a[0], &a[1], &a[2]);
          mbc::runtime.paths.sse2_spans = true;
          f.fill(fast.zb, &b[0], &b[1], &b[2]);
        }
        SCOPED_TRACE(testing::Message() << f.name << ", " << depth << ", blend 0x" << std::hex << sf << " 0x" << df
                                        << " 0x" << eq);
        ASSERT_TRUE(same_image(fast.image(), plain.image(), w));
        ASSERT_TRUE(same_image(fast.depths(), plain.depths(), w));
      }
    }
  }
}

// Long spans and spans of every length up to 20 against the plain spans, on
// one row and at every start column modulo 8, so that every split between
// groups of four or eight and the pixels left over is drawn.
TEST(RasterSse2, EverySpanLengthMatches) {
  if (!MBC_SSE2_SPANS) GTEST_SKIP() << "built without SSE2: only the plain spans exist";
  SpanSwitch restore;
  std::mt19937 rng(7);
  const std::vector<uint32_t> tex = holey_texture(rng);
  for (const NamedFiller &f : kFillers) {
    Frame plain(64, 24), fast(64, 24);
    for (Frame *fr : {&plain, &fast}) {
      set_mode(fr->zb, DepthMode{3, 0, 0}, GL_ONE, GL_ONE, GL_FUNC_ADD);
      ZB_setTexture(fr->zb, const_cast<uint32_t *>(tex.data()));
    }
    for (int len = 1; len <= 20; len++) {
      for (int start = 0; start < 8; start++) {
        const int y = (len - 1) + (start & 3);
        // a triangle whose bottom row is the span start .. start + len - 1
        ZBufferPoint v[3] = {pt(start, y - 2, 1 << 28, 0x100000, 0x200000, 0x300000, 0, 0),
                             pt(start, y, 3 << 27, 0xFEFFFF, 0x7F8000, 0x00FFFF, 300000, 1 << 26),
                             pt(start + len - 1, y, 1 << 29, 0x400000, 0xC00000, 0x800000, 1 << 19, 1 << 27)};
        ZBufferPoint a[3] = {v[0], v[1], v[2]}, b[3] = {v[0], v[1], v[2]};
        mbc::runtime.paths.sse2_spans = false;
        f.fill(plain.zb, &a[0], &a[1], &a[2]);
        mbc::runtime.paths.sse2_spans = true;
        f.fill(fast.zb, &b[0], &b[1], &b[2]);
      }
    }
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(same_image(fast.image(), plain.image(), 64));
    ASSERT_TRUE(same_image(fast.depths(), plain.depths(), 64));
  }
}

// Textured spans of every length from 1 to 40 at every start column modulo
// 8, whole, cut by the frame's left edge and by its right edge, over
// random depths and texels with holes, for every depth rule and for blend
// settings that take the shortcut (one, one, add) and the general rule:
// every split of a span into groups of 8, runs of four and a last run of
// one to three pixels, starting and ending anywhere inside a group.
TEST(RasterSse2, TexturedSpansMatchAtEveryLengthStartAndEdge) {
  if (!MBC_SSE2_SPANS) GTEST_SKIP() << "built without SSE2: only the plain spans exist";
  SpanSwitch restore;
  std::mt19937 rng(2112);
  const std::vector<uint32_t> tex = holey_texture(rng);
  const int w = 56, h = 43;
  const NamedFiller textured[] = {kFillers[4], kFillers[5]};
  struct Setting {
    int sfactor, dfactor, equation;
  };
  const Setting settings[] = {{GL_ONE, GL_ONE, GL_FUNC_ADD},
                              {GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_FUNC_SUBTRACT},
                              {GL_SRC_ALPHA, GL_ZERO, GL_FUNC_REVERSE_SUBTRACT}};
  for (const NamedFiller &f : textured) {
    for (const DepthMode &depth : kDepthModes) {
      for (const Setting &st : settings) {
        Frame plain(w, h), fast(w, h);
        for (int k = 0; k < w * h; k++) {
          plain.zb->pbuf[k] = fast.zb->pbuf[k] = rng() & 0xFFFFFF;
          plain.zb->zbuf[k] = fast.zb->zbuf[k] = static_cast<uint16_t>(rng());
        }
        for (Frame *fr : {&plain, &fast}) {
          set_mode(fr->zb, depth, st.sfactor, st.dfactor, st.equation);
          ZB_setTexture(fr->zb, const_cast<uint32_t *>(tex.data()));
        }
        int row = 2;
        for (int len = 1; len <= 40; len++) {
          // left ends: cut by the left edge, inside, cut by the right edge
          std::vector<int> lefts;
          for (int x0 = -9; x0 < 8; x0++) lefts.push_back(x0);
          for (int x0 = w - len - 8; x0 < w - len + 9; x0++) lefts.push_back(x0);
          for (const int x0 : lefts) {
            // a triangle whose bottom row is the span x0 .. x0 + len - 1;
            // depths cross the stored ones, so lanes pass and fail
            const auto z = [&] { return static_cast<int>(rng() % (1u << 30)); };
            // the channels that vary over the triangle: each set of them in
            // turn, since spans of one colour keep it out of their loops
            const auto c = [&] { return static_cast<int>(rng() % (1u << 24)); };
            const int varying = (x0 % 8 + 8) % 8;
            int col[3][3];
            for (int p = 0; p < 3; p++)
              for (int ch = 0; ch < 3; ch++) col[p][ch] = p > 0 && !(varying >> ch & 1) ? col[0][ch] : c();
            const auto s = [&] { return static_cast<int>(rng() >> 9); };
            const auto t = [&] { return static_cast<int>(rng() >> 1); };
            const int y = row;
            row = row + 3 < h ? row + 3 : 2;
            const int xs[3] = {x0 + len / 2, x0, x0 + len - 1}, ys[3] = {y - 2, y, y};
            ZBufferPoint v[3];
            for (int p = 0; p < 3; p++) {
              const int zp = z(), sp = s(), tp = t();
              v[p] = pt(xs[p], ys[p], zp, col[p][0], col[p][1], col[p][2], sp, tp);
            }
            ZBufferPoint a[3] = {v[0], v[1], v[2]}, b[3] = {v[0], v[1], v[2]};
            mbc::runtime.paths.sse2_spans = false;
            f.fill(plain.zb, &a[0], &a[1], &a[2]);
            mbc::runtime.paths.sse2_spans = true;
            f.fill(fast.zb, &b[0], &b[1], &b[2]);
          }
          SCOPED_TRACE(testing::Message() << f.name << ", " << depth << ", blend 0x" << std::hex << st.sfactor << " 0x"
                                          << st.dfactor << " 0x" << st.equation << std::dec << ", length " << len);
          ASSERT_TRUE(same_image(fast.image(), plain.image(), w));
          ASSERT_TRUE(same_image(fast.depths(), plain.depths(), w));
        }
      }
    }
  }
}

// The fragment operations of a case: the alpha test, fog (the vertices'
// factors vary, else all are 1), the blend, the logic operation and the
// colour mask.
struct OpsCase {
  const char *name;
  int alpha_func;  // 0: no alpha test
  float alpha_ref;
  bool fog;
  mbc::BlendKind blend;
  int sfactor, dfactor, equation;
  int logic_op;  // 0: none
  uint32_t mask;
};
const OpsCase kOpsCases[] = {
    {"nothing", 0, 0, false, mbc::BlendKind::kNone, GL_ONE, GL_ZERO, GL_FUNC_ADD, 0, 0xFFFFFF},
    {"source alpha", 0, 0, false, mbc::BlendKind::kMultiplying, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 0,
     0xFFFFFF},
    {"colour factors, subtract", 0, 0, false, mbc::BlendKind::kMultiplying, GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR,
     GL_FUNC_SUBTRACT, 0, 0xFFFFFF},
    {"destination colour, reverse subtract", 0, 0, false, mbc::BlendKind::kMultiplying, GL_DST_COLOR,
     GL_ONE_MINUS_SRC_COLOR, GL_FUNC_REVERSE_SUBTRACT, 0, 0xFFFFFF},
    {"alpha greater", GL_GREATER, 0.5f, false, mbc::BlendKind::kNone, GL_ONE, GL_ZERO, GL_FUNC_ADD, 0, 0xFFFFFF},
    {"alpha not equal, blended", GL_NOTEQUAL, 0.25f, false, mbc::BlendKind::kMultiplying, GL_SRC_ALPHA, GL_ONE,
     GL_FUNC_ADD, 0, 0xFFFFFF},
    {"alpha less or equal, own blend", GL_LEQUAL, 0.6f, false, mbc::BlendKind::kOwn, GL_ONE_MINUS_SRC_COLOR,
     GL_ONE_MINUS_DST_COLOR, GL_FUNC_ADD, 0, 0xFFFFFF},
    {"fog", 0, 0, true, mbc::BlendKind::kNone, GL_ONE, GL_ZERO, GL_FUNC_ADD, 0, 0xFFFFFF},
    {"fog, blend, mask", GL_GEQUAL, 0.1f, true, mbc::BlendKind::kMultiplying, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
     GL_FUNC_ADD, 0, 0xFF00FF},
    {"fog, own blend", 0, 0, true, mbc::BlendKind::kOwn, GL_ONE, GL_ONE, GL_FUNC_ADD, 0, 0xFFFFFF},
    {"mask", 0, 0, false, mbc::BlendKind::kNone, GL_ONE, GL_ZERO, GL_FUNC_ADD, 0, 0x00FF00},
    {"logic operation", GL_LESS, 0.75f, true, mbc::BlendKind::kNone, GL_ONE, GL_ZERO, GL_FUNC_ADD, GL_XOR, 0xFFFF00},
};

mbc::FragmentOps fragment_ops_of(const OpsCase &c) {
  mbc::FragmentOps ops{};
  ops.alpha = mbc::AlphaTest::of(c.alpha_func != 0, c.alpha_func, c.alpha_ref);
  ops.fog = {0x20, 0x90, 0xE0};
  ops.fogged = c.fog;
  ops.blend = c.blend;
  ops.multiplying = mbc::MultiplyingBlend::of(c.sfactor, c.dfactor, c.equation);
  ops.write = mbc::PixelWrite::of(c.logic_op != 0, c.logic_op, c.mask);
  return ops;
}

// The alpha or fog field of a vertex: mostly 0..1, now and then a little
// outside (the clamp) or, for fog, 1 at every vertex.
int random_unit(std::mt19937 &rng) {
  const int r = static_cast<int>(rng() % 10);
  if (r == 0) return -static_cast<int>(rng() % 0x30000);
  if (r == 1) return 0xFF8000 + static_cast<int>(rng() % 0x30000);
  return mbc::unit_fixed(static_cast<float>(rng() % 1001) / 1000.0f);
}

GLVertex ops_vertex(const ZBufferPoint &p, int alpha, int fog) {
  GLVertex v{};
  v.zp = p;
  v.alpha = alpha;
  v.fog = fog;
  return v;
}

// Flat and smooth triangles with the fragment operations, for each case and
// depth rule: random triangles (cut by the frame now and then), then spans
// of every length up to 20 whose left ends lie across the frame's left
// edge, inside, and across its right edge, over pixels whose top bytes are
// set (the mask keeps them).
TEST(RasterSse2, FragmentOperationsMatchThePlainSpans) {
  if (!MBC_SSE2_SPANS) GTEST_SKIP() << "built without SSE2: only the plain spans exist";
  SpanSwitch restore;
  std::mt19937 rng(20270103);
  const int w = 60, h = 48;
  const DepthMode *const depth_end = kDepthModes + 16;  // magenta matters to textures only
  for (const mbc::Source source : {mbc::Source::kFlat, mbc::Source::kSmooth}) {
    for (const OpsCase &oc : kOpsCases) {
      const mbc::FragmentOps ops = fragment_ops_of(oc);
      for (const DepthMode *depth = kDepthModes; depth != depth_end; depth++) {
        Frame plain(w, h), fast(w, h);
        for (int k = 0; k < w * h; k++) {
          plain.zb->pbuf[k] = fast.zb->pbuf[k] = rng();
          plain.zb->zbuf[k] = fast.zb->zbuf[k] = static_cast<uint16_t>(rng());
        }
        for (Frame *fr : {&plain, &fast}) set_mode(fr->zb, *depth, oc.sfactor, oc.dfactor, oc.equation);
        const auto fog = [&] { return oc.fog ? random_unit(rng) : mbc::unit_fixed(1.0f); };
        const auto draw = [&](const ZBufferPoint(&p)[3]) {
          GLVertex v[3];
          for (int k = 0; k < 3; k++) v[k] = ops_vertex(p[k], random_unit(rng), fog());
          if (oc.fog && rng() % 4 == 0) v[1].fog = v[2].fog = v[0].fog;  // a constant factor
          GLVertex a[3] = {v[0], v[1], v[2]}, b[3] = {v[0], v[1], v[2]};
          mbc::runtime.paths.sse2_spans = false;
          mbc::fill_triangle_with_ops(*plain.zb, mbc::frame_rect(*plain.zb), source, ops, &a[0], &a[1], &a[2]);
          mbc::runtime.paths.sse2_spans = true;
          mbc::fill_triangle_with_ops(*fast.zb, mbc::frame_rect(*fast.zb), source, ops, &b[0], &b[1], &b[2]);
        };
        for (int n = 0; n < 8; n++) draw({random_point(rng, w, h), random_point(rng, w, h), random_point(rng, w, h)});
        int row = 2;
        for (int len = 1; len <= 20; len++) {
          for (const int x0 : {-5, -1, 0, 1, 2, 3, w / 2, w - len - 1, w - len, w - len + 1, w - len + 3}) {
            const auto z = [&] { return static_cast<int>(rng() % (1u << 30)); };
            const auto c = [&] { return static_cast<int>(rng() % (1u << 24)); };
            draw({pt(x0 + len / 2, row - 2, z(), c(), c(), c()), pt(x0, row, z(), c(), c(), c()),
                  pt(x0 + len - 1, row, z(), c(), c(), c())});
            row = row + 3 < h ? row + 3 : 2;
          }
        }
        SCOPED_TRACE(testing::Message() << (source == mbc::Source::kFlat ? "flat, " : "smooth, ") << oc.name << ", "
                                        << *depth);
        ASSERT_TRUE(same_image(fast.image(), plain.image(), w));
        ASSERT_TRUE(same_image(fast.depths(), plain.depths(), w));
      }
    }
  }
}

// Sets the conventions for a scope.
class ConventionsSwitch {
 public:
  explicit ConventionsSwitch(mbc::Conventions c) : saved_(mbc::runtime.conventions) { mbc::runtime.conventions = c; }
  ~ConventionsSwitch() { mbc::runtime.conventions = saved_; }
  ConventionsSwitch(const ConventionsSwitch &) = delete;
  ConventionsSwitch &operator=(const ConventionsSwitch &) = delete;

 private:
  mbc::Conventions saved_;
};

// A unit over random texels (a whole chain of levels for the mipmap
// filters), with the plain and vector instances.
struct UnitCase {
  int w, h;
  bool one_d;
  mbc::Filter min, mag;
  mbc::Wrap ws, wt;
  int env;
  GLenum base;
};

std::ostream &operator<<(std::ostream &out, const UnitCase &u) {
  return out << u.w << "x" << u.h << (u.one_d ? " 1D" : "") << ", filters " << static_cast<int>(u.min) << "/"
             << static_cast<int>(u.mag) << ", wrap " << static_cast<int>(u.ws) << "/" << static_cast<int>(u.wt)
             << ", env 0x" << std::hex << u.env << " base 0x" << u.base << std::dec;
}

TEST(RasterSse2, OpenGLTexturedSpansMatchThePlainSpans) {
  if (!MBC_SSE2_SPANS) GTEST_SKIP() << "built without SSE2: only the plain spans exist";
#if MBC_SSE2_SPANS
  using mbc::Filter;
  using mbc::Wrap;
  SpanSwitch restore;
  std::mt19937 rng(77);
  const Filter kN = Filter::kNearest, kL = Filter::kLinear, kNMN = Filter::kNearestMipmapNearest,
               kLMN = Filter::kLinearMipmapNearest, kNML = Filter::kNearestMipmapLinear,
               kLML = Filter::kLinearMipmapLinear;
  const Wrap kR = Wrap::kRepeat, kC = Wrap::kClamp, kE = Wrap::kEdge;
  // sizes: one texel, two, narrow and wide rectangles, the common 64 and
  // 256, a large one and a one-dimensional texture; then the filters that
  // need the level of detail
  const UnitCase cases[] = {
      {1, 1, false, kN, kN, kR, kR, GL_MODULATE, GL_RGB},
      {1, 1, false, kL, kL, kC, kC, GL_MODULATE, GL_RGBA},
      {2, 2, false, kL, kL, kR, kE, GL_REPLACE, GL_RGBA},
      {2, 2, false, kN, kN, kC, kR, GL_MODULATE, GL_LUMINANCE},
      {8, 4, false, kL, kL, kE, kC, GL_MODULATE, GL_RGB},
      {4, 32, false, kN, kN, kE, kE, GL_DECAL, GL_RGB},
      {64, 64, false, kN, kN, kR, kR, GL_MODULATE, GL_RGB},
      {64, 64, false, kL, kL, kR, kR, GL_REPLACE, GL_RGBA},
      {64, 64, false, kL, kL, kC, kC, GL_MODULATE, GL_RGBA},
      {256, 256, false, kN, kN, kR, kR, GL_MODULATE, GL_RGBA},
      {256, 256, false, kN, kN, kE, kE, GL_REPLACE, GL_RGB},
      {256, 256, false, kL, kL, kR, kR, GL_MODULATE, GL_RGB},
      {256, 256, false, kL, kL, kE, kR, GL_MODULATE, GL_RGB},
      {1024, 512, false, kN, kN, kR, kC, GL_MODULATE, GL_INTENSITY},
      {1024, 512, false, kL, kL, kE, kE, GL_MODULATE, GL_RGBA},
      {32, 1, true, kN, kN, kR, kR, GL_MODULATE, GL_RGB},
      {32, 1, true, kL, kL, kC, kR, GL_REPLACE, GL_LUMINANCE_ALPHA},
      {64, 64, false, kN, kL, kR, kR, GL_MODULATE, GL_RGB},
      {64, 64, false, kL, kN, kE, kC, GL_MODULATE, GL_RGB},
      {1, 1, false, kLML, kL, kR, kR, GL_MODULATE, GL_RGB},
      {64, 64, false, kNMN, kN, kR, kR, GL_MODULATE, GL_RGB},
      {64, 16, false, kNML, kL, kC, kC, GL_REPLACE, GL_RGBA},
      {256, 256, false, kLMN, kL, kE, kE, GL_MODULATE, GL_RGB},
      {256, 256, false, kLML, kL, kR, kR, GL_MODULATE, GL_RGB},
      {8, 256, false, kLML, kN, kR, kE, GL_MODULATE, GL_RGB},
      {32, 1, true, kLML, kL, kR, kR, GL_MODULATE, GL_RGB},
  };
  const int fw = 60, fh = 44;
  for (const UnitCase &uc : cases) {
    mbc::TextureUnit unit{};
    std::vector<std::vector<uint32_t>> levels;
    for (int k = 0, lw = uc.w, lh = uc.h;; k++, lw = std::max(1, lw / 2), lh = std::max(1, lh / 2)) {
      levels.emplace_back(static_cast<size_t>(lw) * static_cast<size_t>(lh));
      for (uint32_t &t : levels.back()) t = rng();
      unit.level[k] = {levels.back().data(), lw, lh};
      if (!mbc::is_mipmap(uc.min) || (lw == 1 && lh == 1)) break;
      unit.last_level = k + 1;
    }
    unit.base = uc.base;
    unit.min = uc.min, unit.mag = uc.mag;
    unit.wrap_s = uc.ws, unit.wrap_t = uc.wt;
    unit.border = rng();
    unit.t_scale = uc.one_d ? 0.0f : 1.0f;
    unit.t_bias = uc.one_d ? 0.5f : 0.0f;
    unit.env = uc.env;
    unit.sample = mbc::select_sampler(unit);
    unit.combine = mbc::select_combine(unit);
    unit.sample4 = mbc::sse2::select_sampler(unit);
    unit.combine4 = mbc::sse2::select_combine(unit);
    ASSERT_TRUE(unit.sample4 && unit.combine4) << uc;
    const auto real = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 65536) / 65536; };
    // the sampler alone (the spans with the fragment operations take it):
    // runs of every length, q/w constant or not, through zero or NaN, and
    // steps of a few texels a pixel (levels of detail about -3 .. 3)
    const float scale = 4.0f / static_cast<float>(uc.w);
    for (int run = 0; run < 256; run++) {
      const int n = 1 + run % 64;
      const float q = run % 17 == 0 ? 0.0f : real(0.1f, 3.0f), dq = run % 3 == 0 ? 0.0f : real(-0.05f, 0.05f);
      const float nan = std::numeric_limits<float>::quiet_NaN();
      const mbc::RunCoords c{run % 29 == 0 ? nan : real(-4.0f, 4.0f),
                             real(-4.0f, 4.0f),
                             q,
                             real(-scale, scale),
                             real(-scale, scale),
                             dq,
                             real(-scale, scale),
                             real(-scale, scale),
                             real(-0.05f, 0.05f)};
      alignas(16) uint32_t plain[64], fast[64];
      unit.sample(unit, c, n, plain);
      unit.sample4(unit, c, n, fast);
      for (int k = 0; k < n; k++) ASSERT_EQ(plain[k], fast[k]) << uc << ", run " << run << ", pixel " << k;
    }
    // the library's walk, and the centre walk of OpenGL's conventions over
    // sub-pixel positions
    for (const mbc::Conventions conventions : {mbc::Conventions::native, mbc::Conventions::opengl})
      for (const DepthMode &depth : {kDepthModes[0], kDepthModes[3], kDepthModes[9], kDepthModes[10]}) {
        for (const bool blend : {false, true}) {
          const ConventionsSwitch use(conventions);
          Frame plain(fw, fh), fast(fw, fh);
          for (int k = 0; k < fw * fh; k++) {
            plain.zb->pbuf[k] = fast.zb->pbuf[k] = rng() & 0xFFFFFF;
            plain.zb->zbuf[k] = fast.zb->zbuf[k] = static_cast<uint16_t>(rng() >> 20);
          }
          for (Frame *fr : {&plain, &fast}) set_mode(fr->zb, depth, GL_ONE_MINUS_SRC_COLOR, GL_SRC_COLOR, GL_FUNC_ADD);
          for (int tri = 0; tri < 24; tri++) {
            // perspective (w per vertex) or none, coordinates within a few
            // repeats of the texture, now and then far outside it, and q
            // other than 1
            const bool flat_w = tri % 4 == 0, wild = tri % 7 == 0;
            GLVertex v[3] = {};
            for (GLVertex &p : v) {
              p.zp.x = static_cast<int>(rng() % (fw + 20)) - 10;
              p.zp.y = static_cast<int>(rng() % (fh + 20)) - 10;
              p.win_x = p.zp.x * 256 + static_cast<int>(rng() % 256) - 128;
              p.win_y = p.zp.y * 256 + static_cast<int>(rng() % 256) - 128;
              p.zp.z = static_cast<int>(rng() % (1u << 30));
              p.zp.r = static_cast<int>(rng() % (1u << 24));
              p.zp.g = static_cast<int>(rng() % (1u << 24));
              p.zp.b = static_cast<int>(rng() % (1u << 24));
              p.pc.v[3] = flat_w ? 1.0f : real(0.2f, 4.0f);
              const float range = wild ? 3e5f : 3.0f;
              p.tex_coord.v[0] = real(-range, range);
              p.tex_coord.v[1] = real(-range, range);
              p.tex_coord.v[3] = tri % 5 == 1 ? real(0.5f, 2.0f) : tri % 6 == 2 ? real(-1.0f, 1.0f) : 1.0f;
              p.color.v[3] = 1.0f;
            }
            // q through zero (huge and infinite quotients) and NaN coordinates
            if (tri % 11 == 3) v[1].tex_coord.v[0] = std::numeric_limits<float>::quiet_NaN();
            if (tri % 13 == 5) v[2].tex_coord.v[3] = 0.0f;
            const mbc::DrawRect clip{0, 0, fw, fh};
            mbc::runtime.paths.sse2_spans = false;
            mbc::fill_opengl_textured(*plain.zb, clip, nullptr, unit, blend, &v[0], &v[1], &v[2]);
            mbc::runtime.paths.sse2_spans = true;
            mbc::fill_opengl_textured(*fast.zb, clip, nullptr, unit, blend, &v[0], &v[1], &v[2]);
          }
          SCOPED_TRACE(testing::Message() << uc << ", " << depth << ", blend " << blend << ", conventions "
                                          << static_cast<int>(conventions));
          ASSERT_TRUE(same_image(fast.image(), plain.image(), fw));
          ASSERT_TRUE(same_image(fast.depths(), plain.depths(), fw));
        }
      }
  }
#endif
}

}  // namespace
