#pragma once

#include <string>

#include "kq/base_game/BaseGameAction.h"

namespace kq::base_game {

class BaseScreenControl;

// Plays a named animation of a screen from where it stands up to a marker,
// or to its end when the animation has no such marker.
class PlayScreenAnimationAction : public BaseGameAction
{
    KQ_TYPE_ID_DECLARE()

public:
    PlayScreenAnimationAction(BaseScreenControl* screen, const std::string& animation_name,
                              const std::string& marker_name);

    // Nothing when the screen has no animation of the name.
    void execute() override;

    // Not owned: the action lives in the screen's own lists.
    BaseScreenControl* m_screen;
    std::string m_animation_name;
    std::string m_marker_name;
};

} // namespace kq::base_game
