#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace kq::user_interface {
class BaseButtonControl;
class UserInterfaceContext;
class WindowBorderControl;
class WindowHeaderControl;
} // namespace kq::user_interface

namespace kq::user_interface_pc {

class Window;

// The drawn frame of the window: eight resize border pieces, the header and
// the minimize, maximize and close buttons, all children of the root. The
// frame style flags decide which are shown; hidden pieces stay built.
class WindowFrame
{
public:
    using BorderControls = std::array<std::shared_ptr<user_interface::WindowBorderControl>, 8>;
    using Buttons = std::array<std::shared_ptr<user_interface::BaseButtonControl>, 3>;

    // Each piece is added as the last child of the context's root: the
    // borders (parts 0, 1, 2, 3, 5, 4, 7, 6), the header, then the buttons.
    WindowFrame(user_interface::UserInterfaceContext* context, Window& window);
    ~WindowFrame();

    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    // Hides, places and sizes the pieces for the client size; nothing here
    // shows a hidden piece again.
    void layout(uint32_t frame_style, float width, float height);
    // The border pieces and the header show their active or inactive image.
    void set_active(bool active);

    // Left, right, top, bottom, top-left, top-right, bottom-left, bottom-right.
    const BorderControls& borders() const { return m_borders; }
    const std::shared_ptr<user_interface::WindowHeaderControl>& header() const { return m_header; }
    // By WindowFrameLayout::Button.
    const Buttons& buttons() const { return m_buttons; }

private:
    BorderControls m_borders;
    std::shared_ptr<user_interface::WindowHeaderControl> m_header;
    Buttons m_buttons;
};

} // namespace kq::user_interface_pc
