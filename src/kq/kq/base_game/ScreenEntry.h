#pragma once

#include <memory>

#include "kq/base_game/ScreenAnimationType.h"

namespace kq::base_game {

class BaseScreenControl;

// A screen on the stack with the transition it came in with, which its pop plays again.
struct ScreenEntry
{
    std::shared_ptr<BaseScreenControl> screen;
    ScreenAnimationType type = sat_none;
};

} // namespace kq::base_game
