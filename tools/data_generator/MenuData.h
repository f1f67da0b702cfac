#pragma once

#include <cstdint>

#include "DataSet.h"

namespace kq::data_generator {

// The menus' layouts in the archive folder "en_rd/level_descs", their
// textures and button mask in "en_rd/textures", each layer at opacity 255,
// in the 1024 x 768 design area. Pictures carry their words in a blocky
// pixel script so the screens read as what they are.
//   "quit_game_dialog"  "title" (the question), "yes -n", "no -n",
//                       "cancel -n", each with its " -r" rollover
// Buttons are 160 x 48 with an all-set mask "menu_button.mask".
void add_menus(DataSet& data);

} // namespace kq::data_generator
