// The public headers must compile as C++17 with C linkage.
#include <GL/gl.h>
#include <marbec/marbec.h>

int marbec_header_cxx17_check() { return GL_TRIANGLES + OP_SetEnableSpecular + static_cast<int>(sizeof(GLContext)); }
