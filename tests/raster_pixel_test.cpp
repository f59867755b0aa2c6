// The per-pixel rules as every scan converter applies them: packing, the
// depth test and write, the blend rule and the no-draw texel.
#include <random>

#include "raster/pixel.h"
#include "support/raster_frame.h"

namespace {

using rastertest::Frame;
using rastertest::pt;

enum class Conv { kPlot, kLineZ, kLine, kFlat, kFlatNB, kSmooth, kSmoothNB, kTex, kTexNB };

const char *name(Conv c) {
  static const char *const names[] = {"ZB_plot",       "ZB_line_z",     "ZB_line",
                                      "Flat",          "FlatNOBLEND",   "Smooth",
                                      "SmoothNOBLEND", "MappingPersp.", "MappingPersp.NOBLEND"};
  return names[static_cast<int>(c)];
}

std::vector<uint32_t> texture(uint32_t texel) { return std::vector<uint32_t>(256 * 256, texel); }

// A colour as 8.16 channels, no fraction.
ZBufferPoint coloured(int x, int y, int z, uint32_t c) {
  return pt(x, y, z, static_cast<int>(c & 0xFF0000), static_cast<int>((c & 0xFF00) << 8),
            static_cast<int>((c & 0xFF) << 16));
}

// Draws primitive c over a, b, d (points and lines use the first one or
// two).  The textured fillers sample tex.
void draw(Conv c, Frame &f, ZBufferPoint a, ZBufferPoint b, ZBufferPoint d, std::vector<uint32_t> *tex = nullptr) {
  if (tex) ZB_setTexture(f.zb, tex->data());
  switch (c) {
    case Conv::kPlot:
      return ZB_plot(f.zb, &a);
    case Conv::kLineZ:
      return ZB_line_z(f.zb, &a, &b);
    case Conv::kLine:
      return ZB_line(f.zb, &a, &b);
    case Conv::kFlat:
      return ZB_fillTriangleFlat(f.zb, &a, &b, &d);
    case Conv::kFlatNB:
      return ZB_fillTriangleFlatNOBLEND(f.zb, &a, &b, &d);
    case Conv::kSmooth:
      return ZB_fillTriangleSmooth(f.zb, &a, &b, &d);
    case Conv::kSmoothNB:
      return ZB_fillTriangleSmoothNOBLEND(f.zb, &a, &b, &d);
    case Conv::kTex:
      return ZB_fillTriangleMappingPerspective(f.zb, &a, &b, &d);
    case Conv::kTexNB:
      return ZB_fillTriangleMappingPerspectiveNOBLEND(f.zb, &a, &b, &d);
  }
}

bool textured(Conv c) { return c == Conv::kTex || c == Conv::kTexNB; }

// Draws the single pixel (x, y) in colour c at depth z.  A triangle whose
// three points coincide covers exactly its point.  Textured fills sample a
// texture of c under the colour 0x1000000, which lights every texel to
// itself (channel * 2^24 / 2^24).
void one_pixel(Conv conv, Frame &f, int x, int y, int z, uint32_t c) {
  static std::vector<uint32_t> tex;
  if (textured(conv)) {
    tex = texture(c);
    const ZBufferPoint p = pt(x, y, z, 0x1000000, 0x1000000, 0x1000000);
    draw(conv, f, p, p, p, &tex);
  } else {
    const ZBufferPoint p = coloured(x, y, z, c);
    draw(conv, f, p, p, p);
  }
}

const Conv kDepthTested[] = {Conv::kPlot,   Conv::kLineZ,    Conv::kFlat, Conv::kFlatNB,
                             Conv::kSmooth, Conv::kSmoothNB, Conv::kTex,  Conv::kTexNB};
const Conv kBlending[] = {Conv::kPlot, Conv::kFlat, Conv::kSmooth, Conv::kTex};

TEST(RasterPixel, PackingDropsFractionsAndStrayBits) {
  EXPECT_EQ(mbc::pack_rgb(0xFEFFFFu, 0x00FFFFu, 0x7F8000u), 0x00FE007Fu);
  // Bits above a channel, and negative values, never reach other channels.
  EXPECT_EQ(mbc::pack_rgb(0x7F123456u, 0xFF00FFFF, 0xFFFFFFFF), 0x001200FFu);
  Frame f;
  one_pixel(Conv::kSmoothNB, f, 3, 3, 0, 0);
  ZBufferPoint p = pt(3, 3, 0, 0x1FEFFFF, -1, 0x7F8000);
  ZB_fillTriangleSmoothNOBLEND(f.zb, &p, &p, &p);
  EXPECT_EQ(f.pixel(3, 3), 0x00FEFF7Fu);
}

TEST(RasterPixel, DepthTestPassesEqualAndNearerOnly) {
  for (Conv c : kDepthTested) {
    SCOPED_TRACE(name(c));
    Frame f;
    f.zb->depth_test = 1;
    f.depth(4, 4) = 1000;
    one_pixel(c, f, 4, 4, 999 << 14, 0x112233);
    EXPECT_EQ(f.pixel(4, 4), 0u) << "one lower fails";
    EXPECT_EQ(f.depth(4, 4), 1000);
    one_pixel(c, f, 4, 4, (1000 << 14) | 0x3FFF, 0x112233);
    EXPECT_EQ(f.pixel(4, 4), 0x112233u) << "equal passes";
    one_pixel(c, f, 4, 4, 1001 << 14, 0x445566);
    EXPECT_EQ(f.pixel(4, 4), 0x445566u);
    EXPECT_EQ(f.depth(4, 4), 1001);
  }
}

TEST(RasterPixel, DepthWriteFlags) {
  for (Conv c : kDepthTested) {
    SCOPED_TRACE(name(c));
    Frame f;
    f.depth(2, 2) = 500;
    f.zb->depth_write = 0;
    one_pixel(c, f, 2, 2, 100 << 14, 0x010203);
    EXPECT_EQ(f.pixel(2, 2), 0x010203u) << "test off: drawn";
    EXPECT_EQ(f.depth(2, 2), 500) << "write off: untouched";
    f.zb->depth_write = 1;
    one_pixel(c, f, 2, 2, 100 << 14, 0x010203);
    EXPECT_EQ(f.depth(2, 2), 100) << "test off, write on: written";
    // Only the lowest byte of each flag counts.
    f.zb->depth_test = 0x100;
    f.zb->depth_write = 0x200;
    one_pixel(c, f, 2, 2, 7 << 14, 0x0A0B0C);
    EXPECT_EQ(f.pixel(2, 2), 0x0A0B0Cu);
    EXPECT_EQ(f.depth(2, 2), 100);
  }
}

TEST(RasterPixel, DepthBeyondSixteenBitsComparesAtFullWidth) {
  for (Conv c : kDepthTested) {
    SCOPED_TRACE(name(c));
    Frame f;
    f.zb->depth_test = 1;
    f.depth(1, 1) = 0xFFFF;
    one_pixel(c, f, 1, 1, (1 << 30) | (5 << 14), 0x123456);  // depth value 0x10005
    EXPECT_EQ(f.pixel(1, 1), 0x123456u);
    EXPECT_EQ(f.depth(1, 1), 5) << "stored truncated to 16 bits";
    one_pixel(c, f, 1, 1, static_cast<int>(0xC0008000u), 0x654321);  // negative z reads as nearer still
    EXPECT_EQ(f.pixel(1, 1), 0x654321u);
    EXPECT_EQ(f.depth(1, 1), 2);
  }
}

TEST(RasterPixel, LineWithoutDepthNeverTouchesDepth) {
  Frame f;
  f.zb->depth_test = 1;
  f.depth(6, 6) = 0xFFFF;
  one_pixel(Conv::kLine, f, 6, 6, 3 << 14, 0x010101);
  EXPECT_EQ(f.pixel(6, 6), 0x010101u);
  EXPECT_EQ(f.depth(6, 6), 0xFFFF);
}

// Spot values of the blend rule, through every converter that blends; each
// case gives the source as 8.16 channels and the destination pixel.
struct BlendCase {
  int sf, df, eq;
  uint32_t src_channel;  // 8.16, the same in all three channels
  uint32_t dst_channel;
  uint32_t smooth_result, flat_result;  // channel values
};

TEST(RasterPixel, BlendSpotValues) {
  const BlendCase cases[] = {
      {GL_ONE, GL_ONE, GL_FUNC_ADD, 200u << 16, 100, 255, 255},
      {GL_ONE, GL_ONE, GL_FUNC_SUBTRACT, 100u << 16, 200, 0, 0},
      {GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT, 100u << 16, 200, 100, 100},
      {GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_FUNC_ADD, 0x40u << 16, 0x99, 0xBF, 0xBF},
      {GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_FUNC_ADD, 0xC0u << 16, 0xC0, 0x7F, 0x7F},
      {GL_ONE, GL_ONE_MINUS_DST_COLOR, GL_FUNC_ADD, 0x10C000, 0x40, 0xD0, 0xCF},
      {GL_ONE, GL_ZERO, GL_FUNC_ADD, 0x10C000, 0x40, 0x10, 0x10},
      {GL_ZERO, GL_ONE, GL_FUNC_ADD, 0x10C000, 0x40, 0x40, 0x40},
  };
  for (const BlendCase &bc : cases) {
    for (Conv c : kBlending) {
      SCOPED_TRACE(testing::Message() << name(c) << " sf 0x" << std::hex << bc.sf << " df 0x" << bc.df << " eq 0x"
                                      << bc.eq << " src 0x" << bc.src_channel);
      Frame f;
      f.zb->enable_blend = 1;
      f.zb->sfactor = bc.sf;
      f.zb->dfactor = bc.df;
      f.zb->blendeq = bc.eq;
      // Bits 24..31 of the destination never survive a blend.
      f.pixel(3, 3) = 0xAB000000u | bc.dst_channel * 0x010101u;
      const int v = static_cast<int>(bc.src_channel);
      std::vector<uint32_t> tex = texture((bc.src_channel >> 16) * 0x010101u);
      ZBufferPoint p = c == Conv::kTex ? pt(3, 3, 0, 0x1000000, 0x1000000, 0x1000000) : pt(3, 3, 0, v, v, v);
      draw(c, f, p, p, p, &tex);
      // Points and smooth fills keep the source fraction; flat and textured
      // fills take their terms from a packed pixel.
      const bool keeps_fraction = c == Conv::kPlot || c == Conv::kSmooth;
      EXPECT_EQ(f.pixel(3, 3), (keeps_fraction ? bc.smooth_result : bc.flat_result) * 0x010101u);
    }
  }
}

// Every combination of factors and equations, on random destinations and
// random sources, against the reference rule.
TEST(RasterPixel, BlendMatchesReferenceForEveryCombination) {
  std::mt19937 rng(20240611);
  for (int sf : rastertest::kSourceFactors)
    for (int df : rastertest::kDestFactors)
      for (int eq : rastertest::kEquations)
        for (Conv c : kBlending) {
          SCOPED_TRACE(testing::Message() << name(c) << " sf 0x" << std::hex << sf << " df 0x" << df << " eq 0x" << eq);
          Frame f;
          f.zb->enable_blend = 1;
          f.zb->sfactor = sf;
          f.zb->dfactor = df;
          f.zb->blendeq = eq;
          for (int k = 0; k < f.w() * f.h(); k++) f.zb->pbuf[k] = rng();
          const std::vector<uint32_t> before = f.image();
          const int r = static_cast<int>(rng() & 0xFFFFFF), g = static_cast<int>(rng() & 0xFFFFFF),
                    b = static_cast<int>(rng() & 0xFFFFFF);
          const uint32_t texel = rng() & 0xFFFFFF;
          std::vector<uint32_t> tex = texture(texel == 0xFF00FF ? 0 : texel);
          ZBufferPoint p0 = pt(0, 0, 1 << 20, r, g, b, 0, 0), p1 = pt(40, 0, 1 << 20, r, g, b, 0, 0),
                       p2 = pt(0, 40, 1 << 20, r, g, b, 0, 0);
          f.zb->pointsize = 40.0f;
          if (c == Conv::kPlot) p0 = pt(8, 8, 0, r, g, b);
          draw(c, f, p0, p1, p2, &tex);
          std::vector<uint32_t> expected(before.size());
          for (size_t k = 0; k < before.size(); k++) {
            switch (c) {
              case Conv::kFlat:
                expected[k] = rastertest::ref::blend_pixel(rastertest::ref::pack(r, g, b), before[k], sf, df, eq);
                break;
              case Conv::kTex:
                expected[k] = rastertest::ref::blend_pixel(
                    rastertest::ref::light(tex[0], static_cast<uint32_t>(r), static_cast<uint32_t>(g),
                                           static_cast<uint32_t>(b)),
                    before[k], sf, df, eq);
                break;
              default:
                expected[k] = rastertest::ref::blend_rgb(r, g, b, before[k], sf, df, eq);
            }
          }
          ASSERT_TRUE(rastertest::same_image(f.image(), expected, f.w()));
        }
}

TEST(RasterPixel, NonBlendingConvertersIgnoreBlendSettings) {
  for (Conv c : {Conv::kLine, Conv::kLineZ, Conv::kFlatNB, Conv::kSmoothNB, Conv::kTexNB}) {
    SCOPED_TRACE(name(c));
    Frame f;
    f.zb->enable_blend = 1;
    f.zb->sfactor = GL_ZERO;
    f.zb->dfactor = GL_ONE;
    f.pixel(5, 5) = 0x808080;
    one_pixel(c, f, 5, 5, 0, 0x123456);
    EXPECT_EQ(f.pixel(5, 5), 0x123456u);
  }
}

TEST(RasterPixel, MagentaTexelIsNotDrawn) {
  for (Conv c : {Conv::kTex, Conv::kTexNB}) {
    for (uint32_t texel : {0x00FF00FFu, 0xABFF00FFu, 0x00FF00FEu}) {
      SCOPED_TRACE(testing::Message() << name(c) << " texel 0x" << std::hex << texel);
      Frame f;
      f.zb->depth_write = 1;
      f.pixel(7, 7) = 0x010101;
      f.depth(7, 7) = 9;
      one_pixel(c, f, 7, 7, 50 << 14, texel);
      const bool hole = (texel & 0xFFFFFF) == 0xFF00FF;
      EXPECT_EQ(f.pixel(7, 7), hole ? 0x010101u : texel);
      EXPECT_EQ(f.depth(7, 7), hole ? 9 : 50);
    }
  }
  // Magenta is an ordinary colour everywhere else.
  for (Conv c : {Conv::kPlot, Conv::kLine, Conv::kLineZ, Conv::kFlat, Conv::kFlatNB, Conv::kSmooth, Conv::kSmoothNB}) {
    SCOPED_TRACE(name(c));
    Frame f;
    one_pixel(c, f, 7, 7, 0, 0xFF00FF);
    EXPECT_EQ(f.pixel(7, 7), 0xFF00FFu);
  }
}

}  // namespace
