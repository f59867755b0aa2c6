// Evaluators (eval.cpp): what the switch, query and context-lifetime code
// reaches of them.  The maps, their switches and the grids live in the
// module, outside the exported context record.
#pragma once

#include "private.h"

namespace mbc {

// The highest map order accepted, answered for GL_MAX_EVAL_ORDER.
constexpr int max_eval_order = 30;

// glEnable and glDisable of GL_AUTO_NORMAL and the GL_MAP1_* and GL_MAP2_*
// switches: sets the switch and returns true, or returns false for any other
// capability.
bool set_eval_capability(GLenum cap, bool on);

// The evaluator state that glIsEnabled and glGet answer: the switches, the
// grids (GL_MAP1_GRID_DOMAIN, ...) and GL_MAX_EVAL_ORDER.  Writes the
// answer's values and returns how many there are, 0 for any other name.
int eval_state(GLenum pname, double *v);
int eval_state(GLenum pname, GLint *v);  // rounded to the nearest integer
int eval_state(GLenum pname, GLfloat *v);

// Releases every map and returns each map, switch and grid to its initial
// value (glInit, glClose).
void reset_evaluators();

}  // namespace mbc
