#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The statue mini-game ("en_rd", pictures with masks of their painted pixels):
//   "statue_level": 800 x 768, narrower than the screen; "background",
//     "title", "pedestal", "statue_outline", the place layers
//     "place[p1] -base", "place[p2] -body -base", "place[p3] -head -body",
//     "place[p4] -left_arm -body", "place[p5] -right_arm -body" (the placed
//     look), the loose pieces "p1" ... "p5" around the statue, their
//     companions "#p1" ... "#p5" (the placed look where the loose piece lies),
//     "$lights" and the decoration "$ivy";
//   "statue_particles_0", "statue_particles_1": motes over the scene, each
//     layout with a looping animation of the same name;
//   "help_statue": three lines of help below the items list;
//   the music "paintings_0.ogg", the drop "statue_piece_4.wav" and the
//   segment "statue_level_0".
// The pieces, their keys and what each rests on are checked (every key has
// its layers, every dependency a piece, no cycle) before anything is written.
void add_statue_level(DataSet& data);

} // namespace kq::data_generator
