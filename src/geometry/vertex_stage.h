// The vertex stage: transform, lighting, clip code and viewport mapping of a
// batch of vertices, before they are assembled into primitives.
//
// Two implementations compute the same GLVertex fields to the bit: the plain
// one, vertex by vertex (the reference), and one that takes four vertices at
// a time in SSE2 (vertex_stage_sse2.cpp).  Both do the same operations in the
// same order on the same types (float where the plain code uses float,
// double where it uses double), and the build forbids contraction into fused
// multiply-adds, so the lanes of a vector round exactly as the scalar code
// does.  Branches of the plain code become lane masks; the rare pieces that
// have no vector form (pow, the frame-edge clip planes) run per lane through
// the plain routines.  The lighting equation (the library's own or OpenGL's) is a
// template argument of both, chosen once per batch.
#pragma once

#include "context/runtime.h"

namespace mbc {

// What the stage reads from the context, fixed for a batch.  colour_material
// says that every vertex of the batch set the front material's colour-material
// parameter from its own colour (its colour command came with colour material
// on): each vertex is then lit with that parameter from its colour, the rest
// of the material from the context.  colour_back says the same of the back
// material, which only OpenGL's two-sided lighting reads.
struct StageSetup {
  const GLContext *c;
  bool lit;
  bool texture_matrix;
  bool texture_2d;  // texturing is on, by either switch (mbc::texturing)
  bool colour_material;
  int material_type;     // the parameter the colour sets, when colour_material
  bool homogeneous;      // the vertices' own w counts (OpenGL's conventions); else w is taken as 1
  bool opengl_lighting;  // OpenGL's lighting equation (shade_opengl), else the library's own
  bool two_sided;        // a back colour too (GLVertex.back_color): OpenGL's lighting, two-sided
  bool colour_back;      // the back material's colour-material parameter comes from each colour
  int texgen;            // GLContext::texgen_enabled: the coordinates glTexGen generates
  bool window;           // the vertices get sub-pixel window positions, win_x and win_y (OpenGL's conventions)
};

StageSetup stage_setup(const GLContext &c, bool colour_material);

// The fields each vertex of a batch gets: coord, pc, clip_code, color,
// tex_coord, edge_flag, zp.x, y, z, r, g, b; normal and ec when lit; zp.s and
// t when texturing is on; back_color when two_sided; win_x and win_y with
// window.  Other fields are left as they were.
void plain_vertex_stage(const StageSetup &s, const VertexIn *in, int n, GLVertex *out);
#if defined(__SSE2__)
void sse2_vertex_stage(const StageSetup &s, const VertexIn *in, int n, GLVertex *out);
#endif

// The stage chosen by runtime.paths.sse2_vertices.
void vertex_stage(const StageSetup &s, const VertexIn *in, int n, GLVertex *out);

// Sets one parameter of a material as a material command does (light.cpp):
// its colours clamped to 0..1 natively, as given under OpenGL's conventions.
void set_material(GLMaterial &m, int type, const V4 &v, bool clamp);

// The colour of a lit vertex with eye-space normal and eye coordinates,
// shaded with material m (light.cpp): the library's own equation, and
// OpenGL's.  A back face under two-sided lighting is shade_opengl with the
// back material and the normal reversed.
void shade(const GLContext &c, const GLMaterial &m, const V3 &normal, const V4 &eye, V4 &colour);
void shade_opengl(const GLContext &c, const GLMaterial &m, const V3 &normal, const V4 &eye, V4 &colour);

// A positional attenuation times the spot factor, cosine^exponent (light.cpp).
float spot_attenuation(float attenuation, float cosine, float exponent);

// --- Batches of pending vertices (vertex.cpp) ---------------------------------

// Vertices wait in a batch (runtime.batch) between a begin and its end; the
// batch is drawn at the end and before any command that could observe or
// change what its vertices depend on.
//
// Inside a begin/end pair a colour that the pending vertices do not need
// applied to the material leaves it for the next flush
// (colour_material_deferred), which sets the parameter once from the last
// colour: the same material as one set per colour, since each colour
// overwrites the same fields.  While runtime.batch.colour_sets_material
// holds, vertices queued now are colour_material: the colour command sets
// it, the material, colour-material and enable commands clear it.

// Draws the pending vertices, if any, and sets a deferred colour material.
void flush_vertices_now();

// Room at the end of the batch for vertices of the given colour_material
// kind, drawing the batch first when it is full or holds the other kind:
// sets room (at least 1) and returns where the next vertex goes.  The
// caller writes up to room vertices there and then calls vertices_added;
// outside a begin/end pair they are drawn at once.  Both are inline: the
// direct path of glVertex (geometry/immediate.h) runs them once a call.
inline VertexIn *batch_space(bool colour_material, int &room) {
  Batch &b = runtime.batch;
  if (b.pending == batch_vertices || (b.pending && b.colour_material != colour_material)) flush_vertices_now();
  b.colour_material = colour_material;
  room = batch_vertices - b.pending;
  return &b.in[b.pending];
}

inline void vertices_added(int n) {
  Batch &b = runtime.batch;
  b.pending += n;
  if (!gl_ctx.in_begin && b.pending) flush_vertices_now();
}

inline bool work_pending() { return runtime.batch.pending != 0 || runtime.batch.colour_material_deferred; }
inline void flush_vertices() {
  if (work_pending()) flush_vertices_now();
}

// The vertex-attribute commands (evaluated points among them), the only ones
// a pending batch survives.
constexpr bool keeps_vertices_pending(int opcode) {
  switch (opcode) {
    case OP_Color:
    case OP_Normal:
    case OP_TexCoord:
    case OP_EdgeFlag:
    case OP_Vertex:
    case OP_ArrayElement:
    case OP_EvalCoord:
    case OP_EvalPoint:
      return true;
    default:
      return false;
  }
}

// The commands OpenGL allows between glBegin and glEnd: the vertex and
// attribute commands, materials, list calls and the end itself.
constexpr bool allowed_in_begin(int opcode) {
  switch (opcode) {
    case OP_Material:
    case OP_CallList:
    case OP_End:
      return true;
    default:
      return keeps_vertices_pending(opcode);
  }
}

// Whether pending work must be finished before the command runs.
inline bool flushes_before(int opcode) { return work_pending() && !keeps_vertices_pending(opcode); }

// True when colour material changes a material that shades: natively the
// front one; under OpenGL's conventions either, the face glColorMaterial names.
bool colour_material_shades(const GLContext &c);

}  // namespace mbc
