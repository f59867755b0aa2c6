// The polygon stipple under both conventions: window-aligned (rows from the
// bottom under OpenGL's), read through the unpack parameters, saved by its
// attribute group, recorded by lists, and masking exactly the pixels an
// unstippled triangle draws.
#include <cstring>
#include <vector>

#include "support/fixture.h"

namespace {

class Stipple : public mbctest::GLTest, public ::testing::WithParamInterface<mbc::Conventions> {
 protected:
  // 48 rows: not a multiple of 32, so the bottom-up rows show.
  Stipple() : GLTest(64, 48, GetParam()) {}

  // An uneven pattern: row k has bit k, bit (k * 7) mod 32 and bits 20..23 set.
  static std::vector<GLubyte> pattern_bytes() {
    std::vector<GLubyte> b(128);
    for (int k = 0; k < 32; k++) {
      const uint32_t row = 1u << k | 1u << (k * 7 % 32) | 0x00F00000u;
      for (int byte = 0; byte < 4; byte++) {
        uint8_t v = 0;
        for (int bit = 0; bit < 8; bit++) v |= static_cast<uint8_t>((row >> (byte * 8 + bit) & 1u) << (7 - bit));
        b[k * 4 + byte] = v;
      }
    }
    return b;
  }
  static bool set(int window_row, int column) {
    const int k = window_row % 32, j = column % 32;
    return j == k || j == k * 7 % 32 || (j >= 20 && j < 24);
  }
  int window_row(int frame_row) const {
    return conventions_ == mbc::Conventions::opengl ? height_ - 1 - frame_row : frame_row;
  }

  // The whole frame, smooth shaded so that every pixel differs.
  void draw_frame() {
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glColor3f(0, 1, 0);
    glTexCoord2f(3, 0);
    glVertex2f(1, -1);
    glColor3f(0, 0, 1);
    glTexCoord2f(3, 2);
    glVertex2f(1, 1);
    glColor3f(1, 1, 1);
    glTexCoord2f(0, 2);
    glVertex2f(-1, 1);
    glEnd();
  }
  std::vector<uint32_t> frame() const { return {zb()->pbuf, zb()->pbuf + width_ * height_}; }
  void masks_exactly();
};

// Untextured, and textured (whose spans run in groups from their left end).
TEST_P(Stipple, MasksExactlyTheUnstippledPixelsAlignedToTheWindow) {
  const GLubyte texels[4 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of 6 bytes
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  for (bool textured : {false, true}) {
    if (textured) glEnable(GL_TEXTURE_2D);
    ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
    glDisable(GL_POLYGON_STIPPLE);
    masks_exactly();
  }
}

void Stipple::masks_exactly() {
  draw_frame();
  const std::vector<uint32_t> solid = frame();
  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  const std::vector<GLubyte> bytes = pattern_bytes();
  glPolygonStipple(bytes.data());
  glEnable(GL_POLYGON_STIPPLE);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_STIPPLE));
  draw_frame();
  for (int y = 0; y < height_; y++) {
    for (int x = 0; x < width_; x++) {
      const uint32_t want = set(window_row(y), x) ? solid[y * width_ + x] : 0u;
      ASSERT_EQ(pixel(x, y), want) << x << ", " << y << (glIsEnabled(GL_TEXTURE_2D) ? " textured" : "") << grid();
    }
  }
  glDisable(GL_POLYGON_STIPPLE);
  draw_frame();
  EXPECT_EQ(frame(), solid);
}

// Unpacking with the least significant bit first and rows of 64 bits reads
// the same pattern from other bytes; the query hands it back most
// significant bit first under the pack parameters.
TEST_P(Stipple, ReadAndWrittenThroughThePixelStore) {
  const std::vector<GLubyte> msb = pattern_bytes();
  std::vector<GLubyte> lsb(256, 0xAA);
  for (int k = 0; k < 32; k++) {
    for (int byte = 0; byte < 4; byte++) {
      uint8_t v = 0;
      for (int bit = 0; bit < 8; bit++) v |= static_cast<uint8_t>((msb[k * 4 + byte] >> (7 - bit) & 1u) << bit);
      lsb[k * 8 + byte] = v;
    }
  }
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 64);
  glPolygonStipple(lsb.data());
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  std::vector<GLubyte> back(128, 0);
  glGetPolygonStipple(back.data());
  EXPECT_EQ(back, msb);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(Stipple, SavedByItsGroupAndRecordedByLists) {
  std::vector<GLubyte> ones(128, 0xFF), bytes = pattern_bytes(), back(128);
  glPushAttrib(GL_POLYGON_STIPPLE_BIT | GL_ENABLE_BIT);
  glPolygonStipple(bytes.data());
  glEnable(GL_POLYGON_STIPPLE);
  glPopAttrib();
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
  glGetPolygonStipple(back.data());
  EXPECT_EQ(back, ones);  // the initial pattern lets everything through

  glNewList(1, GL_COMPILE);
  glPolygonStipple(bytes.data());
  glEndList();
  bytes.assign(128, 0);  // the list holds the pattern as it was
  glGetPolygonStipple(back.data());
  EXPECT_EQ(back, ones);
  glCallList(1);
  glGetPolygonStipple(back.data());
  EXPECT_EQ(back, pattern_bytes());
}

INSTANTIATE_TEST_SUITE_P(BothConventions, Stipple,
                         ::testing::Values(mbc::Conventions::native, mbc::Conventions::opengl));

}  // namespace
