#pragma once

#include <cstdint>

namespace kq::input_system {

// What happened to an input. A change is posted for every new value, before
// the pressed or released of a discrete input.
enum InputEventKind : int32_t
{
    iek_changed = 0,
    iek_pressed = 1,
    iek_released = 2,
    iek_attached = 3,
    iek_detached = 4,
};

} // namespace kq::input_system
