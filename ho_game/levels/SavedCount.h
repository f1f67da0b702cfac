#pragma once

#include <cstddef>

namespace kq::base_game {
class Parameter;
}

namespace kq::ho_game {

// How many children of a saved list to read: its count, unless that is no
// number, negative or more than the children there are.
size_t saved_count(const base_game::Parameter& node);

} // namespace kq::ho_game
