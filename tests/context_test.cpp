// The context: the state glInit leaves, what glClose releases, the strings,
// the choice of fast paths.
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "support/fixture.h"

namespace {

// Looks at raw bytes, so pointers, padding and the sign of a zero all count.
bool is_zero(const void *p, size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (size_t k = 0; k < n; k++)
    if (b[k]) return false;
  return true;
}

// The comparison is exact, and the label in what tells which vector failed, since the reported
// line is in this helper.
void expect_v4(const V4 &v, float x, float y, float z, float w, const char *what) {
  EXPECT_EQ(v.v[0], x) << what;
  EXPECT_EQ(v.v[1], y) << what;
  EXPECT_EQ(v.v[2], z) << what;
  EXPECT_EQ(v.v[3], w) << what;
}

class Context : public mbctest::GLTest {
 protected:
  // The sides differ so that a mix-up of width and height shows in the viewport numbers.
  Context() : GLTest(320, 200) {}
};

TEST_F(Context, DefaultsAfterInit) {
  const GLContext &c = gl_ctx;
  EXPECT_EQ(c.zb, zb());
  expect_v4(c.current_color, 1, 1, 1, 0, "current colour: alpha 0");
  expect_v4(c.current_normal, 1, 0, 0, 0, "current normal");
  expect_v4(c.current_tex_coord, 0, 0, 0, 1, "texture coordinate");
  expect_v4(c.clear_color, 0, 0, 0, 0, "clear colour");
  expect_v4(c.ambient_light_model, 0.2f, 0.2f, 0.2f, 1, "ambient light");
  expect_v4(c.rasterpos, 0, 0, 0, 1, "raster position");
  expect_v4(c.rastervertex.pc, 0, 0, 0, 1, "raster vertex");
  // Every light gets the white diffuse and specular colours that standard OpenGL gives to light 0
  // alone.
  for (const GLLight &l : c.lights) {
    expect_v4(l.diffuse, 1, 1, 1, 1, "light diffuse");
    expect_v4(l.specular, 1, 1, 1, 1, "light specular");
    expect_v4(l.position, 0, 0, 1, 0, "light position");
    EXPECT_EQ(l.spot_cutoff, 180.0f);
    EXPECT_EQ(l.attenuation[0], 1.0f);
    EXPECT_EQ(l.enabled, 0);
  }
  for (const GLMaterial &m : c.materials) {
    expect_v4(m.ambient, 0.2f, 0.2f, 0.2f, 1, "material ambient");
    expect_v4(m.diffuse, 0.8f, 0.8f, 0.8f, 1, "material diffuse");
    expect_v4(m.specular, 0, 0, 0, 1, "material specular");
  }
  EXPECT_EQ(c.first_light, nullptr);
  EXPECT_EQ(c.exec_flag, 1);
  EXPECT_EQ(c.compile_flag, 0);
  EXPECT_EQ(c.textsize, GL_TEXT_SIZE8x8);
  EXPECT_EQ(c.current_shade_model, GL_SMOOTH);
  EXPECT_EQ(c.current_cull_face, GL_BACK);
  EXPECT_EQ(c.polygon_mode_front, GL_FILL);
  EXPECT_EQ(c.polygon_mode_back, GL_FILL);
  EXPECT_EQ(c.current_color_material_mode, GL_FRONT_AND_BACK);
  EXPECT_EQ(c.current_color_material_type, GL_AMBIENT_AND_DIFFUSE);
  EXPECT_EQ(c.drawbuffer, GL_FRONT);
  EXPECT_EQ(c.readbuffer, GL_FRONT);
  EXPECT_EQ(c.current_edge_flag, 1);
  EXPECT_EQ(c.matrix_model_projection_updated, 1);
  EXPECT_EQ(c.pzoomx, 1.0f);
  EXPECT_EQ(c.pzoomy, 1.0f);
  EXPECT_EQ(c.rasterposvalid, 0);
  EXPECT_EQ(c.matrix_stack_depth_max[0], 32);
  EXPECT_EQ(c.matrix_stack_depth_max[1], 8);
  EXPECT_EQ(c.matrix_stack_depth_max[2], 8);
  // With nothing pushed, each pointer stands at the first matrix of its own stack.
  for (int k = 0; k < 3; k++) EXPECT_EQ(c.matrix_stack_ptr[k], c.matrix_stack[k]);
  ASSERT_NE(c.current_texture, nullptr);
  // A texture with handle 0 is bound from the start, even though texturing is off, so the pointer
  // is not null before the first glBindTexture.
  EXPECT_EQ(c.current_texture->handle, 0);
  EXPECT_EQ(c.texture_2d_enabled, 0);

  EXPECT_EQ(zb()->sfactor, GL_ONE);
  EXPECT_EQ(zb()->dfactor, GL_ZERO);
  EXPECT_EQ(zb()->blendeq, GL_FUNC_ADD);
  EXPECT_EQ(zb()->enable_blend, 0);
  EXPECT_EQ(zb()->pointsize, 1.0f);
  EXPECT_EQ(zb()->depth_test, 0);
  EXPECT_EQ(zb()->depth_write, 1);
}

TEST_F(Context, ViewportCoversTheFrameBuffer) {
  const GLViewport &v = gl_ctx.viewport;
  EXPECT_EQ(v.xmin, 0);
  EXPECT_EQ(v.ymin, 0);
  EXPECT_EQ(v.xsize, 320);
  EXPECT_EQ(v.ysize, 200);
  // The x scale is (320 - 0.5) / 2 = 159.75, so x = -1 gives 0 and x = 1 gives 319.5, still in
  // column 319. The y scale is (200 - 0.5) / 2, negative because rows count downwards: y = 1 is
  // row 0. For depth, z = -1 gives 2^30 + 8192 and z = 1 gives 8192, so nearer points have larger
  // values.
  EXPECT_EQ(v.scale.v[0], 159.75f);
  EXPECT_EQ(v.scale.v[1], -99.75f);
  EXPECT_EQ(v.scale.v[2], -536870912.0f);
  EXPECT_EQ(v.trans.v[0], 159.75f);
  EXPECT_EQ(v.trans.v[1], 99.75f);
  EXPECT_EQ(v.trans.v[2], 536879104.0f);
}

TEST_F(Context, StringsIdentifyTheLibrary) {
  EXPECT_STREQ(renderer_string, "Marbec");
  // Calling rfind with position 0 can only match at the start, so this is a prefix test. The rest
  // of the version string is left open.
  EXPECT_EQ(std::string(version_string).rfind("1.0 Marbecv1.0 ", 0), 0u);
  EXPECT_NE(std::string(vendor_string).find("the Marbec developers"), std::string::npos);
  EXPECT_NE(std::string(license_string).find('\n'), std::string::npos);
  std::istringstream tokens(extensions_string);
  std::string t;
  int n = 0;
  while (tokens >> t) {
    EXPECT_EQ(t.rfind("MBC_", 0), 0u) << t;
    n++;
  }
  // The number of extensions is fixed here and has to change together with the string.
  EXPECT_EQ(n, 17);
  const std::string ext(extensions_string);
  // Reading tokens with >> skips any run of blanks, so doubled and trailing spaces need checks of
  // their own.
  EXPECT_EQ(ext.find("  "), std::string::npos);
  EXPECT_NE(ext.back(), ' ');
}

TEST_F(Context, CloseReleasesEverythingAndInitStartsOver) {
  glNewList(3, GL_COMPILE);
  for (int k = 0; k < 2000; k++) glVertex3f(0, 0, 0);  // more than one block
  glEndList();
  glBindTexture(GL_TEXTURE_2D, 7);
  GLuint b[2];
  glGenBuffers(2, b);
  glClose();
  // glClose clears the whole context but leaves the frame buffer usable, so the same zb() can be
  // passed to glInit below.
  EXPECT_TRUE(is_zero(&gl_ctx, sizeof gl_ctx));
  glInit(zb());
  EXPECT_EQ(gl_ctx.exec_flag, 1);
  EXPECT_EQ(glIsList(3), 0);
  EXPECT_NE(gl_ctx.current_texture, nullptr);
}

// The library's live blocks, counted through the allocation hooks.
class LiveBlocks {
 public:
  // Saves the three hooks and puts counting ones in their place. Only blocks allocated while the
  // object lives are counted, so it has to be created before glInit and outlive glClose.
  LiveBlocks() {
    saved_ = {mbc::alloc_hook, mbc::zalloc_hook, mbc::release_hook};
    mbc::alloc_hook = [](size_t n) { return track(std::malloc(n)); };
    mbc::zalloc_hook = [](size_t n) { return track(std::calloc(1, n)); };
    mbc::release_hook = [](void *p) {
      // The address leaves the set before the block is freed, as malloc may hand out the same
      // address again. A null pointer passes through both calls without effect.
      live().erase(p);
      std::free(p);
    };
  }
  ~LiveBlocks() {
    mbc::alloc_hook = saved_.alloc;
    mbc::zalloc_hook = saved_.zalloc;
    mbc::release_hook = saved_.release;
    // The set is static and outlives the object, so it is emptied for the next instance.
    live().clear();
  }
  size_t count() const { return live().size(); }

 private:
  // The hooks are plain function pointers and their lambdas cannot capture this, so the set they
  // share has to be static.
  static std::set<void *> &live() {
    static std::set<void *> blocks;
    return blocks;
  }
  static void *track(void *p) {
    // A failed allocation is passed on as null and not counted.
    if (p) live().insert(p);
    return p;
  }
  // The braced list in the constructor fills these in order, so alloc, zalloc and release must
  // stay in this sequence.
  struct {
    void *(*alloc)(size_t);
    void *(*zalloc)(size_t);
    void (*release)(void *);
  } saved_;
};

TEST(ContextInit, InitOnAnOpenContextReleasesWhatItHeldFirst) {
  // The frame buffer is opened before the counting starts and closed after the inner block has
  // restored the hooks, so its own memory never enters the counts.
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  {
    LiveBlocks blocks;
    glInit(zb);
    // A context holds some blocks even when new. This number is the baseline that each later
    // glInit must return to; a block leaked in a round would leave the count above it.
    const size_t fresh = blocks.count();
    for (int round = 0; round < 3; round++) {
      glNewList(3, GL_COMPILE);
      for (int k = 0; k < 2000; k++) glVertex3f(0, 0, 0);  // more than one block
      glEndList();
      glBindTexture(GL_TEXTURE_2D, 7);
      GLuint b[2];
      glGenBuffers(2, b);
      glBindBuffer(GL_ARRAY_BUFFER, b[0]);
      glBufferData(GL_ARRAY_BUFFER, 4096, nullptr, GL_STATIC_DRAW);
      glMatrixMode(GL_PROJECTION);
      // Shows that the list, texture and buffers really were counted; otherwise the equality below
      // could hold without anything having been released.
      EXPECT_GT(blocks.count(), fresh);
      glInit(zb);
      EXPECT_EQ(blocks.count(), fresh) << "round " << round;
      EXPECT_EQ(glIsList(3), 0);
      EXPECT_EQ(gl_ctx.matrix_mode, 0);
    }
    glClose();
    EXPECT_EQ(blocks.count(), 0u);
  }
  ZB_close(zb);
}

TEST(ContextInit, InitWithoutAFrameBufferOnlyWarns) {
  const std::string closed = mbctest::stderr_of([] { glInit(nullptr); });
  EXPECT_EQ(closed, "*WARNING* glInit: no frame buffer\n");
  EXPECT_TRUE(is_zero(&gl_ctx, sizeof gl_ctx));

  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  glInit(zb);
  glNewList(3, GL_COMPILE);
  glEndList();
  const std::string open = mbctest::stderr_of([] { glInit(nullptr); });
  // The same text is expected a second time, so this warning must not be limited to one per run.
  EXPECT_EQ(open, closed);
  EXPECT_EQ(gl_ctx.zb, zb) << "the open context stays as it was";
  EXPECT_EQ(glIsList(3), 1);
  glClose();
  ZB_close(zb);
}

TEST(ContextInit, ConventionsAreChosenAtCreationAndAnswered) {
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  const struct {
    void (*init)(void *);
    GLint conventions;
    const char *version_start;
  } cases[] = {{glInit, GL_MBC_NATIVE, "1.0 Marbec"}, {glInitOpenGL, GL_MBC_OPENGL, "1.1 "}};
  for (const auto &k : cases) {
    k.init(zb);
    // Minus one stands for no answer, so a query that wrote nothing would fail the check.
    GLint answer = -1;
    glGetIntegerv(GL_MBC_CONVENTIONS, &answer);
    EXPECT_EQ(answer, k.conventions);
    const auto *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    EXPECT_EQ(std::string(version).rfind(k.version_start, 0), 0u) << version;
    glClose();
  }
  ZB_close(zb);
}

TEST(ContextInit, FirstErrorSticksUntilRead) {
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  glInit(zb);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The first error is kept and the second is dropped. Reading returns the first and clears it, so
  // the next read finds no error.
  mbc::set_error(GL_INVALID_ENUM);
  mbc::set_error(GL_INVALID_VALUE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  mbc::set_error(GL_OUT_OF_MEMORY);
  // There is no glClose before this call, so glInit itself has to discard the pending error.
  glInit(zb);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a new context starts without an error";
  glClose();
  ZB_close(zb);
}

// Sets MARBEC_ISA (or removes it, for nullptr) for the life of the object,
// then puts back what the run was started with and the paths it chose.
class IsaVariable {
 public:
  IsaVariable() {
    // The text is copied because the pointer from getenv may become invalid once the variable is
    // changed. An empty optional means that it was not set.
    if (const char *v = std::getenv("MARBEC_ISA")) saved_ = v;
  }
  ~IsaVariable() {
    set(saved_ ? saved_->c_str() : nullptr);
    // The variable must be restored first, since the paths are chosen from its value.
    mbc::choose_fast_paths();
  }
  // A copy would restore the environment a second time when it was destroyed.
  IsaVariable(const IsaVariable &) = delete;
  IsaVariable &operator=(const IsaVariable &) = delete;

  static void set(const char *value) {
#ifdef _WIN32
    _putenv_s("MARBEC_ISA", value ? value : "");  // an empty value removes it
#else
    if (value) {
      setenv("MARBEC_ISA", value, 1);
    } else {
      unsetenv("MARBEC_ISA");
    }
#endif
  }

 private:
  std::optional<std::string> saved_;
};

// glInit reads MARBEC_ISA whatever the switches were left at: plain takes
// every plain form, sse2 and no value the fastest, anything else the
// fastest with one warning.
TEST(ContextInit, IsaVariableChoosesThePaths) {
  // The expected switches come from a default-constructed object, not from a fixed true, so the
  // test follows whatever the defaults are.
  const mbc::FastPaths fastest;
  const struct {
    const char *value;
    bool plain;
    const char *warning;
  } cases[] = {
      {"plain", true, ""},
      {"sse2", false, ""},
      {nullptr, false, ""},
      {"avx9", false, "*WARNING* MARBEC_ISA=avx9 is not one of plain, sse2; the fastest paths are used\n"},
  };
  IsaVariable variable;
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  for (const auto &k : cases) {
    const char *shown = k.value ? k.value : "(unset)";
    IsaVariable::set(k.value);
    mbc::runtime.paths = mbc::FastPaths{!k.plain, !k.plain, !k.plain};  // the opposite of what should come
    mbc::rearm_warnings();
    const std::string said = mbctest::stderr_of([&] { glInit(zb); });
    // A reference, not a copy, so the check after glClose reads the switches as they are then.
    const mbc::FastPaths &p = mbc::runtime.paths;
    EXPECT_EQ(p.sse2_spans, k.plain ? false : fastest.sse2_spans) << shown;
    EXPECT_EQ(p.sse2_vertices, k.plain ? false : fastest.sse2_vertices) << shown;
    EXPECT_EQ(p.pointed_slots, k.plain ? false : fastest.pointed_slots) << shown;
    EXPECT_EQ(said, k.warning) << shown;
    glClose();
    EXPECT_EQ(p.sse2_spans, k.plain ? false : fastest.sse2_spans) << "glClose keeps the choice: " << shown;
  }
  ZB_close(zb);
}

TEST(ContextInit, AllocatorThatDoesNotZeroFillIsFatal) {
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  // The statement runs in a child process that is expected to exit with code 1, so the replaced
  // hook and the half-made context do not reach the other tests.
  EXPECT_EXIT(
      {
        // Static storage: the check fails on the first block, which is never freed.
        mbc::zalloc_hook = [](size_t n) -> void * {
          static unsigned char dirty[4096];
          std::memset(dirty, 0xA5, sizeof dirty);
          // Each request of up to 4096 bytes gets the same block filled with 0xA5; a larger one
          // gets null.
          return n <= sizeof dirty ? dirty : nullptr;
        };
        glInit(zb);
      },
      ::testing::ExitedWithCode(1), "^Marbec: fatal error: MARBEC_FAILED_RUNTIME_COMPAT_TEST\n$");
  ZB_close(zb);
}

TEST(ContextInit, TableAllocationFailureIsFatal) {
  ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
  // Only requests of exactly 1024 bytes succeed, and they are zeroed, so that initialisation gets
  // past the zero-fill check and fails on a later table. The number has to match the size of the
  // block which that check asks for.
  EXPECT_EXIT(
      {
        mbc::zalloc_hook = [](size_t n) -> void * { return n == 1024 ? std::calloc(1, n) : nullptr; };
        glInit(zb);
      },
      ::testing::ExitedWithCode(1), "^Marbec: fatal error: MARBEC_CANNOT_INIT_OOM\n$");
  ZB_close(zb);
}

}  // namespace
