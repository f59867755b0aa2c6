/*
 * The showcase scenes.  Each scene draws one frame into the current context
 * (glInit already done on a frame buffer of the scene's size); the frame
 * number animates it.  The demo renders them to PNG files, the image tests
 * compare them with reference images.
 */
#ifndef MARBEC_SCENES_H
#define MARBEC_SCENES_H

#include <GL/gl.h>
#include <marbec/marbec.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  const char *name;
  const char *title;
  int width, height;
  void (*setup)(void);      /* once after glInit; may be NULL */
  void (*draw)(int frame);  /* one frame */
  void (*cleanup)(void);    /* before glClose; may be NULL */
} Scene;

extern const Scene *const scene_list[];
extern const int scene_count;

/* The frame every reference image shows. */
#define SCENE_REFERENCE_FRAME 3

/* Renders frame `frame` of scene s into a new frame buffer and returns it
   (the context is closed again); NULL if the frame buffer cannot be opened. */
ZBuffer *scene_render(const Scene *s, int frame);

/* Helpers shared by the scenes */
void scene_perspective(float fovy_degrees, float aspect, float znear, float zfar);

#ifdef __cplusplus
}
#endif

#endif
