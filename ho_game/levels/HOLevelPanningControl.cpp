/*
 * Turns cursor messages into press, release and drag callbacks for panning. A drag starts only on
 * a left-button down while pressed() holds and no drag is running. m_last_point lets each cursor
 * move report its displacement from the previous message.
 */
#include "ho_game/levels/HOLevelPanningControl.h"

#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::ho_game {

HOLevelPanningControl::HOLevelPanningControl(const std::string& name, user_interface::UserInterfaceContext* context)
    : BaseControl(name, context)
{
}

HOLevelPanningControl::~HOLevelPanningControl()
{
    // The callbacks hold the level screen; they go before the control does.
    m_press = nullptr;
    m_release = nullptr;
    m_drag = nullptr;
}

void HOLevelPanningControl::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t /*state*/)
{
    const Point point(float(message.x), float(message.y));
    // The !m_dragging check keeps a second button-down from restarting a drag in progress.
    if (message.type == user_interface::uim_left_button_down && !m_dragging && pressed()) {
        m_last_point = point;
        m_dragging = true;
        if (m_press) {
            m_press(point);
        }
    }
    if (message.type == user_interface::uim_left_button_up && m_dragging) {
        m_dragging = false;
        if (m_release) {
            m_release(point);
        }
    }
    if (message.type == user_interface::uim_cursor_move && m_drag && m_dragging) {
        // With the last point at (100, 40) and the cursor at (110, 35), the displacement passed on
        // is (10, -5).
        const Point displacement(point.x - m_last_point.x, point.y - m_last_point.y);
        m_last_point = point;
        m_drag(point, displacement);
    }
    if (message.type == user_interface::uim_cursor_displacement && m_drag) {
        m_last_point = point;
        // Displacement messages call the drag callback even without a press. They pass extra1 and
        // extra2 doubled, not the change from the last point.
        m_drag(point, Point(2.0f * float(message.extra1), 2.0f * float(message.extra2)));
    }
}

} // namespace kq::ho_game
