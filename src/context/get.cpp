// State queries: the identification strings, integer state and float state.
//
// Each pname is answered either from the context (or its frame buffer) or
// with a constant describing a feature the renderer lacks or fixes.  The
// integer and float queries answer separate sets of pnames and never convert
// between the two; an unknown pname writes nothing and warns.
#include <span>

#include "arrays/client_array.h"
#include "context/runtime.h"
#include "context/select.h"
#include "private.h"

namespace {

// The library's own pnames.  0xF002, 0xF006 and 0xF008 have public names
// (GL_MAX_BUFFERS, GL_MAX_DISPLAY_LISTS, GL_SPECULAR_ENABLED); the others
// answer fixed constants and are known only by number.
constexpr GLenum own_pname_4 = 0xF001;
constexpr GLenum own_pname_256 = 0xF003;
constexpr GLenum own_pname_1 = 0xF004;
constexpr GLenum own_pname_0a = 0xF005;
constexpr GLenum own_pname_0b = 0xF007;
// A float pname outside the standard set that answers 0.
constexpr GLenum own_float_pname_0 = 0x3038;

GLint flag(bool b) { return b ? 1 : 0; }

void copy4(GLfloat *v, const V4 &src) {
  for (int k = 0; k < 4; k++) v[k] = src.v[k];
}

// Output element 4 * j + i is row i, column j: column order.
void copy_matrix(GLfloat *v, const M4 &m) {
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) v[4 * j + i] = m.m[i][j];
}

GLint list_mode(const GLContext &c) {
  if (!c.compile_flag) return 0;
  return c.exec_flag ? GL_COMPILE_AND_EXECUTE : GL_COMPILE;
}

// The switch, size, stride and type of each client array.
bool client_array_integer(const GLContext &c, GLenum pname, GLint *params) {
  for (const mbc::ClientArray &a : mbc::client_arrays) {
    if (pname == a.name) {
      params[0] = flag(c.client_states & a.bit);
    } else if (pname == a.size_query && a.size) {
      params[0] = c.*a.size;
    } else if (pname == a.stride_query) {
      params[0] = c.*a.stride;
    } else if (pname == a.type_query) {
      params[0] = c.*a.type;
    } else {
      continue;
    }
    return true;
  }
  return false;
}

// Integer answers read from the context; false when pname is not one of them.
// The depth function, the scissor, the pixel store, the attribute stacks
// and the edge-flag array.
bool fragment_and_store_integer(const GLContext &c, GLenum pname, GLint *params) {
  switch (pname) {
    case GL_DEPTH_FUNC:
      params[0] = c.depth_func;
      return true;
    case GL_SCISSOR_TEST:
      params[0] = flag(c.scissor_test != 0);
      return true;
    case GL_SCISSOR_BOX:
      for (int k = 0; k < 4; k++) params[k] = c.scissor_box[k];
      return true;
    case GL_UNPACK_ALIGNMENT:
      params[0] = c.unpack_alignment;
      return true;
    case GL_UNPACK_ROW_LENGTH:
      params[0] = c.unpack_row_length;
      return true;
    case GL_UNPACK_SKIP_ROWS:
      params[0] = c.unpack_skip_rows;
      return true;
    case GL_UNPACK_SKIP_PIXELS:
      params[0] = c.unpack_skip_pixels;
      return true;
    case GL_UNPACK_LSB_FIRST:
      params[0] = c.unpack_lsb_first;
      return true;
    case GL_PACK_ALIGNMENT:
      params[0] = c.pack_alignment;
      return true;
    case GL_PACK_ROW_LENGTH:
      params[0] = c.pack_row_length;
      return true;
    case GL_PACK_SKIP_ROWS:
      params[0] = c.pack_skip_rows;
      return true;
    case GL_PACK_SKIP_PIXELS:
      params[0] = c.pack_skip_pixels;
      return true;
    case GL_ATTRIB_STACK_DEPTH:
      params[0] = c.attrib_stack_depth;
      return true;
    case GL_CLIENT_ATTRIB_STACK_DEPTH:
      params[0] = c.client_attrib_stack_depth;
      return true;
    case GL_EDGE_FLAG_ARRAY:
      params[0] = flag(c.client_states & MBC_EDGE_FLAG_ARRAY_BIT);
      return true;
    case GL_EDGE_FLAG_ARRAY_STRIDE:
      params[0] = c.edge_flag_array_stride;
      return true;
    default:
      return false;
  }
}

bool state_integer(GLenum pname, GLint *params) {
  const GLContext &c = gl_ctx;
  const ZBuffer &zb = *c.zb;
  if (pname >= GL_LIGHT0 && pname < GL_LIGHT0 + MAX_LIGHTS) {
    params[0] = c.lights[pname - GL_LIGHT0].enabled;
    return true;
  }
  if (client_array_integer(c, pname, params)) return true;
  if (mbc::render_mode_integer(pname, params)) return true;
  switch (pname) {
    case GL_CURRENT_RASTER_POSITION_VALID:
      params[0] = c.rasterposvalid;
      return true;
    case GL_LIST_MODE:
      params[0] = list_mode(c);
      return true;
    case GL_LIST_BASE:
      params[0] = static_cast<GLint>(c.listbase);
      return true;
    case GL_POLYGON_MODE:
      params[0] = c.polygon_mode_front;
      params[1] = c.polygon_mode_back;
      return true;
    case GL_EDGE_FLAG:
      params[0] = c.current_edge_flag;
      return true;
    case GL_CULL_FACE:
      params[0] = c.cull_face_enabled;
      return true;
    case GL_CULL_FACE_MODE:
      params[0] = c.current_cull_face;
      return true;
    case GL_FRONT_FACE:
      params[0] = c.current_front_face;
      return true;
    case GL_LIGHTING:
      params[0] = flag(c.lighting_enabled != 0);
      return true;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
      params[0] = c.local_light_model;
      return true;
    case GL_LIGHT_MODEL_TWO_SIDE:
      params[0] = flag(c.light_model_two_side != 0);
      return true;
    case GL_SHADE_MODEL:
      params[0] = c.current_shade_model;
      return true;
    case GL_DEPTH_TEST:
      params[0] = flag(zb.depth_test == 1);
      return true;
    case GL_MATRIX_MODE:
      // A mode outside the three stacks has no name to report: nothing is written.
      if (c.matrix_mode >= 0 && c.matrix_mode <= 2) params[0] = GL_MODELVIEW + c.matrix_mode;
      return true;
    case GL_NORMALIZE:
      params[0] = c.normalize_enabled;
      return true;
    case GL_VIEWPORT:
      params[0] = c.viewport.xmin;
      params[1] = c.viewport.ymin;
      params[2] = c.viewport.xsize;
      params[3] = c.viewport.ysize;
      return true;
    case GL_BLEND_DST:
      params[0] = zb.dfactor;
      return true;
    case GL_BLEND_SRC:
      params[0] = zb.sfactor;
      return true;
    case GL_BLEND:
      params[0] = zb.enable_blend;
      return true;
    case GL_DRAW_BUFFER:
      params[0] = c.drawbuffer;
      return true;
    case GL_READ_BUFFER:
      params[0] = c.readbuffer;
      return true;
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
      params[0] = c.texture_2d_enabled;
      return true;
    case GL_POLYGON_OFFSET_POINT:
      params[0] = flag(c.offset_states & MBC_OFFSET_POINT);
      return true;
    case GL_POLYGON_OFFSET_LINE:
      params[0] = flag(c.offset_states & MBC_OFFSET_LINE);
      return true;
    case GL_POLYGON_OFFSET_FILL:
      params[0] = flag(c.offset_states & MBC_OFFSET_FILL);
      return true;
    case GL_BLEND_EQUATION:
      params[0] = zb.blendeq;
      return true;
    case GL_SPECULAR_ENABLED:
      params[0] = c.zEnableSpecular;
      return true;
    case GL_MBC_CONVENTIONS:
      params[0] = mbc::opengl_conventions() ? GL_MBC_OPENGL : GL_MBC_NATIVE;
      return true;
    default:
      return fragment_and_store_integer(c, pname, params);
  }
}

// The constant integer answers of one value each, grouped by value.
constexpr GLenum answer_0[] = {GL_LINE_STIPPLE,
                               GL_LIST_INDEX,
                               GL_POLYGON_SMOOTH,
                               GL_POLYGON_STIPPLE,
                               GL_FOG,
                               GL_FOG_INDEX,
                               GL_STENCIL_TEST,
                               GL_STENCIL_CLEAR_VALUE,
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
                               GL_MAX_EVAL_ORDER,
                               GL_MAX_PIXEL_MAP_TABLE,
                               GL_INDEX_BITS,
                               GL_STENCIL_BITS,
                               GL_CLIP_PLANE0,
                               GL_CLIP_PLANE1,
                               GL_CLIP_PLANE2,
                               GL_CLIP_PLANE3,
                               GL_CLIP_PLANE4,
                               GL_CLIP_PLANE5,
                               GL_INDEX_ARRAY,
                               own_pname_0a,
                               own_pname_0b};
constexpr GLenum answer_1[] = {GL_LINE_STIPPLE_REPEAT, GL_RGBA_MODE,   GL_RED_SCALE, GL_GREEN_SCALE,
                               GL_BLUE_SCALE,          GL_ALPHA_SCALE, own_pname_1};
constexpr GLenum answer_4[] = {own_pname_4};
constexpr GLenum answer_6[] = {GL_SUBPIXEL_BITS};
constexpr GLenum answer_8[] = {GL_MAX_PROJECTION_STACK_DEPTH, GL_MAX_TEXTURE_STACK_DEPTH, GL_RED_BITS, GL_GREEN_BITS,
                               GL_BLUE_BITS};
constexpr GLenum answer_16[] = {GL_MAX_LIGHTS, GL_MAX_NAME_STACK_DEPTH, GL_DEPTH_BITS, GL_MAX_ATTRIB_STACK_DEPTH,
                                GL_MAX_CLIENT_ATTRIB_STACK_DEPTH};
constexpr GLenum answer_32[] = {GL_MAX_MODELVIEW_STACK_DEPTH};
constexpr GLenum answer_256[] = {GL_MAX_TEXTURE_SIZE, own_pname_256};
constexpr GLenum answer_buffers[] = {GL_MAX_BUFFERS};
constexpr GLenum answer_lists[] = {GL_MAX_DISPLAY_LISTS};
constexpr GLenum answer_ffff[] = {GL_LINE_STIPPLE_PATTERN};
constexpr GLenum answer_all_bits[] = {GL_MAX_LIST_NESTING, GL_STENCIL_VALUE_MASK, GL_INDEX_WRITEMASK};
constexpr GLenum answer_exp[] = {GL_FOG_MODE};
constexpr GLenum answer_always[] = {GL_STENCIL_FUNC};
constexpr GLenum answer_keep[] = {GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS};
constexpr GLenum answer_render[] = {GL_RENDER_MODE};
constexpr GLenum answer_fastest[] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                                     GL_POLYGON_SMOOTH_HINT, GL_FOG_HINT};

struct ConstantGroup {
  GLint value;
  std::span<const GLenum> pnames;
};

constexpr ConstantGroup constant_integers[] = {{0, answer_0},
                                               {1, answer_1},
                                               {4, answer_4},
                                               {6, answer_6},
                                               {8, answer_8},
                                               {16, answer_16},
                                               {32, answer_32},
                                               {TEXTURE_SIZE, answer_256},
                                               {MAX_BUFFERS, answer_buffers},
                                               {MAX_DISPLAY_LISTS, answer_lists},
                                               {0xFFFF, answer_ffff},
                                               {-1, answer_all_bits},
                                               {GL_EXP, answer_exp},
                                               {GL_ALWAYS, answer_always},
                                               {GL_KEEP, answer_keep},
                                               {GL_RENDER, answer_render},
                                               {GL_FASTEST, answer_fastest}};

// Constant integer answers; false when pname is not one of them.
bool constant_integer(GLenum pname, GLint *params) {
  if (pname == GL_MAX_VIEWPORT_DIMS) {
    params[0] = 4096;
    params[1] = 4096;
    return true;
  }
  for (const ConstantGroup &g : constant_integers) {
    for (GLenum known : g.pnames) {
      if (known == pname) {
        params[0] = g.value;
        return true;
      }
    }
  }
  return false;
}

// Float answers; false when pname is not one of them.
bool float_answer(GLenum pname, GLfloat *v) {
  const GLContext &c = gl_ctx;
  switch (pname) {
    case GL_CURRENT_TEXTURE_COORDS:
      copy4(v, c.current_tex_coord);
      return true;
    // Under the library's own conventions the clip coordinates of the last
    // valid raster position; under OpenGL's its window coordinates.
    case GL_CURRENT_RASTER_POSITION:
      copy4(v, mbc::opengl_conventions() ? c.rasterpos : c.rastervertex.pc);
      return true;
    case GL_CURRENT_RASTER_DISTANCE:
      v[0] = c.rastervertex.ec.v[2];
      return true;
    case GL_POINT_SIZE:
      v[0] = c.zb->pointsize;
      return true;
    case GL_POINT_SIZE_RANGE:
      v[0] = c.zb->pointsize;
      v[1] = c.zb->pointsize;
      return true;
    case GL_LIGHT_MODEL_AMBIENT:
      copy4(v, c.ambient_light_model);
      return true;
    case GL_FOG_COLOR:
      for (int k = 0; k < 4; k++) v[k] = 0.0f;
      return true;
    case GL_LINE_WIDTH_RANGE:
      v[0] = 1.0f;
      v[1] = 1.0f;
      return true;
    case GL_DEPTH_RANGE:
      v[0] = 0.0f;
      v[1] = 1.0f;
      return true;
    case GL_MODELVIEW_MATRIX:
      copy_matrix(v, *c.matrix_stack_ptr[0]);
      return true;
    case GL_PROJECTION_MATRIX:
      copy_matrix(v, *c.matrix_stack_ptr[1]);
      return true;
    case GL_TEXTURE_MATRIX:
      copy_matrix(v, *c.matrix_stack_ptr[2]);
      return true;
    case GL_ZOOM_X:
      v[0] = c.pzoomx;
      return true;
    case GL_ZOOM_Y:
      v[0] = c.pzoomy;
      return true;
    case GL_POINT_SIZE_GRANULARITY:
    case GL_LINE_WIDTH:
    case GL_FOG_DENSITY:
    case GL_FOG_END:
    case GL_DEPTH_CLEAR_VALUE:
    case GL_RED_SCALE:
    case GL_GREEN_SCALE:
    case GL_BLUE_SCALE:
    case GL_ALPHA_SCALE:
    case GL_DEPTH_SCALE:
      v[0] = 1.0f;
      return true;
    case GL_FOG_START:
    case GL_RED_BIAS:
    case GL_GREEN_BIAS:
    case GL_BLUE_BIAS:
    case GL_ALPHA_BIAS:
    case GL_DEPTH_BIAS:
    case GL_POLYGON_OFFSET_UNITS:
    case own_float_pname_0:
      v[0] = 0.0f;
      return true;
    default:
      return false;
  }
}

// Answers that only the boolean and double queries (and glIsEnabled) give:
// state that classic programs read through them.
bool wide_answer(GLenum pname, double *v) {
  const GLContext &c = gl_ctx;
  switch (pname) {
    case GL_DEPTH_WRITEMASK:
      v[0] = c.zb->depth_write;
      return true;
    case GL_COLOR_MATERIAL:
      v[0] = c.color_material_enabled != 0;
      return true;
    case GL_CURRENT_COLOR:
      for (int k = 0; k < 4; k++) v[k] = c.current_color.v[k];
      return true;
    case GL_CURRENT_NORMAL:
      for (int k = 0; k < 3; k++) v[k] = c.current_normal.v[k];
      return true;
    case GL_COLOR_CLEAR_VALUE:
      for (int k = 0; k < 4; k++) v[k] = c.clear_color.v[k];
      return true;
    default:
      return false;
  }
}

// How many values the answer for pname has.
int answer_count(GLenum pname) {
  switch (pname) {
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
      return 16;
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_CURRENT_COLOR:
    case GL_CURRENT_TEXTURE_COORDS:
    case GL_CURRENT_RASTER_POSITION:
    case GL_CURRENT_RASTER_COLOR:
    case GL_CURRENT_RASTER_TEXTURE_COORDS:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_FOG_COLOR:
    case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK:
    case GL_ACCUM_CLEAR_VALUE:
      return 4;
    case GL_CURRENT_NORMAL:
      return 3;
    case GL_POLYGON_MODE:
    case GL_MAX_VIEWPORT_DIMS:
    case GL_POINT_SIZE_RANGE:
    case GL_LINE_WIDTH_RANGE:
    case GL_DEPTH_RANGE:
      return 2;
    default:
      return 1;
  }
}

// Any answer for pname, as doubles: the wide answers, then the float ones,
// then the integer ones.  Returns the number of values, 0 for an unknown name.
int any_answer(GLenum pname, double *out) {
  if (wide_answer(pname, out)) return answer_count(pname);
  GLfloat f[16] = {};
  if (float_answer(pname, f)) {
    for (int k = 0; k < answer_count(pname); k++) out[k] = f[k];
    return answer_count(pname);
  }
  GLint i[16] = {};
  if (state_integer(pname, i) || constant_integer(pname, i)) {
    for (int k = 0; k < answer_count(pname); k++) out[k] = i[k];
    return answer_count(pname);
  }
  return 0;
}

struct PointerQuery {
  GLenum pname;
  GLenum array;  // the client array whose pointer it reports; 0 for one the library does not keep
};

constexpr PointerQuery pointer_queries[] = {{GL_VERTEX_ARRAY_POINTER, GL_VERTEX_ARRAY},
                                            {GL_NORMAL_ARRAY_POINTER, GL_NORMAL_ARRAY},
                                            {GL_COLOR_ARRAY_POINTER, GL_COLOR_ARRAY},
                                            {GL_TEXTURE_COORD_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY},
                                            {GL_INDEX_ARRAY_POINTER, 0},
                                            {GL_EDGE_FLAG_ARRAY_POINTER, 0}};

}  // namespace

extern "C" {

// Enabled when the state query answers nonzero; a name it does not know is
// a capability the library does not have, so it is disabled.
GLboolean glIsEnabled(GLenum cap) {
  double v[16] = {};
  return any_answer(cap, v) && v[0] != 0.0 ? GL_TRUE : GL_FALSE;
}

void glGetBooleanv(GLenum pname, GLboolean *params) {
  double v[16] = {};
  const int n = any_answer(pname, v);
  if (!n) {
    mbc_warning("glGetBooleanv: unknown pname 0x%X\n", static_cast<unsigned>(pname));
    return;
  }
  for (int k = 0; k < n; k++) params[k] = v[k] != 0.0 ? GL_TRUE : GL_FALSE;
}

void glGetDoublev(GLenum pname, GLdouble *params) {
  double v[16] = {};
  const int n = any_answer(pname, v);
  if (!n) {
    mbc_warning("glGetDoublev: unknown pname 0x%X\n", static_cast<unsigned>(pname));
    return;
  }
  for (int k = 0; k < n; k++) params[k] = v[k];
}

void glGetPointerv(GLenum pname, GLvoid **params) {
  if (mbc::render_mode_pointer(pname, params)) return;
  for (const PointerQuery &q : pointer_queries) {
    if (q.pname != pname) continue;
    const mbc::ClientArray *a = q.array ? mbc::client_array(q.array) : nullptr;
    params[0] = a ? static_cast<GLvoid *>(gl_ctx.*a->pointer) : nullptr;
    return;
  }
  mbc_warning("glGetPointerv: unknown pname 0x%X\n", static_cast<unsigned>(pname));
}

const GLubyte *glGetString(GLenum name) {
  const char *s = nullptr;
  switch (name) {
    case GL_VENDOR:
      s = vendor_string;
      break;
    case GL_RENDERER:
      s = renderer_string;
      break;
    case GL_VERSION:
      s = mbc::opengl_conventions() ? mbc::opengl_version_string : version_string;
      break;
    case GL_EXTENSIONS:
      s = extensions_string;
      break;
    case GL_LICENSE:
      s = license_string;
      break;
    default:
      break;
  }
  return reinterpret_cast<const GLubyte *>(s);
}

void glGetIntegerv(GLenum pname, GLint *params) {
  if (state_integer(pname, params) || constant_integer(pname, params)) return;
  mbc_warning("glGet: option not implemented");
}

void glGetFloatv(GLenum pname, GLfloat *v) {
  if (float_answer(pname, v)) return;
  mbc_warning("warning: unknown pname in glGetFloatv()\n");
}

}  // extern "C"
