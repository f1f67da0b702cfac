#pragma once

#include <functional>

#include "kq/base_game/AnimatedControl.h"
#include "kq/mathematics/Vector2.h"

namespace kq::base_game {

// A control the player drags about by pressing on one of its children. It
// follows the pointer's movement measured in its parent's coordinates, so a
// scaled parent does not change how far it follows on screen.
class DraggingControl : public AnimatedControl
{
public:
    DraggingControl(const std::string& name, user_interface::UserInterfaceContext* context);

    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    // For subclasses; each runs after the callback of the same event.
    virtual void on_drag_begin() {}
    virtual void on_drag_end() {}
    virtual void on_drag_move() {}

    std::function<void()> m_on_drag_begin;
    std::function<void()> m_on_drag_end;
    std::function<void()> m_on_drag_move;
    bool m_is_dragging = false;
    // Switched off during a drag, the next message ends it (without on_drag_end).
    bool m_is_drag_enabled = true;
    // The pointer at the last drag step, in root coordinates.
    mathematics::Vector2<long> m_last_point;
};

} // namespace kq::base_game
