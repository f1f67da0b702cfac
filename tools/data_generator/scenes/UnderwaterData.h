#pragma once

#include "scenes/SceneContent.h"

namespace kq::data_generator {

// The Underwater hidden-object scene: the layout "level_underwater" (a sea
// floor taller than the view: a chest raised by a rope and a hook), its own
// looping "level_underwater" (bubbles cloned from "particle_bubble"),
// "level_underwater_chain" (markers "rope_0", "hook", "rope_1"), the music
// "underwater_0.ogg", its ambient tones and the segment size of "ho_level_underwater".
const SceneContent& underwater_scene_content();

} // namespace kq::data_generator
