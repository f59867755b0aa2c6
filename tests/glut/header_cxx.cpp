// The toolkit's header compiles as C++ too (the test programs compile it as
// C99), its font handles usable as the pointers programs pass around.
#include <GL/glut.h>

void *const fonts[] = {GLUT_STROKE_ROMAN, GLUT_STROKE_MONO_ROMAN, GLUT_BITMAP_8_BY_13, GLUT_BITMAP_HELVETICA_18};
