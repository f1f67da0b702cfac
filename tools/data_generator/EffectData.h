#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The shaders, effects and materials the user-interface toolkit and text
// draw with, in the archive's "shaders", "effects" and "materials" folders:
//   shaders/transform_2d.vsh   the 2D vertex program, "wts" at 0, "ivds" at 4
//   shaders/modulate_add.psh   the texel x colour + additive pixel program, "ms" at 0
//   effects/ui_textured_2d.fx  one "ui" pass: channel 0 on sampler 0 (clamped,
//                              linear), scissor and alpha blending on (source
//                              alpha / inverse source alpha), no culling, no depth
//   effects/default_font.fx    the same pass for text
//   materials/ui_textured_2d.rm, materials/default_font.rm: the effects above
// Every state and value name is checked against the name tables first.
void add_effects(DataSet& data);

} // namespace kq::data_generator
