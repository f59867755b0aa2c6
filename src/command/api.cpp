// The command front ends and the router.
//
// Every recordable entry point packs its arguments into a fixed-length record
// on its own stack and hands it to gl_add_op, which executes it, appends it to
// the open display list, or both.  Handlers never see the caller's arguments.
#include "arrays/client_array.h"
#include "command/record.h"
#include "context/runtime.h"
#include "geometry/immediate.h"
#include "geometry/vertex_stage.h"
#include "private.h"

// Pending vertices are drawn before any command but the vertex and
// attribute commands executes.  Outside a context a record goes nowhere: the
// record's flags may be anything then.
void gl_add_op(GLParam *p) {
  if (mbc::no_context()) return;
  GLContext &c = gl_ctx;
  if (mbc::record_observer) [[unlikely]]
    mbc::record_observer(p);
  const int op = mbc::opcode_of(p);
  if (c.exec_flag) {
    // Vertex and attribute commands, the most frequent by far, pass with one
    // test: they neither flush nor can be out of place inside a begin.
    if (!mbc::keeps_vertices_pending(op)) {
      if (c.in_begin && !mbc::allowed_in_begin(op)) [[unlikely]] {
        // OpenGL ignores such a command; native contexts run it, as they
        // always have, after drawing what is pending.
        mbc::set_error(GL_INVALID_OPERATION);
        if (mbc::opengl_conventions()) return;
      }
      if (mbc::work_pending()) mbc::flush_vertices_now();
    }
    op_table_func[op](p);
  }
  if (c.compile_flag) gl_compile_op(p);
}

namespace {

using mbc::Record;

// Client-array names and their bits in client_states; 0 for other names.
// The edge-flag array is read apart from the four arrays of floats.
int client_state_bit(GLenum array) {
  if (array == GL_EDGE_FLAG_ARRAY) return MBC_EDGE_FLAG_ARRAY_BIT;
  const mbc::ClientArray *a = mbc::client_array(array);
  return a ? a->bit : 0;
}

int32_t as_int(GLenum e) { return static_cast<int32_t>(e); }

// True for GL_FLOAT, the one element type native client arrays read; warns
// once per entry point about any other, and raises GL_INVALID_ENUM for a
// type that the array would not take under OpenGL's conventions either.
bool reads_floats(mbc::WarnOnce &site, const char *entry_point, const mbc::ClientArray &a, GLenum type) {
  if (type == GL_FLOAT) return true;
  if (!(a.types & mbc::type_bit(type))) mbc::set_error(GL_INVALID_ENUM);
  mbc::warn_once(site, "%s: element type 0x%X is not read (arrays hold floats); the call is ignored\n", entry_point,
                 static_cast<unsigned>(type));
  return false;
}

// A record whose four value words take the caller's n values, the rest 0.
template <class R>
void send_values(R &r, const GLfloat *params, int n) {
  for (int k = 0; k < 4; k++) r.v(k, k < n ? params[k] : 0.0f);
  r.send();
}
}  // namespace

extern "C" {

// --- Current attributes and primitives --------------------------------------

void glEdgeFlag(GLboolean flag) {
  if (mbc::direct_commands()) return mbc::set_edge_flag(gl_ctx, flag);
  Record<OP_EdgeFlag>().flag(flag).send();
}

void glBegin(GLenum mode) { Record<OP_Begin>().mode(as_int(mode)).send(); }
void glEnd(void) { Record<OP_End>().send(); }

// --- Switches and modes -------------------------------------------------------

void glEnable(GLenum cap) { Record<OP_EnableDisable>().cap(as_int(cap)).enable(1).send(); }
void glDisable(GLenum cap) { Record<OP_EnableDisable>().cap(as_int(cap)).enable(0).send(); }

void glShadeModel(GLenum mode) {
  if (mode != GL_FLAT && mode != GL_SMOOTH) return mbc::set_error(GL_INVALID_ENUM);
  Record<OP_ShadeModel>().mode(as_int(mode)).send();
}
void glCullFace(GLenum mode) { Record<OP_CullFace>().mode(as_int(mode)).send(); }
// Natively any mode but GL_CCW is clockwise, as it always was; one that is
// neither is an error, which changes nothing under OpenGL's conventions.
void glFrontFace(GLenum mode) {
  if (mode != GL_CW && mode != GL_CCW && mbc::refuse(GL_INVALID_ENUM)) return;
  Record<OP_FrontFace>().clockwise(mode == GL_CCW ? 0 : 1).send();
}
void glPolygonMode(GLenum face, GLenum mode) { Record<OP_PolygonMode>().face(as_int(face)).mode(as_int(mode)).send(); }
void glPolygonOffset(GLfloat factor, GLfloat units) { Record<OP_PolygonOffset>().factor(factor).units(units).send(); }
void glBlendFunc(GLenum sfactor, GLenum dfactor) {
  Record<OP_BlendFunc>().sfactor(as_int(sfactor)).dfactor(as_int(dfactor)).send();
}
void glBlendEquation(GLenum mode) { Record<OP_BlendEquation>().mode(as_int(mode)).send(); }
void glPointSize(GLfloat size) { Record<OP_PointSize>().size(size).send(); }
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  Record<OP_Viewport>().x(x).y(y).width(width).height(height).send();
}

// Acts at once, never recorded: natively only exactly 1 enables depth
// writing, under OpenGL's conventions any value but GL_FALSE.
void glDepthMask(GLboolean flag) {
  if (mbc::no_context()) return;
  mbc::flush_vertices();
  gl_ctx.zb->depth_write = (mbc::opengl_conventions() ? flag != 0 : flag == 1) ? 1 : 0;
}

void glDebug(GLint mode) {
  if (mbc::no_context()) return;
  gl_ctx.print_flag = mode;
}

// --- Matrices ------------------------------------------------------------------

void glMatrixMode(GLenum mode) { Record<OP_MatrixMode>().mode(as_int(mode)).send(); }
void glLoadMatrixf(const GLfloat *m) { Record<OP_LoadMatrix>().m(m).send(); }
void glLoadIdentity(void) { Record<OP_LoadIdentity>().send(); }
void glMultMatrixf(const GLfloat *m) { Record<OP_MultMatrix>().m(m).send(); }
void glPushMatrix(void) { Record<OP_PushMatrix>().send(); }
void glPopMatrix(void) { Record<OP_PopMatrix>().send(); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  Record<OP_Rotate>().angle(angle).x(x).y(y).z(z).send();
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Record<OP_Translate>().x(x).y(y).z(z).send(); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { Record<OP_Scale>().x(x).y(y).z(z).send(); }
void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val) {
  Record<OP_Frustum>()
      .left(mbc::narrow(left))
      .right(mbc::narrow(right))
      .bottom(mbc::narrow(bottom))
      .top(mbc::narrow(top))
      .near_val(mbc::narrow(near_val))
      .far_val(mbc::narrow(far_val))
      .send();
}

// --- Lighting and materials ------------------------------------------------------

void glMaterialfv(GLenum face, GLenum pname, const GLfloat *v) {
  Record<OP_Material> r;
  r.face(as_int(face)).pname(as_int(pname));
  for (int k = 0; k < mbc::material_value_count(pname); k++) r.v(k, v[k]);  // the rest stay 0.0
  r.send();
}
// The single-value forms refuse the parameters of several values: their
// records would carry one value where the handler reads four (for
// glLightModelf, the caller's one float would be read as four).
void glMaterialf(GLenum face, GLenum pname, GLfloat v) {
  if (mbc::material_value_count(pname) > 1) return mbc::set_error(GL_INVALID_ENUM);
  Record<OP_Material>().face(as_int(face)).pname(as_int(pname)).v(0, v).send();
}
void glColorMaterial(GLenum face, GLenum mode) {
  Record<OP_ColorMaterial>().face(as_int(face)).pname(as_int(mode)).send();
}
void glLightfv(GLenum light, GLenum pname, const GLfloat *v) {
  Record<OP_Light> r;
  r.light(as_int(light)).pname(as_int(pname));
  for (int k = 0; k < mbc::light_value_count(pname); k++) r.v(k, v[k]);
  r.send();
}
void glLightf(GLenum light, GLenum pname, GLfloat v) {
  if (mbc::light_value_count(pname) > 1) return mbc::set_error(GL_INVALID_ENUM);
  Record<OP_Light>().light(as_int(light)).pname(as_int(pname)).v(0, v).send();
}
// Only the ambient colour has four values; the two switches are one value,
// and reading further would run past the caller's array.
void glLightModelfv(GLenum pname, const GLfloat *param) {
  Record<OP_LightModel> r;
  r.pname(as_int(pname));
  for (int k = 0; k < mbc::light_model_value_count(pname); k++) r.v(k, param[k]);
  r.send();
}
void glLightModelf(GLenum pname, GLfloat param) {
  if (mbc::light_model_value_count(pname) > 1) return mbc::set_error(GL_INVALID_ENUM);
  Record<OP_LightModel>().pname(as_int(pname)).v(0, param).send();
}
void glLightModeli(GLenum pname, GLint param) { glLightModelf(pname, static_cast<float>(param)); }
void glSetEnableSpecular(GLint enable) { Record<OP_SetEnableSpecular>().enable(enable).send(); }

// --- Clearing ------------------------------------------------------------------------

void glClear(GLbitfield mask) { Record<OP_Clear>().mask(static_cast<int32_t>(mask)).send(); }
void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record<OP_ClearColor>().r(r).g(g).b(b).a(a).send(); }
void glClearDepth(GLdouble depth) { Record<OP_ClearDepth>().depth(mbc::narrow(depth)).send(); }
void glAccum(GLenum op, GLfloat value) { Record<OP_Accum>().op(as_int(op)).value(value).send(); }
void glClearAccum(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record<OP_ClearAccum>().r(r).g(g).b(b).a(a).send(); }
void glClearStencil(GLint s) { Record<OP_ClearStencil>().s(s).send(); }
void glStencilFunc(GLenum func, GLint ref, GLuint mask) {
  Record<OP_StencilFunc>().func(as_int(func)).ref(ref).mask(mask).send();
}
void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
  Record<OP_StencilOp>().fail(as_int(fail)).zfail(as_int(zfail)).zpass(as_int(zpass)).send();
}
void glStencilMask(GLuint mask) { Record<OP_StencilMask>().mask(mask).send(); }

// --- Selection names ---------------------------------------------------------------------

void glInitNames(void) { Record<OP_InitNames>().send(); }
void glPopName(void) { Record<OP_PopName>().send(); }
void glPushName(GLuint name) { Record<OP_PushName>().name(name).send(); }
void glLoadName(GLuint name) { Record<OP_LoadName>().name(name).send(); }

// --- Textures --------------------------------------------------------------------------------

void glTexImage2D(GLenum target, GLint level, GLint components, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void *pixels) {
  Record<OP_TexImage2D>()
      .target(as_int(target))
      .level(level)
      .components(components)
      .width(width)
      .height(height)
      .border(border)
      .format(as_int(format))
      .type(as_int(type))
      .pixels(pixels)
      .send();
}
void glTexImage1D(GLenum target, GLint level, GLint components, GLsizei width, GLint border, GLenum format, GLenum type,
                  const void *pixels) {
  Record<OP_TexImage1D>()
      .target(as_int(target))
      .level(level)
      .components(components)
      .width(width)
      .border(border)
      .format(as_int(format))
      .type(as_int(type))
      .pixels(pixels)
      .send();
}
void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                      GLsizei height, GLint border) {
  Record<OP_CopyTexImage2D>()
      .target(as_int(target))
      .level(level)
      .internalformat(as_int(internalformat))
      .x(x)
      .y(y)
      .width(width)
      .height(height)
      .border(border)
      .send();
}
// Recorded as the two-dimensional copy of one row, which the copy handler
// spreads over every texture row.
void glCopyTexImage1D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                      GLint border) {
  glCopyTexImage2D(target, level, internalformat, x, y, width, 1, border);
}
// A one-dimensional sub-image is recorded as the two-dimensional one of one
// row at yoffset 0.
void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const GLvoid *pixels) {
  Record<OP_TexSubImage2D>()
      .target(as_int(target))
      .level(level)
      .xoffset(xoffset)
      .yoffset(yoffset)
      .width(width)
      .height(height)
      .format(as_int(format))
      .type(as_int(type))
      .pixels(pixels)
      .send();
}
void glTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLenum type,
                     const GLvoid *pixels) {
  glTexSubImage2D(target, level, xoffset, 0, width, 1, format, type, pixels);
}
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                         GLsizei height) {
  Record<OP_CopyTexSubImage2D>()
      .target(as_int(target))
      .level(level)
      .xoffset(xoffset)
      .yoffset(yoffset)
      .x(x)
      .y(y)
      .width(width)
      .height(height)
      .send();
}
void glCopyTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width) {
  glCopyTexSubImage2D(target, level, xoffset, 0, x, y, width, 1);
}
// The border colour takes four values, every other parameter one.
void glTexParameterfv(GLenum target, GLenum pname, const GLfloat *params) {
  const int n = pname == GL_TEXTURE_BORDER_COLOR ? 4 : 1;
  Record<OP_TexParameter> r;
  r.target(as_int(target)).pname(as_int(pname));
  send_values(r, params, n);
}
// The colour takes four values, the mode one.
void glTexEnvfv(GLenum target, GLenum pname, const GLfloat *params) {
  const int n = pname == GL_TEXTURE_ENV_COLOR ? 4 : 1;
  Record<OP_TexEnv> r;
  r.target(as_int(target)).pname(as_int(pname));
  send_values(r, params, n);
}
// The mode takes one value, the planes four.
void glTexGenfv(GLenum coord, GLenum pname, const GLfloat *params) {
  const int n = pname == GL_TEXTURE_GEN_MODE ? 1 : 4;
  Record<OP_TexGen> r;
  r.coord(as_int(coord)).pname(as_int(pname));
  send_values(r, params, n);
}
// Every texture is resident: priorities change nothing.
void glPrioritizeTextures(GLsizei, const GLuint *, const GLclampf *) {}
void glBindTexture(GLenum target, GLuint texture) {
  Record<OP_BindTexture>().target(as_int(target)).texture(static_cast<int32_t>(texture)).send();
}

// --- Display lists ------------------------------------------------------------------------------

void glCallList(GLuint list) { Record<OP_CallList>().list(list).send(); }

// --- Client arrays ---------------------------------------------------------------------------------

// A name other than the five arrays has no bit; such a call records nothing.
// Under OpenGL's conventions client state acts at once, also while a list
// is compiled.
void glEnableClientState(GLenum array) {
  const int bit = client_state_bit(array);
  if (bit) mbc::client_command(Record<OP_EnableClientState>().bit(bit).words());
}
void glDisableClientState(GLenum array) {
  const int bit = client_state_bit(array);
  if (bit) mbc::client_command(Record<OP_DisableClientState>().mask(~bit).words());
}
// Native arrays are read as floats only: a pointer of any other type is
// refused (the array stays as it was) rather than read past the caller's
// data.  OpenGL's conventions take every type OpenGL does.
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void *pointer) {
  if (mbc::no_context()) return;
  static mbc::WarnOnce site;
  const mbc::ClientArray &a = mbc::client_arrays[mbc::VERTEX_ARRAY];
  if (mbc::opengl_conventions()) return mbc::opengl_array_pointer(a, size, type, stride, pointer);
  if (!reads_floats(site, "glVertexPointer", a, type)) return;
  Record<OP_VertexPointer>().size(size).stride(stride).pointer(pointer).send();
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const void *pointer) {
  if (mbc::no_context()) return;
  static mbc::WarnOnce site;
  const mbc::ClientArray &a = mbc::client_arrays[mbc::COLOUR_ARRAY];
  if (mbc::opengl_conventions()) return mbc::opengl_array_pointer(a, size, type, stride, pointer);
  if (!reads_floats(site, "glColorPointer", a, type)) return;
  Record<OP_ColorPointer>().size(size).stride(stride).pointer(pointer).send();
}
void glNormalPointer(GLenum type, GLsizei stride, const void *pointer) {
  if (mbc::no_context()) return;
  static mbc::WarnOnce site;
  const mbc::ClientArray &a = mbc::client_arrays[mbc::NORMAL_ARRAY];
  if (mbc::opengl_conventions()) return mbc::opengl_array_pointer(a, 3, type, stride, pointer);
  if (!reads_floats(site, "glNormalPointer", a, type)) return;
  Record<OP_NormalPointer>().stride(stride).pointer(pointer).send();
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void *pointer) {
  if (mbc::no_context()) return;
  static mbc::WarnOnce site;
  const mbc::ClientArray &a = mbc::client_arrays[mbc::TEXCOORD_ARRAY];
  if (mbc::opengl_conventions()) return mbc::opengl_array_pointer(a, size, type, stride, pointer);
  if (!reads_floats(site, "glTexCoordPointer", a, type)) return;
  Record<OP_TexCoordPointer>().size(size).stride(stride).pointer(pointer).send();
}
void glArrayElement(GLint i) {
  if (mbc::opengl_conventions() && gl_ctx.compile_flag) return mbc::compile_array_element(i);
  Record<OP_ArrayElement>().index(i).send();
}

// --- Pixels, text ---------------------------------------------------------------------

void glPixelZoom(GLfloat x, GLfloat y) { Record<OP_PixelZoom>().x(x).y(y).send(); }

void glTextSize(GLint mode) { Record<OP_TextSize>().size(mode).send(); }

// Records the linear index for the frame as it is now; pixels outside it are dropped.
void glPlotPixel(GLint x, GLint y, GLuint pix) {
  if (mbc::no_context()) return;
  const ZBuffer *zb = gl_ctx.zb;
  if (x < 0 || y < 0 || x >= zb->xsize || y >= zb->ysize) return;
  Record<OP_PlotPixel>().index(y * zb->xsize + x).pixel(pix).send();
}

}  // extern "C"
