// What the library remembers outside the exported context record, in one
// place.  Callers may write that record (a memset, a reused block), so
// whether a context is open, the conventions it follows, its unread error,
// the vertices waiting to be drawn, the list being compiled and the
// attribute stacks live here, out of their reach; so do the two things that
// outlive a context: the round of the once-only warnings and the choice of
// fast paths.
//
// There is one Runtime, mbc::runtime, at a fixed address: the hot paths
// reach its fields as they would reach globals of their own, with no
// pointer to follow.
#pragma once

#include "geometry/eval.h"
#include "private.h"

namespace mbc {

// The rules a context follows for its whole life, chosen when it is created:
// glInit keeps the library's own, glInitOpenGL follows OpenGL 1.1 where the
// two differ (docs/conventions.md lists every point).
enum class Conventions : unsigned char { native, opengl };

// A vertex as the commands left it: its coordinates and the attributes
// current when its vertex command came.  Aligned to 16 bytes (80 in all):
// the immediate-mode vertex writes its four vectors with aligned stores and
// finds its batch entry in two operations instead of four.
struct alignas(16) VertexIn {
  V4 coord;
  V4 colour;
  V4 tex;
  V4 normal;  // x, y, z; w unused
  int edge_flag;
};

// What a flush costs once (the stage's per-call constants, the slots' final
// contents) is spread over this many vertices; a batch's inputs and outputs
// (27 KiB) still fit in the first-level data cache.
constexpr int batch_vertices = 128;

// The vertices waiting between a begin and its end, and the colour-material
// bookkeeping that goes with them (vertex.cpp, vertex_stage.h).
struct Batch {
  VertexIn in[batch_vertices] = {};   // as the commands left them
  GLVertex out[batch_vertices] = {};  // as the vertex stage leaves them
  int pending = 0;                    // vertices of `in` not drawn yet
  // Every pending vertex sets the colour-material parameter from its own
  // colour (a batch never mixes the two kinds).
  bool colour_material = false;
  // The front material's colour-material parameter was set from the
  // current colour and nothing has changed the material since.
  bool colour_sets_material = false;
  // The colour-material parameter still has to be set from the current
  // colour at the next flush.
  bool colour_material_deferred = false;
  // For the first `hinted` pending vertices, same_as names an earlier
  // vertex of the batch known to have the same input, or is -1: element
  // lists write it for an index met again (arrays.cpp), whose input they
  // then leave unwritten.
  int hinted = 0;
  int16_t same_as[batch_vertices] = {};
};

// Replay nests at most this deep (list.cpp says why a depth bound alone is
// not enough).
constexpr int max_replay_depth = 64;

// The display-list compiler and replay (list.cpp).
struct ListCompiler {
  GLList *open = nullptr;                    // being recorded while compile_flag is set; no OP_EndList yet
  GLList *replaying[max_replay_depth] = {};  // the lists being replayed, outermost first
  int replay_depth = 0;                      // entries of replaying in use
};

// One entry of an attribute stack (attrib.cpp): a copy of the whole context
// and of the frame buffer's record, with the mask that was pushed.
struct Saved {
  GLbitfield mask;
  GLContext c;
  ZBuffer zb;            // read for the frame buffer's settings only
  int texture;           // by name: the object may be deleted before the pop
  bool bound;            // an object was bound: parameters holds its filters, wraps, border colour and priority
  GLTexture parameters;  // (its links and images are not read)
  EvalAttributes eval;   // the evaluators keep theirs outside the context
};

// The attribute stacks' storage; how many entries are in use is part of the
// exported record (attrib_stack_depth, client_attrib_stack_depth), and
// entries above that are never read.
struct AttribStacks {
  Saved server[MAX_ATTRIB_STACK_DEPTH] = {};         // glPushAttrib's
  Saved client[MAX_CLIENT_ATTRIB_STACK_DEPTH] = {};  // glPushClientAttrib's
};

// Which form of each stage with a fast path runs.  The plain forms are the
// reference the fast ones equal to the bit; MARBEC_ISA=plain selects them
// all, so that a whole test run can take them (choose_fast_paths).
struct FastPaths {
  bool sse2_spans = true;     // triangle spans four pixels at a time (where the build has SSE2)
  bool sse2_vertices = true;  // the vertex stage four vertices at a time (where the build has SSE2)
  // Untextured primitives are assembled from where the stage left their
  // vertices; false copies every vertex into its slot first, as textured
  // primitives always do (vertex.cpp).
  bool pointed_slots = true;
  // A vertex of a batch whose input equals that of a recent one takes the
  // stage's result for it instead of being transformed again (vertex.cpp);
  // false transforms every vertex.  Both give the same bits.
  bool vertex_reuse = true;
};

// OpenGL asks for a name stack at least this deep.
constexpr int max_names = 64;

// Selection and feedback (select.cpp): the render mode, the caller's buffers
// (kept as pointers, never written past their sizes) and the name stack.
struct RenderMode {
  GLenum mode = GL_RENDER;
  GLuint *select_buffer = nullptr;
  GLsizei select_size = 0;
  GLfloat *feedback_buffer = nullptr;
  GLsizei feedback_size = 0;
  GLenum feedback_type = GL_2D;
  GLsizei written = 0;        // values written to the buffer of the current mode
  bool overflow = false;      // a value did not fit since the mode was entered
  GLint hit_records = 0;      // hit records begun since the mode was entered
  bool hit = false;           // a hit since the last record
  GLuint zmin = 0, zmax = 0;  // its depths, 0 .. 2^32 - 1
  GLuint names[max_names] = {};
  int depth = 0;           // names on the stack
  bool line_reset = true;  // the next segment starts a new line stipple
};

// A buffer beside the frame: values of T, Channels a pixel, row by row as
// the frame's.  It is allocated at the first command that needs it, for the
// frame's size then, and again, zero-filled, when the frame has changed size
// since (for_frame).
template <typename T, int Channels>
struct FrameStore {
  T *data = nullptr;
  int xsize = 0, ysize = 0;
};
using AccumBuffer = FrameStore<int16_t, 3>;    // accum.cpp: red, green, blue
using StencilBuffer = FrameStore<uint8_t, 1>;  // stencil.cpp

// Releases a store's block.
template <typename T, int Channels>
void release_store(FrameStore<T, Channels> &s) {
  release(s.data);
  s = FrameStore<T, Channels>{};
}

void out_of_memory(const char *native_message);

// The store's values for the frame as it is now; null when they could not
// be had (out_of_memory has spoken).
template <typename T, int Channels>
T *for_frame(FrameStore<T, Channels> &s, const ZBuffer &zb, const char *native_message) {
  if (s.data && s.xsize == zb.xsize && s.ysize == zb.ysize) return s.data;
  release_store(s);
  const size_t n = static_cast<size_t>(zb.xsize) * static_cast<size_t>(zb.ysize) * Channels;
  auto *data = static_cast<T *>(zalloc(n * sizeof(T)));
  if (!data) {
    out_of_memory(native_message);
    return nullptr;
  }
  s = FrameStore<T, Channels>{data, zb.xsize, zb.ysize};
  return data;
}

struct Runtime {
  // The context: reset_runtime clears these at glInit and glClose.
  bool open = false;                              // glInit ran and glClose has not
  Conventions conventions = Conventions::native;  // fixed at creation
  GLenum error = GL_NO_ERROR;                     // first error not yet read by glGetError
  Batch batch;                                    // vertices waiting to be drawn
  ListCompiler lists;                             // the list being compiled, the lists being replayed
  AttribStacks attrib;                            // storage only: the depths are in gl_ctx
  RenderMode render_mode;                         // selection and feedback
  AccumBuffer accum;                              // none until glAccum or its clear needs it
  StencilBuffer stencil;                          // none until a stencil clear needs it

  // The process: kept from one context to the next.
  unsigned warning_round = 1;  // a once-only warning site that saw an earlier round warns again
  FastPaths paths;             // chosen at load and again at every glInit
};

extern constinit Runtime runtime;

// Forgets the context: closed, native conventions, no error, no pending
// vertices, no list open or replaying, render mode GL_RENDER without buffers.  The process's fields stay.
void reset_runtime();

// Releases the accumulation buffer, if there is one (accum.cpp).
void release_accum();

// Sets the accumulation buffer to glClearAccum's value where glClear may
// write (accum.cpp).
void clear_accum();

// Releases the stencil buffer, if there is one; sets it to glClearStencil's
// value through the write mask where glClear may write (stencil.cpp).
void release_stencil();
void clear_stencil();

// Sets runtime.paths from the environment variable MARBEC_ISA: "plain" for
// every plain form, "sse2" (or no variable) for the fastest the build and
// the processor have; any other value warns once and takes the fastest.
void choose_fast_paths();

inline bool opengl_conventions() { return runtime.conventions == Conventions::opengl; }

// A command ran out of memory: natively the process ends with the message;
// under OpenGL's conventions the command raises GL_OUT_OF_MEMORY, and the
// caller leaves the state as it was.
void out_of_memory(const char *native_message);

// The guard of every entry point that is not routed: outside a context a
// call returns at once, without effect.
inline bool no_context() { return !runtime.open; }

// GL_VERSION under OpenGL's conventions (the native one is version_string).
extern const char *const opengl_version_string;

// Records an OpenGL error code.  The first one sticks until glGetError reads
// it, as in OpenGL: later errors before that read are dropped.  Outside a
// context nothing is recorded.
void set_error(GLenum code);

// Raises code for an argument OpenGL refuses, and says whether the command
// stops there: under OpenGL's conventions it changes nothing, as OpenGL
// says; the library's own go on storing what they were given, as they
// always have.
inline bool refuse(GLenum code) {
  set_error(code);
  return opengl_conventions();
}

}  // namespace mbc
