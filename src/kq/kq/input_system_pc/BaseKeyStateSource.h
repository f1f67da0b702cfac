#pragma once

#include <array>

namespace kq::input_system_pc {

// Where the keyboard device reads the keys: which are down, by key code 0-255
// in the scan-code numbering of the game (Escape 1, Return 28, arrows 200,
// 203, 205, 208, ...), and whether the window holds the keyboard focus. The
// platform's or a test's.
class BaseKeyStateSource
{
public:
    using KeyStates = std::array<bool, 256>;

    // The modifiers held as a character is typed.
    struct Modifiers
    {
        bool control = false;
        bool left_alt = false;
        // The right Alt key or the layout's third-level shift.
        bool alt_gr = false;
    };

    virtual ~BaseKeyStateSource() = default;

    virtual bool has_focus() const = 0;
    virtual void read(KeyStates& down) const = 0;
};

} // namespace kq::input_system_pc
