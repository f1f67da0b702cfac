#pragma once

#include <functional>
#include <memory>

#include "kq/base_game/AnimatedControl.h"
#include "kq/mathematics/Vector2.h"

namespace kq::base_game {

// Turns a picture about a centre: by a fixed step per click on it, or, with
// no step, by dragging round the centre. Takes the picture's place: the
// owner adds the circle control where the picture was.
class CircleControl : public AnimatedControl
{
public:
    // Takes the child's name, context, position and size, and the child out of its parent.
    CircleControl(const std::shared_ptr<user_interface::BaseControl>& child, float centre_x, float centre_y);

    // Wrapped into [-pi, pi]; no callback.
    void set_angle(float angle);
    // No button handling of its own.
    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    // After a step and at the end of a drag.
    std::function<void()> m_on_turn;
    std::shared_ptr<user_interface::BaseControl> m_child;
    mathematics::Vector2<float> m_centre;
    float m_angle = 0.0f;
    float m_angle_at_drag_start = 0.0f;
    float m_pointer_angle_at_drag_start = 0.0f;
    // Radians per click; below 0.001 in size the picture is dragged instead.
    float m_step = 0.0f;
    bool m_is_dragging = false;
};

} // namespace kq::base_game
