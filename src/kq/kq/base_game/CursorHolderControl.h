#pragma once

#include <string>

#include "kq/user_interface/BaseControl.h"

namespace kq::base_game {

// Selects a cursor while the pointer moves over it in the chosen routing
// state. It lets the pointer through to the controls beneath.
class CursorHolderControl : public user_interface::BaseControl
{
public:
    CursorHolderControl(user_interface::UserInterfaceContext* context, const std::string& name);

    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    // The routing state of the pointer moves it reacts to; 0: inside and not covered.
    int32_t m_state = user_interface::cs_inside;
    std::string m_cursor_name;
    // Whether the cursor it selects is shown at all.
    bool m_show_cursor = true;
};

} // namespace kq::base_game
