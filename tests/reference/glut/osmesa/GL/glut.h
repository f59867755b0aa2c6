/*
 * The few GLUT calls the reference programs make, for their OSMesa build
 * (osmesa_glut.c).  Only the OSMesa build sees this header; the Marbec build
 * of the same programs uses the toolkit's <GL/glut.h>.
 */
#ifndef REFERENCE_OSMESA_GLUT_H
#define REFERENCE_OSMESA_GLUT_H

#include <GL/gl.h>
#include <GL/glu.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GLUT_RGB 0
#define GLUT_SINGLE 0
#define GLUT_DOUBLE 2
#define GLUT_DEPTH 16
#define GLUT_STENCIL 32

void glutInit(int *argcp, char **argv);
void glutInitDisplayMode(unsigned int mode);
void glutInitWindowSize(int width, int height);
int glutCreateWindow(const char *title);
void glutDisplayFunc(void (*func)(void));
void glutReshapeFunc(void (*func)(int width, int height));
void glutSwapBuffers(void);
void glutMainLoop(void);

/* The toolkit's own shapes (glut/shapes.cpp, glut/teapot.cpp), linked in. */
void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks);
void glutWireSphere(GLdouble radius, GLint slices, GLint stacks);
void glutSolidCone(GLdouble base, GLdouble height, GLint slices, GLint stacks);
void glutSolidTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings);
void glutSolidTeapot(GLdouble size);

#ifdef __cplusplus
}
#endif

#endif
