/* The public headers must compile as strict C99. */
#include <GL/gl.h>
#include <marbec/marbec.h>

int marbec_header_c99_check(void) { return GL_TRIANGLES + OP_SetEnableSpecular + (int)sizeof(GLContext); }
