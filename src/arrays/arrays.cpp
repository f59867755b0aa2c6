// Placeholder: built by its own issue.
#include "internal.h"


extern "C" {

void glopArrayElement(GLParam *) {}
void glopEnableClientState(GLParam *) {}
void glopDisableClientState(GLParam *) {}
void glopVertexPointer(GLParam *) {}
void glopColorPointer(GLParam *) {}
void glopNormalPointer(GLParam *) {}
void glopTexCoordPointer(GLParam *) {}
void glDrawArrays(GLenum, GLint, GLsizei) {}
void glGenBuffers(GLsizei, GLuint *) {}
void glDeleteBuffers(GLsizei, const GLuint *) {}
GLboolean glIsBuffer(GLuint) { return 0; }
void glBindBuffer(GLenum, GLuint) {}
void glBufferData(GLenum, GLsizei, const void *, GLenum) {}
void *glMapBuffer(GLenum, GLenum) { return nullptr; }
void glBindBufferAsArray(GLenum, GLuint, GLenum, GLint, GLint) {}

}  // extern "C"
