// The image utilities: RGB converters and the two resizers, texel by texel.
// Source buffers are sized exactly, so a read past an image shows up in the
// sanitizer build.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "private.h"

namespace {

using Bytes = std::vector<unsigned char>;

// An RGB image whose three channels all carry the given value per pixel.
Bytes grey(const std::vector<int> &values) {
  Bytes b(values.size() * 3);
  for (size_t k = 0; k < b.size(); k++) b[k] = static_cast<unsigned char>(values[k / 3]);
  return b;
}

// The first channel of every pixel of an RGB image.
std::vector<int> channel0(const Bytes &b) {
  std::vector<int> out;
  for (size_t i = 0; i < b.size(); i += 3) out.push_back(b[i]);
  return out;
}

TEST(ConvertRgb, ToThirtyTwoBitsPacksRedGreenBlueWithoutAlpha) {
  Bytes src = {10, 20, 30, 255, 0, 255, 255, 255, 255, 1, 2, 3};
  std::vector<uint32_t> out(4, 0xDEADBEEF);
  gl_convertRGB_to_8A8R8G8B(out.data(), src.data(), 2, 2);
  EXPECT_EQ(out, (std::vector<uint32_t>{0x000A141E, 0x00FF00FF, 0x00FFFFFF, 0x00010203}));
}

TEST(ConvertRgb, ToFiveSixFiveDropsTheLowBits) {
  Bytes src = {255, 255, 255, 8, 4, 8, 7, 3, 7, 0xF8, 0, 0, 0, 0xFC, 0, 0, 0, 0xF8};
  std::vector<uint16_t> out(6, 0xABCD);
  gl_convertRGB_to_5R6G5B(out.data(), src.data(), 6, 1);
  EXPECT_EQ(out, (std::vector<uint16_t>{0xFFFF, 0x0821, 0x0000, 0xF800, 0x07E0, 0x001F}));
}

TEST(ConvertRgb, EmptySizesConvertNothing) {
  Bytes src = {1, 2, 3};
  uint32_t out32 = 7;
  uint16_t out16 = 7;
  for (auto [x, y] : {std::pair{0, 5}, {5, 0}, {-1, 3}, {3, -1}}) {
    gl_convertRGB_to_8A8R8G8B(&out32, src.data(), x, y);
    gl_convertRGB_to_5R6G5B(&out16, src.data(), x, y);
  }
  EXPECT_EQ(out32, 7u);
  EXPECT_EQ(out16, 7u);
}

TEST(ResizeNearest, StepsThroughTheSourceInSixteenSixteen) {
  struct Case {
    int src_w, dst_w;
    std::vector<int> want;  // source column taken by each destination column
  };
  const Case cases[] = {
      {2, 4, {0, 0, 1, 1}}, {4, 2, {0, 2}}, {3, 2, {0, 1}},  // increment 98304: 1.5 per step
      {5, 3, {0, 1, 3}},    {7, 1, {0}},    {1, 3, {0, 0, 0}},
  };
  for (const Case &k : cases) {
    std::vector<int> row(k.src_w);
    for (int x = 0; x < k.src_w; x++) row[x] = 10 * x;
    Bytes src = grey(row);
    Bytes dst(k.dst_w * 3);
    gl_resizeImageNoInterpolate(dst.data(), k.dst_w, 1, src.data(), k.src_w, 1);
    std::vector<int> want;
    for (int c : k.want) want.push_back(10 * c);
    EXPECT_EQ(channel0(dst), want) << k.src_w << " -> " << k.dst_w;
  }
}

TEST(ResizeNearest, CopiesAllThreeBytesAndWalksRows) {
  // 2 x 3 source: pixel (x, y) = (x, y, 9).
  Bytes src(2 * 3 * 3);
  for (int y = 0; y < 3; y++) {
    for (int x = 0; x < 2; x++) {
      unsigned char *p = &src[static_cast<size_t>(3 * (2 * y + x))];
      p[0] = static_cast<unsigned char>(x);
      p[1] = static_cast<unsigned char>(y);
      p[2] = 9;
    }
  }
  Bytes dst(4 * 2 * 3);
  gl_resizeImageNoInterpolate(dst.data(), 4, 2, src.data(), 2, 3);
  // Rows step by 1.5: destination rows take source rows 0 and 1.
  const Bytes want = {0, 0, 9, 0, 0, 9, 1, 0, 9, 1, 0, 9, 0, 1, 9, 0, 1, 9, 1, 1, 9, 1, 1, 9};
  EXPECT_EQ(dst, want);
}

TEST(ResizeNearest, EmptyImagesAreNotTouched) {
  Bytes src = grey({50});
  Bytes dst = grey({7, 7});
  gl_resizeImageNoInterpolate(dst.data(), 0, 1, src.data(), 1, 1);
  gl_resizeImageNoInterpolate(dst.data(), 2, -1, src.data(), 1, 1);
  gl_resizeImageNoInterpolate(dst.data(), 2, 1, src.data(), 0, 1);
  gl_resizeImageNoInterpolate(dst.data(), 2, 1, src.data(), 1, -4);
  EXPECT_EQ(channel0(dst), (std::vector<int>{7, 7}));
}

TEST(ResizeNearest, HugeSourceSizesDoNotOverflow) {
  // A 1 x 1 destination reads only source pixel 0, whatever the stated source size.
  Bytes src = grey({42});
  Bytes dst(3);
  gl_resizeImageNoInterpolate(dst.data(), 1, 1, src.data(), INT_MAX, INT_MAX);
  EXPECT_EQ(channel0(dst), (std::vector<int>{42}));
}

TEST(ResizeBilinear, TwoByTwoToThreeByThreeUsesTwoTriangles) {
  Bytes src = grey({0, 100, 200, 50});
  Bytes dst(9 * 3);
  gl_resizeImage(dst.data(), 3, 3, src.data(), 2, 2);
  // The centre has xf = yf = 32768, a tie that takes the p00 triangle: 150, not the average 87.
  EXPECT_EQ(channel0(dst), (std::vector<int>{0, 50, 100, 100, 150, 75, 200, 125, 50}));
  for (size_t i = 0; i < dst.size(); i += 3) {
    EXPECT_EQ(dst[i + 1], dst[i]);
    EXPECT_EQ(dst[i + 2], dst[i]);
  }
}

TEST(ResizeBilinear, FarTriangleIsWeightedFromP11) {
  Bytes src = grey({0, 0, 0, 255});
  Bytes dst(16 * 3);
  gl_resizeImage(dst.data(), 4, 4, src.data(), 2, 2);
  const std::vector<int> got = channel0(dst);
  // At (2/3, 2/3) the fractions are 43690 each: 255 + ((-255 * 21846 * 2) >> 16) = 84.
  EXPECT_EQ(got[2 * 4 + 2], 84);
  EXPECT_EQ(got[1 * 4 + 1], 0) << "(1/3, 1/3) lies in the p00 triangle, where p10 = p01 = 0";
  EXPECT_EQ(got[15], 255);
}

TEST(ResizeBilinear, NegativeStepsRoundTowardMinusInfinity) {
  Bytes src = grey({101, 0});
  Bytes dst(3 * 3);
  gl_resizeImage(dst.data(), 3, 1, src.data(), 2, 1);
  // 101 + floor(-101 / 2) = 50; truncation toward zero would give 51.
  EXPECT_EQ(channel0(dst), (std::vector<int>{101, 50, 0}));
}

TEST(ResizeBilinear, EdgesUseTheLastPixelInsideTheImage) {
  // A one-column source: every neighbour to the right is the pixel itself.
  Bytes column = grey({10, 30});
  Bytes dst(3 * 3 * 3);
  gl_resizeImage(dst.data(), 3, 3, column.data(), 1, 2);
  EXPECT_EQ(channel0(dst), (std::vector<int>{10, 10, 10, 20, 20, 20, 30, 30, 30}));

  Bytes single = grey({77});
  Bytes one(3);
  gl_resizeImage(one.data(), 1, 1, single.data(), 1, 1);
  EXPECT_EQ(channel0(one), (std::vector<int>{77}));
}

TEST(ResizeBilinear, DestinationSizeOneTakesSourcePixelZero) {
  Bytes src = grey({5, 6, 7, 8, 9, 10});
  Bytes row(3 * 3);
  gl_resizeImage(row.data(), 3, 1, src.data(), 3, 2);
  EXPECT_EQ(channel0(row), (std::vector<int>{5, 6, 7}));
  Bytes col(2 * 3);
  gl_resizeImage(col.data(), 1, 2, src.data(), 3, 2);
  EXPECT_EQ(channel0(col), (std::vector<int>{5, 8}));
  Bytes one(3);
  gl_resizeImage(one.data(), 1, 1, src.data(), 3, 2);
  EXPECT_EQ(channel0(one), (std::vector<int>{5}));
}

TEST(ResizeBilinear, EmptyImagesAreNotTouched) {
  Bytes src = grey({50});
  Bytes dst = grey({7, 7});
  gl_resizeImage(dst.data(), 0, 1, src.data(), 1, 1);
  gl_resizeImage(dst.data(), 2, 1, src.data(), 0, 1);
  gl_resizeImage(dst.data(), 2, 1, src.data(), 1, -1);
  EXPECT_EQ(channel0(dst), (std::vector<int>{7, 7}));
}

}  // namespace
