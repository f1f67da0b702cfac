#pragma once

#include <string>
#include <vector>

#include "DataSet.h"

namespace kq::data_generator {

// The two painting levels ("en_rd"): "painting2" (1024 x 768, every picture
// right of x 190, clear of the level menu) and "painting_level_0" (832 px
// wide in a "$frame", under the 834 px right of the menu), each a painting "$canvas"
// with its title, 20-odd named item layers with solid masks (one item in
// two layers), "$" and "@" decoration and a "ticket -1 [frame]" layer; the
// help "help_painting"; "terminal_0.ogg" and "paintings_0.ogg" unless
// there; the segments "painting_level_1" and "painting_level_0".
void add_paintings(DataSet& data);

// The dictionary entries of the painting items: key, one, many.
struct PaintingText
{
    std::wstring key;
    std::wstring one;
    std::wstring many;
};
std::vector<PaintingText> painting_dictionary();

} // namespace kq::data_generator
