// The frame buffer: opening, resizing, copying out, clearing, post-processing.
#include <climits>

#include "support/fixture.h"

namespace {

// The width loses its two lowest bits, so 322 becomes 320, while the height is kept as given. The
// line size counts bytes: 320 pixels of 4 bytes make 1280.
TEST(ZBufferOpen, RoundsTheWidthDownToAMultipleOfFour) {
  ZBuffer *zb = ZB_open(322, 200, ZB_MODE_RGBA, nullptr);
  ASSERT_NE(zb, nullptr);
  EXPECT_EQ(zb->xsize, 320);
  EXPECT_EQ(zb->ysize, 200);
  EXPECT_EQ(zb->linesize, 1280);
  EXPECT_EQ(zb->frame_buffer_allocated, 1);
  EXPECT_EQ(zb->current_texture, nullptr);
  zb->pbuf[320 * 200 - 1] = 1;  // the whole frame is there
  zb->zbuf[320 * 200 - 1] = 1;
  ZB_close(zb);
}

TEST(ZBufferOpen, RefusesBadModesAndSizes) {
  EXPECT_EQ(ZB_open(320, 200, 1, nullptr), nullptr);
  // Each pair breaks a different rule. A width of 3 rounds down to 0, 65536 x 65536 is 2^32 pixels
  // and wraps to 0 in 32 bits, and a width of 1 << 29 needs 2^31 bytes per row, one more than an
  // int holds.
  const int sizes[][2] = {{0, 10}, {10, 0}, {3, 10}, {-4, 10}, {8, -1}, {INT_MAX, 2}, {65536, 65536}, {1 << 29, 1}};
  for (const auto &s : sizes) EXPECT_EQ(ZB_open(s[0], s[1], ZB_MODE_RGBA, nullptr), nullptr) << s[0] << "x" << s[1];
}

TEST(ZBufferOpen, FailedAllocationsLeakNothing) {
  auto saved = mbc::alloc_hook;
  // Static storage lets the captureless lambdas below reach the counter. It is set back to 0
  // before each hook so that the call numbers start afresh.
  static int calls;
  calls = 0;
  mbc::alloc_hook = [](size_t n) -> void * { return ++calls == 2 ? nullptr : std::malloc(n); };
  EXPECT_EQ(ZB_open(16, 16, ZB_MODE_RGBA, nullptr), nullptr);  // pixels fail after depth
  calls = 0;
  mbc::alloc_hook = [](size_t n) -> void * { return ++calls == 1 ? nullptr : std::malloc(n); };
  EXPECT_EQ(ZB_open(16, 16, ZB_MODE_RGBA, nullptr), nullptr);  // depth fails
  mbc::alloc_hook = saved;
}

TEST(ZBufferOpen, CallerMemoryIsBorrowedNotFreed) {
  std::vector<uint32_t> mine(16 * 4, 0x12345678u);
  ZBuffer *zb = ZB_open(16, 4, ZB_MODE_RGBA, mine.data());
  ASSERT_NE(zb, nullptr);
  EXPECT_EQ(zb->pbuf, mine.data());
  EXPECT_EQ(zb->frame_buffer_allocated, 0);
  // A colour component carries its 8 visible bits in bits 16 to 23, so red 0xFF0000 gives the byte
  // 0xFF. The top byte of the old pixels, 0x12, is overwritten with 0.
  ZB_clear(zb, 1, 7, 1, 0xFF0000, 0, 0);
  EXPECT_EQ(mine[0], 0x00FF0000u);
  ZB_close(zb);
  EXPECT_EQ(mine[63], 0x00FF0000u);  // still ours, still readable
}

TEST(ZBufferResize, ReplacesBothBuffers) {
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  ASSERT_NE(zb, nullptr);
  ZB_resize(zb, nullptr, 35, 9);
  EXPECT_EQ(zb->xsize, 32);
  EXPECT_EQ(zb->ysize, 9);
  EXPECT_EQ(zb->linesize, 128);
  EXPECT_EQ(zb->frame_buffer_allocated, 1);
  // Clearing writes the whole new frame: 32 x 9 is 288 pixels against the former 256, so a buffer
  // left at the old size would be overrun.
  ZB_clear(zb, 1, 0, 1, 0, 0, 0);
  std::vector<uint32_t> mine(8 * 2);
  ZB_resize(zb, mine.data(), 8, 2);
  EXPECT_EQ(zb->pbuf, mine.data());
  EXPECT_EQ(zb->frame_buffer_allocated, 0);
  ZB_close(zb);
}

TEST(ZBufferResize, SizesThatCannotBeAllocatedEndTheProcess) {
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  // EXPECT_EXIT runs its statement in a child process. The parent's frame and allocation hook stay
  // as they were, so the second check and the final ZB_close still work on a valid buffer.
  EXPECT_EXIT(ZB_resize(zb, nullptr, 65536, 65536), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        mbc::alloc_hook = [](size_t) -> void * { return nullptr; };
        ZB_resize(zb, nullptr, 8, 8);
      },
      ::testing::ExitedWithCode(1), "");
  ZB_close(zb);
}

// A frame resized to no pixels while the context keeps its 64 x 64 viewport:
// every kind of drawing, clearing and copying must leave memory alone.
class EmptyFrame : public mbctest::GLTest {
 protected:
  static void draw_everything(ZBuffer *zb) {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // State builds up over the passes: flat, smooth, smooth with texture, then texture and
    // blending together. Four vertices give one triangle with one left over, two lines or four
    // points.
    for (int pass = 0; pass < 4; pass++) {
      glShadeModel(pass == 0 ? GL_FLAT : GL_SMOOTH);
      if (pass == 2) glEnable(GL_TEXTURE_2D);
      if (pass == 3) glEnable(GL_BLEND);
      for (GLenum mode : {GL_TRIANGLES, GL_LINES, GL_POINTS}) {
        glBegin(mode);
        glColor3f(1, 0, 0), glVertex2f(-1, -1);
        glColor3f(0, 1, 0), glVertex2f(1, -1);
        glColor3f(0, 0, 1), glVertex2f(0, 1);
        glVertex2f(0.5f, 0.5f);
        glEnd();
      }
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    static const uint32_t block[4 * 4] = {};
    glRasterPos2f(0, 0);
    // The zoom stretches the 4 x 4 block to 32 x 32 pixels, well inside the viewport but outside
    // the empty frame.
    glPixelZoom(8, 8);
    glDrawPixels(4, 4, GL_RGB, GL_UNSIGNED_INT, block);
    glDrawText(reinterpret_cast<const GLubyte *>("text"), 0, 0, 0x00FFFFFFu);
    glPlotPixel(0, 0, 0x00FFFFFFu);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 256, 256, 0);
    glPostProcess([](GLint, GLint, GLuint p, GLuint) -> GLuint {
      ADD_FAILURE() << "callback on an empty frame";
      return p;
    });
    // These points go straight to the rasterizer without passing through vertex assembly, so the
    // ZB_ routines have to cope with the empty frame themselves.
    ZBufferPoint a{1, 1, 1 << 20, 0, 0, 0xFEFFFF, 0xFEFFFF, 0xFEFFFF, 1, 1};
    ZBufferPoint b = a, c = a;
    b.x = 40, c.y = 40;
    ZB_plot(zb, &a);
    ZB_line(zb, &a, &b);
    ZB_line_z(zb, &b, &c);
    ZB_fillTriangleFlat(zb, &a, &b, &c);
    ZB_fillTriangleSmoothNOBLEND(zb, &a, &b, &c);
  }
};

TEST_F(EmptyFrame, SizesWithoutPixelsDrawNothingAndResizeBack) {
  // Widths 3 and 1 round down to 0. One unusable dimension empties both, so 16 x 0 also reports a
  // width of 0.
  const int sizes[][2] = {{3, 10}, {1, 1}, {16, 0}, {0, 0}, {-8, 5}};
  for (const auto &s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    ZB_resize(zb(), nullptr, s[0], s[1]);
    EXPECT_EQ(zb()->xsize, 0);
    EXPECT_EQ(zb()->ysize, 0);
    EXPECT_EQ(zb()->linesize, 0);
    EXPECT_EQ(zb()->pbuf, nullptr);
    EXPECT_EQ(zb()->zbuf, nullptr);
    draw_everything(zb());
    std::vector<uint32_t> out(4, 0xEEu);
    ZB_copyFrameBuffer(zb(), out.data(), 16);
    EXPECT_EQ(out, std::vector<uint32_t>(4, 0xEEu));
  }

  std::vector<uint32_t> mine(64, 0xEEu);  // caller memory behind an empty frame
  // Width 2 rounds down to 0, yet the caller's pointer is kept and marked as borrowed. The fill
  // value shows that nothing is drawn through it.
  ZB_resize(zb(), mine.data(), 2, 8);
  EXPECT_EQ(zb()->pbuf, mine.data());
  EXPECT_EQ(zb()->frame_buffer_allocated, 0);
  draw_everything(zb());
  EXPECT_EQ(mine, std::vector<uint32_t>(64, 0xEEu));

  ZB_resize(zb(), nullptr, 16, 8);
  // Resizing leaves the viewport at 64 x 64, so it has to be set to match the new frame.
  glViewport(0, 0, 16, 8);
  EXPECT_EQ(zb()->frame_buffer_allocated, 1);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glVertex2f(-1, -1), glVertex2f(1, -1), glVertex2f(-1, 1);
  glEnd();
  // The triangle covers half of the 128 pixels, about 64; the limit of 40 leaves room for edge
  // rules. Its colour is the blue last set in draw_everything.
  EXPECT_GT(count_not(0), 40) << grid();
}

TEST(ZBufferCopy, CopiesRowsUpToTheFrameWidth) {
  ZBuffer *zb = ZB_open(8, 3, ZB_MODE_RGBA, nullptr);
  for (int k = 0; k < 24; k++) zb->pbuf[k] = 0x100u + static_cast<uint32_t>(k);

  std::vector<uint32_t> same(24);
  ZB_copyFrameBuffer(zb, same.data(), 32);
  EXPECT_EQ(std::memcmp(same.data(), zb->pbuf, 96), 0);

  std::vector<uint32_t> narrow(4 * 3, 0);
  // The last argument is the destination's row size in bytes: 16 bytes hold 4 pixels. The second
  // output row therefore starts with frame pixel 8, 0x108.
  ZB_copyFrameBuffer(zb, narrow.data(), 16);  // the rightmost four pixels are left out
  EXPECT_EQ(narrow[0], 0x100u);
  EXPECT_EQ(narrow[3], 0x103u);
  EXPECT_EQ(narrow[4], 0x108u);

  std::vector<uint32_t> wide(12 * 3, 0xEEu);
  ZB_copyFrameBuffer(zb, wide.data(), 48);  // a row of the frame per row, rest untouched
  EXPECT_EQ(wide[7], 0x107u);
  EXPECT_EQ(wide[8], 0xEEu);
  EXPECT_EQ(wide[12], 0x108u);

  std::vector<uint32_t> none(4, 0xEEu);
  ZB_copyFrameBuffer(zb, none.data(), 0);
  ZB_copyFrameBuffer(zb, none.data(), -8);
  EXPECT_EQ(none[0], 0xEEu);
  ZB_close(zb);
}

TEST(ZBufferClear, FillsDepthAndColour) {
  ZBuffer *zb = ZB_open(12, 5, ZB_MODE_RGBA, nullptr);
  // Only bits 16 to 23 of each component survive: 0x12FFFF gives 0x12, and the three bytes pack
  // into 0x123456 with red highest.
  ZB_clear(zb, 1, 0x1234, 1, 0x12FFFF, 0x34FFFF, 0x56FFFF);
  for (int k = 0; k < 60; k++) {
    EXPECT_EQ(zb->zbuf[k], 0x1234);
    EXPECT_EQ(zb->pbuf[k], 0x00123456u);
  }
  // With the depth flag at 0 the depth value passed is ignored, and 0x1234 stays.
  ZB_clear(zb, 0, 0, 1, 0, 0, 0);
  EXPECT_EQ(zb->zbuf[59], 0x1234);
  EXPECT_EQ(zb->pbuf[59], 0u);
  ZB_close(zb);
}

TEST(PixelOrder, ReverseSwapsTheFourBytes) {
  EXPECT_EQ(pxReverse32(0x00112233u), 0x33221100u);
  EXPECT_EQ(pxReverse32(0xAABBCCDDu), 0xDDCCBBAAu);
}

class Clear : public mbctest::GLTest {};

TEST_F(Clear, ColourIsFloorOf255TimesTheComponent) {
  // 255 * 0.5 is 127.5, which is cut to 127 (0x7F), where rounding would give 0x80. Alpha does not
  // reach the pixel.
  glClearColor(1.0f, 0.5f, 0.0f, 0.3f);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(count_not(0x00FF7F00u), 0) << grid(0x00FF7F00u);
}

TEST_F(Clear, DepthAlwaysClearsToZeroAndZeroMaskChangesNothing) {
  ZB_clear(zb(), 1, 0x7777, 1, 0x10FFFF, 0x10FFFF, 0x10FFFF);
  glClear(0);
  EXPECT_EQ(depth(3, 3), 0x7777);
  EXPECT_EQ(pixel(3, 3), 0x00101010u);
  glClearDepth(0.7);
  // The clear depth of 0.7 is stored in the context but not used here: the buffer gets 0.
  glClear(GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(depth(3, 3), 0);
  EXPECT_EQ(pixel(3, 3), 0x00101010u);
  EXPECT_EQ(gl_ctx.clear_depth, 0.7f);
}

TEST_F(Clear, ComponentsBeyondTheRangeSaturate) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float r, g, b;
    uint32_t pixel;
  };
  // Infinities, NaN and 1e30 have no defined conversion to int, so they must be limited
  // beforehand. Large values end at 0xFF, negative ones and NaN at 0.
  const Case cases[] = {{1.2f, 0, 0, 0x00FF0000u},
                        {2.0f, -1.0f, 0.5f, 0x00FF007Fu},
                        {inf, -inf, std::nanf(""), 0x00FF0000u},
                        {1e30f, -1e30f, 1.0f, 0x00FF00FFu}};
  for (const Case &c : cases) {
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(count_not(c.pixel), 0) << std::hex << pixel(0, 0);
  }
}

class PostProcess : public mbctest::GLTest {
 protected:
  PostProcess() : GLTest(8, 4) {}
};

TEST_F(PostProcess, VisitsRowsTopDownAndStoresTheResults) {
  static std::vector<std::pair<int, int>> seen;
  seen.clear();
  zb()->zbuf[1 * 8 + 2] = 0xBEEF;
  glPostProcess([](GLint x, GLint y, GLuint p, GLuint z) -> GLuint {
    seen.emplace_back(x, y);
    // One pixel returns its depth, which shows that the fourth argument comes from the depth
    // buffer. The others add x + 10 * y to their colour, so (3, 2) turns from 0 into 23.
    return x == 2 && y == 1 ? z : p + static_cast<GLuint>(x + 10 * y);
  });
  ASSERT_EQ(seen.size(), 32u);
  EXPECT_EQ(seen.front(), std::make_pair(0, 0));
  EXPECT_EQ(seen[1], std::make_pair(1, 0));
  EXPECT_EQ(seen.back(), std::make_pair(7, 3));
  EXPECT_EQ(pixel(3, 2), 23u);
  EXPECT_EQ(pixel(2, 1), 0xBEEFu);
  // The callback's result goes to the colour buffer only; the depth stays.
  EXPECT_EQ(depth(2, 1), 0xBEEF);
}

}  // namespace
