// Textures as OpenGL stores, samples and combines them: formats and types
// against a table under both conventions, sizes and errors, proxies,
// sub-images and copies at the edges, the sampler against a reference model,
// the level of detail at known scales, the environment per base format,
// queries, display lists and memory.
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "raster/texture_sampler.h"
#include "support/fixture.h"
#include "texture/texture.h"

namespace {

using mbc::Conventions;
using mbctest::GLTest;

// Runs each test on a 16 x 16 frame under OpenGL's conventions. level() looks through the texture
// bound at the moment of the call, so it follows later binds and uploads. error() also clears the
// error it returns, so a check placed after several commands covers them all and leaves the next
// one a fresh start.
class OpenGLTextures : public GLTest {
 protected:
  OpenGLTextures() : GLTest(16, 16, Conventions::opengl) {}

  static const GLTextureImage &level(int k) { return gl_ctx.current_texture->images[k]; }
  static GLenum error() { return glGetError(); }
};

// Takes GLTest's default frame and conventions, under which an uploaded image is stored at 256 x
// 256 whatever its own size.
class NativeTextures : public GLTest {};

// --- Formats and types -----------------------------------------------------------------

struct FormatCase {
  const char *what;
  int internal;
  GLenum format, type;
  std::vector<unsigned char> pixel;  // one caller pixel, bytes in memory order
  uint32_t opengl;                   // the stored 0xAARRGGBB texel
  uint32_t native;                   // the native 0x00RRGGBB texel
};

// Copies the values' object representation, so multi-byte types keep the host's byte order, as a
// caller's array would. Three uint16_t values give six bytes. T has to be trivially copyable for
// the memcpy.
template <class T>
std::vector<unsigned char> bytes(std::initializer_list<T> v) {
  std::vector<unsigned char> out(v.size() * sizeof(T));
  std::memcpy(out.data(), std::data(v), out.size());
  return out;
}

std::vector<FormatCase> format_cases() {
  // Signed types map c to (2c + 1) / (2^bits - 1) and clamp at 0: as bytes, 127 gives 255, -128
  // gives 0 and 0 gives 1. Floats are clamped to 0..1 and rounded: 0.5 is 127.5 and becomes 0x80,
  // 0.25 becomes 0x40. Luminance and intensity take the red component. Without a source alpha the
  // stored alpha is 0xFF; without a source colour the stored colour is 0.
  return {
      {"RGB bytes", GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, {10, 20, 30}, 0xFF0A141E, 0x0A141E},
      {"RGBA bytes", GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, {10, 20, 30, 40}, 0x280A141E, 0x0A141E},
      {"BGRA bytes", GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {30, 20, 10, 40}, 0x280A141E, 0x0A141E},
      {"red only", 3, GL_RED, GL_UNSIGNED_BYTE, {200}, 0xFFC80000, 0xC80000},
      {"green only", GL_RGB8, GL_GREEN, GL_UNSIGNED_BYTE, {200}, 0xFF00C800, 0x00C800},
      {"blue only", 4, GL_BLUE, GL_UNSIGNED_BYTE, {200}, 0xFF0000C8, 0x0000C8},
      {"alpha from RGBA", GL_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, {1, 2, 3, 99}, 0x63000000, 0xFFFFFF},
      {"alpha of an alpha image into RGBA", GL_RGBA, GL_ALPHA, GL_UNSIGNED_BYTE, {99}, 0x63000000, 0},
      {"luminance from red", GL_LUMINANCE8, GL_RGB, GL_UNSIGNED_BYTE, {7, 8, 9}, 0xFF070707, 0x070707},
      {"one component", 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, {77}, 0xFF4D4D4D, 0x4D4D4D},
      {"two components", 2, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, {77, 5}, 0x054D4D4D, 0x4D4D4D},
      {"intensity", GL_INTENSITY, GL_RGBA, GL_UNSIGNED_BYTE, {66, 1, 2, 3}, 0x42424242, 0x424242},
      {"signed bytes", GL_RGB, GL_RGB, GL_BYTE, bytes<int8_t>({127, -128, 0}), 0xFFFF0001, 0xFF0001},
      {"unsigned shorts", GL_RGB, GL_RGB, GL_UNSIGNED_SHORT, bytes<uint16_t>({65535, 0x8080, 0}), 0xFFFF8000, 0xFF8000},
      {"shorts", GL_RGBA, GL_RGBA, GL_SHORT, bytes<int16_t>({32767, -5, 0, 16383}), 0x7FFF0000, 0xFF0000},
      {"unsigned ints", GL_RGB, GL_RGB, GL_UNSIGNED_INT, bytes<uint32_t>({0xFFFFFFFFu, 0x80000000u, 0}), 0xFFFF8000,
       0xFF8000},
      {"ints", GL_LUMINANCE, GL_LUMINANCE, GL_INT, bytes<int32_t>({0x40000000}), 0xFF808080, 0x808080},
      {"floats", GL_RGBA, GL_RGBA, GL_FLOAT, bytes<float>({0.5f, 2.0f, -1.0f, 0.25f}), 0x4080FF00, 0x80FF00},
  };
}

// Every case under both conventions: OpenGL keeps the texel with its
// alpha at the image's own size, the library's own image is its colour at
// 256 x 256 (white for alpha textures).
TEST(TextureFormats, EachFormatAndTypeStoresAsTheTableSays) {
  for (const Conventions conv : {Conventions::opengl, Conventions::native}) {
    for (const FormatCase &k : format_cases()) {
      // A new frame and context for each case keeps errors and texture state from one case out of
      // the next.
      ZBuffer *zb = ZB_open(8, 8, ZB_MODE_RGBA, nullptr);
      conv == Conventions::opengl ? glInitOpenGL(zb) : glInit(zb);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, k.internal, 1, 1, 0, k.format, k.type, k.pixel.data());
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << k.what;
      const GLTextureImage &im = gl_ctx.current_texture->images[0];
      if (conv == Conventions::opengl) {
        // Stops the test on a wrong size, before the pixel reads below rely on that size.
        ASSERT_EQ(im.xsize, 1) << k.what;
        EXPECT_EQ(im.pixmap[0], k.opengl) << k.what;
      } else {
        ASSERT_EQ(im.xsize, 256) << k.what;
        EXPECT_EQ(im.pixmap[0], k.native) << k.what;
        // The last of the 65536 texels shows that the single source texel was spread over the
        // whole stored image.
        EXPECT_EQ(im.pixmap[256 * 256 - 1], k.native) << k.what;
      }
      glClose();
      ZB_close(zb);
    }
  }
}

// --- Sizes, errors, proxies -------------------------------------------------------------

TEST_F(OpenGLTextures, ImagesKeepTheirOwnSizesUpToTheLargest) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  EXPECT_EQ(largest, 2048);
  // 2048 words are enough for the largest of the sizes below. On a little-endian host the word
  // 0xFF102030 lies in memory as 30 20 10 FF, which is B, G, R, A, so the stored texel equals the
  // word.
  const std::vector<uint32_t> words(2048, 0xFF102030u);
  for (auto [w, h] : {std::pair{1, 1}, {2048, 1}, {1, 2048}, {4, 2}}) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, words.data());
    EXPECT_EQ(error(), static_cast<GLenum>(GL_NO_ERROR)) << w << "x" << h;
    EXPECT_EQ(level(0).xsize, w);
    EXPECT_EQ(level(0).ysize, h);
    // The last texel is checked because it shows that the whole image was read, in both the wide
    // and the tall shape.
    EXPECT_EQ(level(0).pixmap[w * h - 1], 0xFF102030u);
  }
  // The one-dimensional target lands in the same bound texture here, so level(0) sees it.
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, words.data());
  EXPECT_EQ(level(0).xsize, 8);
  EXPECT_EQ(level(0).ysize, 1) << "one-dimensional images are one row high";
}

TEST_F(OpenGLTextures, RefusedUploadsRaiseTheirErrorsAndKeepTheLevel) {
  const unsigned char texels[64 * 4] = {};
  // An accepted 2 x 2 image goes in first, so that a refused upload which still changed level 0
  // would show as another width.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
  struct Case {
    const char *what;
    GLenum target;
    int level, internal, width, height, border;
    GLenum format, type, error;
  };
  // The largest side is 2048 = 2^11, so levels run from 0 to 11 and level 12 is the first refused.
  // An internal format may be a plain component count from 1 to 4, which makes 5 the first bad
  // count. The 4096-wide case would need 12288 bytes of RGB, more than texels holds, so it has to
  // be refused before any pixel is read.
  const Case cases[] = {
      {"width not a power of two", GL_TEXTURE_2D, 0, GL_RGB, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {"height not a power of two", GL_TEXTURE_2D, 0, GL_RGB, 2, 6, 0, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {"beyond the largest", GL_TEXTURE_2D, 0, GL_RGB, 4096, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {"a border", GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 1, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {"level beyond the chain", GL_TEXTURE_2D, 12, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {"negative level", GL_TEXTURE_2D, -1, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {"internal format 5", GL_TEXTURE_2D, 0, 5, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {"colour indexes", GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
      {"depth", GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_DEPTH_COMPONENT, GL_FLOAT, GL_INVALID_ENUM},
      {"bitmap type", GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_BITMAP, GL_INVALID_ENUM},
      {"no target", GL_TEXTURE_ENV, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
  };
  for (const Case &k : cases) {
    glTexImage2D(k.target, k.level, k.internal, k.width, k.height, k.border, k.format, k.type, texels);
    // Reading the error clears it, so every row is judged on its own call.
    EXPECT_EQ(error(), k.error) << k.what;
    EXPECT_EQ(level(0).xsize, 2) << k.what;
  }
}

TEST_F(OpenGLTextures, ProxiesAnswerLevelQueriesAndStoreNothing) {
  // Starting at -1 makes a query that writes nothing fail the checks.
  GLint w = -1, h = -1, f = -1;
  glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, 2048, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_NO_ERROR));
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &f);
  EXPECT_EQ(w, 2048);
  EXPECT_EQ(h, 512);
  EXPECT_EQ(f, GL_LUMINANCE_ALPHA);
  EXPECT_EQ(level(0).pixmap, nullptr) << "the bound texture is untouched";

  // A proxy reports a size it cannot take through zero dimensions, so callers have to query the
  // width rather than the error.
  glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB, 4096, 4096, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_NO_ERROR)) << "too large for a proxy is no error";
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  EXPECT_EQ(w, 0);
  // Level 3 differs from the level used above, and the height left from the first query is 512, so
  // both answers must come from this upload.
  glTexImage1D(GL_PROXY_TEXTURE_1D, 3, GL_RGB, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_1D, 3, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_1D, 3, GL_TEXTURE_HEIGHT, &h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 1);
}

// --- Sub-images and copies ---------------------------------------------------------------

TEST_F(OpenGLTextures, SubImagesWriteTheirRectangleUpToTheEdges) {
  std::vector<uint32_t> zero(16, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
  const unsigned char lum[4] = {1, 2, 3, 4};
  // The source rows are two bytes long. With the default alignment of 4 the second row would be
  // read from lum[4], past the end of the array.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 2, 2, 2, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, lum);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_NO_ERROR));
  // Texel (2, 2) takes the first source byte and (3, 3) the fourth. Luminance spreads to red,
  // green and blue, and the missing alpha becomes 0xFF.
  EXPECT_EQ(level(0).pixmap[2 * 4 + 2], 0xFF010101u);
  EXPECT_EQ(level(0).pixmap[3 * 4 + 3], 0xFF040404u);
  EXPECT_EQ(level(0).pixmap[2 * 4 + 1], 0u) << "outside the rectangle";
  // In a 4 x 4 image these fail as 3 + 2 > 4 in x, a negative offset, a width of 5, and 4 + 1 > 4
  // in y. A rectangle that overhangs is refused, not clipped.
  for (auto [x, y, w, h] : {std::array{3, 3, 2, 1}, {-1, 0, 1, 1}, {0, 0, 5, 1}, {0, 4, 1, 1}}) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_LUMINANCE, GL_UNSIGNED_BYTE, lum);
    EXPECT_EQ(error(), static_cast<GLenum>(GL_INVALID_VALUE)) << x << "," << y << " " << w << "x" << h;
  }
  glTexSubImage2D(GL_TEXTURE_2D, 1, 0, 0, 1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, lum);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_INVALID_OPERATION)) << "a level without an image";
  glTexSubImage1D(GL_TEXTURE_1D, 0, 0, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, lum);
  EXPECT_EQ(level(0).pixmap[0], 0xFF010101u) << "one-dimensional: the first row";
}

// Window (x, y) from the bottom; pixels outside the frame read black.
TEST_F(OpenGLTextures, CopiesTakeTheWindowRectangleFromTheBottom) {
  // Frame rows run from the top, window rows from the bottom: window y is 15 minus the row.
  zb()->pbuf[15 * 16 + 0] = 0x112233;  // window (0, 0)
  zb()->pbuf[14 * 16 + 1] = 0x445566;  // window (1, 1)
  // The rectangle begins one pixel left of the frame, so texel 0 has no source pixel and texel 1
  // takes window (0, 0), whose red is 0x11.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, -1, 0, 2, 2, 0);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_NO_ERROR));
  ASSERT_EQ(level(0).xsize, 2);
  EXPECT_EQ(level(0).pixmap[0], 0xFF000000u) << "window (-1, 0) is outside";
  EXPECT_EQ(level(0).pixmap[1], 0xFF111111u) << "luminance takes red";
  EXPECT_EQ(level(0).base_format, GL_LUMINANCE);

  // The new image replaces the 2 x 2 luminance one, so the sub-copies below have a 4 x 4 RGBA
  // level to write into.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 4, 4, 0);
  // One pixel from window (1, 1) goes to the image's last texel. The next call asks for two from
  // the same place, and 3 + 2 exceeds the width of 4.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 3, 3, 1, 1, 1, 1);
  EXPECT_EQ(level(0).pixmap[3 * 4 + 3], 0xFF445566u);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 3, 3, 0, 0, 2, 1);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_INVALID_VALUE)) << "beyond the right edge";
  glCopyTexSubImage1D(GL_TEXTURE_1D, 0, 0, 0, 0, 1);
  EXPECT_EQ(level(0).pixmap[0], 0xFF112233u);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 3, 4, 0);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_INVALID_VALUE)) << "not a power of two";
}

// Natively a sub-image addresses the 256 x 256 image texel for texel.
TEST_F(NativeTextures, SubImagesAddressTheStoredImage) {
  const unsigned char rgb[3] = {9, 8, 7};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION)) << "no image yet";
  // This 1 x 1 upload fills the stored 256 x 256 image with 0x090807, so the 0 found at texel 0
  // later can only come from the alpha sub-image.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  const unsigned char alpha[1] = {5};
  glTexSubImage2D(GL_TEXTURE_2D, 0, 255, 255, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_ALPHA, GL_UNSIGNED_BYTE, alpha);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Taken after the uploads, so that the pointer belongs to the image now stored.
  const uint32_t *texels = gl_ctx.current_texture->images[0].pixmap;
  EXPECT_EQ(texels[255 * 256 + 255], 0x090807u);
  EXPECT_EQ(texels[0], 0u) << "an alpha image has no colour for an RGB texture";
  // Offsets count stored texels, not those of the uploaded 1 x 1 image: 255 was accepted above and
  // 256 is the first one outside.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 256, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  // A missing level is an invalid value here, whereas under OpenGL's conventions level 1 exists
  // but is empty and gives an invalid operation.
  glTexSubImage2D(GL_TEXTURE_2D, 1, 0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE)) << "only level 0 exists";
}

// --- The sampler against a reference -------------------------------------------------------

// The reference: wrap the coordinate, then the texel indices; weights from the
// fraction of s * size - 1/2 in 256ths; the border beyond GL_CLAMP's edges.
struct Reference {
  // Held by reference, so the caller's vector has to outlive the model.
  const std::vector<uint32_t> &texels;
  int w, h;
  mbc::Wrap ws, wt;
  uint32_t border;

  // The remainder of a negative number is negative in C++, hence the second step: for i = -1 and n
  // = 8, -1 + 8 gives 7. Under kClamp an index outside the image becomes -1, which at() turns into
  // the border colour.
  static int index(int i, int n, mbc::Wrap wrap) {
    if (wrap == mbc::Wrap::kRepeat) return ((i % n) + n) % n;
    if (wrap == mbc::Wrap::kEdge) return std::min(std::max(i, 0), n - 1);
    return i < 0 || i >= n ? -1 : i;
  }
  // Only kClamp limits the coordinate itself. The other two modes are settled later, on the texel
  // index.
  static float coordinate(float s, mbc::Wrap wrap) {
    return wrap == mbc::Wrap::kClamp ? std::min(std::max(s, 0.0f), 1.0f) : s;
  }
  uint32_t at(int i, int j) const { return i < 0 || j < 0 ? border : texels[j * w + i]; }
  // With kClamp a coordinate of 1 gives index w, one past the end. Nearest filtering must then
  // take the last texel and not the border, so kClamp is treated as kEdge here; linear() keeps the
  // border.
  uint32_t nearest(float s, float t) const {
    const int i = static_cast<int>(std::floor(coordinate(s, ws) * w));
    const int j = static_cast<int>(std::floor(coordinate(t, wt) * h));
    return at(index(i, w, ws == mbc::Wrap::kClamp ? mbc::Wrap::kEdge : ws),
              index(j, h, wt == mbc::Wrap::kClamp ? mbc::Wrap::kEdge : wt));
  }
  uint32_t linear(float s, float t) const {
    // Subtracting a half puts whole numbers at texel centres. For s = 0 and w = 8, u is -0.5, so i
    // is -1 and the weight a is 128: under kClamp the result is half border and half texel 0.
    const float u = coordinate(s, ws) * w - 0.5f, v = coordinate(t, wt) * h - 0.5f;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    // Truncation keeps a and b within 0 to 255, so the texel at (i, j) never loses all its weight.
    const uint32_t a = static_cast<uint32_t>((u - std::floor(u)) * 256),
                   b = static_cast<uint32_t>((v - std::floor(v)) * 256);
    const uint32_t c[4] = {at(index(i, w, ws), index(j, h, wt)), at(index(i + 1, w, ws), index(j, h, wt)),
                           at(index(i, w, ws), index(j + 1, h, wt)), at(index(i + 1, w, ws), index(j + 1, h, wt))};
    // The four weights add up to 65536; with a = b = 128 each one is 16384.
    const uint32_t weight[4] = {(256 - a) * (256 - b), a * (256 - b), (256 - a) * b, a * b};
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      // Starts at half of 65536 so that the shift below rounds to nearest. The largest sum, 255 *
      // 65536 + 32768, still fits in 32 bits.
      uint32_t sum = 32768;
      for (int k = 0; k < 4; k++) sum += (c[k] >> shift & 0xFF) * weight[k];
      out |= (sum >> 16) << shift;
    }
    return out;
  }
};

// Seeded random coordinates (some far outside 0..1) through every filter that
// stays at level 0 and every wrap pair, one pixel at a time.
TEST(TextureSampler, MatchesTheReferenceForEachFilterAndWrap) {
  // A fixed seed repeats the same texels on each run, so a failure can be reproduced.
  std::mt19937 rng(20270102);
  const int w = 8, h = 4;
  std::vector<uint32_t> texels(w * h);
  for (uint32_t &t : texels) t = static_cast<uint32_t>(rng());
  // Covers whole repeats on both sides of 0..1, so negative indices and indices beyond the image
  // both occur.
  std::uniform_real_distribution<float> coord(-2.5f, 3.5f);
  const mbc::Wrap wraps[] = {mbc::Wrap::kRepeat, mbc::Wrap::kClamp, mbc::Wrap::kEdge};
  for (mbc::Filter filter : {mbc::Filter::kNearest, mbc::Filter::kLinear}) {
    for (mbc::Wrap ws : wraps) {
      for (mbc::Wrap wt : wraps) {
        mbc::TextureUnit u{};
        u.level[0] = {texels.data(), w, h};
        // Using one filter for both directions makes the result independent of whether the sampler
        // sees the run as magnified or minified.
        u.min = u.mag = filter;
        u.wrap_s = ws;
        u.wrap_t = wt;
        u.border = 0x80C0E0F0u;
        u.base = GL_RGBA;
        // Chosen after the filter, wraps, border and base are set, because the choice is made from
        // the unit as it stands at this call.
        const mbc::SampleRun run = mbc::select_sampler(u);
        const Reference ref{texels, w, h, ws, wt, u.border};
        for (int n = 0; n < 300; n++) {
          const float s = coord(rng), t = coord(rng);
          // The sampler is asked for a single pixel, so only the starting coordinates count.
          const mbc::RunCoords c{s, t, 1, 0, 0, 0, 0, 0, 0};
          uint32_t got = 0;
          run(u, c, 1, &got);
          const uint32_t want = filter == mbc::Filter::kLinear ? ref.linear(s, t) : ref.nearest(s, t);
          // Stops at the first mismatch; otherwise one wrong combination could print 300 failures.
          ASSERT_EQ(got, want) << "filter " << int(filter) << " wrap " << int(ws) << "," << int(wt) << " at " << s
                               << ", " << t;
        }
      }
    }
  }
}

// --- Drawing: texel centres, levels of detail ----------------------------------------------

// A quad over the whole 16 x 16 viewport with coordinates 0..sx by 0..sy.
void quad(float sx, float sy) {
  // Starts at the bottom left and goes counter-clockwise, so t grows upward in the window. Values
  // of sx or sy above 1 run past the image and exercise the wrap mode.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(-1, -1);
  glTexCoord2f(sx, 0), glVertex2f(1, -1);
  glTexCoord2f(sx, sy), glVertex2f(1, 1);
  glTexCoord2f(0, sy), glVertex2f(-1, 1);
  glEnd();
}

// Texel (i, j) of a w x h image (sides up to 2048) is the colour j << 11 | i,
// so the frame names the texel each pixel took.
std::vector<uint32_t> numbered(int w, int h) {
  // Eleven bits for each index fill 22 of the 24 colour bits, so no two texels share a colour.
  // Texel (3, 2) becomes 2 << 11 | 3 = 0x1003 below the opaque alpha.
  std::vector<uint32_t> t(static_cast<size_t>(w) * h);
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) t[j * w + i] = 0xFF000000u | static_cast<uint32_t>(j) << 11 | static_cast<uint32_t>(i);
  return t;
}

// A pixel takes the texel floor(coordinate * size) for the coordinate of a
// point inside it (its centre, or its corner where the walk samples there),
// clamped to the edge so that the last pixel cannot wrap.
TEST_F(OpenGLTextures, EachPixelTakesTheTexelUnderIt) {
  glEnable(GL_TEXTURE_2D);
  // Replacing instead of modulating lets the texel reach the frame unchanged, which the decoding
  // of its index below depends on.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  for (auto [w, h] : {std::pair{1, 1}, {4, 2}, {2048, 1}, {1, 2048}, {16, 16}}) {
    const std::vector<uint32_t> t = numbered(w, h);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, t.data());
    // Only level 0 is uploaded, so the minifying filter has to be one that needs no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    quad(1, 1);
    for (int y = 0; y < 16; y++) {
      for (int x = 0; x < 16; x++) {
        const uint32_t p = pixel(x, y);
        const int col = static_cast<int>(p & 0x7FF), row = static_cast<int>(p >> 11);
        // Test pixels count rows from the top while t grows from the bottom.
        const int wy = 15 - y;  // the pixel covers window [x, x + 1) x [wy, wy + 1) of 16
        EXPECT_GE(col, x * w / 16) << w << "x" << h << " at " << x << "," << y;
        // The upper bound includes the texel at the pixel's far edge. With w = 4, pixel 3 may take
        // column 0 or 1; with w = 2048 it may take 384 to 512. The minimum keeps the last pixel
        // inside the image.
        EXPECT_LE(col, std::min(w - 1, (x + 1) * w / 16)) << w << "x" << h << " at " << x << "," << y;
        EXPECT_GE(row, wy * h / 16) << w << "x" << h << " at " << x << "," << y;
        EXPECT_LE(row, std::min(h - 1, (wy + 1) * h / 16)) << w << "x" << h << " at " << x << "," << y;
      }
    }
    // Leaves after the first bad size, as each size makes 1024 checks.
    if (HasFailure()) return;
  }
}

// Level k of a 64 x 64 chain is grey (k + 1) * 20; a quad of about 16
// pixels spanning s = 0 .. n covers 64 n / 16 texels a pixel: lambda
// log2(4 n).
class LevelsOfDetail : public OpenGLTextures {
 protected:
  void SetUp() override {
    // The base class has to run first: the uploads below go to the context it sets up.
    OpenGLTextures::SetUp();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Seven levels take the side from 64 down to 1. Each is one flat grey, from 20 to 140, so
    // filtering within a level cannot change the value and the result names the level used.
    for (int k = 0; k <= 6; k++) {
      const int side = 64 >> k;
      const std::vector<unsigned char> grey(static_cast<size_t>(side) * side, static_cast<unsigned char>((k + 1) * 20));
      glTexImage2D(GL_TEXTURE_2D, k, GL_LUMINANCE, side, side, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, grey.data());
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  }
  // Sets the minifying filter, draws the quad and reads the blue byte of a middle pixel. For a
  // grey texel under GL_REPLACE that byte is the grey itself. The filter stays set for later
  // calls.
  uint32_t grey_at_scale(GLenum min, float n) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    quad(n, n);
    return pixel(8, 8) & 0xFF;
  }
};

TEST_F(LevelsOfDetail, MipmapFiltersPickTheLevelOfTheScale) {
  struct Case {
    GLenum min;
    float n;
    uint32_t grey;
  };
  // With n = 1, 64 texels cross 16 pixels, four a pixel, so lambda is 2 and the grey (2 + 1) * 20
  // = 60. With n = 64 lambda is 8, past level 6, which leaves 140. The square root of 2 gives
  // lambda 2.5, and halfway between 60 and 80 is 70.
  const Case cases[] = {
      {GL_NEAREST_MIPMAP_NEAREST, 0.25f, 20},                            // lambda 0: magnified, level 0
      {GL_NEAREST_MIPMAP_NEAREST, 1, 60},                                // lambda 2: level 2
      {GL_NEAREST_MIPMAP_NEAREST, 4, 100},                               // lambda 4: level 4
      {GL_NEAREST_MIPMAP_NEAREST, 64, 140},                              // beyond the chain: the last level
      {GL_LINEAR_MIPMAP_NEAREST, 2, 80},                                 // lambda 3
      {GL_NEAREST_MIPMAP_LINEAR, 64, 140},                               // beyond the chain: the last level alone
      {GL_NEAREST_MIPMAP_LINEAR, 1.41421356f, 70},                       // lambda 2.5: halfway between levels 2 and 3
      {GL_LINEAR_MIPMAP_LINEAR, 1.41421356f, 70},  {GL_NEAREST, 4, 20},  // no mipmaps: level 0
  };
  for (const Case &k : cases) {
    const uint32_t grey = grey_at_scale(k.min, k.n);
    // The walk places the quad's corners on whole pixels, which may shift
    // lambda by a few hundredths: blends between levels may move by 2.
    const bool blends = k.min == GL_NEAREST_MIPMAP_LINEAR || k.min == GL_LINEAR_MIPMAP_LINEAR;
    // Single-level results must be exact, since a small shift of lambda away from a rounding
    // boundary selects the same level.
    EXPECT_NEAR(static_cast<int>(grey), static_cast<int>(k.grey), blends ? 2 : 0)
        << std::hex << k.min << std::dec << " at " << k.n;
  }
}

TEST_F(LevelsOfDetail, AnIncompleteChainTurnsTexturingOff) {
  const unsigned char odd[4] = {200, 200, 200, 200};
  // Replaces one level in the middle of the chain while levels 0 to 2 stay valid. Its grey of 200
  // occurs nowhere else, so sampling it would stand out.
  glTexImage2D(GL_TEXTURE_2D, 3, GL_LUMINANCE, 2, 2, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, odd);  // should be 8 x 8
  glColor3f(1, 0, 0);
  EXPECT_EQ(grey_at_scale(GL_NEAREST_MIPMAP_NEAREST, 1), 0u) << "the fragment colour, red";
  // A full colour channel reaches the frame as 0xFE, not 0xFF, because its largest fixed-point
  // value is 0xFEFFFF.
  EXPECT_EQ(pixel(8, 8) >> 16, 0xFEu);
  EXPECT_EQ(grey_at_scale(GL_LINEAR, 1), 20u) << "no mipmap filter: complete enough";
}

// One-dimensional textures ignore t, also where GL_CLAMP would reach the
// border in t.
TEST_F(OpenGLTextures, OneDimensionalTexturesIgnoreT) {
  const unsigned char rgb[6] = {255, 0, 0, 0, 0, 255};
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  // The default minifying filter expects mipmaps, and this texture has level 0 only, so it would
  // count as incomplete.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  const float green[4] = {0, 1, 0, 1};
  // Green occurs in neither texel, so any share of the border in the result would show.
  glTexParameterfv(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, green);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_1D);
  // t runs to 5, so if it were used, most rows would lie beyond the image. At the two corners
  // checked, s is within half a texel of the ends, where edge clamping gives pure red and pure
  // blue.
  quad(1, 5);
  EXPECT_EQ(pixel(0, 0), 0xFF0000u) << grid();
  EXPECT_EQ(pixel(15, 15), 0x0000FFu) << grid();
}

// --- The texture environment --------------------------------------------------------------

struct EnvCase {
  int mode;
  GLenum base;
  uint32_t texel;  // 0xAARRGGBB as stored
  uint32_t rgb;    // result for the fragment (0.5, 0.25, 1, 0.5) and the colour (1, 0, 0, 0.5)
  uint8_t alpha;
};

// The fragment's 8.16 channels for 0.5, 0.25, 1 and 0.5.
constexpr uint32_t kHalf = 0x7FFFFF, kQuarter = 0x3FFFFF, kOne = 0xFEFFFF;

TEST(TextureEnvironment, EachModeActsPerBaseFormat) {
  // A texel value of 0x80 halves under GL_MODULATE: 0x7F, 0x3F, 0xFE become 0x3F, 0x1F, 0x7F.
  // Alpha textures leave the colour at 0x7F3FFE, and RGB and luminance textures leave alpha at
  // 0x7F. GL_DECAL with texel alpha 0x80 mixes evenly towards the texel: red from 0x7F and 0xFF
  // gives 0xBF. GL_BLEND uses the texel as the weight of the environment colour; for intensity it
  // blends alpha as well.
  const EnvCase cases[] = {
      {GL_MODULATE, GL_RGB, 0xFF808080, 0x3F1F7F, 0x7F},
      {GL_MODULATE, GL_RGBA, 0x80FFFFFF, 0x7F3FFE, 0x3F},
      {GL_MODULATE, GL_ALPHA, 0x80000000, 0x7F3FFE, 0x3F},
      {GL_MODULATE, GL_LUMINANCE, 0xFF808080, 0x3F1F7F, 0x7F},
      {GL_MODULATE, GL_INTENSITY, 0x80808080, 0x3F1F7F, 0x3F},
      {GL_REPLACE, GL_RGB, 0xFF102030, 0x102030, 0x7F},
      {GL_REPLACE, GL_ALPHA, 0x10000000, 0x7F3FFE, 0x10},
      {GL_REPLACE, GL_LUMINANCE_ALPHA, 0x10303030, 0x303030, 0x10},
      {GL_REPLACE, GL_INTENSITY, 0x30303030, 0x303030, 0x30},
      {GL_DECAL, GL_RGB, 0xFF102030, 0x102030, 0x7F},
      {GL_DECAL, GL_RGBA, 0x80FF0000, 0xBF1F7F, 0x7F},
      {GL_BLEND, GL_LUMINANCE, 0xFFFFFFFF, 0xFF0000, 0x7F},
      {GL_BLEND, GL_RGB, 0xFF000000, 0x7F3FFE, 0x7F},
      {GL_BLEND, GL_LUMINANCE_ALPHA, 0x80000000, 0x7F3FFE, 0x3F},
      {GL_BLEND, GL_INTENSITY, 0x80808080, 0xBF1F7F, 0x80},
  };
  for (const EnvCase &k : cases) {
    mbc::TextureUnit u{};
    u.env = k.mode;
    u.base = k.base;
    u.env_r = 255, u.env_g = 0, u.env_b = 0, u.env_a = 128;
    // Selected once the mode, base format and environment colour are in place, as a different mode
    // or base format calls for different arithmetic.
    const mbc::CombineRun combine = mbc::select_combine(u);
    uint32_t rgb = 0;
    uint8_t alpha = 0;
    combine(u, &k.texel, {kHalf, kQuarter, kOne, kHalf, 0, 0, 0, 0}, 1, &rgb, &alpha);
    EXPECT_EQ(rgb, k.rgb) << std::hex << "mode " << k.mode << " base " << k.base;
    EXPECT_EQ(alpha, k.alpha) << std::hex << "mode " << k.mode << " base " << k.base;
  }
}

// Natively textures modulate as ever; under OpenGL's conventions the mode
// set with glTexEnv reaches the frame.
TEST_F(OpenGLTextures, TheEnvironmentReachesTheFrame) {
  const unsigned char texel[3] = {0x40, 0x80, 0xC0};
  // With one texel each pixel samples the same colour, so the frame shows the environment's effect
  // alone.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1, 0.5f, 0);
  quad(1, 1);
  // Red is 0x40 scaled by a channel just below 1 and truncated to 0x3F; green is 0x80 halved, also
  // 0x3F; blue is multiplied by zero.
  EXPECT_EQ(pixel(3, 3), 0x3F3F00u) << "modulated by default";
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  quad(1, 1);
  EXPECT_EQ(pixel(3, 3), 0x4080C0u);
  // GL_ADD is not among the accepted modes and has to raise an error.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_INVALID_ENUM));
}

// Natively modulation stays the library's own span; the other modes act on
// the 256 x 256 image, nearest and repeating.
TEST_F(NativeTextures, TheOtherModesActOnTheStoredImage) {
  const unsigned char texel[3] = {0x40, 0x80, 0xC0};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1, 0.5f, 0);
  const float env[4] = {0, 0, 1, 1};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, env);
  struct Case {
    int mode;
    uint32_t pixel;
  };
  // GL_BLEND with a blue environment colour: red keeps about three quarters of 0xFE, giving 0xBE,
  // green half of 0x7F, giving 0x3F, and blue rises from 0 to the texel's 0xC0. An RGB texture has
  // no alpha to mix by, so GL_DECAL equals GL_REPLACE.
  for (const Case k :
       {Case{GL_MODULATE, 0x3F3F00}, {GL_REPLACE, 0x4080C0}, {GL_DECAL, 0x4080C0}, {GL_BLEND, 0xBE3FC0}}) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, k.mode);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    EXPECT_EQ(pixel(30, 30), k.pixel) << std::hex << k.mode << "\n" << grid();
  }
}

// --- Queries, attribute groups, display lists ------------------------------------------------

TEST_F(OpenGLTextures, QueriesDescribeLevelsParametersAndImages) {
  const unsigned char lum[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Only level 1 is given an image, so a query that ignored its level argument would report the
  // empty level 0.
  glTexImage2D(GL_TEXTURE_2D, 1, GL_LUMINANCE8, 4, 2, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, lum);
  GLint v[4] = {};
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &v[0]);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, &v[1]);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_COMPONENTS, &v[2]);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_LUMINANCE_SIZE, &v[3]);
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], GL_LUMINANCE8);
  EXPECT_EQ(v[3], 8);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &v[0]);
  EXPECT_EQ(v[0], 0) << "level 0 has no image";

  unsigned char rgba[8 * 4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Pixel 5 is the sixth luminance value, 60. Read as RGBA it is (60, 0, 0, 255), so the value is
  // not spread to green and blue as it is when sampled.
  EXPECT_EQ(rgba[4 * 5 + 0], 60);
  EXPECT_EQ(rgba[4 * 5 + 1], 0) << "luminance reads back as red";
  EXPECT_EQ(rgba[4 * 5 + 3], 255);
  float f[8] = {};
  glGetTexImage(GL_TEXTURE_2D, 1, GL_LUMINANCE, GL_FLOAT, f);
  EXPECT_FLOAT_EQ(f[7], 80.0f / 255.0f);

  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 0.25f);
  // Two components lie outside 0..1 on purpose: the query further down finds 2 stored as 1 and -1
  // stored as 0.
  const float border[4] = {0.5f, 2.0f, -1.0f, 1.0f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // GL_NEAREST is a filter, not a wrap mode. The call must fail and leave GL_TEXTURE_WRAP_T at its
  // default, GL_REPEAT.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_NEAREST);
  EXPECT_EQ(error(), static_cast<GLenum>(GL_INVALID_ENUM));
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v[0]);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v[1]);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v[2]);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v[3]);
  EXPECT_EQ(v[0], GL_CLAMP_TO_EDGE);
  EXPECT_EQ(v[1], GL_REPEAT);
  EXPECT_EQ(v[2], GL_NEAREST);
  EXPECT_EQ(v[3], GL_NEAREST_MIPMAP_LINEAR);
  float got[4] = {};
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, got);
  EXPECT_EQ(std::vector<float>(got, got + 4), (std::vector<float>{0.5f, 1.0f, 0.0f, 1.0f}));
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, got);
  EXPECT_EQ(got[0], 0.25f);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_RESIDENT, &v[0]);
  EXPECT_EQ(v[0], 1);
}

TEST_F(OpenGLTextures, TheEnvironmentAndTheBoundParametersArePartOfTheTextureGroup) {
  const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  // Set before the push, so this is the value the pop has to bring back. The mode and the filter
  // are still at their defaults then.
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  glPushAttrib(GL_TEXTURE_BIT);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  const float black[4] = {};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, black);
  // Changes the bound texture object rather than the environment, so the pop must restore the
  // object's parameters too.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glPopAttrib();
  GLint mode = 0, filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_NEAREST_MIPMAP_LINEAR) << "the bound object's parameters";
  float got[4] = {};
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, got);
  EXPECT_EQ(mode, GL_MODULATE);
  EXPECT_EQ(std::vector<float>(got, got + 4), std::vector<float>(colour, colour + 4));
}

TEST_F(NativeTextures, ListsRecordTheNewTextureCommands) {
  const unsigned char rgb[3] = {1, 2, 3};
  // GL_COMPILE records without executing, so the state checked after glEndList has to be the
  // default still.
  glNewList(1, GL_COMPILE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glTexSubImage1D(GL_TEXTURE_1D, 0, 4, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 1, 2, 3, 4, 5, 6);
  glEndList();
  EXPECT_EQ(gl_ctx.tex_env_mode, GL_MODULATE) << "compiled only";
  const std::string text = mbctest::list_text(1);
  // The list text prints enumerants in decimal: 3553 is GL_TEXTURE_2D, 10242 GL_TEXTURE_WRAP_S and
  // 10496 GL_CLAMP, matching the first recorded call.
  EXPECT_NE(text.find("TexParameter(target=3553, pname=10242, v=[10496"), std::string::npos) << text;
  EXPECT_NE(text.find("TexEnv(target=8960, pname=8704, v=[7681"), std::string::npos) << text;
  // The one-dimensional call is recorded as the two-dimensional command with yoffset 0 and height
  // 1. Its target stays 3552, GL_TEXTURE_1D, which keeps the two apart.
  EXPECT_NE(text.find("TexSubImage2D(target=3552, level=0, xoffset=4, yoffset=0, width=1, height=1"), std::string::npos)
      << text;
  EXPECT_NE(text.find("CopyTexSubImage2D(target=3553, level=0, xoffset=1, yoffset=2, x=3, y=4, width=5, height=6)"),
            std::string::npos)
      << text;
  glCallList(1);
  EXPECT_EQ(gl_ctx.tex_env_mode, GL_REPLACE);
  EXPECT_EQ(gl_ctx.current_texture->wrap_s, GL_CLAMP);
}

// --- Texture coordinate generation ---------------------------------------------------------

// The texture coordinates of one point as feedback reports them.
std::array<float, 4> generated(float x, float y, float z) {
  // A point in this format takes 13 values: a token, four for the position, four for the colour
  // and four texture coordinates, which therefore start at index 9. The buffer has to be set
  // before feedback mode is entered. A clipped point writes nothing and would leave zeros.
  GLfloat buffer[16] = {};
  glFeedbackBuffer(16, GL_4D_COLOR_TEXTURE, buffer);
  glRenderMode(GL_FEEDBACK);
  glBegin(GL_POINTS);
  glVertex3f(x, y, z);
  glEnd();
  glRenderMode(GL_RENDER);
  return {buffer[9], buffer[10], buffer[11], buffer[12]};
}

// Runs each test under both conventions. The frame is opened before the context that draws into
// it, and the context is closed before the frame is released.
class TextureGeneration : public ::testing::TestWithParam<Conventions> {
 protected:
  void SetUp() override {
    zb_ = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
    GetParam() == Conventions::opengl ? glInitOpenGL(zb_) : glInit(zb_);
  }
  void TearDown() override {
    glClose();
    ZB_close(zb_);
  }
  ZBuffer *zb_ = nullptr;
};

// Object-linear planes read the vertex, eye-linear ones the eye coordinates
// with the plane fixed by the model-view at glTexGen; coordinates left off
// keep glTexCoord's; the texture matrix applies after generation.
TEST_P(TextureGeneration, PlanesGiveTheirDotProducts) {
  // r and q are not generated below, so 9 and 1 must come through, while 7 and 8 must be replaced.
  glTexCoord4f(7, 8, 9, 1);
  const float object[4] = {2, 0, 0, 1};
  // For x = 0.25 the plane gives s = 2 * 0.25 + 1 = 1.5.
  glTexGenfv(GL_S, GL_OBJECT_PLANE, object);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0, 0, -0.5f);
  const float eye[4] = {0, 0, 1, 0};
  glTexGenfv(GL_T, GL_EYE_PLANE, eye);  // stored as (0, 0, 1, 0.5): object z at this model-view
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_T), GL_TRUE);
  // The eye z is 0.25 - 0.5 = -0.25, and the stored plane adds 0.5, so t is 0.25. T never has its
  // mode set and relies on the default, GL_EYE_LINEAR.
  EXPECT_EQ(generated(0.25f, 0, 0.25f), (std::array<float, 4>{1.5f, 0.25f, 9, 1}));
  // Eye z is now 0 and the result 0.5. Had the plane followed the new model-view, t would have
  // stayed at 0.25.
  glTranslatef(0, 0, 0.25f);  // the plane stays where it was in eye space
  EXPECT_EQ(generated(0.25f, 0, 0.25f)[1], 0.5f);
  glMatrixMode(GL_TEXTURE);
  glScalef(2, 2, 1);
  // The texture matrix doubles the generated 1.5.
  EXPECT_EQ(generated(0.25f, 0, 0)[0], 3.0f);
  double plane[4] = {};
  // Returns the plane as transformed at glTexGen time, not the (0, 0, 1, 0) that was passed in.
  glGetTexGendv(GL_T, GL_EYE_PLANE, plane);
  EXPECT_EQ(std::vector<double>(plane, plane + 4), (std::vector<double>{0, 0, 1, 0.5}));
  glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "the sphere map generates s and t only";
}

// The unit vector to the vertex reflected about the normal: for eye
// (0, 0, -1) and normal (0.6, 0, 0.8) the reflection is (0.96, 0, 0.28),
// its m 3.2, so s = 0.96 / 3.2 + 0.5 and t = 0.5.
TEST_P(TextureGeneration, TheSphereMapReflectsTheEyeVector) {
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glNormal3f(0.6f, 0, 0.8f);
  // The second pass turns lighting on: the normal has to reach the generator in the same form
  // whether or not lighting also needs it.
  for (bool lit : {false, true}) {
    if (lit) glEnable(GL_LIGHTING);
    const std::array<float, 4> st = generated(0, 0, -1);
    EXPECT_NEAR(st[0], 0.8f, 1e-6f) << lit;
    EXPECT_NEAR(st[1], 0.5f, 1e-6f) << lit;
  }
}

TEST_P(TextureGeneration, ModesAndPlanesAreRecordedAndSavedWithTheTextureGroup) {
  glNewList(1, GL_COMPILE);
  glTexGeni(GL_Q, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glEndList();
  GLint mode = 0;
  glGetTexGeniv(GL_Q, GL_TEXTURE_GEN_MODE, &mode);
  // Compiling must not have changed the mode, so the default is still read here; only the replay
  // sets it.
  EXPECT_EQ(mode, GL_EYE_LINEAR);
  glCallList(1);
  glGetTexGeniv(GL_Q, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_OBJECT_LINEAR);
  glPushAttrib(GL_TEXTURE_BIT);
  glTexGeni(GL_Q, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
  // The group covers the enable flag as well as the mode, so the pop must switch generation off
  // again.
  glEnable(GL_TEXTURE_GEN_Q);
  glPopAttrib();
  glGetTexGeniv(GL_Q, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_OBJECT_LINEAR);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_Q), GL_FALSE);
}

INSTANTIATE_TEST_SUITE_P(Conventions, TextureGeneration, ::testing::Values(Conventions::native, Conventions::opengl),
                         [](const auto &info) { return info.param == Conventions::opengl ? "OpenGL" : "native"; });

// --- Memory --------------------------------------------------------------------------------

// Counts the bytes the library holds through the allocation hooks.
class CountedMemory {
 public:
  // The old hooks are saved before the new ones go in. The lambdas capture nothing, since the
  // hooks are plain function pointers, which is why the counts live in static storage.
  CountedMemory() : saved_{mbc::alloc_hook, mbc::zalloc_hook, mbc::release_hook} {
    mbc::alloc_hook = [](size_t n) { return track(std::malloc(n), n); };
    mbc::zalloc_hook = [](size_t n) { return track(std::calloc(1, n), n); };
    mbc::release_hook = [](void *p) {
      // Blocks allocated before the counter was installed are not in the map. They are still freed
      // but not subtracted, as held() is unsigned and would wrap below zero.
      if (auto it = blocks().find(p); it != blocks().end()) {
        held() -= it->second;
        blocks().erase(it);
      }
      std::free(p);
    };
  }
  // Restores the hooks only; the map and the total persist, so a later instance continues from
  // them.
  ~CountedMemory() {
    mbc::alloc_hook = saved_.alloc;
    mbc::zalloc_hook = saved_.zalloc;
    mbc::release_hook = saved_.release;
  }
  static size_t &held() {
    // Shared by all instances, so a caller measures the difference between two readings, not the
    // value itself.
    static size_t n = 0;
    return n;
  }

 private:
  static std::map<void *, size_t> &blocks() {
    static std::map<void *, size_t> b;
    return b;
  }
  static void *track(void *p, size_t n) {
    // A failed allocation is passed on as null and not counted.
    if (p) {
      blocks()[p] = n;
      held() += n;
    }
    return p;
  }
  struct {
    void *(*alloc)(size_t);
    void *(*zalloc)(size_t);
    void (*release)(void *);
  } saved_;
};

// Mipmap chains from level 0 down to 1 x 1, each level a quarter.
void chain(int side) {
  std::vector<uint32_t> t(static_cast<size_t>(side) * side, 0xFFFFFFFFu);
  // The shift reaches 0 after the 1 x 1 level and ends the loop: a side of 16 gives five levels.
  // All levels read from the one buffer, which is sized for level 0.
  for (int k = 0; (side >> k) >= 1; k++)
    glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA, side >> k, side >> k, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data());
}

TEST(TextureMemory, ObjectsAndImagesStayWithinTheirFigures) {
  for (const Conventions conv : {Conventions::native, Conventions::opengl}) {
    ZBuffer *zb = ZB_open(8, 8, ZB_MODE_RGBA, nullptr);
    conv == Conventions::opengl ? glInitOpenGL(zb) : glInit(zb);
    // Installed after the context is set up, so its start-up allocations are not counted, and
    // destroyed at the end of the loop body, after glClose and ZB_close have released through it.
    CountedMemory counted;
    size_t before = CountedMemory::held();
    glBindTexture(GL_TEXTURE_2D, 1);
    EXPECT_EQ(CountedMemory::held() - before, sizeof(GLTexture)) << "a bound name allocates its object only";
    // Under the native conventions a 1 x 1 upload is stored at 256 x 256, so these small figures
    // hold for OpenGL's conventions only.
    if (conv == Conventions::opengl) {
      const unsigned char texel[4] = {};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
      EXPECT_LT(CountedMemory::held() - before, 1024u) << "a 1 x 1 texture with its object";
      before = CountedMemory::held();
      glBindTexture(GL_TEXTURE_2D, 2);
      chain(64);
      const size_t level0 = 64 * 64 * 4;
      // The levels hold 5461 texels, 21844 bytes, and the bound works out at 21845. That leaves no
      // room for padding or extra bookkeeping per level.
      EXPECT_LE(CountedMemory::held() - before - sizeof(GLTexture), level0 * 4 / 3) << "a chain of 64 x 64";
      before = CountedMemory::held();
      for (GLuint name = 10; name < 110; name++) {
        glBindTexture(GL_TEXTURE_2D, name);
        chain(16);
      }
      // Each chain of 16 x 16 takes 341 texels or 1364 bytes, 136400 for all. The limit leaves
      // about 1257 bytes a texture for its object and whatever finds it by name.
      EXPECT_LT(CountedMemory::held() - before, 256u * 1024u) << "100 textures of 16 x 16 with mipmaps";
      std::printf("[ figures  ] object %zu bytes; 100 mipmapped 16 x 16 textures %zu bytes\n", sizeof(GLTexture),
                  CountedMemory::held() - before);
    }
    // Name 2 is bound only under OpenGL's conventions; glDeleteTextures ignores names that are not
    // in use, so one list serves both passes.
    const GLuint names[] = {1, 2};
    glDeleteTextures(2, names);
    glClose();
    ZB_close(zb);
  }
}

}  // namespace
