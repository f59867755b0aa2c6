// The four client arrays, one row each.
//
// Everything that differs between the vertex, colour, normal and texture
// coordinate arrays is in this table: code that handles "an array" looks its
// row up instead of switching over the four names.
#pragma once

#include <marbec/marbec.h>

namespace mbc {

// A set of element types: bit (type - GL_BYTE) for each of GL_BYTE ..
// GL_DOUBLE.
constexpr unsigned type_bit(GLenum type) { return type >= GL_BYTE && type <= GL_DOUBLE ? 1u << (type - GL_BYTE) : 0u; }

inline constexpr unsigned signed_types =
    type_bit(GL_SHORT) | type_bit(GL_INT) | type_bit(GL_FLOAT) | type_bit(GL_DOUBLE);
inline constexpr unsigned all_types = signed_types | type_bit(GL_BYTE) | type_bit(GL_UNSIGNED_BYTE) |
                                      type_bit(GL_UNSIGNED_SHORT) | type_bit(GL_UNSIGNED_INT);

struct ClientArray {
  GLenum name;                 // GL_VERTEX_ARRAY, ...: the name glEnableClientState takes
  int bit;                     // its bit in GLContext::client_states
  int pointer_op;              // the opcode that sets its pointer
  float *GLContext::*pointer;  // first element; null when unset
  int GLContext::*size;        // components per element; null where fixed (normals have 3)
  int GLContext::*stride;      // as the pointer command took it: see stride_bytes in arrays.cpp
  int GLContext::*type;        // element type
  int GLContext::*bound;       // buffer whose block the pointer was set from, 0 for caller memory
  int least;                   // fewest components read from an element: always under native conventions,
                               // by the readers of floats in place under OpenGL's
  int fewest;                  // smallest size OpenGL's conventions accept (the largest is 4)
  unsigned types;              // element types OpenGL's conventions accept
  bool normalised;             // integer elements are scaled as colours and normals are
  GLenum size_query;           // glGetIntegerv names of the size, stride and type (0: none)
  GLenum stride_query;
  GLenum type_query;
};

// In the order an element is read: the vertex last, so that it is emitted
// with the attributes of its own element.
enum ClientArrayRow { COLOUR_ARRAY, NORMAL_ARRAY, TEXCOORD_ARRAY, VERTEX_ARRAY, CLIENT_ARRAY_COUNT };

inline constexpr ClientArray client_arrays[CLIENT_ARRAY_COUNT] = {
    {GL_COLOR_ARRAY, MBC_COLOR_ARRAY_BIT, OP_ColorPointer, &GLContext::color_array, &GLContext::color_array_size,
     &GLContext::color_array_stride, &GLContext::color_array_type, &GLContext::boundcolorbuffer, 3, 3, all_types, true,
     GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_TYPE},
    {GL_NORMAL_ARRAY, MBC_NORMAL_ARRAY_BIT, OP_NormalPointer, &GLContext::normal_array, nullptr,
     &GLContext::normal_array_stride, &GLContext::normal_array_type, &GLContext::boundnormalbuffer, 3, 3,
     signed_types | type_bit(GL_BYTE), true, 0, GL_NORMAL_ARRAY_STRIDE, GL_NORMAL_ARRAY_TYPE},
    {GL_TEXTURE_COORD_ARRAY, MBC_TEXCOORD_ARRAY_BIT, OP_TexCoordPointer, &GLContext::texcoord_array,
     &GLContext::texcoord_array_size, &GLContext::texcoord_array_stride, &GLContext::texcoord_array_type,
     &GLContext::boundtexcoordbuffer, 2, 1, signed_types, false, GL_TEXTURE_COORD_ARRAY_SIZE,
     GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_TYPE},
    {GL_VERTEX_ARRAY, MBC_VERTEX_ARRAY_BIT, OP_VertexPointer, &GLContext::vertex_array, &GLContext::vertex_array_size,
     &GLContext::vertex_array_stride, &GLContext::vertex_array_type, &GLContext::boundvertexbuffer, 2, 2, signed_types,
     false, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_TYPE},
};

// The row of an array name, or null for any other name.
inline const ClientArray *client_array(GLenum name) {
  for (const ClientArray &a : client_arrays)
    if (a.name == name) return &a;
  return nullptr;
}

// Components per element of an array as set now.
inline int array_size(const GLContext &c, const ClientArray &a) { return a.size ? c.*a.size : 3; }

// The pointer commands under OpenGL's conventions: any type the array
// takes, the stride in bytes (0: packed); they act at once, never recorded.
// A type the array does not take raises GL_INVALID_ENUM, a size it does not
// take or a negative stride GL_INVALID_VALUE; either changes nothing.
void opengl_array_pointer(const ClientArray &a, GLint size, GLenum type, GLsizei stride, const void *pointer);

// Routes a client-state command (enable, disable, pointer): under OpenGL's
// conventions it acts at once and a list being compiled does not hold it.
void client_command(GLParam *p);

// glArrayElement while a list is compiled under OpenGL's conventions: the
// list holds what the arrays hold now, as the attribute and vertex commands
// of the element.
void compile_array_element(GLint i);

}  // namespace mbc
