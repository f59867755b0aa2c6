// Client vertex arrays: state bits, pointer commands and element reading.
#include <functional>
#include <vector>

#include "arrays/client_array.h"
#include "geometry/vertex_stage.h"
#include "support/fixture.h"

namespace {

using Arrays = mbctest::GLTest;

void expect_v4(const V4 &v, float a, float b, float c, float d) {
  EXPECT_EQ(v.v[0], a);
  EXPECT_EQ(v.v[1], b);
  EXPECT_EQ(v.v[2], c);
  EXPECT_EQ(v.v[3], d);
}

TEST_F(Arrays, ClientStateBits) {
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  EXPECT_EQ(gl_ctx.client_states, 4);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  EXPECT_EQ(gl_ctx.client_states, 15);
  glDisableClientState(GL_NORMAL_ARRAY);
  EXPECT_EQ(gl_ctx.client_states, 11);
  glEnableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(0);
  EXPECT_EQ(gl_ctx.client_states, 11);
  glDisableClientState(GL_VERTEX_ARRAY);
  EXPECT_EQ(gl_ctx.client_states, 10);
}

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
  float kept[4] = {};
  unsigned char other[4] = {};
  glVertexPointer(2, GL_FLOAT, 1, kept);
  glColorPointer(3, GL_FLOAT, 1, kept);
  glNormalPointer(GL_FLOAT, 1, kept);
  glTexCoordPointer(2, GL_FLOAT, 1, kept);
  const std::string first = mbctest::stderr_of([&] {
    glVertexPointer(4, GL_DOUBLE, 0, other);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, other);
    glNormalPointer(GL_BYTE, 0, other);
    glTexCoordPointer(4, GL_SHORT, 0, other);
  });
  for (const char *name : {"glVertexPointer", "glColorPointer", "glNormalPointer", "glTexCoordPointer"})
    EXPECT_NE(first.find(name), std::string::npos) << name << " did not warn:\n" << first;
  for (const mbc::ClientArray &a : mbc::client_arrays) {
    EXPECT_EQ(gl_ctx.*a.pointer, kept);
    EXPECT_EQ(gl_ctx.*a.stride, 1);
  }
  EXPECT_EQ(gl_ctx.color_array_size, 3);
  const std::string again = mbctest::stderr_of([&] { glColorPointer(4, GL_UNSIGNED_BYTE, 0, other); });
  EXPECT_EQ(again, "");
}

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
  for (const Case &k : {Case{2, 0, 4, 5, 0, 1}, Case{2, 3, 10, 11, 0, 1}, Case{3, 1, 8, 9, 10, 1},
                        Case{4, 0, 8, 9, 10, 11}, Case{4, 2, 12, 13, 14, 15}, Case{1, 1, 4, 5, 0, 1}}) {
    glTexCoordPointer(k.size, GL_FLOAT, k.stride, data.data());
    glArrayElement(2);
    expect_v4(gl_ctx.current_tex_coord, k.s, k.t, k.r, k.q);
    expect_v4(gl_ctx.current_normal, 10, 11, 12, 0);
  }
}

TEST_F(Arrays, SkippedElements) {
  const float n[] = {7, 8, 9};
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, n);
  glArrayElement(-1);
  expect_v4(gl_ctx.current_normal, 1, 0, 0, 0);

  glEnableClientState(GL_TEXTURE_COORD_ARRAY);  // enabled without an array
  glArrayElement(0);
  expect_v4(gl_ctx.current_normal, 1, 0, 0, 0);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glArrayElement(0);
  expect_v4(gl_ctx.current_normal, 7, 8, 9, 0);
}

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

TEST_F(Arrays, DrawArraysIssuesBeginElementsEnd) {
  struct Case {
    int first, count;
    std::vector<int> elements;
  };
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
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(w[0].op, OP_Begin);
    EXPECT_EQ(w[1].i, GL_TRIANGLES);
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

class ArrayDrawing : public mbctest::GLTest {
 protected:
  std::vector<uint32_t> frame() const { return {zb()->pbuf, zb()->pbuf + 64 * 64}; }
  void clear() { ZB_clear(zb(), 1, 0, 1, 0, 0, 0); }

  // The same triangles through glColor and glVertex; size 2 vertices lie at z = 0.
  std::vector<uint32_t> immediate(int first, int count, int vsize, bool with_colour) {
    clear();
    glBegin(GL_TRIANGLES);
    for (int k = first; k < first + count; k++) {
      const Vert &v = kMesh[k];
      if (with_colour) glColor4f(v.r, v.g, v.b, v.a);
      glVertex3f(v.x, v.y, vsize > 2 ? v.z : 0.0f);
    }
    glEnd();
    std::vector<uint32_t> f = frame();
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
    for (int c = 0; c < stride; c++) out.push_back(99.0f);
  }
  return out;
}

std::vector<float> pack_colours(int size, int stride) {
  std::vector<float> out;
  for (const Vert &v : kMesh) {
    const float all[4] = {v.r, v.g, v.b, v.a};
    for (int c = 0; c < size; c++) out.push_back(all[c]);
    for (int c = 0; c < stride; c++) out.push_back(-7.0f);
  }
  return out;
}

TEST_F(ArrayDrawing, SeparateArraysOfEverySize) {
  struct Case {
    int vsize, vstride, csize, cstride;
  };
  for (const Case &k : {Case{2, 0, 3, 0}, Case{3, 0, 4, 0}, Case{4, 0, 3, 2}, Case{2, 3, 4, 1}, Case{3, 5, 3, 0}}) {
    const std::vector<uint32_t> want = immediate(0, 9, k.vsize, true);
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

TEST_F(ArrayDrawing, FromBufferObjects) {
  const std::vector<uint32_t> want = immediate(0, 9, 4, true);
  const std::vector<float> verts = pack_vertices(4, 1), cols = pack_colours(4, 0);
  GLuint b[2];
  glGenBuffers(2, b);
  glBindBuffer(GL_ARRAY_BUFFER, b[0]);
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
  for (int k : {6, 7, 9, 8}) glArrayElement(k);
  glEnd();
  EXPECT_EQ(frame(), last);
}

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
  glNewList(1, GL_COMPILE);
  draw();
  glEndList();
  const std::vector<GLParam> w = mbctest::list_words(1);
  std::vector<int> got;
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
  const uint8_t bytes[] = {0, 3, 255, 7};
  const uint16_t shorts[] = {9, 65535, 2};
  const uint32_t ints[] = {4, 0x7FFFFFFFu, 0x80000000u, 1};
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, bytes); }),
            (std::vector<int>{0, 3, 255}));
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, shorts); }),
            (std::vector<int>{9, 65535, 2}));
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_TRIANGLES, 4, GL_UNSIGNED_INT, ints); }),
            (std::vector<int>{4, 0x7FFFFFFF, 1}));
  unsigned char unaligned[7] = {0xEE, 5, 0, 0, 0, 6, 0};
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_POINTS, 1, GL_UNSIGNED_INT, unaligned + 1); }),
            (std::vector<int>{5}));
  EXPECT_EQ(issued_elements([&] { glDrawElements(GL_POINTS, 0, GL_UNSIGNED_BYTE, bytes); }), std::vector<int>{});
}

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
  const uint16_t quad[] = {0, 1, 2, 0, 2, 3};
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, quad);
  const std::vector<uint32_t> by_elements(zb()->pbuf, zb()->pbuf + 64 * 64);
  ZB_clear(zb(), 1, 0, 1, 0, 0, 0);
  glBegin(GL_TRIANGLES);
  for (int k : {0, 1, 2, 0, 2, 3}) glArrayElement(k);
  glEnd();
  EXPECT_EQ(std::vector<uint32_t>(zb()->pbuf, zb()->pbuf + 64 * 64), by_elements);
  EXPECT_GT(count_not(0), 64 * 60);
}

// Each float format sets the arrays it names (and disables the others) with
// the gaps that make up OpenGL's byte stride.
TEST_F(Elements, InterleavedFloatFormats) {
  struct Vertex {
    float s, t, r, g, b, x, y, z, pad;
  };
  const Vertex vs[2] = {{0.1f, 0.2f, 1, 0, 0, 1, 2, 3, 0}, {0.3f, 0.4f, 0, 1, 0, 4, 5, 6, 0}};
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

  const float packed[] = {0, 0, 1, 7, 8, 9, 0, 1, 0, 10, 11, 12};
  glInterleavedArrays(GL_N3F_V3F, 0, packed);
  EXPECT_EQ(gl_ctx.client_states, MBC_VERTEX_ARRAY_BIT | MBC_NORMAL_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.normal_array, packed);
  EXPECT_EQ(gl_ctx.normal_array_stride, 3);
  EXPECT_EQ(gl_ctx.vertex_array, packed + 3);
}

TEST_F(Elements, InterleavedFormatsAndStridesThatCannotBeReadChangeNothing) {
  const float data[32] = {};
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

TEST_F(Elements, EdgeFlagsFromTheirArray) {
  const unsigned char packed[] = {1, 0, 1};
  const unsigned char strided[] = {0, 9, 9, 1, 9, 9};
  const float v[9] = {};
  glVertexPointer(3, GL_FLOAT, 0, v);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEdgeFlagPointer(0, packed);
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
