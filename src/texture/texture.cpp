// Texture objects and their images.
//
// Objects live in a 256-bucket hash table keyed by the low 8 bits of the name;
// each bucket is a doubly linked chain with new objects at its head.  An
// object allocates no image until one is stored into it.
//
// Uploads read any colour format and component type of a caller image as
// OpenGL converts them (pixel_format.h): each pixel becomes red, green, blue
// and alpha (missing colours 0, missing alpha the largest, luminance in all
// three colours), and the internal format's base format keeps what it needs
// (luminance and intensity from red).  Natively the object then holds one
// 256 x 256 image of 0x00RRGGBB texels, scaled by nearest pixel from the
// upload (an alpha texture is white, so that it lights as the fragment's
// colour; alpha is dropped); under OpenGL's conventions each level is kept
// at its own size in 0xAARRGGBB words (context.h).
#include "texture/texture.h"

#include <bit>

#include "command/record.h"
#include "context/runtime.h"
#include "geometry/vertex_stage.h"
#include "pixel/pixel_format.h"
#include "pixel/unpack.h"
#include "pixel/window_rows.h"
#include "raster/texture_sampler_sse2.h"

using mbc::View;

namespace {

constexpr int tex_size = TEXTURE_SIZE;

GLTexture *&bucket_of(int h) { return gl_ctx.shared_state.texture_hash_table[static_cast<uint32_t>(h) & 0xFFu]; }

GLTexture *find_texture(int h) {
  for (GLTexture *t = bucket_of(h); t; t = t->next) {
    if (t->handle == h) return t;
  }
  return nullptr;
}

GLTexture *find_or_create(int h) {
  GLTexture *t = find_texture(h);
  return t ? t : alloc_texture(h);
}

// Puts t at the head of the bucket of name h, named h.
void link_texture(GLTexture *t, int h) {
  GLTexture *&head = bucket_of(h);
  t->prev = nullptr;
  t->next = head;
  if (head) head->prev = t;
  head = t;
  t->handle = h;
}

void unlink_texture(GLTexture *t) {
  if (t->prev) {
    t->prev->next = t->next;
  } else {
    bucket_of(t->handle) = t->next;
  }
  if (t->next) t->next->prev = t->prev;
}

void delete_one(int h) {
  GLContext &c = gl_ctx;
  GLTexture *t = find_texture(h);
  if (!t) return;
  // Goes through the command path, so a list being compiled records it.
  if (t == c.current_texture) glBindTexture(GL_TEXTURE_2D, 0);
  unlink_texture(t);
  // The bind above leaves t current when t is texture 0 itself, or when it was
  // only recorded; texture 0 (fresh if t was texture 0) takes its place at once.
  if (c.current_texture == t) c.current_texture = find_or_create(0);
  // Out of memory for a fresh texture 0, the deleted one serves as texture 0.
  if (!c.current_texture) {
    c.current_texture = t;
    link_texture(t, 0);
    return;
  }
  mbc::free_texture(t);
}

// --- Formats -------------------------------------------------------------------------------

struct InternalFormat {
  int name;
  GLenum base;
};

constexpr InternalFormat internal_formats[] = {
    {1, GL_LUMINANCE},
    {2, GL_LUMINANCE_ALPHA},
    {3, GL_RGB},
    {4, GL_RGBA},
    {GL_ALPHA, GL_ALPHA},
    {GL_ALPHA4, GL_ALPHA},
    {GL_ALPHA8, GL_ALPHA},
    {GL_ALPHA12, GL_ALPHA},
    {GL_ALPHA16, GL_ALPHA},
    {GL_LUMINANCE, GL_LUMINANCE},
    {GL_LUMINANCE4, GL_LUMINANCE},
    {GL_LUMINANCE8, GL_LUMINANCE},
    {GL_LUMINANCE12, GL_LUMINANCE},
    {GL_LUMINANCE16, GL_LUMINANCE},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA},
    {GL_LUMINANCE4_ALPHA4, GL_LUMINANCE_ALPHA},
    {GL_LUMINANCE6_ALPHA2, GL_LUMINANCE_ALPHA},
    {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA},
    {GL_LUMINANCE12_ALPHA4, GL_LUMINANCE_ALPHA},
    {GL_LUMINANCE12_ALPHA12, GL_LUMINANCE_ALPHA},
    {GL_LUMINANCE16_ALPHA16, GL_LUMINANCE_ALPHA},
    {GL_INTENSITY, GL_INTENSITY},
    {GL_INTENSITY4, GL_INTENSITY},
    {GL_INTENSITY8, GL_INTENSITY},
    {GL_INTENSITY12, GL_INTENSITY},
    {GL_INTENSITY16, GL_INTENSITY},
    {GL_RGB, GL_RGB},
    {GL_R3_G3_B2, GL_RGB},
    {GL_RGB4, GL_RGB},
    {GL_RGB5, GL_RGB},
    {GL_RGB8, GL_RGB},
    {GL_RGB10, GL_RGB},
    {GL_RGB12, GL_RGB},
    {GL_RGB16, GL_RGB},
    {GL_RGBA, GL_RGBA},
    {GL_RGBA2, GL_RGBA},
    {GL_RGBA4, GL_RGBA},
    {GL_RGB5_A1, GL_RGBA},
    {GL_RGBA8, GL_RGBA},
    {GL_RGB10_A2, GL_RGBA},
    {GL_RGBA12, GL_RGBA},
    {GL_RGBA16, GL_RGBA},
};

// A caller pixel format for texture images: a colour format (no depth).
const mbc::PixelFormat *colour_format(int format) {
  const mbc::PixelFormat *f = mbc::pixel_format(static_cast<GLenum>(format));
  return f && f->channel[0] != mbc::Channel::depth ? f : nullptr;
}

// One caller pixel as red, green, blue and alpha bytes, 0xAARRGGBB.
template <class T>
uint32_t caller_rgba(const mbc::PixelFormat &f, const unsigned char *src) {
  uint32_t r = 0, g = 0, b = 0, a = 255;
  for (int k = 0; k < f.count; k++) {
    const uint32_t v = mbc::channel_of<T>(src + k * sizeof(T));
    switch (f.channel[k]) {
      case mbc::Channel::red:
        r = v;
        break;
      case mbc::Channel::green:
        g = v;
        break;
      case mbc::Channel::blue:
        b = v;
        break;
      case mbc::Channel::alpha:
        a = v;
        break;
      case mbc::Channel::luminance:
        r = g = b = v;
        break;
      case mbc::Channel::depth:
        break;
    }
  }
  return a << 24 | r << 16 | g << 8 | b;
}

// An RGBA pixel as a texel of base format `base` (context.h).
uint32_t texel_word(uint32_t rgba, GLenum base) {
  const uint32_t r = rgba >> 16 & 0xFFu, a = rgba >> 24;
  switch (base) {
    case GL_ALPHA:
      return a << 24;
    case GL_LUMINANCE:
      return 0xFF000000u | r * 0x010101u;
    case GL_LUMINANCE_ALPHA:
      return a << 24 | r * 0x010101u;
    case GL_INTENSITY:
      return r * 0x01010101u;
    case GL_RGB:
      return 0xFF000000u | (rgba & 0xFFFFFFu);
    default:
      return rgba;
  }
}

// The native image's word for a texel: its colour, white for alpha textures.
uint32_t native_word(uint32_t texel, GLenum base) { return base == GL_ALPHA ? 0xFFFFFFu : texel & 0xFFFFFFu; }

// A caller image: where its pixels lie and how one reads as RGBA.
template <class T>
struct CallerImage {
  const unsigned char *pixels;
  mbc::ImageLayout layout;
  const mbc::PixelFormat *format;
  uint32_t at(int64_t col, int64_t row) const {
    const uint64_t bytes = static_cast<uint64_t>(format->count) * sizeof(T);
    const uint64_t off = layout.first + static_cast<uint64_t>(row) * layout.stride + static_cast<uint64_t>(col) * bytes;
    return caller_rgba<T>(*format, pixels + static_cast<size_t>(off));
  }
};

// Calls f with the caller image of width x height pixels (an object with
// at(col, row) giving RGBA), the component type chosen once; nothing when its
// layout cannot be addressed.
template <class F>
void with_caller_image(const void *pixels, int width, int height, const mbc::PixelFormat &format, GLenum type, F &&f) {
  mbc::with_component_type(type, [&](auto component) {
    using T = decltype(component);
    const mbc::ImageLayout l = mbc::image_layout(gl_ctx, width, height, format.count * static_cast<int>(sizeof(T)));
    if (!l.addressable) return;
    f(CallerImage<T>{static_cast<const unsigned char *>(pixels), l, &format});
  });
}

// --- The library's own images --------------------------------------------------------------

// The 256 x 256 image of level 0, allocated at the first image stored;
// null when there is no memory (natively the process has ended then).
GLTextureImage *native_image(GLTexture &t) {
  GLTextureImage &im = t.images[0];
  if (!im.pixmap) {
    im.pixmap = static_cast<uint32_t *>(mbc::zalloc(sizeof(uint32_t) * tex_size * tex_size));
    if (!im.pixmap) {
      mbc::out_of_memory("GL_OUT_OF_MEMORY");
      return nullptr;
    }
  }
  im.xsize = tex_size;
  im.ysize = tex_size;
  return &im;
}

// An upload the library cannot store: natively the process ends, as it
// always has; under OpenGL's conventions the upload is refused with code.
void unsupported_image(GLenum code) {
  if (!mbc::opengl_conventions()) gl_fatal_error("glTexImage2D: combination of parameters not handled!!");
  mbc::set_error(code);
}

mbc::WarnOnce levels_warned;

// Fills the current texture's image, 256 x 256, by nearest pixel from a
// width x height source: texel (i, j) is texel_at(column, row) for source
// column (i * inc) >> 16 with inc = width * 65536 / 256 truncated, and rows
// alike, so a source of 256 x 256 is copied pixel for pixel.
template <class TexelAt>
void store_scaled(GLTextureImage &im, int width, int height, TexelAt texel_at) {
  const uint64_t xinc = static_cast<uint64_t>(width) * 65536 / tex_size;
  const uint64_t yinc = static_cast<uint64_t>(height) * 65536 / tex_size;
  for (int j = 0; j < tex_size; j++) {
    const auto row = static_cast<int64_t>((j * yinc) >> 16);
    uint32_t *dst = im.pixmap + static_cast<size_t>(j) * tex_size;
    for (int i = 0; i < tex_size; i++) dst[i] = texel_at(static_cast<int64_t>((i * xinc) >> 16), row);
  }
}

// A native upload: what it cannot express at all is unsupported_image; a
// level other than 0 is only ignored, so that programs that upload every
// level of a chain (as mipmap builders do) keep level 0.  Only the pixels
// the scaling reads are read.
void native_upload(int target, int wanted_target, int level, int internal, int width, int height, int border,
                   int format, int type, const void *pixels) {
  const mbc::PixelFormat *f = colour_format(format);
  const GLenum base = mbc::base_format_of(internal);
  GLenum refused = GL_NO_ERROR;
  if (target != wanted_target || !f || mbc::component_bytes(static_cast<GLenum>(type)) == 0)
    refused = GL_INVALID_ENUM;
  else if (border != 0 || base == 0)
    refused = GL_INVALID_VALUE;
  else if (!gl_ctx.current_texture)
    refused = GL_INVALID_OPERATION;
  if (refused != GL_NO_ERROR) return unsupported_image(refused);
  if (width < 0 || height < 0) mbc::set_error(GL_INVALID_VALUE);
  if (level != 0) return mbc::warn_once(levels_warned, "glTexImage: texture levels other than 0 are ignored\n");
  if (!pixels || width < 1 || height < 1) return;
  with_caller_image(pixels, width, height, *f, static_cast<GLenum>(type), [&](const auto &image) {
    GLTextureImage *im = native_image(*gl_ctx.current_texture);
    if (!im) return;
    im->internal_format = internal;
    im->base_format = static_cast<int>(base);
    store_scaled(*im, width, height,
                 [&](int64_t col, int64_t row) { return native_word(texel_word(image.at(col, row), base), base); });
  });
}

// --- OpenGL's images -----------------------------------------------------------------------

bool power_of_two(int n) { return n > 0 && std::has_single_bit(static_cast<unsigned>(n)); }

// A side OpenGL accepts: 0 (no image) or a power of two up to the largest.
bool valid_side(int n) { return n == 0 || (power_of_two(n) && n <= mbc::kMaxTextureSize); }

// The levels answered for the proxy targets: sizes and formats, no pixels.
GLTextureImage proxy_levels[2][MAX_TEXTURE_LEVELS];

bool is_proxy(int target) { return target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D; }

// Replaces a level's image with a width x height one whose texel (i, j) is
// word(i, j); false (and the level as it was) when there is no memory.
template <class Word>
bool store_level(GLTextureImage &im, int width, int height, int internal, GLenum base, Word word) {
  uint32_t *texels = nullptr;
  if (width > 0 && height > 0) {
    texels = static_cast<uint32_t *>(mbc::alloc(sizeof(uint32_t) * static_cast<size_t>(width) * height));
    if (!texels) {
      mbc::out_of_memory("GL_OUT_OF_MEMORY");
      return false;
    }
    for (int j = 0; j < height; j++)
      for (int i = 0; i < width; i++) texels[static_cast<size_t>(j) * width + i] = word(i, j);
  }
  mbc::release(im.pixmap);
  im.pixmap = texels;
  im.xsize = texels ? width : 0;
  im.ysize = texels ? height : 0;
  im.internal_format = texels ? internal : 0;
  im.base_format = texels ? static_cast<int>(base) : 0;
  return true;
}

// The checks every OpenGL upload and copy makes of its level, internal
// format, size and border, in OpenGL's order; GL_NO_ERROR when they pass.
GLenum image_error(int level, int internal, int width, int height, int border) {
  if (level < 0 || level >= MAX_TEXTURE_LEVELS || mbc::base_format_of(internal) == 0 || width < 0 || height < 0 ||
      border != 0)
    return GL_INVALID_VALUE;
  if (!power_of_two(width) && width != 0) return GL_INVALID_VALUE;
  if (!power_of_two(height) && height != 0) return GL_INVALID_VALUE;
  return GL_NO_ERROR;
}

// glTexImage1D and glTexImage2D under OpenGL's conventions; one_d for the
// one-dimensional targets (height 1).
void opengl_upload(int target, bool one_d, int level, int internal, int width, int height, int border, int format,
                   int type, const void *pixels) {
  const bool proxy = is_proxy(target);
  const int plain_target = one_d ? GL_TEXTURE_1D : GL_TEXTURE_2D;
  const int proxy_target = one_d ? GL_PROXY_TEXTURE_1D : GL_PROXY_TEXTURE_2D;
  const mbc::PixelFormat *f = colour_format(format);
  if ((target != plain_target && target != proxy_target) || !f || mbc::component_bytes(static_cast<GLenum>(type)) == 0)
    return mbc::set_error(GL_INVALID_ENUM);
  if (const GLenum e = image_error(level, internal, width, height, border); e != GL_NO_ERROR) return mbc::set_error(e);
  const GLenum base = mbc::base_format_of(internal);
  const bool fits = valid_side(width) && valid_side(height);
  if (proxy) {
    GLTextureImage &p = proxy_levels[one_d ? 0 : 1][level];
    p = fits && width > 0 && height > 0 ? GLTextureImage{nullptr, width, height, internal, static_cast<int>(base)}
                                        : GLTextureImage{};
    return;
  }
  if (!fits) return mbc::set_error(GL_INVALID_VALUE);
  GLTexture *t = gl_ctx.current_texture;
  if (!t) return mbc::set_error(GL_INVALID_OPERATION);
  GLTextureImage &im = t->images[level];
  if (!pixels) {
    store_level(im, width, height, internal, base, [](int, int) { return 0u; });
    return;
  }
  with_caller_image(pixels, width, height, *f, static_cast<GLenum>(type), [&](const auto &image) {
    store_level(im, width, height, internal, base, [&](int i, int j) { return texel_word(image.at(i, j), base); });
  });
}

// --- Sub-images ----------------------------------------------------------------------------

// The level a sub-image or a sub-copy writes into, with its checks: the
// target, the level's existence and the rectangle inside it.  Natively the
// level is the 256 x 256 image, addressed texel for texel.
GLTextureImage *sub_level(int target, bool one_d, int level, int x, int y, int width, int height) {
  if (target != (one_d ? GL_TEXTURE_1D : GL_TEXTURE_2D)) {
    mbc::set_error(GL_INVALID_ENUM);
    return nullptr;
  }
  GLTexture *t = gl_ctx.current_texture;
  const bool in_range = level >= 0 && level < MAX_TEXTURE_LEVELS && (mbc::opengl_conventions() || level == 0);
  GLTextureImage *im = t && in_range ? &t->images[level] : nullptr;
  if (!im || !im->pixmap) {
    mbc::set_error(in_range ? GL_INVALID_OPERATION : GL_INVALID_VALUE);
    return nullptr;
  }
  const int64_t x1 = int64_t{x} + width, y1 = int64_t{y} + height;
  if (width < 0 || height < 0 || x < 0 || y < 0 || x1 > im->xsize || y1 > im->ysize) {
    mbc::set_error(GL_INVALID_VALUE);
    return nullptr;
  }
  return im;
}

// Writes word(i, j) at texel (x + i, y + j) of the level for the rectangle's
// pixels, each as the level's format keeps it.
template <class Word>
void store_rect(GLTextureImage &im, int x, int y, int width, int height, Word word) {
  const GLenum base = static_cast<GLenum>(im.base_format);
  const bool native = !mbc::opengl_conventions();
  for (int j = 0; j < height; j++) {
    uint32_t *row = im.pixmap + static_cast<size_t>(y + j) * static_cast<size_t>(im.xsize) + x;
    for (int i = 0; i < width; i++) {
      const uint32_t texel = texel_word(word(i, j), base);
      row[i] = native ? native_word(texel, base) : texel;
    }
  }
}

void sub_image(int target, bool one_d, int level, int x, int y, int width, int height, int format, int type,
               const void *pixels) {
  const mbc::PixelFormat *f = colour_format(format);
  if (!f || mbc::component_bytes(static_cast<GLenum>(type)) == 0) return mbc::set_error(GL_INVALID_ENUM);
  GLTextureImage *im = sub_level(target, one_d, level, x, y, width, height);
  if (!im || !pixels || width == 0 || height == 0) return;
  with_caller_image(pixels, width, height, *f, static_cast<GLenum>(type), [&](const auto &image) {
    store_rect(*im, x, y, width, height, [&](int i, int j) { return image.at(i, j); });
  });
}

// --- Copies from the frame -----------------------------------------------------------------

// The frame pixel at window (x, y) as RGBA (alpha the largest: there is no
// destination alpha); black outside the frame.
uint32_t window_rgba(const ZBuffer &zb, int64_t x, int64_t wy) {
  const int64_t y = mbc::frame_row(wy, zb.ysize);
  if (x < 0 || x >= zb.xsize || y < 0 || y >= zb.ysize) return 0xFF000000u;
  return 0xFF000000u | zb.pbuf[static_cast<size_t>(y) * static_cast<size_t>(zb.xsize) + static_cast<size_t>(x)];
}

// The remainder of v by n brought into 0 .. n - 1, also for negative v.
int wrap(int64_t v, int n) {
  const int64_t r = v % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

// glCopyTexImage under OpenGL's conventions: the width x height rectangle
// of window pixels from (x, y), y counted from the bottom row, becomes the
// level at its own size (its bottom row the image's row 0).  Pixels outside
// the frame read as black.
void copy_window_rect(const View<OP_CopyTexImage2D> &r) {
  GLContext &c = gl_ctx;
  const int target = r.target(), width = r.width(), height = r.height();
  const bool one_d = target == GL_TEXTURE_1D;
  if (target != GL_TEXTURE_2D && !one_d) return mbc::set_error(GL_INVALID_ENUM);
  if (const GLenum e = image_error(r.level(), r.internalformat(), width, height, r.border()); e != GL_NO_ERROR)
    return mbc::set_error(e);
  if ((one_d && height != 1) || !valid_side(width) || !valid_side(height)) return mbc::set_error(GL_INVALID_VALUE);
  if (c.readbuffer != GL_FRONT || !c.current_texture) return mbc::set_error(GL_INVALID_OPERATION);
  const ZBuffer &zb = *c.zb;
  const GLenum base = mbc::base_format_of(r.internalformat());
  store_level(c.current_texture->images[r.level()], width, height, r.internalformat(), base,
              [&](int i, int j) { return texel_word(window_rgba(zb, int64_t{r.x()} + i, int64_t{r.y()} + j), base); });
}

}  // namespace

// --- Answers for the rest of the library ---------------------------------------------------

GLenum mbc::base_format_of(int internal_format) {
  for (const InternalFormat &f : internal_formats)
    if (f.name == internal_format) return f.base;
  return 0;
}

uint32_t mbc::readback_word(uint32_t texel, GLenum base) {
  const uint32_t r = texel & 0xFF0000u, a = texel & 0xFF000000u;
  switch (base) {
    case GL_ALPHA:
      return a;
    case GL_LUMINANCE:
    case GL_INTENSITY:
      return 0xFF000000u | r;
    case GL_LUMINANCE_ALPHA:
      return a | r;
    case GL_RGB:
      return 0xFF000000u | texel;
    default:
      return texel;
  }
}

const GLTextureImage *mbc::proxy_level(GLenum target, int level) {
  if (!is_proxy(static_cast<int>(target)) || level < 0 || level >= MAX_TEXTURE_LEVELS) return nullptr;
  return &proxy_levels[target == GL_PROXY_TEXTURE_1D ? 0 : 1][level];
}

uint32_t *mbc::native_texels(GLTexture &t) {
  static uint32_t blank[tex_size * tex_size];
  return t.images[0].pixmap ? t.images[0].pixmap : blank;
}

void mbc::free_texture(GLTexture *t) {
  for (GLTextureImage &im : t->images) mbc::release(im.pixmap);
  mbc::release(t);
}

namespace {

mbc::Filter filter_of(int f) {
  switch (f) {
    case GL_LINEAR:
      return mbc::Filter::kLinear;
    case GL_NEAREST_MIPMAP_NEAREST:
      return mbc::Filter::kNearestMipmapNearest;
    case GL_LINEAR_MIPMAP_NEAREST:
      return mbc::Filter::kLinearMipmapNearest;
    case GL_NEAREST_MIPMAP_LINEAR:
      return mbc::Filter::kNearestMipmapLinear;
    case GL_LINEAR_MIPMAP_LINEAR:
      return mbc::Filter::kLinearMipmapLinear;
    default:
      return mbc::Filter::kNearest;
  }
}

mbc::Wrap wrap_of(int w) {
  if (w == GL_CLAMP) return mbc::Wrap::kClamp;
  if (w == GL_CLAMP_TO_EDGE) return mbc::Wrap::kEdge;
  return mbc::Wrap::kRepeat;
}

uint32_t byte_of(float v) { return static_cast<uint32_t>(mbc::trunc_to(mbc::clamp01(v) * 255.0f + 0.5f)); }

// The environment's mode and colour, and the instances that sample and combine.
void set_environment(const GLContext &c, mbc::TextureUnit &u) {
  u.env = c.tex_env_mode;
  u.env_r = byte_of(c.tex_env_color.v[0]);
  u.env_g = byte_of(c.tex_env_color.v[1]);
  u.env_b = byte_of(c.tex_env_color.v[2]);
  u.env_a = byte_of(c.tex_env_color.v[3]);
  u.sample = select_sampler(u);
  u.combine = select_combine(u);
#if MBC_SSE2_SPANS
  u.sample4 = mbc::sse2::select_sampler(u);
  u.combine4 = mbc::sse2::select_combine(u);
#endif
}

}  // namespace

// The chain is complete when every level from 1 to log2 of the larger side
// has the halved sizes (never below 1) and level 0's internal format.
//
// Natively (where only the environment's other modes come here) the unit is
// the 256 x 256 image, nearest and repeating, as the library's own spans
// sample it.
bool mbc::texture_unit(const GLContext &c, TextureUnit &u) {
  GLTexture *t = c.current_texture;
  if (!t) return false;
  if (!opengl_conventions()) {
    u = {};
    u.level[0] = {native_texels(*t), tex_size, tex_size};
    u.base = GL_RGB;
    u.min = u.mag = Filter::kNearest;
    u.wrap_s = u.wrap_t = Wrap::kRepeat;
    set_environment(c, u);
    return true;
  }
  if (!t->images[0].pixmap) return false;
  const GLTextureImage &l0 = t->images[0];
  u.min = filter_of(t->min_filter);
  u.mag = t->mag_filter == GL_LINEAR ? Filter::kLinear : Filter::kNearest;
  u.last_level = 0;
  if (is_mipmap(u.min)) {
    u.last_level = std::bit_width(static_cast<unsigned>(std::max(l0.xsize, l0.ysize))) - 1;
    for (int k = 1; k <= u.last_level; k++) {
      const GLTextureImage &l = t->images[k];
      if (!l.pixmap || l.xsize != std::max(1, l0.xsize >> k) || l.ysize != std::max(1, l0.ysize >> k) ||
          l.internal_format != l0.internal_format)
        return false;
    }
  }
  for (int k = 0; k <= u.last_level; k++) u.level[k] = {t->images[k].pixmap, t->images[k].xsize, t->images[k].ysize};
  u.base = static_cast<GLenum>(l0.base_format);
  u.wrap_s = wrap_of(t->wrap_s);
  u.wrap_t = wrap_of(t->wrap_t);
  u.border = byte_of(t->border_color[3]) << 24 | byte_of(t->border_color[0]) << 16 | byte_of(t->border_color[1]) << 8 |
             byte_of(t->border_color[2]);
  const bool one_d = !c.texture_2d_enabled;
  u.t_scale = one_d ? 0.0f : 1.0f;
  u.t_bias = one_d ? 0.5f : 0.0f;
  set_environment(c, u);
  return true;
}

extern "C" {

GLTexture *alloc_texture(int h) {
  auto *t = mbc::zalloc_one<GLTexture>();
  if (!t) {
    mbc::out_of_memory("GL_OUT_OF_MEMORY");
    return nullptr;
  }
  t->min_filter = GL_NEAREST_MIPMAP_LINEAR;
  t->mag_filter = GL_LINEAR;
  t->wrap_s = t->wrap_t = GL_REPEAT;
  t->priority = 1.0f;
  link_texture(t, h);
  return t;
}

void glInitTextures(void) {
  gl_ctx.texture_2d_enabled = 0;
  gl_ctx.current_texture = find_texture(0);
  gl_ctx.tex_env_mode = GL_MODULATE;
  gl_ctx.tex_env_color = {};
  mbc::init_texgen(gl_ctx);
  for (auto &levels : proxy_levels)
    for (GLTextureImage &l : levels) l = {};
}

// Names are handed out above the largest signed name in use, so negative
// names never move the range; nothing is created until a name is bound.
void glGenTextures(GLsizei n, GLuint *textures) {
  if (mbc::no_context()) return;
  if (n < 0) return mbc::set_error(GL_INVALID_VALUE);
  int largest = 0;
  for (int k = 0; k < TEXTURE_HASH_TABLE_SIZE; k++) {
    for (GLTexture *t = gl_ctx.shared_state.texture_hash_table[k]; t; t = t->next) {
      if (t->handle > largest) largest = t->handle;
    }
  }
  for (GLsizei i = 0; i < n; i++) textures[i] = static_cast<GLuint>(largest) + 1u + static_cast<GLuint>(i);
}

void glDeleteTextures(GLsizei n, const GLuint *textures) {
  if (mbc::no_context()) return;
  if (n < 0) return mbc::set_error(GL_INVALID_VALUE);
  mbc::flush_vertices();
  for (GLsizei i = 0; i < n; i++) delete_one(static_cast<int>(textures[i]));
}

GLboolean glIsTexture(GLuint texture) {
  if (mbc::no_context()) return GL_FALSE;
  return find_texture(static_cast<int>(texture)) ? 1 : 0;
}

GLboolean glAreTexturesResident(GLsizei n, const GLuint *textures, GLboolean *residences) {
  if (mbc::no_context()) return GL_FALSE;
  if (n < 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return GL_FALSE;
  }
  GLboolean all = 1;
  for (GLsizei i = 0; i < n; i++) {
    residences[i] = glIsTexture(textures[i]);
    if (!residences[i]) all = 0;
  }
  return all;
}

// Level 0's pixels: natively the one 256 x 256 image.
void *glGetTexturePixmap(GLint text, GLint level, GLint *xsize, GLint *ysize) {
  if (mbc::no_context()) return nullptr;
  GLTexture *t = find_texture(text);
  if (!t || level != 0) return nullptr;
  *xsize = t->images[0].xsize;
  *ysize = t->images[0].ysize;
  return t->images[0].pixmap;
}

// Every target binds the same object; one that is no texture target is an
// error (and binds nothing under OpenGL's conventions).  Out of memory, the
// binding stays as it was.
void glopBindTexture(GLParam *p) {
  const View<OP_BindTexture> r{p};
  if (r.target() != GL_TEXTURE_1D && r.target() != GL_TEXTURE_2D && mbc::refuse(GL_INVALID_ENUM)) return;
  if (GLTexture *t = find_or_create(r.texture())) gl_ctx.current_texture = t;
}

void glopTexImage2D(GLParam *p) {
  const View<OP_TexImage2D> r{p};
  if (mbc::opengl_conventions())
    return opengl_upload(r.target(), false, r.level(), r.components(), r.width(), r.height(), r.border(), r.format(),
                         r.type(), r.pixels());
  native_upload(r.target(), GL_TEXTURE_2D, r.level(), r.components(), r.width(), r.height(), r.border(), r.format(),
                r.type(), r.pixels());
}

// Natively the one source row is stretched to 256 columns and repeated in
// every row; under OpenGL's conventions the image is one row high.
void glopTexImage1D(GLParam *p) {
  const View<OP_TexImage1D> r{p};
  if (mbc::opengl_conventions())
    return opengl_upload(r.target(), true, r.level(), r.components(), r.width(), 1, r.border(), r.format(), r.type(),
                         r.pixels());
  native_upload(r.target(), GL_TEXTURE_1D, r.level(), r.components(), r.width(), 1, r.border(), r.format(), r.type(),
                r.pixels());
}

// A one-dimensional sub-image is recorded as a two-dimensional one of one
// row at yoffset 0 with target GL_TEXTURE_1D.
void glopTexSubImage2D(GLParam *p) {
  const View<OP_TexSubImage2D> r{p};
  const bool one_d = r.target() == GL_TEXTURE_1D;
  sub_image(r.target(), one_d, r.level(), r.xoffset(), r.yoffset(), r.width(), r.height(), r.format(), r.type(),
            r.pixels());
}

// Copies the 256 frame rows just above row y, from column x on, wrapping
// around every edge of the frame; texture row 0 is frame row y - 256.  A
// one-dimensional copy (target GL_TEXTURE_1D, height 1, as glCopyTexImage1D
// records it) copies the one row just above row y into every texture row.
// Word 3, the internal format, is not examined.
void glopCopyTexImage2D(GLParam *p) {
  const View<OP_CopyTexImage2D> r{p};
  if (mbc::opengl_conventions()) return copy_window_rect(r);
  GLContext &c = gl_ctx;
  const int x = r.x();
  const int y = r.y();
  const bool one_row = r.target() == GL_TEXTURE_1D && r.height() == 1;
  const bool full = r.target() == GL_TEXTURE_2D && r.height() == tex_size;
  if (c.readbuffer != GL_FRONT || !c.current_texture || !(one_row || full) || r.level() != 0 || r.border() != 0 ||
      r.width() != tex_size) {
    mbc::set_error(r.width() < 0 || r.height() < 0 || r.level() < 0 ? GL_INVALID_VALUE : GL_INVALID_OPERATION);
    return;
  }
  const ZBuffer &zb = *c.zb;
  if (zb.xsize <= 0 || zb.ysize <= 0) return;  // an empty frame has nothing to copy
  GLTextureImage *im = native_image(*c.current_texture);
  if (!im) return;
  im->internal_format = GL_RGB;
  im->base_format = GL_RGB;
  for (int j = 0; j < tex_size; j++) {
    const int64_t source_row = one_row ? int64_t{y} - 1 : int64_t{y} - tex_size + j;
    const uint32_t *row = zb.pbuf + static_cast<size_t>(wrap(source_row, zb.ysize)) * zb.xsize;
    uint32_t *dst = im->pixmap + static_cast<size_t>(j) * tex_size;
    for (int i = 0; i < tex_size; i++) dst[i] = row[wrap(int64_t{x} + i, zb.xsize)];
  }
}

// The window rectangle from (x, y) (y from the bottom under OpenGL's
// conventions, from the top natively) into texels (xoffset, yoffset) on,
// its first window row into the rectangle's first texel row.  Pixels outside
// the frame read as black.  A one-dimensional copy is recorded as one row
// with target GL_TEXTURE_1D.
void glopCopyTexSubImage2D(GLParam *p) {
  const View<OP_CopyTexSubImage2D> r{p};
  const bool one_d = r.target() == GL_TEXTURE_1D;
  GLTextureImage *im = sub_level(r.target(), one_d, r.level(), r.xoffset(), r.yoffset(), r.width(), r.height());
  if (!im) return;
  if (gl_ctx.readbuffer != GL_FRONT) return mbc::set_error(GL_INVALID_OPERATION);
  const ZBuffer &zb = *gl_ctx.zb;
  store_rect(*im, r.xoffset(), r.yoffset(), r.width(), r.height(),
             [&](int i, int j) { return window_rgba(zb, int64_t{r.x()} + i, int64_t{r.y()} + j); });
}

// Filters and wraps are kept under both conventions (natively sampling
// stays nearest and repeating); values OpenGL refuses change nothing.
void glopTexParameter(GLParam *p) {
  const View<OP_TexParameter> r{p};
  GLTexture *t = gl_ctx.current_texture;
  if (r.target() != GL_TEXTURE_1D && r.target() != GL_TEXTURE_2D) return mbc::set_error(GL_INVALID_ENUM);
  if (!t) return;
  const float v = r.v(0);
  const int e = mbc::trunc_to(v);
  const auto one_of = [e](std::initializer_list<int> names) {
    for (int n : names)
      if (n == e) return true;
    return false;
  };
  switch (r.pname()) {
    case GL_TEXTURE_MIN_FILTER:
      if (!one_of({GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
                   GL_LINEAR_MIPMAP_LINEAR}))
        return mbc::set_error(GL_INVALID_ENUM);
      t->min_filter = e;
      return;
    case GL_TEXTURE_MAG_FILTER:
      if (!one_of({GL_NEAREST, GL_LINEAR})) return mbc::set_error(GL_INVALID_ENUM);
      t->mag_filter = e;
      return;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
      if (!one_of({GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE})) return mbc::set_error(GL_INVALID_ENUM);
      (r.pname() == GL_TEXTURE_WRAP_S ? t->wrap_s : t->wrap_t) = e;
      return;
    case GL_TEXTURE_BORDER_COLOR:
      for (int k = 0; k < 4; k++) t->border_color[k] = mbc::clamp01(r.v(k));
      return;
    case GL_TEXTURE_PRIORITY:
      t->priority = mbc::clamp01(v);
      return;
    default:
      return mbc::set_error(GL_INVALID_ENUM);
  }
}

void glopTexEnv(GLParam *p) {
  const View<OP_TexEnv> r{p};
  GLContext &c = gl_ctx;
  if (r.target() != GL_TEXTURE_ENV) return mbc::set_error(GL_INVALID_ENUM);
  if (r.pname() == GL_TEXTURE_ENV_MODE) {
    const int m = mbc::trunc_to(r.v(0));
    if (m != GL_MODULATE && m != GL_REPLACE && m != GL_DECAL && m != GL_BLEND) return mbc::set_error(GL_INVALID_ENUM);
    c.tex_env_mode = m;
  } else if (r.pname() == GL_TEXTURE_ENV_COLOR) {
    for (int k = 0; k < 4; k++) c.tex_env_color.v[k] = mbc::clamp01(r.v(k));
  } else {
    mbc::set_error(GL_INVALID_ENUM);
  }
}

}  // extern "C"
