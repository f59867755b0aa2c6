// Evaluators (eval.cpp): what the switch, query and context-lifetime code
// reaches of them.  The maps, their switches and the grids live in the
// module, outside the exported context record.
#pragma once

#include "private.h"

namespace mbc {

// The highest map order accepted, answered for GL_MAX_EVAL_ORDER.
constexpr int max_eval_order = 30;

// The targets of one dimension: GL_MAP1_COLOR_4 .. GL_MAP1_VERTEX_4, and
// the same for GL_MAP2_.
constexpr int eval_target_count = 9;

struct EvalGrid {
  int un = 1, vn = 1;  // segments in u and v
  float u1 = 0.0f, u2 = 1.0f, v1 = 0.0f, v2 = 1.0f;
};

// The evaluator state of the attribute groups: the switches belong to
// GL_ENABLE_BIT and GL_EVAL_BIT, the grids to GL_EVAL_BIT; the maps to none.
struct EvalAttributes {
  bool enabled[2][eval_target_count] = {};  // [dimensions - 1][target - GL_MAPn_COLOR_4]
  bool auto_normal = false;
  EvalGrid grids[2];
};

const EvalAttributes &eval_attributes();
// Puts back the switches and, when grids is set, the grids.
void restore_eval_attributes(const EvalAttributes &saved, bool grids);

// glEnable and glDisable of GL_AUTO_NORMAL and the GL_MAP1_* and GL_MAP2_*
// switches: sets the switch and returns true, or returns false for any other
// capability.
bool set_eval_capability(GLenum cap, bool on);
// True for the capabilities set_eval_capability takes.
bool eval_capability(GLenum cap);

// The evaluator state that glIsEnabled and glGet answer: the switches, the
// grids (GL_MAP1_GRID_DOMAIN, ...) and GL_MAX_EVAL_ORDER.  Writes the
// answer's values and returns how many there are, 0 for any other name;
// real says that they are coordinates (the grid domains), which an integer
// getter rounds.
int eval_state(GLenum pname, double *v, bool &real);

// Releases every map and returns each map, switch and grid to its initial
// value (glInit, glClose).
void reset_evaluators();

}  // namespace mbc
