// The table of caller image formats.
#include "pixel/pixel_format.h"

namespace {

using mbc::Channel;

// Slots past the count are zero-initialised, which reads as Channel::red, so the count alone keeps
// pack_as and frame_pixel off them. Depth stands alone because pack_as picks one maximum per
// format from channel[0].
constexpr mbc::PixelFormat formats[] = {
    {GL_RED, 1, {Channel::red}},
    {GL_GREEN, 1, {Channel::green}},
    {GL_BLUE, 1, {Channel::blue}},
    {GL_ALPHA, 1, {Channel::alpha}},
    {GL_RGB, 3, {Channel::red, Channel::green, Channel::blue}},
    {GL_BGR, 3, {Channel::blue, Channel::green, Channel::red}},
    {GL_RGBA, 4, {Channel::red, Channel::green, Channel::blue, Channel::alpha}},
    {GL_BGRA, 4, {Channel::blue, Channel::green, Channel::red, Channel::alpha}},
    {GL_LUMINANCE, 1, {Channel::luminance}},
    {GL_LUMINANCE_ALPHA, 2, {Channel::luminance, Channel::alpha}},
    {GL_DEPTH_COMPONENT, 1, {Channel::depth}},
};

}  // namespace

namespace mbc {

const PixelFormat *pixel_format(GLenum name) {
  // The result points into the static table, so it stays valid for the whole run and is not the
  // caller's to free.
  for (const PixelFormat &f : formats)
    if (f.name == name) return &f;
  return nullptr;
}

int component_bytes(GLenum type) {
  // Keep these cases in step with with_component_type, whose C types set the stride pack_as uses:
  // GL_RGB of GL_SHORT takes 3 * 2 = 6 bytes a pixel.
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
      return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
      return 2;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
      return 4;
    default:
      return 0;
  }
}

}  // namespace mbc
