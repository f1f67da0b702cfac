#pragma once

#include <string>
#include <vector>

#include "DataSet.h"

namespace kq::data_generator {

// The differences levels' data:
//   "find_differences1" to "find_differences3": 834 x 768 scenes of two
//     copies of one drawn room, their left edges 404, 406 and 413 pixels
//     apart; in the left copy six to eight labelled objects, each a place
//     "<name>" with its piece "!<name>" right after it (same picture, same
//     spot), which the right copy lacks; "cup 1" and "cup 2" are two pieces
//     of one item;
//   "help_differences": the instruction over the items list;
//   the layered animation "differences_hint" (track "control": colour
//     pulses over 2 s, ending at full colour);
//   "statue_piece_2.wav", and "london_0.ogg" and "room_0.ogg" unless there;
//   the segment sizes of "differences_level_0" to "differences_level_2".
// Throws when a place does not stand at its piece's start, a piece's drop
// point leaves the right copy or a name repeats.
void add_differences(DataSet& data);

// The items' dictionary entries: key, one, many.
struct DifferencesText
{
    std::wstring key;
    std::wstring one;
    std::wstring many;
};
std::vector<DifferencesText> differences_dictionary();

} // namespace kq::data_generator
