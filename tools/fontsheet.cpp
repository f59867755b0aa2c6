// Renders the built-in font as a PNG sheet of 16 x 16 glyph cells, code 0 at
// the top left and codes running along the rows, for checking the glyphs by
// eye.  Usage: marbec-fontsheet out.png [scale]
//
// The PNG is 8-bit greyscale with its image data in stored (uncompressed)
// deflate blocks, so no compression library is needed.
#include <marbec/lowlevel.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint32_t crc32(const uint8_t *p, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; i++) {
    crc ^= p[i];
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put32(std::vector<uint8_t> &out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
  put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(body.data(), body.size()));
}

// A zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t> &raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at), raw.begin() + static_cast<ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  return z;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s out.png [scale]\n", argv[0]);
    return 2;
  }
  const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  const int cell = 10;  // 8 glyph pixels and a one-pixel grey border on each side
  const int side = 16 * cell * scale;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(side + 1) * side);
  for (int py = 0; py < side; py++) {
    raw.push_back(0);  // filter type: none
    for (int px = 0; px < side; px++) {
      const int cx = px / scale % cell - 1, cy = py / scale % cell - 1;
      const int code = (py / scale / cell) * 16 + px / scale / cell;
      uint8_t v = 0xC0;
      if (cx >= 0 && cx < 8 && cy >= 0 && cy < 8) v = (font8x8_basic[code][cy] >> cx) & 1 ? 0x00 : 0xFF;
      raw.push_back(v);
    }
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, static_cast<uint32_t>(side));
  put32(ihdr, static_cast<uint32_t>(side));
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit greyscale, no interlace
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", zlib_stored(raw));
  chunk(png, "IEND", {});
  FILE *f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
