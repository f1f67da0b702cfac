#pragma once

#include <cstdint>
#include <memory>

#include "kq/user_interface/BaseControl.h"

namespace kq::window {
class BaseWindow;
}

namespace kq::user_interface {

class SimpleImageSetRenderable;

// The title bar of the drawn window frame: dragging it moves the window.
// Shows image 0 while the window is active, image 1 while it is not.
class WindowHeaderControl : public BaseControl
{
public:
    WindowHeaderControl(UserInterfaceContext* context, window::BaseWindow* window);
    ~WindowHeaderControl() override;

    void on_cursor_message(const UserInterfaceMessage& message, int32_t state) override;

    // Image 0 while active, image 1 while not.
    void set_active(bool active);
    bool active() const { return m_active; }
    const std::shared_ptr<SimpleImageSetRenderable>& image() const { return m_image; }

private:
    std::shared_ptr<SimpleImageSetRenderable> m_image;
    int m_press_x = 0;
    int m_press_y = 0;
    bool m_active = false;
    window::BaseWindow* m_window;
};

} // namespace kq::user_interface
