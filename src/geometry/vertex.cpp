// Immediate-mode geometry: the current normal, texture coordinates, edge flag
// and colour, and the begin/vertex/end bracket that transforms, lights and
// maps every vertex once and assembles vertices into points, segments and
// triangles.
//
// The four slot positions hold the primitive being assembled; a vertex
// carried over (strips, fans, loops, polygons) stays where a position finds
// it, in the batch or copied into the context's slots (PointedSlots,
// CopiedSlots below), so it is never transformed twice.
//
// Vertices between a begin and its end wait in a batch: the vertex stage
// (vertex_stage.h) transforms, lights and maps a whole batch at once, and
// assembly then takes its vertices in their original order.  Every vertex
// carries the attributes current at its vertex command, and the batch is
// drawn before any command other than those attribute and vertex commands
// runs, so no command sees the context, the material or the frame as they
// would not be without batching.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "clip.h"
#include "command/record.h"
#include "context/select.h"
#include "geometry/immediate.h"
#include "geometry/vertex_stage.h"

using mbc::View;

namespace {

M4 &top(GLContext &c, int mode) { return *c.matrix_stack_ptr[mode]; }

GLTriangleFunc triangle_routine(int polygon_mode) {
  if (polygon_mode == GL_POINT) return gl_draw_triangle_point;
  if (polygon_mode == GL_LINE) return gl_draw_triangle_line;
  return gl_draw_triangle_fill;
}

// Stores a vertex from the stage in its slot.  The fields the stage leaves
// alone keep what the slot held, as they would had the vertex been computed
// in the slot itself.
void commit(GLVertex &slot, const GLVertex &v, const mbc::StageSetup &s) {
  const V3 normal = slot.normal;
  const V4 ec = slot.ec;
  const int zs = slot.zp.s, zt = slot.zp.t;
  const float sz = slot.zp.sz, tz = slot.zp.tz;
  slot = v;
  if (!s.lit) {
    slot.normal = normal;
    slot.ec = ec;
  }
  if (!s.texture_2d) {
    slot.zp.s = zs;
    slot.zp.t = zt;
  }
  slot.zp.sz = sz;
  slot.zp.tz = tz;
}

// Where assembly finds the vertex in each of the four slot positions.
//
// CopiedSlots: the positions are the context's slots, and every vertex is
// copied into its slot before it is assembled.  PointedSlots: the positions
// point at the vertices where the stage left them, and the slots receive
// what CopiedSlots would have left in them once, at the end of a flush.
// The two agree when drawing changes no vertex but for edge flags it
// restores: always, except with texturing on, where the fillers write
// their scratch fields (zp.sz, zp.tz) into the vertices they draw, and the
// slots keep those across later vertices.
//
// A slot's content is followed by the fields the stage left alone
// (commit): they stay with the slot when a vertex is stored in it and go
// with the vertex when it is copied to another slot.
struct CopiedSlots {
  GLContext &c;
  GLVertex *operator[](int i) { return &c.vertex[i]; }
  void copy(int to, int from) { c.vertex[to] = c.vertex[from]; }
  void put(int i, GLVertex &v, const mbc::StageSetup &s) { commit(c.vertex[i], v, s); }
};

class PointedSlots {
 public:
  explicit PointedSlots(GLContext &c) : c_(c) {
    for (int i = 0; i < 4; i++) {
      at_[i] = &c.vertex[i];
      content_[i] = kept_[i] = i;
    }
  }
  GLVertex *operator[](int i) { return at_[i]; }
  void copy(int to, int from) {
    at_[to] = at_[from];
    content_[to] = content_[from];
    kept_[to] = kept_[from];
  }
  void put(int i, GLVertex &v, const mbc::StageSetup &) {
    at_[i] = &v;
    content_[i] = -1;
  }
  // Stores in the context's slots what copying would have left there.
  void finish(const mbc::StageSetup &s) {
    const GLVertex old[4] = {c_.vertex[0], c_.vertex[1], c_.vertex[2], c_.vertex[3]};
    for (int i = 0; i < 4; i++) {
      if (content_[i] == i) continue;
      if (content_[i] >= 0) {
        c_.vertex[i] = old[content_[i]];
      } else {
        GLVertex v = old[kept_[i]];
        commit(v, *at_[i], s);
        c_.vertex[i] = v;
      }
    }
  }

 private:
  GLContext &c_;
  GLVertex *at_[4];
  int content_[4];  // the old slot whose vertex a position holds, or -1 for one of the batch
  int kept_[4];     // the old slot whose left-alone fields a position carries
};

// A polygon is drawn as the fan (v0, vi, vi+1), one vertex late, so that the
// last triangle is known when it is drawn.  Only outline edges keep their
// flags: v0->v1 in the first triangle, vi->vi+1 always, and the closing edge
// v(n-1)->v0 in the last; the fan's diagonals are hidden.
template <class Slots>
void draw_polygon_piece(Slots &s, bool first, bool last) {
  const int flag0 = s[0]->edge_flag, flag2 = s[2]->edge_flag;
  if (!first) s[0]->edge_flag = 0;
  if (!last) s[2]->edge_flag = 0;
  gl_draw_triangle(s[0], s[1], s[2]);
  s[0]->edge_flag = flag0;
  s[2]->edge_flag = flag2;
}

// Assembles the vertex just stored in slot n - 1 with those before it; n is
// the slot count including it and cnt the vertex count since the begin.
// Returns the slot count to keep, always within 0..3.  Mode is the
// primitive type, fixed for a batch.
template <int Mode, class Slots>
int assemble(Slots &s, int n, int cnt) {
  if constexpr (Mode == GL_POINTS) {
    gl_draw_point(s[0]);
    return 0;
  } else if constexpr (Mode == GL_LINES) {
    if (n < 2) return n;
    gl_ctx.line_stipple_counter = 0;  // each separate segment starts the pattern afresh
    gl_draw_line(s[0], s[1]);
    return 0;
  } else if constexpr (Mode == GL_LINE_STRIP) {
    if (n < 2) return n;
    gl_draw_line(s[0], s[1]);
    s.copy(0, 1);
    return 1;
  } else if constexpr (Mode == GL_LINE_LOOP) {
    // Slot 0 keeps the first vertex for the closing segment, slot 1 the
    // previous one.
    if (n < 2) return n;
    if (n == 2) {
      gl_draw_line(s[0], s[1]);
    } else {
      gl_draw_line(s[1], s[2]);
      s.copy(1, 2);
    }
    return 2;
  } else if constexpr (Mode == GL_TRIANGLES) {
    if (n < 3) return n;
    gl_draw_triangle(s[0], s[1], s[2]);
    return 0;
  } else if constexpr (Mode == GL_TRIANGLE_STRIP) {
    // The slots are used cyclically; reversing every second triangle gives
    // each the winding of the first.
    if (cnt >= 3) {
      if (cnt & 1)
        gl_draw_triangle(s[0], s[1], s[2]);
      else
        gl_draw_triangle(s[2], s[1], s[0]);
    }
    return n >= 3 ? 0 : n;
  } else if constexpr (Mode == GL_TRIANGLE_FAN) {
    if (n < 3) return n;
    gl_draw_triangle(s[0], s[1], s[2]);
    s.copy(1, 2);
    return 2;
  } else if constexpr (Mode == GL_QUADS) {
    // Split along the diagonal S0-S2, which the edge flags hide; S2 gets
    // its own flag back for the edge S2-S3 of the second triangle.
    if (n < 4) return n;
    const int flag2 = s[2]->edge_flag;
    s[2]->edge_flag = 0;
    gl_draw_triangle(s[0], s[1], s[2]);
    s[2]->edge_flag = flag2;
    s[0]->edge_flag = 0;
    gl_draw_triangle(s[0], s[2], s[3]);
    return 0;
  } else if constexpr (Mode == GL_QUAD_STRIP) {
    if (n < 4) return n;
    gl_draw_triangle(s[0], s[1], s[2]);
    gl_draw_triangle(s[1], s[3], s[2]);
    s.copy(0, 2);
    s.copy(1, 3);
    return 2;
  } else if constexpr (Mode == GL_POLYGON) {
    if (n < 4) return n;
    draw_polygon_piece(s, cnt == 4, false);
    s.copy(1, 2);
    s.copy(2, 3);
    return 3;
  } else {
    return 0;
  }
}

// Closes the primitives that glEnd completes.
void finish(GLContext &c) {
  CopiedSlots s{c};
  if (c.begin_type == GL_LINE_LOOP) {
    // Two vertices make one segment, already drawn.
    if (c.vertex_cnt >= 3) gl_draw_line(s[1], s[0]);
  } else if (c.begin_type == GL_POLYGON) {
    if (c.vertex_cnt >= 3) draw_polygon_piece(s, c.vertex_cnt == 3, true);
  } else {
    return;
  }
  c.vertex_n = 0;
  c.vertex_cnt = 0;
}

// What a material command with the current colour for the colour-material
// parameter does, without clearing colour_sets_material.
void set_material_from_colour(GLContext &c) {
  const int face = c.current_color_material_mode, type = c.current_color_material_type;
  const bool clamp = !mbc::opengl_conventions();
  if (face == GL_FRONT_AND_BACK) {
    mbc::set_material(c.materials[0], type, c.current_color, clamp);
    mbc::set_material(c.materials[1], type, c.current_color, clamp);
  } else {
    mbc::set_material(c.materials[face == GL_FRONT ? 0 : 1], type, c.current_color, clamp);
  }
}

// The vertex count since the begin after one more vertex.  Only its parity
// and "three or more" matter once it is large; wrapping to 6 keeps both and
// avoids overflow.
int counted(int cnt) { return cnt < INT_MAX ? cnt + 1 : 6; }

template <int Mode, class Slots>
void assemble_vertex(GLContext &c, Slots &slots, GLVertex &v, const mbc::StageSetup &s) {
  // The slot index is kept within the four slots whatever state was left.
  const int slot = c.vertex_n >= 0 && c.vertex_n <= 3 ? c.vertex_n : 0;
  const int cnt = counted(c.vertex_cnt);
  c.vertex_cnt = cnt;
  slots.put(slot, v, s);
  c.vertex_n = assemble<Mode>(slots, slot + 1, cnt);
}

// The batch's vertices in their order, where the stage left them: each in
// its own place, or (SharedResults) vertex k in the place from[k] of the
// result it shares with the vertices of the same input.
struct OwnResults {
  GLVertex *out;
  GLVertex &operator[](int k) const { return out[k]; }
};

struct SharedResults {
  GLVertex *out;
  const uint8_t *from;
  GLVertex &operator[](int k) const { return out[from[k]]; }
};

// Whole independent triangles of a batch from vertex k on, starting with
// empty slots, drawn as assemble would draw them; returns the vertices
// taken.  The slots end up holding the last triangle, as one vertex at a
// time leaves them.
template <class Vertices>
int independent_triangles(GLContext &c, PointedSlots &slots, const Vertices &v, int k0, int n,
                          const mbc::StageSetup &s) {
  int k = k0;
  int cnt = c.vertex_cnt;
  for (; k + 3 <= n; k += 3) {
    cnt = counted(counted(counted(cnt)));
    gl_draw_triangle(&v[k], &v[k + 1], &v[k + 2]);
  }
  c.vertex_cnt = cnt;
  if (k > k0) {
    for (int i = 0; i < 3; i++) slots.put(i, v[k - 3 + i], s);
  }
  return k - k0;
}

template <int Mode, class Slots, class Vertices>
void assemble_run(GLContext &c, Slots &slots, const Vertices &v, int n, const mbc::StageSetup &s) {
  int k = 0;
  if constexpr (Mode == GL_TRIANGLES && std::is_same_v<Slots, PointedSlots>) {
    // A triangle begun in the batch before is completed first.
    for (; k < n && c.vertex_n != 0; k++) assemble_vertex<Mode>(c, slots, v[k], s);
    k += independent_triangles(c, slots, v, k, n, s);
  }
  for (; k < n; k++) assemble_vertex<Mode>(c, slots, v[k], s);
}

// The primitive type is read once per batch.
template <class Slots, class Vertices>
void assemble_all(GLContext &c, Slots &slots, const Vertices &out, int n, const mbc::StageSetup &s) {
  switch (c.begin_type) {
    case GL_POINTS:
      return assemble_run<GL_POINTS>(c, slots, out, n, s);
    case GL_LINES:
      return assemble_run<GL_LINES>(c, slots, out, n, s);
    case GL_LINE_STRIP:
      return assemble_run<GL_LINE_STRIP>(c, slots, out, n, s);
    case GL_LINE_LOOP:
      return assemble_run<GL_LINE_LOOP>(c, slots, out, n, s);
    case GL_TRIANGLES:
      return assemble_run<GL_TRIANGLES>(c, slots, out, n, s);
    case GL_TRIANGLE_STRIP:
      return assemble_run<GL_TRIANGLE_STRIP>(c, slots, out, n, s);
    case GL_TRIANGLE_FAN:
      return assemble_run<GL_TRIANGLE_FAN>(c, slots, out, n, s);
    case GL_QUADS:
      return assemble_run<GL_QUADS>(c, slots, out, n, s);
    case GL_QUAD_STRIP:
      return assemble_run<GL_QUAD_STRIP>(c, slots, out, n, s);
    case GL_POLYGON:
      return assemble_run<GL_POLYGON>(c, slots, out, n, s);
    default:
      return assemble_run<-1>(c, slots, out, n, s);
  }
}

// Textured primitives always copy (PointedSlots says why).
bool copies_slots(const mbc::StageSetup &s) { return s.texture_2d || !mbc::runtime.paths.pointed_slots; }

template <class Vertices>
void assemble_batch(GLContext &c, const Vertices &out, int n, const mbc::StageSetup &s) {
  if (copies_slots(s)) {
    CopiedSlots slots{c};
    assemble_all(c, slots, out, n, s);
  } else {
    PointedSlots slots(c);
    assemble_all(c, slots, out, n, s);
    slots.finish(s);
  }
}

// --- Repeated vertices ------------------------------------------------------

// The stage is a function of a vertex's input alone, the state it reads
// being fixed for a batch: a vertex whose input has the same bits as an
// earlier one of the batch gets the same result to the bit.  Independent
// triangles cut from a grid repeat most of their corners within a few
// vertices; strips repeat none.

// This many of the batch's latest distinct inputs are compared with each
// vertex.
constexpr int kRecentInputs = 8;

// A batch whose first this many vertices repeat none is taken to repeat
// none at all: strips, which never do, then pay for no more comparisons.
constexpr int kProbedInputs = 8;

uint64_t input_word(const mbc::VertexIn &v, int k) {
  uint64_t w;
  std::memcpy(&w, reinterpret_cast<const unsigned char *>(&v) + 8 * k, sizeof w);
  return w;
}

// The first word, x and y, tells apart nearly every pair of inputs that
// differ; it is kept for each recent input and compared first.  The padding
// after the edge flag is not compared.
static_assert(offsetof(mbc::VertexIn, coord) == 0 && offsetof(mbc::VertexIn, colour) == 16 &&
              offsetof(mbc::VertexIn, tex) == 32 && offsetof(mbc::VertexIn, normal) == 48 &&
              offsetof(mbc::VertexIn, edge_flag) == 64);

bool same_input(const mbc::VertexIn &a, const mbc::VertexIn &b) {
#if defined(__SSE2__)
  // Inputs are aligned to 16 bytes: four aligned vectors hold the floats.
  const auto *p = reinterpret_cast<const __m128i *>(&a), *q = reinterpret_cast<const __m128i *>(&b);
  const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(p[0], q[0]), _mm_cmpeq_epi32(p[1], q[1])),
                                     _mm_and_si128(_mm_cmpeq_epi32(p[2], q[2]), _mm_cmpeq_epi32(p[3], q[3])));
  return _mm_movemask_epi8(same) == 0xFFFF && a.edge_flag == b.edge_flag;
#else
  uint64_t differ = 0;
  for (int k = 0; k < 8; k++) differ |= input_word(a, k) ^ input_word(b, k);
  return differ == 0 && a.edge_flag == b.edge_flag;
#endif
}

// Whether vertices of the batch may share one result in place, where
// drawing reads them: always when assembly copies each vertex into its
// slot; else only where nothing tells two of them apart.  The edge flags
// are the one field drawing changes in place: the quads' first vertex
// keeps the 0 that hides the diagonal, which a vertex sharing its result
// would take along; and outline modes, selection and feedback read flags
// that clipping and polygon pieces set for a while on one vertex.
bool may_share(const GLContext &c, const mbc::StageSetup &s) {
  if (copies_slots(s)) return true;
  return c.begin_type != GL_QUADS && c.polygon_mode_front == GL_FILL && c.polygon_mode_back == GL_FILL &&
         !mbc::recording();
}

// The stage's results for the n pending vertices of b.  Returns whether
// vertices share them: vertex k's is then in b.out[from[k]], each distinct
// input transformed once, else in b.out[k].  The distinct inputs are
// gathered at the front of b.in (an input moves only towards the front,
// over inputs gathered or repeated before it); from[k] <= k.
bool stage_batch(const mbc::StageSetup &s, mbc::Batch &b, int n, uint8_t *from) {
  static_assert(mbc::batch_vertices <= 256);
  const bool compare = mbc::runtime.paths.vertex_reuse;
  if (!compare && b.hinted == 0) {
    mbc::vertex_stage(s, b.in, n, b.out);
    return false;
  }
  // The recent distinct inputs, filled with the first one to begin with.
  uint64_t key[kRecentInputs];
  int at[kRecentInputs];
  for (int j = 0; j < kRecentInputs; j++) key[j] = input_word(b.in[0], 0), at[j] = 0;
  int oldest = 0, distinct = 1;
  from[0] = 0;
  for (int k = 1; k < n; k++) {
    if (k == kProbedInputs && distinct == k && k >= b.hinted) {
      // Nothing repeated so far, nor hinted further on: a strip, most likely.
      distinct = n;
      break;
    }
    if (k < b.hinted && b.same_as[k] >= 0) {
      from[k] = from[b.same_as[k]];
      continue;
    }
    const mbc::VertexIn &in = b.in[k];
    const uint64_t first = input_word(in, 0);
    int found = -1;
    if (compare) {
      for (int j = 0; j < kRecentInputs; j++) {
        if (key[j] == first && same_input(b.in[at[j]], in)) {
          found = at[j];
          break;
        }
      }
    }
    if (found >= 0) {
      from[k] = static_cast<uint8_t>(found);
      continue;
    }
    if (distinct != k) b.in[distinct] = in;
    from[k] = static_cast<uint8_t>(distinct);
    key[oldest] = first;
    at[oldest] = distinct;
    oldest = (oldest + 1) % kRecentInputs;
    distinct++;
  }
  mbc::vertex_stage(s, b.in, distinct, b.out);
  return distinct < n;
}

// Gives every vertex a result of its own where vertices may not share
// one: copied from the back, where each takes a result from its own place
// or before it.
void unshare(mbc::Batch &b, int n, const uint8_t *from) {
  for (int k = n - 1; k > 0; k--) {
    if (from[k] != k) b.out[k] = b.out[from[k]];
  }
}

}  // namespace

void mbc::flush_vertices_now() {
  GLContext &c = gl_ctx;
  Batch &b = runtime.batch;
  const int n = b.pending;
  b.pending = 0;
  if (n > 0) {
    const StageSetup s = stage_setup(c, b.colour_material);
    uint8_t from[batch_vertices];
    const bool shared = stage_batch(s, b, n, from);
    b.hinted = 0;
    if (shared && may_share(c, s)) {
      assemble_batch(c, SharedResults{b.out, from}, n, s);
    } else {
      if (shared) unshare(b, n, from);
      assemble_batch(c, OwnResults{b.out}, n, s);
    }
  }
  if (b.colour_material_deferred) {
    b.colour_material_deferred = false;
    set_material_from_colour(c);
  }
}

// With colour material on, the colour also sets the material it follows,
// without being recorded.
//
// Pending vertices lit with the material as it was must be drawn before the
// colour changes it; vertices queued after it take the parameter from their
// own colour.  Inside a begin/end pair, once no pending vertex depends on
// the parameter, setting it waits for the flush (colour_material_deferred).
void mbc::colour_to_material(GLContext &c) {
  Batch &b = runtime.batch;
  const bool shades = colour_material_shades(c);
  if (c.in_begin && (!shades || b.colour_sets_material)) {
    b.colour_material_deferred = true;
    return;
  }
  if (shades && !b.colour_sets_material) flush_vertices();
  set_material_from_colour(c);
  b.colour_material_deferred = false;
  b.colour_sets_material = shades;
}

void mbc::queue_vertex(const GLContext &c, V4 coord) {
  int room;
  write_vertex(*batch_space(runtime.batch.colour_sets_material, room), c, coord);
  vertices_added(1);
}

bool mbc::colour_material_shades(const GLContext &c) {
  if (mbc::opengl_conventions()) return c.color_material_enabled != 0;
  return c.color_material_enabled &&
         (c.current_color_material_mode == GL_FRONT || c.current_color_material_mode == GL_FRONT_AND_BACK);
}

// Recomputes the model-view-projection product, the inverse transpose of the
// model-view matrix and the texture-matrix test together, whatever the
// lighting state, so that a primitive or raster position always sees the
// matrices current at the time of the call.
void gl_update_derived_matrices() {
  GLContext &c = gl_ctx;
  if (!c.matrix_model_projection_updated) return;
  gl_M4_Mul(&c.matrix_model_projection, &top(c, 1), &top(c, 0));
  const M4 &m = c.matrix_model_projection;
  c.matrix_model_projection_no_w_transform = m.m[3][0] == 0.0f && m.m[3][1] == 0.0f && m.m[3][2] == 0.0f;
  M4 inverse{};
  gl_M4_Inv(&inverse, &top(c, 0));
  gl_M4_Transpose(&c.matrix_model_view_inv, &inverse);
  c.apply_texture_matrix = !gl_M4_IsId(&top(c, 2));
  c.matrix_model_projection_updated = 0;
}

extern "C" {

void glopNormal(GLParam *p) {
  const View<OP_Normal> r{p};
  mbc::set_normal(gl_ctx, r.x(), r.y(), r.z());
}

void glopTexCoord(GLParam *p) {
  const View<OP_TexCoord> r{p};
  mbc::set_tex_coord(gl_ctx, V4{{r.s(), r.t(), r.r(), r.q()}});
}

void glopEdgeFlag(GLParam *p) { mbc::set_edge_flag(gl_ctx, View<OP_EdgeFlag>{p}.flag()); }

void glopColor(GLParam *p) {
  const View<OP_Color> r{p};
  mbc::set_colour(gl_ctx, V4{{r.r(), r.g(), r.b(), r.a()}});
}

// A begin inside a begin, or of a mode that is no primitive, is an error;
// native contexts start over with it as they always have.
void glopBegin(GLParam *p) {
  const View<OP_Begin> r{p};
  GLContext &c = gl_ctx;
  if (c.in_begin) mbc::set_error(GL_INVALID_OPERATION);
  if (r.mode() < GL_POINTS || r.mode() > GL_POLYGON) mbc::set_error(GL_INVALID_ENUM);
  mbc::flush_vertices();
  c.in_begin = 1;
  c.begin_type = r.mode();
  c.vertex_n = 0;
  c.vertex_cnt = 0;
  c.line_stipple_counter = 0;
  gl_update_derived_matrices();
  c.draw_triangle_front = triangle_routine(c.polygon_mode_front);
  c.draw_triangle_back = triangle_routine(c.polygon_mode_back);
  mbc::begin_recorded_primitive();
}

void glopVertex(GLParam *p) {
  const View<OP_Vertex> r{p};
  mbc::add_vertex(gl_ctx, V4{{r.x(), r.y(), r.z(), r.w()}});
}

void glopEnd(GLParam *) {
  GLContext &c = gl_ctx;
  mbc::flush_vertices();
  if (!c.in_begin) mbc::set_error(GL_INVALID_OPERATION);
  if (c.in_begin) finish(c);
  c.in_begin = 0;
}

}  // extern "C"
