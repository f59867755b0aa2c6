// Selection and feedback: the entry points and handlers are accepted and do
// nothing; render mode queries always answer 0.
#include "private.h"

extern "C" {

void glopInitNames(GLParam *) {}
void glopPushName(GLParam *) {}
void glopPopName(GLParam *) {}
void glopLoadName(GLParam *) {}
GLint glRenderMode(GLenum) { return 0; }
void glSelectBuffer(GLsizei, GLuint *) {}
void glFeedbackBuffer(GLsizei, GLenum, GLfloat *) {}
void glPassThrough(GLfloat) {}
void gl_add_select(unsigned int, unsigned int) {}
void gl_add_feedback(float, GLVertex *, GLVertex *, GLVertex *, float) {}

}  // extern "C"
