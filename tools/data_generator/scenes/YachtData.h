#pragma once

#include "scenes/SceneContent.h"

namespace kq::data_generator {

// The Yacht hidden-object scene: the layout "yacht" (a deck wider than the
// view, five numbers to find after the items, then two tickets), its
// looping "yacht_particles", the music "yacht_0.ogg", its ambient tones and
// the segment size of "yacht_ho_level".
const SceneContent& yacht_scene_content();

} // namespace kq::data_generator
