/*
 * Moves a control with the pointer. A left press in the cs_inside_covered state starts a drag,
 * each pointer move shifts the local position by the pointer's step mapped into the parent's
 * space, and a left release ends the drag. Each callback runs before its virtual hook, except that
 * disabling ends a drag with the callback only. Every message arriving while enabled is then
 * passed on to AnimatedControl.
 */
#include "kq/base_game/DraggingControl.h"

namespace kq::base_game {

namespace {

mathematics::Vector2<float> transform_point(const user_interface::BaseControl::Matrix& matrix, float x, float y)
{
    // A w of 1 makes the matrix's translation apply to the point.
    const auto p = matrix.transform({x, y, 0.0f, 1.0f});
    return {p[0], p[1]};
}

} // namespace

DraggingControl::DraggingControl(const std::string& name, user_interface::UserInterfaceContext* context)
    : AnimatedControl(name, context)
{
}

void DraggingControl::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state)
{
    if (!m_is_drag_enabled) {
        if (m_is_dragging) {
            if (m_on_drag_end) {
                m_on_drag_end();
            }
            m_is_dragging = false;
        }
        // While disabled, the control returns early, so AnimatedControl never sees these messages.
        return;
    }

    const mathematics::Vector2<float> world =
        transform_point(world_transform(), static_cast<float>(message.x), static_cast<float>(message.y));
    // Truncated to whole units, so each step moves by the difference of integer pointer positions.
    const mathematics::Vector2<long> p(static_cast<int32_t>(world.x), static_cast<int32_t>(world.y));

    // The press must arrive in the cs_inside_covered state; a press in any other state does not
    // start a drag.
    if (message.type == user_interface::uim_left_button_down && state == user_interface::cs_inside_covered) {
        if (m_on_drag_begin) {
            m_on_drag_begin();
        }
        on_drag_begin();
        m_is_dragging = true;
        m_last_point = p;
    }
    // Any left release ends an ongoing drag, whatever its routing state.
    if (m_is_dragging && message.type == user_interface::uim_left_button_up) {
        if (m_on_drag_end) {
            m_on_drag_end();
        }
        on_drag_end();
        m_is_dragging = false;
    }
    if (message.type == user_interface::uim_cursor_move && m_is_dragging) {
        // Measured in the parent's space, where the position lives.
        Matrix to_parent(1.0f);
        if (parent()) {
            // Without a parent, the identity matrix leaves root coordinates unchanged.
            to_parent = parent()->world_transform().inverse();
        }
        const auto now = transform_point(to_parent, static_cast<float>(p.x), static_cast<float>(p.y));
        const auto last =
            transform_point(to_parent, static_cast<float>(m_last_point.x), static_cast<float>(m_last_point.y));
        const Matrix& local = local_transform();
        // Adds the step to the translation part of the local transform. Under a parent scaled by
        // 2, a 10-unit pointer step becomes 5 units, so the control keeps pace with the pointer.
        set_position(local.e41 + (now.x - last.x), local.e42 + (now.y - last.y));
        if (m_on_drag_move) {
            m_on_drag_move();
        }
        // Updated after the callback but before on_drag_move, so the hook sees the new point.
        m_last_point = p;
        on_drag_move();
    }

    AnimatedControl::on_cursor_message(message, state);
}

} // namespace kq::base_game
