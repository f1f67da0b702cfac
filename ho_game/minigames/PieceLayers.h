#pragma once

#include <string>

#include "kq/mathematics/Vector2.h"

namespace kq::user_interface {
class BaseControl;
}

namespace kq::ho_game {

// How the drag puzzles read their layouts: a mark anywhere in a layer's
// name says what the layer is, and a piece or its target stands where its
// layer stands in the plane.

// Whether the mark appears anywhere in the layer's name.
bool has_mark(const std::string& layer_name, char mark);
// The control's offset in its parent (its local transform's translation).
mathematics::Vector2<float> local_position(const user_interface::BaseControl& control);

} // namespace kq::ho_game
