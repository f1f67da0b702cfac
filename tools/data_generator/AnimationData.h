#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The layered animations the game asks for, in the disk folder
// "data/animations", in the engine's binary form: the dialogs' highlights
// "main_menu_on_mouse_over" and "new_main_menu_on_mouse_over" (track
// "control", fading from transparent to opaque white) and the loading
// screen's bar "loading_screen" (LoadingScreenData.h). Every posed track has
// colour, visibility and transform keys; each file keeps the marker "default".
void add_animations(DataSet& data);

} // namespace kq::data_generator
