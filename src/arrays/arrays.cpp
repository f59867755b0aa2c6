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

#include "arrays/client_array.h"
#include "arrays/draw_elements.h"
#include "command/record.h"
#include "geometry/vertex_stage.h"
#include "private.h"

namespace {

using mbc::client_arrays;
using mbc::ClientArray;
using mbc::Record;
using mbc::View;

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

Fetch fetch(const ClientArray &a, int32_t i) {
  const GLContext &c = gl_ctx;
  Fetch f;
  if (!(c.client_states & a.bit)) return f;
  const int size = mbc::array_size(c, a);
  f.p = element(array_ref(c.*a.pointer, size, c.*a.stride, c.*a.bound), i, read_count(size, a.least));
  f.ok = f.p != nullptr;
  return f;
}

void apply_colour(const float *e, int size) {
  Record<OP_Color> r;
  r.r(e[0]).g(e[1]).b(e[2]).a(size > 3 ? e[3] : 1.0f);
  glopColor(r.words());
}

void apply_vertex(const float *e, int size) {
  Record<OP_Vertex> r;
  r.x(e[0]).y(e[1]).z(size > 2 ? e[2] : 0.0f).w(size > 3 ? e[3] : 1.0f);
  glopVertex(r.words());
}

// --- Elements straight into the vertex stage ------------------------------------

// One enabled client array, checked once per draw call.
struct ArrayReader {
  bool on = false;
  ArrayRef ref{};
  int size = 0;
  int count = 0;  // floats read from each element
};

ArrayReader reader(const ClientArray &a) {
  const GLContext &c = gl_ctx;
  ArrayReader r;
  r.on = (c.client_states & a.bit) != 0;
  if (!r.on) return r;
  r.size = mbc::array_size(c, a);
  r.count = read_count(r.size, a.least);
  r.ref = array_ref(c.*a.pointer, r.size, c.*a.stride, c.*a.bound);
  return r;
}

// The largest element number an enabled array supplies, or -1 for none:
// the elements it can supply are always 0 up to some number, since start
// and end of element i grow with i (a gap that makes elements overlap
// backwards leaves element 0 alone).
int64_t last_element(const ArrayReader &r) {
  if (!r.on) return INT32_MAX;
  const ArrayRef &a = r.ref;
  if (!a.base) return -1;
  if (a.limit_floats < 0) return INT32_MAX;
  if (r.count > a.limit_floats) return -1;
  if (a.element_floats <= 0) return a.element_floats == 0 ? INT32_MAX : 0;
  return std::min<int64_t>((a.limit_floats - r.count) / a.element_floats, INT32_MAX);
}

// One enabled array as the element loops read it.
struct Stream {
  const float *base = nullptr;
  int64_t step = 0;  // floats from one element to the next
  int size = 0;
  bool on = false;

  // Element i (0 <= i <= last_element).
  const float *at(int64_t i) const { return base + static_cast<ptrdiff_t>(i * step); }
};

Stream stream(const ArrayReader &r) { return {r.ref.base, r.ref.element_floats, r.size, r.on}; }

// The attributes of an element: the array's when it is enabled, else the
// current one.  Held by value, so that the loops keep it in registers
// across their stores.
struct ElementReader {
  Stream arrays[mbc::CLIENT_ARRAY_COUNT];
  mbc::VertexIn current;

  template <bool Colour, bool Normal, bool Tex>
  void read(int64_t i, mbc::VertexIn &v) const {
    if constexpr (Colour) {
      const float *col = arrays[mbc::COLOUR_ARRAY].at(i);
      v.colour = V4{{col[0], col[1], col[2], arrays[mbc::COLOUR_ARRAY].size > 3 ? col[3] : 1.0f}};
    } else {
      v.colour = current.colour;
    }
    if constexpr (Normal) {
      const float *nor = arrays[mbc::NORMAL_ARRAY].at(i);
      v.normal = V4{{nor[0], nor[1], nor[2], current.normal.v[3]}};
    } else {
      v.normal = current.normal;
    }
    if constexpr (Tex) {
      const float *t = arrays[mbc::TEXCOORD_ARRAY].at(i);
      const int size = arrays[mbc::TEXCOORD_ARRAY].size;
      v.tex = V4{{t[0], t[1], size > 2 ? t[2] : 0.0f, size > 3 ? t[3] : 1.0f}};
    } else {
      v.tex = current.tex;
    }
    const float *ver = arrays[mbc::VERTEX_ARRAY].at(i);
    const int size = arrays[mbc::VERTEX_ARRAY].size;
    v.coord = V4{{ver[0], ver[1], size > 2 ? ver[2] : 0.0f, size > 3 ? ver[3] : 1.0f}};
    v.edge_flag = current.edge_flag;
  }
};

// Reads the elements up to `last` straight into the batches of the vertex
// stage, a batch's room at a time; returns whether any element was read and
// leaves the last one's vertex in `final`.  The vertex array is enabled.
// Range is true for the run first, first + 1, ... of glDrawArrays, whose
// elements need neither a look-up nor a check each.
template <bool Range, bool Colour, bool Normal, bool Tex>
bool read_elements(const mbc::ElementSource &source, const ElementReader &reader, int64_t last, bool colour_material,
                   mbc::VertexIn &final) {
  const mbc::ElementSource e = source;
  const ElementReader r = reader;
  bool read = false;
  int64_t k = 0, end = e.count;
  if constexpr (Range) {
    // The elements the arrays supply are one run of the range: 0 to last.
    k = std::max<int64_t>(0, -e.first);
    end = std::min<int64_t>(e.count, last - e.first + 1);
  }
  while (k < end) {
    int room = 0;
    mbc::VertexIn *out = mbc::batch_space(colour_material, room);
    int n = 0;
    if constexpr (Range) {
      n = static_cast<int>(std::min<int64_t>(room, end - k));
      for (int j = 0; j < n; j++) r.read<Colour, Normal, Tex>(e.first + k + j, out[j]);
      k += n;
    } else {
      for (; k < end && n < room; k++) {
        const int64_t i = e.element(k);
        if (i < 0 || i > last) continue;
        r.read<Colour, Normal, Tex>(i, out[n++]);
      }
    }
    if (n > 0) {
      final = out[n - 1];
      read = true;
    }
    mbc::vertices_added(n);
  }
  return read;
}

using ReadElements = bool (*)(const mbc::ElementSource &, const ElementReader &, int64_t, bool, mbc::VertexIn &);

// Bit 3 of the variant: a range; bits 0, 1, 2: colour, normal and texture
// coordinate arrays enabled.
template <int V>
constexpr ReadElements reader_for = read_elements<(V & 8) != 0, (V & 1) != 0, (V & 2) != 0, (V & 4) != 0>;
template <int... V>
constexpr ReadElements element_readers[] = {reader_for<V>...};
constexpr const ReadElements *readers = element_readers<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15>;

// Elements without a vertex array draw nothing: only the attributes of the
// last element the arrays supply remain.
bool last_attributes(const mbc::ElementSource &e, int64_t last, const ElementReader &r, mbc::VertexIn &final) {
  bool read = false;
  int64_t found = 0;
  for (int64_t k = 0; k < e.count; k++) {
    const int64_t i = e.element(k);
    if (i < 0 || i > last) continue;
    found = i;
    read = true;
  }
  if (!read) return false;
  final = r.current;
  const Stream *a = r.arrays;
  if (a[mbc::COLOUR_ARRAY].on) {
    const float *col = a[mbc::COLOUR_ARRAY].at(found);
    final.colour = V4{{col[0], col[1], col[2], a[mbc::COLOUR_ARRAY].size > 3 ? col[3] : 1.0f}};
  }
  if (a[mbc::NORMAL_ARRAY].on) {
    const float *nor = a[mbc::NORMAL_ARRAY].at(found);
    for (int k = 0; k < 3; k++) final.normal.v[k] = nor[k];
  }
  if (a[mbc::TEXCOORD_ARRAY].on) {
    const float *t = a[mbc::TEXCOORD_ARRAY].at(found);
    const int size = a[mbc::TEXCOORD_ARRAY].size;
    final.tex = V4{{t[0], t[1], size > 2 ? t[2] : 0.0f, size > 3 ? t[3] : 1.0f}};
  }
  return true;
}

// What glopArrayElement does for each element, without a record per element
// or per attribute: every enabled array is checked once for the range of
// elements it supplies, the elements' attributes and vertices go straight
// into the vertex stage's batches, and the context's current attributes
// become those of the last element read, as the element commands would have
// left them.  Colour material takes each vertex's colour inside the stage
// and the last colour here, once.
void draw_direct(GLenum mode, const mbc::ElementSource &e) {
  GLContext &c = gl_ctx;
  glBegin(mode);
  ArrayReader arrays[mbc::CLIENT_ARRAY_COUNT];
  int64_t last = INT32_MAX;
  for (int k = 0; k < mbc::CLIENT_ARRAY_COUNT; k++) {
    arrays[k] = reader(client_arrays[k]);
    last = std::min(last, last_element(arrays[k]));
  }
  const ArrayReader &colour = arrays[mbc::COLOUR_ARRAY], &normal = arrays[mbc::NORMAL_ARRAY];
  const ArrayReader &tex = arrays[mbc::TEXCOORD_ARRAY];
  const bool colour_material = colour.on ? mbc::colour_material_shades(c) : mbc::colour_sets_material;

  ElementReader r{};
  for (int k = 0; k < mbc::CLIENT_ARRAY_COUNT; k++) r.arrays[k] = stream(arrays[k]);
  r.current.colour = c.current_color;
  r.current.normal = c.current_normal;
  r.current.tex = c.current_tex_coord;
  r.current.edge_flag = c.current_edge_flag;
  mbc::VertexIn final;
  bool read = false;
  if (arrays[mbc::VERTEX_ARRAY].on) {
    const int which = (colour.on ? 1 : 0) | (normal.on ? 2 : 0) | (tex.on ? 4 : 0) | (e.index_bytes == 0 ? 8 : 0);
    read = readers[which](e, r, last, colour_material, final);
  } else {
    read = last_attributes(e, last, r, final);
  }
  if (read) {
    if (colour.on) apply_colour(final.colour.v, 4);
    if (normal.on) {
      for (int k = 0; k < 3; k++) c.current_normal.v[k] = final.normal.v[k];
    }
    if (tex.on) c.current_tex_coord = final.tex;
  }
  glEnd();
}

// --- Element lists and interleaved arrays -------------------------------------

mbc::WarnOnce draw_elements_warned;
mbc::WarnOnce interleaved_warned;

// Floats of texture coordinate, colour, normal and vertex per vertex, in
// that order in memory.
struct Interleaved {
  GLenum format;
  int t, c, n, v;
};

constexpr Interleaved interleaved_formats[] = {
    {GL_V2F, 0, 0, 0, 2},
    {GL_V3F, 0, 0, 0, 3},
    {GL_C3F_V3F, 0, 3, 0, 3},
    {GL_N3F_V3F, 0, 0, 3, 3},
    {GL_C4F_N3F_V3F, 0, 4, 3, 3},
    {GL_T2F_V3F, 2, 0, 0, 3},
    {GL_T4F_V4F, 4, 0, 0, 4},
    {GL_T2F_C3F_V3F, 2, 3, 0, 3},
    {GL_T2F_N3F_V3F, 2, 0, 3, 3},
    {GL_T2F_C4F_N3F_V3F, 2, 4, 3, 3},
    {GL_T4F_C4F_N3F_V4F, 4, 4, 3, 4},
};

const Interleaved *interleaved(GLenum format) {
  for (const Interleaved &f : interleaved_formats)
    if (f.format == format) return &f;
  return nullptr;
}

// --- Commands issued by glBindBufferAsArray ----------------------------------

void send_enable(const ClientArray &a) { Record<OP_EnableClientState>().bit(a.bit).send(); }
void send_disable(const ClientArray &a) { Record<OP_DisableClientState>().mask(~a.bit).send(); }

// The word after the pointer carries the buffer name when the pointer is a
// buffer's block (0 for caller memory): a replayed list can then tell whether
// that block still exists.
template <int Op>
void send_pointer(int size, int stride, const void *pointer, uint32_t buffer) {
  Record<Op> r;
  if constexpr (Op != OP_NormalPointer) r.size(size);
  r.stride(stride).pointer(pointer).buffer(buffer).send();
}

void send_pointer(const ClientArray &a, int size, int stride, const void *pointer, uint32_t buffer) {
  switch (a.pointer_op) {
    case OP_VertexPointer:
      return send_pointer<OP_VertexPointer>(size, stride, pointer, buffer);
    case OP_ColorPointer:
      return send_pointer<OP_ColorPointer>(size, stride, pointer, buffer);
    case OP_NormalPointer:
      return send_pointer<OP_NormalPointer>(size, stride, pointer, buffer);
    case OP_TexCoordPointer:
      return send_pointer<OP_TexCoordPointer>(size, stride, pointer, buffer);
  }
}

// The name field that glBufferData and glMapBuffer reach through a target.
int *target_name(GLenum target) {
  GLContext &c = gl_ctx;
  if (target == GL_ARRAY_BUFFER) return &c.boundarraybuffer;
  const ClientArray *a = mbc::client_array(target);
  return a ? &(c.*a->bound) : nullptr;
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
  for (const ClientArray &a : client_arrays) {
    if (c.*a.pointer != block) continue;
    c.client_states &= ~a.bit;
    c.*a.pointer = nullptr;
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
void store_pointer(const ClientArray &a, const void *pointer, uint32_t buffer) {
  GLContext &c = gl_ctx;
  if (buffer != 0) {
    const GLBuffer *b = buffer_of(buffer);
    if (!b || !b->data || b->data != pointer) {
      c.*a.pointer = nullptr;
      c.client_states &= ~a.bit;
      return;
    }
    c.*a.bound = static_cast<int>(buffer);
  }
  c.*a.pointer = static_cast<float *>(const_cast<void *>(pointer));
}

template <int Op>
void set_array(const ClientArray &a, const GLParam *p) {
  GLContext &c = gl_ctx;
  const View<Op> r{p};
  if constexpr (Op != OP_NormalPointer) c.*a.size = r.size();
  c.*a.stride = r.stride();
  store_pointer(a, r.pointer(), r.buffer());
}

}  // namespace

extern "C" {

// --- Client-array commands -----------------------------------------------------

void glopEnableClientState(GLParam *p) { gl_ctx.client_states |= View<OP_EnableClientState>(p).bit(); }
void glopDisableClientState(GLParam *p) { gl_ctx.client_states &= View<OP_DisableClientState>(p).mask(); }

void glopVertexPointer(GLParam *p) { set_array<OP_VertexPointer>(client_arrays[mbc::VERTEX_ARRAY], p); }
void glopColorPointer(GLParam *p) { set_array<OP_ColorPointer>(client_arrays[mbc::COLOUR_ARRAY], p); }
void glopNormalPointer(GLParam *p) { set_array<OP_NormalPointer>(client_arrays[mbc::NORMAL_ARRAY], p); }
void glopTexCoordPointer(GLParam *p) { set_array<OP_TexCoordPointer>(client_arrays[mbc::TEXCOORD_ARRAY], p); }

// Reads colour, normal and texture coordinate before the vertex, so that the
// vertex, emitted last, carries the attributes of its own element.  Every
// enabled array is checked first: an element that one of them cannot supply
// changes nothing.
void glopArrayElement(GLParam *p) {
  GLContext &c = gl_ctx;
  const int32_t i = View<OP_ArrayElement>(p).index();
  if (i < 0) return;
  Fetch f[mbc::CLIENT_ARRAY_COUNT];
  for (int k = 0; k < mbc::CLIENT_ARRAY_COUNT; k++) {
    f[k] = fetch(client_arrays[k], i);
    if (!f[k].ok) return;
  }
  if (const float *col = f[mbc::COLOUR_ARRAY].p) apply_colour(col, c.color_array_size);
  if (const float *nor = f[mbc::NORMAL_ARRAY].p) {
    c.current_normal.v[0] = nor[0];
    c.current_normal.v[1] = nor[1];
    c.current_normal.v[2] = nor[2];
  }
  if (const float *tex = f[mbc::TEXCOORD_ARRAY].p) {
    const int s = c.texcoord_array_size;
    c.current_tex_coord.v[0] = tex[0];
    c.current_tex_coord.v[1] = tex[1];
    c.current_tex_coord.v[2] = s > 2 ? tex[2] : 0.0f;
    c.current_tex_coord.v[3] = s > 3 ? tex[3] : 1.0f;
  }
  if ((c.client_states & MBC_EDGE_FLAG_ARRAY_BIT) && c.edge_flag_array) {
    const size_t step = c.edge_flag_array_stride > 0 ? static_cast<size_t>(c.edge_flag_array_stride) : 1;
    c.current_edge_flag = c.edge_flag_array[static_cast<size_t>(i) * step] != 0;
  }
  if (const float *ver = f[mbc::VERTEX_ARRAY].p) apply_vertex(ver, c.vertex_array_size);
}

// Indices run in 64 bits so that first + count cannot overflow; indices past
// the largest element number a record can carry are not issued.
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  mbc::ElementSource e;
  e.first = first;
  e.count = count;
  mbc::draw_elements(mode, e);
}

}  // extern "C"

// While a list is compiled (or edge flags come from an array), each element
// becomes its own record, executed or replayed through glopArrayElement.
// Indices past the largest element number a record can carry are not issued.
void mbc::draw_elements(GLenum mode, const ElementSource &e) {
  const GLContext &c = gl_ctx;
  // Edge flags from an array (outline drawing of arrays, rare) take the
  // element records' path, which reads them, rather than a set of element
  // readers of their own.
  const bool edge_flags = (c.client_states & MBC_EDGE_FLAG_ARRAY_BIT) && c.edge_flag_array;
  if (!c.compile_flag && !edge_flags) {
    draw_direct(mode, e);
    return;
  }
  glBegin(mode);
  for (int64_t k = 0; k < e.count; k++) {
    const int64_t i = e.element(k);
    if (i > INT32_MAX) {
      if (e.index_bytes == 0) break;
      continue;
    }
    glArrayElement(static_cast<GLint>(i));
  }
  glEnd();
}

extern "C" {

// The element list is read exactly as its type says, n indices of 1, 2 or
// 4 bytes; another type draws nothing.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices) {
  const int bytes = type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : type == GL_UNSIGNED_INT ? 4 : 0;
  if (bytes == 0) {
    mbc::warn_once(draw_elements_warned, "glDrawElements: index type 0x%X is not one of the unsigned types\n",
                   static_cast<unsigned>(type));
    return;
  }
  if (count < 0 || !indices) return;
  mbc::ElementSource e;
  e.count = count;
  e.indices = indices;
  e.index_bytes = bytes;
  mbc::draw_elements(mode, e);
}

// OpenGL's stride here: bytes from one flag's start to the next, 0 for
// packed flags.  Acts at once: client state is not recorded.
void glEdgeFlagPointer(GLsizei stride, const GLvoid *pointer) {
  if (stride < 0) return;
  GLContext &c = gl_ctx;
  c.edge_flag_array = static_cast<const unsigned char *>(pointer);
  c.edge_flag_array_stride = stride;
}

// The float formats only: their stride, as OpenGL's, is bytes from one
// vertex's start to the next (0 for packed vertices) and becomes the gap in
// floats after each array's element that the array pointers take.  A stride
// shorter than a vertex or not a whole number of floats is refused, as are
// the formats with byte colours, which the colour array cannot read.
void glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid *pointer) {
  const Interleaved *f = interleaved(format);
  if (!f) {
    mbc::warn_once(interleaved_warned, "glInterleavedArrays: format 0x%X is not one of the float formats\n",
                   static_cast<unsigned>(format));
    return;
  }
  const int floats = f->t + f->c + f->n + f->v;
  if (stride < 0 || stride % static_cast<GLsizei>(sizeof(float)) != 0) return;
  const int vertex_floats = stride == 0 ? floats : stride / static_cast<int>(sizeof(float));
  if (vertex_floats < floats) return;
  const auto *base = static_cast<const float *>(pointer);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  const struct {
    GLenum array;
    int size, offset;
  } parts[] = {{GL_TEXTURE_COORD_ARRAY, f->t, 0},
               {GL_COLOR_ARRAY, f->c, f->t},
               {GL_NORMAL_ARRAY, f->n, f->t + f->c},
               {GL_VERTEX_ARRAY, f->v, f->t + f->c + f->n}};
  for (const auto &part : parts) {
    if (part.size == 0) {
      glDisableClientState(part.array);
      continue;
    }
    glEnableClientState(part.array);
    const int gap = vertex_floats - part.size;
    const float *start = base + part.offset;
    switch (part.array) {
      case GL_TEXTURE_COORD_ARRAY:
        glTexCoordPointer(part.size, GL_FLOAT, gap, start);
        break;
      case GL_COLOR_ARRAY:
        glColorPointer(part.size, GL_FLOAT, gap, start);
        break;
      case GL_NORMAL_ARRAY:
        glNormalPointer(GL_FLOAT, gap, start);
        break;
      default:
        glVertexPointer(part.size, GL_FLOAT, gap, start);
        break;
    }
  }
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
  const ClientArray *a = mbc::client_array(target);
  if (!a) return;
  if (buffer == 0) {
    send_disable(*a);
    if (a->pointer_op != OP_VertexPointer || type == GL_FLOAT) send_pointer(*a, size, stride, nullptr, 0);
    c.*a->bound = 0;
    return;
  }
  const GLBuffer *b = buffer_of(buffer);
  if (!b || type != GL_FLOAT) {
    mbc_warning("check_buffer failed on buffer, or incorrect type\n");
    return;
  }
  if (!b->data || b->size == 0) {
    mbc_warning("buffer was null, buffer data was null, or buffer size was 0\n");
    return;
  }
  send_enable(*a);
  send_pointer(*a, size, stride, b->data, buffer);
  c.*a->bound = static_cast<int>(buffer);
}

}  // extern "C"
