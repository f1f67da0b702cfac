#pragma once

#include <memory>

#include "kq/base_game/BaseGameAction.h"

namespace kq::base_game {

// An action with the seconds left before it runs.
struct TimedAction
{
    float delay = 0.0f;
    std::shared_ptr<BaseGameAction> action;
};

} // namespace kq::base_game
