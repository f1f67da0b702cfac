/*
 * Reads drag-puzzle layouts: a layer's role comes from a mark anywhere in its name, and a
 * control's position comes from the translation of its local transform.
 */
#include "ho_game/minigames/PieceLayers.h"

#include "kq/user_interface/BaseControl.h"

namespace kq::ho_game {

bool has_mark(const std::string& layer_name, char mark)
{
    return layer_name.find(mark) != std::string::npos;
}

mathematics::Vector2<float> local_position(const user_interface::BaseControl& control)
{
    return {control.local_transform().e41, control.local_transform().e42};
}

} // namespace kq::ho_game
