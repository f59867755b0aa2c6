/*
 * Gathers the scene objects defined in other files into one array of pointers and derives its
 * length from it.
 */
#include "scenes.h"

extern const Scene scene_gears, scene_cube, scene_blend, scene_text, scene_pixels, scene_arrays, scene_postprocess;

const Scene *const scene_list[] = {&scene_gears,  &scene_cube,   &scene_blend,      &scene_text,
                                   &scene_pixels, &scene_arrays, &scene_postprocess};
const int scene_count = (int)(sizeof scene_list / sizeof scene_list[0]);
