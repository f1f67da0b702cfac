#pragma once

#include <string>

#include "scenes/SceneContent.h"

namespace kq::data_generator {

// The Terminal hidden-object scene: the layout "level_0" (a departure hall
// wider than the view, every item a picture naming it, with masks, two-piece
// items, shadows, the sound hosts, three pieces of a ticket and decoration),
// its looping "level_0_particles", the music "terminal_0.ogg", the ambient
// tones "src/..." and the segment size of "ho_level_0".
const SceneContent& terminal_scene_content();

// The dictionary entries of the scene's items and of "piece of ticket":
// three count forms each, in the dictionary source's text form.
std::wstring terminal_dictionary();

} // namespace kq::data_generator
