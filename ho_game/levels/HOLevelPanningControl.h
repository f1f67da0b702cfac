#pragma once

#include <functional>
#include <string>

#include "kq/mathematics/Vector2.h"
#include "kq/user_interface/BaseControl.h"

namespace kq::ho_game {

// An invisible control over a scene's view that turns a press inside it, the
// cursor's moves while the button is down and the release into three
// callbacks. The message's inside or outside state is ignored, so a drag goes
// on past the view's edge and ends with the release wherever it happens.
class HOLevelPanningControl : public user_interface::BaseControl
{
public:
    using Point = mathematics::Vector2<float>;

    HOLevelPanningControl(const std::string& name, user_interface::UserInterfaceContext* context);
    ~HOLevelPanningControl() override;

    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    std::function<void(const Point&)> m_press;
    std::function<void(const Point&)> m_release;
    // The point and the displacement since the last point.
    std::function<void(const Point&, const Point&)> m_drag;
    bool m_dragging = false;
    Point m_last_point;
};

} // namespace kq::ho_game
