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

#include "image_io.h"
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

}  // namespace
