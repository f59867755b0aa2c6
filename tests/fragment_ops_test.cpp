// The fragment operations of filled triangles: source alpha, OpenGL's
// multiplying blend (against a reference model over every factor pair), the
// alpha test, fog, the colour mask, the logic operation and polygon offset.
#include <cmath>
#include <random>
#include <vector>

#include "raster/fragment.h"
#include "support/fixture.h"

namespace {

using mbc::Conventions;
using mbctest::GLTest;

// --- The rules, against a reference model ---------------------------------------------------

const GLenum kFactors[] = {GL_ZERO,
                           GL_ONE,
                           GL_SRC_COLOR,
                           GL_ONE_MINUS_SRC_COLOR,
                           GL_DST_COLOR,
                           GL_ONE_MINUS_DST_COLOR,
                           GL_SRC_ALPHA,
                           GL_ONE_MINUS_SRC_ALPHA,
                           GL_DST_ALPHA,
                           GL_ONE_MINUS_DST_ALPHA,
                           GL_SRC_ALPHA_SATURATE};

// A factor as a fraction, channels as fractions of 255; the destination's
// alpha is 1.
double reference_factor(GLenum f, double s, double d, double as) {
  // With the destination's alpha fixed at 1, GL_DST_ALPHA acts as one and GL_ONE_MINUS_DST_ALPHA
  // as zero, whatever the colours are.
  const double ad = 1.0;
  switch (f) {
    case GL_ZERO:
      return 0;
    case GL_ONE:
      return 1;
    case GL_SRC_COLOR:
      return s;
    case GL_ONE_MINUS_SRC_COLOR:
      return 1 - s;
    case GL_DST_COLOR:
      return d;
    case GL_ONE_MINUS_DST_COLOR:
      return 1 - d;
    case GL_SRC_ALPHA:
      return as;
    case GL_ONE_MINUS_SRC_ALPHA:
      return 1 - as;
    case GL_DST_ALPHA:
      return ad;
    case GL_ONE_MINUS_DST_ALPHA:
      return 1 - ad;
    default:  // GL_SRC_ALPHA_SATURATE, for red, green and blue
      // min(as, 0) is 0 for every source alpha, so a saturating source factor removes the source
      // from the blend.
      return std::min(as, 1 - ad);
  }
}

// The nearest 8-bit value to the exact blend, clamped.
uint32_t reference_blend(GLenum sf, GLenum df, GLenum eq, uint32_t s8, uint32_t d8, uint32_t a8) {
  // The whole sum is done in fractions and rounded once at the end. Source 204, destination 51 and
  // alpha 77 under GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA give 61.6 + 35.6 = 97.2, so 97.
  const double s = s8 / 255.0, d = d8 / 255.0, a = a8 / 255.0;
  const double ts = s * reference_factor(sf, s, d, a), td = d * reference_factor(df, s, d, a);
  // An equation other than add or subtract is taken as the reverse subtraction, so callers must
  // pass one of the three.
  const double v = eq == GL_FUNC_ADD ? ts + td : eq == GL_FUNC_SUBTRACT ? ts - td : td - ts;
  // The clamp has to come before the cast: a subtraction can go below 0, and a negative result
  // would turn into a huge unsigned number.
  return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

TEST(FragmentRules, Div255RoundsEveryProductOfTwoChannels) {
  // 255 * 255 = 65025 is the largest product of two channels. As 255 is odd, no quotient ends in
  // exactly one half, so the expected value does not hang on how ties are rounded: 127 gives 0 and
  // 128 gives 1.
  for (uint32_t x = 0; x <= 255 * 255; x++)
    ASSERT_EQ(mbc::div255(x), static_cast<uint32_t>(std::lround(x / 255.0))) << x;
}

TEST(FragmentRules, MultiplyingBlendMatchesTheReferenceForEveryFactorPairAndEquation) {
  // The fixed seed makes a failure repeat with the same colours on the next run.
  std::mt19937 rng(20270102);
  std::uniform_int_distribution<uint32_t> byte(0, 255);
  for (GLenum eq : {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT}) {
    for (GLenum sf : kFactors) {
      for (GLenum df : kFactors) {
        const mbc::MultiplyingBlend rule =
            mbc::MultiplyingBlend::of(static_cast<int>(sf), static_cast<int>(df), static_cast<int>(eq));
        // Each of the 3 * 11 * 11 = 363 combinations gets 64 colours, the first eight of them at
        // the extremes.
        for (int n = 0; n < 64; n++) {
          // The corners of the cube and random colours.
          const bool corner = n < 8;
          // For the first eight rounds bit 0 of n picks the source's red, bit 1 its alpha and bit
          // 2 the whole destination, each 0 or full. n = 5 is red 255, alpha 0, on white. Green
          // and blue stay random even there.
          const mbc::Rgba s{corner ? (n & 1) * 255u : byte(rng), byte(rng), byte(rng),
                            corner ? (n & 2 ? 255u : 0u) : byte(rng)};
          const uint32_t dst = corner ? (n & 4 ? 0xFFFFFFu : 0u) : (byte(rng) << 16 | byte(rng) << 8 | byte(rng));
          const uint32_t got = rule.apply(s, dst);
          const mbc::Rgba d = mbc::rgba_of_pixel(dst, 255);
          // Each channel is blended on its own, but all three share the source alpha, so alpha
          // factors scale them alike.
          const uint32_t want = reference_blend(sf, df, eq, s.r, d.r, s.a) << 16 |
                                reference_blend(sf, df, eq, s.g, d.g, s.a) << 8 |
                                reference_blend(sf, df, eq, s.b, d.b, s.a);
          ASSERT_EQ(got, want) << std::hex << "factors 0x" << sf << " 0x" << df << " equation 0x" << eq << " source "
                               << s.r << "," << s.g << "," << s.b << "," << s.a << " dst " << dst;
        }
      }
    }
  }
}

// Where the library's own rule is said to multiply as OpenGL does, it gives
// the same pixels for source colours with any fraction bits.
TEST(FragmentRules, OwnBlendStandsInForTheMultiplyingOneOnlyWhereItIsExact) {
  std::mt19937 rng(7);
  // Channels are drawn over 24 bits, so the bits below an 8-bit channel value are random too and a
  // rule that lets them leak into the result is caught.
  std::uniform_int_distribution<uint32_t> word(0, 0xFFFFFF);
  ZBuffer zb{};
  for (GLenum eq : {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT}) {
    for (GLenum sf : kFactors) {
      for (GLenum df : kFactors) {
        // The library's rule is built from the ZBuffer's state, so the three fields must be set
        // before the BlendRule is constructed.
        zb.sfactor = static_cast<int>(sf);
        zb.dfactor = static_cast<int>(df);
        zb.blendeq = static_cast<int>(eq);
        const mbc::BlendRule own(zb);
        const mbc::MultiplyingBlend multiplying =
            mbc::MultiplyingBlend::of(static_cast<int>(sf), static_cast<int>(df), static_cast<int>(eq));
        // The claim is tested in one direction: where the predicate says yes, the pixels must be
        // equal. Where it says no, nothing is compared.
        if (!mbc::own_blend_multiplies(static_cast<int>(sf), static_cast<int>(df), static_cast<int>(eq))) continue;
        for (int n = 0; n < 4000; n++) {
          const uint32_t r = word(rng), g = word(rng), b = word(rng), dst = word(rng);
          // Only the multiplying rule receives this alpha; the library's own takes none. The two
          // can therefore agree only where the alpha has no influence on the result.
          const uint32_t a = word(rng) >> 16;
          const uint32_t got = own.apply(own.source(mbc::terms_of_rgb(r, g, b)), dst);
          ASSERT_EQ(got, multiplying.apply(mbc::rgba_of_pixel(mbc::pack_rgb(r, g, b), a), dst))
              << std::hex << "factors 0x" << sf << " 0x" << df << " equation 0x" << eq << " source " << r << "," << g
              << "," << b << " dst " << dst;
        }
      }
    }
  }
  // These combinations must be reported as inexact. In the last one, for instance, OpenGL's
  // destination factor is 1 - 1 = 0, while the library's own blend treats alpha factors as one and
  // would add the destination.
  EXPECT_FALSE(mbc::own_blend_multiplies(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD));
  EXPECT_FALSE(mbc::own_blend_multiplies(GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT));
  EXPECT_FALSE(mbc::own_blend_multiplies(GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_FUNC_ADD));
}

TEST(FragmentRules, AlphaTestComparesEightBitValues) {
  // The expected outcome for an alpha below, equal to and above the reference.
  struct Case {
    GLenum func;
    bool below, at, above;
  };
  const Case cases[] = {
      {GL_NEVER, false, false, false}, {GL_LESS, true, false, false},    {GL_EQUAL, false, true, false},
      {GL_LEQUAL, true, true, false},  {GL_GREATER, false, false, true}, {GL_NOTEQUAL, true, false, true},
      {GL_GEQUAL, false, true, true},  {GL_ALWAYS, true, true, true},
  };
  for (const Case &k : cases) {
    // At the two ends one side is empty: nothing lies below 0 or above 255. The middle reference
    // is 127.5 on the 8-bit scale and rounds up to 128, so 128 is the one alpha that counts as
    // equal.
    for (float ref : {0.0f, 0.5f, 1.0f}) {
      const mbc::AlphaTest t = mbc::AlphaTest::of(true, static_cast<int>(k.func), ref);
      const uint32_t r = static_cast<uint32_t>(std::lround(ref * 255));
      SCOPED_TRACE(testing::Message() << "function 0x" << std::hex << k.func << " reference " << ref);
      for (uint32_t a = 0; a < 256; a++) {
        const bool want = a < r ? k.below : a == r ? k.at : k.above;
        ASSERT_EQ(t.passes(a), want) << a;
      }
    }
  }
  EXPECT_TRUE(mbc::AlphaTest::of(false, GL_NEVER, 0.5f).passes(0)) << "without the test everything passes";
}

TEST(FragmentRules, LogicOperationsFollowTheirTruthTables) {
  // The low bytes 0xCC and 0xAA hold all four pairings of a source and a destination bit, so the
  // result spells out the whole truth table. Red is 0 in both, which shows whether an inverting
  // operation fills a channel that was empty.
  const uint32_t s = 0x00F0CC, d = 0x00AAAA;
  const std::pair<GLenum, uint32_t> cases[] = {
      {GL_CLEAR, 0},
      {GL_SET, 0xFFFFFF},
      {GL_COPY, s},
      {GL_COPY_INVERTED, ~s},
      {GL_NOOP, d},
      {GL_INVERT, ~d},
      {GL_AND, s & d},
      {GL_NAND, ~(s & d)},
      {GL_OR, s | d},
      {GL_NOR, ~(s | d)},
      {GL_XOR, s ^ d},
      {GL_EQUIV, ~(s ^ d)},
      {GL_AND_REVERSE, s & ~d},
      {GL_AND_INVERTED, ~s & d},
      {GL_OR_REVERSE, s | ~d},
      {GL_OR_INVERTED, ~s | d},
  };
  for (const auto &[op, want] : cases) {
    const mbc::PixelWrite w = mbc::PixelWrite::of(true, static_cast<int>(op), 0xFFFFFF);
    // The complements above also set the top eight bits, which are not part of a pixel, so the
    // expectation is cut to 24 bits.
    EXPECT_EQ(w.apply(s, d), want & 0xFFFFFFu) << std::hex << op;
  }
  // The operation is switched off but still names GL_XOR. Were it obeyed, red would come out as
  // 0x11 ^ 0xAA = 0xBB instead of 0x11.
  const mbc::PixelWrite masked = mbc::PixelWrite::of(false, GL_XOR, mbc::colour_write_mask(true, false, true));
  EXPECT_EQ(masked.apply(0x112233u, 0xAABBCCu), 0x11BB33u) << "off: copy; the mask keeps green";
}

// --- Drawn, under both conventions ------------------------------------------------------------

class FragmentOps : public GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  FragmentOps() : GLTest(16, 16, GetParam()) {}
  bool opengl() const { return GetParam() == Conventions::opengl; }

  // A quad over the whole frame at depth z, one colour per corner.
  static void quad(float z, const float (&c)[4][4]) {
    // With identity matrices these corners span the whole viewport. The fourth corner is the last
    // vertex, so its colour is the one flat shading uses.
    const float xy[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; k++) {
      // A vertex takes the colour current at the time of glVertex, so the colour has to be set
      // first.
      glColor4fv(c[k]);
      glVertex3f(xy[k][0], xy[k][1], z);
    }
    glEnd();
  }
  static void quad(float z, float r, float g, float b, float a) {
    const float c[4][4] = {{r, g, b, a}, {r, g, b, a}, {r, g, b, a}, {r, g, b, a}};
    quad(z, c);
  }
  uint32_t centre() const { return pixel(8, 8); }
  void clear_to(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    // Depth is cleared together with colour, so that an earlier quad cannot hide the next one when
    // the depth test is on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

// Turned on but passing everything, an operation draws exactly what the
// classic fillers draw: flat, smooth and textured.
TEST_P(FragmentOps, PassingOperationsDrawWhatTheClassicFillersDraw) {
  const float c[4][4] = {{1, 0, 0.25f, 1}, {0, 1, 0.5f, 1}, {0.5f, 0.5f, 1, 1}, {0.75f, 0.25f, 0, 1}};
  std::vector<uint32_t> texels(64 * 64);
  // The multiplication wraps modulo 2^32 and scatters the values, so neighbouring texels differ
  // and a wrong texture coordinate shows. The top byte is masked to zero.
  for (size_t k = 0; k < texels.size(); k++) texels[k] = static_cast<uint32_t>(k * 2654435761u) & 0xFFFFFF;
  glBindTexture(GL_TEXTURE_2D, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // Variant 0 is flat, 1 smooth and 2 smooth with the texture. Texturing is never turned off
  // again, so the textured variant has to stay last.
  for (int variant = 0; variant < 3; variant++) {
    SCOPED_TRACE(variant);
    glShadeModel(variant == 0 ? GL_FLAT : GL_SMOOTH);
    if (variant == 2) glEnable(GL_TEXTURE_2D);
    const auto draw = [&](bool ops) {
      clear_to(0, 0, 0);
      if (ops) glEnable(GL_ALPHA_TEST);  // GL_ALWAYS
      glBegin(GL_TRIANGLES);
      const float xy[3][2] = {{-0.9f, -0.8f}, {0.95f, -0.3f}, {-0.2f, 0.9f}};
      for (int k = 0; k < 3; k++) {
        glColor4fv(c[k]);
        // Both coordinates run below 0, and t reaches 1.8, so the comparison also covers texture
        // wrapping.
        glTexCoord2f(xy[k][0], xy[k][1] * 2);
        glVertex3f(xy[k][0], xy[k][1], 0.1f * static_cast<float>(k));
      }
      glEnd();
      glDisable(GL_ALPHA_TEST);
      // The frame is copied because the second draw overwrites the same buffer. The alpha test is
      // already off again here, which keeps the next variant's first draw classic.
      return std::vector<uint32_t>(zb()->pbuf, zb()->pbuf + 16 * 16);
    };
    const std::vector<uint32_t> classic = draw(false);
    EXPECT_EQ(draw(true), classic);
    // Two empty frames would also be equal, so the triangle must have covered a fair part of the
    // 256 pixels.
    EXPECT_GT(count_not(0), 50);
  }
}

// Source alpha, flat (the last vertex) and smooth, blended with the
// multiplying rule under OpenGL's conventions.
TEST_P(FragmentOps, SourceAlphaBlendsAsTheReferenceSays) {
  if (!opengl()) GTEST_SKIP() << "the library's own blend treats alpha factors as one";
  const std::pair<GLenum, GLenum> pairs[] = {{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                                             {GL_DST_COLOR, GL_SRC_COLOR},
                                             {GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
                                             {GL_SRC_ALPHA_SATURATE, GL_ONE}};
  for (const auto &[sf, df] : pairs) {
    for (GLenum shade : {GL_FLAT, GL_SMOOTH}) {
      glShadeModel(shade);
      const float alpha = 0.3f;
      // The source alone, drawn without blending.
      clear_to(0, 0, 0);
      quad(0, 0.8f, 0.4f, 0.1f, alpha);
      // Source and destination are read back from the frame rather than computed, since the
      // library's own conversion decides their bytes: a drawn white, for one, is 254 and not 255.
      const uint32_t src = centre();
      clear_to(0.2f, 0.6f, 1.0f);
      const uint32_t dst = centre();
      glEnable(GL_BLEND);
      glBlendFunc(sf, df);
      // Flat: only the last corner's alpha counts.
      const float c[4][4] = {{0.8f, 0.4f, 0.1f, shade == GL_FLAT ? 0.9f : alpha},
                             {0.8f, 0.4f, 0.1f, shade == GL_FLAT ? 0.1f : alpha},
                             {0.8f, 0.4f, 0.1f, alpha},
                             {0.8f, 0.4f, 0.1f, alpha}};
      quad(0, c);
      glDisable(GL_BLEND);
      // 0.3 * 255 is 76.5, which rounds up.
      const uint32_t a8 = 77;  // 0.3 rounded to 8 bits
      const mbc::Rgba s = mbc::rgba_of_pixel(src, a8), d = mbc::rgba_of_pixel(dst, 255);
      const uint32_t want = reference_blend(sf, df, GL_FUNC_ADD, s.r, d.r, a8) << 16 |
                            reference_blend(sf, df, GL_FUNC_ADD, s.g, d.g, a8) << 8 |
                            reference_blend(sf, df, GL_FUNC_ADD, s.b, d.b, a8);
      EXPECT_EQ(centre(), want) << std::hex << "factors 0x" << sf << " 0x" << df << " shade 0x" << shade;
    }
  }
}

// Under OpenGL's conventions a texel's alpha reaches the fragment (the
// environment modulates it): the alpha test and blending read it.
TEST_P(FragmentOps, TexelAlphaReachesTheOperations) {
  if (!opengl()) GTEST_SKIP() << "the library's own textures keep no alpha";
  const uint8_t texels[2 * 2 * 4] = {255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0};
  glBindTexture(GL_TEXTURE_2D, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // OpenGL's default minifying filter needs mipmaps, and only level 0 is loaded, so the filter
  // must be set for the texture to be used.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  const auto textured_quad = [] {
    // Opaque white leaves the modulated result equal to the texel, so the fragment's alpha is 1 *
    // 0 = 0.
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
  };
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0);
  clear_to(0, 0, 0);
  textured_quad();
  EXPECT_EQ(count_not(0), 0) << "every texel has alpha 0\n" << grid();
  // The alpha test has to be off for this half. Left on, it would discard the fragments, and the
  // unchanged frame would say nothing about blending.
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  clear_to(0.2f, 0.4f, 0.6f);
  const uint32_t cleared = centre();
  textured_quad();
  EXPECT_EQ(centre(), cleared) << "alpha 0 keeps the destination";
}

// Fragments the alpha test discards leave colour and depth alone.
TEST_P(FragmentOps, AlphaTestDiscardsBeforeAnyWrite) {
  glEnable(GL_DEPTH_TEST);
  // Depth never rejects a fragment here, so whether colour and depth change depends on the alpha
  // test alone.
  glDepthFunc(GL_ALWAYS);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  // On the 8-bit scale the alphas are about 125, 128 and 130 against a reference of 128, which
  // puts one just below, one equal and one just above.
  for (const auto &[alpha, drawn] : {std::pair{0.49f, false}, {0.5f, true}, {0.51f, true}}) {
    clear_to(0, 0, 0);
    const uint16_t cleared = depth(8, 8);
    quad(0.25f, 1, 1, 1, alpha);
    EXPECT_EQ(centre() != 0, drawn) << alpha;
    EXPECT_EQ(depth(8, 8) != cleared, drawn) << alpha;
  }
  // Equality needs the interpolated alpha and the reference to round to the same 8-bit value.
  // GL_NOTEQUAL below checks the opposite with the same numbers.
  glAlphaFunc(GL_EQUAL, 0.5f);
  clear_to(0, 0, 0);
  quad(0, 1, 1, 1, 0.5f);
  EXPECT_NE(centre(), 0u) << "an alpha of 0.5 equals a reference of 0.5";
  glAlphaFunc(GL_NOTEQUAL, 0.5f);
  clear_to(0, 0, 0);
  quad(0, 1, 1, 1, 0.5f);
  EXPECT_EQ(centre(), 0u);
}

// With identity matrices a vertex's eye distance is |z|.  White under black
// fog: each channel is f * 254 (the frame's white), to a rounding step.
TEST_P(FragmentOps, FogModesAtKnownDistances) {
  struct Case {
    GLenum mode;
    float z, want;  // the fog factor
  };
  // The factors follow from start 0, end 1 and density 2. Linear at 0.25 is (1 - 0.25) / 1 = 0.75,
  // GL_EXP at 0.5 is exp(-2 * 0.5), and GL_EXP2 at 0.25 is exp(-(2 * 0.25)^2) = exp(-0.25). Both
  // signs of z appear because only the distance counts.
  const Case cases[] = {
      {GL_LINEAR, -0.5f, 0.5f},           {GL_LINEAR, 0.25f, 0.75f},       {GL_LINEAR, -0.9f, 0.1f},
      {GL_EXP, -0.5f, std::exp(-1.0f)},   {GL_EXP, 0.8f, std::exp(-1.6f)}, {GL_EXP2, -0.5f, std::exp(-1.0f)},
      {GL_EXP2, 0.25f, std::exp(-0.25f)},
  };
  glEnable(GL_FOG);
  const GLfloat black[] = {0, 0, 0, 1};
  glFogfv(GL_FOG_COLOR, black);
  glFogf(GL_FOG_START, 0);
  glFogf(GL_FOG_END, 1);
  glFogf(GL_FOG_DENSITY, 2);
  for (const Case &k : cases) {
    glFogi(GL_FOG_MODE, static_cast<GLint>(k.mode));
    clear_to(0, 0, 0);
    quad(k.z, 1, 1, 1, 1);
    const double want = k.want * 254;
    const double got = centre() & 0xFF;
    EXPECT_NEAR(got, want, 1.0) << std::hex << "mode 0x" << k.mode << " z " << k.z;
  }
  // Fog colour: with f = 0.5 half of it shows.
  const GLfloat red[] = {1, 0, 0, 1};
  glFogfv(GL_FOG_COLOR, red);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  clear_to(0, 0, 0);
  // The quad is black, so all the red in the result comes from the fog: (1 - 0.5) * 255 = 127.5.
  quad(-0.5f, 0, 0, 0, 1);
  EXPECT_NEAR(static_cast<double>(centre() >> 16), 127.5, 1.0);
}

// A triangle cut by the far plane: the corner the clipper makes gets the fog
// of its own distance, so the fog runs on smoothly up to the cut.
TEST_P(FragmentOps, ClippedCornersGetTheFogOfTheirDistance) {
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 0);
  glFogf(GL_FOG_END, 2);
  clear_to(0, 0, 0);
  // z runs from 0 at x = -1 to 2 at x = 1; the far plane cuts at x = 0.
  glBegin(GL_QUADS);
  // The fog factor is 1 - z / 2, so white falls from 254 at the left edge to 127 at the cut, eight
  // columns later: about 16 per column. Half a column in, it is 254 * 31 / 32, about 246.
  glColor3f(1, 1, 1);
  glVertex3f(-1, -1, 0);
  glVertex3f(1, -1, 2);
  glVertex3f(1, 1, 2);
  glVertex3f(-1, 1, 0);
  glEnd();
  // The walk puts each corner's values on its pixel: 1 at column 0, 0.5 at
  // the last column before the cut (the corner the clipper made).  Under
  // OpenGL's conventions column 0 takes the value at its centre, half a
  // pixel in.
  EXPECT_NEAR(static_cast<double>(pixel(0, 8) & 0xFF), GetParam() == mbc::Conventions::opengl ? 246 : 254, 4);
  // The last drawn column is searched for instead of assumed, as the two conventions may place the
  // edge differently.
  int last = 0;
  while (last < 15 && pixel(last + 1, 8) != 0) last++;
  // The wide tolerance allows for the last sample lying up to half a column before the cut, where
  // the fog is about 8 steps brighter.
  EXPECT_NEAR(static_cast<double>(pixel(last, 8) & 0xFF), 127, 10) << last;
  // The brightness must fall at every column. A clipped corner that kept the fog of its original
  // vertex at z = 2, where the factor is 0, would darken the row too early.
  for (int x = 1; x <= last; x++) EXPECT_LT(pixel(x, 8) & 0xFF, pixel(x - 1, 8) & 0xFF) << x;
  EXPECT_EQ(pixel(12, 8), 0u) << "beyond the far plane";
}

TEST_P(FragmentOps, ColourMaskKeepsTheChannelsNotWritten) {
  const std::pair<std::array<GLboolean, 3>, uint32_t> cases[] = {{{1, 0, 0}, 0xFE2030},
                                                                 {{0, 1, 0}, 0x10FE30},
                                                                 {{0, 0, 1}, 0x1020FE},
                                                                 {{0, 0, 0}, 0x102030},
                                                                 {{1, 1, 1}, 0xFEFEFE}};
  for (const auto &[m, want] : cases) {
    // glClear obeys the colour mask, so all channels are opened first. Otherwise the previous
    // case's mask would leave its pixels in the frame.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    clear_to(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f);
    glColorMask(m[0], m[1], m[2], GL_TRUE);
    quad(0, 1, 1, 1, 1);
    EXPECT_EQ(centre(), want) << m[0] << m[1] << m[2];
  }
}

TEST_P(FragmentOps, XorTwiceRestoresTheFrame) {
  clear_to(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f);
  const uint32_t cleared = centre();
  glEnable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_XOR);
  quad(0, 1, 0.5f, 0, 1);
  // The quad alone would draw 0xFE7F00, so over 0x102030 the frame becomes 0xEE5F30. The same
  // colour again cancels it, as a ^ b ^ b = a.
  EXPECT_EQ(centre(), cleared ^ 0xFE7F00u);
  quad(0, 1, 0.5f, 0, 1);
  EXPECT_EQ(centre(), cleared);
}

// A second coplanar, slanted quad: the depth test GL_LESS keeps it out
// until an offset pulls it nearer, and a positive one pushes it away (the
// library's own depth rule lets equal depths pass).
TEST_P(FragmentOps, PolygonOffsetResolvesCoplanarQuads) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The four corners lie in one plane, rising by 0.5 per unit of x and 0.15 per unit of y. The
  // slope gives the offset's factor something to scale, and equal vertices give both quads equal
  // depths.
  const auto slanted = [](float r, float g) {
    glColor3f(r, g, 0);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -0.7f);
    glVertex3f(1, -1, 0.3f);
    glVertex3f(1, 1, 0.6f);
    glVertex3f(-1, 1, -0.4f);
    glEnd();
  };
  const int coplanar = opengl() ? 0 : 256;
  // 256 is the whole 16 by 16 frame. With no offset the outcome depends on whether equal depths
  // pass; with one, it must be all or nothing under both conventions.
  for (const auto &[factor, units, green] : {std::tuple{0.0f, 0.0f, coplanar}, {-1.0f, -1.0f, 256}, {1.0f, 1.0f, 0}}) {
    glClearDepth(1);
    clear_to(0, 0, 0);
    // The offset is still enabled from the previous round. Left on, it would move the red quad as
    // well and the two would be coplanar again.
    glDisable(GL_POLYGON_OFFSET_FILL);
    slanted(1, 0);
    glPolygonOffset(factor, units);
    glEnable(GL_POLYGON_OFFSET_FILL);
    slanted(0, 1);
    int greens = 0;
    // The first quad has no green, so each pixel with green in it belongs to the second.
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) greens += (pixel(x, y) & 0xFF00) != 0;
    EXPECT_EQ(greens, green) << factor << " " << units << "\n" << grid();
  }
}

TEST_P(FragmentOps, ListsRecordTheNewCommands) {
  glNewList(1, GL_COMPILE);
  // Each recorded value differs from the state's default, so a command missing from the list would
  // show in the queries after glCallList.
  glAlphaFunc(GL_GREATER, 0.25f);
  glFogf(GL_FOG_DENSITY, 3);
  glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
  glLogicOp(GL_NAND);
  glEndList();
  EXPECT_EQ(gl_ctx.alpha_func, GL_ALWAYS) << "compiled, not executed";
  glCallList(1);
  GLint i[4] = {};
  glGetIntegerv(GL_ALPHA_TEST_FUNC, i);
  EXPECT_EQ(i[0], GL_GREATER);
  GLfloat f = 0;
  glGetFloatv(GL_ALPHA_TEST_REF, &f);
  EXPECT_EQ(f, 0.25f);
  glGetFloatv(GL_FOG_DENSITY, &f);
  EXPECT_EQ(f, 3.0f);
  GLboolean b[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, b);
  EXPECT_EQ((std::array<GLboolean, 4>{b[0], b[1], b[2], b[3]}), (std::array<GLboolean, 4>{0, 1, 0, 1}));
  glGetIntegerv(GL_LOGIC_OP_MODE, i);
  EXPECT_EQ(i[0], GL_NAND);
}

TEST_P(FragmentOps, RefusedArgumentsChangeNothing) {
  glAlphaFunc(0x1234, 0.5f);
  // glGetError also clears the error, so each check speaks only for the call just before it.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  glFogi(GL_FOG_MODE, GL_LINEAR + 7);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  glFogf(GL_FOG_DENSITY, -1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  // The fog colour takes four values, so the call with a single value must refuse it.
  glFogf(GL_FOG_COLOR, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  // GL_SET is the highest of the sixteen logic operation codes, so the next number is the first
  // invalid one.
  glLogicOp(GL_SET + 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  // These are the initial values: none of the refused calls may have stored its argument.
  EXPECT_EQ(gl_ctx.alpha_func, GL_ALWAYS);
  EXPECT_EQ(gl_ctx.fog_mode, GL_EXP);
  EXPECT_EQ(gl_ctx.fog_density, 1.0f);
  EXPECT_EQ(gl_ctx.logic_op, GL_COPY);
}

// Hostile values draw defined pixels (the sanitizer builds check the rest).
TEST_P(FragmentOps, HostileValuesStayDefined) {
  const float nan = std::nanf(""), inf = INFINITY;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_FOG);
  glEnable(GL_ALPHA_TEST);
  // The pairs cover not-a-number, infinities of both signs and a finite value far beyond integer
  // range. In the last pair fog start equals fog end, so the linear formula's divisor is 0.
  for (const auto &[a, b] : {std::pair{nan, nan}, {inf, -inf}, {-inf, inf}, {1e30f, 1e30f}}) {
    glPolygonOffset(a, b);
    glFogf(GL_FOG_DENSITY, a);
    glFogf(GL_FOG_START, a);
    glFogf(GL_FOG_END, b);
    glAlphaFunc(GL_LEQUAL, a);
    for (GLint mode : {GL_LINEAR, GL_EXP, GL_EXP2}) {
      glFogi(GL_FOG_MODE, mode);
      quad(0.5f, a, b, 0.5f, a);
    }
  }
  // Some of these arguments are refused, such as a negative density, so the pending error is read
  // to clear it.
  glGetError();
}

TEST_P(FragmentOps, DepthMaskTakesAnyNonZeroUnderOpenGLsConventions) {
  // 2 is neither GL_TRUE nor GL_FALSE. OpenGL's conventions read it as true, and the library's own
  // read it back as false.
  glDepthMask(2);
  GLboolean b = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &b);
  EXPECT_EQ(b, opengl() ? GL_TRUE : GL_FALSE);
}

INSTANTIATE_TEST_SUITE_P(Conventions, FragmentOps, ::testing::Values(Conventions::native, Conventions::opengl),
                         [](const testing::TestParamInfo<Conventions> &i) {
                           // Test names may hold only letters, digits and underscores, so each
                           // convention is given a plain word.
                           return i.param == Conventions::opengl ? "OpenGL" : "Native";
                         });

}  // namespace
