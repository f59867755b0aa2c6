// The off-screen frame as a picture file.
#include <cstdio>
#include <vector>

#include "internal.h"

#ifdef MARBEC_GLUT_PNG
#include <png.h>
#endif

namespace mbc::glut {

namespace {

// 8-bit RGB rows of 0x00RRGGBB pixels.
std::vector<unsigned char> rgb_bytes(const std::uint32_t *pixels, int width, int height) {
  // One size_t product, so a large frame does not overflow int. Rows follow each other without
  // padding, which gives a stride of width * 3 bytes.
  std::vector<unsigned char> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t k = 0; k < out.size() / 3; k++) {
    // The casts keep the low eight bits, so 0x00FF8040 becomes 255, 128, 64.
    out[3 * k] = static_cast<unsigned char>(pixels[k] >> 16);
    out[3 * k + 1] = static_cast<unsigned char>(pixels[k] >> 8);
    out[3 * k + 2] = static_cast<unsigned char>(pixels[k]);
  }
  return out;
}

#ifndef MARBEC_GLUT_PNG
bool write_ppm(const char *path, const std::vector<unsigned char> &rgb, int width, int height) {
  // Binary mode matters: text mode on Windows would expand each byte of value 10 into two.
  std::FILE *f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  // Closing comes first in the expression so that the file is closed even after a short write;
  // buffered bytes may also fail only here.
  return std::fclose(f) == 0 && ok;
}
#endif

}  // namespace

#ifdef MARBEC_GLUT_PNG
const char *default_picture_name() { return "frame.png"; }

bool write_picture(const char *path, const std::uint32_t *pixels, int width, int height) {
  std::vector<unsigned char> rgb = rgb_bytes(pixels, width, height);
  // libpng needs the structure zeroed, with its version set, before the write call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The 0 asks for no conversion to 8 bits, as the samples already are.
  const int ok = png_image_write_to_file(&image, path, 0, rgb.data(), width * 3, nullptr);
  png_image_free(&image);
  return ok != 0;
}
#else
const char *default_picture_name() { return "frame.ppm"; }

bool write_picture(const char *path, const std::uint32_t *pixels, int width, int height) {
  return write_ppm(path, rgb_bytes(pixels, width, height), width, height);
}
#endif

}  // namespace mbc::glut
