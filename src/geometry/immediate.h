// The vertex and attribute commands: what glVertex, glNormal, glColor,
// glTexCoord and glEdgeFlag do to the current attributes and the batch.
//
// They are the calls a program makes most, tens of thousands a frame, and a
// routed record costs more than the command itself: packing it, the
// router's tests, the table call and the unpacking.  While commands are
// only executed (no list is being compiled) and no record observer is set,
// the router does nothing for these commands but call their handler: they
// never flush, are never out of place inside a begin, and are recorded
// nowhere.  So their front ends then act at once through the routines here
// (the direct path), and the handlers act through the same routines when a
// record arrives (lists, observers), which keeps the two paths equal by
// construction.
#pragma once

#include "command/record.h"
#include "geometry/vertex_stage.h"

namespace mbc {

// Whether a vertex or attribute command may skip its record: a context is
// open (outside one, gl_ctx may hold anything), its commands are executed
// and not compiled, and nobody observes the records.
inline bool direct_commands() {
  const GLContext &c = gl_ctx;
  return runtime.open && c.exec_flag && !c.compile_flag && !record_observer;
}

inline void set_normal(GLContext &c, float x, float y, float z) { c.current_normal = V4{{x, y, z, 0.0f}}; }

inline void set_tex_coord(GLContext &c, const V4 &t) { c.current_tex_coord = t; }

inline void set_edge_flag(GLContext &c, int flag) { c.current_edge_flag = flag; }

// What a colour does to the material while colour material is on
// (vertex.cpp); it may draw the pending vertices first.
void colour_to_material(GLContext &c);

inline void set_colour(GLContext &c, const V4 &colour) {
  c.current_color = colour;
  if (c.color_material_enabled) [[unlikely]]
    colour_to_material(c);
}

// The vertex with the attributes current at it.
inline void write_vertex(VertexIn &v, const GLContext &c, const V4 &coord) {
  v.coord = coord;
  v.colour = c.current_color;
  v.tex = c.current_tex_coord;
  v.normal = c.current_normal;
  v.edge_flag = c.current_edge_flag;
}

// Queues a vertex, drawing what is pending first when the batch is full or
// holds the other colour-material kind, and the vertex itself outside a
// begin/end pair (vertex.cpp).
void queue_vertex(const GLContext &c, V4 coord);

// queue_vertex, with its usual case inline: inside a begin, room in the
// batch, and the batch of the kind the vertex is (even while it is empty:
// a batch changes its kind in queue_vertex).  Taking the rare cases out of
// line leaves the usual one without a call to save registers around.
inline void add_vertex(const GLContext &c, V4 coord) {
  Batch &b = runtime.batch;
  const int n = b.pending;
  if (!c.in_begin || n == batch_vertices || b.colour_material != b.colour_sets_material) [[unlikely]]
    return queue_vertex(c, coord);
  write_vertex(b.in[n], c, coord);
  b.pending = n + 1;
}

}  // namespace mbc
