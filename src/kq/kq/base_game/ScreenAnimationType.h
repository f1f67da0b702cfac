#pragma once

#include <cstdint>

namespace kq::base_game {

// The transition of a screen change. The base screens manager gives slide
// and fade no meaning; it passes them on to its transition operations.
enum ScreenAnimationType : int32_t
{
    sat_none = 0,
    sat_slide = 1,
    sat_fade = 2,
};

} // namespace kq::base_game
