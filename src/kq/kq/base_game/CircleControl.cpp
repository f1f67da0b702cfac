/*
 * Wraps a control so it turns about a fixed centre, by click steps or by dragging. The constructor
 * takes over the child's place and size and re-parents the child at the origin. set_angle keeps
 * the angle in [-pi, pi] and poses the child with a rotation about the centre. on_cursor_message
 * chooses between stepping and dragging.
 */
#include "kq/base_game/CircleControl.h"

#include <cmath>

namespace kq::base_game {

namespace {

constexpr float pi = 3.14159265f;
constexpr float two_pi = 6.2831855f;

} // namespace

CircleControl::CircleControl(const std::shared_ptr<user_interface::BaseControl>& child, float centre_x,
                             float centre_y)
    : AnimatedControl(child->m_name, child->context())
    , m_child(child)
    , m_centre(centre_x, centre_y)
{
    set_position(child->local_transform().e41, child->local_transform().e42);
    m_width = child->m_width;
    m_height = child->m_height;
    m_pass_through = true;
    child->remove_from_parent();
    child->set_position(0.0f, 0.0f);
    add_child(child);
}

void CircleControl::set_angle(float angle)
{
    m_angle = angle;
    // Wraps by whole turns, so 4.0 becomes about -2.283.
    while (m_angle > pi) {
        m_angle -= two_pi;
    }
    while (m_angle < -pi) {
        m_angle += two_pi;
    }
    const float c = std::cos(m_angle);
    const float s = std::sin(m_angle);
    const float cx = m_centre.x;
    const float cy = m_centre.y;
    // Row vectors: back from the centre, rotate, out to the centre again.
    m_child->set_transform(Matrix(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, cx - cx * c + cy * s, cy - cx * s - cy * c,
                                  0, 1));
}

void CircleControl::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state)
{
    const float dx = static_cast<float>(message.x) - m_centre.x;
    const float dy = static_cast<float>(message.y) - m_centre.y;
    if (message.type == user_interface::uim_left_button_down && state == user_interface::cs_inside_covered) {
        // A step within 0.001 of zero counts as none, so the press starts a drag.
        if (std::fabs(m_step) > 0.001f) {
            set_angle(m_angle + m_step);
            if (m_on_turn) {
                m_on_turn();
            }
        } else {
            m_is_dragging = true;
            // atan2(dx, dy) measures from the y axis, and the drag turns the child against the
            // sign of that angle's change: moving from 0.5 to 0.3 turns the child by +0.2.
            m_pointer_angle_at_drag_start = std::atan2(dx, dy);
            m_angle_at_drag_start = m_angle;
        }
    }
    if (m_is_dragging && message.type == user_interface::uim_left_button_up) {
        if (m_on_turn) {
            m_on_turn();
        }
        m_is_dragging = false;
    }
    if (message.type == user_interface::uim_cursor_move && m_is_dragging) {
        set_angle(m_pointer_angle_at_drag_start - std::atan2(dx, dy) + m_angle_at_drag_start);
    }
}

} // namespace kq::base_game
