// User clip planes: glClipPlane and glGetClipPlane.  A plane is stored in
// eye coordinates, transformed by the inverse of the model-view matrix
// current when its command runs (so a display list transforms it at
// replay); clip.cpp clips every primitive against the enabled ones, in
// clip coordinates, before the view volume.
#include "command/record.h"
#include "context/runtime.h"

namespace {

int plane_index(GLenum plane) {
  return plane >= GL_CLIP_PLANE0 && plane < GL_CLIP_PLANE0 + 6 ? static_cast<int>(plane - GL_CLIP_PLANE0) : -1;
}

}  // namespace

extern "C" {

void glClipPlane(GLenum plane, const GLdouble *equation) {
  if (mbc::no_context() || !equation) return;
  if (plane_index(plane) < 0) return mbc::set_error(GL_INVALID_ENUM);
  mbc::Record<OP_ClipPlane> r;
  r.plane(static_cast<int>(plane));
  for (int k = 0; k < 4; k++) r.equation(k, mbc::narrow(equation[k]));
  r.send();
}

// A point p in object coordinates has eye coordinates M p, so the plane
// q . p >= 0 is (q M^-1) . (M p) >= 0 in eye coordinates.  A singular
// model-view keeps the plane as given.
void glopClipPlane(GLParam *p) {
  const mbc::View<OP_ClipPlane> r{p};
  const int k = plane_index(static_cast<GLenum>(r.plane()));
  if (k < 0) return;
  GLContext &c = gl_ctx;
  M4 inv, work = *c.matrix_stack_ptr[0];
  if (Matrix_Inv(&inv.m[0][0], &work.m[0][0], 4) != 0) gl_M4_Id(&inv);
  for (int j = 0; j < 4; j++) {
    double s = 0;
    for (int i = 0; i < 4; i++) s += static_cast<double>(r.equation(i)) * inv.m[i][j];
    c.clip_plane[k].v[j] = mbc::narrow(s);
  }
}

void glGetClipPlane(GLenum plane, GLdouble *equation) {
  if (mbc::no_context() || !equation) return;
  const int k = plane_index(plane);
  if (k < 0) return mbc::set_error(GL_INVALID_ENUM);
  for (int j = 0; j < 4; j++) equation[j] = gl_ctx.clip_plane[k].v[j];
}

}  // extern "C"
