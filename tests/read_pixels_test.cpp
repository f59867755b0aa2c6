// Reading pixels back: glReadPixels against a reference model built on
// ZB_copyFrameBuffer, the pack parameters, and glGetTexImage, which packs
// with the same code.  Every image buffer is sized exactly as OpenGL
// computes it, so a sanitizer build catches any write past it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

using mbc::Conventions;

// GoogleTest appends this text to each parameterised test's name, so it has to be unique within a
// suite and made of letters, digits or underscores. Both suites below use it.
std::string conventions_name(const ::testing::TestParamInfo<Conventions> &info) {
  return info.param == Conventions::opengl ? "opengl" : "native";
}

// --- The reference model ---------------------------------------------------------

struct Type {
  GLenum name;
  // Width of one component in the packed image; put copies exactly this many bytes.
  int bytes;
  // Zero selects the float branch of put, and any other value gives the integer range 2^bits - 1.
  int bits;  // 0 for GL_FLOAT
  bool is_signed;
};

// HonoursThePackParameters searches this table by name and dereferences the result at once, so a
// type used there must have an entry here.
constexpr Type types[] = {
    {GL_UNSIGNED_BYTE, 1, 8, false}, {GL_BYTE, 1, 8, true},           {GL_UNSIGNED_SHORT, 2, 16, false},
    {GL_SHORT, 2, 16, true},         {GL_UNSIGNED_INT, 4, 32, false}, {GL_INT, 4, 32, true},
    {GL_FLOAT, 4, 0, false}};

// Components of each format: r, g, b, a, l (luminance) or d (depth).
struct Format {
  GLenum name;
  // The string's length is the number of components per pixel and its order is their order in
  // memory, so "bgr" puts blue at the lowest address. Each letter needs a case in expected_read.
  const char *components;
};

constexpr Format formats[] = {{GL_RED, "r"},
                              {GL_GREEN, "g"},
                              {GL_BLUE, "b"},
                              {GL_ALPHA, "a"},
                              {GL_RGB, "rgb"},
                              {GL_BGR, "bgr"},
                              {GL_RGBA, "rgba"},
                              {GL_BGRA, "bgra"},
                              {GL_LUMINANCE, "l"},
                              {GL_LUMINANCE_ALPHA, "la"},
                              {GL_DEPTH_COMPONENT, "d"}};

// The tables fill this by position: alignment, row length, skipped rows, skipped pixels. A
// row_length of 0 means the width of the image being read.
struct Pack {
  int alignment, row_length, skip_rows, skip_pixels;
};

// OpenGL's size of a packed image: rows of row_length (or width) pixels
// padded to the alignment when components are narrower than it; the last
// row ends after its own pixels.
size_t image_bytes(const Pack &p, int width, int height, int n, int s) {
  const size_t l = static_cast<size_t>(p.row_length > 0 ? p.row_length : width);
  const size_t a = static_cast<size_t>(p.alignment);
  // Rounding up is needed only when a component is narrower than the alignment; otherwise the row
  // is already a multiple of it. For pack {2, 11, 1, 3} and three one-byte components a row of 33
  // bytes becomes 34.
  const size_t k = static_cast<size_t>(s) >= a ? l * n * s : (l * n * s + a - 1) / a * a;
  // With that pack and a 16 x 12 image this gives (1 + 12 - 1) * 34 + (3 + 16) * 3 = 465 bytes.
  // The height must be at least 1: with no rows skipped, a height of 0 would wrap the unsigned
  // subtraction.
  return (static_cast<size_t>(p.skip_rows) + height - 1) * k + (static_cast<size_t>(p.skip_pixels) + width) * n * s;
}

// The distance in bytes between the starts of two rows. It must stay equal to k in image_bytes, or
// the model would place rows outside the buffer sized there.
size_t row_stride(const Pack &p, int width, int n, int s) {
  const size_t l = static_cast<size_t>(p.row_length > 0 ? p.row_length : width);
  const size_t a = static_cast<size_t>(p.alignment);
  return static_cast<size_t>(s) >= a ? l * n * s : (l * n * s + a - 1) / a * a;
}

// Component c (value v of largest max) as OpenGL converts it for type t:
// unsigned types (2^b - 1) c rounded, signed ones ((2^b - 1) c - 1) / 2
// rounded half up, floats c.
void put(unsigned char *dst, const Type &t, double v, double max) {
  if (t.bits == 0) {
    // Both 255 and 65535 are exact as floats, so the division rounds just once. The tests compare
    // bytes, so the library has to arrive at the same bit pattern.
    const float f = static_cast<float>(v) / static_cast<float>(max);
    std::memcpy(dst, &f, 4);
    return;
  }
  const double top = std::ldexp(1.0, t.bits) - 1;
  // Multiplying before dividing keeps the product exact: 32 bits times at most 16 bits fits the 53
  // of a double. For v = 128 of 255 in 32 bits the result is exactly 2155905152.
  const double scaled = top * v / max;  // (2^b - 1) c, exact where it is a whole number
  // The signed result never goes below zero, so the unsigned cast is defined: for a byte, v = 0
  // gives floor(-0.5 + 0.5) = 0, v = 128 gives 64 and v = 255 gives floor(127.5) = 127. The
  // unsigned case rounds to nearest, so a depth of 129 out of 65535 scales to 0.502 and becomes
  // byte 1.
  const uint64_t u = t.is_signed ? static_cast<uint64_t>(std::floor((scaled - 1) / 2 + 0.5))
                                 : static_cast<uint64_t>(std::llround(scaled));
  std::memcpy(dst, &u, static_cast<size_t>(t.bytes));  // little-endian: the low bytes
}

// What glReadPixels should leave in a buffer that held `before`.
std::vector<unsigned char> expected_read(const std::vector<uint32_t> &frame, const std::vector<uint16_t> &depth, int fw,
                                         int fh, Conventions conv, const Format &f, const Type &t, const Pack &p, int x,
                                         int y, int w, int h, std::vector<unsigned char> before) {
  const int n = static_cast<int>(std::strlen(f.components));
  const size_t stride = row_stride(p, w, n, t.bytes);
  for (int j = 0; j < h; j++) {
    const int wy = y + j, wx0 = x;
    // Pixels outside the window are skipped but still hold their place in the image. For the
    // rectangle at (-3, -2), window pixel (0, 0) lands in row 2, column 3, and everything before
    // it keeps its bytes from before.
    if (wy < 0 || wy >= fh) continue;
    // The frame and depth arrays start with the top row under both conventions, so only OpenGL's
    // upward y needs turning round: with 12 rows, y = 0 is row 11.
    const int row = conv == Conventions::opengl ? fh - 1 - wy : wy;
    for (int i = 0; i < w; i++) {
      if (wx0 + i < 0 || wx0 + i >= fw) continue;
      const uint32_t word = frame[static_cast<size_t>(row) * fw + wx0 + i];
      // The shift binds tighter than the mask, so this takes red from bits 16 to 23, green from 8
      // to 15 and blue from 0 to 7.
      const int r = word >> 16 & 255, g = word >> 8 & 255, b = word & 255;
      // Skipped rows count in whole strides and skipped pixels in whole pixels. With a stride of
      // 34, one skipped row and three skipped pixels of three bytes, the first pixel starts at
      // byte 43.
      unsigned char *dst =
          before.data() + (p.skip_rows + j) * stride + static_cast<size_t>(p.skip_pixels + i) * n * t.bytes;
      for (int k = 0; k < n; k++) {
        double v = 0, max = 255;
        switch (f.components[k]) {
          case 'r':
            v = r;
            break;
          case 'g':
            v = g;
            break;
          case 'b':
            v = b;
            break;
          case 'a':
            // Alpha reads as fully opaque whatever the top byte of the frame word holds.
            v = 255;
            break;
          case 'l':
            // Luminance is the plain sum of the channels, clamped: 200 + 100 + 50 gives 255, not
            // 350.
            v = std::min(255, r + g + b);
            break;
          case 'd':
            // Stored depths are larger when nearer; window depth 0 is nearest.
            v = 65535 - depth[static_cast<size_t>(row) * fw + wx0 + i];
            // Depth is scaled from 16 bits, not 8, so put needs the larger maximum.
            max = 65535;
            break;
        }
        put(dst + k * t.bytes, t, v, max);
      }
    }
  }
  return before;
}

// Pack state stays in the context between calls, so all four values are set each time, zeros
// included; otherwise a skip from one case would carry into the next.
void set_pack(const Pack &p) {
  glPixelStorei(GL_PACK_ALIGNMENT, p.alignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, p.row_length);
  glPixelStorei(GL_PACK_SKIP_ROWS, p.skip_rows);
  glPixelStorei(GL_PACK_SKIP_PIXELS, p.skip_pixels);
}

// --- glReadPixels -------------------------------------------------------------------

class ReadPixels : public mbctest::GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  // The rectangles in the first test rely on this size: {0, 0, 16, 12} covers the window exactly
  // and {20, 1, 2, 2} lies wholly to its right.
  ReadPixels() : GLTest(16, 12, GetParam()) {}

  // A frame and depth buffer of seeded noise, some channels at their ends
  // so that luminance saturates and the largest values occur.
  void SetUp() override {
    // This override replaces the fixture's own SetUp, so it has to be called explicitly, before
    // the buffers are written.
    GLTest::SetUp();
    std::mt19937 rng(7);
    for (int k = 0; k < width_ * height_; k++) {
      uint32_t word = rng() & 0xFFFFFFu;
      if (k % 5 == 0) word |= 0xFF0000u;
      // This comes after the red channel is forced, so multiples of both 5 and 7, such as 35, end
      // up black.
      if (k % 7 == 0) word = 0;
      zb()->pbuf[k] = word;
      // The order of the tests matters at k = 143, a multiple of both 11 and 13, which gets 0, the
      // farthest depth.
      zb()->zbuf[k] = k % 11 == 0 ? 0 : k % 13 == 0 ? 0xFFFF : static_cast<uint16_t>(rng());
    }
  }

  std::vector<uint32_t> frame_copy() const {
    std::vector<uint32_t> out(static_cast<size_t>(width_ * height_));
    // The last argument is the row pitch in bytes, four per pixel, so the copy has no gaps and
    // expected_read can index it as row * width + x.
    ZB_copyFrameBuffer(zb(), out.data(), width_ * 4);
    return out;
  }
};

TEST_P(ReadPixels, EveryFormatAndTypeMatchesTheFrameCopy) {
  const std::vector<uint32_t> frame = frame_copy();
  const std::vector<uint16_t> depth(zb()->zbuf, zb()->zbuf + width_ * height_);
  const Pack packs[] = {{4, 0, 0, 0}, {1, 0, 0, 0}, {8, 0, 0, 0}, {2, 11, 1, 3}, {8, 9, 2, 1}, {4, 0, 3, 2}};
  struct Rect {
    int x, y, w, h;
  };
  // Inside, partly outside on every side, and wholly outside.
  const Rect rects[] = {{2, 3, 5, 4}, {-3, -2, 7, 6}, {13, 9, 6, 5}, {0, 0, 16, 12}, {20, 1, 2, 2}, {1, 5, 3, 1}};
  int n = 0;
  for (const Format &f : formats) {
    for (const Type &t : types) {
      for (const Pack &p : packs) {
        // There are six packs and six rectangles, so each pack always meets the rectangle at its
        // own index; changing the length of either table changes the pairs. Pack {2, 11, 1, 3}
        // goes with the full window, where 16 pixels exceed the row length of 11: each row
        // overwrites the tail of the one before, so rows must be written in increasing order to
        // match the model.
        const Rect &r = rects[n++ % std::size(rects)];
        SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << f.name << " type 0x" << t.name << std::dec
                                        << " pack " << p.alignment << "/" << p.row_length << "/" << p.skip_rows << "/"
                                        << p.skip_pixels << " rect " << r.x << "," << r.y << " " << r.w << "x" << r.h);
        const int comps = static_cast<int>(std::strlen(f.components));
        std::vector<unsigned char> buf(image_bytes(p, r.w, r.h, comps, t.bytes));
        // A pattern that changes from byte to byte, rather than one fill value, also reveals
        // padding or clipped pixels that were overwritten with bytes from a neighbouring position.
        for (size_t k = 0; k < buf.size(); k++) buf[k] = static_cast<unsigned char>(0xC0 + k % 7);
        // The buffer is passed by value and must be captured before glReadPixels runs, so that
        // bytes the read should leave alone are expected to keep the pattern.
        const std::vector<unsigned char> want =
            expected_read(frame, depth, width_, height_, GetParam(), f, t, p, r.x, r.y, r.w, r.h, buf);
        set_pack(p);
        glReadPixels(r.x, r.y, r.w, r.h, f.name, t.name, buf.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ASSERT_EQ(buf, want);
      }
    }
  }
}

// The first row in memory is the top one natively, the bottom one under
// OpenGL's conventions; y counts the same way.
TEST_P(ReadPixels, RowsRunAsTheConventionsCountThem) {
  zb()->pbuf[0] = 0x112233;                       // top-left
  zb()->pbuf[(height_ - 1) * width_] = 0x445566;  // bottom-left
  unsigned char px[4] = {};
  // One row of three bytes needs no padding, so it fits px under the default alignment of 4. The
  // red byte alone tells the two corners apart.
  glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
  if (GetParam() == Conventions::opengl) {
    EXPECT_EQ(px[0], 0x44);
  } else {
    EXPECT_EQ(px[0], 0x11);
  }
}

// A cleared depth buffer is the farthest depth, 1.0; the nearest is 0.
TEST_P(ReadPixels, DepthReadsZeroNearestAndOneFarthest) {
  zb()->zbuf[0] = 0;
  zb()->zbuf[1] = 0xFFFF;
  // Entry 0 of the depth buffer is the top-left pixel, which is y = 11 under OpenGL's conventions
  // and y = 0 natively.
  const int top = GetParam() == Conventions::opengl ? height_ - 1 : 0;
  // Starting outside the range 0 to 1 makes a value that was never written fail the checks.
  float d[2] = {-1, -1};
  glReadPixels(0, top, 2, 1, GL_DEPTH_COMPONENT, GL_FLOAT, d);
  EXPECT_EQ(d[0], 1.0f);
  EXPECT_EQ(d[1], 0.0f);
  GLushort u[2] = {};
  glReadPixels(0, top, 2, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, u);
  EXPECT_EQ(u[0], 65535);
  EXPECT_EQ(u[1], 0);
}

TEST_P(ReadPixels, RefusedRequestsRaiseTheirErrorAndWriteNothing) {
  struct Case {
    GLsizei w, h;
    GLenum format, type, error;
  };
  // The last row pairs GL_BITMAP with a stencil format, where that type is legal, so the error
  // comes from the format; with GL_RGB the type itself is refused.
  const Case cases[] = {
      {-1, 1, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {1, -1, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
      {1, 1, 0x1234, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
      {1, 1, GL_RGB, GL_DOUBLE, GL_INVALID_ENUM},
      {1, 1, GL_RGB, GL_BITMAP, GL_INVALID_ENUM},
      {1, 1, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, GL_INVALID_OPERATION},
      {1, 1, GL_STENCIL_INDEX, GL_BITMAP, GL_INVALID_OPERATION},
  };
  for (const Case &k : cases) {
    unsigned char buf[16];
    std::memset(buf, 0xAB, sizeof buf);
    glReadPixels(0, 0, k.w, k.h, k.format, k.type, buf);
    // glGetError also clears the flag, so each case starts without the error of the one before.
    EXPECT_EQ(glGetError(), k.error) << std::hex << k.format << " " << k.type;
    for (unsigned char b : buf) EXPECT_EQ(b, 0xAB);
  }
  // This comes after the table because the setting persists and would make the colour requests
  // there fail for a different reason.
  glReadBuffer(GL_NONE);
  unsigned char px[4] = {0xAB, 0xAB, 0xAB, 0xAB};
  glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION)) << "no colour buffer to read";
  EXPECT_EQ(px[0], 0xAB);
}

INSTANTIATE_TEST_SUITE_P(BothConventions, ReadPixels, ::testing::Values(Conventions::native, Conventions::opengl),
                         conventions_name);

// --- The pack parameters --------------------------------------------------------------

using PackState = mbctest::GLTest;

TEST_F(PackState, SetQueriedRefusedAndSavedWithTheClientStore) {
  GLint v = -1;
  glGetIntegerv(GL_PACK_ALIGNMENT, &v);
  EXPECT_EQ(v, 4);
  const GLenum names[] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS};
  // All four differ from each other and from the defaults, so a query that returns the wrong
  // parameter cannot pass.
  const GLint values[] = {8, 33, 2, 5};
  for (int k = 0; k < 4; k++) glPixelStorei(names[k], values[k]);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 3);  // refused
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  glPixelStorei(GL_PACK_ROW_LENGTH, -1);  // refused
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  glPixelStorei(0x1234, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  // The refused calls must have left the earlier values in place.
  for (int k = 0; k < 4; k++) {
    glGetIntegerv(names[k], &v);
    EXPECT_EQ(v, values[k]) << std::hex << names[k];
  }
  // Every value is changed before the pop, so the restore has something to undo. Alignment gets 1
  // because 0 is not a legal alignment.
  for (GLenum name : names) glPixelStorei(name, name == GL_PACK_ALIGNMENT ? 1 : 0);
  glPopClientAttrib();
  for (int k = 0; k < 4; k++) {
    glGetIntegerv(names[k], &v);
    EXPECT_EQ(v, values[k]) << "restored: " << std::hex << names[k];
  }
}

// --- glGetTexImage ---------------------------------------------------------------

class TexImage : public mbctest::GLTest, public ::testing::WithParamInterface<Conventions> {
 protected:
  TexImage() : GLTest(16, 16, GetParam()) {}
};

// The level queries say 256 x 1 for a one-dimensional texture: exactly that
// is written, in a buffer of that size.
TEST_P(TexImage, OneDimensionalWritesOneRow) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<unsigned char> row(256 * 3);
  for (size_t k = 0; k < row.size(); k++) row[k] = static_cast<unsigned char>(k * 5);
  glBindTexture(GL_TEXTURE_1D, 1);
  glTexImage1D(GL_TEXTURE_1D, 0, 3, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, row.data());
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_HEIGHT, &h);
  ASSERT_EQ(w, 256);
  ASSERT_EQ(h, 1);
  // 256 pixels of three bytes make 768, a multiple of the alignment 4, so the image has no padding
  // and can be compared with the source directly.
  std::vector<unsigned char> back(image_bytes({4, 0, 0, 0}, w, h, 3, 1), 0xAB);
  glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
  EXPECT_EQ(back, row);
}

// Alignment, row length and skips place the rows as for glReadPixels; the
// bytes between them keep what the caller had; luminance is the red channel.
TEST_P(TexImage, HonoursThePackParameters) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<unsigned char> rgb(256 * 256 * 3);
  // The row number k / 768 is needed to tell rows apart: 768 * 7 is 21 * 256, so without it every
  // row would hold the same bytes.
  for (size_t k = 0; k < rgb.size(); k++) rgb[k] = static_cast<unsigned char>(k * 7 + k / 768);
  glBindTexture(GL_TEXTURE_2D, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());

  struct Case {
    GLenum format, type;
    Pack pack;
    const char *components;
    // This must equal the bytes entry of the type in the table above, since it sets the stride and
    // offsets while put copies the table's width.
    int bytes;
  };
  // The first case has rows of 900 bytes padded to 904, and the third has 514 padded to 520. In
  // the last, no row length is set, so five skipped pixels push the end of each row five pixels
  // into the next stride, without overlap.
  const Case cases[] = {{GL_RGB, GL_UNSIGNED_BYTE, {8, 300, 2, 3}, "rgb", 1},
                        {GL_BGRA, GL_UNSIGNED_BYTE, {4, 0, 1, 0}, "bgra", 1},
                        {GL_LUMINANCE, GL_UNSIGNED_SHORT, {8, 257, 0, 1}, "l", 2},
                        {GL_RGBA, GL_FLOAT, {2, 0, 0, 5}, "rgba", 4}};
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.format << " " << k.type);
    const int n = static_cast<int>(std::strlen(k.components));
    const Type &t = *std::find_if(std::begin(types), std::end(types), [&](const Type &y) { return y.name == k.type; });
    std::vector<unsigned char> back(image_bytes(k.pack, 256, 256, n, k.bytes), 0xAB);
    std::vector<unsigned char> want = back;
    const size_t stride = row_stride(k.pack, 256, n, k.bytes);
    for (int j = 0; j < 256; j++) {
      for (int i = 0; i < 256; i++) {
        // Image row j is texture row j under both conventions; unlike window reads, nothing is
        // flipped here.
        const unsigned char *s = &rgb[(static_cast<size_t>(j) * 256 + i) * 3];
        unsigned char *d =
            want.data() + (k.pack.skip_rows + j) * stride + static_cast<size_t>(k.pack.skip_pixels + i) * n * k.bytes;
        for (int c = 0; c < n; c++) {
          const char ch = k.components[c];
          // Both r and l fall through to the red byte, and alpha is 255 because the texture was
          // loaded without one.
          const double v = ch == 'g' ? s[1] : ch == 'b' ? s[2] : ch == 'a' ? 255 : s[0];
          put(d + c * k.bytes, t, v, 255);
        }
      }
    }
    set_pack(k.pack);
    glGetTexImage(GL_TEXTURE_2D, 0, k.format, k.type, back.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(back == want);
  }
}

TEST_P(TexImage, RefusedOrEmptyWritesNothing) {
  unsigned char buf[8];
  std::memset(buf, 0xAB, sizeof buf);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, buf);  // nothing loaded: 0 x 0
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Depth is a valid format for glReadPixels but not for reading a colour texture, so here it is
  // an enum error.
  mbctest::stderr_of([&] { glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, buf); });
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  glGetTexImage(GL_TEXTURE_2D, -1, GL_RGB, GL_UNSIGNED_BYTE, buf);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  // One check after the three calls is enough, since a write by any of them would remain visible.
  for (unsigned char b : buf) EXPECT_EQ(b, 0xAB);
}

// The tests of this class are only patterns until instantiated; this runs each of them once per
// convention.
INSTANTIATE_TEST_SUITE_P(BothConventions, TexImage, ::testing::Values(Conventions::native, Conventions::opengl),
                         conventions_name);

}  // namespace
