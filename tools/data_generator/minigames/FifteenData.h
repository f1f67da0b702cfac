#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The sliding fifteen ("en_rd"):
//   "level_village_mini_game": 800 x 768, narrower than the screen;
//     "background", "title", "board", the numbered 88-pixel stones
//     "stone_1" ... "stone_15" in their home cells (cell c in column c % 4
//     and row c / 4, rows counting upward, cell 0 empty) and the picture
//     "note", with an animation of the same name whose only track, "note",
//     shows it: invisible at 0, faded in by 1 s, ending at 2.5 s;
//   "help_fifteens": three lines of help below the items list;
//   the music "rain_0.ogg", the slide "statue_piece_0.wav" and the segment
//   "fifteens_level_0".
// Each stone's cell is checked (one of 1 to 15, none twice, standing where
// its cell is) before anything is written.
void add_fifteen_level(DataSet& data);

} // namespace kq::data_generator
