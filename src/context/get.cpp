// State queries: the identification strings and the four getters.
//
// The getters look a name up in the state table (state_table.h), then among
// the client arrays, then among the values the library fixes.  Under the
// library's own conventions each getter answers the set of names it always
// answered, and the integer getter's warning keeps its old words; under
// OpenGL's every getter answers every name, converted as OpenGL converts.
// An unknown name writes nothing, warns and raises GL_INVALID_ENUM.
#include <span>

#include "arrays/client_array.h"
#include "context/runtime.h"
#include "context/select.h"
#include "context/state_table.h"
#include "geometry/eval.h"
#include "private.h"

namespace {

// One answer before conversion to the caller's type.
struct Answer {
  int count = 0;  // 0: a name the library knows with nothing to report now
  mbc::Kind kind = mbc::Kind::integer;
  double v[16] = {};
};

// The switch, size, stride and type of each client array.
bool client_array_answer(const GLContext &c, GLenum pname, Answer &a) {
  for (const mbc::ClientArray &row : mbc::client_arrays) {
    if (pname == row.name) {
      a.kind = mbc::Kind::boolean;
      a.v[0] = (c.client_states & row.bit) != 0;
    } else if (pname == row.size_query && row.size) {
      a.v[0] = c.*row.size;
    } else if (pname == row.stride_query) {
      a.v[0] = c.*row.stride;
    } else if (pname == row.type_query) {
      a.v[0] = c.*row.type;
    } else {
      continue;
    }
    a.count = 1;
    return true;
  }
  return false;
}

bool fixed_answer(GLenum pname, Answer &a) {
  for (const mbc::FixedAnswer &f : mbc::fixed_answers) {
    for (GLenum known : f.names) {
      if (known != pname) continue;
      a.count = 1;
      a.kind = f.kind;
      a.v[0] = f.value;
      return true;
    }
  }
  return false;
}

// The evaluators' switches, grids and highest order, kept in their module.
bool eval_answer(GLenum pname, Answer &a) {
  bool real = false;
  a.count = mbc::eval_state(pname, a.v, real);
  a.kind = real ? mbc::Kind::real : mbc::Kind::integer;
  return a.count != 0;
}

// The render mode, the name stack and the selection and feedback buffers,
// kept by the selection module (select.cpp).
bool render_mode_answer(GLenum pname, Answer &a) {
  GLint value = 0;
  if (!mbc::render_mode_integer(pname, &value)) return false;
  a.count = 1;
  a.kind = mbc::Kind::integer;
  a.v[0] = value;
  return true;
}

// The answer every getter gives for pname; false for a name none knows.
bool find_answer(GLenum pname, Answer &a) {
  const GLContext &c = gl_ctx;
  if (eval_answer(pname, a)) return true;
  if (render_mode_answer(pname, a)) return true;
  if (const mbc::StateRow *r = mbc::state_row(pname)) {
    a.kind = r->kind;
    a.count = mbc::row_values(*r, pname, c, *c.zb, a.v) ? r->count : 0;
    return true;
  }
  return client_array_answer(c, pname, a) || fixed_answer(pname, a);
}

// An integer in [-2^31, 2^31) nearest to v; NaN gives 0.
GLint nearest_int(double v) {
  if (!(v > -2147483648.5)) return v != v ? 0 : std::numeric_limits<GLint>::min();
  if (!(v < 2147483647.5)) return std::numeric_limits<GLint>::max();
  return static_cast<GLint>(std::floor(v + 0.5));
}

// OpenGL's integer form of a value: colours, normals and depths scale so
// that 1 gives the largest integer and -1 the smallest.
GLint as_integer(mbc::Kind kind, double v) {
  switch (kind) {
    case mbc::Kind::real:
      return nearest_int(v);
    case mbc::Kind::colour:
      return nearest_int((4294967295.0 * v - 1.0) / 2.0);
    case mbc::Kind::integer:
    case mbc::Kind::boolean:
      break;
  }
  return mbc::stored_int(v);
}

// The warning and error for a name the getter does not know.
void unknown_name(const char *getter, GLenum pname) {
  mbc::set_error(GL_INVALID_ENUM);
  mbc_warning("%s: unknown pname 0x%X\n", getter, static_cast<unsigned>(pname));
}

bool listed(std::span<const GLenum> names, GLenum name) {
  for (GLenum known : names)
    if (known == name) return true;
  return false;
}

struct PointerQuery {
  GLenum pname;
  GLenum array;  // the client array whose pointer it reports; 0 for one the library does not keep
};

constexpr PointerQuery pointer_queries[] = {{GL_VERTEX_ARRAY_POINTER, GL_VERTEX_ARRAY},
                                            {GL_NORMAL_ARRAY_POINTER, GL_NORMAL_ARRAY},
                                            {GL_COLOR_ARRAY_POINTER, GL_COLOR_ARRAY},
                                            {GL_TEXTURE_COORD_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY},
                                            {GL_INDEX_ARRAY_POINTER, 0},
                                            {GL_EDGE_FLAG_ARRAY_POINTER, 0}};

GLvoid *pointer_of(GLenum pname, GLenum array) {
  const GLContext &c = gl_ctx;
  if (pname == GL_EDGE_FLAG_ARRAY_POINTER) return const_cast<unsigned char *>(c.edge_flag_array);
  const mbc::ClientArray *a = array ? mbc::client_array(array) : nullptr;
  return a ? static_cast<GLvoid *>(c.*a->pointer) : nullptr;
}

}  // namespace

extern "C" {

// Under the library's conventions any name the wide getters answer nonzero
// is enabled, and a name they do not know is a capability the library does
// not have; under OpenGL's only capabilities may be asked.
GLboolean glIsEnabled(GLenum cap) {
  if (mbc::no_context()) return GL_FALSE;
  if (mbc::opengl_conventions() && !mbc::capability_row(cap) && !mbc::eval_capability(cap) && !mbc::client_array(cap) &&
      cap != GL_EDGE_FLAG_ARRAY) {
    if (!listed(mbc::silent_capabilities, cap) && !listed(mbc::unsupported_capabilities, cap))
      mbc::set_error(GL_INVALID_ENUM);
    return GL_FALSE;
  }
  Answer a;
  if (!find_answer(cap, a)) {
    mbc::set_error(GL_INVALID_ENUM);
    return GL_FALSE;
  }
  return a.count && a.v[0] != 0.0 ? GL_TRUE : GL_FALSE;
}

void glGetBooleanv(GLenum pname, GLboolean *params) {
  if (mbc::no_context()) return;
  Answer a;
  if (!find_answer(pname, a)) return unknown_name("glGetBooleanv", pname);
  for (int k = 0; k < a.count; k++) params[k] = a.v[k] != 0.0 ? GL_TRUE : GL_FALSE;
}

void glGetDoublev(GLenum pname, GLdouble *params) {
  if (mbc::no_context()) return;
  Answer a;
  if (!find_answer(pname, a)) return unknown_name("glGetDoublev", pname);
  for (int k = 0; k < a.count; k++) params[k] = a.v[k];
}

// The library's conventions keep the two old warnings, now ending their line.
void glGetIntegerv(GLenum pname, GLint *params) {
  if (mbc::no_context()) return;
  Answer a;
  if (find_answer(pname, a)) {
    for (int k = 0; k < a.count; k++) params[k] = as_integer(a.kind, a.v[k]);
  } else if (mbc::opengl_conventions()) {
    unknown_name("glGetIntegerv", pname);
  } else {
    mbc::set_error(GL_INVALID_ENUM);
    mbc_warning("glGet: option not implemented\n");
  }
}

void glGetFloatv(GLenum pname, GLfloat *v) {
  if (mbc::no_context()) return;
  Answer a;
  if (find_answer(pname, a)) {
    for (int k = 0; k < a.count; k++) v[k] = static_cast<GLfloat>(a.v[k]);
  } else if (mbc::opengl_conventions()) {
    unknown_name("glGetFloatv", pname);
  } else {
    mbc::set_error(GL_INVALID_ENUM);
    mbc_warning("warning: unknown pname in glGetFloatv()\n");
  }
}

void glGetPointerv(GLenum pname, GLvoid **params) {
  if (mbc::no_context()) return;
  if (mbc::render_mode_pointer(pname, params)) return;
  for (const PointerQuery &q : pointer_queries) {
    if (q.pname != pname) continue;
    params[0] = pointer_of(q.pname, q.array);
    return;
  }
  unknown_name("glGetPointerv", pname);
}

const GLubyte *glGetString(GLenum name) {
  if (mbc::no_context()) return nullptr;
  const char *s = nullptr;
  switch (name) {
    case GL_VENDOR:
      s = vendor_string;
      break;
    case GL_RENDERER:
      s = renderer_string;
      break;
    case GL_VERSION:
      s = mbc::opengl_conventions() ? mbc::opengl_version_string : version_string;
      break;
    case GL_EXTENSIONS:
      s = extensions_string;
      break;
    case GL_LICENSE:
      s = license_string;
      break;
    default:
      break;
  }
  return reinterpret_cast<const GLubyte *>(s);
}

}  // extern "C"
