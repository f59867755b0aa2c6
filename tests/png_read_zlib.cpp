// The zlib-only PNG reader of builds without libpng, against libpng as the
// writer: every row filter decodes to the pixels written, and files it
// cannot read exactly are refused rather than misread.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "png_io.h"

namespace {

// Each case writes a small random image with libpng, reads it back through png_read_rgb and
// compares the result. Pixels travel as 0xRRGGBB words: random_pixels makes them, write_png splits
// them into bytes, and the reader must return equal words. Files go to the working directory under
// fixed names and are removed at the end of a passing check.
constexpr int kWidth = 13, kHeight = 7;  // odd sizes: rows that are not a multiple of anything

// The fixed seed gives the same image on every run. The mask clears bits 24 to 31, which an RGB
// file cannot carry and a whole-word comparison would otherwise trip over.
std::vector<uint32_t> random_pixels() {
  std::mt19937 rng(22);
  std::vector<uint32_t> pixels(kWidth * kHeight);
  for (auto &p : pixels) p = rng() & 0xFFFFFFu;
  return pixels;
}

// Writes the pixels as 8-bit RGB with libpng, every row with `filter`.
bool write_png(const std::string &path, const std::vector<uint32_t> &pixels, int filter, int interlace) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so this branch has to release both structs and
  // the file before it returns false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
  png_write_info(png, info);
  std::vector<unsigned char> rows(kWidth * kHeight * 3);
  std::vector<png_bytep> row_pointers(kHeight);
  for (int k = 0; k < kWidth * kHeight; k++) {
    rows[3 * k] = static_cast<unsigned char>(pixels[k] >> 16);
    rows[3 * k + 1] = static_cast<unsigned char>(pixels[k] >> 8);
    rows[3 * k + 2] = static_cast<unsigned char>(pixels[k]);
  }
  // Rows are packed without padding at 39 bytes each, so row 2 starts at byte 78. The pointers
  // refer into rows, which must outlive the write.
  for (int y = 0; y < kHeight; y++) row_pointers[y] = &rows[y * kWidth * 3];
  png_write_image(png, row_pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered output, so a write that fails only now still counts as failure.
  return std::fclose(f) == 0;
}

TEST(PngReadZlib, EveryRowFilterDecodesToThePixelsWritten) {
  const auto pixels = random_pixels();
  const struct {
    const char *name;
    int filter;
  } filters[] = {{"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
                 {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"adaptive", PNG_ALL_FILTERS}};
  for (const auto &f : filters) {
    const std::string path = std::string("png_read_zlib_") + f.name + ".png";
    ASSERT_TRUE(write_png(path, pixels, f.filter, PNG_INTERLACE_NONE)) << f.name;
    int w = 0, h = 0;
    uint32_t *read = png_read_rgb(path.c_str(), &w, &h);
    ASSERT_NE(read, nullptr) << f.name;
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(std::vector<uint32_t>(read, read + kWidth * kHeight), pixels) << f.name;
    // The pixel array belongs to the caller and is released with free, not delete.
    std::free(read);
    std::remove(path.c_str());
  }
}

TEST(PngReadZlib, RefusesInterlacedAndDamagedFiles) {
  const auto pixels = random_pixels();
  int w = 0, h = 0;
  // This file is valid, so only its Adam7 layout gives a reason to refuse it.
  ASSERT_TRUE(write_png("png_read_zlib_interlaced.png", pixels, PNG_FILTER_NONE, PNG_INTERLACE_ADAM7));
  EXPECT_EQ(png_read_rgb("png_read_zlib_interlaced.png", &w, &h), nullptr);
  std::remove("png_read_zlib_interlaced.png");

  ASSERT_TRUE(write_png("png_read_zlib_damaged.png", pixels, PNG_FILTER_NONE, PNG_INTERLACE_NONE));
  FILE *f = std::fopen("png_read_zlib_damaged.png", "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 60, SEEK_SET);  // inside the image data: its CRC no longer matches
  std::fputc(std::fgetc(f) ^ 0x40, f);
  std::fclose(f);
  EXPECT_EQ(png_read_rgb("png_read_zlib_damaged.png", &w, &h), nullptr);
  std::remove("png_read_zlib_damaged.png");
  EXPECT_EQ(png_read_rgb("no_such_file.png", &w, &h), nullptr);
}

}  // namespace
