// The command front ends and the router.
//
// Every recordable entry point packs its arguments into a fixed-length record
// on its own stack and hands it to gl_add_op, which executes it, appends it to
// the open display list, or both.  Handlers never see the caller's arguments.
#include <bit>

#include "internal.h"

extern "C" {

#define MBC_OP_FUNC_ENTRY(name, size) glop##name,
const GLOpFunc op_table_func[MBC_OP_COUNT] = {MBC_OPCODES(MBC_OP_FUNC_ENTRY)};
#undef MBC_OP_FUNC_ENTRY

#define MBC_OP_SIZE_ENTRY(name, size) size,
const int op_table_size[MBC_OP_COUNT] = {MBC_OPCODES(MBC_OP_SIZE_ENTRY)};
#undef MBC_OP_SIZE_ENTRY

}  // extern "C"

static_assert(MBC_OP_COUNT == 58, "the command set has 58 opcodes");
static_assert(sizeof(GLParam) == sizeof(uint32_t) || sizeof(GLParam) == sizeof(uint64_t));
static_assert(OP_Color == 0 && OP_SetEnableSpecular == 57);
static_assert(OP_CallList == 38 && OP_EndList == 39 && OP_NextBuffer == 40);

void gl_add_op(GLParam *p) {
  GLContext &c = gl_ctx;
  if (c.exec_flag) op_table_func[p[0].op](p);
  if (c.compile_flag) gl_compile_op(p);
}

namespace {

// A record under construction: word 0 is the opcode, the operands follow.
template <int N>
//
// Every word is written whole, in one store, unused bytes zero: where a word
// is wider than its member (a 32-bit value in a pointer-sized word), storing
// the member into a zeroed word would make the next wide load of the word
// wait for two stores instead of forwarding one.
struct Record {
  GLParam w[N];
  explicit Record(int op) {
    std::memset(w, 0, sizeof w);
    w[0] = word(static_cast<uint32_t>(op));
  }
  Record &f(int k, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    w[k] = word(bits);
    return *this;
  }
  Record &i(int k, int32_t v) { w[k] = word(static_cast<uint32_t>(v)); return *this; }
  Record &ui(int k, uint32_t v) { w[k] = word(v); return *this; }
  Record &p(int k, const void *v) { w[k].p = const_cast<void *>(v); return *this; }
  void send() { gl_add_op(w); }

 private:
  // A word whose 32-bit member holds bits: on this little-endian machine the
  // member's bytes are the low bytes of a wider word.
  static GLParam word(uint32_t bits) {
    static_assert(std::endian::native == std::endian::little);
    GLParam g;
    if constexpr (sizeof(GLParam) == sizeof(uint64_t)) {
      const uint64_t wide = bits;
      std::memcpy(&g, &wide, sizeof g);
    } else {
      std::memcpy(&g, &bits, sizeof bits);
    }
    return g;
  }
};

// The record length of an opcode, from the one opcode list.
constexpr int record_size(int op) {
  constexpr int sizes[] = {
#define MBC_OP_SIZE_ENTRY(name, size) size,
      MBC_OPCODES(MBC_OP_SIZE_ENTRY)
#undef MBC_OP_SIZE_ENTRY
  };
  return sizes[op];
}

#define MBC_RECORD(op) Record<record_size(op)>(op)

// Fixed-point colour word carried after the float colour: c clamped to
// 0 .. 1, times 0xFE0000 (exact in double), truncated, plus 0xFFFF, 24 bits.
uint32_t fixed_colour(float c) {
  const int64_t t = mbc::trunc_to<int64_t>(static_cast<double>(mbc::clamp01(c)) * 16646144.0);
  return (static_cast<uint32_t>(t) + 0xFFFFu) & 0xFFFFFFu;
}

void send_colour(float r, float g, float b, float a) {
  MBC_RECORD(OP_Color).f(1, r).f(2, g).f(3, b).f(4, a).ui(5, fixed_colour(r)).ui(6, fixed_colour(g)).ui(7, fixed_colour(b)).send();
}

void send_vertex(float x, float y, float z, float w) { MBC_RECORD(OP_Vertex).f(1, x).f(2, y).f(3, z).f(4, w).send(); }

void send_matrix(int op, const GLfloat *m) {
  Record<17> r(op);
  for (int k = 0; k < 16; k++) r.f(1 + k, m[k]);
  r.send();
}

void send_raster_pos(float x, float y, float z, float w) {
  MBC_RECORD(OP_RasterPos).f(1, x).f(2, y).f(3, z).f(4, w).send();
}

// Client-array names and their bits in client_states; 0 for other names.
int client_state_bit(GLenum array) {
  switch (array) {
    case GL_VERTEX_ARRAY: return MBC_VERTEX_ARRAY_BIT;
    case GL_COLOR_ARRAY: return MBC_COLOR_ARRAY_BIT;
    case GL_NORMAL_ARRAY: return MBC_NORMAL_ARRAY_BIT;
    case GL_TEXTURE_COORD_ARRAY: return MBC_TEXCOORD_ARRAY_BIT;
    default: return 0;
  }
}

bool single_valued_light_param(GLenum pname) { return pname >= GL_SPOT_EXPONENT && pname <= GL_QUADRATIC_ATTENUATION; }

}  // namespace

extern "C" {

// --- Current attributes and primitives --------------------------------------

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { send_colour(r, g, b, a); }
void glColor4fv(const GLfloat *v) { send_colour(v[0], v[1], v[2], v[3]); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { send_colour(r, g, b, 1.0f); }
void glColor3fv(const GLfloat *v) { send_colour(v[0], v[1], v[2], 1.0f); }

void glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q) {
  MBC_RECORD(OP_TexCoord).f(1, s).f(2, t).f(3, r).f(4, q).send();
}
void glTexCoord2f(GLfloat s, GLfloat t) { glTexCoord4f(s, t, 0.0f, 1.0f); }
void glTexCoord2fv(const GLfloat *v) { glTexCoord4f(v[0], v[1], 0.0f, 1.0f); }

void glEdgeFlag(GLint flag) { MBC_RECORD(OP_EdgeFlag).i(1, flag).send(); }

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { MBC_RECORD(OP_Normal).f(1, x).f(2, y).f(3, z).send(); }
void glNormal3fv(const GLfloat *v) { glNormal3f(v[0], v[1], v[2]); }

void glBegin(GLenum mode) { MBC_RECORD(OP_Begin).i(1, static_cast<int32_t>(mode)).send(); }
void glEnd(void) { MBC_RECORD(OP_End).send(); }

void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) { send_vertex(x, y, z, w); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { send_vertex(x, y, z, 1.0f); }
void glVertex3fv(const GLfloat *v) { send_vertex(v[0], v[1], v[2], 1.0f); }
void glVertex2f(GLfloat x, GLfloat y) { send_vertex(x, y, 0.0f, 1.0f); }

void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
  glBegin(GL_QUADS);
  send_vertex(x1, y1, 0.0f, 1.0f);
  send_vertex(x2, y1, 0.0f, 1.0f);
  send_vertex(x2, y2, 0.0f, 1.0f);
  send_vertex(x1, y2, 0.0f, 1.0f);
  glEnd();
}

// --- Switches and modes -------------------------------------------------------

void glEnable(GLenum cap) { MBC_RECORD(OP_EnableDisable).i(1, static_cast<int32_t>(cap)).i(2, 1).send(); }
void glDisable(GLenum cap) { MBC_RECORD(OP_EnableDisable).i(1, static_cast<int32_t>(cap)).i(2, 0).send(); }

void glShadeModel(GLenum mode) {
  if (mode != GL_FLAT && mode != GL_SMOOTH) return;
  MBC_RECORD(OP_ShadeModel).i(1, static_cast<int32_t>(mode)).send();
}
void glCullFace(GLenum mode) { MBC_RECORD(OP_CullFace).i(1, static_cast<int32_t>(mode)).send(); }
void glFrontFace(GLenum mode) { MBC_RECORD(OP_FrontFace).i(1, mode == GL_CCW ? 0 : 1).send(); }
void glPolygonMode(GLenum face, GLenum mode) {
  MBC_RECORD(OP_PolygonMode).i(1, static_cast<int32_t>(face)).i(2, static_cast<int32_t>(mode)).send();
}
void glPolygonOffset(GLfloat factor, GLfloat units) { MBC_RECORD(OP_PolygonOffset).f(1, factor).f(2, units).send(); }
void glBlendFunc(GLenum sfactor, GLenum dfactor) {
  MBC_RECORD(OP_BlendFunc).i(1, static_cast<int32_t>(sfactor)).i(2, static_cast<int32_t>(dfactor)).send();
}
void glBlendEquation(GLenum mode) { MBC_RECORD(OP_BlendEquation).i(1, static_cast<int32_t>(mode)).send(); }
void glPointSize(GLfloat size) { MBC_RECORD(OP_PointSize).f(1, size).send(); }
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  MBC_RECORD(OP_Viewport).i(1, x).i(2, y).i(3, width).i(4, height).send();
}

// Acts at once, never recorded: only exactly 1 enables depth writing.
void glDepthMask(GLint flag) { gl_ctx.zb->depth_write = flag == 1 ? 1 : 0; }

void glDebug(GLint mode) { gl_ctx.print_flag = mode; }

// --- Matrices ------------------------------------------------------------------

void glMatrixMode(GLenum mode) { MBC_RECORD(OP_MatrixMode).i(1, static_cast<int32_t>(mode)).send(); }
void glLoadMatrixf(const GLfloat *m) { send_matrix(OP_LoadMatrix, m); }
void glLoadIdentity(void) { MBC_RECORD(OP_LoadIdentity).send(); }
void glMultMatrixf(const GLfloat *m) { send_matrix(OP_MultMatrix, m); }
void glPushMatrix(void) { MBC_RECORD(OP_PushMatrix).send(); }
void glPopMatrix(void) { MBC_RECORD(OP_PopMatrix).send(); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  MBC_RECORD(OP_Rotate).f(1, angle).f(2, x).f(3, y).f(4, z).send();
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { MBC_RECORD(OP_Translate).f(1, x).f(2, y).f(3, z).send(); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { MBC_RECORD(OP_Scale).f(1, x).f(2, y).f(3, z).send(); }
void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val) {
  MBC_RECORD(OP_Frustum)
      .f(1, mbc::narrow(left))
      .f(2, mbc::narrow(right))
      .f(3, mbc::narrow(bottom))
      .f(4, mbc::narrow(top))
      .f(5, mbc::narrow(near_val))
      .f(6, mbc::narrow(far_val))
      .send();
}

// --- Lighting and materials ------------------------------------------------------

void glMaterialfv(GLenum face, GLenum pname, const GLfloat *v) {
  auto r = MBC_RECORD(OP_Material);
  r.i(1, static_cast<int32_t>(face)).i(2, static_cast<int32_t>(pname));
  if (pname == GL_SHININESS) {
    r.f(3, v[0]);  // only the first element means anything; the rest stay 0.0
  } else {
    r.f(3, v[0]).f(4, v[1]).f(5, v[2]).f(6, v[3]);
  }
  r.send();
}
void glMaterialf(GLenum face, GLenum pname, GLfloat v) {
  MBC_RECORD(OP_Material).i(1, static_cast<int32_t>(face)).i(2, static_cast<int32_t>(pname)).f(3, v).send();
}
void glColorMaterial(GLenum face, GLenum mode) {
  MBC_RECORD(OP_ColorMaterial).i(1, static_cast<int32_t>(face)).i(2, static_cast<int32_t>(mode)).send();
}
void glLightfv(GLenum light, GLenum pname, const GLfloat *v) {
  auto r = MBC_RECORD(OP_Light);
  r.i(1, static_cast<int32_t>(light)).i(2, static_cast<int32_t>(pname)).f(3, v[0]);
  if (!single_valued_light_param(pname)) r.f(4, v[1]).f(5, v[2]).f(6, v[3]);
  r.send();
}
void glLightf(GLenum light, GLenum pname, GLfloat v) {
  MBC_RECORD(OP_Light).i(1, static_cast<int32_t>(light)).i(2, static_cast<int32_t>(pname)).f(3, v).send();
}
// Only the ambient colour has four values; the two switches are one value,
// and reading further would run past the caller's array.
void glLightModelfv(GLenum pname, const GLfloat *param) {
  auto r = MBC_RECORD(OP_LightModel);
  r.i(1, static_cast<int32_t>(pname)).f(2, param[0]);
  if (pname == GL_LIGHT_MODEL_AMBIENT) r.f(3, param[1]).f(4, param[2]).f(5, param[3]);
  r.send();
}
void glLightModeli(GLenum pname, GLint param) {
  MBC_RECORD(OP_LightModel).i(1, static_cast<int32_t>(pname)).f(2, static_cast<float>(param)).send();
}
void glSetEnableSpecular(GLint enable) { MBC_RECORD(OP_SetEnableSpecular).i(1, enable).send(); }

// --- Clearing ------------------------------------------------------------------------

void glClear(GLbitfield mask) { MBC_RECORD(OP_Clear).i(1, static_cast<int32_t>(mask)).send(); }
void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  MBC_RECORD(OP_ClearColor).f(1, r).f(2, g).f(3, b).f(4, a).send();
}
void glClearDepth(GLdouble depth) { MBC_RECORD(OP_ClearDepth).f(1, mbc::narrow(depth)).send(); }

// --- Selection names ---------------------------------------------------------------------

void glInitNames(void) { MBC_RECORD(OP_InitNames).send(); }
void glPopName(void) { MBC_RECORD(OP_PopName).send(); }
void glPushName(GLuint name) { MBC_RECORD(OP_PushName).ui(1, name).send(); }
void glLoadName(GLuint name) { MBC_RECORD(OP_LoadName).ui(1, name).send(); }

// --- Textures --------------------------------------------------------------------------------

void glTexImage2D(GLenum target, GLint level, GLint components, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void *pixels) {
  MBC_RECORD(OP_TexImage2D)
      .i(1, static_cast<int32_t>(target))
      .i(2, level)
      .i(3, components)
      .i(4, width)
      .i(5, height)
      .i(6, border)
      .i(7, static_cast<int32_t>(format))
      .i(8, static_cast<int32_t>(type))
      .p(9, pixels)
      .send();
}
void glTexImage1D(GLenum target, GLint level, GLint components, GLsizei width, GLint border, GLenum format,
                  GLenum type, const void *pixels) {
  MBC_RECORD(OP_TexImage1D)
      .i(1, static_cast<int32_t>(target))
      .i(2, level)
      .i(3, components)
      .i(4, width)
      .i(5, border)
      .i(6, static_cast<int32_t>(format))
      .i(7, static_cast<int32_t>(type))
      .p(8, pixels)
      .send();
}
void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                      GLsizei height, GLint border) {
  MBC_RECORD(OP_CopyTexImage2D)
      .i(1, static_cast<int32_t>(target))
      .i(2, level)
      .i(3, static_cast<int32_t>(internalformat))
      .i(4, x)
      .i(5, y)
      .i(6, width)
      .i(7, height)
      .i(8, border)
      .send();
}
void glBindTexture(GLenum target, GLuint texture) {
  MBC_RECORD(OP_BindTexture).i(1, static_cast<int32_t>(target)).i(2, static_cast<int32_t>(texture)).send();
}

// --- Display lists ------------------------------------------------------------------------------

void glCallList(GLuint list) { MBC_RECORD(OP_CallList).ui(1, list).send(); }

// --- Client arrays ---------------------------------------------------------------------------------

// A name other than the four arrays has no bit; such a call records nothing.
void glEnableClientState(GLenum array) {
  const int bit = client_state_bit(array);
  if (bit) MBC_RECORD(OP_EnableClientState).i(1, bit).send();
}
void glDisableClientState(GLenum array) {
  const int bit = client_state_bit(array);
  if (bit) MBC_RECORD(OP_DisableClientState).i(1, ~bit).send();
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void *pointer) {
  if (type != GL_FLOAT) return;
  MBC_RECORD(OP_VertexPointer).i(1, size).i(2, stride).p(3, pointer).send();
}
void glColorPointer(GLint size, GLenum, GLsizei stride, const void *pointer) {
  MBC_RECORD(OP_ColorPointer).i(1, size).i(2, stride).p(3, pointer).send();
}
void glNormalPointer(GLenum, GLsizei stride, const void *pointer) {
  MBC_RECORD(OP_NormalPointer).i(1, stride).p(2, pointer).send();
}
void glTexCoordPointer(GLint size, GLenum, GLsizei stride, const void *pointer) {
  MBC_RECORD(OP_TexCoordPointer).i(1, size).i(2, stride).p(3, pointer).send();
}
void glArrayElement(GLint i) { MBC_RECORD(OP_ArrayElement).i(1, i).send(); }

// --- Raster position, pixels, text ---------------------------------------------------------------------

void glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) { send_raster_pos(x, y, z, w); }
void glRasterPos4fv(const GLfloat *v) { send_raster_pos(v[0], v[1], v[2], v[3]); }
void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z) { send_raster_pos(x, y, z, 1.0f); }
void glRasterPos3fv(const GLfloat *v) { send_raster_pos(v[0], v[1], v[2], 1.0f); }
void glRasterPos2f(GLfloat x, GLfloat y) { send_raster_pos(x, y, 0.0f, 1.0f); }
void glRasterPos2fv(const GLfloat *v) { send_raster_pos(v[0], v[1], 0.0f, 1.0f); }

void glPixelZoom(GLfloat x, GLfloat y) { MBC_RECORD(OP_PixelZoom).f(1, x).f(2, y).send(); }

void glTextSize(GLint mode) { MBC_RECORD(OP_TextSize).i(1, mode).send(); }

// Records the linear index for the frame as it is now; pixels outside it are dropped.
void glPlotPixel(GLint x, GLint y, GLuint pix) {
  const ZBuffer *zb = gl_ctx.zb;
  if (x < 0 || y < 0 || x >= zb->xsize || y >= zb->ysize) return;
  MBC_RECORD(OP_PlotPixel).i(1, y * zb->xsize + x).ui(2, pix).send();
}

}  // extern "C"
