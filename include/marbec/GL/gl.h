/*
 * Marbec: the GL-style interface.
 *
 * Types, constants and entry points of the fixed-function subset that Marbec
 * renders, plus its own extensions (bitmap text, pixel plotting, buffer objects
 * bound as arrays, texture pixel access, the specular switch).  Everything is
 * declared with C linkage; the header compiles as C99 and as C++.
 */
#ifndef MARBEC_GL_GL_H
#define MARBEC_GL_GL_H

#include <marbec/export.h>

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

/* Booleans and errors */
#define GL_FALSE 0
#define GL_TRUE 1
#define GL_NO_ERROR 0
#define GL_NONE 0

/* Primitives */
#define GL_POINTS 0x0000
#define GL_LINES 0x0001
#define GL_LINE_LOOP 0x0002
#define GL_LINE_STRIP 0x0003
#define GL_TRIANGLES 0x0004
#define GL_TRIANGLE_STRIP 0x0005
#define GL_TRIANGLE_FAN 0x0006
#define GL_QUADS 0x0007
#define GL_QUAD_STRIP 0x0008
#define GL_POLYGON 0x0009

/* Matrix modes */
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_TEXTURE 0x1702

/* Faces, winding, polygon modes, shading */
#define GL_FRONT 0x0404
#define GL_BACK 0x0405
#define GL_FRONT_AND_BACK 0x0408
#define GL_CW 0x0900
#define GL_CCW 0x0901
#define GL_POINT 0x1B00
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#define GL_FLAT 0x1D00
#define GL_SMOOTH 0x1D01

/* Capabilities */
#define GL_POLYGON_STIPPLE 0x0B42
#define GL_CULL_FACE 0x0B44
#define GL_LIGHTING 0x0B50
#define GL_COLOR_MATERIAL 0x0B57
#define GL_DEPTH_TEST 0x0B71
#define GL_NORMALIZE 0x0BA1
#define GL_BLEND 0x0BE2
#define GL_TEXTURE_1D 0x0DE0
#define GL_TEXTURE_2D 0x0DE1
#define GL_POLYGON_OFFSET_UNITS 0x2A00
#define GL_POLYGON_OFFSET_POINT 0x2A01
#define GL_POLYGON_OFFSET_LINE 0x2A02
#define GL_POLYGON_OFFSET_FILL 0x8037
#define GL_POLYGON_OFFSET_FACTOR 0x8038

/* Lights */
#define GL_LIGHT0 0x4000
#define GL_LIGHT1 0x4001
#define GL_LIGHT2 0x4002
#define GL_LIGHT3 0x4003
#define GL_LIGHT4 0x4004
#define GL_LIGHT5 0x4005
#define GL_LIGHT6 0x4006
#define GL_LIGHT7 0x4007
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
#define GL_POSITION 0x1203
#define GL_SPOT_DIRECTION 0x1204
#define GL_SPOT_EXPONENT 0x1205
#define GL_SPOT_CUTOFF 0x1206
#define GL_CONSTANT_ATTENUATION 0x1207
#define GL_LINEAR_ATTENUATION 0x1208
#define GL_QUADRATIC_ATTENUATION 0x1209
#define GL_EMISSION 0x1600
#define GL_SHININESS 0x1601
#define GL_AMBIENT_AND_DIFFUSE 0x1602
#define GL_LIGHT_MODEL_LOCAL_VIEWER 0x0B51
#define GL_LIGHT_MODEL_TWO_SIDE 0x0B52
#define GL_LIGHT_MODEL_AMBIENT 0x0B53

/* Clear masks */
#define GL_DEPTH_BUFFER_BIT 0x0100
#define GL_ACCUM_BUFFER_BIT 0x0200
#define GL_STENCIL_BUFFER_BIT 0x0400
#define GL_COLOR_BUFFER_BIT 0x4000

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
#define GL_DOUBLE 0x140A
#define GL_UNSIGNED_INT_8_8_8_8 0x140B

/* Pixel formats */
#define GL_RGB 0x1907
#define GL_RGBA 0x1908

/* Client arrays and buffer objects */
#define GL_VERTEX_ARRAY 0x8074
#define GL_NORMAL_ARRAY 0x8075
#define GL_COLOR_ARRAY 0x8076
#define GL_INDEX_ARRAY 0x8077
#define GL_TEXTURE_COORD_ARRAY 0x8078
#define GL_EDGE_FLAG_ARRAY 0x8079
#define GL_VERTEX_ARRAY_SIZE 0x807A
#define GL_VERTEX_ARRAY_TYPE 0x807B
#define GL_VERTEX_ARRAY_STRIDE 0x807C
#define GL_NORMAL_ARRAY_TYPE 0x807E
#define GL_NORMAL_ARRAY_STRIDE 0x807F
#define GL_COLOR_ARRAY_SIZE 0x8081
#define GL_COLOR_ARRAY_TYPE 0x8082
#define GL_COLOR_ARRAY_STRIDE 0x8083
#define GL_TEXTURE_COORD_ARRAY_SIZE 0x8088
#define GL_TEXTURE_COORD_ARRAY_TYPE 0x8089
#define GL_TEXTURE_COORD_ARRAY_STRIDE 0x808A
#define GL_ARRAY_BUFFER 0x8892
#define GL_ELEMENT_ARRAY_BUFFER 0x8893
#define GL_READ_ONLY 0x88B8
#define GL_WRITE_ONLY 0x88B9
#define GL_READ_WRITE 0x88BA
#define GL_STREAM_DRAW 0x88E0
#define GL_STATIC_DRAW 0x88E4
#define GL_DYNAMIC_DRAW 0x88E8

/* Blending */
#define GL_ZERO 0x0000
#define GL_ONE 0x0001
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307
#define GL_FUNC_ADD 0x8006
#define GL_BLEND_EQUATION 0x8009
#define GL_FUNC_SUBTRACT 0x800A
#define GL_FUNC_REVERSE_SUBTRACT 0x800B

/* Strings; GL_LICENSE is this library's own */
#define GL_VENDOR 0x1F00
#define GL_RENDERER 0x1F01
#define GL_VERSION 0x1F02
#define GL_EXTENSIONS 0x1F03
#define GL_LICENSE 0x1F04

/* Render modes, feedback */
#define GL_RENDER 0x1C00
#define GL_FEEDBACK 0x1C01
#define GL_SELECT 0x1C02
#define GL_POLYGON_TOKEN 0x0703

/* Texture environment and parameters (accepted, not used) */
#define GL_TEXTURE_ENV_MODE 0x2200
#define GL_TEXTURE_ENV 0x2300
#define GL_MODULATE 0x2100
#define GL_DECAL 0x2101
#define GL_REPLACE 0x1E01
#define GL_NEAREST 0x2600
#define GL_LINEAR 0x2601
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803
#define GL_CLAMP 0x2900
#define GL_REPEAT 0x2901

/* Hints */
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_POINT_SMOOTH_HINT 0x0C51
#define GL_LINE_SMOOTH_HINT 0x0C52
#define GL_POLYGON_SMOOTH_HINT 0x0C53
#define GL_FOG_HINT 0x0C54
#define GL_DONT_CARE 0x1100
#define GL_FASTEST 0x1101
#define GL_NICEST 0x1102

/* Comparison functions, fog and stencil values reported by queries */
#define GL_LESS 0x0201
#define GL_ALWAYS 0x0207
#define GL_EXP 0x0800
#define GL_KEEP 0x1E00

/* Query names */
#define GL_CURRENT_COLOR 0x0B00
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
#define GL_EDGE_FLAG 0x0B43
#define GL_CULL_FACE_MODE 0x0B45
#define GL_FRONT_FACE 0x0B46
#define GL_SHADE_MODEL 0x0B54
#define GL_COLOR_MATERIAL_FACE 0x0B55
#define GL_COLOR_MATERIAL_PARAMETER 0x0B56
#define GL_FOG 0x0B60
#define GL_FOG_INDEX 0x0B61
#define GL_FOG_DENSITY 0x0B62
#define GL_FOG_START 0x0B63
#define GL_FOG_END 0x0B64
#define GL_FOG_MODE 0x0B65
#define GL_FOG_COLOR 0x0B66
#define GL_DEPTH_RANGE 0x0B70
#define GL_DEPTH_WRITEMASK 0x0B72
#define GL_DEPTH_CLEAR_VALUE 0x0B73
#define GL_DEPTH_FUNC 0x0B74
#define GL_STENCIL_TEST 0x0B90
#define GL_STENCIL_CLEAR_VALUE 0x0B91
#define GL_STENCIL_FUNC 0x0B92
#define GL_STENCIL_VALUE_MASK 0x0B93
#define GL_STENCIL_FAIL 0x0B94
#define GL_STENCIL_PASS_DEPTH_FAIL 0x0B95
#define GL_STENCIL_PASS_DEPTH_PASS 0x0B96
#define GL_MATRIX_MODE 0x0BA0
#define GL_VIEWPORT 0x0BA2
#define GL_MODELVIEW_STACK_DEPTH 0x0BA3
#define GL_PROJECTION_STACK_DEPTH 0x0BA4
#define GL_TEXTURE_STACK_DEPTH 0x0BA5
#define GL_MODELVIEW_MATRIX 0x0BA6
#define GL_PROJECTION_MATRIX 0x0BA7
#define GL_TEXTURE_MATRIX 0x0BA8
#define GL_DITHER 0x0BD0
#define GL_BLEND_DST 0x0BE0
#define GL_BLEND_SRC 0x0BE1
#define GL_AUX_BUFFERS 0x0C00
#define GL_DRAW_BUFFER 0x0C01
#define GL_READ_BUFFER 0x0C02
#define GL_SCISSOR_TEST 0x0C11
#define GL_INDEX_CLEAR_VALUE 0x0C20
#define GL_INDEX_WRITEMASK 0x0C21
#define GL_INDEX_MODE 0x0C30
#define GL_RGBA_MODE 0x0C31
#define GL_DOUBLEBUFFER 0x0C32
#define GL_STEREO 0x0C33
#define GL_RENDER_MODE 0x0C40
#define GL_TEXTURE_GEN_S 0x0C60
#define GL_TEXTURE_GEN_T 0x0C61
#define GL_TEXTURE_GEN_R 0x0C62
#define GL_TEXTURE_GEN_Q 0x0C63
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
#define GL_CLIP_PLANE0 0x3000
#define GL_CLIP_PLANE1 0x3001
#define GL_CLIP_PLANE2 0x3002
#define GL_CLIP_PLANE3 0x3003
#define GL_CLIP_PLANE4 0x3004
#define GL_CLIP_PLANE5 0x3005

/* Own query names */
#define GL_MAX_BUFFERS 0xF002
#define GL_MAX_DISPLAY_LISTS 0xF006
#define GL_SPECULAR_ENABLED 0xF008

/* Bitmap text sizes: the side of the block one font pixel becomes */
#define GL_TEXT_SIZE8x8 1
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

MBC_BEGIN_C

/* Lifecycle */
MBC_API void glInit(void *zbuffer);
MBC_API void glClose(void);

/* Current attributes and primitives */
MBC_API void glBegin(GLenum mode);
MBC_API void glEnd(void);
MBC_API void glVertex2f(GLfloat x, GLfloat y);
MBC_API void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glVertex3fv(const GLfloat *v);
MBC_API void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
MBC_API void glColor3f(GLfloat r, GLfloat g, GLfloat b);
MBC_API void glColor3fv(const GLfloat *v);
MBC_API void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
MBC_API void glColor4fv(const GLfloat *v);
MBC_API void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glNormal3fv(const GLfloat *v);
MBC_API void glTexCoord2f(GLfloat s, GLfloat t);
MBC_API void glTexCoord2fv(const GLfloat *v);
MBC_API void glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q);
MBC_API void glEdgeFlag(GLint flag);
MBC_API void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);

/* Switches and modes */
MBC_API void glEnable(GLenum cap);
MBC_API void glDisable(GLenum cap);
MBC_API void glShadeModel(GLenum mode);
MBC_API void glCullFace(GLenum mode);
MBC_API void glFrontFace(GLenum mode);
MBC_API void glPolygonMode(GLenum face, GLenum mode);
MBC_API void glPolygonOffset(GLfloat factor, GLfloat units);
MBC_API void glBlendFunc(GLenum sfactor, GLenum dfactor);
MBC_API void glBlendEquation(GLenum mode);
MBC_API void glPointSize(GLfloat size);
MBC_API void glDepthMask(GLint flag);
MBC_API void glDrawBuffer(GLenum mode);
MBC_API void glReadBuffer(GLenum mode);
MBC_API void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
MBC_API GLenum glGetError(void);

/* Matrices */
MBC_API void glMatrixMode(GLenum mode);
MBC_API void glLoadMatrixf(const GLfloat *m);
MBC_API void glLoadIdentity(void);
MBC_API void glMultMatrixf(const GLfloat *m);
MBC_API void glPushMatrix(void);
MBC_API void glPopMatrix(void);
MBC_API void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
MBC_API void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glScalef(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val,
                       GLdouble far_val);

/* Lighting and materials */
MBC_API void glMaterialfv(GLenum face, GLenum pname, const GLfloat *v);
MBC_API void glMaterialf(GLenum face, GLenum pname, GLfloat v);
MBC_API void glColorMaterial(GLenum face, GLenum mode);
MBC_API void glLightfv(GLenum light, GLenum pname, const GLfloat *v);
MBC_API void glLightf(GLenum light, GLenum pname, GLfloat v);
MBC_API void glLightModelfv(GLenum pname, const GLfloat *param);
MBC_API void glLightModeli(GLenum pname, GLint param);
MBC_API void glSetEnableSpecular(GLint enable);

/* Clearing */
MBC_API void glClear(GLbitfield mask);
MBC_API void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
MBC_API void glClearDepth(GLdouble depth);

/* Selection and feedback: present, without effect */
MBC_API GLint glRenderMode(GLenum mode);
MBC_API void glSelectBuffer(GLsizei size, GLuint *buf);
MBC_API void glFeedbackBuffer(GLsizei size, GLenum type, GLfloat *buf);
MBC_API void glPassThrough(GLfloat token);
MBC_API void glInitNames(void);
MBC_API void glPushName(GLuint name);
MBC_API void glPopName(void);
MBC_API void glLoadName(GLuint name);

/* Other entry points without effect */
MBC_API void glPolygonStipple(void *mask);
MBC_API void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void *data);
MBC_API void glFinish(void);
MBC_API void glFlush(void);
MBC_API void glHint(GLenum target, GLenum mode);
MBC_API void glTexEnvi(GLenum target, GLenum pname, GLint param);
MBC_API void glTexParameteri(GLenum target, GLenum pname, GLint param);

/* Texture objects and images */
MBC_API void glGenTextures(GLsizei n, GLuint *textures);
MBC_API void glDeleteTextures(GLsizei n, const GLuint *textures);
MBC_API void glBindTexture(GLenum target, GLuint texture);
MBC_API GLboolean glIsTexture(GLuint texture);
MBC_API GLboolean glAreTexturesResident(GLsizei n, const GLuint *textures, GLboolean *residences);
MBC_API void *glGetTexturePixmap(GLint text, GLint level, GLint *xsize, GLint *ysize);
MBC_API void glTexImage2D(GLenum target, GLint level, GLint components, GLsizei width, GLsizei height, GLint border,
                          GLenum format, GLenum type, const void *pixels);
MBC_API void glTexImage1D(GLenum target, GLint level, GLint components, GLsizei width, GLint border, GLenum format,
                          GLenum type, const void *pixels);
MBC_API void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                              GLsizei height, GLint border);

/* Display lists */
MBC_API void glNewList(GLuint list, GLenum mode);
MBC_API void glEndList(void);
MBC_API void glCallList(GLuint list);
MBC_API void glCallLists(GLsizei n, GLenum type, const GLuint *lists);
MBC_API void glListBase(GLint base);
MBC_API GLuint glGenLists(GLsizei range);
MBC_API void glDeleteLists(GLuint list, GLuint range);
MBC_API void glDeleteList(GLuint list);
MBC_API GLint glIsList(GLuint list);

/* Client arrays */
MBC_API void glEnableClientState(GLenum array);
MBC_API void glDisableClientState(GLenum array);
MBC_API void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void *pointer);
MBC_API void glColorPointer(GLint size, GLenum type, GLsizei stride, const void *pointer);
MBC_API void glNormalPointer(GLenum type, GLsizei stride, const void *pointer);
MBC_API void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void *pointer);
MBC_API void glArrayElement(GLint i);
MBC_API void glDrawArrays(GLenum mode, GLint first, GLsizei count);

/* Buffer objects */
MBC_API void glGenBuffers(GLsizei n, GLuint *buffers);
MBC_API void glDeleteBuffers(GLsizei n, const GLuint *buffers);
MBC_API GLboolean glIsBuffer(GLuint buffer);
MBC_API void glBindBuffer(GLenum target, GLuint buffer);
MBC_API void glBufferData(GLenum target, GLsizei size, const void *data, GLenum usage);
MBC_API void *glMapBuffer(GLenum target, GLenum access);
MBC_API void glBindBufferAsArray(GLenum target, GLuint buffer, GLenum type, GLint size, GLint stride);

/* Raster position and pixel rectangles */
MBC_API void glRasterPos2f(GLfloat x, GLfloat y);
MBC_API void glRasterPos2fv(const GLfloat *v);
MBC_API void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z);
MBC_API void glRasterPos3fv(const GLfloat *v);
MBC_API void glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
MBC_API void glRasterPos4fv(const GLfloat *v);
MBC_API void glPixelZoom(GLfloat x, GLfloat y);
MBC_API void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void *data);

/* Bitmap text and pixel plotting */
MBC_API void glTextSize(GLint mode);
MBC_API void glPlotPixel(GLint x, GLint y, GLuint pix);
MBC_API void glDrawText(const GLubyte *text, GLint x, GLint y, GLuint pix);

/* Queries */
MBC_API const GLubyte *glGetString(GLenum name);
MBC_API void glGetIntegerv(GLenum pname, GLint *params);
MBC_API void glGetFloatv(GLenum pname, GLfloat *v);

/* Diagnostics switch */
MBC_API void glDebug(GLint mode);

/* Post-processing: the callback returns the new pixel for (x, y). */
typedef GLuint (*GLPostProcessFunc)(GLint x, GLint y, GLuint pixel, GLuint depth);
MBC_API void glPostProcess(GLPostProcessFunc callback);

/* Pixel storage, depth function, scissor, bitmaps, attribute stacks, element arrays */
#define GL_LUMINANCE 0x1909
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

MBC_END_C

#endif
