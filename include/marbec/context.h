/*
 * Marbec: the records of the rendering context.
 *
 * The library holds exactly one context, the exported global gl_ctx.  Field
 * order is part of the interface: applications may read the context and set
 * gl_resize_viewport directly.
 */
#ifndef MARBEC_CONTEXT_H
#define MARBEC_CONTEXT_H

#include <marbec/export.h>
#include <marbec/opcodes.h>
#include <marbec/zbuffer.h>
#include <marbec/zmath.h>
#include <stdint.h>

/* One word of a command record. */
typedef union {
  int32_t op;
  float f;
  int32_t i;
  uint32_t ui;
  void *p;
} GLParam;

typedef void (*GLOpFunc)(GLParam *p);

#define MAX_LIGHTS 16
#define MAX_DISPLAY_LISTS 16384
#define MAX_BUFFERS 2048
#define TEXTURE_HASH_TABLE_SIZE 256
#define TEXTURE_SIZE 256
#define OP_BUFFER_MAX_SIZE 4096
#define MAX_MODELVIEW_STACK_DEPTH 32
#define MAX_PROJECTION_STACK_DEPTH 8
#define MAX_TEXTURE_STACK_DEPTH 8
#define MAX_ATTRIB_STACK_DEPTH 16
#define MAX_CLIENT_ATTRIB_STACK_DEPTH 16

/* Client-state bits */
#define MBC_VERTEX_ARRAY_BIT 1
#define MBC_COLOR_ARRAY_BIT 2
#define MBC_NORMAL_ARRAY_BIT 4
#define MBC_TEXCOORD_ARRAY_BIT 8
#define MBC_EDGE_FLAG_ARRAY_BIT 16

/* Polygon-offset bits */
#define MBC_OFFSET_FILL 1
#define MBC_OFFSET_LINE 2
#define MBC_OFFSET_POINT 4

typedef struct GLLight {
  V4 ambient;
  V4 diffuse;
  V4 specular;
  V4 position;
  V3 spot_direction;
  V3 norm_spot_direction;
  V3 norm_position;
  float spot_exponent;
  float spot_cutoff;
  float attenuation[3];
  float cos_spot_cutoff;
  struct GLLight *next;
  struct GLLight *prev;
  unsigned char enabled;
} GLLight;

typedef struct {
  V4 emission;
  V4 ambient;
  V4 diffuse;
  V4 specular;
  float shininess;
  int shininess_i;
  int do_specular;
} GLMaterial;

typedef struct {
  V3 scale;
  V3 trans;
  int xmin, ymin, xsize, ysize;
} GLViewport;

typedef struct GLVertex {
  V3 normal;
  V4 coord;
  V4 tex_coord;
  V4 color;
  V4 ec;
  V4 pc;
  ZBufferPoint zp;
  int clip_code;
  int edge_flag;
} GLVertex;

typedef struct {
  uint32_t pixmap[TEXTURE_SIZE * TEXTURE_SIZE];
  int xsize, ysize;
} GLTextureImage;

typedef struct GLTexture {
  GLTextureImage images[1];
  struct GLTexture *next;
  struct GLTexture *prev;
  int handle;
} GLTexture;

typedef struct GLParamBuffer {
  GLParam ops[OP_BUFFER_MAX_SIZE];
  struct GLParamBuffer *next;
} GLParamBuffer;

typedef struct {
  GLParamBuffer *first_op_buffer;
} GLList;

typedef struct {
  void *data;
  uint32_t size;
} GLBuffer;

typedef struct {
  GLList **lists;
  GLTexture **texture_hash_table;
  GLBuffer **buffers;
} GLSharedState;

typedef void (*GLTriangleFunc)(GLVertex *p0, GLVertex *p1, GLVertex *p2);
typedef int (*GLResizeViewportFunc)(int *xsize, int *ysize);

typedef struct {
  GLLight lights[MAX_LIGHTS];
  GLViewport viewport;
  GLMaterial materials[2];
  GLVertex vertex[4];
  M4 matrix_model_view_inv;
  M4 matrix_model_projection;
  V4 ambient_light_model;
  V4 clear_color;
  V4 current_color;
  V4 current_normal;
  V4 current_tex_coord;
  V4 rasterpos;
  GLSharedState shared_state;
  ZBuffer *zb;
  GLLight *first_light;
  GLTexture *current_texture;
  GLParamBuffer *current_op_buffer;
  M4 *matrix_stack[3];
  M4 *matrix_stack_ptr[3];
  GLTriangleFunc draw_triangle_front;
  GLTriangleFunc draw_triangle_back;
  GLResizeViewportFunc gl_resize_viewport;
  float *texcoord_array;
  float *vertex_array;
  float *normal_array;
  float *color_array;
  int local_light_model;
  int lighting_enabled;
  int light_model_two_side;
  int color_material_enabled;
  int current_color_material_mode;
  int current_color_material_type;
  int texture_2d_enabled;
  int current_op_buffer_index;
  int exec_flag;
  int compile_flag;
  int print_flag;
  unsigned int listbase;
  int matrix_mode;
  int matrix_stack_depth_max[3];
  int matrix_model_projection_updated;
  int matrix_model_projection_no_w_transform;
  int apply_texture_matrix;
  int polygon_mode_back;
  int polygon_mode_front;
  int current_front_face;
  int current_shade_model;
  int current_cull_face;
  int cull_face_enabled;
  int normalize_enabled;
  int drawbuffer;
  int readbuffer;
  float clear_depth;
  int current_edge_flag;
  int in_begin;
  int begin_type;
  int vertex_n;
  int vertex_cnt;
  int vertex_array_size;
  int vertex_array_stride;
  int normal_array_stride;
  int color_array_size;
  int color_array_stride;
  int texcoord_array_size;
  int texcoord_array_stride;
  int client_states;
  float offset_factor;
  float offset_units;
  int offset_states;
  int zEnableSpecular;
  int rasterpos_zz;
  float pzoomx;
  float pzoomy;
  GLVertex rastervertex;
  int textsize; /* one of GL_TEXT_SIZE8x8 ... GL_TEXT_SIZE128x128, stored unchecked */
  int boundarraybuffer;
  int boundvertexbuffer;
  int boundnormalbuffer;
  int boundcolorbuffer;
  int boundtexcoordbuffer;
  unsigned char rasterposvalid;
  /* Appended after the original fields so that their offsets stay. */
  int unpack_alignment;   /* row alignment of caller images and bitmaps: 1, 2, 4 or 8 */
  int unpack_row_length;  /* pixels per source row; 0: the image's own width */
  int unpack_skip_rows;   /* source rows skipped before the image */
  int unpack_skip_pixels; /* source pixels skipped at the start of each row */
  int unpack_lsb_first;   /* bitmaps: bit 0 of a byte is its leftmost pixel */
  int depth_func;         /* glDepthFunc's function, drawn with the one depth rule (see fragments.cpp) */
  int scissor_test;       /* GL_SCISSOR_TEST */
  int scissor_box[4];     /* x, y (rows from the top, as the viewport's), width, height */
  int attrib_stack_depth; /* entries on the glPushAttrib stack (attrib.cpp) */
  int client_attrib_stack_depth; /* entries on the glPushClientAttrib stack */
  const unsigned char *edge_flag_array; /* glEdgeFlagPointer: one byte per element, non-zero for an edge */
  int edge_flag_array_stride;           /* bytes from one element's start to the next; 0: packed */
} GLContext;

MBC_BEGIN_C

MBC_API extern GLContext gl_ctx;

MBC_API extern const char *const extensions_string;
MBC_API extern const char *const version_string;
MBC_API extern const char *const renderer_string;
MBC_API extern const char *const vendor_string;
MBC_API extern const char *const license_string;

/* Handlers and record lengths, indexed by opcode. */
MBC_API extern const GLOpFunc op_table_func[MBC_OP_COUNT];
MBC_API extern const int op_table_size[MBC_OP_COUNT];

MBC_END_C

#endif
