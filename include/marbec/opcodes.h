/*
 * Marbec: the command opcodes.
 *
 * One list gives every opcode with its record length in words (opcode word
 * included).  The enum, the length table, the handler table and the handler
 * declarations are all generated from it, so they cannot disagree.
 */
#ifndef MARBEC_OPCODES_H
#define MARBEC_OPCODES_H

#define MBC_OPCODES(OP)      \
  OP(Color, 8)               \
  OP(TexCoord, 5)            \
  OP(EdgeFlag, 2)            \
  OP(Normal, 4)              \
  OP(Begin, 2)               \
  OP(Vertex, 5)              \
  OP(End, 1)                 \
  OP(EnableDisable, 3)       \
  OP(MatrixMode, 2)          \
  OP(LoadMatrix, 17)         \
  OP(LoadIdentity, 1)        \
  OP(MultMatrix, 17)         \
  OP(PushMatrix, 1)          \
  OP(PopMatrix, 1)           \
  OP(Rotate, 5)              \
  OP(Translate, 4)           \
  OP(Scale, 4)               \
  OP(Viewport, 5)            \
  OP(Frustum, 7)             \
  OP(Material, 7)            \
  OP(ColorMaterial, 3)       \
  OP(Light, 7)               \
  OP(LightModel, 6)          \
  OP(Clear, 2)               \
  OP(ClearColor, 5)          \
  OP(ClearDepth, 2)          \
  OP(InitNames, 1)           \
  OP(PushName, 2)            \
  OP(PopName, 1)             \
  OP(LoadName, 2)            \
  OP(TexImage2D, 10)         \
  OP(TexImage1D, 9)          \
  OP(CopyTexImage2D, 9)      \
  OP(BindTexture, 3)         \
  OP(ShadeModel, 2)          \
  OP(CullFace, 2)            \
  OP(FrontFace, 2)           \
  OP(PolygonMode, 3)         \
  OP(CallList, 2)            \
  OP(EndList, 1)             \
  OP(NextBuffer, 2)          \
  OP(ArrayElement, 2)        \
  OP(EnableClientState, 2)   \
  OP(DisableClientState, 2)  \
  OP(VertexPointer, 5)       \
  OP(ColorPointer, 5)        \
  OP(NormalPointer, 4)       \
  OP(TexCoordPointer, 5)     \
  OP(PolygonOffset, 3)       \
  OP(BlendEquation, 2)       \
  OP(BlendFunc, 3)           \
  OP(PointSize, 2)           \
  OP(RasterPos, 5)           \
  OP(PixelZoom, 3)           \
  OP(DrawPixels, 4)          \
  OP(PlotPixel, 3)           \
  OP(TextSize, 2)            \
  OP(SetEnableSpecular, 2)

#define MBC_OP_ENUM_ENTRY(name, size) OP_##name,
enum { MBC_OPCODES(MBC_OP_ENUM_ENTRY) MBC_OP_COUNT };
#undef MBC_OP_ENUM_ENTRY

#endif
