// Display lists: recording into blocks, replay order, names and deletion.
#include <cstring>
#include <memory>

#include "support/fixture.h"

namespace {

using mbctest::list_text;
using mbctest::list_words;

class Lists : public mbctest::GLTest {};

GLParamBuffer *first_block(uint32_t n) { return gl_ctx.shared_state.lists[n]->first_op_buffer; }

TEST_F(Lists, GenListsCreatesEmptyListsInTheFirstFreeRun) {
  EXPECT_EQ(glGenLists(3), 1u);
  for (uint32_t n = 1; n <= 3; n++) {
    EXPECT_EQ(glIsList(n), 1);
    EXPECT_EQ(first_block(n)->ops[0].op, OP_EndList);
    EXPECT_EQ(first_block(n)->next, nullptr);
  }
  EXPECT_EQ(glIsList(4), 0);
  glCallList(2);  // an empty list replays nothing

  // With 5 and 7 taken, the free runs are 4, 6 and 8 onwards.
  glNewList(5, GL_COMPILE);
  glEndList();
  glNewList(7, GL_COMPILE);
  glEndList();
  EXPECT_EQ(glGenLists(1), 4u);
  EXPECT_EQ(glGenLists(2), 8u);
  EXPECT_EQ(glGenLists(1), 6u);
  EXPECT_EQ(glGenLists(0), 0u);
  EXPECT_EQ(glGenLists(-3), 0u);
  EXPECT_EQ(glGenLists(16384), 0u);
}

TEST_F(Lists, RecordsSplitAtTheBlockBoundary) {
  glNewList(5, GL_COMPILE);
  for (int k = 0; k < 819; k++) glVertex3f(static_cast<float>(k), 0, 0);
  glEndList();
  GLParamBuffer *b = first_block(5);
  EXPECT_EQ(b->ops[4085].op, OP_Vertex);
  EXPECT_EQ(b->ops[4086].f, 817.0f);
  EXPECT_EQ(b->ops[4090].op, OP_NextBuffer);
  ASSERT_NE(b->next, nullptr);
  EXPECT_EQ(b->ops[4091].p, b->next);
  GLParamBuffer *b2 = b->next;
  EXPECT_EQ(b2->ops[0].op, OP_Vertex);
  EXPECT_EQ(b2->ops[1].f, 818.0f);
  EXPECT_EQ(b2->ops[5].op, OP_EndList);
  EXPECT_EQ(b2->next, nullptr);
  EXPECT_EQ(list_words(5).size(), 819u * 5 + 1);
}

TEST_F(Lists, NestedReplayHappensAtThePointOfTheCall) {
  // Each list leaves its mark in the clear colour's components in turn.
  glNewList(1, GL_COMPILE);
  glClearColor(1, 0, 0, 0);
  glEndList();
  glNewList(2, GL_COMPILE);
  glClearColor(0, 2, 0, 0);
  glCallList(1);
  glClearDepth(0.5);
  glEndList();
  glCallList(2);
  EXPECT_EQ(gl_ctx.clear_color.v[0], 1.0f);
  EXPECT_EQ(gl_ctx.clear_color.v[1], 0.0f);
  EXPECT_EQ(gl_ctx.clear_depth, 0.5f);
}

TEST_F(Lists, CompileAndExecuteRunsACallBeforeRecordingIt) {
  glNewList(1, GL_COMPILE);
  glClearDepth(0.25);
  glEndList();
  glNewList(2, GL_COMPILE_AND_EXECUTE);
  glCallList(1);
  EXPECT_EQ(gl_ctx.clear_depth, 0.25f);
  glEndList();
  const auto w = list_words(2);
  ASSERT_EQ(w.size(), 3u) << list_text(2);
  EXPECT_EQ(w[0].op, OP_CallList) << list_text(2);
  EXPECT_EQ(w[1].ui, 1u) << list_text(2);
}

// The bytes of values as the caller's array holds them.
template <typename T>
std::vector<unsigned char> bytes_of(std::initializer_list<T> values) {
  std::vector<unsigned char> out(values.size() * sizeof(T));
  std::memcpy(out.data(), std::data(values), out.size());
  return out;
}

TEST_F(Lists, CallListsReadsExactlyNNamesOfItsType) {
  struct Case {
    GLenum type;
    std::vector<unsigned char> names;
    std::vector<uint32_t> called;  // with the list base 10 added, modulo 2^32
  };
  const Case cases[] = {
      {GL_BYTE, bytes_of<int8_t>({65, -1, -128}), {75, 9, 0xFFFFFF8Au}},
      {GL_UNSIGNED_BYTE, bytes_of<uint8_t>({1, 255}), {11, 265}},
      {GL_SHORT, bytes_of<int16_t>({-2, 300}), {8, 310}},
      {GL_UNSIGNED_SHORT, bytes_of<uint16_t>({65535}), {65545}},
      {GL_INT, bytes_of<int32_t>({-10, 5}), {0, 15}},
      {GL_UNSIGNED_INT, bytes_of<uint32_t>({1, 2, 3}), {11, 12, 13}},
      {GL_FLOAT, bytes_of<float>({2.9f, -1.5f}), {12, 9}},
      {GL_2_BYTES, {1, 2, 0, 7}, {10 + 0x0102, 10 + 7}},
      {GL_3_BYTES, {1, 2, 3}, {10 + 0x010203}},
      {GL_4_BYTES, {1, 2, 3, 4, 0, 0, 1, 0}, {10 + 0x01020304, 10 + 0x100}},
      {GL_DOUBLE, bytes_of<double>({1.0}), {}},  // not a name type: nothing is called
  };
  glListBase(10);
  for (const Case &k : cases) {
    SCOPED_TRACE(k.type);
    // Exactly the caller's bytes on the heap, so that a read past them is caught.
    const auto data = std::make_unique<unsigned char[]>(k.names.size());
    std::memcpy(data.get(), k.names.data(), k.names.size());
    glNewList(20, GL_COMPILE);
    glCallLists(static_cast<GLsizei>(k.called.size()), k.type, data.get());
    glEndList();
    const auto w = list_words(20);
    ASSERT_EQ(w.size(), 2 * k.called.size() + 1) << list_text(20);
    for (size_t c = 0; c < k.called.size(); c++) {
      EXPECT_EQ(w[2 * c].op, static_cast<uint32_t>(OP_CallList));
      EXPECT_EQ(w[2 * c + 1].ui, k.called[c]);
    }
  }
}

TEST_F(Lists, CallListsOverAByteStringReplaysEachCharactersList) {
  // Text drawn the classic way: one list per character, a base, a string.
  for (uint32_t n = 'A' + 100; n <= 'C' + 100; n++) {
    glNewList(n, GL_COMPILE);
    glClearDepth(static_cast<double>(n));
    glEndList();
  }
  glListBase(100);
  glCallLists(3, GL_BYTE, "CAB");
  EXPECT_EQ(gl_ctx.clear_depth, static_cast<float>('B' + 100));
  glCallLists(0, GL_INT, nullptr);
  const std::string warning = mbctest::stderr_of([] { glCallLists(1, 0, "A"); });
  EXPECT_NE(warning.find("glCallLists"), std::string::npos);
}

TEST_F(Lists, DeleteRangesAndReopening) {
  EXPECT_EQ(glGenLists(8), 1u);
  glDeleteLists(5, 2);
  EXPECT_EQ(glIsList(4), 1);
  EXPECT_EQ(glIsList(5), 0);
  EXPECT_EQ(glIsList(6), 0);
  EXPECT_EQ(glIsList(7), 1);
  glDeleteLists(7, 0);
  EXPECT_EQ(glIsList(7), 1);
  glDeleteList(7);
  EXPECT_EQ(glIsList(7), 0);
  glDeleteLists(16380, 0x7FFFFFFF);  // a huge range stops at the end of the table
  glDeleteLists(1, -1);              // a negative range deletes nothing
  EXPECT_EQ(glIsList(1), 1);

  glNewList(1, GL_COMPILE);
  glClearDepth(1.0);
  glEndList();
  glNewList(1, GL_COMPILE);  // the old records are gone at once
  EXPECT_EQ(first_block(1)->ops[0].op, OP_EndList);
  glEndList();
  EXPECT_EQ(list_words(1).size(), 1u);
}

TEST_F(Lists, EndListWithoutAnOpenListChangesNothing) {
  glEndList();
  EXPECT_EQ(gl_ctx.exec_flag, 1);
  EXPECT_EQ(gl_ctx.compile_flag, 0);
}

TEST_F(Lists, NamesBeyondTheTableAreIgnored) {
  glNewList(16384, GL_COMPILE);
  EXPECT_EQ(gl_ctx.compile_flag, 0);
  glCallList(16384);
  glCallList(0xFFFFFFFFu);
  EXPECT_EQ(glIsList(16384), 0);
  glDeleteList(99999);
  glCallList(77);  // a name with no list does nothing
}

TEST_F(Lists, CyclesEndAtTheFirstRepeatedList) {
  // 1 calls 2 twice and 2 calls 1 twice: without the cycle check this would
  // be exponential work even with a depth bound.  Each replay adds 1 to the
  // clear depth, so the count shows what ran: 1, then 2 twice (1 is skipped).
  glNewList(1, GL_COMPILE);
  glClearDepth(1.0);
  glCallList(2);
  glCallList(2);
  glEndList();
  glNewList(2, GL_COMPILE);
  glClearDepth(2.0);
  glCallList(1);
  glCallList(1);
  glEndList();
  glCallList(1);
  EXPECT_EQ(gl_ctx.clear_depth, 2.0f);
}

TEST_F(Lists, DeepChainsStopAtTheNestingBound) {
  // List n marks n and calls n + 1: the last mark is the deepest list that ran.
  for (uint32_t n = 1; n <= 100; n++) {
    glNewList(n, GL_COMPILE);
    glClearDepth(static_cast<double>(n));
    glCallList(n + 1);
    glEndList();
  }
  glCallList(1);
  EXPECT_EQ(gl_ctx.clear_depth, 64.0f);
}

TEST_F(Lists, TheListBeingRecordedIsNeverReplayed) {
  glNewList(1, GL_COMPILE_AND_EXECUTE);
  glClearDepth(0.5);
  glCallList(1);  // not terminated yet: ignored in execution, recorded
  glEndList();
  EXPECT_EQ(list_words(1).size(), 2u + 2u + 1u);
  glCallList(1);  // calls itself through the recorded call, bounded
}

TEST_F(Lists, OpeningAListWhileAnotherIsOpenClosesTheFirst) {
  glNewList(1, GL_COMPILE);
  glClearDepth(0.5);
  glNewList(2, GL_COMPILE);
  glClearDepth(0.75);
  glEndList();
  const auto w1 = list_words(1);
  ASSERT_EQ(w1.size(), 3u);
  EXPECT_EQ(w1[2].op, OP_EndList);
  glCallList(1);
  EXPECT_EQ(gl_ctx.clear_depth, 0.5f);
  glCallList(2);
  EXPECT_EQ(gl_ctx.clear_depth, 0.75f);
}

TEST_F(Lists, DeletingTheOpenListClosesItFirst) {
  glNewList(3, GL_COMPILE);
  glClearDepth(0.5);
  glDeleteList(3);
  EXPECT_EQ(gl_ctx.compile_flag, 0);
  EXPECT_EQ(gl_ctx.exec_flag, 1);
  EXPECT_EQ(glIsList(3), 0);
  glClearDepth(0.25);  // executes, writes into no freed block
  EXPECT_EQ(gl_ctx.clear_depth, 0.25f);
}

TEST_F(Lists, ReachingTheEndAndNextBufferHandlersEndsTheProcess) {
  GLParam p[2] = {};
  EXPECT_EXIT(glopEndList(p), ::testing::ExitedWithCode(1), "end record was executed outside its list");
  EXPECT_EXIT(glopNextBuffer(p), ::testing::ExitedWithCode(1), "link record was executed outside its list");
}

TEST_F(Lists, NoMemoryForANewListIsFatal) {
  EXPECT_EXIT(
      {
        mbc::zalloc_hook = [](size_t) -> void * { return nullptr; };
        glNewList(9, GL_COMPILE);
      },
      ::testing::ExitedWithCode(1), "^Marbec: fatal error: Could not find or allocate list.\n$");
}

TEST_F(Lists, BlockAllocationFailureWhileRecordingIsFatal) {
  glNewList(1, GL_COMPILE);
  EXPECT_EXIT(
      {
        mbc::zalloc_hook = [](size_t) -> void * { return nullptr; };
        for (int k = 0; k < 1000; k++) glVertex3f(0, 0, 0);
      },
      ::testing::ExitedWithCode(1), "Marbec: fatal error: GL_OUT_OF_MEMORY");
  glEndList();
}

}  // namespace
