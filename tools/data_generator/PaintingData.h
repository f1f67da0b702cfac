#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The two painting levels ("en_rd"): "painting2" (1024 x 768, every picture
// right of x 190, clear of the level menu) and "painting_level_0" (narrower
// than 834 px), each a painting with 20-odd named item layers with solid
// masks, "$" and "@" decoration and a "ticket -1 [frame]" layer; the help
// "help_painting"; "terminal_0.ogg" and "paintings_0.ogg" unless there; the
// segments "painting_level_1" and "painting_level_0".
void add_paintings(DataSet& data);

} // namespace kq::data_generator
