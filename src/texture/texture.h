// What the texture module tells the rest of the library: the base format of
// an internal format, how a stored texel reads back, the proxy targets'
// levels, and the sampling state of the bound texture for the OpenGL
// textured spans.
#pragma once

#include "private.h"
#include "raster/texture_sampler.h"

namespace mbc {

// The largest texture side under OpenGL's conventions (levels 0 .. 11).
inline constexpr int kMaxTextureSize = 1 << (MAX_TEXTURE_LEVELS - 1);

// GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_INTENSITY, GL_RGB or GL_RGBA
// for an internal format (1 .. 4, a base format or a sized one), else 0.
GLenum base_format_of(int internal_format);

// A stored OpenGL texel (0xAARRGGBB as GLTextureImage says) as an image read
// back gives it: a one-component base format in red, two components in red
// and alpha, green and blue 0, alpha 0xFF where the format has none.
uint32_t readback_word(uint32_t texel, GLenum base);

// The level of a proxy target, or null when target is no proxy target or
// level is outside 0 .. MAX_TEXTURE_LEVELS - 1.
const GLTextureImage *proxy_level(GLenum target, int level);

// The texels the library's own textured spans read: level 0, or a black
// 256 x 256 image while the object has none.
uint32_t *native_texels(GLTexture &t);

// Releases a texture object and every image it holds.
void free_texture(GLTexture *t);

// The bound texture as the OpenGL textured spans sample it, with the
// context's texture environment; false when it cannot texture (no level 0,
// or a mipmap filter over an incomplete chain), and then texturing is off.
bool texture_unit(const GLContext &c, TextureUnit &unit);

}  // namespace mbc
