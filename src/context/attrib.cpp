// The attribute stacks: glPushAttrib/glPopAttrib for the state the context
// keeps, and glPushClientAttrib/glPopClientAttrib for the client's
// pixel-store and vertex-array state.
//
// A push saves a copy of the whole context and of the frame buffer's
// settings with the mask; a pop restores the groups of that mask, group by
// group.  State the library does not keep (fog, stencil, line width, hints,
// evaluators, ...) has nothing to save, so its bits are accepted and do
// nothing.  Either stack holds 16 entries; a push onto a full stack and a
// pop from an empty one change nothing (OpenGL reports a stack error there;
// glGetError stays 0 here).  Pushes and pops of the server groups are
// recorded in display lists; the client ones act at once, as OpenGL has it.
#include "arrays/client_array.h"
#include "command/record.h"
#include "private.h"

using mbc::View;

namespace {

// The frame buffer's settings that belong to attribute groups.
struct FrameSettings {
  float pointsize;
  int blendeq, sfactor, dfactor, enable_blend, depth_test, depth_write;
};

FrameSettings settings_of(const ZBuffer &zb) {
  return {zb.pointsize, zb.blendeq, zb.sfactor, zb.dfactor, zb.enable_blend, zb.depth_test, zb.depth_write};
}

struct Saved {
  GLbitfield mask;
  GLContext c;
  FrameSettings zb;
  int texture;  // by name: the object may be deleted before the pop
};

Saved server_stack[MAX_ATTRIB_STACK_DEPTH];
Saved client_stack[MAX_CLIENT_ATTRIB_STACK_DEPTH];

// --- Server groups ------------------------------------------------------------

void restore_current(GLContext &c, ZBuffer &, const Saved &s) {
  c.current_color = s.c.current_color;
  c.current_normal = s.c.current_normal;
  c.current_tex_coord = s.c.current_tex_coord;
  c.current_edge_flag = s.c.current_edge_flag;
  c.rasterpos = s.c.rasterpos;
  c.rasterpos_zz = s.c.rasterpos_zz;
  c.rastervertex = s.c.rastervertex;
  c.rasterposvalid = s.c.rasterposvalid;
}

void restore_point(GLContext &, ZBuffer &zb, const Saved &s) { zb.pointsize = s.zb.pointsize; }

void restore_polygon(GLContext &c, ZBuffer &, const Saved &s) {
  c.cull_face_enabled = s.c.cull_face_enabled;
  c.current_cull_face = s.c.current_cull_face;
  c.current_front_face = s.c.current_front_face;
  c.polygon_mode_front = s.c.polygon_mode_front;
  c.polygon_mode_back = s.c.polygon_mode_back;
  c.offset_factor = s.c.offset_factor;
  c.offset_units = s.c.offset_units;
  c.offset_states = s.c.offset_states;
}

void restore_pixel_mode(GLContext &c, ZBuffer &, const Saved &s) {
  c.pzoomx = s.c.pzoomx;
  c.pzoomy = s.c.pzoomy;
  c.readbuffer = s.c.readbuffer;
}

// The chain of enabled lights links lights of this context: the switches go
// through the routine that keeps the chain.
void restore_light_switches(GLContext &c, const Saved &s) {
  for (int k = 0; k < MAX_LIGHTS; k++) gl_enable_disable_light(k, s.c.lights[k].enabled);
  c.lighting_enabled = s.c.lighting_enabled;
  c.matrix_model_projection_updated = 1;  // lighting chooses the derived matrices
}

void restore_lighting(GLContext &c, ZBuffer &, const Saved &s) {
  for (int k = 0; k < MAX_LIGHTS; k++) {
    GLLight &l = c.lights[k];
    GLLight *next = l.next, *prev = l.prev;
    const unsigned char enabled = l.enabled;
    l = s.c.lights[k];
    l.next = next;
    l.prev = prev;
    l.enabled = enabled;
  }
  restore_light_switches(c, s);
  for (int k = 0; k < 2; k++) c.materials[k] = s.c.materials[k];
  c.ambient_light_model = s.c.ambient_light_model;
  c.local_light_model = s.c.local_light_model;
  c.light_model_two_side = s.c.light_model_two_side;
  c.color_material_enabled = s.c.color_material_enabled;
  c.current_color_material_mode = s.c.current_color_material_mode;
  c.current_color_material_type = s.c.current_color_material_type;
  c.current_shade_model = s.c.current_shade_model;
  c.zEnableSpecular = s.c.zEnableSpecular;
}

void restore_depth(GLContext &c, ZBuffer &zb, const Saved &s) {
  zb.depth_test = s.zb.depth_test;
  zb.depth_write = s.zb.depth_write;
  c.depth_func = s.c.depth_func;
  c.clear_depth = s.c.clear_depth;
}

void restore_colour(GLContext &c, ZBuffer &zb, const Saved &s) {
  zb.enable_blend = s.zb.enable_blend;
  zb.sfactor = s.zb.sfactor;
  zb.dfactor = s.zb.dfactor;
  zb.blendeq = s.zb.blendeq;
  c.clear_color = s.c.clear_color;
  c.drawbuffer = s.c.drawbuffer;
}

void restore_enables(GLContext &c, ZBuffer &zb, const Saved &s) {
  c.cull_face_enabled = s.c.cull_face_enabled;
  restore_light_switches(c, s);
  c.color_material_enabled = s.c.color_material_enabled;
  zb.depth_test = s.zb.depth_test;
  c.normalize_enabled = s.c.normalize_enabled;
  zb.enable_blend = s.zb.enable_blend;
  c.texture_2d_enabled = s.c.texture_2d_enabled;
  c.offset_states = s.c.offset_states;
  c.scissor_test = s.c.scissor_test;
}

void restore_texture(GLContext &c, ZBuffer &, const Saved &s) {
  c.texture_2d_enabled = s.c.texture_2d_enabled;
  mbc::Record<OP_BindTexture> bind;
  bind.target(GL_TEXTURE_2D).texture(s.texture);
  glopBindTexture(bind.words());
}

void restore_viewport(GLContext &c, ZBuffer &, const Saved &s) { c.viewport = s.c.viewport; }

void restore_scissor(GLContext &c, ZBuffer &, const Saved &s) {
  c.scissor_test = s.c.scissor_test;
  for (int k = 0; k < 4; k++) c.scissor_box[k] = s.c.scissor_box[k];
}

void restore_transform(GLContext &c, ZBuffer &, const Saved &s) {
  c.matrix_mode = s.c.matrix_mode;
  c.normalize_enabled = s.c.normalize_enabled;
}

void restore_list(GLContext &c, ZBuffer &, const Saved &s) { c.listbase = s.c.listbase; }

struct Group {
  GLbitfield bit;
  void (*restore)(GLContext &, ZBuffer &, const Saved &);
};

// The groups the context keeps, in the order a pop restores them.
constexpr Group server_groups[] = {
    {GL_CURRENT_BIT, restore_current},     {GL_POINT_BIT, restore_point},
    {GL_POLYGON_BIT, restore_polygon},     {GL_PIXEL_MODE_BIT, restore_pixel_mode},
    {GL_LIGHTING_BIT, restore_lighting},   {GL_DEPTH_BUFFER_BIT, restore_depth},
    {GL_COLOR_BUFFER_BIT, restore_colour}, {GL_ENABLE_BIT, restore_enables},
    {GL_TEXTURE_BIT, restore_texture},     {GL_VIEWPORT_BIT, restore_viewport},
    {GL_SCISSOR_BIT, restore_scissor},     {GL_TRANSFORM_BIT, restore_transform},
    {GL_LIST_BIT, restore_list},
};

// --- Client groups --------------------------------------------------------------

void restore_pixel_store(GLContext &c, ZBuffer &, const Saved &s) {
  c.unpack_alignment = s.c.unpack_alignment;
  c.unpack_row_length = s.c.unpack_row_length;
  c.unpack_skip_rows = s.c.unpack_skip_rows;
  c.unpack_skip_pixels = s.c.unpack_skip_pixels;
  c.unpack_lsb_first = s.c.unpack_lsb_first;
  c.pack_alignment = s.c.pack_alignment;
  c.pack_row_length = s.c.pack_row_length;
  c.pack_skip_rows = s.c.pack_skip_rows;
  c.pack_skip_pixels = s.c.pack_skip_pixels;
}

// An array over a buffer's block is restored only while that block is
// still the buffer's: one freed or replaced since the push is left disabled
// and unset, as deleting the buffer leaves it.
void restore_arrays(GLContext &c, ZBuffer &, const Saved &s) {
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
    {GL_CLIENT_PIXEL_STORE_BIT, restore_pixel_store},
    {GL_CLIENT_VERTEX_ARRAY_BIT, restore_arrays},
};

void push(Saved *stack, int &depth, int max, GLbitfield mask) {
  const GLContext &c = gl_ctx;
  // The depth lives in the context, which a program can write: any value
  // outside the stack pushes nothing.
  if (depth < 0 || depth >= max) return;
  Saved &s = stack[depth];
  s.mask = mask;
  s.c = c;
  s.zb = settings_of(*c.zb);
  s.texture = c.current_texture ? c.current_texture->handle : 0;
  depth++;
}

template <size_t N>
void pop(const Saved *stack, int &depth, int max, const Group (&groups)[N]) {
  GLContext &c = gl_ctx;
  if (depth <= 0 || depth > max) return;
  const Saved &s = stack[--depth];
  for (const Group &g : groups) {
    if (s.mask & g.bit) g.restore(c, *c.zb, s);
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

void glopPopAttrib(GLParam *) { pop(server_stack, gl_ctx.attrib_stack_depth, MAX_ATTRIB_STACK_DEPTH, server_groups); }

void glPushClientAttrib(GLbitfield mask) {
  push(client_stack, gl_ctx.client_attrib_stack_depth, MAX_CLIENT_ATTRIB_STACK_DEPTH, mask);
}

void glPopClientAttrib(void) {
  pop(client_stack, gl_ctx.client_attrib_stack_depth, MAX_CLIENT_ATTRIB_STACK_DEPTH, client_groups);
}

}  // extern "C"
