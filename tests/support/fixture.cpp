#include "support/fixture.h"

namespace mbctest {

void GLTest::SetUp() {
  zb_ = ZB_open(width_, height_, ZB_MODE_RGBA, nullptr);
  ASSERT_NE(zb_, nullptr);
  glInit(zb_);
  mbc::rearm_warnings();  // each test sees every once-only warning afresh
  ZB_clear(zb_, 1, 0, 1, 0, 0, 0);
}

void GLTest::TearDown() {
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
    const int op = q[0].op;
    if (op == OP_NextBuffer) {
      q = static_cast<GLParamBuffer *>(q[1].p)->ops;
      continue;
    }
    for (int k = 0; k < op_table_size[op]; k++) out.push_back(q[k]);
    if (op == OP_EndList) break;
    q += op_table_size[op];
  }
  return out;
}

}  // namespace mbctest
