// The attribute stacks: glPushAttrib/glPopAttrib for the state the context
// keeps, and glPushClientAttrib/glPopClientAttrib for the client's
// pixel-store and vertex-array state.
//
// A push saves a copy of the whole context and of the frame buffer's
// record with the mask; a pop restores every row of the state table that
// belongs to a group of that mask, then the state outside the table (light
// parameters, materials, the raster position, the texture binding,
// environment and coordinate generation, the client arrays, the
// evaluators' switches and grids, the polygon stipple, the user clip
// planes' equations).  State the library
// does not keep (fog, stencil, line width, hints, ...) has nothing to save, so its bits are accepted and do
// nothing.  Either stack holds 16 entries; a push onto a full stack and a
// pop from an empty one change nothing (OpenGL reports a stack error there;
// glGetError stays 0 here).  Pushes and pops of the server groups are
// recorded in display lists; the client ones act at once, as OpenGL has it.
#include "arrays/client_array.h"
#include "command/record.h"
#include "context/runtime.h"
#include "context/state_table.h"
#include "geometry/eval.h"
#include "private.h"

using mbc::View;

namespace {

using mbc::Saved;

// The stacks' storage (mbc::Saved is one entry).
constexpr auto &server_stack = mbc::runtime.attrib.server;
constexpr auto &client_stack = mbc::runtime.attrib.client;

// One row of the state table back as it was saved.  State behind functions
// is read from the saved copy and stored through the function: the light
// switches keep the chain of enabled lights of this context.
void restore_row(const mbc::StateRow &r, GLContext &c, ZBuffer &zb, const Saved &s) {
  for (int k = 0; k < r.span; k++) {
    double v[16] = {};
    if (!r.at.write)
      mbc::read_place(r.at, s.c, s.zb, v);
    else if (!r.read(s.c, s.zb, k, v))
      continue;
    mbc::write_place(r.at, c, zb, k, v);
  }
  if (r.changed) r.changed(c);
}

// --- What the state table does not hold -------------------------------------------

void restore_raster_position(GLContext &c, const Saved &s) {
  c.rasterpos = s.c.rasterpos;
  c.rasterpos_zz = s.c.rasterpos_zz;
  c.rastervertex = s.c.rastervertex;
}

// The parameters of each light and the materials; the switches are rows.
void restore_light_parameters(GLContext &c, const Saved &s) {
  for (int k = 0; k < MAX_LIGHTS; k++) {
    GLLight &l = c.lights[k];
    GLLight *next = l.next, *prev = l.prev;
    const unsigned char enabled = l.enabled;
    l = s.c.lights[k];
    l.next = next;
    l.prev = prev;
    l.enabled = enabled;
  }
  for (int k = 0; k < 2; k++) c.materials[k] = s.c.materials[k];
}

// The binding, the bound object's parameters, the texture environment and
// glTexGen's modes and planes.
void restore_texture_binding(GLContext &c, const Saved &s) {
  c.tex_env_mode = s.c.tex_env_mode;
  c.tex_env_color = s.c.tex_env_color;
  for (int k = 0; k < 4; k++) {
    c.texgen_mode[k] = s.c.texgen_mode[k];
    c.texgen_object_plane[k] = s.c.texgen_object_plane[k];
    c.texgen_eye_plane[k] = s.c.texgen_eye_plane[k];
  }
  mbc::Record<OP_BindTexture> bind;
  bind.target(GL_TEXTURE_2D).texture(s.texture);
  glopBindTexture(bind.words());
  // The object bound again gets the parameters it had at the push.
  if (GLTexture *t = c.current_texture; s.bound && t && t->handle == s.texture) {
    t->min_filter = s.parameters.min_filter;
    t->mag_filter = s.parameters.mag_filter;
    t->wrap_s = s.parameters.wrap_s;
    t->wrap_t = s.parameters.wrap_t;
    for (int k = 0; k < 4; k++) t->border_color[k] = s.parameters.border_color[k];
    t->priority = s.parameters.priority;
  }
}

void restore_polygon_stipple(GLContext &c, const Saved &s) {
  std::copy(std::begin(s.c.polygon_stipple), std::end(s.c.polygon_stipple), c.polygon_stipple);
}

void restore_clip_planes(GLContext &c, const Saved &s) {
  std::copy(std::begin(s.c.clip_plane), std::end(s.c.clip_plane), c.clip_plane);
}

void restore_eval_switches(GLContext &, const Saved &s) { mbc::restore_eval_attributes(s.eval, false); }
void restore_eval(GLContext &, const Saved &s) { mbc::restore_eval_attributes(s.eval, true); }

struct Group {
  GLbitfield bit;
  void (*restore)(GLContext &, const Saved &);
};

constexpr Group server_groups[] = {
    {GL_CURRENT_BIT, restore_raster_position},
    {GL_LIGHTING_BIT, restore_light_parameters},
    {GL_TEXTURE_BIT, restore_texture_binding},
    {GL_ENABLE_BIT, restore_eval_switches},
    {GL_EVAL_BIT, restore_eval},
    {GL_POLYGON_STIPPLE_BIT, restore_polygon_stipple},
    {GL_TRANSFORM_BIT, restore_clip_planes},
};

// --- Client groups --------------------------------------------------------------

// An array over a buffer's block is restored only while that block is
// still the buffer's: one freed or replaced since the push is left disabled
// and unset, as deleting the buffer leaves it.
void restore_arrays(GLContext &c, const Saved &s) {
  c.client_states = s.c.client_states;
  for (const mbc::ClientArray &a : mbc::client_arrays) {
    if (a.size) c.*a.size = s.c.*a.size;
    c.*a.stride = s.c.*a.stride;
    c.*a.type = s.c.*a.type;
    c.*a.bound = s.c.*a.bound;
    c.*a.pointer = s.c.*a.pointer;
    const int name = s.c.*a.bound;
    if (name <= 0 || !(c.*a.pointer)) continue;
    const GLBuffer *b = name <= MAX_BUFFERS ? c.shared_state.buffers[name - 1] : nullptr;
    if (!b || b->data != c.*a.pointer) {
      c.*a.pointer = nullptr;
      c.client_states &= ~a.bit;
    }
  }
  c.boundarraybuffer = s.c.boundarraybuffer;
  c.edge_flag_array = s.c.edge_flag_array;
  c.edge_flag_array_stride = s.c.edge_flag_array_stride;
}

constexpr Group client_groups[] = {
    {GL_CLIENT_VERTEX_ARRAY_BIT, restore_arrays},
};

void push(Saved *stack, int &depth, int max, GLbitfield mask) {
  const GLContext &c = gl_ctx;
  // The depth lives in the context, which a program can write: any value
  // outside the stack pushes nothing.
  if (depth < 0 || depth >= max) {
    mbc::set_error(GL_STACK_OVERFLOW);
    return;
  }
  Saved &s = stack[depth];
  s.mask = mask;
  s.c = c;
  s.zb = *c.zb;
  s.texture = c.current_texture ? c.current_texture->handle : 0;
  s.bound = c.current_texture != nullptr;
  if (s.bound) s.parameters = *c.current_texture;
  s.eval = mbc::eval_attributes();
  depth++;
}

// The rows of the saved groups first, then what the table does not hold.
// groups_of picks a row's server or client groups.
template <size_t N>
void pop(const Saved *stack, int &depth, int max, GLbitfield mbc::StateRow::*groups_of, const Group (&groups)[N]) {
  GLContext &c = gl_ctx;
  if (depth <= 0 || depth > max) {
    mbc::set_error(GL_STACK_UNDERFLOW);
    return;
  }
  const Saved &s = stack[--depth];
  for (const mbc::StateRow &r : mbc::state_rows) {
    if (s.mask & r.*groups_of) restore_row(r, c, *c.zb, s);
  }
  for (const Group &g : groups) {
    if (s.mask & g.bit) g.restore(c, s);
  }
}

}  // namespace

extern "C" {

void glPushAttrib(GLbitfield mask) { mbc::Record<OP_PushAttrib>().mask(mask).send(); }
void glPopAttrib(void) { mbc::Record<OP_PopAttrib>().send(); }

void glopPushAttrib(GLParam *p) {
  GLContext &c = gl_ctx;
  push(server_stack, c.attrib_stack_depth, MAX_ATTRIB_STACK_DEPTH, View<OP_PushAttrib>(p).mask());
}

void glopPopAttrib(GLParam *) {
  pop(server_stack, gl_ctx.attrib_stack_depth, MAX_ATTRIB_STACK_DEPTH, &mbc::StateRow::groups, server_groups);
}

void glPushClientAttrib(GLbitfield mask) {
  if (mbc::no_context()) return;
  push(client_stack, gl_ctx.client_attrib_stack_depth, MAX_CLIENT_ATTRIB_STACK_DEPTH, mask);
}

void glPopClientAttrib(void) {
  if (mbc::no_context()) return;
  pop(client_stack, gl_ctx.client_attrib_stack_depth, MAX_CLIENT_ATTRIB_STACK_DEPTH, &mbc::StateRow::client_groups,
      client_groups);
}

}  // extern "C"
