// Client vertex arrays and buffer objects.
//
// Four client arrays (vertex, colour, normal, texture coordinate) are read
// element by element and fed to the same handlers as the immediate-mode
// commands.  Buffer objects are numbered blocks of library memory that can be
// attached as such arrays.
//
// What a stride means follows the context's conventions.  Native: the arrays
// hold floats and the stride counts the floats after each element, so
// element i starts at float i * (size + stride).  OpenGL's: an array holds
// any type its pointer command takes, and the stride counts the bytes from
// one element's start to the next, 0 for packed elements.  A draw call turns
// either into one step in bytes, and the element readers know only that.
//
// An array that starts at the block of the buffer bound to it is read only
// inside that block; an element that would reach past it (or before it) is
// skipped whole.  Arrays over caller memory are read where the caller says.
#include <algorithm>

#include "arrays/client_array.h"
#include "arrays/draw_elements.h"
#include "command/convert.h"
#include "command/record.h"
#include "context/runtime.h"
#include "geometry/vertex_stage.h"
#include "private.h"

namespace {

using mbc::client_arrays;
using mbc::ClientArray;
using mbc::Record;
using mbc::View;

GLBuffer *buffer_of(uint32_t name) {
  const GLContext &c = gl_ctx;
  if (name < 1 || name > MAX_BUFFERS) return nullptr;
  return c.shared_state.buffers[name - 1];
}

// --- Element types -------------------------------------------------------------

// Component k of an element, read bytewise: with strides in bytes an element
// need not be aligned for its type.
template <typename T>
T component(const unsigned char *e, int k) {
  T v;
  std::memcpy(&v, e + static_cast<ptrdiff_t>(k) * static_cast<ptrdiff_t>(sizeof(T)), sizeof v);
  return v;
}

// The n components of an element, converted and widened to four.
using Convert = V4 (*)(const unsigned char *e, int n);

template <typename T, bool Normalised>
V4 convert(const unsigned char *e, int n) {
  return mbc::widen<1>(n, [e](int k) {
    if constexpr (Normalised) {
      return mbc::normalised(component<T>(e, k));
    } else {
      return mbc::coordinate(component<T>(e, k));
    }
  });
}

struct ElementType {
  GLenum type;
  int bytes;
  Convert plain, normalised;  // for coordinates; for colours and normals
};

template <GLenum Type, typename T>
constexpr ElementType element_type_of = {Type, sizeof(T), convert<T, false>, convert<T, true>};

constexpr ElementType element_types[] = {
    element_type_of<GL_FLOAT, float>,   element_type_of<GL_DOUBLE, double>,
    element_type_of<GL_BYTE, int8_t>,   element_type_of<GL_UNSIGNED_BYTE, uint8_t>,
    element_type_of<GL_SHORT, int16_t>, element_type_of<GL_UNSIGNED_SHORT, uint16_t>,
    element_type_of<GL_INT, int32_t>,   element_type_of<GL_UNSIGNED_INT, uint32_t>,
};

// A type the table does not hold (only a caller writing the context can set
// one) reads as floats.
const ElementType &element_type(GLenum type) {
  for (const ElementType &t : element_types)
    if (t.type == type) return t;
  return element_types[0];
}

// --- The arrays as a call reads them ---------------------------------------------

// One client array, checked once per call.
struct ArrayReader {
  bool on = false;
  bool floats = true;  // its elements are floats of at least `least` components
  const unsigned char *base = nullptr;
  int64_t step = 0;    // bytes from one element's start to the next
  int64_t limit = -1;  // bytes readable from base, or -1 when unbounded (caller memory)
  int n = 0;           // components read from each element, 1 .. 4
  int bytes = 0;       // bytes read from each element
  Convert convert = nullptr;
};

// The readable extent is bounded by the block when the array starts at the
// block of the buffer bound to it.  The native stride counts floats after
// each element, never fewer than `least` components are read, and a native
// size 1 texture coordinate still reads two; OpenGL's stride counts bytes
// from start to start (0: packed) and exactly `size` components are read.
ArrayReader reader(const GLContext &c, const ClientArray &a) {
  ArrayReader r;
  r.on = (c.client_states & a.bit) != 0;
  if (!r.on) return r;
  const int size = mbc::array_size(c, a);
  const int64_t stride = c.*a.stride;
  const bool opengl = mbc::opengl_conventions();
  const ElementType &t = element_type(opengl ? static_cast<GLenum>(c.*a.type) : GL_FLOAT);
  r.n = std::clamp(size, opengl ? a.fewest : a.least, 4);
  r.step = opengl ? (stride != 0 ? stride : int64_t{r.n} * t.bytes) : (int64_t{size} + stride) * t.bytes;
  r.bytes = r.n * t.bytes;
  r.floats = t.type == GL_FLOAT && r.n >= a.least;
  r.convert = a.normalised ? t.normalised : t.plain;
  r.base = reinterpret_cast<const unsigned char *>(c.*a.pointer);
  const int bound = c.*a.bound;
  const GLBuffer *b = bound > 0 ? buffer_of(static_cast<uint32_t>(bound)) : nullptr;
  if (b && b->data && b->data == c.*a.pointer) r.limit = b->size;
  return r;
}

// The largest element number an enabled array supplies, or -1 for none:
// the elements it can supply are always 0 up to some number, since start
// and end of element i grow with i (a step that makes elements overlap
// backwards leaves element 0 alone).  Over caller memory, every element
// whose offset fits in 62 bits.
int64_t last_element(const ArrayReader &r) {
  if (!r.on) return INT32_MAX;
  if (!r.base) return -1;
  const int64_t step = r.step < 0 ? -r.step : r.step;  // below 2^35
  if (r.limit < 0) return step == 0 ? INT32_MAX : std::min<int64_t>(INT32_MAX, (int64_t{1} << 62) / step);
  if (r.bytes > r.limit) return -1;
  if (r.step <= 0) return r.step == 0 ? INT32_MAX : 0;
  return std::min<int64_t>((r.limit - r.bytes) / r.step, INT32_MAX);
}

// The arrays of one call, and the largest element number all of them supply.
struct CallArrays {
  ArrayReader a[mbc::CLIENT_ARRAY_COUNT];
  int64_t last = INT32_MAX;
  bool floats = true;  // every enabled array holds floats

  explicit CallArrays(const GLContext &c) {
    for (int k = 0; k < mbc::CLIENT_ARRAY_COUNT; k++) {
      a[k] = reader(c, client_arrays[k]);
      last = std::min(last, last_element(a[k]));
      floats = floats && (!a[k].on || a[k].floats);
    }
  }
  bool on(int row) const { return a[row].on; }
};

// --- Reading elements ---------------------------------------------------------------

// How the element reader takes an attribute: the current one (its array is
// off), floats in place, or through the array's conversion.
enum class Take { current, floats, any };

// One array as the element loops read it.
struct Stream {
  const unsigned char *base = nullptr;
  int64_t step = 0;
  int n = 0;
  Convert convert = nullptr;

  // Element i (0 <= i <= last_element).
  const unsigned char *at(int64_t i) const { return base + static_cast<ptrdiff_t>(i * step); }
};

// The attributes of an element: the array's when it is enabled, else the
// current one.  Held by value, so that the loops keep it in registers
// across their stores.
struct ElementReader {
  Stream arrays[mbc::CLIENT_ARRAY_COUNT];
  mbc::VertexIn current;

  // Attribute `row` of element i into `out`.  Least is the fewest
  // components an array of the row read as floats in place has (the
  // `least` of its row, see ArrayReader::floats): those are read without a
  // test each.
  template <Take How, int Least>
  void take(int row, int64_t i, const V4 &held, V4 &out) const {
    const Stream &a = arrays[row];
    if constexpr (How == Take::current) {
      out = held;
    } else if constexpr (How == Take::floats) {
      const unsigned char *e = a.at(i);
      out = mbc::widen<Least>(a.n, [e](int k) { return component<float>(e, k); });
    } else {
      out = a.convert(a.at(i), a.n);
    }
  }

  template <Take Colour, Take Normal, Take Tex, Take Vertex>
  void read(int64_t i, mbc::VertexIn &v) const {
    take<Colour, 3>(mbc::COLOUR_ARRAY, i, current.colour, v.colour);
    take<Normal, 3>(mbc::NORMAL_ARRAY, i, current.normal, v.normal);
    if constexpr (Normal != Take::current) v.normal.v[3] = current.normal.v[3];
    take<Tex, 2>(mbc::TEXCOORD_ARRAY, i, current.tex, v.tex);
    take<Vertex, 2>(mbc::VERTEX_ARRAY, i, current.coord, v.coord);
    v.edge_flag = current.edge_flag;
  }
};

// The context's current attributes, and a vertex (0, 0, 0, 1) where no
// vertex array is enabled.
mbc::VertexIn current_attributes(const GLContext &c) {
  mbc::VertexIn v{};
  v.coord = V4{{0.0f, 0.0f, 0.0f, 1.0f}};
  v.colour = c.current_color;
  v.normal = c.current_normal;
  v.tex = c.current_tex_coord;
  v.edge_flag = c.current_edge_flag;
  return v;
}

// A reader of every array.  With Take::any each array is read through its
// stream, so an array that is off is a stream of one element held in
// `held` (which must outlive the reader and its copies) repeating the
// current attribute.
ElementReader element_reader(const CallArrays &arrays, const mbc::VertexIn &current,
                             V4 (&held)[mbc::CLIENT_ARRAY_COUNT]) {
  ElementReader r{};
  r.current = current;
  held[mbc::COLOUR_ARRAY] = current.colour;
  held[mbc::NORMAL_ARRAY] = current.normal;
  held[mbc::TEXCOORD_ARRAY] = current.tex;
  held[mbc::VERTEX_ARRAY] = current.coord;
  for (int k = 0; k < mbc::CLIENT_ARRAY_COUNT; k++) {
    const ArrayReader &a = arrays.a[k];
    if (a.on) {
      r.arrays[k] = {a.base, a.step, a.n, a.convert};
    } else {
      r.arrays[k] = {reinterpret_cast<const unsigned char *>(held[k].v), 0, 4, convert<float, false>};
    }
  }
  return r;
}

// Element i as glArrayElement reads it, or false when i is negative or an
// enabled array cannot supply it.
bool read_element(int64_t i, const CallArrays &arrays, mbc::VertexIn &v) {
  if (i < 0 || i > arrays.last) return false;
  V4 held[mbc::CLIENT_ARRAY_COUNT];
  const ElementReader r = element_reader(arrays, current_attributes(gl_ctx), held);
  r.read<Take::any, Take::any, Take::any, Take::any>(i, v);
  return true;
}

// The edge flag of element i from the edge-flag array, or -1 when that
// array is off.
int edge_flag_of(const GLContext &c, int64_t i) {
  if (!(c.client_states & MBC_EDGE_FLAG_ARRAY_BIT) || !c.edge_flag_array) return -1;
  const size_t step = c.edge_flag_array_stride > 0 ? static_cast<size_t>(c.edge_flag_array_stride) : 1;
  return c.edge_flag_array[static_cast<size_t>(i) * step] != 0;
}

void apply_colour(const V4 &v) {
  Record<OP_Color> r;
  r.r(v.v[0]).g(v.v[1]).b(v.v[2]).a(v.v[3]);
  glopColor(r.words());
}

void apply_vertex(const V4 &v) {
  Record<OP_Vertex> r;
  r.x(v.v[0]).y(v.v[1]).z(v.v[2]).w(v.v[3]);
  glopVertex(r.words());
}

// --- Elements straight into the vertex stage ------------------------------------

// The batch places of the indices met lately, by a hash of the index.  An
// element list that names an index again gives its vertex the same input:
// the batch then takes the earlier vertex's result (Batch::same_as) without
// reading the element or transforming it again.
struct RecentIndices {
  static constexpr int size = 16;  // the hash's 4 bits
  int64_t index[size];
  int16_t place[size];

  void forget() {
    for (int64_t &i : index) i = -1;
  }
  // The place of i in the batch if it was met lately, else -1 after
  // noting it at `place_now`.
  int met(int64_t i, int place_now) {
    // Mixed, so that rows of a grid (indices a row's length apart) do not
    // keep taking each other's entries.
    const int slot = static_cast<int>(static_cast<uint32_t>(i) * 0x9E3779B1u >> 28);
    if (index[slot] == i) return place[slot];
    index[slot] = i;
    place[slot] = static_cast<int16_t>(place_now);
    return -1;
  }
};

// Reads the elements up to `last` straight into the batches of the vertex
// stage, a batch's room at a time; returns whether any element was read and
// leaves the last one's vertex in `final`.  The vertex array is enabled.
// Range is true for the run first, first + 1, ... of glDrawArrays, whose
// elements need neither a look-up nor a check each.
template <bool Range, Take Colour, Take Normal, Take Tex, Take Vertex>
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
  RecentIndices recent;
  mbc::Batch &b = mbc::runtime.batch;
  while (k < end) {
    int room = 0;
    mbc::VertexIn *out = mbc::batch_space(colour_material, room);
    int n = 0;
    int latest = 0;  // where the last element's input is
    if constexpr (Range) {
      n = static_cast<int>(std::min<int64_t>(room, end - k));
      for (int j = 0; j < n; j++) r.read<Colour, Normal, Tex, Vertex>(e.first + k + j, out[j]);
      k += n;
      latest = n - 1;
    } else {
      // Hints go only into a batch whose earlier vertices all have theirs.
      const int base = b.pending;
      const bool hints = mbc::runtime.paths.vertex_reuse && b.hinted == base;
      recent.forget();
      for (; k < end && n < room; k++) {
        const int64_t i = e.element(k);
        if (i < 0 || i > last) continue;
        if (hints) {
          const int earlier = recent.met(i, base + n);
          b.same_as[base + n] = static_cast<int16_t>(earlier);
          if (earlier >= 0) {
            latest = earlier - base;
            n++;
            continue;
          }
        }
        latest = n;
        r.read<Colour, Normal, Tex, Vertex>(i, out[n++]);
      }
      if (hints) b.hinted = base + n;
    }
    if (n > 0) {
      final = out[latest];
      read = true;
    }
    mbc::vertices_added(n);
  }
  return read;
}

using ReadElements = bool (*)(const mbc::ElementSource &, const ElementReader &, int64_t, bool, mbc::VertexIn &);

// Variants 0 .. 15, arrays of floats: bit 3 a range; bits 0, 1, 2: colour,
// normal and texture coordinate arrays enabled.  Variants 16 and 17, arrays
// of other types: every array through its stream; bit 0 a range.
constexpr Take floats_if(bool on) { return on ? Take::floats : Take::current; }
template <int V>
constexpr ReadElements reader_for =
    V < 16 ? read_elements<(V & 8) != 0, floats_if(V & 1), floats_if(V & 2), floats_if(V & 4), Take::floats>
           : read_elements<(V & 1) != 0, Take::any, Take::any, Take::any, Take::any>;
template <int... V>
constexpr ReadElements element_readers[] = {reader_for<V>...};
constexpr const ReadElements *readers = element_readers<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17>;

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
  if (read) r.read<Take::any, Take::any, Take::any, Take::any>(found, final);
  return read;
}

// What glopArrayElement does for each element, without a record per element
// or per attribute: every enabled array is checked once for the range of
// elements it supplies, the elements' attributes and vertices go straight
// into the vertex stage's batches, and the context's current attributes
// become those of the last element read, as the element commands would have
// left them.  Colour material takes each vertex's colour inside the stage
// and the last colour here, once.  The element type is looked at here, once
// per call: arrays of floats take readers that read them in place.
void draw_direct(GLenum mode, const mbc::ElementSource &e) {
  GLContext &c = gl_ctx;
  glBegin(mode);
  const CallArrays arrays(c);
  const bool colour = arrays.on(mbc::COLOUR_ARRAY), normal = arrays.on(mbc::NORMAL_ARRAY);
  const bool tex = arrays.on(mbc::TEXCOORD_ARRAY);
  const bool colour_material = colour ? mbc::colour_material_shades(c) : mbc::runtime.batch.colour_sets_material;

  V4 held[mbc::CLIENT_ARRAY_COUNT];
  const ElementReader r = element_reader(arrays, current_attributes(c), held);
  mbc::VertexIn final;
  bool read = false;
  if (arrays.on(mbc::VERTEX_ARRAY)) {
    const bool range = e.index_bytes == 0;
    const int which =
        arrays.floats ? (colour ? 1 : 0) | (normal ? 2 : 0) | (tex ? 4 : 0) | (range ? 8 : 0) : 16 + (range ? 1 : 0);
    read = readers[which](e, r, arrays.last, colour_material, final);
  } else {
    read = last_attributes(e, arrays.last, r, final);
  }
  if (read) {
    if (colour) apply_colour(final.colour);
    if (normal) {
      for (int k = 0; k < 3; k++) c.current_normal.v[k] = final.normal.v[k];
    }
    if (tex) c.current_tex_coord = final.tex;
  }
  glEnd();
}

// --- Element lists and interleaved arrays -------------------------------------

mbc::WarnOnce draw_elements_warned;
mbc::WarnOnce interleaved_warned;

// Components of texture coordinate, colour, normal and vertex per vertex,
// in that order in memory: floats, but for a byte colour, four unsigned
// bytes in the room of one float.
struct Interleaved {
  GLenum format;
  int t, c, n, v;
  bool byte_colour = false;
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
    {GL_C4UB_V2F, 0, 4, 0, 2, true},
    {GL_C4UB_V3F, 0, 4, 0, 3, true},
    {GL_T2F_C4UB_V3F, 2, 4, 0, 3, true},
};

const Interleaved *interleaved(GLenum format) {
  for (const Interleaved &f : interleaved_formats)
    if (f.format == format) return &f;
  return nullptr;
}

// --- Commands issued by glBindBufferAsArray ----------------------------------

void send_enable(const ClientArray &a) { mbc::client_command(Record<OP_EnableClientState>().bit(a.bit).words()); }
void send_disable(const ClientArray &a) { mbc::client_command(Record<OP_DisableClientState>().mask(~a.bit).words()); }

// The word after the pointer carries the buffer name when the pointer is a
// buffer's block (0 for caller memory): a replayed list can then tell whether
// that block still exists.
template <int Op>
void send_pointer(int size, int stride, const void *pointer, uint32_t buffer) {
  Record<Op> r;
  if constexpr (Op != OP_NormalPointer) r.size(size);
  mbc::client_command(r.stride(stride).pointer(pointer).buffer(buffer).words());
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

// The pointer records hold floats: the native pointer commands and
// glBindBufferAsArray take no other type.
template <int Op>
void set_array(const ClientArray &a, const GLParam *p) {
  GLContext &c = gl_ctx;
  const View<Op> r{p};
  if constexpr (Op != OP_NormalPointer) c.*a.size = r.size();
  c.*a.stride = r.stride();
  c.*a.type = GL_FLOAT;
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

// Applies colour, normal and texture coordinate before the vertex, so that
// the vertex, emitted last, carries the attributes of its own element.
// Every enabled array is checked first: an element that one of them cannot
// supply changes nothing.
void glopArrayElement(GLParam *p) {
  GLContext &c = gl_ctx;
  const int32_t i = View<OP_ArrayElement>(p).index();
  const CallArrays arrays(c);
  mbc::VertexIn v;
  if (!read_element(i, arrays, v)) return;
  if (arrays.on(mbc::COLOUR_ARRAY)) apply_colour(v.colour);
  if (arrays.on(mbc::NORMAL_ARRAY)) {
    for (int k = 0; k < 3; k++) c.current_normal.v[k] = v.normal.v[k];
  }
  if (arrays.on(mbc::TEXCOORD_ARRAY)) c.current_tex_coord = v.tex;
  const int edge = edge_flag_of(c, i);
  if (edge >= 0) c.current_edge_flag = edge;
  if (arrays.on(mbc::VERTEX_ARRAY)) apply_vertex(v.coord);
}

// Indices run in 64 bits so that first + count cannot overflow; indices past
// the largest element number a record can carry are not issued.
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (mbc::no_context()) return;
  mbc::ElementSource e;
  e.first = first;
  e.count = count;
  mbc::draw_elements(mode, e);
}

}  // extern "C"

void mbc::client_command(GLParam *p) {
  if (opengl_conventions()) {
    op_table_func[opcode_of(p)](p);
  } else {
    gl_add_op(p);
  }
}

void mbc::opengl_array_pointer(const ClientArray &a, GLint size, GLenum type, GLsizei stride, const void *pointer) {
  if (!(a.types & type_bit(type))) return set_error(GL_INVALID_ENUM);
  if ((a.size && (size < a.fewest || size > 4)) || stride < 0) return set_error(GL_INVALID_VALUE);
  GLContext &c = gl_ctx;
  if (a.size) c.*a.size = size;
  c.*a.stride = stride;
  c.*a.type = static_cast<int>(type);
  store_pointer(a, pointer, 0);
}

// The attribute commands go through the router, so that the list holds the
// same records the immediate-mode calls would make (and a list compiled and
// executed also runs them).
void mbc::compile_array_element(GLint i) {
  const GLContext &c = gl_ctx;
  const CallArrays arrays(c);
  VertexIn v;
  if (!read_element(i, arrays, v)) return;
  if (arrays.on(COLOUR_ARRAY)) glColor4fv(v.colour.v);
  if (arrays.on(NORMAL_ARRAY)) glNormal3fv(v.normal.v);
  if (arrays.on(TEXCOORD_ARRAY)) glTexCoord4fv(v.tex.v);
  const int edge = edge_flag_of(c, i);
  if (edge >= 0) glEdgeFlag(static_cast<GLboolean>(edge));
  if (arrays.on(VERTEX_ARRAY)) glVertex4fv(v.coord.v);
}

// While a list is compiled (or edge flags come from an array), each element
// becomes its own record, executed or replayed through glopArrayElement (or
// under OpenGL's conventions, while a list is compiled, the attribute and
// vertex records of the element).
// Indices past the largest element number a record can carry are not issued.
void mbc::draw_elements(GLenum mode, const ElementSource &e) {
  const GLContext &c = gl_ctx;
  const GLenum refused = mode > GL_POLYGON ? GL_INVALID_ENUM
                         : e.count < 0     ? GL_INVALID_VALUE
                         : c.in_begin      ? GL_INVALID_OPERATION
                                           : GL_NO_ERROR;
  if (refused != GL_NO_ERROR && mbc::refuse(refused)) return;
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
  if (mbc::no_context()) return;
  const int bytes = type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : type == GL_UNSIGNED_INT ? 4 : 0;
  if (bytes == 0) {
    mbc::set_error(GL_INVALID_ENUM);
    mbc::warn_once(draw_elements_warned, "glDrawElements: index type 0x%X is not one of the unsigned types\n",
                   static_cast<unsigned>(type));
    return;
  }
  if (count < 0) mbc::set_error(GL_INVALID_VALUE);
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
  if (mbc::no_context()) return;
  if (stride < 0) return;
  GLContext &c = gl_ctx;
  c.edge_flag_array = static_cast<const unsigned char *>(pointer);
  c.edge_flag_array_stride = stride;
}

// The stride, as OpenGL's, is bytes from one vertex's start to the next (0
// for packed vertices).  Under native conventions it becomes the gap in
// floats after each array's element that the array pointers take, so only
// the float formats are taken, and a stride shorter than a vertex or not a
// whole number of floats is refused; under OpenGL's the pointers take the
// stride as it is, and the byte-colour formats too.
void glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid *pointer) {
  if (mbc::no_context()) return;
  const bool opengl = mbc::opengl_conventions();
  const Interleaved *f = interleaved(format);
  if (!f || (f->byte_colour && !opengl)) {
    if (!f) mbc::set_error(GL_INVALID_ENUM);
    mbc::warn_once(interleaved_warned, "glInterleavedArrays: format 0x%X is not one of the float formats\n",
                   static_cast<unsigned>(format));
    return;
  }
  if (stride < 0) return mbc::set_error(GL_INVALID_VALUE);
  const int colour_floats = f->byte_colour ? 1 : f->c;
  const int floats = f->t + colour_floats + f->n + f->v;
  constexpr int float_bytes = sizeof(float);
  if (!opengl && stride % float_bytes != 0) return;
  const int vertex_floats = stride == 0 ? floats : stride / float_bytes;
  if (!opengl && vertex_floats < floats) return;
  const int vertex_bytes = stride == 0 ? floats * float_bytes : stride;
  const auto *base = static_cast<const unsigned char *>(pointer);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  const struct {
    GLenum array;
    int size, offset;  // offset in floats
  } parts[] = {{GL_TEXTURE_COORD_ARRAY, f->t, 0},
               {GL_COLOR_ARRAY, f->c, f->t},
               {GL_NORMAL_ARRAY, f->n, f->t + colour_floats},
               {GL_VERTEX_ARRAY, f->v, f->t + colour_floats + f->n}};
  for (const auto &part : parts) {
    if (part.size == 0) {
      glDisableClientState(part.array);
      continue;
    }
    glEnableClientState(part.array);
    const int given = opengl ? vertex_bytes : vertex_floats - part.size;
    const void *start = base + part.offset * float_bytes;
    switch (part.array) {
      case GL_TEXTURE_COORD_ARRAY:
        glTexCoordPointer(part.size, GL_FLOAT, given, start);
        break;
      case GL_COLOR_ARRAY:
        glColorPointer(part.size, f->byte_colour ? GL_UNSIGNED_BYTE : GL_FLOAT, given, start);
        break;
      case GL_NORMAL_ARRAY:
        glNormalPointer(GL_FLOAT, given, start);
        break;
      default:
        glVertexPointer(part.size, GL_FLOAT, given, start);
        break;
    }
  }
}

// --- Buffer objects ----------------------------------------------------------------

// All or nothing: either n names, the largest first, or n zeros.
void glGenBuffers(GLsizei n, GLuint *buffers) {
  if (mbc::no_context()) return;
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
    if (!b) {
      mbc::out_of_memory("GL_OUT_OF_MEMORY");  // the buffers made so far are released again
      for (GLsizei j = 0; j < k; j++) free_buffer(buffers[j]);
      for (GLsizei j = 0; j < n; j++) buffers[j] = 0;
      return;
    }
    c.shared_state.buffers[buffers[k] - 1] = b;
  }
}

void glDeleteBuffers(GLsizei n, const GLuint *buffers) {
  if (mbc::no_context()) return;
  for (GLsizei k = 0; k < n; k++) {
    if (buffers[k] >= 1 && buffers[k] <= MAX_BUFFERS) free_buffer(buffers[k]);
  }
}

GLboolean glIsBuffer(GLuint buffer) {
  if (mbc::no_context()) return GL_FALSE;
  return buffer_of(buffer) ? 1 : 0;
}

void glBindBuffer(GLenum target, GLuint buffer) {
  if (mbc::no_context()) return;
  if (target != GL_ARRAY_BUFFER) return;
  if (buffer != 0 && !buffer_of(buffer)) return;
  gl_ctx.boundarraybuffer = static_cast<int>(buffer);
}

// The new block is filled before the old one is freed, so that data may
// point into the old block (a mapped pointer).  Arrays that started at the old
// block are disabled, as deletion does.  A size of 0 or below leaves the
// buffer empty.
void glBufferData(GLenum target, GLsizei size, const void *data, GLenum) {
  if (mbc::no_context()) return;
  GLBuffer *b = target_buffer(target);
  if (!b) return;
  void *block = nullptr;
  if (size > 0) {
    block = mbc::alloc(static_cast<size_t>(size));
    if (!block) {
      mbc::out_of_memory("GL_OUT_OF_MEMORY");  // the buffer keeps its contents
      return;
    }
    if (data) std::memcpy(block, data, static_cast<size_t>(size));
  }
  detach_arrays_at(b->data);
  mbc::release(b->data);
  b->data = block;
  b->size = size > 0 ? static_cast<uint32_t>(size) : 0;
}

void *glMapBuffer(GLenum target, GLenum) {
  if (mbc::no_context()) return nullptr;
  const GLBuffer *b = target_buffer(target);
  return b ? b->data : nullptr;
}

void glBindBufferAsArray(GLenum target, GLuint buffer, GLenum type, GLint size, GLint stride) {
  if (mbc::no_context()) return;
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
    mbc_warning("glBindBufferAsArray: no such buffer, or a type other than GL_FLOAT\n");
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
