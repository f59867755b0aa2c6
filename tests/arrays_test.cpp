// Client vertex arrays: state bits, pointer commands and element reading.
#include <vector>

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
  glColorPointer(4, GL_UNSIGNED_BYTE, 2, b);  // the type is not examined
  glNormalPointer(GL_DOUBLE, 3, c);
  glTexCoordPointer(3, GL_SHORT, 4, d);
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

  glVertexPointer(4, GL_DOUBLE, 0, b);  // only floats make a vertex array
  EXPECT_EQ(gl_ctx.vertex_array, a);
  EXPECT_EQ(gl_ctx.vertex_array_size, 2);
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

}  // namespace
