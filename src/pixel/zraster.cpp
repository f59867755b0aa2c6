// The raster position and pixel rectangles.
//
// The raster position runs a point through the model-view-projection product
// and the viewport like a vertex.  glDrawPixels converts each caller pixel
// to a frame pixel (the library's own 32-bit words are copied unchanged) and
// draws it as a block of pzoomx by pzoomy frame pixels, with the raster
// depth for the depth test and the depth write.  Where the blocks go and how
// they meet the depth buffer depend on the conventions, chosen once per
// rectangle: under the library's own the image lies in the frame rows just
// above the raster position, its first row farthest from it, with the
// library's raster-depth rule; under OpenGL's the raster position is the
// image's lower-left corner and its first row the bottom one, and the depth
// test is the frame's depth function (raster_depth.h).
#include <algorithm>

#include "command/record.h"
#include "context/runtime.h"
#include "context/select.h"
#include "geometry/vertex_stage.h"
#include "pixel/pixel_format.h"
#include "pixel/raster_depth.h"
#include "pixel/window_rows.h"
#include "private.h"

using mbc::View;

namespace {

// The frame rows a source row's block covers: t = top, top - 1, ... while
// t > bottom (compared in float), clipped to the frame.  first < last when
// the clipped range is empty.
struct RowSpan {
  int first;  // lowest row
  int last;   // highest row
};

// The block loops run t downward from ty while t > ye and k upward from tx
// while k < xe.  Both conditions are monotone in the loop variable, so the
// clipped range starts at the rectangle edge nearest the block's start and
// runs while the condition holds; within the frame every int is exact in
// float.  The rectangle is the frame, or the scissor box inside it.
RowSpan block_rows(int ty, float ye, const mbc::DrawRect &box) {
  int t = std::min(ty, box.y1 - 1);
  const int last = t;
  while (t >= box.y0 && static_cast<float>(t) > ye) t--;
  return {t + 1, last};
}

struct ColSpan {
  int first;
  int end;  // one past the last column
};

ColSpan block_cols(int tx, float xe, const mbc::DrawRect &box) {
  const int first = std::max(tx, box.x0);
  int k = first;
  while (k < box.x1 && static_cast<float>(k) < xe) k++;
  return {first, k};
}

// One source pixel's block: one store per frame pixel, through the image's
// depth rule (raster_depth.h), row by row from the highest.
template <class Depth>
void fill_block(ZBuffer &zb, const RowSpan &rows, const ColSpan &cols, uint32_t v, const Depth &depth) {
  const size_t xsize = static_cast<size_t>(zb.xsize);
  const size_t n = static_cast<size_t>(cols.end - cols.first);
  for (int t = rows.last; t >= rows.first; t--)
    depth.put_run(zb, static_cast<size_t>(t) * xsize + static_cast<size_t>(cols.first), n, v);
}

// The library's own image: 0x00RRGGBB words, rows packed, first row first.
struct WordImage {
  const uint32_t *data;
  int32_t width;
  uint32_t pixel(int32_t i, int32_t r) const {
    return data[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(i)];
  }
};

// An image in one of OpenGL's formats, components of type T, its rows where
// the unpack parameters put them.
template <class T>
struct FormatImage {
  const unsigned char *data;
  mbc::ImageLayout layout;
  const mbc::PixelFormat *format;
  uint32_t pixel(int32_t i, int32_t r) const {
    const uint64_t at = layout.first + static_cast<uint64_t>(r) * layout.stride +
                        static_cast<uint64_t>(i) * static_cast<uint64_t>(format->count) * sizeof(T);
    return mbc::frame_pixel<T>(*format, data + static_cast<size_t>(at));
  }
};

// Where an image goes and how its pixels meet the depth buffer.
template <class Depth>
struct Target {
  ZBuffer &zb;
  mbc::DrawRect box;
  Depth depth;
};
// Spelled out for compilers without deduction for aggregates (clang 14).
template <class Depth>
Target(ZBuffer &, mbc::DrawRect, Depth) -> Target<Depth>;

// The library's own placement: source row r (of h) ends n = h - r zoomed
// rows above the raster position, so the last row lies next to it and the
// raster row itself stays untouched.  Each block is clipped to the frame
// before its loops, so huge positions or zoom factors cost no more than the
// pixels actually written.
template <class Image>
void draw_above(const Image &image, int32_t w, int32_t h, const GLContext &c, const Target<mbc::NativeImageDepth> &to) {
  const float rx = c.rasterpos.v[0], ry = c.rasterpos.v[1];
  const float zx = c.pzoomx, zy = c.pzoomy;
  for (int32_t r = 0; r < h; r++) {
    const float ys = ry - static_cast<float>(h - r) * zy;
    const float ye = ys - zy;
    const RowSpan rows = block_rows(mbc::trunc_to<int32_t>(ys), ye, to.box);
    if (rows.first > rows.last) continue;
    for (int32_t i = 0; i < w; i++) {
      const float xs = rx + static_cast<float>(i) * zx;
      const ColSpan cols = block_cols(mbc::trunc_to<int32_t>(xs), xs + zx, to.box);
      // With a positive zoom the blocks move right: once one starts past
      // the rectangle, so do all the rest of the row.
      if (zx > 0.0f && cols.first >= to.box.x1) break;
      if (cols.first < cols.end) fill_block(to.zb, rows, cols, image.pixel(i, r), to.depth);
    }
  }
}

// Beyond these no block reaches any frame; clamping keeps conversions defined.
int64_t whole(double v) { return mbc::trunc_to<int64_t>(std::clamp(v, -1e12, 1e12)); }

// The half-open range of pixels k whose centre k + 0.5 lies between the
// block edges a and b (the lower edge included, the upper one not), within
// lo .. hi - 1.  A NaN edge gives an empty range.
struct Centres {
  int64_t first, end;
};

Centres centres(double a, double b, int64_t lo, int64_t hi) {
  const double low = std::min(a, b), high = std::max(a, b);
  return {std::max(lo, whole(std::ceil(low - 0.5))), std::min(hi, whole(std::ceil(high - 0.5)))};
}

// The source indices 0 .. n - 1 whose blocks origin + k z .. origin + (k + 1) z
// can reach lo .. hi, one more on each side; centres() decides exactly.
Centres reachable(double origin, double z, int64_t lo, int64_t hi, int64_t n) {
  if (!(z != 0.0)) return {0, 0};
  double a = (static_cast<double>(lo) - origin) / z, b = (static_cast<double>(hi) - origin) / z;
  if (a > b) std::swap(a, b);
  return {std::max<int64_t>(0, whole(std::floor(a)) - 1), std::min(n, whole(std::ceil(b)) + 1)};
}

// OpenGL's placement: source pixel (i, r) covers the pixels whose centres lie
// in the window rectangle from (x + i zx, y + r zy) to (x + (i + 1) zx,
// y + (r + 1) zy), (x, y) the raster position in window coordinates; a
// negative zoom mirrors the image about the raster position.
template <class Image>
void draw_from_corner(const Image &image, int32_t w, int32_t h, const GLContext &c,
                      const Target<mbc::OpenGLImageDepth> &to) {
  const double x = c.rasterpos.v[0], y = c.rasterpos.v[1];
  const double zx = c.pzoomx, zy = c.pzoomy;
  const int height = to.zb.ysize;
  // The drawing rectangle's rows as window rows: frame rows y0 .. y1 - 1
  // are window rows frame_row(y1 - 1) .. frame_row(y0), in either order.
  const int64_t a = mbc::frame_row(to.box.y0, height), b = mbc::frame_row(int64_t{to.box.y1} - 1, height);
  const int64_t row_lo = std::min(a, b), row_hi = std::max(a, b) + 1;
  const Centres rs = reachable(y, zy, row_lo, row_hi, h), is = reachable(x, zx, to.box.x0, to.box.x1, w);
  for (int64_t r = rs.first; r < rs.end; r++) {
    const Centres win = centres(y + static_cast<double>(r) * zy, y + static_cast<double>(r + 1) * zy, row_lo, row_hi);
    if (win.first >= win.end) continue;
    const int64_t f0 = mbc::frame_row(win.first, height), f1 = mbc::frame_row(win.end - 1, height);
    const RowSpan rows{static_cast<int>(std::min(f0, f1)), static_cast<int>(std::max(f0, f1))};
    for (int64_t i = is.first; i < is.end; i++) {
      const Centres k =
          centres(x + static_cast<double>(i) * zx, x + static_cast<double>(i + 1) * zx, to.box.x0, to.box.x1);
      if (k.first < k.end) {
        const ColSpan cols{static_cast<int>(k.first), static_cast<int>(k.end)};
        fill_block(to.zb, rows, cols, image.pixel(static_cast<int32_t>(i), static_cast<int32_t>(r)), to.depth);
      }
    }
  }
}

template <class Image>
void draw_image(const Image &image, int32_t w, int32_t h) {
  const GLContext &c = gl_ctx;
  if (mbc::recording()) return mbc::record_image(GL_DRAW_PIXEL_TOKEN);
  if (!c.rasterposvalid || h <= 0 || w <= 0) return;
  const mbc::DrawScope scope;
  if (!scope.draws()) return;
  ZBuffer &zb = *c.zb;
  if (mbc::opengl_conventions()) {
    draw_from_corner(image, w, h, c, Target{zb, mbc::drawing_rect(c), mbc::OpenGLImageDepth(zb, c.rasterpos_zz)});
  } else {
    draw_above(image, w, h, c, Target{zb, mbc::drawing_rect(c), mbc::NativeImageDepth(c.rasterpos_zz)});
  }
}

// The library's own words: GL_UNSIGNED_INT_8_8_8_8 has this interface's own
// number, so with GL_RGB it names them under both conventions;
// GL_UNSIGNED_INT names them only under the library's own, as OpenGL reads
// three 32-bit components there.
bool word_image(GLenum format, GLenum type) {
  return format == GL_RGB &&
         (type == GL_UNSIGNED_INT_8_8_8_8 || (type == GL_UNSIGNED_INT && !mbc::opengl_conventions()));
}

bool drawable(const mbc::PixelFormat *f) { return f && f->channel[0] != mbc::Channel::depth; }

// OpenGL lights the raster position as a vertex, with the front material:
// the current normal through the inverse transpose, normalised under
// GL_NORMALIZE, at the position's eye coordinates.
V4 lit_raster_colour(const GLContext &c, const V4 &eye) {
  const M4 &n = c.matrix_model_view_inv;
  const V4 &cn = c.current_normal;
  V3 normal;
  for (int i = 0; i < 3; i++) normal.v[i] = n.m[i][0] * cn.v[0] + n.m[i][1] * cn.v[1] + n.m[i][2] * cn.v[2];
  if (c.normalize_enabled) gl_V3_Norm_Fast(&normal);
  V4 colour;
  mbc::shade_opengl(c, c.materials[0], normal, eye, colour);
  return colour;
}

}  // namespace

extern "C" {

// The product is brought up to date first, so that the raster position sees
// the matrices as they are now.  A point outside the view volume, or with a
// clip w of 0 or NaN, leaves every raster field but the validity alone.
void glopRasterPos(GLParam *p) {
  const View<OP_RasterPos> r{p};
  GLContext &c = gl_ctx;
  gl_update_derived_matrices();
  const float x = r.x(), y = r.y(), z = r.z();
  const M4 &m = c.matrix_model_projection;
  float X = mbc::row_point(m, 0, x, y, z);
  float Y = mbc::row_point(m, 1, x, y, z);
  float Z = mbc::row_point(m, 2, x, y, z);
  float W = c.matrix_model_projection_no_w_transform ? m.m[3][3] : mbc::row_point(m, 3, x, y, z);
  if (mbc::opengl_conventions()) {  // the position's own w counts, as a vertex's does
    const V4 p4{{x, y, z, r.w()}};
    X = mbc::row_vector(m, 0, p4), Y = mbc::row_vector(m, 1, p4), Z = mbc::row_vector(m, 2, p4);
    W = c.matrix_model_projection_no_w_transform ? m.m[3][3] * r.w() : mbc::row_vector(m, 3, p4);
  }

  // A NaN anywhere fails these comparisons; only the point (0, 0, 0, 0)
  // passes them with W = 0, and it has no window position.
  const float L = mbc::narrow(static_cast<double>(W) * 1.00001);
  const bool inside = -L <= X && X <= L && -L <= Y && Y <= L && -L <= Z && Z <= L;
  if (!inside || W == 0.0f) {
    c.rasterposvalid = 0;
    return;
  }

  const float inv_w = 1.0f / W;
  const GLViewport &vp = c.viewport;
  const float fx = X * inv_w * vp.scale.v[0] + vp.trans.v[0];
  const float fy = Y * inv_w * vp.scale.v[1] + vp.trans.v[1];
  const int32_t zw = mbc::trunc_to<int32_t>(Z * inv_w * vp.scale.v[2] + vp.trans.v[2]);
  if (mbc::opengl_conventions()) {
    // Window coordinates as OpenGL computes and keeps them: x and y mapped
    // from -1 .. 1 onto the viewport's whole width and height (the
    // triangles' transform keeps half a pixel inside it), not rounded, y
    // from the bottom, depth 0 .. 1 through the depth range, and the clip w.
    const float n = c.depth_range[0], f = c.depth_range[1];
    const double wx = (static_cast<double>(X * inv_w) + 1.0) * 0.5 * vp.xsize + vp.xmin;
    const double wy = (static_cast<double>(Y * inv_w) + 1.0) * 0.5 * vp.ysize + vp.ymin;
    c.rasterpos = V4{{mbc::narrow(wx), mbc::narrow(wy), n + (f - n) * (Z * inv_w * 0.5f + 0.5f), W}};
  } else {
    c.rasterpos.v[0] = static_cast<float>(mbc::trunc_to<int32_t>(fx));
    c.rasterpos.v[1] = static_cast<float>(mbc::trunc_to<int32_t>(fy));
  }
  c.rasterpos_zz = zw >> 14;  // z carries 14 fraction bits
  c.rastervertex.pc = V4{{X, Y, Z, W}};
  c.rastervertex.color = c.current_color;  // the raster colour, for bitmaps
  c.rastervertex.tex_coord = c.current_tex_coord;
  const M4 &mv = *c.matrix_stack_ptr[0];
  c.rastervertex.ec = V4{{mbc::row_point(mv, 0, x, y, z), mbc::row_point(mv, 1, x, y, z),
                          mbc::row_point(mv, 2, x, y, z), mbc::row_point(mv, 3, x, y, z)}};
  // Natively the raster colour is the current colour, lit or not.
  if (mbc::opengl_conventions() && c.lighting_enabled) {
    const V4 p4{{x, y, z, r.w()}};
    for (int i = 0; i < 4; i++) c.rastervertex.ec.v[i] = mbc::row_vector(mv, i, p4);
    c.rastervertex.color = lit_raster_colour(c, c.rastervertex.ec);
  }
  c.rasterposvalid = 1;
  mbc::record_raster_position();
}

void glopPixelZoom(GLParam *p) {
  const View<OP_PixelZoom> r{p};
  GLContext &c = gl_ctx;
  c.pzoomx = r.x();
  c.pzoomy = r.y();
}

void glopDrawPixels(GLParam *p) {
  const View<OP_DrawPixels> r{p};
  const auto *data = static_cast<const uint32_t *>(r.data());
  if (data) draw_image(WordImage{data, r.width()}, r.width(), r.height());
}

// Only the pixels that land in the frame are read.
void glopDrawPixelsFormat(GLParam *p) {
  const View<OP_DrawPixelsFormat> r{p};
  const mbc::PixelFormat *f = mbc::pixel_format(static_cast<GLenum>(r.format()));
  const int bytes = mbc::component_bytes(static_cast<GLenum>(r.type()));
  const auto *data = static_cast<const unsigned char *>(r.data());
  if (!drawable(f) || bytes == 0 || !data || r.width() <= 0 || r.height() <= 0) return;
  const mbc::ImageLayout l = mbc::image_layout(gl_ctx, r.width(), r.height(), f->count * bytes);
  if (!l.addressable) return;
  mbc::with_component_type(static_cast<GLenum>(r.type()), [&](auto component) {
    draw_image(FormatImage<decltype(component)>{data, l, f}, r.width(), r.height());
  });
}

// A negative size raises GL_INVALID_VALUE and records nothing.  Formats
// without colour the frame could take (colour indices, depths, stencil
// values) and unknown names warn and draw nothing.
void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void *data) {
  if (mbc::no_context()) return;
  if (width < 0 || height < 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  if (word_image(format, type)) {
    mbc::Record<OP_DrawPixels>().width(width).height(height).data(data).send();
    return;
  }
  const mbc::PixelFormat *f = mbc::pixel_format(format);
  const bool typed = mbc::component_bytes(type) != 0;
  if (drawable(f) && typed) {
    mbc::Record<OP_DrawPixelsFormat>().width(width).height(height).format(format).type(type).data(data).send();
    return;
  }
  if (!typed && type != GL_UNSIGNED_INT_8_8_8_8) {
    mbc::set_error(GL_INVALID_ENUM);
    mbc_warning(
        "ERROR: Incorrect type for glDrawPixels. It MUST be GL_UNSIGNED_INT or GL_UNSIGNED_INT_8_8_8_8, "
        "A R G B!\n");
    return;
  }
  // Stencil values are not drawn into the stencil buffer; colour indices
  // and depths are valid names the library does not draw.
  if (format == GL_STENCIL_INDEX) {
    mbc::set_error(GL_INVALID_OPERATION);
  } else if (!f && format != GL_COLOR_INDEX) {
    mbc::set_error(GL_INVALID_ENUM);
  }
  mbc_warning("ERROR: Incorrect format for glDrawPixels.\n");
}

}  // extern "C"
