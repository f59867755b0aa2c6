// Buffer objects: names, data blocks, mapping and attaching them as arrays.
#include <vector>

#include "support/fixture.h"

namespace {

using Buffers = mbctest::GLTest;

// Compared with the whole of stderr, newline included. Expected for a name that is out of range or
// was not generated, and for a type other than GL_FLOAT.
const char *const kCheckFailed = "*WARNING* glBindBufferAsArray: no such buffer, or a type other than GL_FLOAT\n";
// Expected when the buffer exists but holds no data.
const char *const kEmpty = "*WARNING* buffer was null, buffer data was null, or buffer size was 0\n";

// Returns 0 when no name is free, because glGenBuffers then writes zero.
GLuint gen_one() {
  GLuint b = 0;
  glGenBuffers(1, &b);
  return b;
}

// A buffer holding the given floats, bound to GL_ARRAY_BUFFER.
GLuint filled(const std::vector<float> &v) {
  // The buffer stays bound on return, and callers rely on that when they map or refill it through
  // GL_ARRAY_BUFFER. The size is passed in bytes, so four floats give 16.
  const GLuint b = gen_one();
  glBindBuffer(GL_ARRAY_BUFFER, b);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizei>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  return b;
}

// The lowest free names are taken but written highest first, so three names from an empty table
// come out as 3, 2, 1. After 2 is deleted, the next request gets 2 rather than 4.
TEST_F(Buffers, NamesComeOutDescendingAndFreedNamesAreReused) {
  GLuint b[3];
  glGenBuffers(3, b);
  EXPECT_EQ(b[0], 3u);
  EXPECT_EQ(b[1], 2u);
  EXPECT_EQ(b[2], 1u);
  const GLuint two = 2;
  glDeleteBuffers(1, &two);
  EXPECT_EQ(glIsBuffer(2), 0);
  EXPECT_EQ(gen_one(), 2u);

  EXPECT_EQ(glIsBuffer(1), 1);  // generated, never filled
  EXPECT_EQ(glIsBuffer(0), 0);
  // The highest name is 2048, so this is the first one out of range.
  EXPECT_EQ(glIsBuffer(2049), 0);
  EXPECT_EQ(glIsBuffer(0xFFFFFFFFu), 0);

  // A marker value: a count of zero or less must leave the caller's array unwritten.
  GLuint untouched = 77;
  glGenBuffers(0, &untouched);
  glGenBuffers(-4, &untouched);
  EXPECT_EQ(untouched, 77u);
}

TEST_F(Buffers, GenerationIsAllOrNothing) {
  // Filled with 5 so that the zeros found afterwards must have been written by the refused call.
  std::vector<GLuint> big(2049, 5);
  glGenBuffers(2049, big.data());
  for (GLuint v : big) ASSERT_EQ(v, 0u);
  EXPECT_EQ(glIsBuffer(1), 0);

  // Takes all names but one, leaving only 2048 free.
  std::vector<GLuint> most(2047);
  glGenBuffers(2047, most.data());
  EXPECT_EQ(most.front(), 2047u);
  EXPECT_EQ(most.back(), 1u);
  // Two names are asked for with one free. Both entries become 0 and 2048 is not used up, so the
  // next single request still gets it and the one after that gets 0.
  GLuint two[2] = {9, 9};
  glGenBuffers(2, two);
  EXPECT_EQ(two[0], 0u);
  EXPECT_EQ(two[1], 0u);
  EXPECT_EQ(glIsBuffer(2048), 0);
  EXPECT_EQ(gen_one(), 2048u);
  EXPECT_EQ(gen_one(), 0u);
}

TEST_F(Buffers, DeletionSkipsForeignNamesAndUnbindsTheArrayBuffer) {
  const GLuint b = gen_one();
  glBindBuffer(GL_ARRAY_BUFFER, b);
  EXPECT_EQ(gl_ctx.boundarraybuffer, static_cast<int>(b));
  // In order: zero, one past the highest name, the largest unsigned value, a name not generated
  // here, and b twice. The second b is already deleted when it is reached and must be skipped like
  // the others.
  const GLuint names[] = {0, 2049, 0xFFFFFFFFu, 5, b, b};
  glDeleteBuffers(6, names);
  EXPECT_EQ(glIsBuffer(b), 0);
  EXPECT_EQ(gl_ctx.boundarraybuffer, 0);
}

TEST_F(Buffers, BindAcceptsOnlyExistingNamesOnTheArrayTarget) {
  const GLuint b = gen_one();
  glBindBuffer(GL_ARRAY_BUFFER, b);
  // Name 7 was not generated. Unlike glBindTexture, binding does not create the object, and the
  // earlier binding stays.
  glBindBuffer(GL_ARRAY_BUFFER, 7);
  EXPECT_EQ(gl_ctx.boundarraybuffer, static_cast<int>(b));
  // A valid name on another target is ignored too.
  glBindBuffer(GL_VERTEX_ARRAY, b + 0);
  glBindBuffer(GL_ARRAY_BUFFER, 2049);
  EXPECT_EQ(gl_ctx.boundarraybuffer, static_cast<int>(b));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(gl_ctx.boundarraybuffer, 0);
}

TEST_F(Buffers, DataIsCopiedReplacedAndEmptied) {
  const std::vector<float> v = {1, 2, 3, 4};
  const GLuint b = filled(v);
  const float *m = static_cast<const float *>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE));
  ASSERT_NE(m, nullptr);
  // The buffer holds its own copy, not the caller's pointer.
  EXPECT_NE(m, v.data());
  EXPECT_EQ(m[3], 4.0f);
  // Names start at 1, so buffer b sits in slot b - 1. The size is in bytes.
  EXPECT_EQ(gl_ctx.shared_state.buffers[b - 1]->size, 16u);

  // The source may be the buffer's own block: it is read before being freed.
  glBufferData(GL_ARRAY_BUFFER, 8, m, GL_STATIC_DRAW);
  // The refill replaced the block, so m is stale from here on and the buffer has to be mapped
  // again.
  const float *m2 = static_cast<const float *>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE));
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m2[0], 1.0f);
  EXPECT_EQ(m2[1], 2.0f);
  EXPECT_EQ(gl_ctx.shared_state.buffers[b - 1]->size, 8u);

  glBufferData(GL_ARRAY_BUFFER, 12, nullptr, GL_STATIC_DRAW);  // allocated, contents left to the caller
  EXPECT_NE(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE), nullptr);

  // Each pass fills the buffer first, so that a null mapping shows an existing block being dropped
  // by a size of zero or less.
  for (GLsizei size : {0, -1, INT32_MIN}) {
    glBufferData(GL_ARRAY_BUFFER, 12, v.data(), GL_STATIC_DRAW);
    glBufferData(GL_ARRAY_BUFFER, size, v.data(), GL_STATIC_DRAW);
    EXPECT_EQ(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE), nullptr) << size;
    EXPECT_EQ(gl_ctx.shared_state.buffers[b - 1]->size, 0u) << size;
  }
  // The name is still valid and only the data is gone, hence the second warning and not the first.
  EXPECT_EQ(mbctest::stderr_of([&] { glBindBufferAsArray(GL_VERTEX_ARRAY, b, GL_FLOAT, 3, 0); }), kEmpty);
  EXPECT_EQ(gl_ctx.client_states, 0);
}

TEST_F(Buffers, DataAndMapIgnoreTargetsWithoutABuffer) {
  const std::vector<float> v = {1, 2};
  glBufferData(GL_ARRAY_BUFFER, 8, v.data(), GL_STATIC_DRAW);  // nothing bound
  EXPECT_EQ(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE), nullptr);
  const GLuint b = filled(v);
  // The index array target maps to nothing even while b is bound to GL_ARRAY_BUFFER. The colour
  // target below gives null because no buffer is attached there.
  EXPECT_EQ(glMapBuffer(GL_INDEX_ARRAY, GL_READ_WRITE), nullptr);
  EXPECT_EQ(glMapBuffer(GL_COLOR_ARRAY, GL_READ_WRITE), nullptr);
  // Written straight into the context to get past the checks made when binding. Mapping and
  // filling must check the range themselves before they look the name up.
  gl_ctx.boundcolorbuffer = 2049;  // never a buffer, whatever the field says
  EXPECT_EQ(glMapBuffer(GL_COLOR_ARRAY, GL_READ_WRITE), nullptr);
  glBufferData(GL_COLOR_ARRAY, 8, v.data(), GL_STATIC_DRAW);
  EXPECT_EQ(glIsBuffer(b), 1);
}

TEST_F(Buffers, AttachingSetsTheBitThePointerAndTheBoundName) {
  const GLuint b = filled({0, 0, 0, 1, 1, 1});
  glBindBufferAsArray(GL_VERTEX_ARRAY, b, GL_FLOAT, 3, 0);
  // Works because filled() left b bound to GL_ARRAY_BUFFER. The same block must then be found
  // behind each array pointer.
  void *block = glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE);
  EXPECT_EQ(gl_ctx.client_states, MBC_VERTEX_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.vertex_array, block);
  EXPECT_EQ(gl_ctx.vertex_array_size, 3);
  EXPECT_EQ(gl_ctx.boundvertexbuffer, static_cast<int>(b));
  EXPECT_EQ(glMapBuffer(GL_VERTEX_ARRAY, GL_READ_WRITE), block);

  // Pointers to members let one loop check the same three effects for each remaining array: its
  // enable bit, its pointer and its bound name.
  struct Case {
    GLenum target;
    int bit;
    float *GLContext::*pointer;
    int GLContext::*bound;
  };
  for (const Case &k : {Case{GL_COLOR_ARRAY, 2, &GLContext::color_array, &GLContext::boundcolorbuffer},
                        Case{GL_NORMAL_ARRAY, 4, &GLContext::normal_array, &GLContext::boundnormalbuffer},
                        Case{GL_TEXTURE_COORD_ARRAY, 8, &GLContext::texcoord_array, &GLContext::boundtexcoordbuffer}}) {
    glBindBufferAsArray(k.target, b, GL_FLOAT, 3, 1);
    EXPECT_TRUE(gl_ctx.client_states & k.bit) << k.target;
    EXPECT_EQ(gl_ctx.*k.pointer, block) << k.target;
    EXPECT_EQ(gl_ctx.*k.bound, static_cast<int>(b)) << k.target;
    EXPECT_EQ(glMapBuffer(k.target, GL_READ_WRITE), block) << k.target;
  }
  // 1 + 2 + 4 + 8: each attachment added its own bit and kept those set before.
  EXPECT_EQ(gl_ctx.client_states, 15);
  EXPECT_EQ(gl_ctx.normal_array_stride, 1);
  EXPECT_EQ(gl_ctx.texcoord_array_size, 3);
}

// The cases in order: wrong type, name out of range, name in range but not generated, buffer
// without data, and a target that takes no buffer. The last is ignored without a warning.
TEST_F(Buffers, UnusableBuffersWarnAndChangeNothing) {
  const GLuint b = filled({1, 2, 3});
  const GLuint empty = gen_one();
  EXPECT_EQ(mbctest::stderr_of([&] { glBindBufferAsArray(GL_VERTEX_ARRAY, b, GL_DOUBLE, 3, 0); }), kCheckFailed);
  EXPECT_EQ(mbctest::stderr_of([&] { glBindBufferAsArray(GL_COLOR_ARRAY, 2049, GL_FLOAT, 3, 0); }), kCheckFailed);
  EXPECT_EQ(mbctest::stderr_of([&] { glBindBufferAsArray(GL_NORMAL_ARRAY, 900, GL_FLOAT, 3, 0); }), kCheckFailed);
  EXPECT_EQ(mbctest::stderr_of([&] { glBindBufferAsArray(GL_TEXTURE_COORD_ARRAY, empty, GL_FLOAT, 2, 0); }), kEmpty);
  EXPECT_EQ(mbctest::stderr_of([&] { glBindBufferAsArray(GL_INDEX_ARRAY, b, GL_FLOAT, 3, 0); }), "");
  EXPECT_EQ(gl_ctx.client_states, 0);
  EXPECT_EQ(gl_ctx.vertex_array, nullptr);
  // Bound names are not negative, so a sum of 0 means that none of the three was set.
  EXPECT_EQ(gl_ctx.boundvertexbuffer + gl_ctx.boundcolorbuffer + gl_ctx.boundnormalbuffer, 0);
  EXPECT_EQ(gl_ctx.boundtexcoordbuffer, 0);
}

TEST_F(Buffers, DetachingDisablesAndClearsThePointer) {
  const GLuint b = filled({1, 2, 3});
  glBindBufferAsArray(GL_COLOR_ARRAY, b, GL_FLOAT, 3, 0);
  glBindBufferAsArray(GL_VERTEX_ARRAY, b, GL_FLOAT, 3, 0);
  // Name 0 detaches. With GL_FLOAT the pointer state is still set, to null with the new size 4,
  // while the vertex array stays enabled.
  glBindBufferAsArray(GL_COLOR_ARRAY, 0, GL_FLOAT, 4, 0);
  EXPECT_EQ(gl_ctx.client_states, MBC_VERTEX_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.color_array, nullptr);
  EXPECT_EQ(gl_ctx.color_array_size, 4);
  EXPECT_EQ(gl_ctx.boundcolorbuffer, 0);

  // Detaching the vertex array with another type disables it but issues no pointer.
  glBindBufferAsArray(GL_VERTEX_ARRAY, 0, GL_DOUBLE, 2, 0);
  EXPECT_EQ(gl_ctx.client_states, 0);
  EXPECT_NE(gl_ctx.vertex_array, nullptr);
  // Still the 3 from the attachment, not the 2 passed when detaching.
  EXPECT_EQ(gl_ctx.vertex_array_size, 3);
  EXPECT_EQ(gl_ctx.boundvertexbuffer, 0);
}

TEST_F(Buffers, DeletingOrRefillingABlockDisablesTheArraysOnIt) {
  // Memory owned by the test. An array on it must survive whatever happens to the buffer's block.
  float client[3] = {};
  const GLuint b = filled({1, 2, 3, 4});
  glBindBufferAsArray(GL_COLOR_ARRAY, b, GL_FLOAT, 3, 0);
  glBindBufferAsArray(GL_NORMAL_ARRAY, b, GL_FLOAT, 3, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, client);

  // The size is the same 16 bytes, but the old block is still replaced. The colour and normal
  // arrays on it must be disabled and cleared, while their bound names stay because the buffer
  // itself still exists.
  glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
  EXPECT_EQ(gl_ctx.client_states, MBC_VERTEX_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.color_array, nullptr);
  EXPECT_EQ(gl_ctx.normal_array, nullptr);
  EXPECT_EQ(gl_ctx.boundcolorbuffer, static_cast<int>(b));

  // Attaches to the new block, so that the deletion has a live array to disable.
  glBindBufferAsArray(GL_COLOR_ARRAY, b, GL_FLOAT, 3, 0);
  glDeleteBuffers(1, &b);
  EXPECT_EQ(gl_ctx.client_states, MBC_VERTEX_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.color_array, nullptr);
  EXPECT_EQ(gl_ctx.vertex_array, client);
  // Deleting clears the GL_ARRAY_BUFFER binding but leaves this name behind. Mapping through it
  // gives null because the buffer no longer exists.
  EXPECT_EQ(gl_ctx.boundcolorbuffer, static_cast<int>(b));
  EXPECT_EQ(glMapBuffer(GL_COLOR_ARRAY, GL_READ_WRITE), nullptr);
}

// A list that attached a buffer re-attaches it on replay only while the
// buffer still holds the same block; otherwise the array is left disabled.
TEST_F(Buffers, ReplayedAttachmentNeverPointsAtAFreedBlock) {
  const GLuint b = filled({0, 0, 1, 2, 3, 4});
  glNewList(1, GL_COMPILE);
  glBindBufferAsArray(GL_NORMAL_ARRAY, b, GL_FLOAT, 3, 0);
  glEndList();
  EXPECT_EQ(gl_ctx.boundnormalbuffer, static_cast<int>(b));  // set directly, not recorded
  EXPECT_EQ(gl_ctx.client_states, 0);

  // Cleared by hand so that the check after the call shows the replay setting the name itself.
  gl_ctx.boundnormalbuffer = 0;
  glCallList(1);
  EXPECT_EQ(gl_ctx.client_states, MBC_NORMAL_ARRAY_BIT);
  EXPECT_EQ(gl_ctx.normal_array, glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE));
  EXPECT_EQ(gl_ctx.boundnormalbuffer, static_cast<int>(b));

  // The same 24 bytes as before, yet a new block. The replay must compare blocks, not sizes or
  // names, and end with the array disabled.
  glBufferData(GL_ARRAY_BUFFER, 24, nullptr, GL_STATIC_DRAW);
  glCallList(1);
  EXPECT_EQ(gl_ctx.client_states, 0);
  EXPECT_EQ(gl_ctx.normal_array, nullptr);

  glDeleteBuffers(1, &b);
  glCallList(1);
  EXPECT_EQ(gl_ctx.client_states, 0);
  EXPECT_EQ(gl_ctx.normal_array, nullptr);
}

// Elements read from a buffer stay inside its block: one that would reach
// past it (or before it, with a negative stride) is skipped whole.
TEST_F(Buffers, ElementsPastTheBlockAreSkipped) {
  // Seven floats, at indices 0 to 6, so that one element can end exactly on the last float and the
  // next one run past it.
  const GLuint b = filled({1, 2, 3, 4, 5, 6, 7});
  glBindBufferAsArray(GL_NORMAL_ARRAY, b, GL_FLOAT, 3, 0);
  // The stride counts floats added after each element, so the step is 4 - 1 = 3.
  glBindBufferAsArray(GL_TEXTURE_COORD_ARRAY, b, GL_FLOAT, 4, -1);  // element i at 3i, four floats read

  // The normal reads floats 3 to 5 and the texture coordinate floats 3 to 6, which is exactly the
  // end of the block and still allowed.
  glArrayElement(1);
  EXPECT_EQ(gl_ctx.current_normal.v[0], 4.0f);
  EXPECT_EQ(gl_ctx.current_tex_coord.v[3], 7.0f);

  // A marker that no float in the buffer matches, so any write to the normal would show.
  gl_ctx.current_normal.v[0] = -1;
  glArrayElement(2);  // normal 6..8 and texture 6..9 reach past the seven floats
  // Three times this index does not fit in 32 bits. The offset must not wrap round to a place
  // inside the block.
  glArrayElement(INT32_MAX);
  EXPECT_EQ(gl_ctx.current_normal.v[0], -1.0f);
  EXPECT_EQ(gl_ctx.current_tex_coord.v[3], 7.0f);

  // The step is 2 - 5 = -3, so only element 0 lies inside the block.
  glBindBufferAsArray(GL_TEXTURE_COORD_ARRAY, b, GL_FLOAT, 2, -5);  // element i at -3i
  // The normal at floats 3 to 5 would fit, but the texture coordinate would start at -3. The
  // normal keeps its marker, so nothing is applied unless all enabled arrays fit.
  glArrayElement(1);
  EXPECT_EQ(gl_ctx.current_normal.v[0], -1.0f);
  glArrayElement(0);
  EXPECT_EQ(gl_ctx.current_normal.v[0], 1.0f);
  EXPECT_EQ(gl_ctx.current_tex_coord.v[1], 2.0f);
}

}  // namespace

namespace {

using BuffersDeathTest = mbctest::GLTest;

// EXPECT_EXIT runs its block in a child process, so the failing hooks are set only there and the
// parent keeps a working allocator. The pattern is anchored at both ends, so nothing else may be
// printed.
TEST_F(BuffersDeathTest, NoMemoryForABufferOrItsDataIsFatal) {
  EXPECT_EXIT(
      {
        mbc::zalloc_hook = [](size_t) -> void * { return nullptr; };
        GLuint b[2];
        glGenBuffers(2, b);
      },
      ::testing::ExitedWithCode(1), "^Marbec: fatal error: GL_OUT_OF_MEMORY\n$");
  // Created in the parent, where allocation works, so the only step left to fail in the second
  // child is the allocation of the data block.
  GLuint b = 0;
  glGenBuffers(1, &b);
  glBindBuffer(GL_ARRAY_BUFFER, b);
  EXPECT_EXIT(
      {
        mbc::alloc_hook = [](size_t) -> void * { return nullptr; };
        glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
      },
      ::testing::ExitedWithCode(1), "^Marbec: fatal error: GL_OUT_OF_MEMORY\n$");
}

}  // namespace
