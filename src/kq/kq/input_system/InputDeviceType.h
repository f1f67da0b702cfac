#pragma once

#include <cstdint>

namespace kq::input_system {

// The kinds of device an input event comes from.
enum InputDeviceType : int32_t
{
    idt_dx_keyboard = 4,
    idt_win_keyboard = 6,
    idt_win_mouse = 7,
};

} // namespace kq::input_system
