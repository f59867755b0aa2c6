// Placeholder: built by its own issue.
#include "internal.h"

int gl_clipcode(float, float, float, float) { return 63; }
void gl_transform_to_viewport_clip_c(GLVertex *) {}
void gl_draw_triangle_clip(GLVertex *, GLVertex *, GLVertex *, int) {}

extern "C" {

void gl_draw_point(GLVertex *) {}
void gl_draw_line(GLVertex *, GLVertex *) {}
void gl_draw_triangle(GLVertex *, GLVertex *, GLVertex *) {}
void gl_draw_triangle_fill(GLVertex *, GLVertex *, GLVertex *) {}
void gl_draw_triangle_line(GLVertex *, GLVertex *, GLVertex *) {}
void gl_draw_triangle_point(GLVertex *, GLVertex *, GLVertex *) {}
void gl_draw_triangle_select(GLVertex *, GLVertex *, GLVertex *) {}
void gl_draw_triangle_feedback(GLVertex *, GLVertex *, GLVertex *) {}

}  // extern "C"
