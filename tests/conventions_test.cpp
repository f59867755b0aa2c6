// The two conventions side by side: every row runs the same calls in a
// native context (glInit) and in one that follows OpenGL's (glInitOpenGL)
// and gives what each observes.
#include <cmath>
#include <functional>
#include <vector>

#include "support/fixture.h"

namespace {

using mbc::Conventions;

constexpr int kSize = 16;

// A context of either convention over a kSize x kSize frame, cleared to black
// with every depth word 0, identity matrices.
class Frame {
 public:
  explicit Frame(Conventions c) : zb_(ZB_open(kSize, kSize, ZB_MODE_RGBA, nullptr)) {
    if (c == Conventions::opengl)
      glInitOpenGL(zb_);
    else
      glInit(zb_);
    mbc::rearm_warnings();
    ZB_clear(zb_, 1, 0, 1, 0, 0, 0);
  }
  ~Frame() {
    glClose();
    ZB_close(zb_);
  }
  Frame(const Frame &) = delete;
  Frame &operator=(const Frame &) = delete;
  uint32_t pixel(int x, int y) const { return zb_->pbuf[y * kSize + x]; }
  uint16_t depth(int x, int y) const { return zb_->zbuf[y * kSize + x]; }
  // The first row (from the top) holding a pixel other than black, or -1.
  int first_lit_row() const {
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++)
        if (pixel(x, y) != 0) return y;
    return -1;
  }
  int lit_pixels() const {
    int n = 0;
    for (int k = 0; k < kSize * kSize; k++) n += zb_->pbuf[k] != 0;
    return n;
  }
  // The first column of row y holding a pixel other than black, or -1.
  int first_lit_column(int y) const {
    for (int x = 0; x < kSize; x++)
      if (pixel(x, y) != 0) return x;
    return -1;
  }

 private:
  ZBuffer *zb_;
};

// A square over the whole view volume at depth z.
void square(float z, float r = 1, float g = 1, float b = 1) {
  glColor3f(r, g, b);
  glBegin(GL_QUADS);
  glVertex3f(-1, -1, z);
  glVertex3f(1, -1, z);
  glVertex3f(1, 1, z);
  glVertex3f(-1, 1, z);
  glEnd();
}

struct Row {
  const char *point;
  std::function<int64_t(Frame &)> observe;
  int64_t native, opengl;
};

int64_t observed(Conventions c, const Row &row) {
  Frame f(c);
  return row.observe(f);
}

const std::vector<Row> &rows() {
  static const std::vector<Row> table = {
      {"glViewport counts y from the bottom row",
       [](Frame &f) -> int64_t {
         glViewport(0, 0, kSize, 4);
         square(0);
         return f.first_lit_row();
       },
       0, kSize - 4},
      {"glScissor counts y from the bottom row",
       [](Frame &f) -> int64_t {
         glScissor(0, 2, kSize, 3);
         glEnable(GL_SCISSOR_TEST);
         glClearColor(1, 1, 1, 1);
         glClear(GL_COLOR_BUFFER_BIT);
         return f.first_lit_row();
       },
       2, kSize - 5},
      {"an empty viewport draws nothing",
       [](Frame &f) -> int64_t {
         if (mbc::opengl_conventions()) glViewport(0, 0, 0, 4);  // natively this would end the process
         square(0);
         return f.lit_pixels();
       },
       kSize *kSize, 0},
      {"GL_LESS passes an equal depth natively, only a nearer one under OpenGL",
       [](Frame &f) -> int64_t {
         glEnable(GL_DEPTH_TEST);
         glDepthFunc(GL_LESS);
         square(0, 1, 0, 0);
         square(0, 0, 1, 0);
         return f.pixel(8, 8);
       },
       0x00FE00, 0xFE0000},
      {"glClearDepth: the word a depth clear writes",
       [](Frame &f) -> int64_t {
         glClearDepth(0.5);
         glClear(GL_DEPTH_BUFFER_BIT);
         return f.depth(3, 3);
       },
       0, 32768},
      {"GL_DEPTH_CLEAR_VALUE reads the clear depth",
       [](Frame &) -> int64_t {
         glClearDepth(0.25);
         GLfloat v = -1;
         glGetFloatv(GL_DEPTH_CLEAR_VALUE, &v);
         return static_cast<int64_t>(v * 100);
       },
       100, 25},
      {"the word of depth 0 (window depth 0.5)",
       [](Frame &f) -> int64_t {
         glEnable(GL_DEPTH_TEST);
         glDepthFunc(GL_ALWAYS);
         square(0);
         return f.depth(8, 8);
       },
       32768, 32768},
      {"the word of the near plane",
       [](Frame &f) -> int64_t {
         glEnable(GL_DEPTH_TEST);
         glDepthFunc(GL_ALWAYS);
         square(-1);
         return f.depth(8, 8);
       },
       0, 0xFFFF},
      {"glDepthRange(0, 0.5) maps depth 0 to window depth 0.25",
       [](Frame &f) -> int64_t {
         glDepthRange(0, 0.5);
         glEnable(GL_DEPTH_TEST);
         glDepthFunc(GL_ALWAYS);
         square(0);
         return f.depth(8, 8);
       },
       49152, 49151},
      {"glDepthRange moves the raster position's window depth (x 1000)",
       [](Frame &) -> int64_t {
         glDepthRange(0.5, 1);
         glRasterPos3f(0, 0, 0);
         GLfloat v[4] = {};
         glGetFloatv(GL_CURRENT_RASTER_POSITION, v);
         return std::lround(v[2] * 1000);
       },
       0, 750},
      {"glDepthRange moves the raster position's depth word",
       [](Frame &) -> int64_t {
         glDepthRange(0, 0.5);
         glRasterPos3f(0, 0, 0);
         return gl_ctx.rasterpos_zz;
       },
       49152, 49151},
      {"a pixel rectangle writes the raster position's word through glDepthRange",
       [](Frame &f) -> int64_t {
         const unsigned char white[4] = {255, 255, 255, 255};
         glDepthRange(0, 0.5);
         glEnable(GL_DEPTH_TEST);
         glDepthFunc(GL_ALWAYS);
         glRasterPos3f(0, 0, 0);
         glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);
         const int y = f.first_lit_row();
         return y < 0 ? -1 : f.depth(f.first_lit_column(y), y);
       },
       49152, 49151},
      {"glVertex4f divides by w",
       [](Frame &f) -> int64_t {
         glBegin(GL_POINTS);
         glVertex4f(0.5f, 0, 0, 2);
         glEnd();
         return f.first_lit_column(7);
       },
       11, 10},  // OpenGL: the pixel holding window x (0.25 + 1) x 16 / 2
      {"a vertex with negative w lies outside the view volume",
       [](Frame &f) -> int64_t {
         glBegin(GL_POINTS);
         glVertex4f(0, 0, 0, -1);
         glEnd();
         return f.lit_pixels();
       },
       1, 0},
      {"glRasterPos4f divides by w",
       [](Frame &) -> int64_t {
         glRasterPos4f(0.5f, 0, 0, 2);
         return static_cast<int64_t>(gl_ctx.rasterpos.v[0]);
       },
       11, 10},  // OpenGL: (0.25 + 1) x 16 / 2
      {"the current colour's alpha after initialisation (x 100)",
       [](Frame &) -> int64_t { return static_cast<int64_t>(gl_ctx.current_color.v[3] * 100); }, 0, 100},
      {"the initial unpack alignment",
       [](Frame &) -> int64_t {
         GLint a = 0;
         glGetIntegerv(GL_UNPACK_ALIGNMENT, &a);
         return a;
       },
       1, 4},
      {"a specular highlight without a library call",
       [](Frame &f) -> int64_t {
         const GLfloat none[] = {0, 0, 0, 1}, white[] = {1, 1, 1, 1};
         glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
         glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, none);
         glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
         glEnable(GL_LIGHTING);
         glEnable(GL_LIGHT0);
         glNormal3f(0, 0, 1);
         square(0);
         return f.pixel(8, 8);
       },
       0, 0xFEFEFE},
      {"a magenta texel",
       [](Frame &f) -> int64_t {
         const unsigned char magenta[4 * 3] = {255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0, 255};
         glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
         glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, magenta);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
         glEnable(GL_TEXTURE_2D);
         glBegin(GL_QUADS);
         glTexCoord2f(0, 0), glVertex3f(-1, -1, 0);
         glTexCoord2f(1, 0), glVertex3f(1, -1, 0);
         glTexCoord2f(1, 1), glVertex3f(1, 1, 0);
         glTexCoord2f(0, 1), glVertex3f(-1, 1, 0);
         glEnd();
         return f.pixel(8, 8);
       },
       0, 0xFE00FE},
  };
  return table;
}

TEST(Conventions, EachPointNativeAndOpenGL) {
  for (const Row &row : rows()) {
    EXPECT_EQ(observed(Conventions::native, row), row.native) << "native: " << row.point;
    EXPECT_EQ(observed(Conventions::opengl, row), row.opengl) << "OpenGL: " << row.point;
  }
}

// Ways of drawing blue over frame pixel (7, 7) at depth z: the three
// primitives, and a 4 x 4 pixel rectangle and bitmap at a raster position
// that puts them over it under either conventions.
struct Drawing {
  const char *name;
  void (*draw)(float z);
  bool native_untested_write;  // natively writes depth when drawn without the test
};

const Drawing drawings[] = {
    {"triangles", [](float z) { square(z, 0, 0, 1); }, true},
    {"segment",
     [](float z) {
       glColor3f(0, 0, 1);
       glBegin(GL_LINES);
       glVertex3f(-1, 0, z);
       glVertex3f(1, 0, z);
       glEnd();
     },
     false},
    {"point",
     [](float z) {
       glColor3f(0, 0, 1);
       glBegin(GL_POINTS);
       glVertex3f(-0.05f, 0.05f, z);  // inside pixel (7, 7) under both conventions, off its edges
       glEnd();
     },
     true},
    {"glDrawPixels",
     [](float z) {
       unsigned char rgba[4 * 4 * 4];
       for (int k = 0; k < 4 * 4; k++)
         rgba[4 * k] = 0, rgba[4 * k + 1] = 0, rgba[4 * k + 2] = 254, rgba[4 * k + 3] = 255;
       glRasterPos3f(-0.25f, -0.25f, z);
       glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
     },
     true},
    {"glBitmap",
     [](float z) {
       const GLubyte bits[4] = {0xF0, 0xF0, 0xF0, 0xF0};
       glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
       glColor3f(0, 0, 1);
       glRasterPos3f(-0.25f, -0.25f, z);
       glBitmap(4, 4, 0, 0, 0, 0, bits);
     },
     true},
};

// Every depth function against a stored surface at window depth 0.5, with
// each drawing nearer, at the same depth and farther.  Natively the
// functions the one rule cannot express draw as GL_LEQUAL does.
TEST(Conventions, DepthFunctions) {
  struct Case {
    GLenum func;
    bool native[3], opengl[3];  // drawn when nearer, equal, farther
  };
  const Case cases[] = {
      {GL_NEVER, {false, false, false}, {false, false, false}}, {GL_LESS, {true, true, false}, {true, false, false}},
      {GL_EQUAL, {true, true, false}, {false, true, false}},    {GL_LEQUAL, {true, true, false}, {true, true, false}},
      {GL_GREATER, {true, true, false}, {false, false, true}},  {GL_NOTEQUAL, {true, true, false}, {true, false, true}},
      {GL_GEQUAL, {true, true, false}, {false, true, true}},    {GL_ALWAYS, {true, true, true}, {true, true, true}},
  };
  const float depths[3] = {-0.5f, 0, 0.5f};
  for (const Conventions c : {Conventions::native, Conventions::opengl}) {
    for (const Case &k : cases) {
      for (int d = 0; d < 3; d++) {
        for (const Drawing &drawing : drawings) {
          Frame f(c);
          glEnable(GL_DEPTH_TEST);
          glDepthFunc(GL_ALWAYS);
          square(0, 1, 0, 0);
          glDepthFunc(k.func);
          drawing.draw(depths[d]);
          const bool want = (c == Conventions::native ? k.native : k.opengl)[d];
          EXPECT_EQ(f.pixel(7, 7), want ? 0x0000FEu : 0xFE0000u)
              << drawing.name << ", function 0x" << std::hex << k.func << std::dec << ", depth " << d
              << (c == Conventions::native ? ", native" : ", OpenGL");
        }
      }
    }
  }
}

// The depth switches.  Under OpenGL's conventions they act alike on every
// drawing: glDepthMask(GL_FALSE) keeps the stored depth, a disabled test
// passes every fragment and leaves the depth buffer alone, and GL_ALWAYS
// with the test on writes depth unconditionally.  Natively a drawing without
// the test (the test off, or GL_ALWAYS) writes its depth, but a segment does
// not.  The stored surface is at window depth 0.5 (word 32768), the drawing
// nearer (0.25) or farther (0.75).
TEST(Conventions, DepthSwitches) {
  struct Case {
    const char *name;
    bool test, mask;
    GLenum func;
    float z;
    uint16_t native, opengl;  // the word at (7, 7) afterwards; the drawing always shows
  };
  const Case cases[] = {
      {"mask off, nearer", true, false, GL_LESS, -0.5f, 32768, 32768},
      {"test off, farther", false, true, GL_LESS, 0.5f, 16384, 32768},
      {"test off, GL_NEVER", false, true, GL_NEVER, 0.5f, 16384, 32768},
      {"GL_ALWAYS, farther", true, true, GL_ALWAYS, 0.5f, 16384, 16384},
      {"GL_LESS, nearer", true, true, GL_LESS, -0.5f, 49152, 49151},
  };
  for (const Conventions c : {Conventions::native, Conventions::opengl}) {
    const bool native = c == Conventions::native;
    for (const Case &k : cases) {
      for (const Drawing &drawing : drawings) {
        Frame f(c);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        square(0, 1, 0, 0);
        if (!k.test) glDisable(GL_DEPTH_TEST);
        glDepthMask(k.mask ? GL_TRUE : GL_FALSE);
        glDepthFunc(k.func);
        drawing.draw(k.z);
        const bool untested = !k.test || k.func == GL_ALWAYS;
        const uint16_t word = native && untested && !drawing.native_untested_write ? 32768
                              : native                                             ? k.native
                                                                                   : k.opengl;
        const char *in = native ? ", native" : ", OpenGL";
        EXPECT_EQ(f.pixel(7, 7), 0x0000FEu) << drawing.name << ", " << k.name << in;
        EXPECT_EQ(f.depth(7, 7), word) << drawing.name << ", " << k.name << in;
      }
    }
  }
}

// What ends a native process is an OpenGL error (or nothing) under OpenGL's
// conventions, and the state stays as it was.
TEST(Conventions, RefusedInsteadOfEndingTheProcess) {
  struct Case {
    const char *name;
    void (*call)();
    const char *native_message;  // the fatal message
    GLenum opengl_error;
  };
  static const unsigned char texel[4] = {1, 2, 3, 4};
  const Case cases[] = {
      {"empty viewport", [] { glViewport(0, 0, 0, 4); }, "size too small", GL_NO_ERROR},
      {"negative viewport", [] { glViewport(0, 0, -1, 4); }, "size too small", GL_INVALID_VALUE},
      {"bordered texture", [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, texel); },
       "not handled", GL_INVALID_VALUE},
      {"wrong target", [] { glTexImage1D(GL_TEXTURE_2D, 0, GL_RGB, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel); },
       "not handled", GL_INVALID_ENUM},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case &k : cases) {
    {
      Frame f(Conventions::native);
      EXPECT_DEATH(k.call(), k.native_message) << k.name;
    }
    Frame f(Conventions::opengl);
    GLint before[4] = {};
    glGetIntegerv(GL_VIEWPORT, before);
    k.call();
    EXPECT_EQ(glGetError(), k.opengl_error) << k.name;
    GLint after[4] = {};
    glGetIntegerv(GL_VIEWPORT, after);
    if (k.opengl_error != GL_NO_ERROR) {
      EXPECT_EQ(after[2], before[2]) << k.name;
    }
  }
}

// Every allocation fails while one lives.
class NoMemory {
 public:
  NoMemory() : alloc_(mbc::alloc_hook), zalloc_(mbc::zalloc_hook) {
    mbc::alloc_hook = mbc::zalloc_hook = [](size_t) -> void * { return nullptr; };
  }
  ~NoMemory() {
    mbc::alloc_hook = alloc_;
    mbc::zalloc_hook = zalloc_;
  }
  NoMemory(const NoMemory &) = delete;
  NoMemory &operator=(const NoMemory &) = delete;

 private:
  void *(*alloc_)(size_t);
  void *(*zalloc_)(size_t);
};

// Running out of memory in a command: GL_OUT_OF_MEMORY and the state as it
// was under OpenGL's conventions (natively the process ends).
TEST(Conventions, OutOfMemoryIsAnError) {
  struct Case {
    const char *name;
    std::function<void()> call;
    std::function<bool()> unchanged;
    const char *native_message = "GL_OUT_OF_MEMORY";
  };
  static GLuint made[2];
  static GLTexture *bound;
  const std::vector<Case> cases = {
      {"glBindTexture",
       [] {
         bound = gl_ctx.current_texture;
         glBindTexture(GL_TEXTURE_2D, 7);
       },
       [] { return gl_ctx.current_texture == bound && !glIsTexture(7); }},
      {"glGenLists", [] { made[0] = glGenLists(3); }, [] { return made[0] == 0 && !glIsList(1) && !glIsList(2); }},
      {"glNewList", [] { glNewList(5, GL_COMPILE); }, [] { return gl_ctx.compile_flag == 0; },
       "Could not find or allocate list"},
      {"glGenBuffers", [] { glGenBuffers(2, made); }, [] { return made[0] == 0 && made[1] == 0; }},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case &k : cases) {
    {
      Frame f(Conventions::native);
      EXPECT_DEATH(
          {
            NoMemory none;
            k.call();
          },
          k.native_message)
          << k.name;
    }
    Frame f(Conventions::opengl);
    {
      NoMemory none;
      k.call();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY)) << k.name;
    EXPECT_TRUE(k.unchanged()) << k.name;
  }
}

// The handlers' refusals raise OpenGL's errors under both conventions.
TEST(Conventions, RefusalsRaiseErrors) {
  struct Case {
    const char *name;
    void (*call)();
    GLenum error;
  };
  const Case cases[] = {
      {"glScissor with a negative size", [] { glScissor(0, 0, -1, 2); }, GL_INVALID_VALUE},
      {"glDepthFunc with no function", [] { glDepthFunc(GL_RGB); }, GL_INVALID_ENUM},
      {"glTexImage2D with a negative width",
       [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, -1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr); }, GL_INVALID_VALUE},
  };
  for (const Conventions c : {Conventions::native, Conventions::opengl}) {
    for (const Case &k : cases) {
      Frame f(c);
      k.call();
      EXPECT_EQ(glGetError(), k.error) << k.name;
    }
  }
}

}  // namespace

namespace {

// Under OpenGL's conventions a copy takes the window rectangle from (x, y)
// with y from the bottom, its bottom row becoming the image's row 0, at its
// own size and with opaque alpha; the
// library's own copy reads the 256 rows above row y from the top.
TEST(Conventions, CopyTexImageReadsTheWindowRectangle) {
  Frame f(Conventions::opengl);
  ZBuffer &zb = *gl_ctx.zb;
  // Window row 0 is the frame's last row; mark window (1, 0) and (1, 1).
  zb.pbuf[(kSize - 1) * kSize + 1] = 0xFF0000;
  zb.pbuf[(kSize - 2) * kSize + 1] = 0x00FF00;
  glBindTexture(GL_TEXTURE_2D, 1);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 0, 2, 2, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLint w = 0, h = 0;
  const auto *texels = static_cast<const uint32_t *>(glGetTexturePixmap(1, 0, &w, &h));
  ASSERT_NE(texels, nullptr);
  ASSERT_EQ(w, 2) << "the image keeps the rectangle's size";
  ASSERT_EQ(h, 2);
  EXPECT_EQ(texels[0], 0xFFFF0000u) << "image row 0 is the rectangle's bottom row";
  EXPECT_EQ(texels[w], 0xFF00FF00u) << "the rectangle's second row is the image's second";
  EXPECT_EQ(texels[1], 0xFF000000u) << "window column 2 is black";
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 2, 2, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE)) << "a border";
  glCopyTexImage2D(GL_TEXTURE_1D, 0, GL_RGB, 0, 0, 2, 2, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE)) << "a one-dimensional copy of two rows";
}

}  // namespace
