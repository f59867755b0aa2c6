// Display lists: records copied verbatim into chains of 4096-word blocks and
// replayed through the handler table.
//
// Every block that has a successor ends with an OP_NextBuffer record (two
// words), so a block's own records never pass word 4093; a closed list ends
// with OP_EndList.  A list never filled holds one block starting with
// OP_EndList.
#include <type_traits>

#include "command/record.h"
#include "context/runtime.h"
#include "geometry/vertex_stage.h"
#include "private.h"

using mbc::View;

namespace {

// Replay nests at most mbc::max_replay_depth deep.  A list already being
// replayed is not replayed again inside itself, so a list that calls itself,
// directly or through others, ends at once instead of recursing (with two
// such calls per list, a mere depth bound would still leave exponential
// work).  The list being recorded while compile_flag is set
// (runtime.lists.open) has no OP_EndList yet and so is never replayed.
// The last word a block may give to a record: two are kept for OP_NextBuffer.
constexpr int block_record_limit = OP_BUFFER_MAX_SIZE - 2;

constexpr mbc::ListCompiler &compiler = mbc::runtime.lists;

bool being_replayed(const GLList *l) {
  for (int k = 0; k < compiler.replay_depth; k++)
    if (compiler.replaying[k] == l) return true;
  return false;
}

bool valid_name(uint32_t n) { return n < MAX_DISPLAY_LISTS; }

GLList *find_list(uint32_t n) { return valid_name(n) ? gl_ctx.shared_state.lists[n] : nullptr; }

GLParamBuffer *new_block() {
  auto *b = mbc::zalloc_one<GLParamBuffer>();
  if (b) {
    b->next = nullptr;
    std::memcpy(b->ops, mbc::Record<OP_EndList>().words(), sizeof(GLParam));
  }
  return b;
}

GLList *create_list(uint32_t n) {
  auto *l = mbc::zalloc_one<GLList>();
  if (!l) return nullptr;
  l->first_op_buffer = new_block();
  if (!l->first_op_buffer) {
    mbc::release(l);
    return nullptr;
  }
  gl_ctx.shared_state.lists[n] = l;
  return l;
}

bool recording() { return gl_ctx.compile_flag != 0; }

// Closes the open list as glEndList does.
void end_open_list() {
  mbc::Record<OP_EndList> end;
  gl_compile_op(end.words());
  gl_ctx.compile_flag = 0;
  gl_ctx.exec_flag = 1;
  compiler.open = nullptr;
}

void delete_list(uint32_t n) {
  GLList *l = find_list(n);
  if (!l) return;
  // Freeing the list being recorded would leave the compiler writing into
  // freed blocks: close it first.
  if (recording() && l == compiler.open) end_open_list();
  gl_free_list(l);
  gl_ctx.shared_state.lists[n] = nullptr;
}

// A name made of N unsigned bytes, the first the most significant.
template <int N>
struct ByteName {
  unsigned char b[N];
};

// List name k of an array of T, as an offset from the list base.  Integers
// keep their value modulo 2^32 (a negative offset counts down from the
// base); floats are truncated toward zero, saturating.
template <typename T>
uint32_t name_at(const unsigned char *names, GLsizei k) {
  T v;
  std::memcpy(&v, names + static_cast<size_t>(k) * sizeof(T), sizeof v);
  if constexpr (std::is_same_v<T, float>) {
    return static_cast<uint32_t>(mbc::trunc_to<int64_t>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<uint32_t>(v);
  } else {
    uint32_t name = 0;
    for (unsigned char byte : v.b) name = (name << 8) | byte;
    return name;
  }
}

template <typename T>
void call_named(GLsizei n, const unsigned char *names) {
  for (GLsizei k = 0; k < n; k++) glCallList(name_at<T>(names, k) + gl_ctx.listbase);
}

}  // namespace

void gl_free_list(GLList *l) {
  GLParamBuffer *b = l->first_op_buffer;
  while (b) {
    GLParamBuffer *next = b->next;
    mbc::release(b);
    b = next;
  }
  mbc::release(l);
}

void gl_compile_op(GLParam *p) {
  GLContext &c = gl_ctx;
  const int n = mbc::record_length(mbc::opcode_of(p));
  int i = c.current_op_buffer_index;
  GLParamBuffer *b = c.current_op_buffer;
  if (i + n > block_record_limit) {
    GLParamBuffer *next = mbc::zalloc_one<GLParamBuffer>();
    if (!next) {
      // The record is not kept, but a list's end always is: it fits in the
      // two words kept for OP_NextBuffer, so replay stops where it should.
      mbc::out_of_memory("GL_OUT_OF_MEMORY");
      if (mbc::opcode_of(p) == OP_EndList) std::memcpy(&b->ops[i], p, sizeof(GLParam));
      return;
    }
    next->next = nullptr;
    b->next = next;
    mbc::Record<OP_NextBuffer> link;
    link.next(next);
    std::memcpy(&b->ops[i], link.words(), sizeof(GLParam) * mbc::record_length(OP_NextBuffer));
    b = next;
    c.current_op_buffer = b;
    i = 0;
  }
  std::memcpy(&b->ops[i], p, sizeof(GLParam) * static_cast<size_t>(n));
  c.current_op_buffer_index = i + n;
}

extern "C" {

// Names of 16384 and above hold no list: every list call ignores them.
// Name 0, a mode that is neither compiling mode, and a list opened inside
// another are errors; OpenGL's conventions then change nothing, the
// library's own go on as they always have (ending an open list first).
void glNewList(GLuint list, GLenum mode) {
  if (mbc::no_context()) return;
  const GLenum refused = list == 0                                              ? GL_INVALID_VALUE
                         : mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE ? GL_INVALID_ENUM
                         : recording()                                          ? GL_INVALID_OPERATION
                                                                                : GL_NO_ERROR;
  if (refused != GL_NO_ERROR) {
    mbc::set_error(refused);
    if (mbc::opengl_conventions()) return;
  }
  if (!valid_name(list)) return;
  mbc::flush_vertices();
  // A list opened while another is open ends the open one first, so no list
  // is ever left without its OP_EndList.
  if (recording()) end_open_list();
  delete_list(list);
  GLList *l = create_list(list);
  if (!l) {
    mbc::out_of_memory("Could not find or allocate list.");  // no list is opened
    return;
  }
  GLContext &c = gl_ctx;
  c.current_op_buffer = l->first_op_buffer;
  c.current_op_buffer_index = 0;
  c.compile_flag = 1;
  c.exec_flag = mode == GL_COMPILE_AND_EXECUTE ? 1 : 0;
  compiler.open = l;
}

void glEndList(void) {
  if (mbc::no_context()) return;
  if (gl_ctx.compile_flag == 1) {
    end_open_list();
  } else {
    mbc::set_error(GL_INVALID_OPERATION);
  }
}

// Reads exactly n names of the given type and nothing for a type that names
// none; each name is an offset from the list base, added modulo 2^32.
void glCallLists(GLsizei n, GLenum type, const GLvoid *lists) {
  if (mbc::no_context()) return;
  if (n < 0) mbc::set_error(GL_INVALID_VALUE);
  const auto *bytes = static_cast<const unsigned char *>(lists);
  switch (type) {
    case GL_BYTE:
      return call_named<int8_t>(n, bytes);
    case GL_UNSIGNED_BYTE:
      return call_named<uint8_t>(n, bytes);
    case GL_SHORT:
      return call_named<int16_t>(n, bytes);
    case GL_UNSIGNED_SHORT:
      return call_named<uint16_t>(n, bytes);
    case GL_INT:
      return call_named<int32_t>(n, bytes);
    case GL_UNSIGNED_INT:
      return call_named<uint32_t>(n, bytes);
    case GL_FLOAT:
      return call_named<float>(n, bytes);
    case GL_2_BYTES:
      return call_named<ByteName<2>>(n, bytes);
    case GL_3_BYTES:
      return call_named<ByteName<3>>(n, bytes);
    case GL_4_BYTES:
      return call_named<ByteName<4>>(n, bytes);
    default: {
      static mbc::WarnOnce site;
      mbc::set_error(GL_INVALID_ENUM);
      mbc::warn_once(site, "glCallLists: name type 0x%X is not one of the list name types; nothing is called\n",
                     static_cast<unsigned>(type));
      return;
    }
  }
}

void glListBase(GLuint base) {
  if (mbc::no_context()) return;
  gl_ctx.listbase = base;
}

GLuint glGenLists(GLsizei range) {
  if (mbc::no_context()) return 0;
  if (range < 0) mbc::set_error(GL_INVALID_VALUE);
  if (range <= 0) return 0;
  GLList **lists = gl_ctx.shared_state.lists;
  int count = 0;
  for (int e = 1; e < MAX_DISPLAY_LISTS; e++) {
    count = lists[e] ? 0 : count + 1;
    if (count == range) {
      const int first = e - range + 1;
      for (int n = first; n <= e; n++) {
        if (create_list(static_cast<uint32_t>(n))) continue;
        mbc::out_of_memory("GL_OUT_OF_MEMORY");  // the names made so far are released again
        for (int k = first; k < n; k++) delete_list(static_cast<uint32_t>(k));
        return 0;
      }
      return static_cast<GLuint>(first);
    }
  }
  return 0;
}

// A negative range deletes nothing.
void glDeleteLists(GLuint list, GLsizei range) {
  if (mbc::no_context()) return;
  if (range < 0) return mbc::set_error(GL_INVALID_VALUE);
  const uint64_t end = static_cast<uint64_t>(list) + static_cast<uint64_t>(range);
  for (uint64_t n = list; n < end && n < MAX_DISPLAY_LISTS; n++) delete_list(static_cast<uint32_t>(n));
}

void glDeleteList(GLuint list) {
  if (mbc::no_context()) return;
  delete_list(list);
}

GLboolean glIsList(GLuint list) {
  if (mbc::no_context()) return GL_FALSE;
  return find_list(list) ? GL_TRUE : GL_FALSE;
}

// A name with no list, the list being recorded, a list already being
// replayed and nesting beyond the bound replay nothing.
void glopCallList(GLParam *p) {
  const View<OP_CallList> r{p};
  GLList *l = find_list(r.list());
  if (!l || (recording() && l == compiler.open) || compiler.replay_depth >= mbc::max_replay_depth || being_replayed(l))
    return;
  compiler.replaying[compiler.replay_depth++] = l;
  GLParam *q = l->first_op_buffer->ops;
  for (;;) {
    const int op = mbc::opcode_of(q);
    if (op == OP_EndList) break;
    if (op == OP_NextBuffer) {
      q = static_cast<GLParamBuffer *>(View<OP_NextBuffer>(q).next())->ops;
      continue;
    }
    if (mbc::record_observer) [[unlikely]]
      mbc::record_observer(q);
    if (mbc::flushes_before(op)) mbc::flush_vertices_now();
    op_table_func[op](q);
    q += mbc::record_length(op);
  }
  compiler.replay_depth--;
}

// Replay handles both opcodes itself; reaching these handlers means a record
// was dispatched that no front end produces.
void glopEndList(GLParam *) { gl_fatal_error("glopEndList: a list's end record was executed outside its list"); }
void glopNextBuffer(GLParam *) { gl_fatal_error("glopNextBuffer: a list's link record was executed outside its list"); }

}  // extern "C"
