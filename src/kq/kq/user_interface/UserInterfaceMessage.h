#pragma once

#include <cstdint>

namespace kq::user_interface {

// The one vocabulary of input the control tree understands. Types 0-7 are
// cursor messages, 8 a typed character, 9-22 commands.
enum UserInterfaceMessageType : int32_t
{
    uim_left_button_down = 0,
    uim_left_button_up = 1,
    uim_right_button_down = 2,
    uim_right_button_up = 3,
    uim_cursor_message_4 = 4,
    uim_cursor_message_5 = 5,
    uim_cursor_move = 6,
    // x and y, and a displacement in the two extra values.
    uim_cursor_displacement = 7,
    uim_symbol = 8,
    uim_backspace = 9,
    uim_delete = 10,
    uim_left = 11,
    uim_right = 12,
    uim_up = 13,
    uim_down = 14,
    uim_home = 15,
    uim_end = 16,
    uim_tab = 17,
    uim_shift_tab = 18,
    uim_activate = 19,
    uim_deactivate = 20,
    uim_escape = 21,
    uim_return = 22,
};

constexpr int32_t uim_last_cursor_message = uim_cursor_displacement;
constexpr int32_t uim_first_command = uim_backspace;
constexpr int32_t uim_last_command = uim_return;

// Cursor messages carry x and y; a symbol carries its UTF-16 unit in x.
// Fields a type does not use are zero.
struct UserInterfaceMessage
{
    UserInterfaceMessage() = default;
    explicit UserInterfaceMessage(int32_t message_type, int32_t x_value = 0, int32_t y_value = 0,
                                  int32_t extra_1 = 0, int32_t extra_2 = 0)
        : type(message_type), x(x_value), y(y_value), extra1(extra_1), extra2(extra_2)
    {
    }

    int32_t type = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

} // namespace kq::user_interface
