// Client vertex arrays: state bits, pointer commands and element reading.
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "arrays/client_array.h"
#include "geometry/vertex_stage.h"
#include "support/fixture.h"

namespace {

using Arrays = mbctest::GLTest;

// Compares with exact float equality, so a caller must give the very float the tested code
// computes. That is why one caller writes 1.0f - 0.8f instead of 0.2f: rounding can make the two
// differ in the last bit.
void expect_v4(const V4 &v, float a, float b, float c, float d) {
  EXPECT_EQ(v.v[0], a);
  EXPECT_EQ(v.v[1], b);
  EXPECT_EQ(v.v[2], c);
  EXPECT_EQ(v.v[3], d);
}

// Walks the enable mask through set and clear. The expected totals fix the bits: normals are 4,
// vertices are 1 (11 becomes 10 when they go off), and colours and texture coordinates share the
// remaining 10.
TEST_F(Arrays, ClientStateBits) {
  glEnableClientState(GL_NORMAL_ARRAY);
  // Enabling the same array twice must leave the mask at 4. Code that added the bit instead of
  // setting it would give 8.
  glEnableClientState(GL_NORMAL_ARRAY);
  EXPECT_EQ(gl_ctx.client_states, 4);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  EXPECT_EQ(gl_ctx.client_states, 15);
  glDisableClientState(GL_NORMAL_ARRAY);
  EXPECT_EQ(gl_ctx.client_states, 11);
  // Neither GL_INDEX_ARRAY nor the name 0 has a bit in this mask, so switching them on or off has
  // to leave 11 untouched.
  glEnableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(0);
  EXPECT_EQ(gl_ctx.client_states, 11);
  glDisableClientState(GL_VERTEX_ARRAY);
  EXPECT_EQ(gl_ctx.client_states, 10);
}

// The four arrays get strides 1, 2, 3 and 4 and separate addresses, so a command that wrote into
// another array's fields would show up as a wrong number. The mask is expected to stay 0: setting
// a pointer does not enable its array.
TEST_F(Arrays, PointerCommandsStoreOnlyTheirOwnFields) {
  float a[4] = {}, b[4] = {}, c[4] = {}, d[4] = {};
  glVertexPointer(2, GL_FLOAT, 1, a);
  glColorPointer(4, GL_FLOAT, 2, b);
  glNormalPointer(GL_FLOAT, 3, c);
  glTexCoordPointer(3, GL_FLOAT, 4, d);
  EXPECT_EQ(gl_ctx.client_states, 0);
  EXPECT_EQ(gl_ctx.vertex_array, a);
  EXPECT_EQ(gl_ctx.vertex_array_size, 2);
  EXPECT_EQ(gl_ctx.vertex_array_stride, 1);
  EXPECT_EQ(gl_ctx.color_array, b);
  EXPECT_EQ(gl_ctx.color_array_size, 4);
  EXPECT_EQ(gl_ctx.color_array_stride, 2);
  EXPECT_EQ(gl_ctx.normal_array, c);
  EXPECT_EQ(gl_ctx.normal_array_stride, 3);
  EXPECT_EQ(gl_ctx.texcoord_array, d);
  EXPECT_EQ(gl_ctx.texcoord_array_size, 3);
  EXPECT_EQ(gl_ctx.texcoord_array_stride, 4);
}

// The arrays are read as floats: a pointer of another type would be read
// past the caller's data, so it is refused and the array stays as it was.
TEST_F(Arrays, PointersOfTypesOtherThanFloatAreRefusedWithOneWarning) {
  // The arrays are first set to known float data, with stride 1 and colour size 3. Each refused
  // call below differs in pointer, stride and, for colours, size, so a partly applied call would
  // be noticed.
  float kept[4] = {};
  unsigned char other[4] = {};
  glVertexPointer(2, GL_FLOAT, 1, kept);
  glColorPointer(3, GL_FLOAT, 1, kept);
  glNormalPointer(GL_FLOAT, 1, kept);
  glTexCoordPointer(2, GL_FLOAT, 1, kept);
  // All four refused calls run inside one capture, so the text must name each command. Every type
  // used here is a real OpenGL type, but none of them is GL_FLOAT.
  const std::string first = mbctest::stderr_of([&] {
    glVertexPointer(4, GL_DOUBLE, 0, other);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, other);
    glNormalPointer(GL_BYTE, 0, other);
    glTexCoordPointer(4, GL_SHORT, 0, other);
  });
  for (const char *name : {"glVertexPointer", "glColorPointer", "glNormalPointer", "glTexCoordPointer"})
    EXPECT_NE(first.find(name), std::string::npos) << name << " did not warn:\n" << first;
  // Goes through the library's own table of arrays, whose pointer and stride entries are pointers
  // to members of the context. An array added to that table is checked here too, and would fail
  // unless it was given the kept pointer above.
  for (const mbc::ClientArray &a : mbc::client_arrays) {
    EXPECT_EQ(gl_ctx.*a.pointer, kept);
    EXPECT_EQ(gl_ctx.*a.stride, 1);
  }
  EXPECT_EQ(gl_ctx.color_array_size, 3);
  // A second refused call to a command that has already warned must print nothing, so a program
  // that sets the pointer every frame does not flood stderr. The result depends on the capture
  // above having used up the warning.
  const std::string again = mbctest::stderr_of([&] { glColorPointer(4, GL_UNSIGNED_BYTE, 0, other); });
  EXPECT_EQ(again, "");
}

// Under native conventions a stride is the gap in floats after an element, not the distance
// between two starts. Normals of size 3 with stride 2 therefore advance 5 floats, and element 2
// begins at float 10.
TEST_F(Arrays, NormalsAndTextureCoordinatesFollowSizeAndStride) {
  // Element i of a size-s, stride-k array starts at float i * (s + k).
  const std::vector<float> data = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glNormalPointer(GL_FLOAT, 2, data.data());  // elements at 0, 5, 10

  struct Case {
    int size, stride;
    float s, t, r, q;
  };
  // Because the data holds its own indices, the expected values are positions. For size 2 and
  // stride 3, element 2 starts at 2 * (2 + 3) = 10 and gives s = 10, t = 11. Sizes 2 and 3 leave r
  // at 0 and q at 1 where the array has no such component.
  for (const Case &k : {Case{2, 0, 4, 5, 0, 1}, Case{2, 3, 10, 11, 0, 1}, Case{3, 1, 8, 9, 10, 1},
                        Case{4, 0, 8, 9, 10, 11}, Case{4, 2, 12, 13, 14, 15}, Case{1, 1, 4, 5, 0, 1}}) {
    glTexCoordPointer(k.size, GL_FLOAT, k.stride, data.data());
    glArrayElement(2);
    expect_v4(gl_ctx.current_tex_coord, k.s, k.t, k.r, k.q);
    expect_v4(gl_ctx.current_normal, 10, 11, 12, 0);
  }
}

// An element is applied as a whole or not at all. A negative index, or an enabled array without a
// pointer, must leave the current attributes at the starting normal 1, 0, 0.
TEST_F(Arrays, SkippedElements) {
  const float n[] = {7, 8, 9};
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, n);
  glArrayElement(-1);
  expect_v4(gl_ctx.current_normal, 1, 0, 0, 0);

  glEnableClientState(GL_TEXTURE_COORD_ARRAY);  // enabled without an array
  // The normal array is valid here, yet the normal must not change: the missing texture coordinate
  // array makes the whole element a skip. Once that array is disabled, the same index reads 7, 8,
  // 9.
  glArrayElement(0);
  expect_v4(gl_ctx.current_normal, 1, 0, 0, 0);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glArrayElement(0);
  expect_v4(gl_ctx.current_normal, 7, 8, 9, 0);
}

// Under native conventions a list keeps the element's index, not its data. The pointer is swapped
// between compiling and calling: the first array would give 1, 1, 1, the second gives floats 15 to
// 17, which is element 5 and the last of the six.
TEST_F(Arrays, RecordedElementsReadTheArraysOfReplayTime) {
  std::vector<float> first(18, 1.0f), second(18);
  for (int k = 0; k < 18; k++) second[k] = static_cast<float>(k);
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, first.data());
  glNewList(1, GL_COMPILE);
  glArrayElement(5);
  glEndList();
  glNormalPointer(GL_FLOAT, 0, second.data());
  glCallList(1);
  expect_v4(gl_ctx.current_normal, 15, 16, 17, 0);
}

// Checks the recorded form of glDrawArrays, so no arrays are needed and extreme indices are never
// read. A zero or negative count still records Begin and End with nothing between them, and a
// negative first index is recorded as it stands.
TEST_F(Arrays, DrawArraysIssuesBeginElementsEnd) {
  struct Case {
    int first, count;
    std::vector<int> elements;
  };
  // The fourth case asks for five elements starting one below INT32_MAX. Only two indices fit in
  // an int, so the run must stop at INT32_MAX and not wrap round to negative values.
  const Case cases[] = {{3, 6, {3, 4, 5, 6, 7, 8}},
                        {0, 0, {}},
                        {5, -2, {}},
                        {INT32_MAX - 1, 5, {INT32_MAX - 1, INT32_MAX}},
                        {-2, 3, {-2, -1, 0}}};
  GLuint list = 1;
  for (const Case &k : cases) {
    glNewList(list, GL_COMPILE);
    glDrawArrays(GL_TRIANGLES, k.first, k.count);
    glEndList();
    std::vector<int> got;
    const std::vector<GLParam> w = mbctest::list_words(list);
    // The shortest list is four words: Begin, its mode, End and the end of the list. This has to
    // be an ASSERT, because the code below indexes the words directly.
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(w[0].op, OP_Begin);
    EXPECT_EQ(w[1].i, GL_TRIANGLES);
    // Skips Begin and its mode. Each recorded element takes two words, the operation and then the
    // index, so the loop moves on by two until another operation appears.
    size_t at = 2;
    while (w[at].op == OP_ArrayElement) {
      got.push_back(w[at + 1].i);
      at += 2;
    }
    EXPECT_EQ(w[at].op, OP_End);
    EXPECT_EQ(got, k.elements) << k.first << " " << k.count;
    list++;
  }
}

// --- Drawing -------------------------------------------------------------------

struct Vert {
  float x, y, z, r, g, b, a;
};

// Nine vertices: three smooth-shaded triangles in different parts of the frame.
const Vert kMesh[9] = {
    {-0.9f, -0.9f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, -0.9f, 0.1f, 0.0f, 1.0f, 0.0f, 0.5f},
    {-0.9f, 0.0f, 0.2f, 0.0f, 0.0f, 1.0f, 0.5f},  {0.1f, 0.1f, 0.0f, 1.0f, 1.0f, 0.0f, 0.25f},
    {0.9f, 0.1f, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f},  {0.1f, 0.9f, 0.0f, 1.0f, 0.0f, 1.0f, 0.25f},
    {-0.8f, 0.2f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f},  {-0.1f, 0.3f, 0.0f, 0.2f, 0.9f, 0.4f, 1.0f},
    {-0.5f, 0.9f, 0.0f, 0.9f, 0.1f, 0.3f, 1.0f},
};

// Fixture for tests that compare whole frames. A test first gets a reference from immediate(),
// which leaves the frame cleared, then draws the same mesh through arrays and compares every pixel
// exactly. The sizes assume the fixture's default frame of 64 x 64.
class ArrayDrawing : public mbctest::GLTest {
 protected:
  std::vector<uint32_t> frame() const { return {zb()->pbuf, zb()->pbuf + 64 * 64}; }
  void clear() { ZB_clear(zb(), 1, 0, 1, 0, 0, 0); }

  // The same triangles through glColor and glVertex; size 2 vertices lie at z = 0.
  std::vector<uint32_t> immediate(int first, int count, int vsize, bool with_colour) {
    // Clears before drawing, so a loop can ask for a new reference while the previous picture is
    // still in the frame, and clears again before returning, so the caller's own drawing starts
    // from an empty frame.
    clear();
    glBegin(GL_TRIANGLES);
    for (int k = first; k < first + count; k++) {
      const Vert &v = kMesh[k];
      // The colour has to come before the vertex, since a vertex takes the colour that is current
      // when it is issued. Without this line all vertices share whatever colour the caller has
      // set.
      if (with_colour) glColor4f(v.r, v.g, v.b, v.a);
      glVertex3f(v.x, v.y, vsize > 2 ? v.z : 0.0f);
    }
    glEnd();
    std::vector<uint32_t> f = frame();
    // Without this check, a reference that drew nothing would match an array path that also drew
    // nothing, and the comparison would pass while testing nothing.
    EXPECT_GT(count_not(), 0) << "the reference drew nothing";
    clear();
    return f;
  }
};

// Packs the mesh as the arrays describe it: element i of an array with size s
// and stride k at float i * (s + k); padding floats hold junk.
std::vector<float> pack_vertices(int size, int stride) {
  std::vector<float> out;
  for (const Vert &v : kMesh) {
    const float all[4] = {v.x, v.y, v.z, 2.0f};  // w takes no part in placement
    for (int c = 0; c < size; c++) out.push_back(all[c]);
    // The value 99 lies far outside the mesh, whose coordinates stay within -1 .. 1, so reading
    // padding as a position visibly spoils the frame. With size 2 and stride 3 an element is x, y,
    // 99, 99, 99 and the next begins at float 5.
    for (int c = 0; c < stride; c++) out.push_back(99.0f);
  }
  return out;
}

// Lays colours out as pack_vertices does positions. Size 3 drops alpha entirely, so the reader
// must supply it, and the padding of -7 is no valid colour, which makes a wrong step visible.
std::vector<float> pack_colours(int size, int stride) {
  std::vector<float> out;
  for (const Vert &v : kMesh) {
    const float all[4] = {v.r, v.g, v.b, v.a};
    for (int c = 0; c < size; c++) out.push_back(all[c]);
    for (int c = 0; c < stride; c++) out.push_back(-7.0f);
  }
  return out;
}

// Varies the size and gap of each array independently, so the reader cannot use one array's step
// for the other. Blending is not enabled, so a size-3 colour with alpha 1 still matches a
// reference drawn with the mesh's own alpha; the alpha is checked separately through the current
// colour.
TEST_F(ArrayDrawing, SeparateArraysOfEverySize) {
  struct Case {
    int vsize, vstride, csize, cstride;
  };
  for (const Case &k : {Case{2, 0, 3, 0}, Case{3, 0, 4, 0}, Case{4, 0, 3, 2}, Case{2, 3, 4, 1}, Case{3, 5, 3, 0}}) {
    const std::vector<uint32_t> want = immediate(0, 9, k.vsize, true);
    // The pointer commands are given addresses inside these vectors, so the vectors must live
    // until the draw below has read them.
    const std::vector<float> verts = pack_vertices(k.vsize, k.vstride), cols = pack_colours(k.csize, k.cstride);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(k.vsize, GL_FLOAT, k.vstride, verts.data());
    glColorPointer(k.csize, GL_FLOAT, k.cstride, cols.data());
    glDrawArrays(GL_TRIANGLES, 0, 9);
    EXPECT_EQ(frame(), want) << k.vsize << " " << k.vstride << " " << k.csize << " " << k.cstride << grid();
    // The last element's colour is current; a size-3 colour has alpha 1.
    expect_v4(gl_ctx.current_color, kMesh[8].r, kMesh[8].g, kMesh[8].b, k.csize > 3 ? kMesh[8].a : 1.0f);
  }
}

// Both arrays share one block. Each reads 3 floats and skips the 3 that belong to the other, so
// both advance by 6, and the colours start 3 floats in.
TEST_F(ArrayDrawing, InterleavedPositionsAndColours) {
  const std::vector<uint32_t> want = immediate(0, 9, 3, true);
  std::vector<float> data;  // x, y, z, r, g, b per element
  for (const Vert &v : kMesh) data.insert(data.end(), {v.x, v.y, v.z, v.r, v.g, v.b});
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 3, data.data());
  glColorPointer(3, GL_FLOAT, 3, data.data() + 3);
  glDrawArrays(GL_TRIANGLES, 0, 9);
  EXPECT_EQ(frame(), want) << grid();
  EXPECT_EQ(gl_ctx.current_color.v[3], 1.0f);
}

// Only positions come from an array, so colour, normal and texture coordinate must stay as set
// here. The reference is drawn without glColor for the same reason: issuing the mesh's colours
// would replace the current colour before the array draw.
TEST_F(ArrayDrawing, VertexOnlyKeepsTheCurrentAttributes) {
  glColor4f(0.2f, 0.8f, 0.4f, 0.6f);
  glNormal3f(0, 1, 0);
  glTexCoord2f(0.5f, 0.25f);
  const std::vector<uint32_t> want = immediate(0, 9, 3, false);
  const std::vector<float> verts = pack_vertices(3, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, verts.data());
  glDrawArrays(GL_TRIANGLES, 0, 9);
  EXPECT_EQ(frame(), want);
  expect_v4(gl_ctx.current_color, 0.2f, 0.8f, 0.4f, 0.6f);
  expect_v4(gl_ctx.current_normal, 0, 1, 0, 0);
  expect_v4(gl_ctx.current_tex_coord, 0.5f, 0.25f, 0, 1);
}

// The same four floats are read at three sizes. Size 2 gives 1, 2, 0, 1, size 3 gives 1, 2, 3, 1,
// and size 4 gives all four. Each flush is expected to put the newest point into slot 0, so one
// Begin serves the whole loop.
TEST_F(ArrayDrawing, VertexSizesFillInZAndW) {
  const float v[] = {1, 2, 3, 4};
  glEnableClientState(GL_VERTEX_ARRAY);
  glBegin(GL_POINTS);
  for (int size : {2, 3, 4}) {
    glVertexPointer(size, GL_FLOAT, 0, v);
    glArrayElement(0);
    mbc::flush_vertices();  // queued vertices reach the slots when they are drawn
    expect_v4(gl_ctx.vertex[0].coord, 1, 2, size > 2 ? 3.0f : 0.0f, size > 3 ? 4.0f : 1.0f);
  }
  glEnd();
}

// Starts at element 3, so the first triangle of the mesh must be missing and colours must be
// offset along with positions. A first index that was ignored, or applied to one array only, would
// change the frame.
TEST_F(ArrayDrawing, DrawArraysFromAnOffset) {
  const std::vector<uint32_t> want = immediate(3, 6, 3, true);
  const std::vector<float> verts = pack_vertices(3, 0), cols = pack_colours(4, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, verts.data());
  glColorPointer(4, GL_FLOAT, 0, cols.data());
  glDrawArrays(GL_TRIANGLES, 3, 6);
  EXPECT_EQ(frame(), want) << grid();
}

// The arrays come from buffer objects, and no glEnableClientState is called: binding a buffer as
// an array has to enable it as well. The vertex stride of 1 matches the one junk float that
// pack_vertices leaves after each position.
TEST_F(ArrayDrawing, FromBufferObjects) {
  const std::vector<uint32_t> want = immediate(0, 9, 4, true);
  const std::vector<float> verts = pack_vertices(4, 1), cols = pack_colours(4, 0);
  GLuint b[2];
  glGenBuffers(2, b);
  glBindBuffer(GL_ARRAY_BUFFER, b[0]);
  // glBufferData takes a size in bytes, while the vectors count floats, hence the factor 4. Too
  // small a size would also make the last elements fall outside the block and be skipped.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizei>(verts.size() * 4), verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, b[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizei>(cols.size() * 4), cols.data(), GL_STATIC_DRAW);
  glBindBufferAsArray(GL_VERTEX_ARRAY, b[0], GL_FLOAT, 4, 1);
  glBindBufferAsArray(GL_COLOR_ARRAY, b[1], GL_FLOAT, 4, 0);
  glDrawArrays(GL_TRIANGLES, 0, 9);
  EXPECT_EQ(frame(), want) << grid();

  // Elements past the blocks are skipped: the tenth draws nothing more.
  const std::vector<uint32_t> last = immediate(6, 3, 4, true);
  glBegin(GL_TRIANGLES);
  // The blocks hold elements 0 to 8, so 9 lies just past them. It is placed in the middle on
  // purpose: if it issued even a stale vertex, the triangle would be 6, 7, 9 and not 6, 7, 8.
  for (int k : {6, 7, 9, 8}) glArrayElement(k);
  glEnd();
  EXPECT_EQ(frame(), last);
}

// The draw is compiled before any array is set, and the frame must still be empty afterwards. The
// pointers given later supply the data on replay, because a native list records only the elements'
// indices.
TEST_F(ArrayDrawing, ListsReplayRecordedElementsOverTheCurrentArrays) {
  const std::vector<uint32_t> want = immediate(0, 9, 3, true);
  glNewList(1, GL_COMPILE);
  glDrawArrays(GL_TRIANGLES, 0, 9);
  glEndList();
  EXPECT_EQ(count_not(), 0);
  const std::vector<float> verts = pack_vertices(3, 0), cols = pack_colours(3, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, verts.data());
  glColorPointer(3, GL_FLOAT, 0, cols.data());
  glCallList(1);
  EXPECT_EQ(frame(), want) << grid();
}

// A colour read from an array must have the same effect as glColor, including the copy into the
// material. Both material entries are checked, one through its diffuse and the other through its
// ambient colour.
TEST_F(ArrayDrawing, ColourElementsApplyColourMaterial) {
  const float col[] = {0.25f, 0.5f, 0.75f, 1.0f};
  glEnable(GL_COLOR_MATERIAL);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_FLOAT, 0, col);
  glArrayElement(0);
  expect_v4(gl_ctx.materials[0].diffuse, 0.25f, 0.5f, 0.75f, 1.0f);
  expect_v4(gl_ctx.materials[1].ambient, 0.25f, 0.5f, 0.75f, 1.0f);
}

// Lit: each vertex must be shaded with the normal of its own element.
TEST_F(ArrayDrawing, NormalsOfEachElementLightItsVertex) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  std::vector<float> normals;  // normal k tilts with k; stride 1
  // Each element takes four floats, the normal and one junk value of -3, which stride 1 must skip.
  // Element 8, for instance, is 0.8, 0.2, 0.5. Since no two normals are equal, a normal paired
  // with the wrong vertex alters the shading.
  for (int k = 0; k < 9; k++) normals.insert(normals.end(), {0.1f * k, 1.0f - 0.1f * k, 0.5f, -3.0f});
  clear();
  glBegin(GL_TRIANGLES);
  for (int k = 0; k < 9; k++) {
    glNormal3f(normals[4 * k], normals[4 * k + 1], normals[4 * k + 2]);
    glVertex3f(kMesh[k].x, kMesh[k].y, kMesh[k].z);
  }
  glEnd();
  const std::vector<uint32_t> want = frame();
  ASSERT_GT(count_not(), 0);
  clear();

  const std::vector<float> verts = pack_vertices(3, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, verts.data());
  glNormalPointer(GL_FLOAT, 1, normals.data());
  glDrawArrays(GL_TRIANGLES, 0, 9);
  EXPECT_EQ(frame(), want) << grid();
  expect_v4(gl_ctx.current_normal, 0.8f, 1.0f - 0.8f, 0.5f, 0);
}

}  // namespace

namespace {

// --- Element lists, interleaved arrays, edge flags ------------------------------------------

using Elements = mbctest::GLTest;

// The elements a compiled glDrawElements issues, between its Begin and End.
std::vector<int> issued_elements(const std::function<void()> &draw) {
  // Compiles without executing, so the callers need no arrays and may use indices that no array
  // could hold. List 1 is redefined on each call.
  glNewList(1, GL_COMPILE);
  draw();
  glEndList();
  const std::vector<GLParam> w = mbctest::list_words(1);
  std::vector<int> got;
  // A draw that recorded nothing returns an empty result, and so does a Begin and End without
  // elements. A test that has to tell the two apart must look at the list's words itself.
  if (w.size() < 3 || w[0].op != OP_Begin) return got;
  size_t at = 2;
  while (at < w.size() && w[at].op == OP_ArrayElement) {
    got.push_back(w[at + 1].i);
    at += 2;
  }
  EXPECT_EQ(w[at].op, OP_End);
  return got;
}

// Exactly count indices of the given width are read, from an unaligned
// start too; an unsigned index beyond what a record carries is skipped.
TEST_F(Elements, IndicesAreReadExactlyByTheirType) {
  // The fourth byte, 7, must not be read when the count is 3, and 255 must not turn into -1. In
  // the 32-bit data 0x80000000 does not fit in a signed index and is dropped, but the 1 after it
  // is still issued: a bad index does not end the draw.
  const uint8_t bytes[] = {0, 3, 255, 7};
  const uint16_t shorts[] = {9, 65535, 2};
  const uint32_t ints[] = {4, 0x7FFFFFFFu, 0x80000000u, 1};
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, bytes); }),
            (std::vector<int>{0, 3, 255}));
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, shorts); }),
            (std::vector<int>{9, 65535, 2}));
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_TRIANGLES, 4, GL_UNSIGNED_INT, ints); }),
            (std::vector<int>{4, 0x7FFFFFFF, 1}));
  // The index starts at byte 1 and reads 5, 0, 0, 0, which is 5 on a little-endian machine. The
  // nonzero bytes on either side make a read from the wrong offset give another number.
  unsigned char unaligned[7] = {0xEE, 5, 0, 0, 0, 6, 0};
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_POINTS, 1, GL_UNSIGNED_INT, unaligned + 1); }),
            (std::vector<int>{5}));
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_POINTS, 0, GL_UNSIGNED_BYTE, bytes); }), std::vector<int>{});
}

// Both calls go into one list, and a single word, the end of the list, must be all it holds. This
// differs from glDrawArrays, where a negative count still leaves a Begin and an End.
TEST_F(Elements, OtherIndexTypesAndNegativeCountsRecordNothing) {
  const int ints[] = {1, 2, 3};
  for (GLenum type : {GLenum{GL_INT}, GLenum{GL_FLOAT}, GLenum{GL_BYTE}}) {
    glNewList(1, GL_COMPILE);
    glDrawElements(GL_TRIANGLES, 3, type, ints);
    glDrawElements(GL_TRIANGLES, -1, GL_UNSIGNED_BYTE, ints);
    glEndList();
    EXPECT_EQ(mbctest::list_words(1).size(), 1u) << "type 0x" << std::hex << type;
  }
}

// The same triangle pair drawn from elements and from the arrays directly.
TEST_F(Elements, DrawsAsTheArraysInElementOrder) {
  const float v[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  const float col[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0};
  glVertexPointer(3, GL_FLOAT, 0, v);
  glColorPointer(3, GL_FLOAT, 0, col);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // The two triangles share the diagonal from vertex 0 to vertex 2 and together cover the frame.
  // Vertices 0 and 2 are each used twice, so the test depends on elements being looked up by index
  // and not read in sequence.
  const uint16_t quad[] = {0, 1, 2, 0, 2, 3};
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, quad);
  const std::vector<uint32_t> by_elements(zb()->pbuf, zb()->pbuf + 64 * 64);
  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glBegin(GL_TRIANGLES);
  for (int k : {0, 1, 2, 0, 2, 3}) glArrayElement(k);
  glEnd();
  EXPECT_EQ(std::vector<uint32_t>(zb()->pbuf, zb()->pbuf + 64 * 64), by_elements);
  // Rules out two equal but nearly empty frames. The limit is 3840 of 4096 pixels and not all of
  // them, which leaves room for uncovered pixels along the edges.
  EXPECT_GT(count_not(0), 64 * 60);
}

// Each float format sets the arrays it names (and disables the others) with
// the gaps that make up OpenGL's byte stride.
TEST_F(Elements, InterleavedFloatFormats) {
  // The format needs eight floats and the pad adds a ninth, so the byte stride of 36 differs from
  // the packed 32. Converted to native gaps, positions and colours skip 9 - 3 = 6 floats and
  // texture coordinates 9 - 2 = 7.
  struct Vertex {
    float s, t, r, g, b, x, y, z, pad;
  };
  const Vertex vs[2] = {{0.1f, 0.2f, 1, 0, 0, 1, 2, 3, 0}, {0.3f, 0.4f, 0, 1, 0, 4, 5, 6, 0}};
  // These two arrays are not part of the format. They are switched on beforehand so that the mask
  // below shows the command turning them off.
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_EDGE_FLAG_ARRAY);
  glInterleavedArrays(GL_T2F_C3F_V3F, sizeof(Vertex), vs);
  EXPECT_EQ(gl_ctx.client_states, MBC_VERTEX_ARRAY_BIT | MBC_COLOR_ARRAY_BIT | MBC_TEXCOORD_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.texcoord_array, &vs[0].s);
  EXPECT_EQ(gl_ctx.color_array, &vs[0].r);
  EXPECT_EQ(gl_ctx.vertex_array, &vs[0].x);
  EXPECT_EQ(gl_ctx.vertex_array_stride, 6);
  EXPECT_EQ(gl_ctx.color_array_stride, 6);
  EXPECT_EQ(gl_ctx.texcoord_array_stride, 7);
  glBegin(GL_POINTS);
  glArrayElement(1);
  glEnd();
  expect_v4(gl_ctx.current_tex_coord, 0.3f, 0.4f, 0.0f, 1.0f);
  expect_v4(gl_ctx.current_color, 0, 1, 0, 1);
  expect_v4(gl_ctx.vertex[0].coord, 4, 5, 6, 1);

  // With stride 0 the elements are packed: a normal and a position make 6 floats, so each array
  // skips the other's 3. Colours and texture coordinates, left on by the previous format, must now
  // be off.
  const float packed[] = {0, 0, 1, 7, 8, 9, 0, 1, 0, 10, 11, 12};
  glInterleavedArrays(GL_N3F_V3F, 0, packed);
  EXPECT_EQ(gl_ctx.client_states, MBC_VERTEX_ARRAY_BIT | MBC_NORMAL_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.normal_array, packed);
  EXPECT_EQ(gl_ctx.normal_array_stride, 3);
  EXPECT_EQ(gl_ctx.vertex_array, packed + 3);
}

// Native arrays hold floats with gaps in whole floats. That rules out byte colours, a stride of 8
// (shorter than a 12-byte position), 14 (not a multiple of 4) and a negative one, as well as an
// unknown format.
TEST_F(Elements, InterleavedFormatsAndStridesThatCannotBeReadChangeNothing) {
  const float data[32] = {};
  // Sets a valid array first. The calls in the loop pass data + 8, so one that was accepted would
  // move the pointer away from data.
  glInterleavedArrays(GL_V3F, 0, data);
  for (auto [format, stride] : {std::pair<GLenum, int>{GL_C4UB_V3F, 0},
                                {GL_T2F_C4UB_V3F, 0},
                                {GL_V3F, 8},
                                {GL_V3F, 14},
                                {GL_V3F, -4},
                                {0x1234, 0}}) {
    glInterleavedArrays(format, stride, data + 8);
    EXPECT_EQ(gl_ctx.vertex_array, data) << "format 0x" << std::hex << format << " stride " << std::dec << stride;
  }
}

// Edge flags are single bytes. Unlike the native float arrays, their stride is the distance
// between two starts: with stride 3, element 1 is the 1 at byte 3, and the 9s between are never
// meant to be read.
TEST_F(Elements, EdgeFlagsFromTheirArray) {
  const unsigned char packed[] = {1, 0, 1};
  const unsigned char strided[] = {0, 9, 9, 1, 9, 9};
  const float v[9] = {};
  glVertexPointer(3, GL_FLOAT, 0, v);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEdgeFlagPointer(0, packed);
  // Element 1 holds 0, but the array is still off, so the flag must keep its starting value of 1.
  // After the enable, the same call must change it to 0.
  glArrayElement(1);
  EXPECT_EQ(gl_ctx.current_edge_flag, 1) << "the array is not enabled";
  glEnableClientState(GL_EDGE_FLAG_ARRAY);
  EXPECT_EQ(gl_ctx.client_states & MBC_EDGE_FLAG_ARRAY_BIT, MBC_EDGE_FLAG_ARRAY_BIT);
  glArrayElement(1);
  EXPECT_EQ(gl_ctx.current_edge_flag, 0);
  glArrayElement(2);
  EXPECT_EQ(gl_ctx.current_edge_flag, 1);
  glEdgeFlagPointer(3, strided);
  glArrayElement(0);
  EXPECT_EQ(gl_ctx.current_edge_flag, 0);
  glArrayElement(1);
  EXPECT_EQ(gl_ctx.current_edge_flag, 1);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  EXPECT_EQ(gl_ctx.client_states & MBC_EDGE_FLAG_ARRAY_BIT, 0);
}

}  // namespace

namespace {

// --- Arrays under OpenGL's conventions: every type, strides in bytes -----------------------

class OpenGLArrays : public mbctest::GLTest {
 protected:
  // Runs the library under OpenGL's conventions, where a stride is the distance in bytes between
  // the starts of two elements, and 0 means packed. The helpers below rely on the 64 x 64 frame
  // asked for here.
  OpenGLArrays() : GLTest(64, 64, mbc::Conventions::opengl) {}
  std::vector<uint32_t> frame() const { return {zb()->pbuf, zb()->pbuf + 64 * 64}; }
  void clear() { ZB_clear(zb(), 1, 0, 1, 0, 0, 0); }
};

// What an element component of each type becomes, written out here from
// the rule OpenGL states: integer colours and normals are scaled so that the
// largest value is 1 (and the most negative -1 for signed types); every
// other component is its value.
struct TypeInfo {
  GLenum type;
  int bytes;
  bool is_signed, integer;
  // Signed types carry the full unsigned width too, since the rule for them is (2c + 1) / (2^b -
  // 1). For GL_BYTE that is 255, so 127 becomes 255 / 255 = 1.
  double largest;  // 2^b - 1 for integers
};

// The order matters: the tests take kTypes[6] as GL_FLOAT when they build reference arrays, so a
// new row belongs after it.
constexpr TypeInfo kTypes[] = {
    {GL_BYTE, 1, true, true, 255.0},       {GL_UNSIGNED_BYTE, 1, false, true, 255.0},
    {GL_SHORT, 2, true, true, 65535.0},    {GL_UNSIGNED_SHORT, 2, false, true, 65535.0},
    {GL_INT, 4, true, true, 4294967295.0}, {GL_UNSIGNED_INT, 4, false, true, 4294967295.0},
    {GL_FLOAT, 4, true, false, 0.0},       {GL_DOUBLE, 8, true, false, 0.0},
};

// Works in double and rounds to float once at the end, because the results are compared exactly. A
// GL_BYTE of -128 gives (-256 + 1) / 255 = -1, and 0 gives 1 / 255, not 0; an unsigned byte of 51
// gives 0.2.
float expected_value(const TypeInfo &t, double raw, bool normalised) {
  if (!normalised || !t.integer) return static_cast<float>(raw);
  return static_cast<float>(t.is_signed ? (2.0 * raw + 1.0) / t.largest : raw / t.largest);
}

// Stores raw (a whole number where the type is an integer) as type t.
void put(const TypeInfo &t, double raw, unsigned char *at) {
  // Copies bytes instead of writing through a typed pointer, since the padded strides put values
  // at addresses that are not aligned for their type.
  auto store = [at](auto v) { std::memcpy(at, &v, sizeof v); };
  switch (t.type) {
    case GL_BYTE:
      return store(static_cast<int8_t>(raw));
    case GL_UNSIGNED_BYTE:
      return store(static_cast<uint8_t>(raw));
    case GL_SHORT:
      return store(static_cast<int16_t>(raw));
    case GL_UNSIGNED_SHORT:
      return store(static_cast<uint16_t>(raw));
    case GL_INT:
      return store(static_cast<int32_t>(raw));
    case GL_UNSIGNED_INT:
      return store(static_cast<uint32_t>(raw));
    case GL_FLOAT:
      return store(static_cast<float>(raw));
    default:
      return store(raw);
  }
}

// Nine elements of `size` components of type t at `stride` bytes (0:
// packed); the bytes between elements hold junk.
std::vector<unsigned char> pack(const TypeInfo &t, const std::vector<std::array<double, 4>> &raw, int size,
                                int stride) {
  // A stride of 0 is replaced by the element's own size. With three GL_SHORT components at stride
  // 9, element 1 starts at the odd byte 9 and its second component lies at byte 11.
  const int step = stride ? stride : size * t.bytes;
  std::vector<unsigned char> out(static_cast<size_t>(step) * raw.size() + 8, 0xA5);
  for (size_t e = 0; e < raw.size(); e++)
    for (int k = 0; k < size; k++) put(t, raw[e][k], out.data() + e * step + k * t.bytes);
  return out;
}

// Nine raw elements for an array: whole numbers that every type holds for
// vertices and texture coordinates; for colours and normals a spread over
// the type's range (fractions of its largest value, negative ones for
// signed types).
std::vector<std::array<double, 4>> raw_elements(GLenum array, const TypeInfo &t) {
  // The values fit the smallest integer type and stay inside the -32 .. 32 projection that the
  // test sets up. Some elements have w = 2, so size-4 arrays place them differently from size-3
  // ones: an x of -30 lands at -15.
  static const double kVertices[9][4] = {{-30, -30, 0, 1}, {0, -30, 5, 2}, {-30, 0, -5, 1},
                                         {2, 2, 0, 1},     {30, 2, 3, 1},  {2, 30, 0, 2},
                                         {-28, 4, 1, 1},   {-4, 6, 0, 1},  {-16, 30, -2, 1}};
  std::vector<std::array<double, 4>> out(9);
  for (int e = 0; e < 9; e++) {
    for (int k = 0; k < 4; k++) {
      if (array == GL_VERTEX_ARRAY) {
        out[e][k] = kVertices[e][k];
      } else if (array == GL_TEXTURE_COORD_ARRAY) {
        out[e][k] = (e * 3 + k * 5) % 5;  // 0 .. 4; the texture matrix scales by 1/4
      } else {
        // Normals use the whole signed range, but colours go negative only where e + k is a
        // multiple of 3. Most colour components therefore stay visible and are not clamped away.
        const bool signed_values = t.is_signed && (array == GL_NORMAL_ARRAY || (e + k) % 3 == 0);
        double f = ((e * 4 + k * 3) % 9) / 8.0;  // 0 .. 1
        if (signed_values) f = 2.0 * f - 1.0;
        // The top is the type's own largest value: (255 - 1) / 2 = 127 for GL_BYTE and 255 for
        // GL_UNSIGNED_BYTE. For a GL_BYTE colour with e = 1 and k = 2, f is 1/8, then -0.75, and
        // the stored value is floor(-95.25) = -96. The lowest result is -127; -128 is left to the
        // test of range ends.
        const double top = t.integer ? (t.is_signed ? (t.largest - 1.0) / 2.0 : t.largest) : 1.0;
        out[e][k] = t.integer ? std::floor(f * top) : f;
      }
    }
  }
  return out;
}

struct ArrayCase {
  GLenum array;
  int size;
};

// Every array of every type it takes, every size, with the stride 0, the
// packed stride given, and a padded stride that leaves elements unaligned:
// drawn through glDrawArrays, glDrawElements, glArrayElement and a list, the
// frame equals the one drawn from float arrays of the converted values.
TEST_F(OpenGLArrays, EveryTypeAndStrideDrawsAsTheFloatsItConvertsTo) {
  static const unsigned char texels[4 * 4 * 3] = {
      255, 0,  0,  0,  255, 0,  0,  0,  255, 255, 255, 0,   0, 255, 255, 255, 0, 255, 80,  80,  80, 200, 100, 0,
      10,  20, 30, 40, 50,  60, 70, 80, 90,  250, 240, 230, 1, 128, 255, 128, 1, 255, 255, 128, 1,  0,   0,   0};
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-32, 32, -32, 32, -64, 64);
  glMatrixMode(GL_TEXTURE);
  // Raw texture coordinates run from 0 to 4 so that integer types can hold them. This scale brings
  // them back to 0 .. 1 across the texture.
  glScalef(0.25f, 0.25f, 1.0f);
  glMatrixMode(GL_MODELVIEW);
  static const float light[4] = {0.3f, 0.5f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glEnable(GL_LIGHT0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Cases that test another array still need positions to draw anything, and use these plain float
  // ones. They are built outside the loops because the vertex pointer keeps referring to them
  // throughout the test.
  const std::vector<std::array<double, 4>> float_vertices = raw_elements(GL_VERTEX_ARRAY, kTypes[6]);
  const std::vector<unsigned char> plain_vertices = pack(kTypes[6], float_vertices, 3, 0);

  const ArrayCase cases[] = {{GL_VERTEX_ARRAY, 2},        {GL_VERTEX_ARRAY, 3},        {GL_VERTEX_ARRAY, 4},
                             {GL_COLOR_ARRAY, 3},         {GL_COLOR_ARRAY, 4},         {GL_NORMAL_ARRAY, 3},
                             {GL_TEXTURE_COORD_ARRAY, 1}, {GL_TEXTURE_COORD_ARRAY, 2}, {GL_TEXTURE_COORD_ARRAY, 3},
                             {GL_TEXTURE_COORD_ARRAY, 4}};
  const uint16_t indices[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (const ArrayCase &k : cases) {
    // The library's own row says which types the array accepts and whether its integers are
    // scaled. The values are then checked against the conversion written out in this file.
    const mbc::ClientArray &row = *mbc::client_array(k.array);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // Each case turns on the one feature that makes its array show in the pixels: lighting for
    // normals, texturing for texture coordinates, and blending for colours so that alpha counts as
    // well. Otherwise a wrong conversion could leave the frame unchanged.
    if (k.array == GL_NORMAL_ARRAY) glEnable(GL_LIGHTING);
    if (k.array == GL_TEXTURE_COORD_ARRAY) glEnable(GL_TEXTURE_2D);
    if (k.array == GL_COLOR_ARRAY) glEnable(GL_BLEND);
    // An earlier case leaves its last element as the current attributes. Resetting them keeps one
    // case from depending on the ones before it.
    glColor4f(0.9f, 0.6f, 0.3f, 1.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord4f(0.0f, 0.0f, 0.0f, 1.0f);
    auto set = [&](GLenum type, int stride, const void *data) {
      glEnableClientState(k.array);
      if (k.array == GL_VERTEX_ARRAY) glVertexPointer(k.size, type, stride, data);
      if (k.array == GL_COLOR_ARRAY) glColorPointer(k.size, type, stride, data);
      if (k.array == GL_NORMAL_ARRAY) glNormalPointer(type, stride, data);
      if (k.array == GL_TEXTURE_COORD_ARRAY) glTexCoordPointer(k.size, type, stride, data);
      if (k.array != GL_VERTEX_ARRAY) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, plain_vertices.data());
      }
    };
    for (const TypeInfo &t : kTypes) {
      if (!(row.types & mbc::type_bit(t.type))) continue;
      const std::vector<std::array<double, 4>> raw = raw_elements(k.array, t);
      // The reference: the converted values as packed floats.
      std::vector<std::array<double, 4>> converted = raw;
      // Converts every component in advance. Drawn as packed floats, these need no conversion or
      // stride handling, which leaves the typed path as the only difference between the reference
      // and the frames compared with it.
      for (auto &e : converted)
        for (double &v : e) v = expected_value(t, v, row.normalised);
      const std::vector<unsigned char> floats = pack(kTypes[6], converted, k.size, 0);
      clear();
      set(GL_FLOAT, 0, floats.data());
      glDrawArrays(GL_TRIANGLES, 0, 9);
      const std::vector<uint32_t> want = frame();
      ASSERT_GT(count_not(), 0);
      const V4 want_colour = gl_ctx.current_color, want_normal = gl_ctx.current_normal;
      const V4 want_tex = gl_ctx.current_tex_coord;

      // For two GL_DOUBLE components the strides are 0, 16 and 19. The first two describe the same
      // layout and must draw alike, while 19 puts elements at addresses unaligned for their type.
      for (const int stride : {0, k.size * t.bytes, k.size * t.bytes + 3}) {
        const std::vector<unsigned char> data = pack(t, raw, k.size, stride);
        const std::string what = std::to_string(k.array) + " size " + std::to_string(k.size) + " type " +
                                 std::to_string(t.type) + " stride " + std::to_string(stride);
        // The position in this table is the path number printed on failure: 0 for glDrawArrays, 1
        // for glDrawElements, 2 for single elements and 3 for a list that is compiled and then
        // called.
        const std::function<void()> paths[] = {[] { glDrawArrays(GL_TRIANGLES, 0, 9); },
                                               [&] { glDrawElements(GL_TRIANGLES, 9, GL_UNSIGNED_SHORT, indices); },
                                               [] {
                                                 glBegin(GL_TRIANGLES);
                                                 for (int e = 0; e < 9; e++) glArrayElement(e);
                                                 glEnd();
                                               },
                                               [] {
                                                 glNewList(1, GL_COMPILE);
                                                 glDrawArrays(GL_TRIANGLES, 0, 9);
                                                 glEndList();
                                                 glCallList(1);
                                               }};
        for (size_t p = 0; p < std::size(paths); p++) {
          clear();
          glDisableClientState(k.array);
          set(t.type, stride, data.data());
          ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
          paths[p]();
          EXPECT_EQ(frame(), want) << what << " path " << p << grid();
          // Compares bits, not values, so even 0 and -0 count as different. The current attributes
          // are those of the last element, which catches errors too small to change an 8-bit
          // pixel.
          EXPECT_EQ(std::memcmp(&gl_ctx.current_color, &want_colour, sizeof(V4)), 0) << what << " path " << p;
          EXPECT_EQ(std::memcmp(&gl_ctx.current_normal, &want_normal, sizeof(V4)), 0) << what << " path " << p;
          EXPECT_EQ(std::memcmp(&gl_ctx.current_tex_coord, &want_tex, sizeof(V4)), 0) << what << " path " << p;
        }
      }
      // The typed data goes out of scope with the stride loop. Leaving the array enabled would let
      // the draws of a later case read from a pointer to freed memory.
      glDisableClientState(k.array);
    }
  }
}

}  // namespace

namespace {

using OpenGLArrayState = OpenGLArrays;

// The ends of each integer type: the largest value is 1, the most negative
// -1, and a signed 0 or -1 is the small step either side of 0.
TEST_F(OpenGLArrayState, IntegerColoursAndNormalsAreScaledOntoTheirRange) {
  // The values are 64-bit because the table holds both INT32_MIN and 4294967295. They pass through
  // double on the way to the array, which represents every 32-bit integer exactly.
  struct Case {
    GLenum type;
    int64_t value;
    float want;
  };
  const Case cases[] = {
      {GL_UNSIGNED_BYTE, 0, 0.0f},
      {GL_UNSIGNED_BYTE, 255, 1.0f},
      {GL_UNSIGNED_BYTE, 51, 0.2f},
      {GL_BYTE, 127, 1.0f},
      {GL_BYTE, -128, -1.0f},
      {GL_BYTE, 0, 1.0f / 255},
      {GL_BYTE, -1, -1.0f / 255},
      {GL_UNSIGNED_SHORT, 65535, 1.0f},
      {GL_SHORT, -32768, -1.0f},
      {GL_SHORT, 32767, 1.0f},
      {GL_UNSIGNED_INT, 4294967295, 1.0f},
      {GL_UNSIGNED_INT, 0, 0.0f},
      {GL_INT, INT32_MIN, -1.0f},
      {GL_INT, INT32_MAX, 1.0f},
  };
  glEnableClientState(GL_COLOR_ARRAY);
  for (const Case &k : cases) {
    const TypeInfo &t =
        *std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeInfo &i) { return i.type == k.type; });
    std::vector<unsigned char> colour(4 * t.bytes);
    for (int c = 0; c < 4; c++) put(t, static_cast<double>(k.value), colour.data() + c * t.bytes);
    glColorPointer(4, k.type, 0, colour.data());
    glArrayElement(0);
    expect_v4(gl_ctx.current_color, k.want, k.want, k.want, k.want);
    // Normals do not take every type that colours do, so the library's table decides whether to
    // repeat the check. The same bytes serve again: a normal reads the first three components, and
    // its w stays 0.
    if (mbc::client_array(GL_NORMAL_ARRAY)->types & mbc::type_bit(k.type)) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(k.type, 0, colour.data());
      glArrayElement(0);
      expect_v4(gl_ctx.current_normal, k.want, k.want, k.want, 0.0f);
      glDisableClientState(GL_NORMAL_ARRAY);
    }
  }
}

// A type an array does not take is GL_INVALID_ENUM, a size it does not take
// or a negative stride GL_INVALID_VALUE; neither changes the array.  The
// queries answer size, type and stride as given.
TEST_F(OpenGLArrayState, PointerErrorsChangeNothingAndQueriesAnswerWhatWasGiven) {
  for (const mbc::ClientArray &a : mbc::client_arrays) {  // OpenGL's initial arrays
    GLint size = 0, type = 0, stride = -1;
    // An array whose size is fixed has no size query, shown by a 0 in the table. Its size variable
    // keeps the 0 it started with, which the check below expects.
    if (a.size_query) glGetIntegerv(a.size_query, &size);
    glGetIntegerv(a.type_query, &type);
    glGetIntegerv(a.stride_query, &stride);
    EXPECT_EQ(size, a.size_query ? 4 : 0) << a.name;
    EXPECT_EQ(type, GL_FLOAT) << a.name;
    EXPECT_EQ(stride, 0) << a.name;
  }
  // None of these strides is rounded or replaced: 10 bytes for three shorts, 5 for four bytes, 7
  // for three bytes. The texture coordinates are packed doubles, and their stride must be reported
  // as the 0 that was given, not as 8.
  const short kept[8] = {};
  glVertexPointer(3, GL_SHORT, 10, kept);
  glColorPointer(4, GL_UNSIGNED_BYTE, 5, kept);
  glNormalPointer(GL_BYTE, 7, kept);
  glTexCoordPointer(1, GL_DOUBLE, 0, kept);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  struct Query {
    GLenum pname;
    GLint want;
  };
  const Query answers[] = {{GL_VERTEX_ARRAY_SIZE, 3},
                           {GL_VERTEX_ARRAY_TYPE, GL_SHORT},
                           {GL_VERTEX_ARRAY_STRIDE, 10},
                           {GL_COLOR_ARRAY_SIZE, 4},
                           {GL_COLOR_ARRAY_TYPE, GL_UNSIGNED_BYTE},
                           {GL_COLOR_ARRAY_STRIDE, 5},
                           {GL_NORMAL_ARRAY_TYPE, GL_BYTE},
                           {GL_NORMAL_ARRAY_STRIDE, 7},
                           {GL_TEXTURE_COORD_ARRAY_SIZE, 1},
                           {GL_TEXTURE_COORD_ARRAY_TYPE, GL_DOUBLE},
                           {GL_TEXTURE_COORD_ARRAY_STRIDE, 0}};
  // Runs after every refused call and asks about all four arrays, so a bad call that damaged a
  // different array is found too. The message names the call that came before.
  auto check = [&](const char *after) {
    for (const Query &q : answers) {
      GLint v = -1;
      glGetIntegerv(q.pname, &v);
      EXPECT_EQ(v, q.want) << std::hex << q.pname << " after " << after;
    }
    void *p = nullptr;
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &p);
    EXPECT_EQ(p, kept) << after;
  };
  check("the pointers");

  const float other[4] = {};
  struct Bad {
    const char *call;
    std::function<void()> f;
    GLenum error;
  };
  const Bad bad[] = {
      {"vertex bytes", [&] { glVertexPointer(3, GL_BYTE, 0, other); }, GL_INVALID_ENUM},
      {"vertex unsigned", [&] { glVertexPointer(3, GL_UNSIGNED_SHORT, 0, other); }, GL_INVALID_ENUM},
      {"normal unsigned", [&] { glNormalPointer(GL_UNSIGNED_BYTE, 0, other); }, GL_INVALID_ENUM},
      {"texture bytes", [&] { glTexCoordPointer(2, GL_BYTE, 0, other); }, GL_INVALID_ENUM},
      {"colour 2 bytes", [&] { glColorPointer(4, GL_2_BYTES, 0, other); }, GL_INVALID_ENUM},
      {"vertex size 1", [&] { glVertexPointer(1, GL_FLOAT, 0, other); }, GL_INVALID_VALUE},
      {"vertex size 5", [&] { glVertexPointer(5, GL_FLOAT, 0, other); }, GL_INVALID_VALUE},
      {"colour size 2", [&] { glColorPointer(2, GL_FLOAT, 0, other); }, GL_INVALID_VALUE},
      {"texture size 0", [&] { glTexCoordPointer(0, GL_FLOAT, 0, other); }, GL_INVALID_VALUE},
      {"colour stride", [&] { glColorPointer(4, GL_FLOAT, -4, other); }, GL_INVALID_VALUE},
      {"normal stride", [&] { glNormalPointer(GL_FLOAT, -1, other); }, GL_INVALID_VALUE},
  };
  // Under OpenGL's conventions a refused pointer is reported through glGetError alone, so stderr
  // has to stay empty. Reading the error also clears it, which gives each entry a fresh start.
  for (const Bad &b : bad) {
    EXPECT_EQ(mbctest::stderr_of(b.f), "") << b.call;
    EXPECT_EQ(glGetError(), b.error) << b.call;
    check(b.call);
  }
}

// Client state is not held by lists: the pointers and switches set while a
// list is compiled act at once, and an element compiled into a list is the
// data the arrays held then, replayed whatever the arrays hold later.
TEST_F(OpenGLArrayState, ListsHoldTheElementsTheArraysHeldWhenCompiled) {
  const short vertices[6] = {1, 2, 3, 4, 5, 6};
  uint8_t colours[6] = {255, 0, 51, 0, 255, 102};
  const V4 before = gl_ctx.current_color;
  glNewList(1, GL_COMPILE);
  // These calls sit between glNewList and glEndList on purpose. They must take effect at once,
  // since the element compiled below needs the arrays they set.
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_SHORT, 0, vertices);
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours);
  glArrayElement(1);
  glEndList();
  EXPECT_EQ(gl_ctx.client_states, MBC_VERTEX_ARRAY_BIT | MBC_COLOR_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.vertex_array_type, GL_SHORT);
  EXPECT_EQ(std::memcmp(&gl_ctx.current_color, &before, sizeof before), 0);  // compiled, not executed
  const std::string text = mbctest::list_text(1);
  EXPECT_EQ(text.find("Pointer"), std::string::npos) << text;
  EXPECT_EQ(text.find("ClientState"), std::string::npos) << text;
  EXPECT_EQ(text.find("ArrayElement"), std::string::npos) << text;

  // Changes the red byte of element 1 from 0 to 102 and turns the array off before the list is
  // called. The replay must still give 0, 1, 0.4, the colour from 0, 255, 102 as compiled; a list
  // that read the array again would show red.
  colours[3] = 102;
  glDisableClientState(GL_COLOR_ARRAY);
  glCallList(1);
  expect_v4(gl_ctx.current_color, 0, 1, 0.4f, 1);
  EXPECT_EQ(mbctest::list_words(1)[0].op, OP_Color) << text;
}

// Under native conventions a type other than float is still refused with a
// warning; one OpenGL would not take at all also raises GL_INVALID_ENUM.
TEST_F(Arrays, NativePointersOfTypesOpenGLRefusesRaiseInvalidEnum) {
  // OpenGL allows GL_SHORT for positions, so the native refusal only warns. GL_UNSIGNED_BYTE is
  // allowed by neither and must raise the error as well. The warnings are captured just to keep
  // them out of the test output.
  const float data[4] = {};
  mbctest::stderr_of([&] { glVertexPointer(3, GL_SHORT, 0, data); });
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  mbctest::stderr_of([&] { glVertexPointer(3, GL_UNSIGNED_BYTE, 0, data); });
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(gl_ctx.vertex_array, nullptr);
  GLint type = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &type);
  EXPECT_EQ(type, GL_FLOAT);
}

}  // namespace

namespace {

// glInterleavedArrays hands the pointers a byte stride under OpenGL's
// conventions, and takes the byte-colour formats: interleaved colours and
// positions draw as the same data in two packed float arrays.
TEST_F(OpenGLArrays, InterleavedArraysGiveThePointersByteStrides) {
  std::vector<unsigned char> float_colours, byte_colours;  // C3F_V3F and C4UB_V3F vertices
  std::vector<float> colours, positions;
  // Appends the raw bytes of a whole array, which builds the interleaved layouts without padding:
  // 12 + 12 = 24 bytes per vertex with float colours and 4 + 12 = 16 with byte colours.
  auto append = [](std::vector<unsigned char> &out, const auto &v) {
    const auto *b = reinterpret_cast<const unsigned char *>(&v);
    out.insert(out.end(), b, b + sizeof v);
  };
  for (const Vert &v : kMesh) {
    const uint8_t ub[4] = {static_cast<uint8_t>(v.r * 255), static_cast<uint8_t>(v.g * 255),
                           static_cast<uint8_t>(v.b * 255), static_cast<uint8_t>(v.a * 255)};
    const float rgb[3] = {v.r, v.g, v.b}, xyz[3] = {v.x, v.y, v.z};
    append(float_colours, rgb);
    append(float_colours, xyz);
    append(byte_colours, ub);
    append(byte_colours, xyz);
    // The reference colour is computed back from the stored byte, not taken from the mesh. An
    // alpha of 0.5 is cut to the byte 127, which reads back as 127 / 255, and a reference using
    // 0.5 could differ in a pixel.
    for (int k = 0; k < 4; k++) colours.push_back(static_cast<float>(ub[k] / 255.0));
    positions.insert(positions.end(), {v.x, v.y, v.z});
  }
  struct Case {
    GLenum format;
    // A reference, not a copy: the byte vectors must be complete before the cases are built and
    // must outlive them, since the array pointers lead into their storage.
    const std::vector<unsigned char> &data;
    int stride, colour_size;
    std::vector<float> colours;
  };
  std::vector<float> rgb_colours;
  for (const Vert &v : kMesh) rgb_colours.insert(rgb_colours.end(), {v.r, v.g, v.b, 1.0f});
  const Case cases[] = {{GL_C3F_V3F, float_colours, 0, 3, rgb_colours},
                        {GL_C3F_V3F, float_colours, 24, 3, rgb_colours},
                        {GL_C4UB_V3F, byte_colours, 0, 4, colours},
                        {GL_C4UB_V3F, byte_colours, 16, 4, colours}};
  // Blending makes alpha visible. The byte format carries the mesh's alpha, while the float format
  // has none and must draw as if it were 1, as the reference colours assume.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const Case &k : cases) {
    clear();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glColorPointer(4, GL_FLOAT, 0, k.colours.data());
    glDrawArrays(GL_TRIANGLES, 0, 9);
    const std::vector<uint32_t> want = frame();
    ASSERT_GT(count_not(), 0);
    clear();
    glInterleavedArrays(k.format, k.stride, k.data.data());
    GLint given = -1, size = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &given);
    glGetIntegerv(GL_COLOR_ARRAY_SIZE, &size);
    // The nine vertices take 216 or 144 bytes, so the vertex stride must read 24 or 16. That holds
    // even where the command was given 0: it works out the packed stride itself and hands that to
    // the pointers.
    EXPECT_EQ(given, k.data.size() / 9);
    EXPECT_EQ(size, k.colour_size);
    glDrawArrays(GL_TRIANGLES, 0, 9);
    EXPECT_EQ(frame(), want) << std::hex << k.format << std::dec << " stride " << k.stride << grid();
  }
  mbctest::stderr_of([&] { glInterleavedArrays(0x1234, 0, positions.data()); });
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  glInterleavedArrays(GL_V3F, -4, positions.data());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
}

}  // namespace

namespace {

// A buffer bound as an array takes a stride in bytes under OpenGL's
// conventions and is still read only inside its block: of seven floats
// with elements of three at 16 bytes, elements 0 and 1 are read, 2 is not.
TEST_F(OpenGLArrays, BufferArraysTakeByteStridesAndStayInsideTheirBlock) {
  // The block is 28 bytes long. Element 0 covers bytes 0 to 11 and element 1 bytes 16 to 27,
  // ending exactly at the block's end, while element 2 would start at 32. The 9 is the gap between
  // the first two.
  const float data[7] = {0.1f, 0.2f, 0.3f, 9.0f, 0.4f, 0.5f, 0.6f};
  GLuint b = 0;
  glGenBuffers(1, &b);
  glBindBuffer(GL_ARRAY_BUFFER, b);
  glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
  // Binding a buffer as an array is client state under OpenGL's conventions, so it must act during
  // compilation and leave the list empty: its first word is already the end of the list.
  glNewList(1, GL_COMPILE);
  glBindBufferAsArray(GL_COLOR_ARRAY, b, GL_FLOAT, 3, 16);
  glEndList();
  EXPECT_EQ(mbctest::list_words(1)[0].op, OP_EndList) << mbctest::list_text(1);
  EXPECT_EQ(gl_ctx.client_states, MBC_COLOR_ARRAY_BIT);
  glArrayElement(1);
  expect_v4(gl_ctx.current_color, 0.4f, 0.5f, 0.6f, 1.0f);
  // Element 2 is out of range and must keep the colour of element 1. Reading element 0 afterwards
  // shows that the skip did not disable the array or stop later reads.
  glArrayElement(2);
  expect_v4(gl_ctx.current_color, 0.4f, 0.5f, 0.6f, 1.0f);
  glArrayElement(0);
  expect_v4(gl_ctx.current_color, 0.1f, 0.2f, 0.3f, 1.0f);
}

}  // namespace
