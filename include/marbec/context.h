/*
 * Marbec: the records of the rendering context.
 *
 * The library holds exactly one context, the exported global gl_ctx.  Field
 * order is part of the interface: applications may read the context and set
 * gl_resize_viewport directly (glSetResizeCallback sets it too).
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

/* One light.  Positions and directions are in eye coordinates, transformed
 * by the model-view matrix current at the glLight call. */
typedef struct GLLight {
  V4 ambient; /* colours: natively clamped to 0..1 by glLight, as given under OpenGL's conventions */
  V4 diffuse;
  V4 specular;
  V4 position;            /* w = 0: a direction (light at infinity) */
  V3 spot_direction;      /* as given, in eye coordinates */
  V3 norm_spot_direction; /* the same, normalised */
  V3 norm_position;       /* position.xyz normalised; used when w = 0 */
  float spot_exponent;
  float spot_cutoff;     /* degrees; 180 turns the spot off */
  float attenuation[3];  /* constant, linear, quadratic; only the constant one acts */
  float cos_spot_cutoff; /* cosine of spot_cutoff, set with it */
  struct GLLight *next;  /* the list of enabled lights, from GLContext.first_light */
  struct GLLight *prev;
  unsigned char enabled; /* 1 while on the enabled list */
} GLLight;

/* One material (front or back); colours natively clamped to 0..1 by glMaterial and colour material. */
typedef struct {
  V4 emission;
  V4 ambient;
  V4 diffuse;
  V4 specular;
  float shininess;
  int shininess_i; /* set to 0 by glInit; kept for the structure's layout, nothing reads it */
  int do_specular; /* likewise */
} GLMaterial;

/* The viewport: its rectangle in frame pixels (y counts from the top row)
 * and the window transform derived from it by gl_set_viewport_transform. */
typedef struct {
  V3 scale; /* normalised device coordinates to window: x, y (negative) and depth */
  V3 trans;
  int xmin, ymin, xsize, ysize;
} GLViewport;

/* A vertex on its way through the pipeline. */
typedef struct GLVertex {
  V3 normal;       /* eye-space normal (lit vertices only), normalised under GL_NORMALIZE */
  V4 coord;        /* object coordinates as given */
  V4 tex_coord;    /* after the texture matrix */
  V4 color;        /* lit or current colour, components 0..1 once lit */
  V4 ec;           /* eye coordinates (lit vertices only) */
  V4 pc;           /* clip coordinates */
  ZBufferPoint zp; /* window point in the rasterizer's fixed-point formats */
  int clip_code;   /* clip bits against the planes in use; 0 inside */
  int edge_flag;   /* 1: the edge starting here is drawn in outline modes */
  /* Appended after the original fields so that their offsets stay. */
  V4 back_color; /* the back face's lit colour: OpenGL's two-sided lighting only */
  /* Written by the filler of a triangle that takes the fragment operations
   * (src/raster/fragment.h), in 8.16 rounded to 8 bits: */
  int alpha; /* the colour's alpha */
  int fog;   /* the fog factor, 1 without fog */
  /* Under OpenGL's conventions, the frame position (x right, y down from the
   * frame's top edge) in 1/256 pixel, rounded; written by the vertex stage. */
  int win_x, win_y;
} GLVertex;

/* Levels 0 .. MAX_TEXTURE_LEVELS - 1: a chain from 2^(MAX_TEXTURE_LEVELS - 1)
 * texels down to 1. */
#define MAX_TEXTURE_LEVELS 12

/* One level of a texture.  Natively only level 0 holds an image, always
 * TEXTURE_SIZE x TEXTURE_SIZE words 0x00RRGGBB whatever was uploaded; under
 * OpenGL's conventions every level has its own size and words 0xAARRGGBB,
 * each channel as the base format gives it (missing colour channels 0,
 * missing alpha 0xFF; luminance and intensity in all three colour channels,
 * intensity in alpha too).  pixmap is null until the level has an image. */
typedef struct {
  uint32_t *pixmap;    /* xsize * ysize words, row 0 first */
  int xsize, ysize;    /* 0 while the level has no image */
  int internal_format; /* as the upload named it */
  int base_format;     /* GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_INTENSITY, GL_RGB or GL_RGBA */
} GLTextureImage;

/* A texture object, chained in its hash bucket of the shared state. */
typedef struct GLTexture {
  GLTextureImage images[MAX_TEXTURE_LEVELS];
  struct GLTexture *next;
  struct GLTexture *prev;
  int handle;         /* the name glBindTexture uses */
  int min_filter;     /* glTexParameter: GL_NEAREST_MIPMAP_LINEAR by default */
  int mag_filter;     /* GL_LINEAR by default */
  int wrap_s, wrap_t; /* GL_REPEAT by default */
  float border_color[4];
  float priority; /* 1 by default */
} GLTexture;

/* One block of a display list: records back to back, then an OP_NextBuffer
 * record linking to the next block or an OP_EndList closing the list. */
typedef struct GLParamBuffer {
  GLParam ops[OP_BUFFER_MAX_SIZE];
  struct GLParamBuffer *next; /* the same link, for freeing */
} GLParamBuffer;

typedef struct {
  GLParamBuffer *first_op_buffer;
} GLList;

/* A buffer object: a block of library memory. */
typedef struct {
  void *data;    /* null while empty */
  uint32_t size; /* bytes */
} GLBuffer;

/* The tables a context shares: lists by name (0 .. MAX_DISPLAY_LISTS - 1),
 * textures by hash of their name, buffers by name - 1. */
typedef struct {
  GLList **lists;
  GLTexture **texture_hash_table;
  GLBuffer **buffers;
} GLSharedState;

typedef void (*GLTriangleFunc)(GLVertex *p0, GLVertex *p1, GLVertex *p2);
typedef int (*GLResizeViewportFunc)(int *xsize, int *ysize);

/* The context.  "Written by" names the commands or modules that change a
 * field; glInit sets every field first. */
typedef struct {
  /* Lighting and materials (light.cpp) */
  GLLight lights[MAX_LIGHTS];         /* GL_LIGHT0 + n is lights[n] */
  GLViewport viewport;                /* glViewport (misc.cpp) */
  GLMaterial materials[2];            /* front, back; glMaterial and colour material */
  GLVertex vertex[4];                 /* the primitive being assembled (vertex.cpp) */
  M4 matrix_model_view_inv;           /* inverse transpose of the model-view, for normals; derived */
  M4 matrix_model_projection;         /* projection x model-view; derived, see the flag below */
  V4 ambient_light_model;             /* GL_LIGHT_MODEL_AMBIENT */
  V4 clear_color;                     /* glClearColor, unclamped (clamped when cleared) */
  V4 current_color;                   /* glColor and colour arrays, unclamped */
  V4 current_normal;                  /* glNormal and normal arrays; w is 0 */
  V4 current_tex_coord;               /* glTexCoord and texture coordinate arrays */
  V4 rasterpos;                       /* window x and y of the raster position (floats of integers) */
  GLSharedState shared_state;         /* lists, textures, buffers */
  ZBuffer *zb;                        /* the frame buffer drawn into (glInit) */
  GLLight *first_light;               /* the enabled lights, most recently enabled first */
  GLTexture *current_texture;         /* the bound texture: texture 0 until glBindTexture binds another */
  GLParamBuffer *current_op_buffer;   /* the block the list compiler appends to */
  M4 *matrix_stack[3];                /* model-view, projection, texture: the stacks' storage */
  M4 *matrix_stack_ptr[3];            /* the top of each stack */
  GLTriangleFunc draw_triangle_front; /* fill, line or point routine, chosen at glBegin */
  GLTriangleFunc draw_triangle_back;
  GLResizeViewportFunc gl_resize_viewport; /* set by glSetResizeCallback; asked at glViewport */
  /* Client arrays (arrays.cpp); strides as the pointer command took them (see below) */
  float *texcoord_array;
  float *vertex_array;
  float *normal_array;
  float *color_array;
  int local_light_model;                      /* GL_LIGHT_MODEL_LOCAL_VIEWER: the word's raw bits, non-zero is on */
  int lighting_enabled;                       /* GL_LIGHTING */
  int light_model_two_side;                   /* GL_LIGHT_MODEL_TWO_SIDE: raw bits, non-zero is on */
  int color_material_enabled;                 /* GL_COLOR_MATERIAL */
  int current_color_material_mode;            /* glColorMaterial face: GL_FRONT, GL_BACK, GL_FRONT_AND_BACK */
  int current_color_material_type;            /* glColorMaterial parameter: GL_DIFFUSE, ... */
  int texture_2d_enabled;                     /* GL_TEXTURE_2D; wins over GL_TEXTURE_1D when both are on */
  int current_op_buffer_index;                /* next free word of current_op_buffer */
  int exec_flag;                              /* 1: records are executed (immediate mode, compile and execute) */
  int compile_flag;                           /* 1: records are appended to the open list */
  int print_flag;                             /* glDebug; nothing reads it */
  unsigned int listbase;                      /* glListBase, added to glCallLists names */
  int matrix_mode;                            /* 0 model-view, 1 projection, 2 texture */
  int matrix_stack_depth_max[3];              /* capacity of each stack */
  int matrix_model_projection_updated;        /* 1: the derived matrices are out of date */
  int matrix_model_projection_no_w_transform; /* 1: row 3 of the product is (0, 0, 0, w) */
  int apply_texture_matrix;                   /* 1: the texture matrix is not the identity */
  int polygon_mode_back;                      /* GL_POINT, GL_LINE or GL_FILL */
  int polygon_mode_front;
  int current_front_face;  /* 0: counter-clockwise faces are front, 1: clockwise */
  int current_shade_model; /* GL_FLAT or GL_SMOOTH */
  int current_cull_face;   /* GL_FRONT, GL_BACK or GL_FRONT_AND_BACK */
  int cull_face_enabled;   /* GL_CULL_FACE */
  int normalize_enabled;   /* GL_NORMALIZE */
  int drawbuffer;          /* glDrawBuffer's name, only recorded */
  int readbuffer;          /* glReadBuffer's name; glCopyTexImage2D needs GL_FRONT */
  float clear_depth;       /* glClearDepth; native depth clears write 0 whatever it holds (clear.cpp) */
  int current_edge_flag;   /* glEdgeFlag */
  int in_begin;            /* 1 between glBegin and glEnd */
  int begin_type;          /* the primitive mode of glBegin */
  int vertex_n;            /* slots of vertex[] in use, 0 .. 3 */
  int vertex_cnt;          /* vertices since glBegin (parity and "three or more" kept past INT_MAX) */
  int vertex_array_size;   /* components per element, 2 .. 4 */
  int vertex_array_stride; /* floats after each element; under OpenGL's conventions bytes between starts */
  int normal_array_stride;
  int color_array_size;
  int color_array_stride;
  int texcoord_array_size;
  int texcoord_array_stride;
  int client_states;   /* MBC_*_ARRAY_BIT of the enabled arrays */
  float offset_factor; /* glPolygonOffset */
  float offset_units;
  int offset_states;   /* MBC_OFFSET_* bits of the enabled offsets */
  int zEnableSpecular; /* glSetEnableSpecular: specular terms computed when non-zero */
  int rasterpos_zz;    /* raster position depth without fraction bits (window z >> 14) */
  float pzoomx;        /* glPixelZoom */
  float pzoomy;
  GLVertex rastervertex; /* the raster position's vertex as transformed */
  int textsize;          /* one of GL_TEXT_SIZE8x8 ... GL_TEXT_SIZE128x128, stored unchecked */
  int boundarraybuffer;  /* glBindBuffer(GL_ARRAY_BUFFER) name, 0 for none */
  int boundvertexbuffer; /* buffer each array was set from by glBindBufferAsArray, 0 for caller memory */
  int boundnormalbuffer;
  int boundcolorbuffer;
  int boundtexcoordbuffer;
  unsigned char rasterposvalid; /* 1 when the last raster position fell inside the view volume */
  /* Appended after the original fields so that their offsets stay. */
  int unpack_alignment;                 /* row alignment of caller images and bitmaps: 1, 2, 4 or 8 */
  int unpack_row_length;                /* pixels per source row; 0: the image's own width */
  int unpack_skip_rows;                 /* source rows skipped before the image */
  int unpack_skip_pixels;               /* source pixels skipped at the start of each row */
  int unpack_lsb_first;                 /* bitmaps: bit 0 of a byte is its leftmost pixel */
  int depth_func;                       /* glDepthFunc's function, drawn with the one depth rule (see fragments.cpp) */
  int scissor_test;                     /* GL_SCISSOR_TEST */
  int scissor_box[4];                   /* x, y (rows from the top, as the viewport's), width, height */
  int attrib_stack_depth;               /* entries on the glPushAttrib stack (attrib.cpp) */
  int client_attrib_stack_depth;        /* entries on the glPushClientAttrib stack */
  const unsigned char *edge_flag_array; /* glEdgeFlagPointer: one byte per element, non-zero for an edge */
  int edge_flag_array_stride;           /* bytes from one element's start to the next; 0: packed */
  int pack_alignment;                   /* row alignment of images handed back (glReadPixels, glGetTexImage) */
  int pack_row_length;                  /* pixels per destination row; 0: the image's own width */
  int pack_skip_rows;                   /* destination rows skipped before the image */
  int pack_skip_pixels;                 /* destination pixels skipped at the start of each row */
  int vertex_array_type;                /* element type of each client array: GL_FLOAT, or under OpenGL's */
  int normal_array_type;                /* conventions any type the pointer command takes */
  int color_array_type;
  int texcoord_array_type;
  int texture_1d_enabled; /* GL_TEXTURE_1D; the bound object's image, every row alike after glTexImage1D */
  float depth_range[2];   /* glDepthRange: window depth of the near and far planes, 0..1 */
  V4 accum_clear_value;   /* glClearAccum, clamped to -1..1 */
  int stencil_test;       /* GL_STENCIL_TEST: kept and answered; fragments are not tested yet */
  int stencil_func;       /* glStencilFunc: GL_NEVER .. GL_ALWAYS */
  int stencil_ref;        /* clamped to 0 .. 255 */
  int stencil_value_mask; /* as given; all ones (-1) at first */
  int stencil_fail;       /* glStencilOp: GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR or GL_INVERT */
  int stencil_depth_fail;
  int stencil_depth_pass;
  int stencil_writemask; /* glStencilMask: the bits clears and stencil operations may change; all ones at first */
  int stencil_clear;     /* glClearStencil, as given; its low 8 bits are written */
  int tex_env_mode;      /* glTexEnv GL_TEXTURE_ENV_MODE: GL_MODULATE, GL_REPLACE, GL_DECAL or GL_BLEND */
  V4 tex_env_color;      /* glTexEnv GL_TEXTURE_ENV_COLOR, clamped to 0..1 */
  int texgen_enabled;    /* GL_TEXTURE_GEN_S, _T, _R, _Q: bits 1, 2, 4, 8 */
  int texgen_mode[4];    /* s, t, r, q: GL_OBJECT_LINEAR, GL_EYE_LINEAR (the default) or GL_SPHERE_MAP */
  V4 texgen_object_plane[4];
  V4 texgen_eye_plane[4]; /* as given times the inverse of the model-view current at glTexGen */
  /* The fragment operations (fragments.cpp, raster/fragment.h) */
  int alpha_test_enabled; /* GL_ALPHA_TEST */
  int alpha_func;         /* glAlphaFunc: function and reference (unclamped) */
  float alpha_ref;
  int fog_enabled; /* GL_FOG */
  int fog_mode;    /* glFog: GL_LINEAR, GL_EXP or GL_EXP2, and the parameters */
  float fog_density;
  float fog_start;
  float fog_end;
  V4 fog_color;                  /* clamped to 0..1 when set */
  int color_mask[4];             /* glColorMask: red, green, blue, alpha; 1 writes */
  int logic_op_enabled;          /* GL_COLOR_LOGIC_OP */
  int logic_op;                  /* glLogicOp: GL_CLEAR .. GL_SET */
  uint32_t polygon_stipple[32];  /* glPolygonStipple: row k is window row k mod 32, bit j column j mod 32 */
  int polygon_stipple_enabled;   /* GL_POLYGON_STIPPLE */
  V4 clip_plane[6];              /* glClipPlane: each plane in eye coordinates */
  int clip_planes_enabled;       /* bit i: GL_CLIP_PLANE0 + i */
  float line_width;              /* glLineWidth, above 0 */
  int line_stipple_enabled;      /* GL_LINE_STIPPLE */
  int line_stipple_factor;       /* glLineStipple: each bit repeats this often, 1 .. 256 */
  int line_stipple_pattern;      /* its 16 bits, bit 0 first */
  uint32_t line_stipple_counter; /* pixels of the stippled strip or loop so far */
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
