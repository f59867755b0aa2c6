// Client vertex arrays and buffer objects.
//
// Four client arrays (vertex, colour, normal, texture coordinate) are read
// element by element and fed to the same handlers as the immediate-mode
// commands.  Buffer objects are numbered blocks of library memory that can be
// attached as such arrays.  Sizes and strides count floats, and the stride is
// the gap after each element, so element i starts at float i * (size + stride).
//
// An array that starts at the block of the buffer bound to it is read only
// inside that block; an element that would reach past it (or before it) is
// skipped whole.  Arrays over caller memory are read where the caller says.
#include <algorithm>

#include "internal.h"

namespace {

// One client array as the element reader sees it.
struct ArrayRef {
  const float *base;
  int64_t element_floats;  // size + stride, in floats
  int64_t limit_floats;    // floats readable from base, or -1 when unbounded (caller memory)
};

GLBuffer *buffer_of(uint32_t name) {
  const GLContext &c = gl_ctx;
  if (name < 1 || name > MAX_BUFFERS) return nullptr;
  return c.shared_state.buffers[name - 1];
}

// The readable extent of an array: bounded by the block when the array
// starts at the block of the buffer bound to it.
ArrayRef array_ref(const float *base, int size, int stride, int bound) {
  int64_t limit = -1;
  const GLBuffer *b = bound > 0 ? buffer_of(static_cast<uint32_t>(bound)) : nullptr;
  if (b && b->data && b->data == base) limit = static_cast<int64_t>(b->size / sizeof(float));
  return {base, static_cast<int64_t>(size) + stride, limit};
}

// Start of element i when `count` floats of it can be read, else null.
// i is never negative here; i * element_floats fits in 64 bits.
const float *element(const ArrayRef &a, int32_t i, int count) {
  if (!a.base) return nullptr;
  const int64_t start = static_cast<int64_t>(i) * a.element_floats;
  if (a.limit_floats >= 0 && (start < 0 || start + count > a.limit_floats)) return nullptr;
  return a.base + static_cast<ptrdiff_t>(start);
}

// Floats read from an element of an array whose elements have `size`
// components, never fewer than `least`.
int read_count(int size, int least) { return size > 3 ? 4 : (size > least ? size : least); }

// The data of a client array at element i, or a reason to skip the element.
struct Fetch {
  const float *p = nullptr;
  bool ok = true;
};

Fetch fetch(int bit, const float *base, int size, int stride, int bound, int least, int32_t i) {
  const GLContext &c = gl_ctx;
  Fetch f;
  if (!(c.client_states & bit)) return f;
  f.p = element(array_ref(base, size, stride, bound), i, read_count(size, least));
  f.ok = f.p != nullptr;
  return f;
}

void apply_colour(const float *e, int size) {
  GLParam q[8];
  std::memset(q, 0, sizeof q);
  q[0].op = OP_Color;
  q[1].f = e[0];
  q[2].f = e[1];
  q[3].f = e[2];
  q[4].f = size > 3 ? e[3] : 1.0f;
  glopColor(q);
}

void apply_vertex(const float *e, int size) {
  GLParam q[5];
  q[0].op = OP_Vertex;
  q[1].f = e[0];
  q[2].f = e[1];
  q[3].f = size > 2 ? e[2] : 0.0f;
  q[4].f = size > 3 ? e[3] : 1.0f;
  glopVertex(q);
}

// --- Commands issued by glBindBufferAsArray ----------------------------------

void send_client_state(int op, int value) {
  GLParam r[2];
  std::memset(r, 0, sizeof r);
  r[0].op = op;
  r[1].i = value;
  gl_add_op(r);
}

// The word after the pointer carries the buffer name when the pointer is a
// buffer's block (0 for caller memory): a replayed list can then tell whether
// that block still exists.
void send_pointer(int op, int size, int stride, void *pointer, uint32_t buffer) {
  GLParam r[5];
  std::memset(r, 0, sizeof r);
  r[0].op = op;
  if (op == OP_NormalPointer) {
    r[1].i = stride;
    r[2].p = pointer;
    r[3].ui = buffer;
  } else {
    r[1].i = size;
    r[2].i = stride;
    r[3].p = pointer;
    r[4].ui = buffer;
  }
  gl_add_op(r);
}

struct ArrayTarget {
  int bit;
  int pointer_op;
  int GLContext::*bound;
};

const ArrayTarget *array_target(GLenum target) {
  static const ArrayTarget vertex{MBC_VERTEX_ARRAY_BIT, OP_VertexPointer, &GLContext::boundvertexbuffer};
  static const ArrayTarget colour{MBC_COLOR_ARRAY_BIT, OP_ColorPointer, &GLContext::boundcolorbuffer};
  static const ArrayTarget normal{MBC_NORMAL_ARRAY_BIT, OP_NormalPointer, &GLContext::boundnormalbuffer};
  static const ArrayTarget texcoord{MBC_TEXCOORD_ARRAY_BIT, OP_TexCoordPointer, &GLContext::boundtexcoordbuffer};
  switch (target) {
    case GL_VERTEX_ARRAY: return &vertex;
    case GL_COLOR_ARRAY: return &colour;
    case GL_NORMAL_ARRAY: return &normal;
    case GL_TEXTURE_COORD_ARRAY: return &texcoord;
    default: return nullptr;
  }
}

// The name field that glBufferData and glMapBuffer reach through a target.
int *target_name(GLenum target) {
  GLContext &c = gl_ctx;
  switch (target) {
    case GL_ARRAY_BUFFER: return &c.boundarraybuffer;
    case GL_VERTEX_ARRAY: return &c.boundvertexbuffer;
    case GL_NORMAL_ARRAY: return &c.boundnormalbuffer;
    case GL_COLOR_ARRAY: return &c.boundcolorbuffer;
    case GL_TEXTURE_COORD_ARRAY: return &c.boundtexcoordbuffer;
    default: return nullptr;
  }
}

GLBuffer *target_buffer(GLenum target) {
  const int *name = target_name(target);
  return name && *name > 0 ? buffer_of(static_cast<uint32_t>(*name)) : nullptr;
}

// Disables and clears every client array that starts at `block`, which is
// about to be freed.  Must run while the block is still allocated.
void detach_arrays_at(const void *block) {
  GLContext &c = gl_ctx;
  if (!block) return;
  struct Slot {
    float *GLContext::*pointer;
    int bit;
  };
  static const Slot slots[] = {{&GLContext::vertex_array, MBC_VERTEX_ARRAY_BIT},
                               {&GLContext::color_array, MBC_COLOR_ARRAY_BIT},
                               {&GLContext::normal_array, MBC_NORMAL_ARRAY_BIT},
                               {&GLContext::texcoord_array, MBC_TEXCOORD_ARRAY_BIT}};
  for (const Slot &s : slots) {
    if (c.*s.pointer != block) continue;
    c.client_states &= ~s.bit;
    c.*s.pointer = nullptr;
  }
}

void free_buffer(uint32_t name) {
  GLContext &c = gl_ctx;
  GLBuffer *&slot = c.shared_state.buffers[name - 1];
  if (!slot) return;
  if (c.boundarraybuffer == static_cast<int>(name)) c.boundarraybuffer = 0;
  detach_arrays_at(slot->data);
  mbc::release(slot->data);
  mbc::release(slot);
  slot = nullptr;
}

// Stores an array pointer from a pointer command.  A pointer tagged with a
// buffer name must still be that buffer's block; otherwise the block was
// replaced or freed since the command was recorded, and the array is
// disabled instead of left pointing at freed memory.
void store_pointer(float *GLContext::*field, int bit, int GLContext::*bound, void *pointer, uint32_t buffer) {
  GLContext &c = gl_ctx;
  if (buffer != 0) {
    const GLBuffer *b = buffer_of(buffer);
    if (!b || !b->data || b->data != pointer) {
      c.*field = nullptr;
      c.client_states &= ~bit;
      return;
    }
    c.*bound = static_cast<int>(buffer);
  }
  c.*field = static_cast<float *>(pointer);
}

}  // namespace

extern "C" {

// --- Client-array commands -----------------------------------------------------

void glopEnableClientState(GLParam *p) { gl_ctx.client_states |= p[1].i; }
void glopDisableClientState(GLParam *p) { gl_ctx.client_states &= p[1].i; }

void glopVertexPointer(GLParam *p) {
  GLContext &c = gl_ctx;
  c.vertex_array_size = p[1].i;
  c.vertex_array_stride = p[2].i;
  store_pointer(&GLContext::vertex_array, MBC_VERTEX_ARRAY_BIT, &GLContext::boundvertexbuffer, p[3].p, p[4].ui);
}

void glopColorPointer(GLParam *p) {
  GLContext &c = gl_ctx;
  c.color_array_size = p[1].i;
  c.color_array_stride = p[2].i;
  store_pointer(&GLContext::color_array, MBC_COLOR_ARRAY_BIT, &GLContext::boundcolorbuffer, p[3].p, p[4].ui);
}

void glopNormalPointer(GLParam *p) {
  GLContext &c = gl_ctx;
  c.normal_array_stride = p[1].i;
  store_pointer(&GLContext::normal_array, MBC_NORMAL_ARRAY_BIT, &GLContext::boundnormalbuffer, p[2].p, p[3].ui);
}

void glopTexCoordPointer(GLParam *p) {
  GLContext &c = gl_ctx;
  c.texcoord_array_size = p[1].i;
  c.texcoord_array_stride = p[2].i;
  store_pointer(&GLContext::texcoord_array, MBC_TEXCOORD_ARRAY_BIT, &GLContext::boundtexcoordbuffer, p[3].p,
                p[4].ui);
}

// Reads colour, normal and texture coordinate before the vertex, so that the
// vertex, emitted last, carries the attributes of its own element.  Every
// enabled array is checked first: an element that one of them cannot supply
// changes nothing.
void glopArrayElement(GLParam *p) {
  GLContext &c = gl_ctx;
  const int32_t i = p[1].i;
  if (i < 0) return;
  const Fetch col = fetch(MBC_COLOR_ARRAY_BIT, c.color_array, c.color_array_size, c.color_array_stride,
                          c.boundcolorbuffer, 3, i);
  const Fetch nor = fetch(MBC_NORMAL_ARRAY_BIT, c.normal_array, 3, c.normal_array_stride, c.boundnormalbuffer, 3, i);
  const Fetch tex = fetch(MBC_TEXCOORD_ARRAY_BIT, c.texcoord_array, c.texcoord_array_size, c.texcoord_array_stride,
                          c.boundtexcoordbuffer, 2, i);
  const Fetch ver = fetch(MBC_VERTEX_ARRAY_BIT, c.vertex_array, c.vertex_array_size, c.vertex_array_stride,
                          c.boundvertexbuffer, 2, i);
  if (!col.ok || !nor.ok || !tex.ok || !ver.ok) return;

  if (col.p) apply_colour(col.p, c.color_array_size);
  if (nor.p) {
    c.current_normal.v[0] = nor.p[0];
    c.current_normal.v[1] = nor.p[1];
    c.current_normal.v[2] = nor.p[2];
  }
  if (tex.p) {
    const int s = c.texcoord_array_size;
    c.current_tex_coord.v[0] = tex.p[0];
    c.current_tex_coord.v[1] = tex.p[1];
    c.current_tex_coord.v[2] = s > 2 ? tex.p[2] : 0.0f;
    c.current_tex_coord.v[3] = s > 3 ? tex.p[3] : 1.0f;
  }
  if (ver.p) apply_vertex(ver.p, c.vertex_array_size);
}

// Indices run in 64 bits so that first + count cannot overflow; indices past
// the largest element number a record can carry are not issued.
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  glBegin(mode);
  const int64_t end = std::min<int64_t>(static_cast<int64_t>(first) + count, int64_t{INT32_MAX} + 1);
  for (int64_t i = first; i < end; i++) glArrayElement(static_cast<GLint>(i));
  glEnd();
}

// --- Buffer objects ----------------------------------------------------------------

// All or nothing: either n names, the largest first, or n zeros.
void glGenBuffers(GLsizei n, GLuint *buffers) {
  GLContext &c = gl_ctx;
  if (n <= 0) return;
  int found = 0;
  if (n <= MAX_BUFFERS) {
    for (uint32_t name = 1; name <= MAX_BUFFERS && found < n; name++) {
      if (!c.shared_state.buffers[name - 1]) buffers[n - 1 - found++] = name;
    }
  }
  if (found < n) {
    for (GLsizei k = 0; k < n; k++) buffers[k] = 0;
    return;
  }
  for (GLsizei k = 0; k < n; k++) {
    GLBuffer *b = mbc::zalloc_one<GLBuffer>();
    if (!b) gl_fatal_error("GL_OUT_OF_MEMORY");
    c.shared_state.buffers[buffers[k] - 1] = b;
  }
}

void glDeleteBuffers(GLsizei n, const GLuint *buffers) {
  for (GLsizei k = 0; k < n; k++) {
    if (buffers[k] >= 1 && buffers[k] <= MAX_BUFFERS) free_buffer(buffers[k]);
  }
}

GLboolean glIsBuffer(GLuint buffer) { return buffer_of(buffer) ? 1 : 0; }

void glBindBuffer(GLenum target, GLuint buffer) {
  if (target != GL_ARRAY_BUFFER) return;
  if (buffer != 0 && !buffer_of(buffer)) return;
  gl_ctx.boundarraybuffer = static_cast<int>(buffer);
}

// The new block is filled before the old one is freed, so that data may
// point into the old block (a mapped pointer).  Arrays that started at the old
// block are disabled, as deletion does.  A size of 0 or below leaves the
// buffer empty.
void glBufferData(GLenum target, GLsizei size, const void *data, GLenum) {
  GLBuffer *b = target_buffer(target);
  if (!b) return;
  void *block = nullptr;
  if (size > 0) {
    block = mbc::alloc(static_cast<size_t>(size));
    if (!block) gl_fatal_error("GL_OUT_OF_MEMORY");
    if (data) std::memcpy(block, data, static_cast<size_t>(size));
  }
  detach_arrays_at(b->data);
  mbc::release(b->data);
  b->data = block;
  b->size = size > 0 ? static_cast<uint32_t>(size) : 0;
}

void *glMapBuffer(GLenum target, GLenum) {
  const GLBuffer *b = target_buffer(target);
  return b ? b->data : nullptr;
}

void glBindBufferAsArray(GLenum target, GLuint buffer, GLenum type, GLint size, GLint stride) {
  GLContext &c = gl_ctx;
  const ArrayTarget *t = array_target(target);
  if (!t) return;
  if (buffer == 0) {
    send_client_state(OP_DisableClientState, ~t->bit);
    if (t->pointer_op != OP_VertexPointer || type == GL_FLOAT) send_pointer(t->pointer_op, size, stride, nullptr, 0);
    c.*t->bound = 0;
    return;
  }
  const GLBuffer *b = buffer_of(buffer);
  if (!b || type != GL_FLOAT) {
    mbc_warning("\ncheck_buffer failed on buffer, or incorrect type\n");
    return;
  }
  if (!b->data || b->size == 0) {
    mbc_warning("\nbuffer was null, buffer data was null, or buffer size was 0\n");
    return;
  }
  send_client_state(OP_EnableClientState, t->bit);
  send_pointer(t->pointer_op, size, stride, b->data, buffer);
  c.*t->bound = static_cast<int>(buffer);
}

}  // extern "C"
