// The opcode tables and the record printer, generated from the opcode list.
#include "command/record.h"

#include <cstdio>

#include "private.h"

extern "C" {

// List replay indexes this table by opcode with no bounds test, so the entries must stand in
// opcode order.
#define MBC_OP_FUNC_ENTRY(name, length, operands) glop##name,
const GLOpFunc op_table_func[MBC_OP_COUNT] = {
    MBC_OPCODES(MBC_OP_FUNC_ENTRY, MBC_OP_IGNORE_OPERAND, MBC_OP_IGNORE_OPERAND)};
#undef MBC_OP_FUNC_ENTRY

// Layout counts the opcode word too: OP_NextBuffer, an opcode and one link, has length 2.
#define MBC_OP_LENGTH_ENTRY(name, length, operands) mbc::Layout<OP_##name>::length_,
const int op_table_size[MBC_OP_COUNT] = {
    MBC_OPCODES(MBC_OP_LENGTH_ENTRY, MBC_OP_IGNORE_OPERAND, MBC_OP_IGNORE_OPERAND)};
#undef MBC_OP_LENGTH_ENTRY

}  // extern "C"

// The numbering is part of the interface: recorded lists and the lower layers
// depend on it.
// New opcodes are appended after OP_SetEnableSpecular, the last of the
// original 58, so that no earlier number moves.
static_assert(MBC_OP_COUNT == 90, "the command set has 90 opcodes");
// RecordWords::word fills a GLParam as either 32 or 64 bits; at another size its copy would not
// match the word.
static_assert(sizeof(GLParam) == sizeof(uint32_t) || sizeof(GLParam) == sizeof(uint64_t));
// These spot checks catch what the count alone misses: one opcode inserted and another removed
// still gives 90, yet shifts the numbers between them.
static_assert(OP_Color == 0 && OP_SetEnableSpecular == 57 && OP_DepthFunc == 58 && OP_PopAttrib == 62 &&
              OP_DrawPixelsFormat == 63 && OP_EvalMesh == 69 && OP_DepthRange == 70 && OP_Accum == 71 &&
              OP_ClearAccum == 72 && OP_StencilFunc == 73 && OP_ClearStencil == 76 && OP_PolygonStipple == 86 &&
              OP_ClipPlane == 87);
static_assert(OP_CallList == 38 && OP_EndList == 39 && OP_NextBuffer == 40);

namespace mbc {
namespace {

// Builds the text from left to right. A label goes before each value, because label() also writes
// the separator, and done() adds the closing bracket.
class Printer {
 public:
  explicit Printer(const char *op) : text_(op) { text_ += '('; }
  // Nine significant digits tell any two floats apart: 0.1f prints as 0.100000001.
  void value(float v) { append("%.9g", static_cast<double>(v)); }
  void value(int32_t v) { append("%d", static_cast<int>(v)); }
  void value(uint32_t v) { append("%u", static_cast<unsigned>(v)); }
  void value(const void *v) { append("%p", v); }
  void label(const char *n) {
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += n;
    text_ += '=';
  }
  // Elements go straight to value(), so their commas depend on k and first_ stays with the labels:
  // three elements give n=[1, 0, 0].
  template <typename Get>
  void array(const char *n, int count, Get get) {
    label(n);
    text_ += '[';
    for (int k = 0; k < count; k++) {
      if (k) text_ += ", ";
      value(get(k));
    }
    text_ += ']';
  }
  std::string done() { return text_ + ')'; }

 private:
  template <typename T>
  void append(const char *format, T v) {
    // The longest float text, such as -1.17549435e-38, takes 15 characters; snprintf would cut
    // anything beyond the buffer.
    char buf[40];
    std::snprintf(buf, sizeof buf, format, v);
    text_ += buf;
  }
  std::string text_;
  bool first_ = true;
};

// Relies on the out and r that MBC_PRINT declares; the operand's type picks the value() overload.
#define MBC_PRINT_F(type, name) \
  out.label(#name);             \
  out.value(r.name());
#define MBC_PRINT_A(type, name, count) out.array(#name, count, [&](int k) { return r.name(k); });
// The cast keeps r from counting as unused when an opcode has no operands.
#define MBC_PRINT(op, length, operands) \
  case OP_##op: {                       \
    const View<OP_##op> r{p};           \
    Printer out(#op);                   \
    (void)r;                            \
    operands return out.done();         \
  }

}  // namespace

std::string format_record(const GLParam *p) {
  switch (opcode_of(p)) {
    MBC_OPCODES(MBC_PRINT, MBC_PRINT_F, MBC_PRINT_A)
    default:
      // Only the opcode word is read here, as the length of an unknown record is not known.
      return "?(op=" + std::to_string(opcode_of(p)) + ")";
  }
}

#undef MBC_PRINT
#undef MBC_PRINT_A
#undef MBC_PRINT_F

// Replay calls this before it flushes pending vertices, so an observer sees the state from before
// that flush.
void (*record_observer)(const GLParam *p) = nullptr;

// The attributes keep a callable copy in the binary even if no code calls it.
[[gnu::used, gnu::noinline]] void print_record(const GLParam *p) {
  std::fprintf(stderr, "%s\n", format_record(p).c_str());
}

}  // namespace mbc
