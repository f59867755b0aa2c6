// Placeholder: built by its own issue.
#include "internal.h"

// The z pair maps normalised depth -1 (near) to 2^30 + 8192 and +1 (far) to
// 8192 in the 14-fraction-bit depth; the negative y scale puts clip-space
// y = +1 on the top row of the viewport.
void gl_set_viewport_transform(GLViewport *v) {
  const double xh = (v->xsize - 0.5) * 0.5;
  const double yh = (v->ysize - 0.5) * 0.5;
  v->scale.v[0] = static_cast<float>(xh);
  v->scale.v[1] = static_cast<float>(-yh);
  v->scale.v[2] = -536870912.0f;
  v->trans.v[0] = static_cast<float>(v->xmin + xh);
  v->trans.v[1] = static_cast<float>(v->ymin + yh);
  v->trans.v[2] = 536879104.0f;
}


extern "C" {

void glopViewport(GLParam *) {}
void glopEnableDisable(GLParam *) {}
void glopShadeModel(GLParam *) {}
void glopCullFace(GLParam *) {}
void glopFrontFace(GLParam *) {}
void glopPolygonMode(GLParam *) {}
void glopPolygonOffset(GLParam *) {}
void glopBlendFunc(GLParam *) {}
void glopBlendEquation(GLParam *) {}
void glopPointSize(GLParam *) {}
void glDrawBuffer(GLenum) {}
void glReadBuffer(GLenum) {}
GLenum glGetError(void) { return GL_NO_ERROR; }
void glFlush(void) {}
void glHint(GLenum, GLenum) {}
void glTexEnvi(GLenum, GLenum, GLint) {}
void glTexParameteri(GLenum, GLenum, GLint) {}
void glPolygonStipple(void *) {}
void glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *) {}
void glFinish(void) {}

}  // extern "C"
