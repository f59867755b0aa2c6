/*
 * Marbec: the GL-style interface.
 *
 * Every entry point and constant of OpenGL 1.1, with its OpenGL signature, and
 * this library's own extensions (bitmap text, pixel plotting, buffer objects
 * bound as arrays, texture pixel access, the specular switch).  Every OpenGL 1.1
 * function exists and links; docs/porting.md says for each whether it is
 * supported, mapped onto another, partial or ignored (an ignored entry point
 * does nothing and warns once, naming itself).  Everything is declared with C
 * linkage; the header compiles as C99 and as C++.
 */
#ifndef MARBEC_GL_GL_H
#define MARBEC_GL_GL_H

#include <marbec/export.h>

/* These names are plain aliases, so GLenum, GLbitfield and GLuint are one type to the compiler.
   Swapping a mode and a mask in a call compiles without a warning, and C++ overloads cannot tell
   them apart. */
typedef unsigned int GLenum;
/* One byte wide, so a flag taken straight from a wider mask can vanish: 0x0100 converted to
   GLboolean gives 0, which is GL_FALSE. Compare with zero first instead of passing the masked
   value. */
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
/* The word signed matters, because the signedness of plain char depends on the platform, and
   negative normals and colours would change meaning with it. */
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
/* Signed, unlike size_t, so a negative count or width can reach an entry point as such. OpenGL
   answers that with GL_INVALID_VALUE. */
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
/* The name tells that values are meant to lie in 0 to 1, but the type is an ordinary float and
   clamps nothing itself. 1.5 travels to the callee unchanged. */
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

/* Version */
#define GL_VERSION_1_1 1

/* Booleans, errors and the null values */
#define GL_FALSE 0
#define GL_TRUE 1
/* Zero also stands for GL_FALSE, GL_NONE, GL_ZERO and GL_POINTS. A bare 0 in a trace or debugger
   has a meaning only together with the parameter it was passed to. */
#define GL_NO_ERROR 0
#define GL_NONE 0
#define GL_ZERO 0
/* GL_ZERO and GL_ONE serve as blending factors although they lie outside the 0x0300 block. A table
   indexed by factor - 0x0300 has to handle these two separately. */
#define GL_ONE 1
#define GL_INVALID_ENUM 0x0500
#define GL_INVALID_VALUE 0x0501
#define GL_INVALID_OPERATION 0x0502
#define GL_STACK_OVERFLOW 0x0503
#define GL_STACK_UNDERFLOW 0x0504
#define GL_OUT_OF_MEMORY 0x0505

/* Attribute groups of glPushAttrib and glPushClientAttrib */
#define GL_CURRENT_BIT 0x00000001
/* Group masks are single bits and combine with the or operator: GL_POINT_BIT | GL_LINE_BIT is
   0x00000006. */
#define GL_POINT_BIT 0x00000002
#define GL_LINE_BIT 0x00000004
#define GL_POLYGON_BIT 0x00000008
#define GL_POLYGON_STIPPLE_BIT 0x00000010
#define GL_PIXEL_MODE_BIT 0x00000020
#define GL_LIGHTING_BIT 0x00000040
#define GL_FOG_BIT 0x00000080
/* The depth, accumulation, stencil and colour buffer bits do double duty as the mask of glClear.
   Clearing colour and depth together passes 0x00004000 | 0x00000100 = 0x00004100. */
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_ACCUM_BUFFER_BIT 0x00000200
#define GL_STENCIL_BUFFER_BIT 0x00000400
#define GL_VIEWPORT_BIT 0x00000800
#define GL_TRANSFORM_BIT 0x00001000
#define GL_ENABLE_BIT 0x00002000
#define GL_COLOR_BUFFER_BIT 0x00004000
#define GL_HINT_BIT 0x00008000
#define GL_EVAL_BIT 0x00010000
#define GL_LIST_BIT 0x00020000
#define GL_TEXTURE_BIT 0x00040000
#define GL_SCISSOR_BIT 0x00080000
/* Exactly the twenty group bits from 0x00000001 to 0x00080000 are set here. A further group at
   0x00100000 would be left out of a push of everything unless this mask grew with it. */
#define GL_ALL_ATTRIB_BITS 0x000FFFFF
/* The client groups reuse the numbers 1 and 2 of GL_CURRENT_BIT and GL_POINT_BIT. What a bit means
   depends on whether it goes to glPushAttrib or glPushClientAttrib, and the compiler cannot notice
   a mix-up. */
#define GL_CLIENT_PIXEL_STORE_BIT 0x00000001
#define GL_CLIENT_VERTEX_ARRAY_BIT 0x00000002
/* All 32 bits are set though two client groups are defined, so code that receives this mask should
   test single bits instead of comparing it with the or of the known groups. The literal does not
   fit a 32-bit signed int, which makes it unsigned. */
#define GL_CLIENT_ALL_ATTRIB_BITS 0xFFFFFFFF

/* Primitives */
#define GL_POINTS 0x0000
/* Primitive modes run densely from 0 to 9, which suits a lookup table. Since GL_POINTS is 0, a
   zeroed mode variable means points and cannot double as a marker for "no primitive open". */
#define GL_LINES 0x0001
#define GL_LINE_LOOP 0x0002
#define GL_LINE_STRIP 0x0003
#define GL_TRIANGLES 0x0004
/* A strip or fan of n vertices makes n - 2 triangles, so 5 vertices give 3, while GL_TRIANGLES
   would use 3 of the 5 and drop the incomplete rest. */
#define GL_TRIANGLE_STRIP 0x0005
#define GL_TRIANGLE_FAN 0x0006
#define GL_QUADS 0x0007
/* Vertices are consumed in pairs after the first two: 6 vertices give 2 quads, and an odd last
   vertex is ignored. The order zigzags across the strip, unlike GL_QUADS, which goes round the
   outline. */
#define GL_QUAD_STRIP 0x0008
#define GL_POLYGON 0x0009

/* Accumulation operations */
#define GL_ACCUM 0x0100
/* In OpenGL GL_LOAD overwrites the accumulation buffer and GL_ACCUM adds to it, so averaging two
   frames is GL_LOAD with 0.5, then GL_ACCUM with 0.5, then GL_RETURN with 1.0. Starting with
   GL_ACCUM would need a clear first. */
#define GL_LOAD 0x0101
#define GL_RETURN 0x0102
#define GL_MULT 0x0103
#define GL_ADD 0x0104

/* Comparison functions (depth, alpha and stencil tests) */
#define GL_NEVER 0x0200
/* The low three bits form a truth table: 1 passes when less, 2 when equal, 4 when greater. So
   0x0203 is less or equal, 0x0205 (1 + 4) is not equal, and 0x0207 passes in every case. The
   numbers must keep this order if code relies on the bits. */
#define GL_LESS 0x0201
#define GL_EQUAL 0x0202
#define GL_LEQUAL 0x0203
#define GL_GREATER 0x0204
#define GL_NOTEQUAL 0x0205
#define GL_GEQUAL 0x0206
#define GL_ALWAYS 0x0207

/* Blending factors */
#define GL_SRC_COLOR 0x0300
/* In the first eight factors, each complement is its partner's number plus one: 0x0302 is source
   alpha and 0x0303 is one minus it. GL_SRC_ALPHA_SATURATE at 0x0308 has no complement. */
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
/* Paired with GL_SRC_ALPHA as the source factor, this gives ordinary transparency: a source alpha
   of 0.25 yields 0.25 of the new colour plus 0.75 of the stored one. */
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307
/* The colour factor is the smaller of source alpha and one minus destination alpha: with 0.75 and
   0.5 it is 0.5. For the alpha component the factor is 1. OpenGL 1.1 takes it as a source factor,
   not as a destination factor. */
#define GL_SRC_ALPHA_SATURATE 0x0308

/* Buffers and faces */
#define GL_FRONT_LEFT 0x0400
#define GL_FRONT_RIGHT 0x0401
#define GL_BACK_LEFT 0x0402
#define GL_BACK_RIGHT 0x0403
#define GL_FRONT 0x0404
#define GL_BACK 0x0405
#define GL_LEFT 0x0406
#define GL_RIGHT 0x0407
/* A number of its own, not a combination of bits. GL_FRONT | GL_BACK is 0x0404 | 0x0405 = 0x0405,
   which is plain GL_BACK, so the two faces must be asked for with this name. */
#define GL_FRONT_AND_BACK 0x0408
#define GL_AUX0 0x0409
#define GL_AUX1 0x040A
#define GL_AUX2 0x040B
#define GL_AUX3 0x040C

/* Feedback types and tokens */
#define GL_2D 0x0600
/* The type decides how many floats a vertex takes in the feedback buffer: 2 for GL_2D, 3 for
   GL_3D, and with RGBA colour 7, 11 and 12 for the rest. A buffer size has to be reckoned from it. */
#define GL_3D 0x0601
#define GL_3D_COLOR 0x0602
#define GL_3D_COLOR_TEXTURE 0x0603
#define GL_4D_COLOR_TEXTURE 0x0604
#define GL_PASS_THROUGH_TOKEN 0x0700
#define GL_POINT_TOKEN 0x0701
#define GL_LINE_TOKEN 0x0702
/* Tokens are stored in the feedback buffer as floats, and these small integers are exact in a
   float. A triangle under GL_3D takes 11 entries: this token as 1795.0, the vertex count 3.0, then
   3 x 3 coordinates. */
#define GL_POLYGON_TOKEN 0x0703
#define GL_BITMAP_TOKEN 0x0704
#define GL_DRAW_PIXEL_TOKEN 0x0705
#define GL_COPY_PIXEL_TOKEN 0x0706
#define GL_LINE_RESET_TOKEN 0x0707

/* Fog modes, winding, evaluator queries */
#define GL_EXP 0x0800
/* The second mode squares the exponent. With density 0.5 at distance 4, GL_EXP leaves e^-2, about
   0.135 of the fragment colour, and GL_EXP2 leaves e^-4, about 0.018. The third fog mode is
   GL_LINEAR, defined with the texture filters. */
#define GL_EXP2 0x0801
#define GL_CW 0x0900
#define GL_CCW 0x0901
#define GL_COEFF 0x0A00
/* glGetMapdv and its siblings take no buffer length. Ask for GL_ORDER first and size the array for
   GL_COEFF from the answer, or the coefficients may run past its end. */
#define GL_ORDER 0x0A01
#define GL_DOMAIN 0x0A02

/* State names: capabilities and query names */
#define GL_CURRENT_COLOR 0x0B00
/* How many values a query writes depends on the name, and the glGet functions are never told the
   size of the caller's array. A colour needs 4 elements, a range 2, a matrix 16. */
#define GL_CURRENT_INDEX 0x0B01
#define GL_CURRENT_NORMAL 0x0B02
#define GL_CURRENT_TEXTURE_COORDS 0x0B03
#define GL_CURRENT_RASTER_COLOR 0x0B04
#define GL_CURRENT_RASTER_INDEX 0x0B05
#define GL_CURRENT_RASTER_TEXTURE_COORDS 0x0B06
#define GL_CURRENT_RASTER_POSITION 0x0B07
#define GL_CURRENT_RASTER_POSITION_VALID 0x0B08
#define GL_CURRENT_RASTER_DISTANCE 0x0B09
#define GL_POINT_SMOOTH 0x0B10
#define GL_POINT_SIZE 0x0B11
#define GL_POINT_SIZE_RANGE 0x0B12
#define GL_POINT_SIZE_GRANULARITY 0x0B13
#define GL_LINE_SMOOTH 0x0B20
#define GL_LINE_WIDTH 0x0B21
#define GL_LINE_WIDTH_RANGE 0x0B22
#define GL_LINE_WIDTH_GRANULARITY 0x0B23
#define GL_LINE_STIPPLE 0x0B24
#define GL_LINE_STIPPLE_PATTERN 0x0B25
#define GL_LINE_STIPPLE_REPEAT 0x0B26
#define GL_LIST_MODE 0x0B30
#define GL_MAX_LIST_NESTING 0x0B31
#define GL_LIST_BASE 0x0B32
#define GL_LIST_INDEX 0x0B33
#define GL_POLYGON_MODE 0x0B40
#define GL_POLYGON_SMOOTH 0x0B41
#define GL_POLYGON_STIPPLE 0x0B42
#define GL_EDGE_FLAG 0x0B43
#define GL_CULL_FACE 0x0B44
/* The switch and its setting have separate names: GL_CULL_FACE goes to glEnable, and
   GL_CULL_FACE_MODE reads back what glCullFace chose. GL_FOG with GL_FOG_MODE, and GL_BLEND with
   GL_BLEND_SRC, follow the same pattern. */
#define GL_CULL_FACE_MODE 0x0B45
#define GL_FRONT_FACE 0x0B46
#define GL_LIGHTING 0x0B50
#define GL_LIGHT_MODEL_LOCAL_VIEWER 0x0B51
#define GL_LIGHT_MODEL_TWO_SIDE 0x0B52
#define GL_LIGHT_MODEL_AMBIENT 0x0B53
#define GL_SHADE_MODEL 0x0B54
#define GL_COLOR_MATERIAL_FACE 0x0B55
#define GL_COLOR_MATERIAL_PARAMETER 0x0B56
#define GL_COLOR_MATERIAL 0x0B57
#define GL_FOG 0x0B60
#define GL_FOG_INDEX 0x0B61
#define GL_FOG_DENSITY 0x0B62
#define GL_FOG_START 0x0B63
#define GL_FOG_END 0x0B64
#define GL_FOG_MODE 0x0B65
#define GL_FOG_COLOR 0x0B66
#define GL_DEPTH_RANGE 0x0B70
#define GL_DEPTH_TEST 0x0B71
#define GL_DEPTH_WRITEMASK 0x0B72
#define GL_DEPTH_CLEAR_VALUE 0x0B73
#define GL_DEPTH_FUNC 0x0B74
#define GL_ACCUM_CLEAR_VALUE 0x0B80
#define GL_STENCIL_TEST 0x0B90
#define GL_STENCIL_CLEAR_VALUE 0x0B91
#define GL_STENCIL_FUNC 0x0B92
#define GL_STENCIL_VALUE_MASK 0x0B93
#define GL_STENCIL_FAIL 0x0B94
#define GL_STENCIL_PASS_DEPTH_FAIL 0x0B95
#define GL_STENCIL_PASS_DEPTH_PASS 0x0B96
#define GL_STENCIL_REF 0x0B97
#define GL_STENCIL_WRITEMASK 0x0B98
#define GL_MATRIX_MODE 0x0BA0
#define GL_NORMALIZE 0x0BA1
#define GL_VIEWPORT 0x0BA2
#define GL_MODELVIEW_STACK_DEPTH 0x0BA3
#define GL_PROJECTION_STACK_DEPTH 0x0BA4
#define GL_TEXTURE_STACK_DEPTH 0x0BA5
/* Each matrix query writes 16 values in column-major order, so the translation is in elements 12,
   13 and 14. */
#define GL_MODELVIEW_MATRIX 0x0BA6
#define GL_PROJECTION_MATRIX 0x0BA7
#define GL_TEXTURE_MATRIX 0x0BA8
#define GL_ATTRIB_STACK_DEPTH 0x0BB0
#define GL_CLIENT_ATTRIB_STACK_DEPTH 0x0BB1
#define GL_ALPHA_TEST 0x0BC0
#define GL_ALPHA_TEST_FUNC 0x0BC1
#define GL_ALPHA_TEST_REF 0x0BC2
#define GL_DITHER 0x0BD0
#define GL_BLEND_DST 0x0BE0
#define GL_BLEND_SRC 0x0BE1
#define GL_BLEND 0x0BE2
#define GL_LOGIC_OP_MODE 0x0BF0
#define GL_INDEX_LOGIC_OP 0x0BF1
/* Same number as GL_INDEX_LOGIC_OP, so a switch statement with both names as case labels does not
   compile. GL_COLOR_LOGIC_OP is the separate switch for RGBA colours. */
#define GL_LOGIC_OP 0x0BF1
#define GL_COLOR_LOGIC_OP 0x0BF2
#define GL_AUX_BUFFERS 0x0C00
#define GL_DRAW_BUFFER 0x0C01
#define GL_READ_BUFFER 0x0C02
#define GL_SCISSOR_BOX 0x0C10
#define GL_SCISSOR_TEST 0x0C11
#define GL_INDEX_CLEAR_VALUE 0x0C20
#define GL_INDEX_WRITEMASK 0x0C21
#define GL_COLOR_CLEAR_VALUE 0x0C22
#define GL_COLOR_WRITEMASK 0x0C23
#define GL_INDEX_MODE 0x0C30
#define GL_RGBA_MODE 0x0C31
#define GL_DOUBLEBUFFER 0x0C32
#define GL_STEREO 0x0C33
#define GL_RENDER_MODE 0x0C40
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_POINT_SMOOTH_HINT 0x0C51
#define GL_LINE_SMOOTH_HINT 0x0C52
#define GL_POLYGON_SMOOTH_HINT 0x0C53
#define GL_FOG_HINT 0x0C54
/* The four switches keep the order of GL_S, GL_T, GL_R, GL_Q, so one follows from the other:
   GL_TEXTURE_GEN_S + (GL_Q - GL_S) is 0x0C60 + 3 = 0x0C63, the switch for Q. */
#define GL_TEXTURE_GEN_S 0x0C60
#define GL_TEXTURE_GEN_T 0x0C61
#define GL_TEXTURE_GEN_R 0x0C62
#define GL_TEXTURE_GEN_Q 0x0C63
#define GL_PIXEL_MAP_I_TO_I 0x0C70
#define GL_PIXEL_MAP_S_TO_S 0x0C71
#define GL_PIXEL_MAP_I_TO_R 0x0C72
#define GL_PIXEL_MAP_I_TO_G 0x0C73
#define GL_PIXEL_MAP_I_TO_B 0x0C74
#define GL_PIXEL_MAP_I_TO_A 0x0C75
#define GL_PIXEL_MAP_R_TO_R 0x0C76
#define GL_PIXEL_MAP_G_TO_G 0x0C77
#define GL_PIXEL_MAP_B_TO_B 0x0C78
#define GL_PIXEL_MAP_A_TO_A 0x0C79
/* A map's size query is the map's own name plus 0x40: 0x0C70 becomes 0x0CB0, and 0x0C79 becomes
   0x0CB9. */
#define GL_PIXEL_MAP_I_TO_I_SIZE 0x0CB0
#define GL_PIXEL_MAP_S_TO_S_SIZE 0x0CB1
#define GL_PIXEL_MAP_I_TO_R_SIZE 0x0CB2
#define GL_PIXEL_MAP_I_TO_G_SIZE 0x0CB3
#define GL_PIXEL_MAP_I_TO_B_SIZE 0x0CB4
#define GL_PIXEL_MAP_I_TO_A_SIZE 0x0CB5
#define GL_PIXEL_MAP_R_TO_R_SIZE 0x0CB6
#define GL_PIXEL_MAP_G_TO_G_SIZE 0x0CB7
#define GL_PIXEL_MAP_B_TO_B_SIZE 0x0CB8
#define GL_PIXEL_MAP_A_TO_A_SIZE 0x0CB9
#define GL_UNPACK_SWAP_BYTES 0x0CF0
#define GL_UNPACK_LSB_FIRST 0x0CF1
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#define GL_UNPACK_SKIP_ROWS 0x0CF3
#define GL_UNPACK_SKIP_PIXELS 0x0CF4
/* Rows in client memory are padded to a multiple of this many bytes. With alignment 4, a row of 3
   RGB byte pixels takes 9 bytes but the next row starts at 12; tightly packed data needs alignment
   1. The pack names are the unpack names plus 0x10. */
#define GL_UNPACK_ALIGNMENT 0x0CF5
#define GL_PACK_SWAP_BYTES 0x0D00
#define GL_PACK_LSB_FIRST 0x0D01
#define GL_PACK_ROW_LENGTH 0x0D02
#define GL_PACK_SKIP_ROWS 0x0D03
#define GL_PACK_SKIP_PIXELS 0x0D04
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_MAP_COLOR 0x0D10
#define GL_MAP_STENCIL 0x0D11
#define GL_INDEX_SHIFT 0x0D12
#define GL_INDEX_OFFSET 0x0D13
#define GL_RED_SCALE 0x0D14
#define GL_RED_BIAS 0x0D15
/* The zoom names sit between the red and the green transfer names, so stepping by two from
   GL_RED_SCALE does not reach GL_GREEN_SCALE: 0x0D14 + 2 is GL_ZOOM_X. */
#define GL_ZOOM_X 0x0D16
#define GL_ZOOM_Y 0x0D17
#define GL_GREEN_SCALE 0x0D18
#define GL_GREEN_BIAS 0x0D19
#define GL_BLUE_SCALE 0x0D1A
#define GL_BLUE_BIAS 0x0D1B
#define GL_ALPHA_SCALE 0x0D1C
#define GL_ALPHA_BIAS 0x0D1D
#define GL_DEPTH_SCALE 0x0D1E
#define GL_DEPTH_BIAS 0x0D1F
#define GL_MAX_EVAL_ORDER 0x0D30
#define GL_MAX_LIGHTS 0x0D31
#define GL_MAX_CLIP_PLANES 0x0D32
#define GL_MAX_TEXTURE_SIZE 0x0D33
#define GL_MAX_PIXEL_MAP_TABLE 0x0D34
#define GL_MAX_ATTRIB_STACK_DEPTH 0x0D35
#define GL_MAX_MODELVIEW_STACK_DEPTH 0x0D36
#define GL_MAX_NAME_STACK_DEPTH 0x0D37
#define GL_MAX_PROJECTION_STACK_DEPTH 0x0D38
#define GL_MAX_TEXTURE_STACK_DEPTH 0x0D39
#define GL_MAX_VIEWPORT_DIMS 0x0D3A
#define GL_MAX_CLIENT_ATTRIB_STACK_DEPTH 0x0D3B
#define GL_SUBPIXEL_BITS 0x0D50
#define GL_INDEX_BITS 0x0D51
#define GL_RED_BITS 0x0D52
#define GL_GREEN_BITS 0x0D53
#define GL_BLUE_BITS 0x0D54
#define GL_ALPHA_BITS 0x0D55
#define GL_DEPTH_BITS 0x0D56
#define GL_STENCIL_BITS 0x0D57
#define GL_ACCUM_RED_BITS 0x0D58
#define GL_ACCUM_GREEN_BITS 0x0D59
#define GL_ACCUM_BLUE_BITS 0x0D5A
#define GL_ACCUM_ALPHA_BITS 0x0D5B
#define GL_NAME_STACK_DEPTH 0x0D70
#define GL_AUTO_NORMAL 0x0D80
#define GL_MAP1_COLOR_4 0x0D90
#define GL_MAP1_INDEX 0x0D91
#define GL_MAP1_NORMAL 0x0D92
#define GL_MAP1_TEXTURE_COORD_1 0x0D93
#define GL_MAP1_TEXTURE_COORD_2 0x0D94
#define GL_MAP1_TEXTURE_COORD_3 0x0D95
#define GL_MAP1_TEXTURE_COORD_4 0x0D96
#define GL_MAP1_VERTEX_3 0x0D97
#define GL_MAP1_VERTEX_4 0x0D98
/* Two-dimensional map names are the one-dimensional ones plus 0x20, from 0x0D90 and 0x0DB0 up to
   0x0D98 and 0x0DB8. The name also fixes the values per control point: 4 for colour, 3 for a
   normal, and the digit at the end for the others that have one. */
#define GL_MAP2_COLOR_4 0x0DB0
#define GL_MAP2_INDEX 0x0DB1
#define GL_MAP2_NORMAL 0x0DB2
#define GL_MAP2_TEXTURE_COORD_1 0x0DB3
#define GL_MAP2_TEXTURE_COORD_2 0x0DB4
#define GL_MAP2_TEXTURE_COORD_3 0x0DB5
#define GL_MAP2_TEXTURE_COORD_4 0x0DB6
#define GL_MAP2_VERTEX_3 0x0DB7
#define GL_MAP2_VERTEX_4 0x0DB8
#define GL_MAP1_GRID_DOMAIN 0x0DD0
#define GL_MAP1_GRID_SEGMENTS 0x0DD1
#define GL_MAP2_GRID_DOMAIN 0x0DD2
#define GL_MAP2_GRID_SEGMENTS 0x0DD3
#define GL_TEXTURE_1D 0x0DE0
/* One number with two roles: a capability for glEnable and the target of glBindTexture and
   glTexImage2D. Binding a texture does not switch texturing on. */
#define GL_TEXTURE_2D 0x0DE1
/* The pointer names belong to glGetPointerv. On a 64-bit platform an address does not fit the
   GLint that glGetIntegerv writes. */
#define GL_FEEDBACK_BUFFER_POINTER 0x0DF0
#define GL_FEEDBACK_BUFFER_SIZE 0x0DF1
#define GL_FEEDBACK_BUFFER_TYPE 0x0DF2
#define GL_SELECTION_BUFFER_POINTER 0x0DF3
#define GL_SELECTION_BUFFER_SIZE 0x0DF4
#define GL_POLYGON_OFFSET_UNITS 0x2A00
#define GL_POLYGON_OFFSET_POINT 0x2A01
#define GL_POLYGON_OFFSET_LINE 0x2A02
/* The fill switch is not next to the point and line switches (0x2A01 and 0x2A02), so the three
   cannot be handled as one range. */
#define GL_POLYGON_OFFSET_FILL 0x8037
#define GL_POLYGON_OFFSET_FACTOR 0x8038
#define GL_TEXTURE_BINDING_1D 0x8068
#define GL_TEXTURE_BINDING_2D 0x8069

/* Texture parameters and levels */
#define GL_TEXTURE_WIDTH 0x1000
#define GL_TEXTURE_HEIGHT 0x1001
#define GL_TEXTURE_INTERNAL_FORMAT 0x1003
/* Another spelling of GL_TEXTURE_INTERNAL_FORMAT with the same number; a switch statement can list
   one of the two, not both. */
#define GL_TEXTURE_COMPONENTS 0x1003
#define GL_TEXTURE_BORDER_COLOR 0x1004
#define GL_TEXTURE_BORDER 0x1005
#define GL_TEXTURE_RED_SIZE 0x805C
#define GL_TEXTURE_GREEN_SIZE 0x805D
#define GL_TEXTURE_BLUE_SIZE 0x805E
#define GL_TEXTURE_ALPHA_SIZE 0x805F
#define GL_TEXTURE_LUMINANCE_SIZE 0x8060
#define GL_TEXTURE_INTENSITY_SIZE 0x8061
#define GL_TEXTURE_PRIORITY 0x8066
#define GL_TEXTURE_RESIDENT 0x8067
/* In OpenGL a proxy target asks whether an image of that size and format would be accepted,
   without storing pixels. The answer is read with glGetTexLevelParameteriv: a width of 0 means no. */
#define GL_PROXY_TEXTURE_1D 0x8063
#define GL_PROXY_TEXTURE_2D 0x8064

/* Hints */
#define GL_DONT_CARE 0x1100
#define GL_FASTEST 0x1101
#define GL_NICEST 0x1102

/* Lights (GL_LIGHT8 to GL_LIGHT15 are this library's own), light and material parameters */
#define GL_LIGHT0 0x4000
#define GL_LIGHT1 0x4001
#define GL_LIGHT2 0x4002
#define GL_LIGHT3 0x4003
#define GL_LIGHT4 0x4004
#define GL_LIGHT5 0x4005
#define GL_LIGHT6 0x4006
#define GL_LIGHT7 0x4007
/* Numbers go on without a gap from GL_LIGHT0 to GL_LIGHT15, so GL_LIGHT0 + i works for i from 0 to
   15. A program that must also run on other OpenGL 1.1 libraries should stay below 8 or ask
   GL_MAX_LIGHTS. */
#define GL_LIGHT8 0x4008
#define GL_LIGHT9 0x4009
#define GL_LIGHT10 0x400A
#define GL_LIGHT11 0x400B
#define GL_LIGHT12 0x400C
#define GL_LIGHT13 0x400D
#define GL_LIGHT14 0x400E
#define GL_LIGHT15 0x400F
#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
/* In OpenGL the position is transformed by the modelview matrix of the moment it is set, so a
   light fixed in the world is set after the camera transform. A fourth component of 0 makes it a
   direction instead of a point. */
#define GL_POSITION 0x1203
#define GL_SPOT_DIRECTION 0x1204
#define GL_SPOT_EXPONENT 0x1205
#define GL_SPOT_CUTOFF 0x1206
#define GL_CONSTANT_ATTENUATION 0x1207
#define GL_LINEAR_ATTENUATION 0x1208
/* The three attenuation terms are summed and inverted. With constant 1, linear 0 and quadratic
   0.25, a light at distance 2 is scaled by 1 / (1 + 0.25 x 4) = 0.5. All three at 0 would divide
   by zero. */
#define GL_QUADRATIC_ATTENUATION 0x1209
#define GL_EMISSION 0x1600
#define GL_SHININESS 0x1601
/* A shorthand for setting two material colours in one call. It suits glMaterialfv and
   glColorMaterial, but not the queries, which read one colour at a time. */
#define GL_AMBIENT_AND_DIFFUSE 0x1602
#define GL_COLOR_INDEXES 0x1603

/* Display lists */
#define GL_COMPILE 0x1300
#define GL_COMPILE_AND_EXECUTE 0x1301

/* Data types.  GL_UNSIGNED_INT_8_8_8_8 has this interface's own number. */
#define GL_BYTE 0x1400
#define GL_UNSIGNED_BYTE 0x1401
#define GL_SHORT 0x1402
#define GL_UNSIGNED_SHORT 0x1403
#define GL_INT 0x1404
#define GL_UNSIGNED_INT 0x1405
#define GL_FLOAT 0x1406
/* The byte types are for the list numbers of glCallLists, with the high byte first on every
   machine: under GL_2_BYTES the bytes 1 and 2 mean list 1 x 256 + 2 = 258. */
#define GL_2_BYTES 0x1407
#define GL_3_BYTES 0x1408
#define GL_4_BYTES 0x1409
#define GL_DOUBLE 0x140A
/* Use the name, not a number copied from elsewhere: common OpenGL headers give this type 0x8035
   and use 0x140B for GL_HALF_FLOAT. Code compiled against such a header passes the wrong type
   here. */
#define GL_UNSIGNED_INT_8_8_8_8 0x140B

/* Logic operations */
#define GL_CLEAR 0x1500
/* The low four bits are the truth table of the operation: 1 for source and destination both set, 2
   for source alone, 4 for destination alone, 8 for neither. GL_XOR is 2 + 4 = 6 and GL_COPY is 1 +
   2 = 3, so a result can be computed from the bits without sixteen cases. */
#define GL_AND 0x1501
#define GL_AND_REVERSE 0x1502
#define GL_COPY 0x1503
#define GL_AND_INVERTED 0x1504
#define GL_NOOP 0x1505
#define GL_XOR 0x1506
#define GL_OR 0x1507
#define GL_NOR 0x1508
#define GL_EQUIV 0x1509
#define GL_INVERT 0x150A
#define GL_OR_REVERSE 0x150B
#define GL_COPY_INVERTED 0x150C
#define GL_OR_INVERTED 0x150D
#define GL_NAND 0x150E
#define GL_SET 0x150F

/* Matrix modes */
#define GL_MODELVIEW 0x1700
/* The mode chosen with glMatrixMode stays in force, and glLoadIdentity, glOrtho, glRotatef and the
   push and pop calls act on it. Setting a projection and forgetting to go back to GL_MODELVIEW
   sends later transforms to the wrong matrix. */
#define GL_PROJECTION 0x1701
#define GL_TEXTURE 0x1702

/* Pixel copy types, pixel formats and types */
#define GL_COLOR 0x1800
/* GL_COLOR, GL_DEPTH and GL_STENCIL tell glCopyPixels which buffer to copy. The pixel format for
   reading depth is a different name, GL_DEPTH_COMPONENT. */
#define GL_DEPTH 0x1801
#define GL_STENCIL 0x1802
#define GL_COLOR_INDEX 0x1900
#define GL_STENCIL_INDEX 0x1901
#define GL_DEPTH_COMPONENT 0x1902
#define GL_RED 0x1903
#define GL_GREEN 0x1904
#define GL_BLUE 0x1905
#define GL_ALPHA 0x1906
#define GL_RGB 0x1907
#define GL_RGBA 0x1908
#define GL_LUMINANCE 0x1909
#define GL_LUMINANCE_ALPHA 0x190A
/* Passed as a type, not a format, although it lies away from the other data types. It packs eight
   pixels to a byte, so a row of 10 pixels takes 2 bytes before the row alignment is applied. */
#define GL_BITMAP 0x1A00
#define GL_BGR 0x80E0
/* Blue comes first in memory, then green, red and alpha. Uploading such data as GL_RGBA swaps red
   and blue without raising an error. */
#define GL_BGRA 0x80E1

/* Polygon modes, render modes, shading */
#define GL_POINT 0x1B00
/* Easily confused with the primitives: GL_LINE (0x1B01) is a glPolygonMode setting, while GL_LINES
   (0x0001) goes to glBegin. The compiler accepts either in both places. */
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#define GL_RENDER 0x1C00
#define GL_FEEDBACK 0x1C01
/* In OpenGL the buffer must be given with glSelectBuffer or glFeedbackBuffer before this mode or
   GL_FEEDBACK is entered, and the result count comes back from the glRenderMode call that leaves
   it. */
#define GL_SELECT 0x1C02
#define GL_FLAT 0x1D00
#define GL_SMOOTH 0x1D01

/* Stencil operations */
#define GL_KEEP 0x1E00
#define GL_REPLACE 0x1E01
/* GL_INCR stops at the largest stencil value instead of wrapping: in an 8-bit buffer 255 stays
   255. GL_DECR likewise stops at 0. GL_ZERO and GL_INVERT, defined in other groups, are stencil
   operations too. */
#define GL_INCR 0x1E02
#define GL_DECR 0x1E03

/* Strings; GL_LICENSE is this library's own */
#define GL_VENDOR 0x1F00
#define GL_RENDERER 0x1F01
#define GL_VERSION 0x1F02
#define GL_EXTENSIONS 0x1F03
#define GL_LICENSE 0x1F04

/* Texture coordinates, environment, generation, filters and wrapping */
#define GL_S 0x2000
#define GL_T 0x2001
#define GL_R 0x2002
#define GL_Q 0x2003
/* Modulation multiplies texture and fragment colour, so it can darken but not brighten: 0.5 x 0.8
   = 0.4. GL_REPLACE and GL_BLEND from other groups are further values of GL_TEXTURE_ENV_MODE. */
#define GL_MODULATE 0x2100
#define GL_DECAL 0x2101
#define GL_TEXTURE_ENV_MODE 0x2200
#define GL_TEXTURE_ENV_COLOR 0x2201
#define GL_TEXTURE_ENV 0x2300
#define GL_EYE_LINEAR 0x2400
#define GL_OBJECT_LINEAR 0x2401
#define GL_SPHERE_MAP 0x2402
#define GL_TEXTURE_GEN_MODE 0x2500
#define GL_OBJECT_PLANE 0x2501
#define GL_EYE_PLANE 0x2502
#define GL_NEAREST 0x2600
#define GL_LINEAR 0x2601
#define GL_NEAREST_MIPMAP_NEAREST 0x2700
/* The first word is the filter inside a mipmap level, the last one the filter between levels. In
   the numbers, bit 0 means linear inside and bit 1 linear between, so 0x2703 is both. They are for
   GL_TEXTURE_MIN_FILTER; magnification takes plain GL_NEAREST or GL_LINEAR. */
#define GL_LINEAR_MIPMAP_NEAREST 0x2701
#define GL_NEAREST_MIPMAP_LINEAR 0x2702
#define GL_LINEAR_MIPMAP_LINEAR 0x2703
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803
#define GL_CLAMP 0x2900
/* Coordinates are held half a texel inside the image, so linear filtering does not mix in the
   border colour. For a texture 4 texels wide the range is 0.125 to 0.875, where GL_CLAMP allows 0
   to 1. */
#define GL_CLAMP_TO_EDGE 0x812F
/* Only the fraction above the next lower integer counts: 1.25 samples at 0.25, and -0.25 at 0.75. */
#define GL_REPEAT 0x2901

/* Internal texture formats */
#define GL_R3_G3_B2 0x2A10
/* The digits are bits per component, not per texel: GL_RGBA4 is 16 bits and GL_RGB5_A1 is 5 + 5 +
   5 + 1 = 16. */
#define GL_ALPHA4 0x803B
#define GL_ALPHA8 0x803C
#define GL_ALPHA12 0x803D
#define GL_ALPHA16 0x803E
#define GL_LUMINANCE4 0x803F
#define GL_LUMINANCE8 0x8040
#define GL_LUMINANCE12 0x8041
#define GL_LUMINANCE16 0x8042
#define GL_LUMINANCE4_ALPHA4 0x8043
#define GL_LUMINANCE6_ALPHA2 0x8044
#define GL_LUMINANCE8_ALPHA8 0x8045
#define GL_LUMINANCE12_ALPHA4 0x8046
#define GL_LUMINANCE12_ALPHA12 0x8047
#define GL_LUMINANCE16_ALPHA16 0x8048
#define GL_INTENSITY 0x8049
#define GL_INTENSITY4 0x804A
#define GL_INTENSITY8 0x804B
#define GL_INTENSITY12 0x804C
#define GL_INTENSITY16 0x804D
/* The numbering skips 0x804E, so GL_INTENSITY16 and GL_RGB4 are not neighbours and the group
   should not be treated as one unbroken table. */
#define GL_RGB4 0x804F
#define GL_RGB5 0x8050
#define GL_RGB8 0x8051
#define GL_RGB10 0x8052
#define GL_RGB12 0x8053
#define GL_RGB16 0x8054
#define GL_RGBA2 0x8055
#define GL_RGBA4 0x8056
#define GL_RGB5_A1 0x8057
#define GL_RGBA8 0x8058
#define GL_RGB10_A2 0x8059
#define GL_RGBA12 0x805A
#define GL_RGBA16 0x805B

/* User clip planes */
#define GL_CLIP_PLANE0 0x3000
/* A plane's number is its glEnable capability as well as its glClipPlane name. Points where ax +
   by + cz + d is at least 0 are kept: the equation (0, 1, 0, -2) keeps y >= 2. */
#define GL_CLIP_PLANE1 0x3001
#define GL_CLIP_PLANE2 0x3002
#define GL_CLIP_PLANE3 0x3003
#define GL_CLIP_PLANE4 0x3004
#define GL_CLIP_PLANE5 0x3005

/* Client arrays and interleaved formats */
#define GL_VERTEX_ARRAY 0x8074
/* Array switches go to glEnableClientState, not to glEnable, since they describe the client's
   memory. */
#define GL_NORMAL_ARRAY 0x8075
#define GL_COLOR_ARRAY 0x8076
#define GL_INDEX_ARRAY 0x8077
#define GL_TEXTURE_COORD_ARRAY 0x8078
#define GL_EDGE_FLAG_ARRAY 0x8079
#define GL_VERTEX_ARRAY_SIZE 0x807A
#define GL_VERTEX_ARRAY_TYPE 0x807B
#define GL_VERTEX_ARRAY_STRIDE 0x807C
/* Normals have a type and a stride but no size name, because a normal has three components. Colour
   indices and edge flags have none either, being single values. */
#define GL_NORMAL_ARRAY_TYPE 0x807E
#define GL_NORMAL_ARRAY_STRIDE 0x807F
#define GL_COLOR_ARRAY_SIZE 0x8081
#define GL_COLOR_ARRAY_TYPE 0x8082
#define GL_COLOR_ARRAY_STRIDE 0x8083
#define GL_INDEX_ARRAY_TYPE 0x8085
#define GL_INDEX_ARRAY_STRIDE 0x8086
#define GL_TEXTURE_COORD_ARRAY_SIZE 0x8088
#define GL_TEXTURE_COORD_ARRAY_TYPE 0x8089
#define GL_TEXTURE_COORD_ARRAY_STRIDE 0x808A
#define GL_EDGE_FLAG_ARRAY_STRIDE 0x808C
#define GL_VERTEX_ARRAY_POINTER 0x808E
#define GL_NORMAL_ARRAY_POINTER 0x808F
#define GL_COLOR_ARRAY_POINTER 0x8090
#define GL_INDEX_ARRAY_POINTER 0x8091
#define GL_TEXTURE_COORD_ARRAY_POINTER 0x8092
#define GL_EDGE_FLAG_ARRAY_POINTER 0x8093
#define GL_V2F 0x2A20
#define GL_V3F 0x2A21
/* The name lists the fields in memory order, with count and type. C4UB is four bytes, not four
   floats, so this format takes 4 + 8 = 12 bytes a vertex, and GL_T2F_C4UB_V3F takes 8 + 4 + 12 =
   24. */
#define GL_C4UB_V2F 0x2A22
#define GL_C4UB_V3F 0x2A23
#define GL_C3F_V3F 0x2A24
#define GL_N3F_V3F 0x2A25
#define GL_C4F_N3F_V3F 0x2A26
#define GL_T2F_V3F 0x2A27
#define GL_T4F_V4F 0x2A28
#define GL_T2F_C4UB_V3F 0x2A29
#define GL_T2F_C3F_V3F 0x2A2A
#define GL_T2F_N3F_V3F 0x2A2B
#define GL_T2F_C4F_N3F_V3F 0x2A2C
#define GL_T4F_C4F_N3F_V4F 0x2A2D

/* This library's own: buffer objects bound as arrays */
#define GL_ARRAY_BUFFER 0x8892
#define GL_ELEMENT_ARRAY_BUFFER 0x8893
#define GL_READ_ONLY 0x88B8
#define GL_WRITE_ONLY 0x88B9
#define GL_READ_WRITE 0x88BA
#define GL_STREAM_DRAW 0x88E0
#define GL_STATIC_DRAW 0x88E4
#define GL_DYNAMIC_DRAW 0x88E8

/* This library's own: blend equations */
#define GL_FUNC_ADD 0x8006
/* This query name lies between the equations themselves (0x8006, 0x800A and 0x800B). A range check
   from GL_FUNC_ADD to GL_FUNC_REVERSE_SUBTRACT would wrongly let it through as an equation. */
#define GL_BLEND_EQUATION 0x8009
#define GL_FUNC_SUBTRACT 0x800A
/* Subtraction takes the destination from the source, and this one the source from the destination.
   Weighted values of 0.2 and 0.7 give 0.5 here and a negative result, clamped to 0, with
   GL_FUNC_SUBTRACT. */
#define GL_FUNC_REVERSE_SUBTRACT 0x800B

/* This library's own query names */
#define GL_MAX_BUFFERS 0xF002
#define GL_MAX_DISPLAY_LISTS 0xF006
#define GL_SPECULAR_ENABLED 0xF008

/* This library's own: the conventions a context follows (glInit: native,
   glInitOpenGL: OpenGL 1.1's), answered by glGetIntegerv(GL_MBC_CONVENTIONS) */
#define GL_MBC_CONVENTIONS 0xF010
/* GL_MBC_NATIVE and GL_MBC_OPENGL are the answers to the query, not query names. Because the
   conventions hold for the life of a context, a program can ask once after initialising. */
#define GL_MBC_NATIVE 0xF011
#define GL_MBC_OPENGL 0xF012

/* Bitmap text sizes: the side of the block one font pixel becomes */
#define GL_TEXT_SIZE8x8 1
/* The value is a multiplier, not a size in pixels: 2 turns each font pixel into a 2 x 2 block and
   an 8 x 8 character into 16 x 16. A side of 24 is therefore 24 / 8 = 3. */
#define GL_TEXT_SIZE16x16 2
#define GL_TEXT_SIZE24x24 3
#define GL_TEXT_SIZE32x32 4
#define GL_TEXT_SIZE40x40 5
#define GL_TEXT_SIZE48x48 6
#define GL_TEXT_SIZE56x56 7
#define GL_TEXT_SIZE64x64 8
#define GL_TEXT_SIZE72x72 9
#define GL_TEXT_SIZE80x80 10
#define GL_TEXT_SIZE88x88 11
#define GL_TEXT_SIZE96x96 12
#define GL_TEXT_SIZE104x104 13
#define GL_TEXT_SIZE112x112 14
#define GL_TEXT_SIZE120x120 15
#define GL_TEXT_SIZE128x128 16
#define GL_MAX_TEXT_SIZE 16

/* Opens the block with C linkage that MBC_END_C closes; a declaration added outside the pair would
   get a mangled name in C++. C linkage also rules out overloading, which is why variants differ by
   suffixes such as 3f and 4ub. */
MBC_BEGIN_C

/* The OpenGL 1.1 entry points, in alphabetical order */
MBC_API void glAccum(GLenum op, GLfloat value);
MBC_API void glAlphaFunc(GLenum func, GLclampf ref);
MBC_API GLboolean glAreTexturesResident(GLsizei n, const GLuint *textures, GLboolean *residences);
MBC_API void glArrayElement(GLint i);
MBC_API void glBegin(GLenum mode);
MBC_API void glBindTexture(GLenum target, GLuint texture);
/* The bitmap's origin is subtracted from the raster position, then the position moves by xmove and
   ymove. Advancing between glyphs thus needs no further call, and in OpenGL a 0 x 0 bitmap is a
   way to move without drawing. */
MBC_API void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                      const GLubyte *bitmap);
MBC_API void glBlendFunc(GLenum sfactor, GLenum dfactor);
MBC_API void glCallList(GLuint list);
/* In OpenGL the base set by glListBase is added to each number. With one list per character from
   1000 on, a base of 1000 makes the byte 'A' (65) call list 1065, so a string can be passed
   directly. */
MBC_API void glCallLists(GLsizei n, GLenum type, const GLvoid *lists);
MBC_API void glClear(GLbitfield mask);
MBC_API void glClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
MBC_API void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
MBC_API void glClearDepth(GLclampd depth);
MBC_API void glClearIndex(GLfloat c);
MBC_API void glClearStencil(GLint s);
MBC_API void glClipPlane(GLenum plane, const GLdouble *equation);
/* The suffix changes the scale, not just the type. Integer variants map their largest value to 1.0
   (127 for b, 255 for ub), while f and d are taken as they are. glColor3i(1, 1, 1) is therefore
   almost black, and glColor3f(1, 1, 1) white. */
MBC_API void glColor3b(GLbyte red, GLbyte green, GLbyte blue);
MBC_API void glColor3bv(const GLbyte *v);
MBC_API void glColor3d(GLdouble red, GLdouble green, GLdouble blue);
MBC_API void glColor3dv(const GLdouble *v);
MBC_API void glColor3f(GLfloat red, GLfloat green, GLfloat blue);
MBC_API void glColor3fv(const GLfloat *v);
MBC_API void glColor3i(GLint red, GLint green, GLint blue);
MBC_API void glColor3iv(const GLint *v);
MBC_API void glColor3s(GLshort red, GLshort green, GLshort blue);
MBC_API void glColor3sv(const GLshort *v);
MBC_API void glColor3ub(GLubyte red, GLubyte green, GLubyte blue);
MBC_API void glColor3ubv(const GLubyte *v);
MBC_API void glColor3ui(GLuint red, GLuint green, GLuint blue);
MBC_API void glColor3uiv(const GLuint *v);
MBC_API void glColor3us(GLushort red, GLushort green, GLushort blue);
MBC_API void glColor3usv(const GLushort *v);
MBC_API void glColor4b(GLbyte red, GLbyte green, GLbyte blue, GLbyte alpha);
/* Vector variants get a bare pointer. The digit in the name is the number of elements read, 4
   here, and the caller must supply at least that many. */
MBC_API void glColor4bv(const GLbyte *v);
MBC_API void glColor4d(GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha);
MBC_API void glColor4dv(const GLdouble *v);
MBC_API void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
MBC_API void glColor4fv(const GLfloat *v);
MBC_API void glColor4i(GLint red, GLint green, GLint blue, GLint alpha);
MBC_API void glColor4iv(const GLint *v);
MBC_API void glColor4s(GLshort red, GLshort green, GLshort blue, GLshort alpha);
MBC_API void glColor4sv(const GLshort *v);
MBC_API void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
MBC_API void glColor4ubv(const GLubyte *v);
MBC_API void glColor4ui(GLuint red, GLuint green, GLuint blue, GLuint alpha);
MBC_API void glColor4uiv(const GLuint *v);
MBC_API void glColor4us(GLushort red, GLushort green, GLushort blue, GLushort alpha);
MBC_API void glColor4usv(const GLushort *v);
MBC_API void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
MBC_API void glColorMaterial(GLenum face, GLenum mode);
/* In OpenGL a stride of 0 means tightly packed, and the memory is read when drawing, not during
   this call. The array must stay alive and hold its final contents until the draw calls that use
   it are done. */
MBC_API void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
MBC_API void glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type);
MBC_API void glCopyTexImage1D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                              GLint border);
MBC_API void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                              GLsizei height, GLint border);
MBC_API void glCopyTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width);
MBC_API void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                 GLsizei width, GLsizei height);
MBC_API void glCullFace(GLenum mode);
MBC_API void glDeleteLists(GLuint list, GLsizei range);
MBC_API void glDeleteTextures(GLsizei n, const GLuint *textures);
MBC_API void glDepthFunc(GLenum func);
/* In OpenGL this mask also governs glClear: with depth writes off, clearing GL_DEPTH_BUFFER_BIT
   changes nothing. Turn writes back on before the next frame's clear. */
MBC_API void glDepthMask(GLboolean flag);
MBC_API void glDepthRange(GLclampd zNear, GLclampd zFar);
MBC_API void glDisable(GLenum cap);
MBC_API void glDisableClientState(GLenum array);
MBC_API void glDrawArrays(GLenum mode, GLint first, GLsizei count);
MBC_API void glDrawBuffer(GLenum mode);
MBC_API void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices);
MBC_API void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid *pixels);
MBC_API void glEdgeFlag(GLboolean flag);
MBC_API void glEdgeFlagPointer(GLsizei stride, const GLvoid *pointer);
MBC_API void glEdgeFlagv(const GLboolean *flag);
MBC_API void glEnable(GLenum cap);
MBC_API void glEnableClientState(GLenum array);
MBC_API void glEnd(void);
MBC_API void glEndList(void);
MBC_API void glEvalCoord1d(GLdouble u);
MBC_API void glEvalCoord1dv(const GLdouble *u);
MBC_API void glEvalCoord2d(GLdouble u, GLdouble v);
/* Despite the single name u, the pointer must lead to two values, u and then v. glEvalCoord2fv is
   declared the same way. */
MBC_API void glEvalCoord2dv(const GLdouble *u);
MBC_API void glEvalCoord1f(GLfloat u);
MBC_API void glEvalCoord1fv(const GLfloat *u);
MBC_API void glEvalCoord2f(GLfloat u, GLfloat v);
MBC_API void glEvalCoord2fv(const GLfloat *u);
MBC_API void glEvalMesh1(GLenum mode, GLint i1, GLint i2);
MBC_API void glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2);
MBC_API void glEvalPoint1(GLint i);
MBC_API void glEvalPoint2(GLint i, GLint j);
/* The size is counted in floats, not bytes, and glSelectBuffer likewise counts GLuint entries. */
MBC_API void glFeedbackBuffer(GLsizei size, GLenum type, GLfloat *buffer);
MBC_API void glFinish(void);
MBC_API void glFlush(void);
MBC_API void glFogf(GLenum pname, GLfloat param);
MBC_API void glFogfv(GLenum pname, const GLfloat *params);
MBC_API void glFogi(GLenum pname, GLint param);
MBC_API void glFogiv(GLenum pname, const GLint *params);
MBC_API void glFrontFace(GLenum mode);
/* The matrix is multiplied onto the current one, so load the identity first or repeated calls pile
   up. Both distances must be positive and different; a zNear of 0 has no valid matrix. */
MBC_API void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
/* The lists form one contiguous run and the first number is returned: 5 lists starting at 10 are
   10 to 14. In OpenGL 0 means that none were made. */
MBC_API GLuint glGenLists(GLsizei range);
MBC_API void glGenTextures(GLsizei n, GLuint *textures);
MBC_API void glGetBooleanv(GLenum pname, GLboolean *params);
MBC_API void glGetClipPlane(GLenum plane, GLdouble *equation);
MBC_API void glGetDoublev(GLenum pname, GLdouble *params);
/* Reading the error also resets it in OpenGL, so keep the result in a variable when it is both
   tested and printed. */
MBC_API GLenum glGetError(void);
MBC_API void glGetFloatv(GLenum pname, GLfloat *params);
MBC_API void glGetIntegerv(GLenum pname, GLint *params);
MBC_API void glGetLightfv(GLenum light, GLenum pname, GLfloat *params);
MBC_API void glGetLightiv(GLenum light, GLenum pname, GLint *params);
MBC_API void glGetMapdv(GLenum target, GLenum query, GLdouble *v);
MBC_API void glGetMapfv(GLenum target, GLenum query, GLfloat *v);
MBC_API void glGetMapiv(GLenum target, GLenum query, GLint *v);
MBC_API void glGetMaterialfv(GLenum face, GLenum pname, GLfloat *params);
MBC_API void glGetMaterialiv(GLenum face, GLenum pname, GLint *params);
MBC_API void glGetPixelMapfv(GLenum map, GLfloat *values);
MBC_API void glGetPixelMapuiv(GLenum map, GLuint *values);
MBC_API void glGetPixelMapusv(GLenum map, GLushort *values);
MBC_API void glGetPointerv(GLenum pname, GLvoid **params);
MBC_API void glGetPolygonStipple(GLubyte *mask);
/* The string belongs to the library and is not to be freed or written. Its elements are unsigned
   char, so passing it to a const char * parameter needs a cast in C++. */
MBC_API const GLubyte *glGetString(GLenum name);
MBC_API void glGetTexEnvfv(GLenum target, GLenum pname, GLfloat *params);
MBC_API void glGetTexEnviv(GLenum target, GLenum pname, GLint *params);
MBC_API void glGetTexGendv(GLenum coord, GLenum pname, GLdouble *params);
MBC_API void glGetTexGenfv(GLenum coord, GLenum pname, GLfloat *params);
MBC_API void glGetTexGeniv(GLenum coord, GLenum pname, GLint *params);
MBC_API void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid *pixels);
MBC_API void glGetTexLevelParameterfv(GLenum target, GLint level, GLenum pname, GLfloat *params);
MBC_API void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint *params);
MBC_API void glGetTexParameterfv(GLenum target, GLenum pname, GLfloat *params);
MBC_API void glGetTexParameteriv(GLenum target, GLenum pname, GLint *params);
MBC_API void glHint(GLenum target, GLenum mode);
MBC_API void glIndexMask(GLuint mask);
MBC_API void glIndexPointer(GLenum type, GLsizei stride, const GLvoid *pointer);
MBC_API void glIndexd(GLdouble c);
MBC_API void glIndexdv(const GLdouble *c);
MBC_API void glIndexf(GLfloat c);
MBC_API void glIndexfv(const GLfloat *c);
MBC_API void glIndexi(GLint c);
MBC_API void glIndexiv(const GLint *c);
MBC_API void glIndexs(GLshort c);
MBC_API void glIndexsv(const GLshort *c);
MBC_API void glIndexub(GLubyte c);
MBC_API void glIndexubv(const GLubyte *c);
MBC_API void glInitNames(void);
MBC_API void glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid *pointer);
MBC_API GLboolean glIsEnabled(GLenum cap);
MBC_API GLboolean glIsList(GLuint list);
MBC_API GLboolean glIsTexture(GLuint texture);
MBC_API void glLightModelf(GLenum pname, GLfloat param);
MBC_API void glLightModelfv(GLenum pname, const GLfloat *params);
MBC_API void glLightModeli(GLenum pname, GLint param);
MBC_API void glLightModeliv(GLenum pname, const GLint *params);
MBC_API void glLightf(GLenum light, GLenum pname, GLfloat param);
MBC_API void glLightfv(GLenum light, GLenum pname, const GLfloat *params);
MBC_API void glLighti(GLenum light, GLenum pname, GLint param);
MBC_API void glLightiv(GLenum light, GLenum pname, const GLint *params);
MBC_API void glLineStipple(GLint factor, GLushort pattern);
MBC_API void glLineWidth(GLfloat width);
MBC_API void glListBase(GLuint base);
MBC_API void glLoadIdentity(void);
/* Sixteen values, column by column. A C array written out row by row arrives transposed; the
   translation belongs in m[12], m[13] and m[14]. */
MBC_API void glLoadMatrixd(const GLdouble *m);
MBC_API void glLoadMatrixf(const GLfloat *m);
MBC_API void glLoadName(GLuint name);
MBC_API void glLogicOp(GLenum opcode);
/* The stride counts values, not bytes, unlike the strides of the array pointers. A cubic
   GL_MAP1_VERTEX_3 curve has order 4 and, when tightly packed, stride 3, so it reads 12 doubles. */
MBC_API void glMap1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order, const GLdouble *points);
MBC_API void glMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat *points);
/* Each direction has its own stride in values. For a tightly packed 4 x 4 patch of three-component
   points with u varying fastest, ustride is 3 and vstride is 4 x 3 = 12. */
MBC_API void glMap2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder, GLdouble v1, GLdouble v2,
                     GLint vstride, GLint vorder, const GLdouble *points);
MBC_API void glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2,
                     GLint vstride, GLint vorder, const GLfloat *points);
/* The first argument counts segments, not points: 10 segments from 0 to 1 have a step of 0.1 and
   11 grid points, numbered 0 to 10. */
MBC_API void glMapGrid1d(GLint un, GLdouble u1, GLdouble u2);
MBC_API void glMapGrid1f(GLint un, GLfloat u1, GLfloat u2);
MBC_API void glMapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2);
MBC_API void glMapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2);
MBC_API void glMaterialf(GLenum face, GLenum pname, GLfloat param);
MBC_API void glMaterialfv(GLenum face, GLenum pname, const GLfloat *params);
MBC_API void glMateriali(GLenum face, GLenum pname, GLint param);
MBC_API void glMaterialiv(GLenum face, GLenum pname, const GLint *params);
MBC_API void glMatrixMode(GLenum mode);
MBC_API void glMultMatrixd(const GLdouble *m);
MBC_API void glMultMatrixf(const GLfloat *m);
/* Recording lasts until glEndList, and OpenGL keeps a list's old contents until then. A second
   glNewList before the end is an error, so lists are not defined inside one another. */
MBC_API void glNewList(GLuint list, GLenum mode);
MBC_API void glNormal3b(GLbyte nx, GLbyte ny, GLbyte nz);
MBC_API void glNormal3bv(const GLbyte *v);
MBC_API void glNormal3d(GLdouble nx, GLdouble ny, GLdouble nz);
MBC_API void glNormal3dv(const GLdouble *v);
MBC_API void glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz);
MBC_API void glNormal3fv(const GLfloat *v);
MBC_API void glNormal3i(GLint nx, GLint ny, GLint nz);
MBC_API void glNormal3iv(const GLint *v);
MBC_API void glNormal3s(GLshort nx, GLshort ny, GLshort nz);
MBC_API void glNormal3sv(const GLshort *v);
MBC_API void glNormalPointer(GLenum type, GLsizei stride, const GLvoid *pointer);
MBC_API void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
MBC_API void glPassThrough(GLfloat token);
MBC_API void glPixelMapfv(GLenum map, GLsizei mapsize, const GLfloat *values);
MBC_API void glPixelMapuiv(GLenum map, GLsizei mapsize, const GLuint *values);
MBC_API void glPixelMapusv(GLenum map, GLsizei mapsize, const GLushort *values);
MBC_API void glPixelStoref(GLenum pname, GLfloat param);
MBC_API void glPixelStorei(GLenum pname, GLint param);
MBC_API void glPixelTransferf(GLenum pname, GLfloat param);
MBC_API void glPixelTransferi(GLenum pname, GLint param);
MBC_API void glPixelZoom(GLfloat xfactor, GLfloat yfactor);
MBC_API void glPointSize(GLfloat size);
MBC_API void glPolygonMode(GLenum face, GLenum mode);
MBC_API void glPolygonOffset(GLfloat factor, GLfloat units);
MBC_API void glPolygonStipple(const GLubyte *mask);
/* Pushes and pops must balance. The pop restores the groups named in the matching push, so state
   outside that mask keeps its new value. */
MBC_API void glPopAttrib(void);
MBC_API void glPopClientAttrib(void);
MBC_API void glPopMatrix(void);
MBC_API void glPopName(void);
MBC_API void glPrioritizeTextures(GLsizei n, const GLuint *textures, const GLclampf *priorities);
MBC_API void glPushAttrib(GLbitfield mask);
MBC_API void glPushClientAttrib(GLbitfield mask);
MBC_API void glPushMatrix(void);
MBC_API void glPushName(GLuint name);
MBC_API void glRasterPos2d(GLdouble x, GLdouble y);
MBC_API void glRasterPos2dv(const GLdouble *v);
MBC_API void glRasterPos2f(GLfloat x, GLfloat y);
MBC_API void glRasterPos2fv(const GLfloat *v);
MBC_API void glRasterPos2i(GLint x, GLint y);
MBC_API void glRasterPos2iv(const GLint *v);
MBC_API void glRasterPos2s(GLshort x, GLshort y);
MBC_API void glRasterPos2sv(const GLshort *v);
MBC_API void glRasterPos3d(GLdouble x, GLdouble y, GLdouble z);
MBC_API void glRasterPos3dv(const GLdouble *v);
MBC_API void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glRasterPos3fv(const GLfloat *v);
MBC_API void glRasterPos3i(GLint x, GLint y, GLint z);
MBC_API void glRasterPos3iv(const GLint *v);
MBC_API void glRasterPos3s(GLshort x, GLshort y, GLshort z);
MBC_API void glRasterPos3sv(const GLshort *v);
MBC_API void glRasterPos4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w);
MBC_API void glRasterPos4dv(const GLdouble *v);
MBC_API void glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
MBC_API void glRasterPos4fv(const GLfloat *v);
MBC_API void glRasterPos4i(GLint x, GLint y, GLint z, GLint w);
MBC_API void glRasterPos4iv(const GLint *v);
MBC_API void glRasterPos4s(GLshort x, GLshort y, GLshort z, GLshort w);
MBC_API void glRasterPos4sv(const GLshort *v);
MBC_API void glReadBuffer(GLenum mode);
/* No buffer length is passed, so the caller reckons it from the size, format, type and pack
   alignment. With alignment 4, 3 x 2 pixels of RGB bytes touch 12 + 9 = 21 bytes, not 18. */
MBC_API void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid *pixels);
MBC_API void glRectd(GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2);
MBC_API void glRectdv(const GLdouble *v1, const GLdouble *v2);
MBC_API void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);
MBC_API void glRectfv(const GLfloat *v1, const GLfloat *v2);
MBC_API void glRecti(GLint x1, GLint y1, GLint x2, GLint y2);
MBC_API void glRectiv(const GLint *v1, const GLint *v2);
MBC_API void glRects(GLshort x1, GLshort y1, GLshort x2, GLshort y2);
MBC_API void glRectsv(const GLshort *v1, const GLshort *v2);
MBC_API GLint glRenderMode(GLenum mode);
/* The angle is in degrees. Transforms multiply from the right, so the call nearest to the vertices
   takes effect on them first: translate followed by rotate turns an object about its own origin
   and then moves it. */
MBC_API void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z);
MBC_API void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
MBC_API void glScaled(GLdouble x, GLdouble y, GLdouble z);
MBC_API void glScalef(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
MBC_API void glSelectBuffer(GLsizei size, GLuint *buffer);
MBC_API void glShadeModel(GLenum mode);
/* The reference stands on the left of the comparison: GL_LESS passes when ref & mask is less than
   stored & mask. With mask 0x0F, a reference of 1 equals a stored 0x11, because the upper bits are
   removed from both. */
MBC_API void glStencilFunc(GLenum func, GLint ref, GLuint mask);
MBC_API void glStencilMask(GLuint mask);
MBC_API void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
/* Coordinates not given are filled in, t and r with 0 and q with 1, so the shorter variants also
   overwrite values left by an earlier four-component call. */
MBC_API void glTexCoord1d(GLdouble s);
MBC_API void glTexCoord1dv(const GLdouble *v);
MBC_API void glTexCoord1f(GLfloat s);
MBC_API void glTexCoord1fv(const GLfloat *v);
MBC_API void glTexCoord1i(GLint s);
MBC_API void glTexCoord1iv(const GLint *v);
MBC_API void glTexCoord1s(GLshort s);
MBC_API void glTexCoord1sv(const GLshort *v);
MBC_API void glTexCoord2d(GLdouble s, GLdouble t);
MBC_API void glTexCoord2dv(const GLdouble *v);
MBC_API void glTexCoord2f(GLfloat s, GLfloat t);
MBC_API void glTexCoord2fv(const GLfloat *v);
MBC_API void glTexCoord2i(GLint s, GLint t);
MBC_API void glTexCoord2iv(const GLint *v);
MBC_API void glTexCoord2s(GLshort s, GLshort t);
MBC_API void glTexCoord2sv(const GLshort *v);
MBC_API void glTexCoord3d(GLdouble s, GLdouble t, GLdouble r);
MBC_API void glTexCoord3dv(const GLdouble *v);
MBC_API void glTexCoord3f(GLfloat s, GLfloat t, GLfloat r);
MBC_API void glTexCoord3fv(const GLfloat *v);
MBC_API void glTexCoord3i(GLint s, GLint t, GLint r);
MBC_API void glTexCoord3iv(const GLint *v);
MBC_API void glTexCoord3s(GLshort s, GLshort t, GLshort r);
MBC_API void glTexCoord3sv(const GLshort *v);
MBC_API void glTexCoord4d(GLdouble s, GLdouble t, GLdouble r, GLdouble q);
MBC_API void glTexCoord4dv(const GLdouble *v);
MBC_API void glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q);
MBC_API void glTexCoord4fv(const GLfloat *v);
MBC_API void glTexCoord4i(GLint s, GLint t, GLint r, GLint q);
MBC_API void glTexCoord4iv(const GLint *v);
MBC_API void glTexCoord4s(GLshort s, GLshort t, GLshort r, GLshort q);
MBC_API void glTexCoord4sv(const GLshort *v);
MBC_API void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
MBC_API void glTexEnvf(GLenum target, GLenum pname, GLfloat param);
MBC_API void glTexEnvfv(GLenum target, GLenum pname, const GLfloat *params);
MBC_API void glTexEnvi(GLenum target, GLenum pname, GLint param);
MBC_API void glTexEnviv(GLenum target, GLenum pname, const GLint *params);
MBC_API void glTexGend(GLenum coord, GLenum pname, GLdouble param);
MBC_API void glTexGendv(GLenum coord, GLenum pname, const GLdouble *params);
MBC_API void glTexGenf(GLenum coord, GLenum pname, GLfloat param);
MBC_API void glTexGenfv(GLenum coord, GLenum pname, const GLfloat *params);
MBC_API void glTexGeni(GLenum coord, GLenum pname, GLint param);
MBC_API void glTexGeniv(GLenum coord, GLenum pname, const GLint *params);
/* The internal format is a GLint here but a GLenum in glCopyTexImage1D. OpenGL 1.1 also accepts
   the plain component counts 1 to 4 in this place, which is why it is not an enum. */
MBC_API void glTexImage1D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLint border, GLenum format,
                          GLenum type, const GLvoid *pixels);
MBC_API void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                          GLenum format, GLenum type, const GLvoid *pixels);
MBC_API void glTexParameterf(GLenum target, GLenum pname, GLfloat param);
MBC_API void glTexParameterfv(GLenum target, GLenum pname, const GLfloat *params);
MBC_API void glTexParameteri(GLenum target, GLenum pname, GLint param);
MBC_API void glTexParameteriv(GLenum target, GLenum pname, const GLint *params);
MBC_API void glTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLenum type,
                             const GLvoid *pixels);
MBC_API void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, const GLvoid *pixels);
MBC_API void glTranslated(GLdouble x, GLdouble y, GLdouble z);
MBC_API void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glVertex2d(GLdouble x, GLdouble y);
MBC_API void glVertex2dv(const GLdouble *v);
MBC_API void glVertex2f(GLfloat x, GLfloat y);
MBC_API void glVertex2fv(const GLfloat *v);
MBC_API void glVertex2i(GLint x, GLint y);
MBC_API void glVertex2iv(const GLint *v);
MBC_API void glVertex2s(GLshort x, GLshort y);
MBC_API void glVertex2sv(const GLshort *v);
MBC_API void glVertex3d(GLdouble x, GLdouble y, GLdouble z);
MBC_API void glVertex3dv(const GLdouble *v);
MBC_API void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glVertex3fv(const GLfloat *v);
MBC_API void glVertex3i(GLint x, GLint y, GLint z);
MBC_API void glVertex3iv(const GLint *v);
MBC_API void glVertex3s(GLshort x, GLshort y, GLshort z);
MBC_API void glVertex3sv(const GLshort *v);
MBC_API void glVertex4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w);
MBC_API void glVertex4dv(const GLdouble *v);
MBC_API void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
MBC_API void glVertex4fv(const GLfloat *v);
MBC_API void glVertex4i(GLint x, GLint y, GLint z, GLint w);
MBC_API void glVertex4iv(const GLint *v);
MBC_API void glVertex4s(GLshort x, GLshort y, GLshort z, GLshort w);
MBC_API void glVertex4sv(const GLshort *v);
MBC_API void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
MBC_API void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);

/* This library's own entry points */

/* Lifecycle: the context draws into the given frame buffer (a ZBuffer).
   glInit follows the library's own conventions, glInitOpenGL OpenGL 1.1's
   for the context's whole life (docs/conventions.md). */
MBC_API void glInit(void *zbuffer);
/* The parameter is a void pointer, so users of this header need no frame buffer type. The price is
   that the compiler accepts a pointer to anything; pass the ZBuffer itself, not the address of the
   pointer to it. */
MBC_API void glInitOpenGL(void *zbuffer);
MBC_API void glClose(void);

/* The function glViewport asks, for every new viewport, to make the frame
   buffer fit: it gets the extent the viewport needs (x + width, y + height),
   may resize the frame (ZB_resize) and returns 0; any other result ends the
   process.  NULL, the default of a new context, asks nothing. */
MBC_API void glSetResizeCallback(int (*callback)(int *width, int *height));

/* Blend equation and the specular switch */
MBC_API void glBlendEquation(GLenum mode);
MBC_API void glSetEnableSpecular(GLint enable);

/* Display lists and textures */
MBC_API void glDeleteList(GLuint list);
/* The image's address is the return value, and its width and height come back through xsize and
   ysize. The texture is named by a GLint here, while glGenTextures hands out GLuint, so strict
   compilers may ask for a conversion. */
MBC_API void *glGetTexturePixmap(GLint text, GLint level, GLint *xsize, GLint *ysize);

/* Buffer objects */
MBC_API void glGenBuffers(GLsizei n, GLuint *buffers);
MBC_API void glDeleteBuffers(GLsizei n, const GLuint *buffers);
MBC_API GLboolean glIsBuffer(GLuint buffer);
MBC_API void glBindBuffer(GLenum target, GLuint buffer);
/* The size is a signed 32-bit count of bytes, not of elements: 100 vertices of three floats are
   1200. Usual OpenGL headers use a pointer-sized type here, so larger lengths would be cut down on
   the way in. */
MBC_API void glBufferData(GLenum target, GLsizei size, const void *data, GLenum usage);
MBC_API void *glMapBuffer(GLenum target, GLenum access);
/* The order is type, size, stride, where glVertexPointer has size, type, stride. All of these are
   integers to the compiler, so a call adapted from the other function with its arguments unswapped
   still compiles. */
MBC_API void glBindBufferAsArray(GLenum target, GLuint buffer, GLenum type, GLint size, GLint stride);

/* Bitmap text and pixel plotting */
MBC_API void glTextSize(GLint mode);
MBC_API void glPlotPixel(GLint x, GLint y, GLuint pix);
/* Text comes first and the colour last, after the position. The characters are unsigned, so a
   string literal needs a cast in C++. The scale is not an argument; it is set separately with
   glTextSize. */
MBC_API void glDrawText(const GLubyte *text, GLint x, GLint y, GLuint pix);

/* Diagnostics switch */
MBC_API void glDebug(GLint mode);

/* Post-processing: the callback returns the new pixel for (x, y). */
typedef GLuint (*GLPostProcessFunc)(GLint x, GLint y, GLuint pixel, GLuint depth);
/* The callback gets the position, colour and depth of a pixel but no user pointer, so any further
   data it needs has to live in static or global variables. */
MBC_API void glPostProcess(GLPostProcessFunc callback);

/* Pixel storage, depth function, scissor, bitmaps, attribute stacks, element arrays */
#define GL_LUMINANCE 0x1909
/* These names are already defined above. C and C++ accept a repeated definition as long as both
   spell the same tokens, so a value changed in one place must be changed in the other as well. */
#define GL_LUMINANCE_ALPHA 0x190A
#define GL_RGB8 0x8051
#define GL_RGBA8 0x8058
#define GL_NEVER 0x0200
#define GL_EQUAL 0x0202
#define GL_LEQUAL 0x0203
#define GL_GREATER 0x0204
#define GL_NOTEQUAL 0x0205
#define GL_GEQUAL 0x0206
#define GL_DEPTH_FUNC 0x0B74
#define GL_SCISSOR_BOX 0x0C10
#define GL_BITMAP 0x1A00
#define GL_CURRENT_BIT 0x00000001
#define GL_POINT_BIT 0x00000002
#define GL_LINE_BIT 0x00000004
#define GL_POLYGON_BIT 0x00000008
#define GL_POLYGON_STIPPLE_BIT 0x00000010
#define GL_PIXEL_MODE_BIT 0x00000020
#define GL_LIGHTING_BIT 0x00000040
#define GL_FOG_BIT 0x00000080
#define GL_VIEWPORT_BIT 0x00000800
#define GL_TRANSFORM_BIT 0x00001000
#define GL_ENABLE_BIT 0x00002000
#define GL_HINT_BIT 0x00008000
#define GL_EVAL_BIT 0x00010000
#define GL_LIST_BIT 0x00020000
#define GL_TEXTURE_BIT 0x00040000
#define GL_SCISSOR_BIT 0x00080000
#define GL_ALL_ATTRIB_BITS 0x000FFFFF
#define GL_CLIENT_PIXEL_STORE_BIT 0x00000001
#define GL_CLIENT_VERTEX_ARRAY_BIT 0x00000002
#define GL_CLIENT_ALL_ATTRIB_BITS 0xFFFFFFFF
#define GL_ATTRIB_STACK_DEPTH 0x0BB0
#define GL_CLIENT_ATTRIB_STACK_DEPTH 0x0BB1
#define GL_EDGE_FLAG_ARRAY_STRIDE 0x808C
#define GL_V2F 0x2A20
#define GL_V3F 0x2A21
#define GL_C4UB_V2F 0x2A22
#define GL_C4UB_V3F 0x2A23
#define GL_C3F_V3F 0x2A24
#define GL_N3F_V3F 0x2A25
#define GL_C4F_N3F_V3F 0x2A26
#define GL_T2F_V3F 0x2A27
#define GL_T4F_V4F 0x2A28
#define GL_T2F_C4UB_V3F 0x2A29
#define GL_T2F_C3F_V3F 0x2A2A
#define GL_T2F_N3F_V3F 0x2A2B
#define GL_T2F_C4F_N3F_V3F 0x2A2C
#define GL_T4F_C4F_N3F_V4F 0x2A2D
/* Repeating a function declaration is legal while both agree in every type. A signature change has
   to be made here and in the alphabetical list, or the header stops compiling because C linkage
   permits no overloads. */
MBC_API void glDepthFunc(GLenum func);
MBC_API void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
MBC_API void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                      const GLubyte *bitmap);
MBC_API void glPushAttrib(GLbitfield mask);
MBC_API void glPopAttrib(void);
MBC_API void glPushClientAttrib(GLbitfield mask);
MBC_API void glPopClientAttrib(void);
MBC_API void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices);
MBC_API void glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid *pointer);
MBC_API void glEdgeFlagPointer(GLsizei stride, const GLvoid *pointer);
MBC_API void glPixelStorei(GLenum pname, GLint param);
MBC_API void glPixelStoref(GLenum pname, GLfloat param);

/* New entry points belong above this line so that they keep C linkage. */
MBC_END_C

#endif
