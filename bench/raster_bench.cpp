// Fill rate of the scan converters, in pixels per second (reported as
// items per second): every triangle filler on large and small triangles,
// the large textured ones under OpenGL's conventions for each filter,
// lines and points, each with the depth test off and on, and the blending
// members with a blend that reads the frame.  A frame clear gives the
// ceiling of plain stores.
#include <benchmark/benchmark.h>
#include <marbec/GL/gl.h>
#include <marbec/zbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "context/runtime.h"
#include "private.h"
#include "raster/texture_sampler_sse2.h"

namespace {

constexpr int kSize = 512;

using Draw = void (*)(ZBuffer *, ZBufferPoint *, ZBufferPoint *, ZBufferPoint *);

struct Filler {
  const char *name;
  Draw draw;
  bool textured;
};

// The benchmarks registered below keep references to these entries and run after register_all()
// has returned, so the table needs static storage.
const Filler kFillers[] = {
    {"Flat", ZB_fillTriangleFlat, false},
    {"FlatNOBLEND", ZB_fillTriangleFlatNOBLEND, false},
    {"Smooth", ZB_fillTriangleSmooth, false},
    {"SmoothNOBLEND", ZB_fillTriangleSmoothNOBLEND, false},
    {"MappingPerspective", ZB_fillTriangleMappingPerspective, true},
    {"MappingPerspectiveNOBLEND", ZB_fillTriangleMappingPerspectiveNOBLEND, true},
};

// A frame with the context's default settings, cleared, and a texture.
struct Bench {
  ZBuffer *zb;
  std::vector<uint32_t> texture;

  explicit Bench(bool depth_test) : zb(ZB_open(kSize, kSize, ZB_MODE_RGBA, nullptr)), texture(256 * 256) {
    zb->pointsize = 1.0f;
    zb->blendeq = GL_FUNC_ADD;
    zb->sfactor = GL_ONE;
    zb->dfactor = GL_ONE;  // reads the destination in the blending members
    zb->enable_blend = 0;
    zb->depth_test = depth_test;
    zb->depth_write = 1;
    // A multiplicative hash gives neighbouring texels unrelated colours, and the mask clears the
    // top byte and the lowest bit of each channel: k = 1 hashes to 0x9E3779B1 and is stored as
    // 0x3678B0.
    for (uint32_t k = 0; k < texture.size(); k++) texture[k] = (k * 2654435761u) & 0xFEFEFE;
    // The frame is given a pointer into the vector, so the vector must not be resized after this.
    // The destructor closes the frame before the members, and with them the texels, are destroyed.
    ZB_setTexture(zb, texture.data());
    ZB_clear(zb, 1, 0, 1, 0, 0, 0);
  }
  ~Bench() { ZB_close(zb); }

  // Pixels a drawing call changes on a cleared frame.
  long count(const std::function<void()> &draw) {
    // Clearing to black makes zero the mark of an untouched pixel. A pixel drawn in black is
    // therefore missed, and one drawn several times counts once, so the result equals the pixels
    // written only for shapes that do not overlap.
    ZB_clear(zb, 1, 0, 1, 0, 0, 0);
    draw();
    long n = 0;
    for (int k = 0; k < kSize * kSize; k++) n += zb->pbuf[k] != 0;
    // Wipes the colour and depth of the trial drawing, so that the timed loop starts from a
    // cleared frame.
    ZB_clear(zb, 1, 0, 1, 0, 0, 0);
    return n;
  }
};

ZBufferPoint point(int x, int y, int z, int r, int g, int b, int s, int t) {
  ZBufferPoint p{};
  p.x = x, p.y = y, p.z = z, p.r = r, p.g = g, p.b = b, p.s = s, p.t = t;
  return p;
}

// Right triangles with legs of `leg` pixels, tiled over the frame, with
// depth, colour and texture coordinates varying across each.
std::vector<ZBufferPoint> tiles(int leg) {
  std::vector<ZBufferPoint> v;
  // The two spare pixels keep neighbouring triangles from touching. Legs of 400 give a step of 402
  // and a single triangle; legs of 8 give a step of 10 and 51 x 51 = 2601 triangles. The largest
  // coordinate is n * step - 2, at most 508, so every corner lies inside the frame.
  const int step = leg + 2, n = (kSize - 2) / step;
  for (int ty = 0; ty < n; ty++)
    for (int tx = 0; tx < n; tx++) {
      const int x = tx * step, y = ty * step;
      v.push_back(point(x, y, 1 << 28, 0xFE0000, 0x200000, 0x800000, 0, 0));
      v.push_back(point(x + leg, y, 1 << 26, 0x100000, 0xFE0000, 0x400000, 255 << 11, 0));
      v.push_back(point(x, y + leg, 1 << 27, 0x400000, 0x100000, 0xFE0000, 0, 255 << 19));
    }
  return v;
}

void fill_triangles(benchmark::State &state, const Filler &f, int leg, bool depth_test) {
  Bench b(depth_test);
  std::vector<ZBufferPoint> v = tiles(leg);
  const auto draw = [&] {
    for (size_t k = 0; k < v.size(); k += 3) f.draw(b.zb, &v[k], &v[k + 1], &v[k + 2]);
  };
  // Counted once, outside the timed loop, because the triangles cover the same pixels in every
  // iteration.
  const long pixels = b.count(draw);
  // The frame is not cleared between iterations, so from the second one on the depth test compares
  // against depths that the same triangles left behind.
  for (auto _ : state) {
    draw();
    // Makes the compiler assume that memory is read here, so it cannot drop the pixel stores as
    // unused.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["triangles"] = static_cast<double>(v.size() / 3);
}

// The large triangles under OpenGL's conventions (mbc::fill_opengl_textured)
// over a size x size texture with its mipmaps, each filter on the vector
// shader where it has one; the texture coordinates run 0 .. 1 along the
// legs, as the native triangles' cover their texture once.
struct OpenGLTexture {
  // unit.level points into the inner vectors. When the outer vector grows it moves them, which
  // keeps their buffers in place, so pointers taken for earlier levels stay valid.
  std::vector<std::vector<uint32_t>> levels;
  mbc::TextureUnit unit{};

  OpenGLTexture(int size, mbc::Filter min, mbc::Filter mag) {
    unit.min = min, unit.mag = mag;
    unit.wrap_s = unit.wrap_t = mbc::Wrap::kRepeat;
    unit.base = GL_RGB;
    unit.env = GL_MODULATE;
    // Halves the size down to 1 x 1: 256 gives nine levels, 0 to 8. All are built for every
    // filter, but last_level moves off zero only for a mipmap filter.
    for (int k = 0, n = size; n >= 1; k++, n /= 2) {
      levels.emplace_back(static_cast<size_t>(n) * static_cast<size_t>(n));
      for (uint32_t j = 0; j < levels.back().size(); j++) levels.back()[j] = 0xFF000000u | ((j * 2654435761u) >> 8);
      unit.level[k] = {levels.back().data(), n, n};
      if (mbc::is_mipmap(min)) unit.last_level = k;
    }
    // The selectors choose from the unit's settings, so they come after the filters, wrap modes,
    // formats and levels have been filled in.
    unit.sample = mbc::select_sampler(unit);
    unit.combine = mbc::select_combine(unit);
#if MBC_SSE2_SPANS
    unit.sample4 = mbc::sse2::select_sampler(unit);
    unit.combine4 = mbc::sse2::select_combine(unit);
#endif
  }
};

GLVertex vertex(int x, int y, int z, int r, int g, int b, float s, float t) {
  GLVertex v{};
  v.zp = point(x, y, z, r, g, b, 0, 0);
  v.pc.v[3] = 1.0f;
  v.tex_coord.v[0] = s, v.tex_coord.v[1] = t, v.tex_coord.v[3] = 1.0f;
  v.color.v[3] = 1.0f;
  return v;
}

void fill_opengl_triangles(benchmark::State &state, int size, mbc::Filter min, mbc::Filter mag, bool depth_test) {
  Bench b(depth_test);
  OpenGLTexture tex(size, min, mag);
  std::vector<GLVertex> v;
  for (const ZBufferPoint &p : tiles(400))
    v.push_back(vertex(p.x, p.y, p.z, p.r, p.g, p.b, p.s ? 1.0f : 0.0f, p.t ? 1.0f : 0.0f));
  const mbc::DrawRect clip{0, 0, kSize, kSize};
  const auto draw = [&] {
    for (size_t k = 0; k < v.size(); k += 3)
      mbc::fill_opengl_textured(*b.zb, clip, nullptr, tex.unit, false, &v[k], &v[k + 1], &v[k + 2]);
  };
  const long pixels = b.count(draw);
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

// Lines from the frame's centre to points on a circle of radius len / 2
// around it (every octant), flat or ramped.
void draw_lines(benchmark::State &state, int len, bool ramp, bool with_z, bool depth_test) {
  Bench b(depth_test);
  std::vector<ZBufferPoint> v;
  for (int k = 0; k < 64; k++) {
    const double a = k * 6.283185307179586 / 64;
    const int c = kSize / 2;
    const int x = c + static_cast<int>(len / 2 * std::cos(a)), y = c + static_cast<int>(len / 2 * std::sin(a));
    // The start is the end point mirrored through the centre, so each line is a whole diameter:
    // for len 400 and k = 0 it runs from x = 56 to x = 456. Steps k and k + 32 draw the same
    // diameter in opposite directions.
    v.push_back(point(c - (x - c), c - (y - c), 1 << 27, 0xFE0000, 0x100000, 0x400000, 0, 0));
    v.push_back(point(x, y, 1 << 26, ramp ? 0x100000 : 0xFE0000, 0x100000, ramp ? 0xFE0000 : 0x400000, 0, 0));
  }
  const auto draw = [&] {
    for (size_t k = 0; k < v.size(); k += 2)
      with_z ? ZB_line_z(b.zb, &v[k], &v[k + 1]) : ZB_line(b.zb, &v[k], &v[k + 1]);
  };
  // Computed rather than taken from count(), since the lines cross at the centre and shared pixels
  // would count once. A line has one pixel per step along its longer axis plus the first: 56 to
  // 456 gives 401. Pixels that fail a depth test are included.
  long pixels = 0;
  for (size_t k = 0; k < v.size(); k += 2)
    pixels += 1 + std::max(std::abs(v[k].x - v[k + 1].x), std::abs(v[k].y - v[k + 1].y));
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

void plot_points(benchmark::State &state, float size, bool blend, bool depth_test) {
  Bench b(depth_test);
  b.zb->pointsize = size;
  b.zb->enable_blend = blend;
  std::vector<ZBufferPoint> v;
  // A spacing of 7 keeps points of size 4 apart, and the margin of 8 keeps them inside the frame.
  // Each axis takes 71 positions, 8 to 498, which makes 5041 points.
  for (int y = 8; y < kSize - 8; y += 7)
    for (int x = 8; x < kSize - 8; x += 7) v.push_back(point(x, y, 1 << 27, 0x400000, 0x100000, 0x200000, 0, 0));
  const auto draw = [&] {
    for (ZBufferPoint &p : v) ZB_plot(b.zb, &p);
  };
  // A larger point is counted as a square, so size 4 makes 16 pixels.
  const long per_point = size == 1.0f ? 1 : static_cast<long>(size) * static_cast<long>(size);
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * per_point * static_cast<long>(v.size()));
}

// A colour of unequal bytes, or black, which is a block fill like depth 0.
void clear_frame(benchmark::State &state, int grey) {
  Bench b(false);
  for (auto _ : state) {
    ZB_clear(b.zb, 1, 0, 1, 0x100000 * grey, 0x200000 * grey, 0x300000 * grey);
    benchmark::ClobberMemory();
  }
  // A pixel counts once, although both its colour and its depth are cleared.
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

int register_all() {
  benchmark::RegisterBenchmark("Clear/512x512", clear_frame, 1);
  benchmark::RegisterBenchmark("Clear/512x512/black", clear_frame, 0);
  for (const Filler &f : kFillers)
    for (int leg : {400, 8})
      for (bool depth : {false, true}) {
        const std::string name = std::string("Triangle/") + f.name + (leg > 100 ? "/large" : "/small") +
                                 (depth ? "/depth_test" : "/no_depth");
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&f, leg, depth](benchmark::State &s) { fill_triangles(s, f, leg, depth); });
      }
  struct OpenGLCase {
    const char *name;
    mbc::Filter min, mag;
    int size;
  };
  using mbc::Filter;
  // Static because the lambdas below keep references to its entries. Along a leg of 400 pixels a
  // 256 texture advances 0.64 texels per pixel and is magnified, while 1024 advances 2.56 and is
  // minified. By OpenGL's rules trilinear/256 therefore uses its linear magnification filter, and
  // only trilinear/1024 blends between mipmap levels.
  static const OpenGLCase opengl[] = {
      {"nearest/256", Filter::kNearest, Filter::kNearest, 256},
      {"nearest/64", Filter::kNearest, Filter::kNearest, 64},
      {"nearest/1024", Filter::kNearest, Filter::kNearest, 1024},
      {"linear/256", Filter::kLinear, Filter::kLinear, 256},
      {"trilinear/256", Filter::kLinearMipmapLinear, Filter::kLinear, 256},
      {"trilinear/1024", Filter::kLinearMipmapLinear, Filter::kLinear, 1024},
  };
  for (const OpenGLCase &c : opengl)
    for (bool depth : {false, true}) {
      const std::string name =
          std::string("Triangle/OpenGLTexture/") + c.name + "/large" + (depth ? "/depth_test" : "/no_depth");
      benchmark::RegisterBenchmark(
          name.c_str(), [&c, depth](benchmark::State &s) { fill_opengl_triangles(s, c.size, c.min, c.mag, depth); });
    }
  for (int len : {400, 10})
    for (bool ramp : {false, true})
      for (int mode = 0; mode < 3; mode++) {
        // Mode 0 is ZB_line, mode 1 is ZB_line_z without the depth test and mode 2 is ZB_line_z
        // with it. ZB_line has no depth variant, so its name carries no depth suffix.
        const bool with_z = mode > 0, depth = mode == 2;
        const std::string name = std::string(with_z ? "ZB_line_z" : "ZB_line") + (len > 100 ? "/long" : "/short") +
                                 (ramp ? "/ramp" : "/flat") + (with_z ? (depth ? "/depth_test" : "/no_depth") : "");
        benchmark::RegisterBenchmark(
            name.c_str(), [len, ramp, with_z, depth](benchmark::State &s) { draw_lines(s, len, ramp, with_z, depth); });
      }
  for (float size : {1.0f, 4.0f})
    for (bool blend : {false, true})
      for (bool depth : {false, true}) {
        const std::string name = std::string("ZB_plot/size") + (size == 1.0f ? "1" : "4") +
                                 (blend ? "/blend" : "/no_blend") + (depth ? "/depth_test" : "/no_depth");
        benchmark::RegisterBenchmark(name.c_str(),
                                     [size, blend, depth](benchmark::State &s) { plot_points(s, size, blend, depth); });
      }
  return 0;
}

// Initialising this constant runs register_all() before main starts, so the benchmarks exist when
// the library looks for them. The value itself is not read.
[[maybe_unused]] const int registered = register_all();

}  // namespace

BENCHMARK_MAIN();
