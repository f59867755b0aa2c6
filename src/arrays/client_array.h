// The four client arrays, one row each.
//
// Everything that differs between the vertex, colour, normal and texture
// coordinate arrays is in this table: code that handles "an array" looks its
// row up instead of switching over the four names.
#pragma once

#include <marbec/marbec.h>

namespace mbc {

struct ClientArray {
  GLenum name;                 // GL_VERTEX_ARRAY, ...: the name glEnableClientState takes
  int bit;                     // its bit in GLContext::client_states
  int pointer_op;              // the opcode that sets its pointer
  float *GLContext::*pointer;  // first element; null when unset
  int GLContext::*size;        // components per element; null where fixed (normals have 3)
  int GLContext::*stride;      // floats skipped after each element
  int GLContext::*bound;       // buffer whose block the pointer was set from, 0 for caller memory
  int least;                   // fewest components read from an element
  GLenum size_query;           // glGetIntegerv names of the size and stride (0: none)
  GLenum stride_query;
};

// In the order an element is read: the vertex last, so that it is emitted
// with the attributes of its own element.
enum ClientArrayRow { COLOUR_ARRAY, NORMAL_ARRAY, TEXCOORD_ARRAY, VERTEX_ARRAY, CLIENT_ARRAY_COUNT };

inline constexpr ClientArray client_arrays[CLIENT_ARRAY_COUNT] = {
    {GL_COLOR_ARRAY, MBC_COLOR_ARRAY_BIT, OP_ColorPointer, &GLContext::color_array, &GLContext::color_array_size,
     &GLContext::color_array_stride, &GLContext::boundcolorbuffer, 3, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_STRIDE},
    {GL_NORMAL_ARRAY, MBC_NORMAL_ARRAY_BIT, OP_NormalPointer, &GLContext::normal_array, nullptr,
     &GLContext::normal_array_stride, &GLContext::boundnormalbuffer, 3, 0, GL_NORMAL_ARRAY_STRIDE},
    {GL_TEXTURE_COORD_ARRAY, MBC_TEXCOORD_ARRAY_BIT, OP_TexCoordPointer, &GLContext::texcoord_array,
     &GLContext::texcoord_array_size, &GLContext::texcoord_array_stride, &GLContext::boundtexcoordbuffer, 2,
     GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_STRIDE},
    {GL_VERTEX_ARRAY, MBC_VERTEX_ARRAY_BIT, OP_VertexPointer, &GLContext::vertex_array, &GLContext::vertex_array_size,
     &GLContext::vertex_array_stride, &GLContext::boundvertexbuffer, 2, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE},
};

// The row of an array name, or null for any other name.
inline const ClientArray *client_array(GLenum name) {
  for (const ClientArray &a : client_arrays)
    if (a.name == name) return &a;
  return nullptr;
}

// Components per element of an array as set now.
inline int array_size(const GLContext &c, const ClientArray &a) { return a.size ? c.*a.size : 3; }

}  // namespace mbc
