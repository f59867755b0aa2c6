// Queries of lights, materials and textures.
//
// Each float query reports what the library holds (colours as they were
// clamped when set, a light position in eye coordinates); each integer query
// converts the float answer as OpenGL does: colours map 1.0 to the largest
// integer and -1.0 to the smallest, every other value rounds to the nearest
// integer.  Natively texture answers describe what every texture is there:
// one 256 x 256 RGB image at level 0, sampled nearest, repeating; under
// OpenGL's conventions they describe the bound object's levels and
// parameters.  A name without an answer writes nothing and warns.
#include "context/runtime.h"
#include "pixel/pixel_format.h"
#include "private.h"
#include "texture/texture.h"

namespace {

// Room for the largest answer of these queries.
constexpr int max_values = 4;

struct Answer {
  int count = 0;  // 0: no answer
  bool colour = false;
  float v[max_values] = {};
};

Answer values(int count, bool colour, const float *v) {
  Answer a;
  a.count = count;
  a.colour = colour;
  for (int k = 0; k < count; k++) a.v[k] = v[k];
  return a;
}

Answer one(float v) { return values(1, false, &v); }

// (2^32 - 1) c - 1) / 2, rounded to nearest, saturating.
GLint colour_to_int(float c) {
  return mbc::trunc_to<GLint>(std::floor((4294967295.0 * static_cast<double>(c) - 1.0) / 2.0 + 0.5));
}

GLint nearest_int(float v) { return mbc::trunc_to<GLint>(std::floor(static_cast<double>(v) + 0.5)); }

void write_floats(const Answer &a, GLfloat *params) {
  for (int k = 0; k < a.count; k++) params[k] = a.v[k];
}

void write_ints(const Answer &a, GLint *params) {
  for (int k = 0; k < a.count; k++) params[k] = a.colour ? colour_to_int(a.v[k]) : nearest_int(a.v[k]);
}

Answer light_answer(GLenum light, GLenum pname) {
  const uint32_t i = light - static_cast<uint32_t>(GL_LIGHT0);
  if (i >= MAX_LIGHTS) return {};
  const GLLight &l = gl_ctx.lights[i];
  switch (pname) {
    case GL_AMBIENT:
      return values(4, true, l.ambient.v);
    case GL_DIFFUSE:
      return values(4, true, l.diffuse.v);
    case GL_SPECULAR:
      return values(4, true, l.specular.v);
    case GL_POSITION:
      return values(4, false, l.position.v);
    case GL_SPOT_DIRECTION:
      return values(3, false, l.spot_direction.v);
    case GL_SPOT_EXPONENT:
      return one(l.spot_exponent);
    case GL_SPOT_CUTOFF:
      return one(l.spot_cutoff);
    case GL_CONSTANT_ATTENUATION:
      return one(l.attenuation[0]);
    case GL_LINEAR_ATTENUATION:
      return one(l.attenuation[1]);
    case GL_QUADRATIC_ATTENUATION:
      return one(l.attenuation[2]);
    default:
      return {};
  }
}

Answer material_answer(GLenum face, GLenum pname) {
  if (face != GL_FRONT && face != GL_BACK) return {};
  const GLMaterial &m = gl_ctx.materials[face == GL_FRONT ? 0 : 1];
  // Colour index lighting does not exist here; the indexes are their initial 0, 1, 1.
  static constexpr float color_indexes[3] = {0.0f, 1.0f, 1.0f};
  switch (pname) {
    case GL_EMISSION:
      return values(4, true, m.emission.v);
    case GL_AMBIENT:
      return values(4, true, m.ambient.v);
    case GL_DIFFUSE:
      return values(4, true, m.diffuse.v);
    case GL_SPECULAR:
      return values(4, true, m.specular.v);
    case GL_SHININESS:
      return one(m.shininess);
    case GL_COLOR_INDEXES:
      return values(3, false, color_indexes);
    default:
      return {};
  }
}

Answer tex_env_answer(GLenum target, GLenum pname) {
  const GLContext &c = gl_ctx;
  if (target != GL_TEXTURE_ENV) return {};
  if (pname == GL_TEXTURE_ENV_MODE) return one(static_cast<float>(c.tex_env_mode));
  if (pname == GL_TEXTURE_ENV_COLOR) return values(4, true, c.tex_env_color.v);
  return {};
}

bool texture_target(GLenum target) { return target == GL_TEXTURE_1D || target == GL_TEXTURE_2D; }

Answer tex_parameter_answer(GLenum target, GLenum pname) {
  static constexpr float no_colour[4] = {};
  if (!texture_target(target)) return {};
  const GLTexture *t = mbc::opengl_conventions() ? gl_ctx.current_texture : nullptr;
  switch (pname) {
    case GL_TEXTURE_MAG_FILTER:
      return one(static_cast<float>(t ? t->mag_filter : GL_NEAREST));
    case GL_TEXTURE_MIN_FILTER:
      return one(static_cast<float>(t ? t->min_filter : GL_NEAREST));
    case GL_TEXTURE_WRAP_S:
      return one(static_cast<float>(t ? t->wrap_s : GL_REPEAT));
    case GL_TEXTURE_WRAP_T:
      return one(static_cast<float>(t ? t->wrap_t : GL_REPEAT));
    case GL_TEXTURE_BORDER_COLOR:
      return values(4, true, t ? t->border_color : no_colour);
    case GL_TEXTURE_PRIORITY:
      return one(t ? t->priority : 1.0f);
    case GL_TEXTURE_RESIDENT:
      return one(1.0f);
    default:
      return {};
  }
}

// The level a level query describes under OpenGL's conventions: of the
// bound object, or of a proxy target; null for no level.
const GLTextureImage *opengl_level(GLenum target, GLint level) {
  if (const GLTextureImage *p = mbc::proxy_level(target, level)) return p;
  const GLTexture *t = gl_ctx.current_texture;
  if (!texture_target(target) || !t || level < 0 || level >= MAX_TEXTURE_LEVELS) return nullptr;
  return &t->images[level];
}

// The bits of one channel of a base format: 8 where it has the channel.
float channel_bits(GLenum base, GLenum pname) {
  switch (pname) {
    case GL_TEXTURE_RED_SIZE:
    case GL_TEXTURE_GREEN_SIZE:
    case GL_TEXTURE_BLUE_SIZE:
      return base == GL_RGB || base == GL_RGBA ? 8.0f : 0.0f;
    case GL_TEXTURE_ALPHA_SIZE:
      return base == GL_ALPHA || base == GL_LUMINANCE_ALPHA || base == GL_RGBA ? 8.0f : 0.0f;
    case GL_TEXTURE_LUMINANCE_SIZE:
      return base == GL_LUMINANCE || base == GL_LUMINANCE_ALPHA ? 8.0f : 0.0f;
    default:
      return base == GL_INTENSITY ? 8.0f : 0.0f;
  }
}

Answer opengl_level_answer(GLenum target, GLint level, GLenum pname) {
  const bool proxy = mbc::proxy_level(target, 0) != nullptr;
  if (!texture_target(target) && !proxy) return {};
  const GLTextureImage *im = opengl_level(target, level);
  const GLTextureImage none{};
  if (!im) im = &none;
  switch (pname) {
    case GL_TEXTURE_WIDTH:
      return one(static_cast<float>(im->xsize));
    case GL_TEXTURE_HEIGHT:
      return one(static_cast<float>(im->ysize));
    case GL_TEXTURE_INTERNAL_FORMAT:
      return one(static_cast<float>(im->xsize > 0 ? im->internal_format : 1));
    case GL_TEXTURE_BORDER:
      return one(0.0f);
    case GL_TEXTURE_RED_SIZE:
    case GL_TEXTURE_GREEN_SIZE:
    case GL_TEXTURE_BLUE_SIZE:
    case GL_TEXTURE_ALPHA_SIZE:
    case GL_TEXTURE_LUMINANCE_SIZE:
    case GL_TEXTURE_INTENSITY_SIZE:
      return one(channel_bits(static_cast<GLenum>(im->base_format), pname));
    default:
      return {};
  }
}

// Natively: level 0 of the current texture; other levels do not exist and
// answer 0.
Answer tex_level_answer(GLenum target, GLint level, GLenum pname) {
  if (mbc::opengl_conventions()) return opengl_level_answer(target, level, pname);
  if (!texture_target(target)) return {};
  const GLTexture *t = gl_ctx.current_texture;
  const bool exists = level == 0 && t && t->images[0].xsize > 0;
  const float width = exists ? static_cast<float>(t->images[0].xsize) : 0.0f;
  const float height = exists ? static_cast<float>(target == GL_TEXTURE_1D ? 1 : t->images[0].ysize) : 0.0f;
  const auto if_exists = [exists](float v) { return one(exists ? v : 0.0f); };
  switch (pname) {
    case GL_TEXTURE_WIDTH:
      return one(width);
    case GL_TEXTURE_HEIGHT:
      return one(height);
    case GL_TEXTURE_INTERNAL_FORMAT:
      return if_exists(static_cast<float>(GL_RGB));
    case GL_TEXTURE_BORDER:
      return one(0.0f);
    case GL_TEXTURE_RED_SIZE:
    case GL_TEXTURE_GREEN_SIZE:
    case GL_TEXTURE_BLUE_SIZE:
      return if_exists(8.0f);
    case GL_TEXTURE_ALPHA_SIZE:
    case GL_TEXTURE_LUMINANCE_SIZE:
    case GL_TEXTURE_INTENSITY_SIZE:
      return one(0.0f);
    default:
      return {};
  }
}

bool answered(const Answer &a, const char *entry_point, GLenum pname) {
  if (a.count) return true;
  mbc::set_error(GL_INVALID_ENUM);
  mbc_warning("%s: no answer for 0x%X\n", entry_point, static_cast<unsigned>(pname));
  return false;
}

}  // namespace

extern "C" {

void glGetLightfv(GLenum light, GLenum pname, GLfloat *params) {
  if (mbc::no_context()) return;
  const Answer a = light_answer(light, pname);
  if (answered(a, "glGetLightfv", pname)) write_floats(a, params);
}
void glGetLightiv(GLenum light, GLenum pname, GLint *params) {
  if (mbc::no_context()) return;
  const Answer a = light_answer(light, pname);
  if (answered(a, "glGetLightiv", pname)) write_ints(a, params);
}

void glGetMaterialfv(GLenum face, GLenum pname, GLfloat *params) {
  if (mbc::no_context()) return;
  const Answer a = material_answer(face, pname);
  if (answered(a, "glGetMaterialfv", pname)) write_floats(a, params);
}
void glGetMaterialiv(GLenum face, GLenum pname, GLint *params) {
  if (mbc::no_context()) return;
  const Answer a = material_answer(face, pname);
  if (answered(a, "glGetMaterialiv", pname)) write_ints(a, params);
}

void glGetTexEnvfv(GLenum target, GLenum pname, GLfloat *params) {
  if (mbc::no_context()) return;
  const Answer a = tex_env_answer(target, pname);
  if (answered(a, "glGetTexEnvfv", pname)) write_floats(a, params);
}
void glGetTexEnviv(GLenum target, GLenum pname, GLint *params) {
  if (mbc::no_context()) return;
  const Answer a = tex_env_answer(target, pname);
  if (answered(a, "glGetTexEnviv", pname)) write_ints(a, params);
}

void glGetTexParameterfv(GLenum target, GLenum pname, GLfloat *params) {
  if (mbc::no_context()) return;
  const Answer a = tex_parameter_answer(target, pname);
  if (answered(a, "glGetTexParameterfv", pname)) write_floats(a, params);
}
void glGetTexParameteriv(GLenum target, GLenum pname, GLint *params) {
  if (mbc::no_context()) return;
  const Answer a = tex_parameter_answer(target, pname);
  if (answered(a, "glGetTexParameteriv", pname)) write_ints(a, params);
}

void glGetTexLevelParameterfv(GLenum target, GLint level, GLenum pname, GLfloat *params) {
  if (mbc::no_context()) return;
  const Answer a = tex_level_answer(target, level, pname);
  if (answered(a, "glGetTexLevelParameterfv", pname)) write_floats(a, params);
}
void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint *params) {
  if (mbc::no_context()) return;
  const Answer a = tex_level_answer(target, level, pname);
  if (answered(a, "glGetTexLevelParameteriv", pname)) write_ints(a, params);
}

// The stored image of the current texture as wide and tall as the level
// queries say (one row for GL_TEXTURE_1D, nothing at other levels or before
// an image is loaded), texture row 0 first under both conventions.  Any
// colour format and component type glReadPixels writes, placed by the pack
// parameters; luminance is the red channel, alpha natively the largest
// value.  Under OpenGL's conventions any level, each texel as its base
// format reads back (mbc::readback_word).
void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid *pixels) {
  if (mbc::no_context()) return;
  const mbc::PixelFormat *f = mbc::pixel_format(format);
  const int bytes = mbc::component_bytes(type);
  if (!texture_target(target) || !f || f->channel[0] == mbc::Channel::depth || bytes == 0) {
    mbc::set_error(GL_INVALID_ENUM);
    mbc_warning("glGetTexImage: the target, format or type is not one of a colour texture image\n");
    return;
  }
  if (level < 0) {
    mbc::set_error(GL_INVALID_VALUE);
    return;
  }
  const int width = mbc::trunc_to(tex_level_answer(target, level, GL_TEXTURE_WIDTH).v[0]);
  const int height = mbc::trunc_to(tex_level_answer(target, level, GL_TEXTURE_HEIGHT).v[0]);
  if (!pixels || width <= 0 || height <= 0) return;
  const mbc::ImageLayout l = mbc::pack_layout(gl_ctx, width, height, f->count * bytes);
  if (!l.addressable) return;
  const bool opengl = mbc::opengl_conventions();
  const GLTextureImage &im = gl_ctx.current_texture->images[opengl ? level : 0];
  const GLenum base = static_cast<GLenum>(im.base_format);
  const auto texel = [&im, opengl, base](int64_t i, int64_t j) {
    const uint32_t t = im.pixmap[static_cast<size_t>(j) * static_cast<size_t>(im.xsize) + static_cast<size_t>(i)];
    return opengl ? mbc::readback_word(t, base) : t;
  };
  mbc::pack_pixels(*f, type, opengl ? mbc::Luminance::rgba_texel : mbc::Luminance::red, l, {0, width, 0, height}, texel,
                   pixels);
}

}  // extern "C"
