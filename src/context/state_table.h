// The context's state, one row per piece.
//
// Each row says where a piece of state lives, whether glEnable switches it,
// the name the getters answer it under and how many values they write, its
// default, and the attribute groups that save it.  glEnable, glDisable,
// glIsEnabled, the four getters, glInit's defaults and glPopAttrib walk
// these rows instead of listing the state again: adding a piece of state is
// one row here plus the code that acts on it.
//
// Every getter answers every row, converted between types as OpenGL
// converts; a few rows answer only under one of the two conventions, where
// the library's own answer differs from OpenGL's.
#pragma once

#include <span>

#include "context/runtime.h"
#include "geometry/vertex_stage.h"
#include "private.h"

namespace mbc {

// What a stored value is, which decides how it converts between getters.
enum class Kind : unsigned char {
  integer,  // counts, sizes and names: as they are
  boolean,  // switches: 0 or 1
  real,     // floats: rounded to the nearest integer for glGetIntegerv
  colour,   // colours, normals and depths: 1 maps to the largest integer, -1 to the smallest
};

// Under which conventions the getters find a row; enabling, defaults and
// attribute groups use every row whatever the conventions.
enum class Answers : unsigned char { always, native, opengl };

// Reads the values of one name (index: its offset from the row's first
// name); false when there is nothing to report.
using ReadState = bool (*)(const GLContext &, const ZBuffer &, int index, double *out);
// Stores values into the state of the context being changed.
using WriteState = void (*)(GLContext &, ZBuffer &, int index, const double *in);

// Where a piece of state lives: one member of the context or of the frame
// buffer, or a pair of functions for state with no single member.  A row
// with no place at all is a fixed answer: its default.
struct Place {
  int GLContext::*word = nullptr;
  int bit = 0;  // with word: the one bit of it this row is
  unsigned GLContext::*uword = nullptr;
  unsigned char GLContext::*byte = nullptr;
  float GLContext::*real = nullptr;
  V4 GLContext::*vec = nullptr;
  int (GLContext::*words)[4] = nullptr;
  int ZBuffer::*zword = nullptr;
  float ZBuffer::*zreal = nullptr;
  WriteState write = nullptr;  // with read below: state behind functions
};

constexpr Place word(int GLContext::*m, int bit = 0) { return {.word = m, .bit = bit}; }
constexpr Place uword(unsigned GLContext::*m) { return {.uword = m}; }
constexpr Place byte(unsigned char GLContext::*m) { return {.byte = m}; }
constexpr Place real(float GLContext::*m) { return {.real = m}; }
constexpr Place vec(V4 GLContext::*m) { return {.vec = m}; }
constexpr Place words(int (GLContext::*m)[4]) { return {.words = m}; }
constexpr Place zword(int ZBuffer::*m) { return {.zword = m}; }
constexpr Place zreal(float ZBuffer::*m) { return {.zreal = m}; }
constexpr Place through(WriteState w) { return {.write = w}; }

struct StateRow {
  GLenum name;                             // the getters' name; glEnable's too when cap is set
  int count = 1;                           // values each getter writes
  Kind kind = Kind::integer;               // how the values convert
  Place at = {};                           // where it lives
  ReadState read = nullptr;                // what the getters answer, when not the place as stored
  bool cap = false;                        // glEnable, glDisable and glIsEnabled take the name
  void (*changed)(GLContext &) = nullptr;  // after glEnable, glDisable or a pop changed it
  double init[4] = {};                     // default under the library's conventions
  const double *opengl_init = nullptr;     // default under OpenGL's where it differs
  GLbitfield groups = 0;                   // glPushAttrib groups that save it (or, with no place, what it reads)
  GLbitfield client_groups = 0;            // glPushClientAttrib groups that save it
  Answers answers = Answers::always;
  bool raw = false;  // a switch the library's conventions report as the stored word, not 0 or 1
  int span = 1;      // consecutive names the row stands for (the lights)
};

inline bool has_place(const Place &p) {
  return p.word || p.uword || p.byte || p.real || p.vec || p.words || p.zword || p.zreal || p.write;
}

// The values stored at a member place, as doubles (exact for every int and float).
inline void read_place(const Place &p, const GLContext &c, const ZBuffer &zb, double *out) {
  if (p.word) {
    out[0] = p.bit ? ((c.*p.word & p.bit) != 0) : c.*p.word;
  } else if (p.uword) {
    out[0] = c.*p.uword;
  } else if (p.byte) {
    out[0] = c.*p.byte;
  } else if (p.real) {
    out[0] = c.*p.real;
  } else if (p.vec) {
    for (int k = 0; k < 4; k++) out[k] = (c.*p.vec).v[k];
  } else if (p.words) {
    for (int k = 0; k < 4; k++) out[k] = (c.*p.words)[k];
  } else if (p.zword) {
    out[0] = zb.*p.zword;
  } else if (p.zreal) {
    out[0] = zb.*p.zreal;
  }
}

// Narrows a double that holds an int, an unsigned or a float back into it.
inline int stored_int(double v) {
  if (!(v >= -2147483648.0 && v <= 4294967295.0)) return 0;
  return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}

inline void write_place(const Place &p, GLContext &c, ZBuffer &zb, int index, const double *in) {
  if (p.word && p.bit) {
    if (in[0] != 0.0)
      c.*p.word |= p.bit;
    else
      c.*p.word &= ~p.bit;
  } else if (p.word) {
    c.*p.word = stored_int(in[0]);
  } else if (p.uword) {
    c.*p.uword = static_cast<unsigned>(stored_int(in[0]));
  } else if (p.byte) {
    c.*p.byte = static_cast<unsigned char>(stored_int(in[0]));
  } else if (p.real) {
    c.*p.real = static_cast<float>(in[0]);
  } else if (p.vec) {
    for (int k = 0; k < 4; k++) (c.*p.vec).v[k] = static_cast<float>(in[k]);
  } else if (p.words) {
    for (int k = 0; k < 4; k++) (c.*p.words)[k] = stored_int(in[k]);
  } else if (p.zword) {
    zb.*p.zword = stored_int(in[0]);
  } else if (p.zreal) {
    zb.*p.zreal = static_cast<float>(in[0]);
  } else if (p.write) {
    p.write(c, zb, index, in);
  }
}

namespace state {

inline constexpr double one[4] = {1};
inline constexpr double four[4] = {4};
inline constexpr double opaque_white[4] = {1, 1, 1, 1};
inline constexpr double towards_viewer[4] = {0, 0, 1, 0};

inline bool light_on(const GLContext &c, const ZBuffer &, int k, double *out) {
  out[0] = c.lights[k].enabled;
  return true;
}
inline bool clip_plane_on(const GLContext &c, const ZBuffer &, int k, double *out) {
  out[0] = c.clip_planes_enabled >> k & 1;
  return true;
}
inline void switch_clip_plane(GLContext &c, ZBuffer &, int k, const double *in) {
  if (in[0] != 0.0)
    c.clip_planes_enabled |= 1 << k;
  else
    c.clip_planes_enabled &= ~(1 << k);
}
// The enabled lights are chained: a switch goes through the routine that keeps the chain.
inline void switch_light(GLContext &, ZBuffer &, int k, const double *in) { gl_enable_disable_light(k, in[0] != 0.0); }

inline bool viewport(const GLContext &c, const ZBuffer &, int, double *out) {
  out[0] = c.viewport.xmin;
  out[1] = c.viewport.ymin;
  out[2] = c.viewport.xsize;
  out[3] = c.viewport.ysize;
  return true;
}
inline void set_viewport(GLContext &c, ZBuffer &, int, const double *in) {
  c.viewport.xmin = stored_int(in[0]);
  c.viewport.ymin = stored_int(in[1]);
  c.viewport.xsize = stored_int(in[2]);
  c.viewport.ysize = stored_int(in[3]);
  gl_set_viewport_transform(&c.viewport);
}

inline bool depth_range(const GLContext &c, const ZBuffer &, int, double *out) {
  out[0] = c.depth_range[0];
  out[1] = c.depth_range[1];
  return true;
}
inline void set_depth_range(GLContext &c, ZBuffer &, int, const double *in) {
  c.depth_range[0] = static_cast<float>(in[0]);
  c.depth_range[1] = static_cast<float>(in[1]);
  gl_set_viewport_transform(&c.viewport);
}

inline bool polygon_modes(const GLContext &c, const ZBuffer &, int, double *out) {
  out[0] = c.polygon_mode_front;
  out[1] = c.polygon_mode_back;
  return true;
}
inline void set_polygon_modes(GLContext &c, ZBuffer &, int, const double *in) {
  c.polygon_mode_front = stored_int(in[0]);
  c.polygon_mode_back = stored_int(in[1]);
}

// Depth testing is on for the word 1 only, as the scan converters read it.
inline bool depth_test(const GLContext &, const ZBuffer &zb, int, double *out) {
  out[0] = zb.depth_test == 1;
  return true;
}

// A mode outside the three stacks has no name to report.
inline bool matrix_mode(const GLContext &c, const ZBuffer &, int, double *out) {
  if (c.matrix_mode < 0 || c.matrix_mode > 2) return false;
  out[0] = GL_MODELVIEW + c.matrix_mode;
  return true;
}

// The library's conventions report the word it keeps (1 for clockwise).
inline bool front_face(const GLContext &c, const ZBuffer &, int, double *out) {
  out[0] = !opengl_conventions() ? c.current_front_face : c.current_front_face ? GL_CW : GL_CCW;
  return true;
}

inline bool list_mode(const GLContext &c, const ZBuffer &, int, double *out) {
  out[0] = !c.compile_flag ? 0 : c.exec_flag ? GL_COMPILE_AND_EXECUTE : GL_COMPILE;
  return true;
}

inline bool conventions(const GLContext &, const ZBuffer &, int, double *out) {
  out[0] = opengl_conventions() ? GL_MBC_OPENGL : GL_MBC_NATIVE;
  return true;
}

// The library's conventions have always answered either texture switch here.
inline bool either_texture(const GLContext &c, const ZBuffer &, int, double *out) {
  out[0] = c.texture_2d_enabled ? c.texture_2d_enabled : c.texture_1d_enabled;
  return true;
}

inline bool texture_binding(const GLContext &c, const ZBuffer &, int, double *out) {
  out[0] = c.current_texture ? c.current_texture->handle : 0;
  return true;
}

// The library's conventions answer the clip coordinates of the last valid
// raster position, OpenGL's its window coordinates.
inline bool raster_position(const GLContext &c, const ZBuffer &, int, double *out) {
  const V4 &p = opengl_conventions() ? c.rasterpos : c.rastervertex.pc;
  for (int k = 0; k < 4; k++) out[k] = p.v[k];
  return true;
}
inline bool raster_distance(const GLContext &c, const ZBuffer &, int, double *out) {
  out[0] = c.rastervertex.ec.v[2];
  return true;
}

inline bool point_size_range(const GLContext &, const ZBuffer &zb, int, double *out) {
  out[0] = out[1] = zb.pointsize;
  return true;
}

// Element 4 * j + i is row i, column j: column order.
template <int Stack>
bool matrix(const GLContext &c, const ZBuffer &, int, double *out) {
  const M4 &m = *c.matrix_stack_ptr[Stack];
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) out[4 * j + i] = m.m[i][j];
  return true;
}

// Lighting decides which derived matrices the next primitive computes.
inline void lighting_changed(GLContext &c) { c.matrix_model_projection_updated = 1; }
// The current colour no longer sets the material it followed.
inline void colour_material_changed(GLContext &) { runtime.batch.colour_sets_material = false; }

}  // namespace state

inline constexpr GLbitfield enable_and(GLbitfield group) { return GL_ENABLE_BIT | group; }

// Names the getters answer from the context.  The integer set comes first,
// then the float set, then what only the wide getters answered, then rows
// new to every getter.
inline constexpr StateRow state_rows[] = {
    // --- The integer set ---------------------------------------------------------------
    {.name = GL_LIGHT0,
     .kind = Kind::boolean,
     .at = through(state::switch_light),
     .read = state::light_on,
     .cap = true,
     .groups = enable_and(GL_LIGHTING_BIT),
     .span = MAX_LIGHTS},
    {.name = GL_CLIP_PLANE0,
     .kind = Kind::boolean,
     .at = through(state::switch_clip_plane),
     .read = state::clip_plane_on,
     .cap = true,
     .groups = enable_and(GL_TRANSFORM_BIT),
     .span = 6},
    {.name = GL_CURRENT_RASTER_POSITION_VALID,
     .kind = Kind::boolean,
     .at = byte(&GLContext::rasterposvalid),
     .opengl_init = state::one,
     .groups = GL_CURRENT_BIT,
     .raw = true},
    {.name = GL_LIST_MODE, .read = state::list_mode},
    {.name = GL_LIST_BASE, .at = uword(&GLContext::listbase), .groups = GL_LIST_BIT},
    {.name = GL_POLYGON_MODE,
     .count = 2,
     .at = through(state::set_polygon_modes),
     .read = state::polygon_modes,
     .init = {GL_FILL, GL_FILL},
     .groups = GL_POLYGON_BIT},
    {.name = GL_EDGE_FLAG,
     .kind = Kind::boolean,
     .at = word(&GLContext::current_edge_flag),
     .init = {1},
     .groups = GL_CURRENT_BIT,
     .raw = true},
    {.name = GL_CULL_FACE,
     .kind = Kind::boolean,
     .at = word(&GLContext::cull_face_enabled),
     .cap = true,
     .groups = enable_and(GL_POLYGON_BIT),
     .raw = true},
    {.name = GL_CULL_FACE_MODE, .at = word(&GLContext::current_cull_face), .init = {GL_BACK}, .groups = GL_POLYGON_BIT},
    {.name = GL_POLYGON_STIPPLE,
     .kind = Kind::boolean,
     .at = word(&GLContext::polygon_stipple_enabled),
     .cap = true,
     .groups = enable_and(GL_POLYGON_BIT)},
    {.name = GL_FRONT_FACE,
     .at = word(&GLContext::current_front_face),
     .read = state::front_face,
     .groups = GL_POLYGON_BIT},
    {.name = GL_LIGHTING,
     .kind = Kind::boolean,
     .at = word(&GLContext::lighting_enabled),
     .cap = true,
     .changed = state::lighting_changed,
     .groups = enable_and(GL_LIGHTING_BIT)},
    {.name = GL_LIGHT_MODEL_LOCAL_VIEWER,
     .kind = Kind::boolean,
     .at = word(&GLContext::local_light_model),
     .groups = GL_LIGHTING_BIT,
     .raw = true},
    {.name = GL_LIGHT_MODEL_TWO_SIDE,
     .kind = Kind::boolean,
     .at = word(&GLContext::light_model_two_side),
     .groups = GL_LIGHTING_BIT},
    {.name = GL_SHADE_MODEL,
     .at = word(&GLContext::current_shade_model),
     .init = {GL_SMOOTH},
     .groups = GL_LIGHTING_BIT},
    {.name = GL_DEPTH_TEST,
     .kind = Kind::boolean,
     .at = zword(&ZBuffer::depth_test),
     .read = state::depth_test,
     .cap = true,
     .groups = enable_and(GL_DEPTH_BUFFER_BIT)},
    {.name = GL_MATRIX_MODE,
     .at = word(&GLContext::matrix_mode),
     .read = state::matrix_mode,
     .groups = GL_TRANSFORM_BIT},
    {.name = GL_NORMALIZE,
     .kind = Kind::boolean,
     .at = word(&GLContext::normalize_enabled),
     .cap = true,
     .groups = enable_and(GL_TRANSFORM_BIT),
     .raw = true},
    // Its default depends on the frame: glInit sets it.
    {.name = GL_VIEWPORT,
     .count = 4,
     .at = through(state::set_viewport),
     .read = state::viewport,
     .groups = GL_VIEWPORT_BIT},
    {.name = GL_BLEND_DST, .at = zword(&ZBuffer::dfactor), .init = {GL_ZERO}, .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_BLEND_SRC, .at = zword(&ZBuffer::sfactor), .init = {GL_ONE}, .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_BLEND,
     .kind = Kind::boolean,
     .at = zword(&ZBuffer::enable_blend),
     .cap = true,
     .groups = enable_and(GL_COLOR_BUFFER_BIT),
     .raw = true},
    {.name = GL_DRAW_BUFFER, .at = word(&GLContext::drawbuffer), .init = {GL_FRONT}, .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_READ_BUFFER, .at = word(&GLContext::readbuffer), .init = {GL_FRONT}, .groups = GL_PIXEL_MODE_BIT},
    {.name = GL_TEXTURE_2D,
     .kind = Kind::boolean,
     .at = word(&GLContext::texture_2d_enabled),
     .cap = true,
     .groups = enable_and(GL_TEXTURE_BIT),
     .raw = true},
    {.name = GL_TEXTURE_1D,
     .kind = Kind::boolean,
     .at = word(&GLContext::texture_1d_enabled),
     .cap = true,
     .groups = enable_and(GL_TEXTURE_BIT),
     .answers = Answers::opengl},
    {.name = GL_TEXTURE_1D,
     .kind = Kind::boolean,
     .read = state::either_texture,
     .groups = enable_and(GL_TEXTURE_BIT),
     .answers = Answers::native,
     .raw = true},
    {.name = GL_POLYGON_OFFSET_POINT,
     .kind = Kind::boolean,
     .at = word(&GLContext::offset_states, MBC_OFFSET_POINT),
     .cap = true,
     .groups = enable_and(GL_POLYGON_BIT)},
    {.name = GL_POLYGON_OFFSET_LINE,
     .kind = Kind::boolean,
     .at = word(&GLContext::offset_states, MBC_OFFSET_LINE),
     .cap = true,
     .groups = enable_and(GL_POLYGON_BIT)},
    {.name = GL_POLYGON_OFFSET_FILL,
     .kind = Kind::boolean,
     .at = word(&GLContext::offset_states, MBC_OFFSET_FILL),
     .cap = true,
     .groups = enable_and(GL_POLYGON_BIT)},
    {.name = GL_BLEND_EQUATION, .at = zword(&ZBuffer::blendeq), .init = {GL_FUNC_ADD}, .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_SPECULAR_ENABLED,
     .kind = Kind::boolean,
     .at = word(&GLContext::zEnableSpecular),
     .opengl_init = state::one,
     .groups = GL_LIGHTING_BIT,
     .raw = true},
    {.name = GL_MBC_CONVENTIONS, .read = state::conventions},
    {.name = GL_DEPTH_FUNC, .at = word(&GLContext::depth_func), .init = {GL_LESS}, .groups = GL_DEPTH_BUFFER_BIT},
    {.name = GL_SCISSOR_TEST,
     .kind = Kind::boolean,
     .at = word(&GLContext::scissor_test),
     .cap = true,
     .groups = enable_and(GL_SCISSOR_BIT)},
    // Its width and height are the frame's: glInit sets them.
    {.name = GL_SCISSOR_BOX, .count = 4, .at = words(&GLContext::scissor_box), .groups = GL_SCISSOR_BIT},
    {.name = GL_UNPACK_ALIGNMENT,
     .at = word(&GLContext::unpack_alignment),
     .init = {1},
     .opengl_init = state::four,
     .client_groups = GL_CLIENT_PIXEL_STORE_BIT},
    {.name = GL_UNPACK_ROW_LENGTH,
     .at = word(&GLContext::unpack_row_length),
     .client_groups = GL_CLIENT_PIXEL_STORE_BIT},
    {.name = GL_UNPACK_SKIP_ROWS, .at = word(&GLContext::unpack_skip_rows), .client_groups = GL_CLIENT_PIXEL_STORE_BIT},
    {.name = GL_UNPACK_SKIP_PIXELS,
     .at = word(&GLContext::unpack_skip_pixels),
     .client_groups = GL_CLIENT_PIXEL_STORE_BIT},
    {.name = GL_UNPACK_LSB_FIRST,
     .kind = Kind::boolean,
     .at = word(&GLContext::unpack_lsb_first),
     .client_groups = GL_CLIENT_PIXEL_STORE_BIT,
     .raw = true},
    {.name = GL_PACK_ALIGNMENT,
     .at = word(&GLContext::pack_alignment),
     .init = {4},
     .client_groups = GL_CLIENT_PIXEL_STORE_BIT},
    {.name = GL_PACK_ROW_LENGTH, .at = word(&GLContext::pack_row_length), .client_groups = GL_CLIENT_PIXEL_STORE_BIT},
    {.name = GL_PACK_SKIP_ROWS, .at = word(&GLContext::pack_skip_rows), .client_groups = GL_CLIENT_PIXEL_STORE_BIT},
    {.name = GL_PACK_SKIP_PIXELS, .at = word(&GLContext::pack_skip_pixels), .client_groups = GL_CLIENT_PIXEL_STORE_BIT},
    {.name = GL_ATTRIB_STACK_DEPTH, .at = word(&GLContext::attrib_stack_depth)},
    {.name = GL_CLIENT_ATTRIB_STACK_DEPTH, .at = word(&GLContext::client_attrib_stack_depth)},
    // The client arrays are saved whole by their group (attrib.cpp).
    {.name = GL_EDGE_FLAG_ARRAY, .kind = Kind::boolean, .at = word(&GLContext::client_states, MBC_EDGE_FLAG_ARRAY_BIT)},
    {.name = GL_MAX_VIEWPORT_DIMS, .count = 2, .init = {4096, 4096}},
    {.name = GL_EDGE_FLAG_ARRAY_STRIDE, .at = word(&GLContext::edge_flag_array_stride)},

    // --- The float set ---------------------------------------------------------------------
    {.name = GL_CURRENT_TEXTURE_COORDS,
     .count = 4,
     .kind = Kind::real,
     .at = vec(&GLContext::current_tex_coord),
     .init = {0, 0, 0, 1},
     .groups = GL_CURRENT_BIT},
    {.name = GL_CURRENT_RASTER_POSITION,
     .count = 4,
     .kind = Kind::real,
     .read = state::raster_position,
     .groups = GL_CURRENT_BIT},
    {.name = GL_CURRENT_RASTER_DISTANCE, .kind = Kind::real, .read = state::raster_distance, .groups = GL_CURRENT_BIT},
    {.name = GL_POINT_SIZE, .kind = Kind::real, .at = zreal(&ZBuffer::pointsize), .init = {1}, .groups = GL_POINT_BIT},
    {.name = GL_POINT_SIZE_RANGE,
     .count = 2,
     .kind = Kind::real,
     .read = state::point_size_range,
     .groups = GL_POINT_BIT},
    {.name = GL_LIGHT_MODEL_AMBIENT,
     .count = 4,
     .kind = Kind::colour,
     .at = vec(&GLContext::ambient_light_model),
     .init = {0.2f, 0.2f, 0.2f, 1},
     .groups = GL_LIGHTING_BIT},
    {.name = GL_LINE_WIDTH_RANGE, .count = 2, .kind = Kind::real, .init = {1, 1024}},
    {.name = GL_LINE_WIDTH, .kind = Kind::real, .at = real(&GLContext::line_width), .init = {1}, .groups = GL_LINE_BIT},
    {.name = GL_LINE_STIPPLE,
     .kind = Kind::boolean,
     .at = word(&GLContext::line_stipple_enabled),
     .cap = true,
     .groups = enable_and(GL_LINE_BIT)},
    {.name = GL_LINE_STIPPLE_REPEAT, .at = word(&GLContext::line_stipple_factor), .init = {1}, .groups = GL_LINE_BIT},
    {.name = GL_LINE_STIPPLE_PATTERN,
     .at = word(&GLContext::line_stipple_pattern),
     .init = {0xFFFF},
     .groups = GL_LINE_BIT},
    {.name = GL_DEPTH_RANGE,
     .count = 2,
     .kind = Kind::colour,
     .at = through(state::set_depth_range),
     .read = state::depth_range,
     .init = {0, 1},
     .groups = GL_VIEWPORT_BIT},
    {.name = GL_MODELVIEW_MATRIX, .count = 16, .kind = Kind::real, .read = state::matrix<0>},
    {.name = GL_PROJECTION_MATRIX, .count = 16, .kind = Kind::real, .read = state::matrix<1>},
    {.name = GL_TEXTURE_MATRIX, .count = 16, .kind = Kind::real, .read = state::matrix<2>},
    {.name = GL_ZOOM_X, .kind = Kind::real, .at = real(&GLContext::pzoomx), .init = {1}, .groups = GL_PIXEL_MODE_BIT},
    {.name = GL_ZOOM_Y, .kind = Kind::real, .at = real(&GLContext::pzoomy), .init = {1}, .groups = GL_PIXEL_MODE_BIT},

    // --- What only the wide getters answered ---------------------------------------------
    {.name = GL_DEPTH_WRITEMASK,
     .kind = Kind::boolean,
     .at = zword(&ZBuffer::depth_write),
     .init = {1},
     .groups = GL_DEPTH_BUFFER_BIT,
     .raw = true},
    {.name = GL_COLOR_MATERIAL,
     .kind = Kind::boolean,
     .at = word(&GLContext::color_material_enabled),
     .cap = true,
     .changed = state::colour_material_changed,
     .groups = enable_and(GL_LIGHTING_BIT)},
    // Alpha 0 is the library's own default.
    {.name = GL_CURRENT_COLOR,
     .count = 4,
     .kind = Kind::colour,
     .at = vec(&GLContext::current_color),
     .init = {1, 1, 1, 0},
     .opengl_init = state::opaque_white,
     .groups = GL_CURRENT_BIT},
    {.name = GL_CURRENT_NORMAL,
     .count = 3,
     .kind = Kind::colour,
     .at = vec(&GLContext::current_normal),
     .init = {1, 0, 0, 0},
     .opengl_init = state::towards_viewer,
     .groups = GL_CURRENT_BIT},
    {.name = GL_COLOR_CLEAR_VALUE,
     .count = 4,
     .kind = Kind::colour,
     .at = vec(&GLContext::clear_color),
     .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_STENCIL_TEST,
     .kind = Kind::boolean,
     .at = word(&GLContext::stencil_test),
     .cap = true,
     .groups = enable_and(GL_STENCIL_BUFFER_BIT)},
    {.name = GL_STENCIL_FUNC,
     .at = word(&GLContext::stencil_func),
     .init = {GL_ALWAYS},
     .groups = GL_STENCIL_BUFFER_BIT},
    {.name = GL_STENCIL_REF, .at = word(&GLContext::stencil_ref), .groups = GL_STENCIL_BUFFER_BIT},
    {.name = GL_STENCIL_VALUE_MASK,
     .at = word(&GLContext::stencil_value_mask),
     .init = {-1},
     .groups = GL_STENCIL_BUFFER_BIT},
    {.name = GL_STENCIL_FAIL, .at = word(&GLContext::stencil_fail), .init = {GL_KEEP}, .groups = GL_STENCIL_BUFFER_BIT},
    {.name = GL_STENCIL_PASS_DEPTH_FAIL,
     .at = word(&GLContext::stencil_depth_fail),
     .init = {GL_KEEP},
     .groups = GL_STENCIL_BUFFER_BIT},
    {.name = GL_STENCIL_PASS_DEPTH_PASS,
     .at = word(&GLContext::stencil_depth_pass),
     .init = {GL_KEEP},
     .groups = GL_STENCIL_BUFFER_BIT},
    {.name = GL_STENCIL_WRITEMASK,
     .at = word(&GLContext::stencil_writemask),
     .init = {-1},
     .groups = GL_STENCIL_BUFFER_BIT},
    {.name = GL_STENCIL_CLEAR_VALUE, .at = word(&GLContext::stencil_clear), .groups = GL_STENCIL_BUFFER_BIT},
    {.name = GL_ACCUM_CLEAR_VALUE,
     .count = 4,
     .kind = Kind::colour,
     .at = vec(&GLContext::accum_clear_value),
     .groups = GL_ACCUM_BUFFER_BIT},

    // --- New to every getter -------------------------------------------------------------------
    // The fragment operations (fragments.cpp).
    {.name = GL_ALPHA_TEST,
     .kind = Kind::boolean,
     .at = word(&GLContext::alpha_test_enabled),
     .cap = true,
     .groups = enable_and(GL_COLOR_BUFFER_BIT)},
    {.name = GL_ALPHA_TEST_FUNC,
     .at = word(&GLContext::alpha_func),
     .init = {GL_ALWAYS},
     .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_ALPHA_TEST_REF, .kind = Kind::colour, .at = real(&GLContext::alpha_ref), .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_COLOR_WRITEMASK,
     .count = 4,
     .kind = Kind::boolean,
     .at = words(&GLContext::color_mask),
     .init = {1, 1, 1, 1},
     .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_COLOR_LOGIC_OP,
     .kind = Kind::boolean,
     .at = word(&GLContext::logic_op_enabled),
     .cap = true,
     .groups = enable_and(GL_COLOR_BUFFER_BIT)},
    {.name = GL_LOGIC_OP_MODE, .at = word(&GLContext::logic_op), .init = {GL_COPY}, .groups = GL_COLOR_BUFFER_BIT},
    {.name = GL_FOG,
     .kind = Kind::boolean,
     .at = word(&GLContext::fog_enabled),
     .cap = true,
     .groups = enable_and(GL_FOG_BIT)},
    {.name = GL_FOG_MODE, .at = word(&GLContext::fog_mode), .init = {GL_EXP}, .groups = GL_FOG_BIT},
    {.name = GL_FOG_DENSITY,
     .kind = Kind::real,
     .at = real(&GLContext::fog_density),
     .init = {1},
     .groups = GL_FOG_BIT},
    {.name = GL_FOG_START, .kind = Kind::real, .at = real(&GLContext::fog_start), .groups = GL_FOG_BIT},
    {.name = GL_FOG_END, .kind = Kind::real, .at = real(&GLContext::fog_end), .init = {1}, .groups = GL_FOG_BIT},
    {.name = GL_FOG_COLOR, .count = 4, .kind = Kind::colour, .at = vec(&GLContext::fog_color), .groups = GL_FOG_BIT},
    {.name = GL_POLYGON_OFFSET_FACTOR,
     .kind = Kind::real,
     .at = real(&GLContext::offset_factor),
     .groups = GL_POLYGON_BIT},
    // The library's conventions answer fixed values for these two (fixed_answers).
    {.name = GL_POLYGON_OFFSET_UNITS,
     .kind = Kind::real,
     .at = real(&GLContext::offset_units),
     .groups = GL_POLYGON_BIT,
     .answers = Answers::opengl},
    {.name = GL_DEPTH_CLEAR_VALUE,
     .kind = Kind::colour,
     .at = real(&GLContext::clear_depth),
     .opengl_init = state::one,
     .groups = GL_DEPTH_BUFFER_BIT,
     .answers = Answers::opengl},
    {.name = GL_COLOR_MATERIAL_FACE,
     .at = word(&GLContext::current_color_material_mode),
     .init = {GL_FRONT_AND_BACK},
     .groups = GL_LIGHTING_BIT},
    {.name = GL_COLOR_MATERIAL_PARAMETER,
     .at = word(&GLContext::current_color_material_type),
     .init = {GL_AMBIENT_AND_DIFFUSE},
     .groups = GL_LIGHTING_BIT},
    {.name = GL_TEXTURE_BINDING_2D, .read = state::texture_binding, .groups = GL_TEXTURE_BIT},
    {.name = GL_TEXTURE_GEN_S,
     .kind = Kind::boolean,
     .at = word(&GLContext::texgen_enabled, 1),
     .cap = true,
     .groups = enable_and(GL_TEXTURE_BIT)},
    {.name = GL_TEXTURE_GEN_T,
     .kind = Kind::boolean,
     .at = word(&GLContext::texgen_enabled, 2),
     .cap = true,
     .groups = enable_and(GL_TEXTURE_BIT)},
    {.name = GL_TEXTURE_GEN_R,
     .kind = Kind::boolean,
     .at = word(&GLContext::texgen_enabled, 4),
     .cap = true,
     .groups = enable_and(GL_TEXTURE_BIT)},
    {.name = GL_TEXTURE_GEN_Q,
     .kind = Kind::boolean,
     .at = word(&GLContext::texgen_enabled, 8),
     .cap = true,
     .groups = enable_and(GL_TEXTURE_BIT)},
    // Natively every image is 256 x 256 (fixed_answers).
    {.name = GL_MAX_TEXTURE_SIZE, .init = {1 << (MAX_TEXTURE_LEVELS - 1)}, .answers = Answers::opengl},
};

// The row answering name under the current conventions, or null.
inline const StateRow *state_row(GLenum name) {
  const bool opengl = opengl_conventions();
  for (const StateRow &r : state_rows) {
    if (name < r.name || name - r.name >= static_cast<GLenum>(r.span)) continue;
    if (r.answers == (opengl ? Answers::native : Answers::opengl)) continue;
    return &r;
  }
  return nullptr;
}

// The row of a capability glEnable switches, or null.
inline const StateRow *capability_row(GLenum cap) {
  for (const StateRow &r : state_rows)
    if (r.cap && cap >= r.name && cap - r.name < static_cast<GLenum>(r.span)) return &r;
  return nullptr;
}

// The values a row's place holds now, as the getters report them before
// conversion: false when there is nothing to report.
inline bool row_values(const StateRow &r, GLenum name, const GLContext &c, const ZBuffer &zb, double *out) {
  if (r.read) {
    if (!r.read(c, zb, static_cast<int>(name - r.name), out)) return false;
  } else if (has_place(r.at)) {
    read_place(r.at, c, zb, out);
  } else {
    for (int k = 0; k < r.count && k < 4; k++) out[k] = r.init[k];
  }
  if (r.kind == Kind::boolean && !(r.raw && !opengl_conventions())) out[0] = out[0] != 0.0;
  return true;
}

// --- Values the library fixes --------------------------------------------------------------

// One-value answers for state the library does not keep or keeps fixed,
// grouped by value.
struct FixedAnswer {
  double value;
  Kind kind;
  std::span<const GLenum> names;
};

// The library's own names answering fixed values, known by number only;
// 0xF002 and 0xF006 are GL_MAX_BUFFERS and GL_MAX_DISPLAY_LISTS.
inline constexpr GLenum own_name_4 = 0xF001;
inline constexpr GLenum own_name_256 = 0xF003;
inline constexpr GLenum own_name_1 = 0xF004;
inline constexpr GLenum own_name_0a = 0xF005;
inline constexpr GLenum own_name_0b = 0xF007;
// A float name outside the standard set that answers 0.
inline constexpr GLenum own_float_name_0 = 0x3038;

namespace fixed {

inline constexpr GLenum answer_0[] = {GL_LIST_INDEX,
                                      GL_POLYGON_SMOOTH,
                                      GL_FOG_INDEX,
                                      GL_DITHER,
                                      GL_AUX_BUFFERS,
                                      GL_INDEX_CLEAR_VALUE,
                                      GL_INDEX_MODE,
                                      GL_DOUBLEBUFFER,
                                      GL_STEREO,
                                      GL_TEXTURE_GEN_S,
                                      GL_TEXTURE_GEN_T,
                                      GL_TEXTURE_GEN_R,
                                      GL_TEXTURE_GEN_Q,
                                      GL_PIXEL_MAP_I_TO_I_SIZE,
                                      GL_PIXEL_MAP_S_TO_S_SIZE,
                                      GL_PIXEL_MAP_I_TO_R_SIZE,
                                      GL_PIXEL_MAP_I_TO_G_SIZE,
                                      GL_PIXEL_MAP_I_TO_B_SIZE,
                                      GL_PIXEL_MAP_I_TO_A_SIZE,
                                      GL_PIXEL_MAP_R_TO_R_SIZE,
                                      GL_PIXEL_MAP_G_TO_G_SIZE,
                                      GL_PIXEL_MAP_B_TO_B_SIZE,
                                      GL_PIXEL_MAP_A_TO_A_SIZE,
                                      GL_UNPACK_SWAP_BYTES,
                                      GL_PACK_SWAP_BYTES,
                                      GL_PACK_LSB_FIRST,

                                      GL_MAP_COLOR,
                                      GL_MAP_STENCIL,
                                      GL_INDEX_SHIFT,
                                      GL_INDEX_OFFSET,
                                      GL_RED_BIAS,
                                      GL_GREEN_BIAS,
                                      GL_BLUE_BIAS,
                                      GL_ALPHA_BIAS,
                                      GL_MAX_PIXEL_MAP_TABLE,
                                      GL_INDEX_BITS,
                                      GL_ACCUM_ALPHA_BITS,  // no alpha, as in the colour buffer
                                      GL_INDEX_ARRAY,
                                      own_name_0a,
                                      own_name_0b};
inline constexpr GLenum answer_1[] = {GL_RGBA_MODE,  GL_RED_SCALE,   GL_GREEN_SCALE,
                                      GL_BLUE_SCALE, GL_ALPHA_SCALE, own_name_1};
inline constexpr GLenum answer_4[] = {own_name_4};
inline constexpr GLenum answer_6[] = {GL_SUBPIXEL_BITS, GL_MAX_CLIP_PLANES};
inline constexpr GLenum answer_8[] = {GL_MAX_PROJECTION_STACK_DEPTH,
                                      GL_MAX_TEXTURE_STACK_DEPTH,
                                      GL_RED_BITS,
                                      GL_GREEN_BITS,
                                      GL_BLUE_BITS,
                                      GL_STENCIL_BITS};
inline constexpr GLenum answer_16[] = {GL_MAX_LIGHTS,
                                       GL_MAX_NAME_STACK_DEPTH,
                                       GL_DEPTH_BITS,
                                       GL_MAX_ATTRIB_STACK_DEPTH,
                                       GL_MAX_CLIENT_ATTRIB_STACK_DEPTH,
                                       GL_ACCUM_RED_BITS,
                                       GL_ACCUM_GREEN_BITS,
                                       GL_ACCUM_BLUE_BITS};
inline constexpr GLenum answer_32[] = {GL_MAX_MODELVIEW_STACK_DEPTH};
inline constexpr GLenum answer_256[] = {GL_MAX_TEXTURE_SIZE, own_name_256};
inline constexpr GLenum answer_buffers[] = {GL_MAX_BUFFERS};
inline constexpr GLenum answer_lists[] = {GL_MAX_DISPLAY_LISTS};
inline constexpr GLenum answer_all_bits[] = {GL_MAX_LIST_NESTING, GL_INDEX_WRITEMASK};
inline constexpr GLenum answer_render[] = {GL_RENDER_MODE};
inline constexpr GLenum answer_fastest[] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                                            GL_POLYGON_SMOOTH_HINT, GL_FOG_HINT};
inline constexpr GLenum real_1[] = {
    GL_POINT_SIZE_GRANULARITY, GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE, GL_DEPTH_SCALE};
inline constexpr GLenum real_0[] = {GL_RED_BIAS,   GL_GREEN_BIAS,           GL_BLUE_BIAS,    GL_ALPHA_BIAS,
                                    GL_DEPTH_BIAS, GL_POLYGON_OFFSET_UNITS, own_float_name_0};
inline constexpr GLenum depth_1[] = {GL_DEPTH_CLEAR_VALUE};
inline constexpr GLenum viewport_dims[] = {GL_MAX_VIEWPORT_DIMS};

}  // namespace fixed

inline constexpr FixedAnswer fixed_answers[] = {
    {0, Kind::integer, fixed::answer_0},
    {1, Kind::integer, fixed::answer_1},
    {4, Kind::integer, fixed::answer_4},
    {6, Kind::integer, fixed::answer_6},
    {8, Kind::integer, fixed::answer_8},
    {16, Kind::integer, fixed::answer_16},
    {32, Kind::integer, fixed::answer_32},
    {TEXTURE_SIZE, Kind::integer, fixed::answer_256},
    {MAX_BUFFERS, Kind::integer, fixed::answer_buffers},
    {MAX_DISPLAY_LISTS, Kind::integer, fixed::answer_lists},
    {-1, Kind::integer, fixed::answer_all_bits},
    {GL_RENDER, Kind::integer, fixed::answer_render},
    {GL_FASTEST, Kind::integer, fixed::answer_fastest},
    {1, Kind::real, fixed::real_1},
    {0, Kind::real, fixed::real_0},
    {1, Kind::colour, fixed::depth_1},
};

// --- Capabilities glEnable accepts without a row -------------------------------------------

// Accepted and nothing more: the frame has no lower precision to dither
// into.
inline constexpr GLenum silent_capabilities[] = {GL_DITHER};

// Capabilities of OpenGL 1.1 the library does not have: accepted with a
// warning, once per capability.
inline constexpr GLenum unsupported_capabilities[] = {GL_INDEX_LOGIC_OP, GL_LINE_SMOOTH, GL_POINT_SMOOTH,
                                                      GL_POLYGON_SMOOTH};

}  // namespace mbc
