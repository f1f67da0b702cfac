#pragma once

#include <cstdint>
#include <memory>

#include "kq/user_interface/BaseControl.h"

namespace kq::window {
class BaseWindow;
}

namespace kq::user_interface {

class SimpleImageSetRenderable;

// One of the eight pieces of the drawn window frame's resize border:
// dragging it resizes the window, never to 50 pixels or less in the
// dimensions it resizes. Shows image 0 while the window is active, image 1
// while it is not.
class WindowBorderControl : public BaseControl
{
public:
    enum BorderPart : int
    {
        bp_left = 0,
        bp_right = 1,
        bp_top = 2,
        bp_bottom = 3,
        bp_top_right = 4,
        bp_top_left = 5,
        bp_bottom_right = 6,
        bp_bottom_left = 7,
    };

    // A part outside 0 to 7 gets no renderable, and its first drag throws;
    // without a render context in the user-interface context there is no
    // renderable either.
    WindowBorderControl(UserInterfaceContext* context, int border_part, window::BaseWindow* window);
    ~WindowBorderControl() override;

    void on_cursor_message(const UserInterfaceMessage& message, int32_t state) override;

    // Image 0 while active, image 1 while not.
    void set_active(bool active);
    bool active() const { return m_active; }
    int border_part() const { return m_border_part; }
    const std::shared_ptr<SimpleImageSetRenderable>& image() const { return m_image; }

    // Without it the control ignores cursor messages.
    bool m_resize_enabled = false;

    // The smallest size, exclusive, that a drag leaves a resized dimension at.
    static constexpr int minimum_size = 50;

private:
    void resize(float cx, float cy);

    std::shared_ptr<SimpleImageSetRenderable> m_image;
    bool m_active = false;
    int m_press_x = 0;
    int m_press_y = 0;
    int m_window_x = 0;
    int m_window_y = 0;
    int m_window_width = 0;
    int m_window_height = 0;
    int m_border_part;
    window::BaseWindow* m_window;
};

} // namespace kq::user_interface
