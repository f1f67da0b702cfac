#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// "leather_back": a 1024 x 768 opaque layout of one layer "leather", a
// brown leather table top with a stitched edge, for the mini-game levels
// to lay their boards on.
void add_leather_back(DataSet& data);

} // namespace kq::data_generator
