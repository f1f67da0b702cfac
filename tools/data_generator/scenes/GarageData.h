#pragma once

#include "scenes/SceneContent.h"

namespace kq::data_generator {

// The Garage hidden-object scene: the layout "ho_level_1" (a garage wider
// than the view; the plug, the switcher, the chain with its weight and the
// knight statue that turns to show the last ticket), "level_1_particles",
// "shteker_ticket", "knight_particles", "chain_ticket", the music
// "garage_0.ogg", "switcher.wav", its ambient tones and the segment size of
// "ho_level_1".
const SceneContent& garage_scene_content();

} // namespace kq::data_generator
