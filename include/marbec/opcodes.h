/*
 * Marbec: the command opcodes and the layout of their records.
 *
 * A command record is a fixed number of words (GLParam); word 0 holds the
 * opcode, the operands follow in the order listed here.  This one list gives,
 * for every opcode, its record length in words (opcode word included) and the
 * type and name of each operand word:
 *
 *   OP(name, length, operands)   one opcode, numbered in list order
 *   F(type, name)                one operand word
 *   A(type, name, count)         count consecutive words of one type
 *
 * Map opens the definition of an evaluator map (its target, orders and
 * domain); the MapPoint records after it bring its control points one at a
 * time, u fastest, each with as many values as the target has and zeros
 * after them, so a list holds a map's values in its own words.
 *
 * Color's fixed_r, fixed_g and fixed_b words hold r, g and b in the 8.16
 * fixed-point form of the frame buffer's colour channels.  No handler reads
 * them (the vertex stage converts the float words itself); the front ends
 * still fill them because recorded lists and programs that read records see
 * them, and their values are part of the record layout.
 *
 * The type is the GLParam member that holds the word: f (float), i (signed
 * 32-bit), ui (unsigned 32-bit) or p (pointer).  The opcode enum, the length
 * table, the handler table and declarations, the record builders and views
 * the library uses, and its record printer are all generated from this list,
 * and the library checks at compile time that each length equals the operand
 * count plus one.
 */
#ifndef MARBEC_OPCODES_H
#define MARBEC_OPCODES_H

/* clang-format off */
#define MBC_OPCODES(OP, F, A)                                                              \
  OP(Color, 8, F(f, r) F(f, g) F(f, b) F(f, a)                                             \
               F(ui, fixed_r) F(ui, fixed_g) F(ui, fixed_b))                               \
  OP(TexCoord, 5, F(f, s) F(f, t) F(f, r) F(f, q))                                         \
  OP(EdgeFlag, 2, F(i, flag))                                                              \
  OP(Normal, 4, F(f, x) F(f, y) F(f, z))                                                   \
  OP(Begin, 2, F(i, mode))                                                                 \
  OP(Vertex, 5, F(f, x) F(f, y) F(f, z) F(f, w))                                           \
  OP(End, 1, )                                                                             \
  OP(EnableDisable, 3, F(i, cap) F(i, enable))                                             \
  OP(MatrixMode, 2, F(i, mode))                                                            \
  OP(LoadMatrix, 17, A(f, m, 16))                                                          \
  OP(LoadIdentity, 1, )                                                                    \
  OP(MultMatrix, 17, A(f, m, 16))                                                          \
  OP(PushMatrix, 1, )                                                                      \
  OP(PopMatrix, 1, )                                                                       \
  OP(Rotate, 5, F(f, angle) F(f, x) F(f, y) F(f, z))                                       \
  OP(Translate, 4, F(f, x) F(f, y) F(f, z))                                                \
  OP(Scale, 4, F(f, x) F(f, y) F(f, z))                                                    \
  OP(Viewport, 5, F(i, x) F(i, y) F(i, width) F(i, height))                                \
  OP(Frustum, 7, F(f, left) F(f, right) F(f, bottom) F(f, top)                             \
                 F(f, near_val) F(f, far_val))                                             \
  OP(Material, 7, F(i, face) F(i, pname) A(f, v, 4))                                       \
  OP(ColorMaterial, 3, F(i, face) F(i, pname))                                             \
  OP(Light, 7, F(i, light) F(i, pname) A(f, v, 4))                                         \
  OP(LightModel, 6, F(i, pname) A(f, v, 4))                                                \
  OP(Clear, 2, F(i, mask))                                                                 \
  OP(ClearColor, 5, F(f, r) F(f, g) F(f, b) F(f, a))                                       \
  OP(ClearDepth, 2, F(f, depth))                                                           \
  OP(InitNames, 1, )                                                                       \
  OP(PushName, 2, F(ui, name))                                                             \
  OP(PopName, 1, )                                                                         \
  OP(LoadName, 2, F(ui, name))                                                             \
  OP(TexImage2D, 10, F(i, target) F(i, level) F(i, components) F(i, width) F(i, height)    \
                     F(i, border) F(i, format) F(i, type) F(p, pixels))                    \
  OP(TexImage1D, 9, F(i, target) F(i, level) F(i, components) F(i, width)                  \
                    F(i, border) F(i, format) F(i, type) F(p, pixels))                     \
  OP(CopyTexImage2D, 9, F(i, target) F(i, level) F(i, internalformat) F(i, x) F(i, y)      \
                        F(i, width) F(i, height) F(i, border))                             \
  OP(BindTexture, 3, F(i, target) F(i, texture))                                           \
  OP(ShadeModel, 2, F(i, mode))                                                            \
  OP(CullFace, 2, F(i, mode))                                                              \
  OP(FrontFace, 2, F(i, clockwise))                                                        \
  OP(PolygonMode, 3, F(i, face) F(i, mode))                                                \
  OP(CallList, 2, F(ui, list))                                                             \
  OP(EndList, 1, )                                                                         \
  OP(NextBuffer, 2, F(p, next))                                                            \
  OP(ArrayElement, 2, F(i, index))                                                         \
  OP(EnableClientState, 2, F(i, bit))                                                      \
  OP(DisableClientState, 2, F(i, mask))                                                    \
  OP(VertexPointer, 5, F(i, size) F(i, stride) F(p, pointer) F(ui, buffer))                \
  OP(ColorPointer, 5, F(i, size) F(i, stride) F(p, pointer) F(ui, buffer))                 \
  OP(NormalPointer, 4, F(i, stride) F(p, pointer) F(ui, buffer))                           \
  OP(TexCoordPointer, 5, F(i, size) F(i, stride) F(p, pointer) F(ui, buffer))              \
  OP(PolygonOffset, 3, F(f, factor) F(f, units))                                           \
  OP(BlendEquation, 2, F(i, mode))                                                         \
  OP(BlendFunc, 3, F(i, sfactor) F(i, dfactor))                                            \
  OP(PointSize, 2, F(f, size))                                                             \
  OP(RasterPos, 5, F(f, x) F(f, y) F(f, z) F(f, w))                                        \
  OP(PixelZoom, 3, F(f, x) F(f, y))                                                        \
  OP(DrawPixels, 4, F(i, width) F(i, height) F(p, data))                                   \
  OP(PlotPixel, 3, F(i, index) F(ui, pixel))                                               \
  OP(TextSize, 2, F(i, size))                                                              \
  OP(SetEnableSpecular, 2, F(i, enable))                                                   \
  OP(DepthFunc, 2, F(i, func))                                                             \
  OP(Scissor, 5, F(i, x) F(i, y) F(i, width) F(i, height))                                 \
  OP(Bitmap, 8, F(i, width) F(i, height) F(f, xorig) F(f, yorig) F(f, xmove) F(f, ymove)   \
                F(p, bitmap))                                                              \
  OP(PushAttrib, 2, F(ui, mask))                                                           \
  OP(PopAttrib, 1, )                                                                       \
  OP(DrawPixelsFormat, 6, F(i, width) F(i, height) F(i, format) F(i, type) F(p, data))   \
  OP(Map, 8, F(i, target) F(i, uorder) F(i, vorder) F(f, u1) F(f, u2) F(f, v1) F(f, v2))  \
  OP(MapPoint, 5, A(f, v, 4))                                                              \
  OP(MapGrid, 8, F(i, dims) F(i, un) F(f, u1) F(f, u2) F(i, vn) F(f, v1) F(f, v2))        \
  OP(EvalCoord, 4, F(i, dims) F(f, u) F(f, v))                                             \
  OP(EvalPoint, 4, F(i, dims) F(i, step_i) F(i, step_j))                                   \
  OP(EvalMesh, 7, F(i, dims) F(i, mode) F(i, i1) F(i, i2) F(i, j1) F(i, j2))               \
  OP(DepthRange, 3, F(f, znear) F(f, zfar))                                               \
  OP(Accum, 3, F(i, op) F(f, value))                                                       \
  OP(ClearAccum, 5, F(f, r) F(f, g) F(f, b) F(f, a))                                       \
  OP(StencilFunc, 4, F(i, func) F(i, ref) F(ui, mask))                                     \
  OP(StencilOp, 4, F(i, fail) F(i, zfail) F(i, zpass))                                     \
  OP(StencilMask, 2, F(ui, mask))                                                          \
  OP(ClearStencil, 2, F(i, s))                                                             \
  OP(TexSubImage2D, 10, F(i, target) F(i, level) F(i, xoffset) F(i, yoffset) F(i, width)   \
     F(i, height) F(i, format) F(i, type) F(p, pixels))                                    \
  OP(CopyTexSubImage2D, 9, F(i, target) F(i, level) F(i, xoffset) F(i, yoffset) F(i, x)    \
     F(i, y) F(i, width) F(i, height))                                                     \
  OP(TexParameter, 7, F(i, target) F(i, pname) A(f, v, 4))                                 \
  OP(TexEnv, 7, F(i, target) F(i, pname) A(f, v, 4))                                      \
  OP(TexGen, 7, F(i, coord) F(i, pname) A(f, v, 4))                                      \
  OP(AlphaFunc, 3, F(i, func) F(f, ref))                                                   \
  OP(Fog, 6, F(i, pname) A(f, v, 4))                                                       \
  OP(ColorMask, 5, F(i, red) F(i, green) F(i, blue) F(i, alpha))                           \
  OP(LogicOp, 2, F(i, op))                                                                 \
  OP(PolygonStipple, 33, A(ui, rows, 32))                                                  \
  OP(ClipPlane, 6, F(i, plane) A(f, equation, 4))                                        \
  OP(LineWidth, 2, F(f, width))                                                            \
  OP(LineStipple, 3, F(i, factor) F(i, pattern))
/* clang-format on */

#define MBC_OP_ENUM_ENTRY(name, length, operands) OP_##name,
#define MBC_OP_IGNORE_OPERAND(...)
enum { MBC_OPCODES(MBC_OP_ENUM_ENTRY, MBC_OP_IGNORE_OPERAND, MBC_OP_IGNORE_OPERAND) MBC_OP_COUNT };
#undef MBC_OP_ENUM_ENTRY

#endif
