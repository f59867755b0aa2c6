// Typed access to command records, generated from the opcode list.
//
// For every opcode the list in opcodes.h yields three things here:
//
//   Layout<OP_x>   the word index of each operand (x_, y_, ...) and length_
//   View<OP_x>     what handlers read: View<OP_Vertex> r{p}; r.x(), r.w()
//   Record<OP_x>   what front ends build: Record<OP_Vertex>().x(1).y(2).send()
//
// A Record starts with every word zero and writes each operand word whole in
// one store, so the unused bytes of a word wider than its member are zero
// (display lists copy whole words) and the next wide load of the word
// forwards from one store instead of waiting for two.
#pragma once

#include <marbec/marbec.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

void gl_add_op(GLParam *p);

namespace mbc {

// The C++ type of each GLParam member, named by the member.
namespace word_type {
using f = float;
using i = int32_t;
using ui = uint32_t;
using p = const void *;
}  // namespace word_type

template <int Op>
struct Layout;

#define MBC_LAYOUT_F(type, name) name##_,
#define MBC_LAYOUT_A(type, name, count) name##_, name##_last_ = name##_ + (count)-1,
#define MBC_LAYOUT(op, length, operands)      \
  template <>                                 \
  struct Layout<OP_##op> {                    \
    enum : int { opcode_, operands length_ }; \
  };                                          \
  static_assert(Layout<OP_##op>::length_ == (length), "the length of " #op " must be its operand count plus one");
MBC_OPCODES(MBC_LAYOUT, MBC_LAYOUT_F, MBC_LAYOUT_A)
#undef MBC_LAYOUT
#undef MBC_LAYOUT_A
#undef MBC_LAYOUT_F

// The record length of each opcode, from the one opcode list.  A table at
// namespace scope: one kept inside the function was built afresh on the
// stack at every call once the list grew, and list replay asks per record.
inline constexpr int record_lengths[] = {
#define MBC_LENGTH(op, length, operands) Layout<OP_##op>::length_,
    MBC_OPCODES(MBC_LENGTH, MBC_OP_IGNORE_OPERAND, MBC_OP_IGNORE_OPERAND)
#undef MBC_LENGTH
};

constexpr int record_length(int op) { return record_lengths[op]; }

// The opcode of a record.
inline int opcode_of(const GLParam *p) { return p[0].op; }

// --- Reading ---------------------------------------------------------------
//
// word(k) gives a whole word by its named index (r.word(r.v_).i) where a
// handler reads an operand through another member than its own.

template <int Op>
struct View;

#define MBC_VIEW_F(type, name) \
  auto name() const { return words_[name##_].type; }
#define MBC_VIEW_A(type, name, count) \
  auto name(int k) const { return words_[name##_ + k].type; }
#define MBC_VIEW(op, length, operands)                     \
  template <>                                              \
  struct View<OP_##op> : Layout<OP_##op> {                 \
    const GLParam *words_;                                 \
    explicit View(const GLParam *p) : words_(p) {}         \
    const GLParam &word(int k) const { return words_[k]; } \
    operands                                               \
  };
MBC_OPCODES(MBC_VIEW, MBC_VIEW_F, MBC_VIEW_A)
#undef MBC_VIEW
#undef MBC_VIEW_A
#undef MBC_VIEW_F

// --- Building --------------------------------------------------------------

template <int N>
class RecordWords {
 public:
  explicit RecordWords(int op) {
    std::memset(words_, 0, sizeof words_);
    words_[0] = word(static_cast<uint32_t>(op));
  }
  // Routes the record: executed, recorded or both.
  void send() { gl_add_op(words_); }
  GLParam *words() { return words_; }

 protected:
  void put(int k, float v) { words_[k] = word(std::bit_cast<uint32_t>(v)); }
  void put(int k, int32_t v) { words_[k] = word(static_cast<uint32_t>(v)); }
  void put(int k, uint32_t v) { words_[k] = word(v); }
  void put(int k, const void *v) { words_[k].p = const_cast<void *>(v); }

 private:
  // A word whose 32-bit member holds bits: on this little-endian machine the
  // member's bytes are the low bytes of a wider word.
  static GLParam word(uint32_t bits) {
    static_assert(std::endian::native == std::endian::little);
    GLParam g;
    if constexpr (sizeof(GLParam) == sizeof(uint64_t)) {
      const uint64_t wide = bits;
      std::memcpy(&g, &wide, sizeof g);
    } else {
      std::memcpy(&g, &bits, sizeof bits);
    }
    return g;
  }
  GLParam words_[N];
};

template <int Op>
class Record;

#define MBC_RECORD_F(type, name)  \
  auto &name(word_type::type v) { \
    this->put(name##_, v);        \
    return *this;                 \
  }
#define MBC_RECORD_A(type, name, count)                               \
  auto &name(int k, word_type::type v) {                              \
    this->put(name##_ + k, v);                                        \
    return *this;                                                     \
  }                                                                   \
  auto &name(const word_type::type *all) {                            \
    for (int k = 0; k < (count); k++) this->put(name##_ + k, all[k]); \
    return *this;                                                     \
  }
#define MBC_RECORD(op, length, operands)                                       \
  template <>                                                                  \
  class Record<OP_##op> : public RecordWords<length>, public Layout<OP_##op> { \
   public:                                                                     \
    Record() : RecordWords<length>(OP_##op) {}                                 \
    operands                                                                   \
  };
MBC_OPCODES(MBC_RECORD, MBC_RECORD_F, MBC_RECORD_A)
#undef MBC_RECORD
#undef MBC_RECORD_A
#undef MBC_RECORD_F

// --- Printing ----------------------------------------------------------------

// One record as text, for failure messages and logs: "Vertex(x=1, y=2, z=0, w=1)".
std::string format_record(const GLParam *p);

// Writes format_record(p) and a newline to standard error; meant to be
// called from a debugger.
void print_record(const GLParam *p);

// When set, sees every record the router routes and every record a list
// replays, before it acts: for traces (the fuzz replay's --trace) and
// debugging.  Null in normal use.
extern void (*record_observer)(const GLParam *p);

}  // namespace mbc
