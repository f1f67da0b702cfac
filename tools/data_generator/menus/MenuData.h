#pragma once

#include <cstdint>

#include "DataSet.h"

namespace kq::data_generator {

// The quit dialog "quit_game_dialog" in the style of the main menu's
// questions: "frame", "title" (the question), "subtitle", and the buttons
// "yes -n", "no -n", "cancel -n", each with its " -r" rollover.
void add_menus(DataSet& data);

} // namespace kq::data_generator
