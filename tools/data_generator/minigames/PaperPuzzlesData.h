#pragma once

#include <string>
#include <vector>

#include "DataSet.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::data_generator {

// The circles mini-game ("en_rd"):
//   "round_level": 1024 x 768 over "leather_back"; a title and a frame, then
//     the rings "circle_0" (outer) ... "circle_3" (the middle disc) of one
//     picture, each a square image centred on (603, 387) with the mask of its ring;
//   "help_paper_circle"; "room_0.ogg" unless there; the segment "round_level_0".
void add_round_level(DataSet& data);

// The map mini-game: "yacht_minigame", a chart frame right of the level
// menu with the hidden targets "#1" ... "#6" in it, the torn pieces "!1" ...
// "!6" beside it, the decoration "$compass" and "$glow", the only track of
// the same-name animation, clear at first and shown at the end; "help_map",
// "rain_0.ogg" and "paper_piece_0.ogg" unless there; the segment "yacht_minigame".
void add_yacht_minigame(DataSet& data);

// The letter mini-game: "letter_level", a page with lines of the letter,
// the spots "<word> <n>" where a word is missing (two for "ink"), the word
// pieces "!<word>" below the letter, their hidden images "-<word>" and
// markers "#<word>" (on the word's first spot); "help_letter", the segment
// "letter_level_0".
void add_letter_level(DataSet& data);

// The faults of the marks' pairing in a layout, one text each naming the
// layer: for the map, a piece without target; for the letter, a piece
// without marker or image, a marker, image or spot without piece.
std::vector<std::string> map_pairing_faults(const base_game::LevelDesc& layout);
std::vector<std::string> letter_pairing_faults(const base_game::LevelDesc& layout);

} // namespace kq::data_generator
