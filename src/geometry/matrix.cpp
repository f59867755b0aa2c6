// The matrix commands: mode, load, multiply, push and pop, and the rotate,
// scale, translate and frustum transformations of the current stack's top.
//
// Every command that changes a top raises matrix_model_projection_updated, so
// the next primitive start recomputes the derived matrices.  That holds for
// the texture stack too: the primitive start re-derives the texture-matrix
// test only when the flag is raised, and clearing it would drop a pending
// model-view or projection update.
#include "command/record.h"
#include "context/runtime.h"
#include "private.h"

using mbc::View;

namespace {

M4 *top() {
  GLContext &c = gl_ctx;
  return c.matrix_stack_ptr[c.matrix_mode];
}

void changed() {
  GLContext &c = gl_ctx;
  c.matrix_model_projection_updated = 1;
}

// Command matrices arrive column-major: element 4c + r is m[r][c].
template <typename MatrixRecord>
M4 from_record(const MatrixRecord &rec) {
  M4 m;
  for (int col = 0; col < 4; col++)
    for (int row = 0; row < 4; row++) m.m[row][col] = rec.m(4 * col + row);
  return m;
}

// Rotation about a unit axis (x, y, z); counter-clockwise seen from its tip.
void axis_rotation(M4 *r, float theta, float x, float y, float z) {
  const float c = static_cast<float>(std::cos(static_cast<double>(theta)));
  const float s = static_cast<float>(std::sin(static_cast<double>(theta)));
  const float k = 1.0f - c;
  r->m[0][0] = x * x + c * (1.0f - x * x);
  r->m[0][1] = x * y * k - z * s;
  r->m[0][2] = x * z * k + y * s;
  r->m[1][0] = x * y * k + z * s;
  r->m[1][1] = y * y + c * (1.0f - y * y);
  r->m[1][2] = y * z * k - x * s;
  r->m[2][0] = x * z * k - y * s;
  r->m[2][1] = y * z * k + x * s;
  r->m[2][2] = z * z + c * (1.0f - z * z);
  r->m[0][3] = r->m[1][3] = r->m[2][3] = 0.0f;
  r->m[3][0] = r->m[3][1] = r->m[3][2] = 0.0f;
  r->m[3][3] = 1.0f;
}

// Index of the top in the current stack: 0 when it holds one matrix.
int depth_of(const GLContext &c) {
  return static_cast<int>(c.matrix_stack_ptr[c.matrix_mode] - c.matrix_stack[c.matrix_mode]);
}

}  // namespace

extern "C" {

void glopMatrixMode(GLParam *p) {
  const View<OP_MatrixMode> r{p};
  GLContext &c = gl_ctx;
  switch (r.mode()) {
    case GL_MODELVIEW:
      c.matrix_mode = 0;
      break;
    case GL_PROJECTION:
      c.matrix_mode = 1;
      break;
    case GL_TEXTURE:
      c.matrix_mode = 2;
      break;
    default:
      mbc::set_error(GL_INVALID_ENUM);
      break;
  }
}

void glopLoadMatrix(GLParam *p) {
  *top() = from_record(View<OP_LoadMatrix>(p));
  changed();
}

void glopLoadIdentity(GLParam *) {
  gl_M4_Id(top());
  changed();
}

void glopMultMatrix(GLParam *p) {
  M4 m = from_record(View<OP_MultMatrix>(p));
  gl_M4_MulLeft(top(), &m);
  changed();
}

// A push on a full stack is ignored, so the top never leaves the array.
void glopPushMatrix(GLParam *) {
  GLContext &c = gl_ctx;
  const int mode = c.matrix_mode;
  if (depth_of(c) + 1 >= c.matrix_stack_depth_max[mode]) {
    mbc::set_error(GL_STACK_OVERFLOW);
    return;
  }
  M4 *old = c.matrix_stack_ptr[mode];
  c.matrix_stack_ptr[mode] = old + 1;
  gl_M4_Move(old + 1, old);
  changed();
}

// A pop on a stack holding one matrix is ignored: the base stays the top.
void glopPopMatrix(GLParam *) {
  GLContext &c = gl_ctx;
  if (depth_of(c) == 0) {
    mbc::set_error(GL_STACK_UNDERFLOW);
    return;
  }
  c.matrix_stack_ptr[c.matrix_mode]--;
  changed();
}

// Axis-aligned rotations take the exact path of gl_M4_Rotate (the sign of
// the one component gives the direction, its size is irrelevant); a general
// axis is normalised with the fast inverse square root.  A NaN component
// counts as non-zero.
void glopRotate(GLParam *p) {
  const View<OP_Rotate> rec{p};
  const float theta = mbc::narrow(mbc::radians(rec.angle()));
  float x = rec.x(), y = rec.y(), z = rec.z();
  const int nonzero = (x != 0.0f) + (y != 0.0f) + (z != 0.0f);
  M4 r;
  if (nonzero == 0) {
    gl_M4_Id(&r);
  } else if (nonzero == 1) {
    const int axis = x != 0.0f ? 0 : y != 0.0f ? 1 : 2;
    gl_M4_Rotate(&r, p[2 + axis].f > 0.0f ? theta : -theta, axis);
  } else {
    const float n = x * x + y * y + z * z;
    if (n == 0.0f) return;
    const float inv = mbc::fast_inv_sqrt(n);
    x *= inv;
    y *= inv;
    z *= inv;
    axis_rotation(&r, theta, x, y, z);
  }
  gl_M4_MulLeft(top(), &r);
  changed();
}

// In place: only the columns a scale or translation changes are touched.  The
// translated column is summed like a matrix product (double, rounded once),
// so it equals multiplying by the translation matrix.
void glopScale(GLParam *p) {
  const View<OP_Scale> r{p};
  M4 *m = top();
  const float x = r.x(), y = r.y(), z = r.z();
  for (int i = 0; i < 4; i++) {
    m->m[i][0] *= x;
    m->m[i][1] *= y;
    m->m[i][2] *= z;
  }
  changed();
}

void glopTranslate(GLParam *p) {
  const View<OP_Translate> r{p};
  M4 *m = top();
  const float x = r.x(), y = r.y(), z = r.z();
  for (int i = 0; i < 4; i++) {
    double s = 0.0;
    s += static_cast<double>(m->m[i][0]) * x;
    s += static_cast<double>(m->m[i][1]) * y;
    s += static_cast<double>(m->m[i][2]) * z;
    s += static_cast<double>(m->m[i][3]);
    m->m[i][3] = mbc::narrow(s);
  }
  changed();
}

// A frustum OpenGL calls invalid (a near or far distance not positive, or
// an empty extent) is an error; native contexts still multiply by the
// matrix it gives, OpenGL's leave the matrix alone.
void glopFrustum(GLParam *p) {
  const View<OP_Frustum> rec{p};
  const float l = rec.left(), r = rec.right(), b = rec.bottom(), t = rec.top(), n = rec.near_val(), f = rec.far_val();
  if (!(n > 0.0f) || !(f > 0.0f) || l == r || b == t || n == f) {
    mbc::set_error(GL_INVALID_VALUE);
    if (mbc::opengl_conventions()) return;
  }
  M4 m;
  std::memset(&m, 0, sizeof m);
  m.m[0][0] = 2.0f * n / (r - l);
  m.m[0][2] = (r + l) / (r - l);
  m.m[1][1] = 2.0f * n / (t - b);
  m.m[1][2] = (t + b) / (t - b);
  m.m[2][2] = -(f + n) / (f - n);
  m.m[2][3] = -2.0f * f * n / (f - n);
  m.m[3][2] = -1.0f;
  gl_M4_MulLeft(top(), &m);
  changed();
}

}  // extern "C"
