// Selection and feedback as the drawing routines and queries see them.
// While the render mode is GL_SELECT or GL_FEEDBACK, every primitive is
// handed here instead of the scan converters, once per primitive: nothing
// reaches the frame or the depth buffer.
#pragma once

#include "context/runtime.h"
#include "private.h"

namespace mbc {

// True while the render mode is GL_SELECT or GL_FEEDBACK.
inline bool recording() { return runtime.render_mode.mode != GL_RENDER; }

// A point, segment or triangle in clip coordinates: clipped against the
// view volume, culled (triangles), then counted as a hit or written to the
// feedback buffer.
void record_point(const GLVertex &v);
void record_line(const GLVertex &a, const GLVertex &b);
void record_triangle(const GLVertex &a, const GLVertex &b, const GLVertex &c);

// A valid raster position is a hit; a bitmap or pixel rectangle drawn at it
// writes its token and the raster position's vertex to the feedback buffer.
void record_raster_position();
void record_image(GLenum token);

// Called at glBegin: the next segment starts a new line stipple.
void begin_recorded_primitive();

// The render-mode answers of the integer queries (GL_RENDER_MODE, the name
// stack depths, the buffer sizes and type); false for any other name.
bool render_mode_integer(GLenum pname, GLint *params);

// The feedback and selection buffer pointers; false for any other name.
bool render_mode_pointer(GLenum pname, GLvoid **params);

}  // namespace mbc
