/*
 * Puts a GL context over a frame buffer around each test, and turns pixels and recorded display
 * lists into values and text for assertions. The list helpers read the global gl_ctx, so they need
 * a live context; list_text formats the flat copy that list_words makes.
 */
#include "support/fixture.h"

#include "command/record.h"
#include "context/runtime.h"

namespace mbctest {

void GLTest::SetUp() {
  zb_ = ZB_open(width_, height_, ZB_MODE_RGBA, nullptr);
  ASSERT_NE(zb_, nullptr);
  if (conventions_ == mbc::Conventions::opengl) {
    glInitOpenGL(zb_);
  } else {
    glInit(zb_);
  }
  mbc::rearm_warnings();  // each test sees every once-only warning afresh
  ZB_clear(zb_, 1, 0, 1, 0, 0, 0);
}

void GLTest::TearDown() {
  // The context goes first, while the frame buffer it was initialised with still exists.
  glClose();
  ZB_close(zb_);
}

std::string GLTest::grid(uint32_t bg) const {
  std::string s = "\n";
  for (int y = 0; y < zb_->ysize; y++) {
    for (int x = 0; x < zb_->xsize; x++) s += pixel(x, y) == bg ? '.' : '#';
    s += '\n';
  }
  return s;
}

int GLTest::count_not(uint32_t bg) const {
  int n = 0;
  for (int y = 0; y < zb_->ysize; y++)
    for (int x = 0; x < zb_->xsize; x++) n += pixel(x, y) != bg;
  return n;
}

std::vector<GLParam> list_words(uint32_t n) {
  std::vector<GLParam> out;
  GLList *l = gl_ctx.shared_state.lists[n];
  if (!l) return out;
  GLParam *q = l->first_op_buffer->ops;
  for (;;) {
    const int op = mbc::opcode_of(q);
    // Block links are followed but not copied, so the result is one contiguous run of records.
    if (op == OP_NextBuffer) {
      q = static_cast<GLParamBuffer *>(mbc::View<OP_NextBuffer>(q).next())->ops;
      continue;
    }
    for (int k = 0; k < mbc::record_length(op); k++) out.push_back(q[k]);
    if (op == OP_EndList) break;
    q += mbc::record_length(op);
  }
  return out;
}

int occurrences(const std::string &s, const std::string &text) {
  int n = 0;
  // Resuming past the whole match counts without overlap: "aa" occurs twice in "aaaa".
  for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) n++;
  return n;
}

std::string list_text(uint32_t n) {
  const std::vector<GLParam> w = list_words(n);
  std::string text = "list " + std::to_string(n) + ":\n";
  // Stepping by record length keeps k on an opcode word; an absent list leaves only the heading.
  for (size_t k = 0; k < w.size(); k += static_cast<size_t>(mbc::record_length(mbc::opcode_of(&w[k]))))
    text += "  " + mbc::format_record(&w[k]) + "\n";
  return text;
}

}  // namespace mbctest
