// A fuzz target that turns its input into a sequence of library calls over a
// small frame buffer: every entry point, with hostile arguments (NaN,
// infinities, huge and tiny floats, huge and negative sizes and coordinates,
// unknown enumerants, self-recursive display lists, viewports outside the
// frame, odd texture sizes, strided arrays, buffers deleted while in use,
// frame-buffer resizes between recorded plots and their replay).
//
// Pointers handed to the library are always valid for the sizes stated with
// them (and for the pixel-store and stride settings in force), as the
// interface requires of callers; conditions that end the process
// by design (a viewport of size 0, unsupported texture formats, exhausting
// memory) are steered around.
#include <GL/gl.h>
#include <marbec/marbec.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Decodes the fuzzer's bytes from front to back into the argument types the calls need. Running
// out is not an error: byte() then yields 0, so a call that has begun decoding can still be
// completed. The bytes are not copied, so the caller's buffer must outlive this object.
class Input {
 public:
  Input(const uint8_t *p, size_t n) : p_(p), n_(n) {}
  bool empty() const { return n_ == 0; }
  // The one place that moves p_ and n_; the other decoders come here directly or indirectly, so
  // the bounds check on the input lives in these lines. Once the input is spent p_ stays put and
  // the result is 0.
  uint8_t byte() {
    if (!n_) return 0;
    n_--;
    return *p_++;
  }
  // The first byte ends up highest: 12 34 56 78 gives 0x12345678. If the input ends early the low
  // bytes are zero, so a lone last byte 0x12 gives 0x12000000.
  uint32_t u32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; k++) v = v << 8 | byte();
    return v;
  }
  // Values that matter most, often; raw bit patterns otherwise.
  float f() {
    static const float table[] = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  0.5f,
                                  -0.5f,
                                  2.0f,
                                  0.25f,
                                  10.0f,
                                  -10.0f,
                                  100.0f,
                                  1e-3f,
                                  1e-30f,
                                  -1e-30f,
                                  1e30f,
                                  -1e30f,
                                  3.4e38f,
                                  -3.4e38f,
                                  1.00001f,
                                  0.99999f,
                                  255.0f,
                                  256.0f,
                                  65535.0f,
                                  1073741824.0f,
                                  2147483648.0f,
                                  1e-45f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  0.1f,
                                  0.9f,
                                  45.0f,
                                  90.0f,
                                  180.0f};
    // Bytes 0 to 199 index the 34 entries modulo the table length, so 62 gives entry 28, the NaN.
    // Bytes from 200 up read four more bytes as a raw pattern. The first entry is 0.0f, which is
    // also what spent input yields.
    const uint8_t b = byte();
    if (b < 200) return table[b % (sizeof table / sizeof table[0])];
    const uint32_t bits = u32();
    float v;
    // Copying the bits lets any pattern through, including denormals and NaNs with odd payloads,
    // without breaking the aliasing rules as a pointer cast would.
    std::memcpy(&v, &bits, 4);
    return v;
  }
  // Same scheme as f(): 200 of the 256 byte values choose one of 38 entries, the rest take 32 raw
  // bits. The table gathers powers of two with their neighbours and both ends of the int range;
  // byte 31, for example, gives INT_MAX.
  int i() {
    static const int table[] = {0,       1,       -1,      2,    3,    4,      7,           8,          9,     15,
                                16,      17,      31,      32,   33,   63,     64,          255,        256,   257,
                                1000,    2047,    2048,    2049, 4094, 4096,   16383,       16384,      65535, 65536,
                                1 << 20, INT_MAX, INT_MIN, -2,   -256, -65536, INT_MAX - 1, INT_MIN + 1};
    const uint8_t b = byte();
    if (b < 200) return table[b % (sizeof table / sizeof table[0])];
    return static_cast<int>(u32());
  }
  // One of the given values, never a raw one: for sizes that pointers must match.
  template <typename T, size_t N>
  T pick(const T (&values)[N]) {
    // One byte selects the entry, so a list longer than 256 would have unreachable entries. Spent
    // input picks the first. T and N are deduced from the argument, which is why call sites can
    // pass a braced list.
    return values[byte() % N];
  }
  // Both ends are included: small(-1, 8) has ten outcomes, byte 0 giving -1, byte 9 giving 8 and
  // byte 10 giving -1 again. hi must not be below lo, and a span over 256 would leave its top out
  // of reach. Spent input gives lo.
  int small(int lo, int hi) { return lo + static_cast<int>(byte() % static_cast<unsigned>(hi - lo + 1)); }
  // Usually a listed value, but bytes 220 to 255 fall through to i(), so a caller can receive any
  // integer as an enumerant, negative ones wrapped to large unsigned values. Where memory sizes or
  // process exit depend on the value, use pick() instead.
  GLenum e(const std::vector<GLenum> &common) {
    const uint8_t b = byte();
    if (b < 220 && !common.empty()) return common[b % common.size()];
    return static_cast<GLenum>(i());
  }

 private:
  const uint8_t *p_;
  size_t n_;
};

// The last entry, 10, is one past GL_POLYGON, so the check for an unknown primitive is met often
// and not just through the fallback in e().
const std::vector<GLenum> primitives = {GL_POINTS,
                                        GL_LINES,
                                        GL_LINE_LOOP,
                                        GL_LINE_STRIP,
                                        GL_TRIANGLES,
                                        GL_TRIANGLE_STRIP,
                                        GL_TRIANGLE_FAN,
                                        GL_QUADS,
                                        GL_QUAD_STRIP,
                                        GL_POLYGON,
                                        10};
const std::vector<GLenum> caps = {GL_CULL_FACE,
                                  GL_LIGHTING,
                                  GL_COLOR_MATERIAL,
                                  GL_DEPTH_TEST,
                                  GL_NORMALIZE,
                                  GL_BLEND,
                                  GL_TEXTURE_2D,
                                  GL_POLYGON_OFFSET_FILL,
                                  GL_POLYGON_OFFSET_LINE,
                                  GL_POLYGON_OFFSET_POINT,
                                  GL_POLYGON_STIPPLE,
                                  GL_LIGHT0,
                                  GL_LIGHT1,
                                  GL_LIGHT7,
                                  GL_LIGHT15,
                                  GL_LIGHT15 + 1,
                                  0x0BC0};
const std::vector<GLenum> faces = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK, 0};
// The last two entries lie just above and just below the run of lights, to try both ends of a
// range check.
const std::vector<GLenum> lights = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT15, GL_LIGHT15 + 1, GL_LIGHT0 - 1};
// Shared by the material and the light calls, so each of them is also given names that belong to
// the other.
const std::vector<GLenum> light_params = {GL_AMBIENT,
                                          GL_DIFFUSE,
                                          GL_SPECULAR,
                                          GL_POSITION,
                                          GL_SPOT_DIRECTION,
                                          GL_SPOT_EXPONENT,
                                          GL_SPOT_CUTOFF,
                                          GL_CONSTANT_ATTENUATION,
                                          GL_LINEAR_ATTENUATION,
                                          GL_QUADRATIC_ATTENUATION,
                                          GL_EMISSION,
                                          GL_SHININESS,
                                          GL_AMBIENT_AND_DIFFUSE};
const std::vector<GLenum> model_params = {GL_LIGHT_MODEL_LOCAL_VIEWER, GL_LIGHT_MODEL_TWO_SIDE, GL_LIGHT_MODEL_AMBIENT};
const std::vector<GLenum> matrix_modes = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
const std::vector<GLenum> blend_factors = {GL_ZERO, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_DST_COLOR,
                                           GL_SRC_ALPHA};
const std::vector<GLenum> blend_eqs = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT};
const std::vector<GLenum> arrays = {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY,
                                    GL_INDEX_ARRAY};
// The array names stand beside the buffer targets because the library's buffer calls are tried
// with both kinds.
const std::vector<GLenum> buffer_targets = {GL_ARRAY_BUFFER, GL_VERTEX_ARRAY,        GL_COLOR_ARRAY,
                                            GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_ELEMENT_ARRAY_BUFFER};
const std::vector<GLenum> poly_modes = {GL_POINT, GL_LINE, GL_FILL};
const std::vector<GLenum> shade_models = {GL_FLAT, GL_SMOOTH};
const std::vector<GLenum> list_modes = {GL_COMPILE, GL_COMPILE_AND_EXECUTE};
const std::vector<GLenum> pixel_types = {GL_UNSIGNED_INT, GL_UNSIGNED_INT_8_8_8_8, GL_UNSIGNED_BYTE};
const std::vector<GLenum> pixel_formats = {GL_RGB, GL_RGBA};
const std::vector<GLenum> texture_targets = {GL_TEXTURE_2D, GL_TEXTURE_1D};
const std::vector<GLenum> strings = {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_EXTENSIONS, GL_LICENSE};

// Every pname of the two query tables lies in these ranges or below 0x10000.
GLenum query_name(Input &in) {
  // The first byte chooses a block and a second one the offset in it: bytes 10 and 0x45 give
  // 0x0B45. A quarter of the first bytes go to the 0x0B00 block, and those from 200 up give an
  // arbitrary integer, mostly an unknown name.
  const uint8_t b = in.byte();
  if (b < 64) return 0x0B00 + in.byte();
  if (b < 96) return 0x0C00 + in.byte();
  if (b < 128) return 0x0D00 + in.byte();
  if (b < 160) return 0x8000 + in.byte();
  if (b < 176) return 0x4000 + in.small(0, 17);
  if (b < 192) return 0xF000 + in.small(0, 9);
  if (b < 200) return 0x2A00 + in.small(0, 2);
  return static_cast<GLenum>(in.i());
}

// The frame buffer every input draws into, and what the resize callback may grow it to.
constexpr int max_frame = 64;
// Global because resize_frame receives just a width and a height and has no other way to reach the
// buffer. It is set at the start of run() and null again at its end.
ZBuffer *frame = nullptr;

int resize_frame(int *w, int *h) {
  // max_frame is the upper limit here and in the direct resize in run(). copy_out is sized from
  // the same constant, so a larger frame must come from raising the constant, not from loosening
  // one clamp.
  const int nw = std::clamp(*w, 4, max_frame), nh = std::clamp(*h, 1, max_frame);
  ZB_resize(frame, nullptr, nw, nh);
  return 0;
}

// Mixes all four arguments, so each influences the result. The signed part stays small, at most 63
// * 31 + 63 = 2016 in a 64 x 64 frame, and the rest is unsigned and may wrap.
GLuint postprocess(GLint x, GLint y, GLuint pixel, GLuint depth) {
  return (pixel ^ static_cast<GLuint>(x * 31 + y)) + depth;
}

// Caller memory: large enough for everything the decoder lets the library read.
constexpr int pool_elements = 64;
// The pool allows each element its components plus a whole stride, counted in floats: 64 * (4 + 8)
// + 16 = 784. That is less than the 1024 floats needed for 4096 bytes, so the pool has 1024.
// Raising these limits enlarges it once their product passes that.
constexpr int max_client_size = 4, max_client_stride = 8;
// The pool also backs glBufferData copies of up to 4096 bytes.
constexpr int pool_floats = std::max(pool_elements * (max_client_size + max_client_stride) + 16, 4096 / 4);
float pool[pool_floats];
// Pixel rectangle source: up to 16 x 16 pixels of four 4-byte components in
// rows of up to 72 pixels, after up to 8 skipped rows and pixels.
uint32_t pixels[64 * 64 * 2];
// Texture and bitmap sources: room for 64 x 64 four-byte pixels in rows of up
// to 72 pixels aligned to 8, after up to 3 skipped rows.
unsigned char rgb[67 * 72 * 4 + 64];
// Four bytes an element, for the widest stride given to glEdgeFlagPointer: element 63 then lies at
// offset 252 of 256.
unsigned char edge_flags[pool_elements * 4];
uint32_t texture_pixels[256 * 256];
// Sized for the largest glGenBuffers count in run(), 2049, which writes that many names here. The
// other users fill the first eight entries and pass counts up to 8.
GLuint names[2100];
// Small selection and feedback buffers, so that the render modes the input
// chooses record and overflow.
GLuint select_words[24];
// The lengths of this array and of select_words are repeated as plain numbers, 96 and 24, where
// run() registers them; change both places together.
GLfloat feedback_values[96];
// Room for 64 rows at the largest pitch used, 512 bytes: 64 * 512 = 32768 bytes, which is 64 * 64
// * 2 words.
uint32_t copy_out[max_frame * max_frame * 2];

// Opens a frame buffer and a context, decodes calls until the input ends, then closes both, so one
// input's library state is not carried into the next. A change in the number of bytes a case
// reads, or in the case numbers, alters the meaning of stored inputs.
void run(Input &in) {
  frame = ZB_open(32, 24, ZB_MODE_RGBA, nullptr);
  glInit(frame);
  // Registered ahead of the loop because OpenGL requires a selection or feedback buffer before
  // glRenderMode may enter the matching mode, and the input can ask for that at its first step.
  glSelectBuffer(24, select_words);
  glFeedbackBuffer(96, GL_4D_COLOR_TEXTURE, feedback_values);
  // The very first byte settles whether this run has a resize callback; the loop starts with the
  // second.
  if (in.byte() & 1) glSetResizeCallback(resize_frame);
  // Runs through seven values from -1.0 to 0.8 in steps of 0.3, so coordinates taken from the pool
  // start out inside the clip volume under identity matrices.
  for (size_t k = 0; k < sizeof pool / sizeof pool[0]; k++) pool[k] = static_cast<float>(k % 7) * 0.3f - 1.0f;
  // Refilled for each input because glReadPixels below writes into this array. The odd multiplier
  // gives a different word for each index.
  for (size_t k = 0; k < sizeof pixels / sizeof pixels[0]; k++) pixels[k] = static_cast<uint32_t>(k * 2654435761u);
  for (size_t k = 0; k < sizeof rgb; k++) rgb[k] = static_cast<unsigned char>(k * 7);

  // The step limit bounds the time one long input can take. The input is tested between steps, so
  // a call whose bytes run out midway is still made, with zeros for the rest.
  for (int step = 0; step < 4000 && !in.empty(); step++) {
    // 64 outcomes: 0 to 62 have labels and 63 goes to the default, the direct scan converter
    // calls. A new label must stay below the modulus to be reachable.
    switch (in.byte() % 64) {
      case 0:
        // glBegin and glEnd are separate cases and nothing pairs them, so nested begins, vertices
        // outside a primitive and state changes inside one all occur.
        glBegin(in.e(primitives));
        break;
      case 1:
        glEnd();
        break;
      case 2:
        glVertex4f(in.f(), in.f(), in.f(), in.f());
        break;
      case 3:
        glVertex3f(in.f(), in.f(), in.f());
        break;
      case 4:
        glVertex2f(in.f(), in.f());
        break;
      case 5:
        glColor4f(in.f(), in.f(), in.f(), in.f());
        break;
      case 6:
        glNormal3f(in.f(), in.f(), in.f());
        break;
      case 7:
        glTexCoord4f(in.f(), in.f(), in.f(), in.f());
        break;
      case 8:
        glEdgeFlag(in.i());
        break;
      case 9:
        (in.byte() & 1 ? glEnable : glDisable)(in.e(caps));
        break;
      case 10:
        glMatrixMode(in.e(matrix_modes));
        break;
      case 11:
        glLoadIdentity();
        break;
      case 12: {
        float m[16];
        // The matrix calls read 16 floats whatever their values, so the array is filled
        // completely; NaN and infinite elements are intended.
        for (float &v : m) v = in.f();
        (in.byte() & 1 ? glLoadMatrixf : glMultMatrixf)(m);
        break;
      }
      case 13:
        (in.byte() & 1 ? glPushMatrix : glPopMatrix)();
        break;
      // Pushes and pops are not balanced either, so both the full and the empty matrix stack can
      // be reached.
      case 14:
        glRotatef(in.f(), in.f(), in.f(), in.f());
        break;
      case 15:
        (in.byte() & 1 ? glTranslatef : glScalef)(in.f(), in.f(), in.f());
        break;
      case 16:
        glFrustum(in.f(), in.f(), in.f(), in.f(), in.f(), in.f());
        break;
      case 17: {  // a viewport of size 0 or below is fatal by design
        const int x = in.i(), y = in.i();
        // Sizes below 1 are folded into 1 to 64 by their low six bits: 0 becomes 1 and -1 becomes
        // 64. Positive sizes pass unchanged, however large, as do x and y.
        int w = in.i(), h = in.i();
        if (w < 1) w = 1 + (w & 63);
        if (h < 1) h = 1 + (h & 63);
        glViewport(x, y, w, h);
        break;
      }
      case 18: {
        // Four values are decoded whatever the parameter turns out to be, since the vector form
        // reads up to four and the name is not known until the next line.
        float v[4] = {in.f(), in.f(), in.f(), in.f()};
        const GLenum face = in.e(faces), pname = in.e(light_params);
        if (in.byte() & 1)
          glMaterialfv(face, pname, v);
        else
          glMaterialf(face, pname, v[0]);
        break;
      }
      case 19:
        glColorMaterial(in.e(faces), in.e(light_params));
        break;
      case 20: {
        float v[4] = {in.f(), in.f(), in.f(), in.f()};
        const GLenum light = in.e(lights), pname = in.e(light_params);
        if (in.byte() & 1)
          glLightfv(light, pname, v);
        else
          glLightf(light, pname, v[0]);
        break;
      }
      case 21: {
        float v[4] = {in.f(), in.f(), in.f(), in.f()};
        const GLenum pname = in.e(model_params);
        if (in.byte() & 1)
          glLightModelfv(pname, v);
        else
          glLightModeli(pname, in.i());
        break;
      }
      case 22:
        glSetEnableSpecular(in.i());
        break;
      case 23:
        glClear(static_cast<GLbitfield>(in.i()));
        break;
      case 24:
        glClearColor(in.f(), in.f(), in.f(), in.f());
        break;
      case 25:
        glClearDepth(in.f());
        break;
      case 26:
        glShadeModel(in.e(shade_models));
        break;
      case 27:
        glCullFace(in.e(faces));
        break;
      case 28:
        glFrontFace(in.e({GL_CW, GL_CCW}));
        break;
      case 29:
        glPolygonMode(in.e(faces), in.e(poly_modes));
        break;
      case 30:
        glPolygonOffset(in.f(), in.f());
        break;
      case 31:
        glBlendFunc(in.e(blend_factors), in.e(blend_factors));
        break;
      case 32:
        glBlendEquation(in.e(blend_eqs));
        break;
      case 33:
        glPointSize(in.f());
        break;
      case 34:
        glDepthMask(in.i());
        break;
      case 35: {  // texture objects
        // n is at most 8, the number of names filled on the next line and the length of res below,
        // so the arrays hold for all the sub-cases. -1 tries the negative count.
        const int n = in.small(-1, 8);
        for (int k = 0; k < 8; k++) names[k] = static_cast<GLuint>(in.i());
        switch (in.byte() % 5) {
          case 0:
            glGenTextures(n, names);
            break;
          case 1:
            glDeleteTextures(n, names);
            break;
          case 2:
            glIsTexture(names[0]);
            break;
          case 3: {
            GLboolean res[8];
            glAreTexturesResident(n, names, res);
            break;
          }
          default: {
            GLint w = -1, h = -1;
            auto *pm = static_cast<uint32_t *>(glGetTexturePixmap(in.i(), in.small(0, 1), &w, &h));
            // Row times 256 plus column: row 2, column 3 is word 515, and the largest index is 255
            // * 256 + 255 = 65535, the last word of a 256 x 256 image. A null result is skipped.
            if (pm) pm[in.small(0, 255) * 256 + in.small(0, 255)] = in.u32();
          }
        }
        break;
      }
      case 36:
        glBindTexture(in.e(texture_targets), static_cast<GLuint>(in.i()));
        break;
      case 37: {  // only the supported formats, any level; sizes and pointer may be odd
        const int w = in.small(-1, 64), h = in.small(-1, 64);
        // One byte value in eight, including the 0 of spent input, passes no image.
        const void *data = in.byte() & 7 ? rgb : nullptr;
        // pick() and not e(), because an unsupported format ends the process and would be reported
        // as a finding.
        const GLint internal = in.pick({3, 4, GL_RGB, GL_RGBA, GL_RGB8, GL_RGBA8});
        const GLenum format = in.pick({GL_RGB, GL_RGBA, GL_LUMINANCE, GL_LUMINANCE_ALPHA});
        const int level = in.small(0, 2);
        if (in.byte() & 1)
          glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
        else
          glTexImage1D(GL_TEXTURE_1D, level, internal, w, 0, format, GL_UNSIGNED_BYTE, data);
        break;
      }
      case 38:
        glCopyTexImage2D(in.e(texture_targets), in.small(-1, 1), GL_RGB, in.i(), in.i(), in.e({256, 128}),
                         in.e({256, 0}), in.small(0, 1));
        break;
      case 39:
        glNewList(static_cast<GLuint>(in.e({1, 2, 3, 4, 16383, 16384})), in.e(list_modes));
        break;
      case 40:
        glEndList();
        break;
      case 41:
        // Uses the same names as glNewList above, so calls often meet a recorded list. Made while
        // a list is being compiled, this call is itself recorded, which is how a list comes to
        // call itself.
        glCallList(static_cast<GLuint>(in.e({1, 2, 3, 4, 16383, 16384})));
        break;
      case 42: {
        const int n = in.small(-1, 8);
        for (int k = 0; k < 8; k++) names[k] = static_cast<GLuint>(in.e({0, 1, 2, 3, 4}));
        // At most 8 names of at most 4 bytes: within the 8 words filled.
        glCallLists(n,
                    in.e({GL_UNSIGNED_INT, GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_INT, GL_FLOAT,
                          GL_2_BYTES, GL_3_BYTES, GL_4_BYTES, GL_DOUBLE}),
                    names);
        break;
      }
      case 43:
        // The base is added to the names given to glCallLists. With -1 as an unsigned 32-bit base
        // the sum wraps, so name 2 leads to list 1.
        glListBase(in.e({0, 1, static_cast<GLenum>(-1), 16383}));
        break;
      case 44:
        glGenLists(in.small(-1, 16));
        break;
      case 45:
        glDeleteLists(static_cast<GLuint>(in.i()), in.i());
        break;
      case 46:
        (in.byte() & 1 ? glEnableClientState : glDisableClientState)(in.e(arrays));
        break;
      case 47: {  // client arrays always lie in the pool, with sizes and strides it can hold
        // Even at the widest, the last element ends inside the pool: offset 3 plus 63 * (4 + 8)
        // plus 4 components is 763 of 1024 floats.
        const int size = in.small(2, max_client_size), stride = in.small(0, max_client_stride);
        const float *base = pool + in.small(0, 3);
        switch (in.byte() % 4) {
          case 0:
            glVertexPointer(size, in.e({GL_FLOAT, GL_DOUBLE}), stride, base);
            break;
          case 1:
            // Colours have three or four components, so the size of 2 that the other arrays accept
            // is raised to 3.
            glColorPointer(std::max(size, 3), in.e({GL_FLOAT, GL_UNSIGNED_BYTE}), stride, base);
            break;
          case 2:
            glNormalPointer(in.e({GL_FLOAT, GL_BYTE}), stride, base);
            break;
          default:
            glTexCoordPointer(size, in.e({GL_FLOAT, GL_SHORT}), stride, base);
        }
        break;
      }
      case 48:
        glArrayElement(in.small(0, pool_elements - 1));
        break;
      case 49: {
        const int first = in.small(0, pool_elements - 1);
        // The count is limited to what remains after first: with first at 60 it runs from -1 to 4,
        // so the range never passes element 63.
        glDrawArrays(in.e(primitives), first, in.small(-1, pool_elements - first));
        break;
      }
      case 50: {  // buffer objects
        static const int counts[] = {0, 1, 2, 3, 8, 2048, 2049, -1};
        // The count governs how much of names is written, so it comes from a fixed list. The
        // delete call below caps it at 8, the number of names filled here, and lets -1 through.
        const int n = in.pick(counts);
        for (int k = 0; k < 8; k++) names[k] = static_cast<GLuint>(in.e({0, 1, 2, 3, 2048, 2049}));
        if (in.byte() & 1)
          glGenBuffers(n, names);
        else
          glDeleteBuffers(std::min(n, 8), names);
        break;
      }
      case 51:
        glIsBuffer(static_cast<GLuint>(in.i()));
        glBindBuffer(in.e(buffer_targets), in.e({0, 1, 2, 3, 2049}));
        break;
      case 52: {
        static const int sizes[] = {0, 4, 12, 48, 100, 4096, -4, INT_MIN};
        // A fixed list again, because the library may copy this many bytes out of the pool; 4096
        // is exactly the pool's 1024 floats.
        const int size = in.pick(sizes);
        glBufferData(in.e(buffer_targets), size, in.byte() & 1 ? static_cast<const void *>(pool) : nullptr,
                     GL_STATIC_DRAW);
        break;
      }
      case 53: {
        auto *p = static_cast<unsigned char *>(glMapBuffer(in.e(buffer_targets), GL_READ_WRITE));
        if (p) p[0] = in.byte();  // every non-empty buffer holds at least one byte
        break;
      }
      case 54:
        // No caller memory is named here, unlike in case 47, so the last two arguments need not
        // respect the pool's limits and may be any integers.
        glBindBufferAsArray(in.e(arrays), static_cast<GLuint>(in.e({0, 1, 2, 3, 2049})), in.e({GL_FLOAT, GL_DOUBLE}),
                            in.i(), in.i());
        break;
      case 55:
        glRasterPos4f(in.f(), in.f(), in.f(), in.f());
        break;
      case 56:
        glPixelZoom(in.f(), in.f());
        break;
      case 57: {
        const int w = in.small(-1, 16), h = in.small(-1, 16);
        glDrawPixels(w, h, in.e(pixel_formats), in.e(pixel_types), in.byte() & 7 ? pixels : nullptr);
        break;
      }
      case 58: {
        glTextSize(in.small(-2, 17));
        char text[33];
        const int len = in.small(0, 32);
        // A byte divisible by three gives a newline, about a third of the characters; otherwise a
        // second byte is the character. That one may be 0 and end the text before len.
        for (int k = 0; k < len; k++) text[k] = static_cast<char>(in.byte() % 3 ? in.byte() : '\n');
        text[len] = 0;
        glDrawText(reinterpret_cast<const GLubyte *>(text), in.i(), in.i(), in.u32());
        break;
      }
      case 59:
        glPlotPixel(in.i(), in.i(), in.u32());
        break;
      case 60: {
        // Sixteen values, the size of a 4 x 4 matrix, the largest state these queries return.
        GLint iv[16];
        GLfloat fv[16];
        glGetString(in.e(strings));
        glGetIntegerv(query_name(in), iv);
        glGetFloatv(query_name(in), fv);
        break;
      }
      case 61:
        // Less central calls share this case. Of the 13 outcomes 7 has no label and takes the
        // default.
        switch (in.byte() % 13) {
          case 8:
            glColor4ub(in.byte(), in.byte(), in.byte(), in.byte());
            glNormal3i(in.i(), in.i(), in.i());
            break;
          case 9:
            glOrtho(in.f(), in.f(), in.f(), in.f(), in.f(), in.f());
            break;
          case 10: {
            GLdouble dv[16];
            GLboolean bv[16];
            glGetDoublev(query_name(in), dv);
            glGetBooleanv(query_name(in), bv);
            glIsEnabled(query_name(in));
            break;
          }
          case 11: {
            // Light and material parameters have at most four values, so four suffice here where
            // the general queries need sixteen.
            GLint iv[4];
            glGetLightiv(GL_LIGHT0 + in.small(0, 16), query_name(in), iv);
            glGetMaterialiv(in.e({GL_FRONT, GL_BACK}), query_name(in), iv);
            break;
          }
          case 12:
            glRasterPos2i(in.i(), in.i());
            // The cast keeps the low 16 bits, so 65535 arrives as -1 and 65536 as 0.
            glVertex3s(static_cast<GLshort>(in.i()), 0, 1);
            break;
          case 0:
            glDrawBuffer(in.e({GL_FRONT, GL_BACK, GL_NONE}));
            break;
          case 1:
            glReadBuffer(in.e({GL_FRONT, GL_BACK, GL_NONE}));
            break;
          case 2:
            glRenderMode(in.e({GL_RENDER, GL_SELECT, GL_FEEDBACK}));
            break;
          case 3:
            // glLoadName replaces the top of the name stack and needs an entry there, so a name is
            // pushed first; the pop leaves the stack empty again.
            glInitNames();
            glPushName(in.u32());
            glLoadName(in.u32());
            glPopName();
            break;
          case 4:
            glHint(in.e({GL_PERSPECTIVE_CORRECTION_HINT}), GL_NICEST);
            glFlush();
            glFinish();
            break;
          case 5:
            // The result goes into the source array of glDrawPixels, so later rectangles in the
            // same run can draw what was read back.
            glReadPixels(0, 0, 4, 4, GL_RGB, GL_UNSIGNED_INT, pixels);
            break;
          case 6:
            glRectf(in.f(), in.f(), in.f(), in.f());
            break;
          default:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glGetError();
            glDebug(in.i());
        }
        break;
      case 62:  // the frame buffer under the context: resized, copied, post-processed
        // All 13 outcomes have labels, so there is no default; a larger modulus would leave some
        // bytes doing nothing.
        switch (in.byte() % 13) {
          case 3:
            glDepthFunc(in.e({GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_ALWAYS}));
            break;
          case 4:
            // The box takes any integers, so empty, negative and far-off boxes occur, and the
            // switch is set in the same step.
            glScissor(in.i(), in.i(), in.i(), in.i());
            if (in.byte() & 1)
              glEnable(GL_SCISSOR_TEST);
            else
              glDisable(GL_SCISSOR_TEST);
            break;
          case 5: {  // pixel store values the sources above stay large enough for
            const GLenum pnames[] = {GL_UNPACK_ALIGNMENT,   GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
                                     GL_UNPACK_SKIP_PIXELS, GL_UNPACK_LSB_FIRST,  GL_PACK_ALIGNMENT};
            const GLenum pname = in.pick(pnames);
            const int v = pname == GL_UNPACK_ROW_LENGTH ? in.small(-1, 72) : in.pick({-1, 0, 1, 2, 3, 4, 8});
            // The float form rounds to the nearest integer, so the added 0.25 does not change the
            // value stored: 3.25 gives 3 and -0.75 gives -1. Both branches therefore keep to the
            // same limits.
            if (in.byte() & 1)
              glPixelStorei(pname, v);
            else
              glPixelStoref(pname, static_cast<float>(v) + 0.25f);
            break;
          }
          case 6:
            glBitmap(in.small(-1, 64), in.small(-1, 64), in.f(), in.f(), in.f(), in.f(), in.byte() & 7 ? rgb : nullptr);
            break;
          case 7:
            if (in.byte() & 1)
              glPushAttrib(in.u32());
            else
              glPopAttrib();
            break;
          case 8:
            if (in.byte() & 1)
              glPushClientAttrib(in.u32());
            else
              glPopClientAttrib();
            break;
          case 9: {  // indices within the arrays
            uint8_t b[16];
            uint16_t s[16];
            uint32_t u[16];
            for (int k = 0; k < 16; k++) {
              // The same sixteen indices are kept in three widths. They stay below 64, so
              // narrowing them to one byte loses nothing.
              u[k] = static_cast<uint32_t>(in.small(0, pool_elements - 1));
              s[k] = static_cast<uint16_t>(u[k]);
              b[k] = static_cast<uint8_t>(u[k]);
            }
            // The type decides which array is passed, so it must be one of these. GL_INT is not an
            // index type in OpenGL; it is paired with the 4-byte array, which is wide enough
            // should it be read.
            const GLenum type = in.pick({GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_UNSIGNED_INT, GL_INT});
            const void *list = type == GL_UNSIGNED_BYTE    ? static_cast<const void *>(b)
                               : type == GL_UNSIGNED_SHORT ? static_cast<const void *>(s)
                                                           : static_cast<const void *>(u);
            glDrawElements(in.e(primitives), in.small(-1, 16), type, list);
            break;
          }
          case 10: {  // at most 16 floats a vertex over the pool's elements
            const GLenum format =
                in.pick({GL_V2F, GL_V3F, GL_C3F_V3F, GL_N3F_V3F, GL_C4F_N3F_V3F, GL_T2F_V3F, GL_T4F_V4F, GL_T2F_C3F_V3F,
                         GL_T2F_N3F_V3F, GL_T2F_C4F_N3F_V3F, GL_T4F_C4F_N3F_V4F, GL_C4UB_V3F});
            // Strides count bytes in OpenGL. At 64 bytes the last element starts at 63 * 64 =
            // 4032, and the widest format, 15 floats or 60 bytes, ends at 4092 of the pool's 4096.
            glInterleavedArrays(format, in.pick({0, 3, -4, 4, 64}), pool);
            break;
          }
          case 11:
            glEdgeFlagPointer(in.pick({0, 1, 4, -1}), edge_flags);
            if (in.byte() & 1)
              glEnableClientState(GL_EDGE_FLAG_ARRAY);
            else
              glDisableClientState(GL_EDGE_FLAG_ARRAY);
            break;
          case 12: {  // evaluators: maps within the pool, small grids and meshes
            // Each family has nine consecutive targets beginning with the colour map, so offsets 0
            // to 8 are real and -1 and 9 fall just outside. The cast of -1 wraps, and the unsigned
            // sum wraps back to one below the first target.
            const GLenum target = static_cast<GLenum>(in.byte() & 1 ? GL_MAP1_COLOR_4 : GL_MAP2_COLOR_4) +
                                  static_cast<GLenum>(in.small(-1, 9));
            switch (in.byte() % 6) {
              case 0:
                glMap1f(target, in.f(), in.f(), in.small(-1, 8), in.small(-1, 9), pool);
                break;
              case 1:
                // The furthest float read is bounded by 8 steps of 8, 8 steps of 64 and 4
                // components, 64 + 512 + 4 = 580, well within the pool.
                glMap2f(target, in.f(), in.f(), in.small(-1, 8), in.small(-1, 9), in.f(), in.f(), in.small(-1, 64),
                        in.small(-1, 9), pool);
                break;
              case 2:
                (in.byte() & 1 ? glEnable : glDisable)(in.byte() & 1 ? target : GL_AUTO_NORMAL);
                break;
              case 3:
                glMapGrid2f(in.small(-1, 16), in.f(), in.f(), in.small(-1, 16), in.f(), in.f());
                break;
              case 4:
                // Ranges reach one beyond the largest grid of 16 and below zero, and may be
                // reversed. GL_POINTS is a primitive and not a mesh mode, so it tries the mode
                // check.
                glEvalMesh2(in.pick({GL_POINT, GL_LINE, GL_FILL, GL_POINTS}), in.small(-2, 17), in.small(-2, 17),
                            in.small(-2, 17), in.small(-2, 17));
                break;
              default: {
                GLfloat coefficients[9 * 9 * 4];  // the largest map defined above
                glEvalCoord2f(in.f(), in.f());
                glEvalPoint1(in.i());
                glGetMapfv(target, in.pick({GL_COEFF, GL_ORDER, GL_DOMAIN}), coefficients);
              }
            }
            break;
          }
          case 0:
            // Resizes behind the context's back, without the callback and without its lower limits
            // of 4 and 1.
            ZB_resize(frame, nullptr, in.small(0, max_frame), in.small(0, max_frame));
            break;   // empty frames too
          case 1: {  // the destination holds max_frame rows of up to twice the widest frame row
            static const int pitches[] = {0, 16, 64, 4 * 64, 2 * 4 * 64, -4};
            ZB_copyFrameBuffer(frame, copy_out, pitches[in.byte() % 6]);
            break;
          }
          case 2:
            glPostProcess(postprocess);
            break;
        }
        break;
      default: {  // the scan converters directly, with any screen points
        // Three points are decoded whichever routine follows, so the number of values read does
        // not depend on it. Fields not assigned below stay zero.
        ZBufferPoint p[3] = {};
        for (ZBufferPoint &q : p) {
          // The remainder keeps the sign of the dividend, so positions lie from -4095 to 4095 and
          // two of them differ by at most 8190. Depth, texture coordinates and colours are left
          // unbounded.
          q.x = in.i() % 4096;
          q.y = in.i() % 4096;
          q.z = in.i();
          q.s = in.i();
          q.t = in.i();
          q.r = in.i();
          q.g = in.i();
          q.b = in.i();
        }
        // Set before the switch because the mapping routines take no texture argument and find it
        // through the frame buffer.
        ZB_setTexture(frame, texture_pixels);
        switch (in.byte() % 9) {
          case 0:
            ZB_plot(frame, &p[0]);
            break;
          case 1:
            ZB_line(frame, &p[0], &p[1]);
            break;
          case 2:
            ZB_line_z(frame, &p[0], &p[1]);
            break;
          case 3:
            ZB_fillTriangleFlat(frame, &p[0], &p[1], &p[2]);
            break;
          case 4:
            ZB_fillTriangleFlatNOBLEND(frame, &p[0], &p[1], &p[2]);
            break;
          case 5:
            ZB_fillTriangleSmooth(frame, &p[0], &p[1], &p[2]);
            break;
          case 6:
            ZB_fillTriangleSmoothNOBLEND(frame, &p[0], &p[1], &p[2]);
            break;
          case 7:
            ZB_fillTriangleMappingPerspective(frame, &p[0], &p[1], &p[2]);
            break;
          default:
            ZB_fillTriangleMappingPerspectiveNOBLEND(frame, &p[0], &p[1], &p[2]);
        }
      }
    }
  }
  // The context was initialised with the frame buffer, so it is closed first. The input may have
  // ended inside a primitive or an open list, so closing from those states is exercised too.
  glClose();
  ZB_close(frame);
  frame = nullptr;
}

}  // namespace

// Entry point called by libFuzzer. The result is 0 for all inputs, since failures show up as
// crashes or sanitizer reports. With size 0 the data pointer is not read: a context is opened
// without a callback and closed again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Input in(data, size);
  run(in);
  return 0;
}
