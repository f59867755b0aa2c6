// The attribute stacks: which state each group restores, the light chain,
// texture bindings by name, stack limits, lists, and the client groups.
#include <algorithm>
#include <functional>
#include <vector>

#include "support/fixture.h"

namespace {

using Attrib = mbctest::GLTest;

// One piece of state: a group it belongs to, a change of it, and its value.
struct Piece {
  // Printed in failure messages only, to tell which row of the table failed.
  const char *what;
  // May hold several bits, and popping any one of them must bring the piece back. "blend" carries
  // the enable and colour-buffer bits, so either group restores it.
  GLbitfield group;
  // Must move the value away from its initial state, or the check that pieces outside the group
  // stay changed would fail.
  std::function<void()> change;
  // Returned as double so that floats, flags, enums and names can be kept in one vector and
  // compared exactly.
  std::function<double()> value;
};

// The table is built once, on the first call. Its lambdas capture nothing and read gl_ctx when
// they run, so the same table serves each context that the test below creates.
const std::vector<Piece> &pieces() {
  static const std::vector<Piece> all = {
      {"colour", GL_CURRENT_BIT, [] { glColor3f(0.25f, 0, 0); }, [] { return gl_ctx.current_color.v[0]; }},
      {"raster x", GL_CURRENT_BIT, [] { glRasterPos2f(0.5f, 0); }, [] { return gl_ctx.rasterpos.v[0]; }},
      {"point size", GL_POINT_BIT, [] { glPointSize(7); }, [] { return gl_ctx.zb->pointsize; }},
      {"front face", GL_POLYGON_BIT, [] { glFrontFace(GL_CW); }, [] { return gl_ctx.current_front_face; }},
      {"polygon mode", GL_POLYGON_BIT, [] { glPolygonMode(GL_FRONT, GL_LINE); },
       [] { return gl_ctx.polygon_mode_front; }},
      {"zoom", GL_PIXEL_MODE_BIT, [] { glPixelZoom(2, 2); }, [] { return gl_ctx.pzoomx; }},
      {"light diffuse", GL_LIGHTING_BIT,
       [] {
         // Only the first component is compared, so that is the one that has to differ from the
         // light's initial diffuse colour.
         const float d[4] = {0.5f, 0, 0, 1};
         glLightfv(GL_LIGHT2, GL_DIFFUSE, d);
       },
       [] { return gl_ctx.lights[2].diffuse.v[0]; }},
      {"shininess", GL_LIGHTING_BIT, [] { glMaterialf(GL_FRONT, GL_SHININESS, 30); },
       [] { return gl_ctx.materials[0].shininess; }},
      {"shade model", GL_LIGHTING_BIT, [] { glShadeModel(GL_FLAT); }, [] { return gl_ctx.current_shade_model; }},
      {"depth func", GL_DEPTH_BUFFER_BIT, [] { glDepthFunc(GL_ALWAYS); }, [] { return gl_ctx.depth_func; }},
      {"depth mask", GL_DEPTH_BUFFER_BIT, [] { glDepthMask(0); }, [] { return gl_ctx.zb->depth_write; }},
      {"blend func", GL_COLOR_BUFFER_BIT, [] { glBlendFunc(GL_ONE, GL_ONE); }, [] { return gl_ctx.zb->dfactor; }},
      {"clear colour", GL_COLOR_BUFFER_BIT, [] { glClearColor(1, 0, 0, 0); }, [] { return gl_ctx.clear_color.v[0]; }},
      {"blend", GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT, [] { glEnable(GL_BLEND); },
       [] { return gl_ctx.zb->enable_blend; }},
      {"depth test", GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT, [] { glEnable(GL_DEPTH_TEST); },
       [] { return gl_ctx.zb->depth_test; }},
      {"cull face", GL_ENABLE_BIT | GL_POLYGON_BIT, [] { glEnable(GL_CULL_FACE); },
       [] { return gl_ctx.cull_face_enabled; }},
      {"lighting", GL_ENABLE_BIT | GL_LIGHTING_BIT, [] { glEnable(GL_LIGHTING); },
       [] { return gl_ctx.lighting_enabled; }},
      {"light 3", GL_ENABLE_BIT | GL_LIGHTING_BIT, [] { glEnable(GL_LIGHT3); },
       [] { return gl_ctx.lights[3].enabled; }},
      {"normalize", GL_ENABLE_BIT | GL_TRANSFORM_BIT, [] { glEnable(GL_NORMALIZE); },
       [] { return gl_ctx.normalize_enabled; }},
      {"texture 2d", GL_ENABLE_BIT | GL_TEXTURE_BIT, [] { glEnable(GL_TEXTURE_2D); },
       [] { return gl_ctx.texture_2d_enabled; }},
      {"scissor test", GL_ENABLE_BIT | GL_SCISSOR_BIT, [] { glEnable(GL_SCISSOR_TEST); },
       [] { return gl_ctx.scissor_test; }},
      {"binding", GL_TEXTURE_BIT, [] { glBindTexture(GL_TEXTURE_2D, 9); },
       [] { return gl_ctx.current_texture->handle; }},
      {"viewport", GL_VIEWPORT_BIT, [] { glViewport(3, 4, 20, 30); }, [] { return gl_ctx.viewport.xmin; }},
      {"scissor box", GL_SCISSOR_BIT, [] { glScissor(1, 2, 3, 4); }, [] { return gl_ctx.scissor_box[3]; }},
      {"matrix mode", GL_TRANSFORM_BIT, [] { glMatrixMode(GL_PROJECTION); }, [] { return gl_ctx.matrix_mode; }},
      {"list base", GL_LIST_BIT, [] { glListBase(40); }, [] { return gl_ctx.listbase; }},
  };
  return all;
}

// Each group brings back exactly its own pieces, and GL_ALL_ATTRIB_BITS all.
TEST_F(Attrib, EachGroupRestoresItsOwnState) {
  const GLbitfield groups[] = {GL_CURRENT_BIT,  GL_POINT_BIT,        GL_POLYGON_BIT,      GL_PIXEL_MODE_BIT,
                               GL_LIGHTING_BIT, GL_DEPTH_BUFFER_BIT, GL_COLOR_BUFFER_BIT, GL_ENABLE_BIT,
                               GL_TEXTURE_BIT,  GL_VIEWPORT_BIT,     GL_SCISSOR_BIT,      GL_TRANSFORM_BIT,
                               GL_LIST_BIT,     GL_ALL_ATTRIB_BITS};
  // Every round needs a fresh context, because the pieces outside the group stay changed after the
  // pop. Without the restart, the next round would record those changed values as its starting
  // point, and changing them again would make no difference.
  for (GLbitfield g : groups) {
    glClose();
    glInit(zb());
    std::vector<double> before;
    // Recorded in table order, so before[k] belongs to pieces()[k].
    for (const Piece &p : pieces()) before.push_back(p.value());
    glPushAttrib(g);
    for (const Piece &p : pieces()) p.change();
    glPopAttrib();
    for (size_t k = 0; k < pieces().size(); k++) {
      const Piece &p = pieces()[k];
      // One shared bit is enough. Under GL_ENABLE_BIT the "blend" switch must come back while
      // "blend func", which has only the colour-buffer bit, must keep its change. Under
      // GL_ALL_ATTRIB_BITS each piece takes the first branch.
      if (p.group & g)
        EXPECT_EQ(p.value(), before[k]) << p.what << " under group 0x" << std::hex << g;
      else
        EXPECT_NE(p.value(), before[k]) << p.what << " is not in group 0x" << std::hex << g;
    }
  }
}

// The pop has to do more than reset the enabled flags: light 0 must be linked in again and light 5
// taken out, as the chain is a separate linked list through the lights.
TEST_F(Attrib, PoppedLightSwitchesRebuildTheChainOfEnabledLights) {
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHT0);
  glEnable(GL_LIGHT5);
  glPopAttrib();
  std::vector<int> chain;
  for (GLLight *l = gl_ctx.first_light; l; l = l->next) chain.push_back(static_cast<int>(l - gl_ctx.lights));
  // The order of the chain is left open. A light linked twice would still show after sorting, for
  // example as 0, 0, 1.
  std::sort(chain.begin(), chain.end());
  EXPECT_EQ(chain, (std::vector<int>{0, 1}));
}

// The binding is saved by name: a texture deleted in between comes back as
// a fresh object of that name, never as freed memory.
TEST_F(Attrib, TextureBindingComesBackByName) {
  // No glGenTextures is needed: binding an unused name creates the texture.
  glBindTexture(GL_TEXTURE_2D, 4);
  glPushAttrib(GL_TEXTURE_BIT);
  const GLuint four = 4;
  // The texture is deleted while it is bound, so at the pop the saved name 4 no longer has an
  // object behind it.
  glDeleteTextures(1, &four);
  glPopAttrib();
  EXPECT_EQ(gl_ctx.current_texture->handle, 4);
  EXPECT_EQ(glIsTexture(4), 1);
}

// Each level saves a different point size, so the size after a pop tells which level was read.
TEST_F(Attrib, FullStackAndEmptyStackChangeNothing) {
  for (int k = 0; k < MAX_ATTRIB_STACK_DEPTH; k++) {
    // The sizes saved run from 1 at the bottom to MAX_ATTRIB_STACK_DEPTH at the top.
    glPointSize(static_cast<float>(k + 1));
    glPushAttrib(GL_POINT_BIT);
  }
  glPointSize(100);
  glPushAttrib(GL_POINT_BIT);  // one too many: not saved
  EXPECT_EQ(gl_ctx.attrib_stack_depth, MAX_ATTRIB_STACK_DEPTH);
  glPopAttrib();
  // The last accepted push had k = 15 and saved size 16. Seeing 16 rather than 100 shows that the
  // refused push did not overwrite the top entry.
  EXPECT_EQ(gl_ctx.zb->pointsize, 16.0f);
  // Starts at 1 because one pop is already done. The other 15 empty the stack and end on the size
  // saved first, 1.
  for (int k = 1; k < MAX_ATTRIB_STACK_DEPTH; k++) glPopAttrib();
  EXPECT_EQ(gl_ctx.zb->pointsize, 1.0f);
  glPointSize(3);
  glPopAttrib();  // empty
  EXPECT_EQ(gl_ctx.zb->pointsize, 3.0f);
  // The error flag keeps the first error until it is read, so the overflow of the extra push hides
  // the underflow of the extra pop.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_OVERFLOW)) << "the first of the two errors";
}

// A depth a program wrote into the context, outside the stacks, neither
// pushes nor pops (under the sanitizers an access outside would fail).
TEST_F(Attrib, DepthsOutsideTheStackChangeNothing) {
  // Just below the range, just above it and far above it. MAX_ATTRIB_STACK_DEPTH itself is left
  // out because it is the valid depth of a full stack.
  for (int depth : {-1, MAX_ATTRIB_STACK_DEPTH + 1, 1 << 30}) {
    gl_ctx.attrib_stack_depth = depth;
    gl_ctx.client_attrib_stack_depth = depth;
    glPointSize(5);
    glPushAttrib(GL_POINT_BIT);
    glPopAttrib();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPopClientAttrib();
    EXPECT_EQ(gl_ctx.attrib_stack_depth, depth);
    EXPECT_EQ(gl_ctx.client_attrib_stack_depth, depth);
    EXPECT_EQ(gl_ctx.zb->pointsize, 5.0f);
  }
  // Puts back the depth of an empty stack, so that nothing after the loop meets the last bad
  // value.
  gl_ctx.attrib_stack_depth = gl_ctx.client_attrib_stack_depth = 0;
}

// With GL_COMPILE the calls are only recorded. The push takes words 0 and 1 (opcode and mask),
// glEnable words 2 to 4, and the pop starts at word 5.
TEST_F(Attrib, ServerPushesAndPopsAreRecordedInLists) {
  glNewList(1, GL_COMPILE);
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_BLEND);
  glPopAttrib();
  glEndList();
  const std::vector<GLParam> w = mbctest::list_words(1);
  ASSERT_GE(w.size(), 7u);
  EXPECT_EQ(w[0].op, OP_PushAttrib);
  EXPECT_EQ(w[1].ui, static_cast<uint32_t>(GL_ENABLE_BIT));
  EXPECT_EQ(w[5].op, OP_PopAttrib);
  // Still 0, so compiling did not run the push.
  EXPECT_EQ(gl_ctx.attrib_stack_depth, 0);
  glCallList(1);
  // The replay enables blending between its own push and pop, so blending ends up off again.
  EXPECT_EQ(gl_ctx.zb->enable_blend, 0);
}

TEST_F(Attrib, ClientGroupsRestorePixelStoreAndArrays) {
  float a[8] = {}, b[8] = {};
  glVertexPointer(3, GL_FLOAT, 0, a);
  // Saves both client groups, with the array pointing at a and still disabled.
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  glVertexPointer(2, GL_FLOAT, 1, b);
  glEnableClientState(GL_VERTEX_ARRAY);
  // No edge flag pointer was set before the push, so the pop has to bring back a null pointer.
  glEdgeFlagPointer(0, b);
  glPopClientAttrib();
  EXPECT_EQ(gl_ctx.unpack_alignment, 1);
  EXPECT_EQ(gl_ctx.vertex_array, a);
  EXPECT_EQ(gl_ctx.vertex_array_size, 3);
  EXPECT_EQ(gl_ctx.client_states, 0);
  EXPECT_EQ(gl_ctx.edge_flag_array, nullptr);

  // The second round saves pixel-store state alone, so the alignment comes back but the vertex
  // pointer stays on b.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glVertexPointer(2, GL_FLOAT, 1, b);
  glPopClientAttrib();
  EXPECT_EQ(gl_ctx.unpack_alignment, 1);
  EXPECT_EQ(gl_ctx.vertex_array, b) << "not in the pixel-store group";
}

// An array over a buffer freed since the push is left unset and disabled.
TEST_F(Attrib, ArrayOverAFreedBufferIsNotRestored) {
  GLuint buf = 0;
  glGenBuffers(1, &buf);
  glBindBuffer(GL_ARRAY_BUFFER, buf);
  const float data[6] = {};
  glBufferData(GL_ARRAY_BUFFER, sizeof data, data, 0);
  glBindBufferAsArray(GL_VERTEX_ARRAY, buf, GL_FLOAT, 3, 0);
  ASSERT_NE(gl_ctx.vertex_array, nullptr);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  // Frees the block that the saved vertex pointer refers to. The pop therefore cannot simply copy
  // the saved pointer back.
  glDeleteBuffers(1, &buf);
  glPopClientAttrib();
  EXPECT_EQ(gl_ctx.vertex_array, nullptr);
  EXPECT_EQ(gl_ctx.client_states & MBC_VERTEX_ARRAY_BIT, 0);
}

}  // namespace
