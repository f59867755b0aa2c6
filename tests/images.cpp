// Image regression: every showcase scene, rendered at its reference frame,
// must match its committed reference image pixel for pixel (the rasterizer is
// integer arithmetic, so every build gives the same picture).  On a mismatch
// the actual, expected and difference images are written next to the test
// binary (PNG, or PPM in a build without libpng), with a list of the first
// differing pixels.  The references are PNG files; a build without libpng
// reads them through zlib, and the comparison is of decoded pixels.
//
// To accept an intended change of picture, run tools/update-reference-images
// and look at every new image before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "image_io.h"
#include "scenes/gear_model.h"
#include "scenes/scenes.h"

namespace {

const std::filesystem::path reference_dir = MARBEC_REFERENCE_IMAGES;

class SceneImage : public ::testing::TestWithParam<int> {};

std::string describe(uint32_t p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", p);
  return buf;
}

TEST_P(SceneImage, MatchesItsReference) {
  const Scene *s = scene_list[GetParam()];
  ZBuffer *zb = scene_render(s, SCENE_REFERENCE_FRAME);
  ASSERT_NE(zb, nullptr);
  const std::string ref = (reference_dir / (std::string(s->name) + ".png")).string();

  if (std::getenv("MARBEC_UPDATE_IMAGES")) {
#ifdef MARBEC_PNG_WRITE
    ASSERT_EQ(png_write_rgb(ref.c_str(), zb->pbuf, zb->xsize, zb->ysize), 0) << ref;
    ZB_close(zb);
    GTEST_SKIP() << "wrote " << ref;
#else
    ZB_close(zb);
    FAIL() << "writing the reference images needs a build with libpng";
#endif
  }

  int w = 0, h = 0;
  uint32_t *expected = png_read_rgb(ref.c_str(), &w, &h);
  ASSERT_NE(expected, nullptr) << "no reference image " << ref << " (run tools/update-reference-images)";
  ASSERT_EQ(w, zb->xsize);
  ASSERT_EQ(h, zb->ysize);

  int differing = 0;
  std::string first;
  std::vector<uint32_t> diff(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      const uint32_t a = zb->pbuf[k] & 0xFFFFFFu, e = expected[k];
      diff[k] = a == e ? (e >> 2) & 0x3F3F3Fu : 0xFF00FFu;
      if (a != e && ++differing <= 20)
        first += "  (" + std::to_string(x) + ", " + std::to_string(y) + ") actual " + describe(a) + " expected " +
                 describe(e) + "\n";
    }
  }
  if (differing) {
    const std::string stem = std::string("image-diffs/") + s->name;
    std::filesystem::create_directories("image-diffs");
    image_write_rgb((stem + ".actual" IMAGE_EXTENSION).c_str(), zb->pbuf, w, h);
    image_write_rgb((stem + ".expected" IMAGE_EXTENSION).c_str(), expected, w, h);
    image_write_rgb((stem + ".diff" IMAGE_EXTENSION).c_str(), diff.data(), w, h);
  }
  EXPECT_EQ(differing, 0) << s->name << ": " << differing << " pixels differ; first ones:\n"
                          << first << "images in " << std::filesystem::absolute("image-diffs");
  std::free(expected);
  ZB_close(zb);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneImage, ::testing::Range(0, scene_count),
                         [](const ::testing::TestParamInfo<int> &info) { return scene_list[info.param]->name; });

// Background pixels enclosed by the picture: not reached from the frame's
// border through background, diagonal steps included (so that a notch
// between two teeth that a silhouette pixel closes still counts as outside).
std::vector<bool> enclosed_background(const ZBuffer *zb, uint32_t bg) {
  const int w = zb->xsize, h = zb->ysize;
  std::vector<bool> outside(static_cast<size_t>(w) * static_cast<size_t>(h), false);
  std::vector<int> stack;
  for (int k = 0; k < w * h; k++) {
    const int x = k % w, y = k / w;
    if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && zb->pbuf[k] == bg) outside[k] = true, stack.push_back(k);
  }
  while (!stack.empty()) {
    const int k = stack.back(), x = k % w, y = k / w;
    stack.pop_back();
    for (int ny = y - 1; ny <= y + 1; ny++) {
      for (int nx = x - 1; nx <= x + 1; nx++) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int m = ny * w + nx;
        if (!outside[m] && zb->pbuf[m] == bg) outside[m] = true, stack.push_back(m);
      }
    }
  }
  std::vector<bool> enclosed(outside.size());
  for (size_t k = 0; k < outside.size(); k++) enclosed[k] = !outside[k] && zb->pbuf[k] == bg;
  return enclosed;
}

// One gear, unlit and white on black, turned and tilted every way: the only
// background it may enclose is seen through its hole.  The hole's two
// openings (radius 1, half a unit before and behind the centre) project
// within 1.6 units, 20 pixels here, of the frame's centre; background
// anywhere else inside the gear shines through a crack between its faces.
TEST(GearModel, ShowsNoBackgroundBetweenItsFaces) {
  constexpr int size = 160, hole_pixels = 20;
  ZBuffer *zb = ZB_open(size, size, ZB_MODE_RGBA, nullptr);
  ASSERT_NE(zb, nullptr);
  glInit(zb);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glFrustum(-1, 1, -1, 1, 5, 60);  // 12.5 pixels per unit at the gear
  glMatrixMode(GL_MODELVIEW);
  for (int tilt = 0; tilt <= 72; tilt += 12) {
    for (int turn = 0; turn < 18; turn += 5) {
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glLoadIdentity();
      glTranslatef(0, 0, -32);
      glRotatef(static_cast<float>(tilt), 1, 0.3f, 0);
      glRotatef(static_cast<float>(turn), 0, 0, 1);
      glColor3f(1, 1, 1);
      gear_model(1.0f, 4.0f, 5.0f, 1.0f, 20);
      const std::vector<bool> enclosed = enclosed_background(zb, 0);
      int cracks = 0;
      for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
          const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;  // doubled, from the centre
          cracks += enclosed[static_cast<size_t>(y * size + x)] && dx * dx + dy * dy > 4 * hole_pixels * hole_pixels;
        }
      }
      if (cracks == 0) continue;
      const std::string name =
          "image-diffs/gear-tilt" + std::to_string(tilt) + "-turn" + std::to_string(turn) + IMAGE_EXTENSION;
      std::filesystem::create_directories("image-diffs");
      image_write_rgb(name.c_str(), zb->pbuf, zb->xsize, zb->ysize);
      ADD_FAILURE() << cracks << " background pixels show through the gear, picture in "
                    << std::filesystem::absolute(name);
    }
  }
  glClose();
  ZB_close(zb);
}

}  // namespace
