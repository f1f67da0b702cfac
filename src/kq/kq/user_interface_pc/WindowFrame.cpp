/*
 * Builds the drawn frame's controls once, attaches them to the context's root and wires the three
 * buttons to the window. layout() takes rectangles from WindowFrameLayout::compute and pushes them
 * into the controls through apply(). set_active() passes activation to the borders and the header.
 * The click handlers hold a reference to the window, so the window must still exist whenever a
 * frame button can be clicked.
 */
#include "kq/user_interface_pc/WindowFrame.h"

#include "kq/user_interface/BaseButtonControl.h"
#include "kq/user_interface/SimpleImageSetRenderable.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/WindowBorderControl.h"
#include "kq/user_interface/WindowHeaderControl.h"
#include "kq/user_interface_pc/Window.h"
#include "kq/user_interface_pc/WindowFrameLayout.h"

namespace kq::user_interface_pc {

namespace {

using user_interface::BaseControl;
using user_interface::WindowBorderControl;

// The border parts in the order of the frame's fields.
constexpr int border_order[] = {
    WindowBorderControl::bp_left,        WindowBorderControl::bp_right,       WindowBorderControl::bp_top,
    WindowBorderControl::bp_bottom,      WindowBorderControl::bp_top_left,    WindowBorderControl::bp_top_right,
    WindowBorderControl::bp_bottom_left, WindowBorderControl::bp_bottom_right,
};

// Copies one computed piece onto a control. A hidden piece clears visibility. A piece that is not
// placed leaves position and size unchanged. A placed piece sets position and size, then notifies
// the control of the new size.
void apply(BaseControl& control, const WindowFrameLayout::Piece& piece)
{
    if (piece.hidden) {
        control.m_visible = false;
    }
    if (!piece.placed) {
        return;
    }
    control.set_position(piece.x, piece.y);
    control.m_width = piece.width;
    control.m_height = piece.height;
    control.notify_size_changed();
}

} // namespace

WindowFrame::WindowFrame(user_interface::UserInterfaceContext* context, Window& window)
{
    const std::shared_ptr<BaseControl>& root = context->root();
    // Border i gets part border_order[i], so a slot and its border part are not always the same
    // number; the corner slots differ.
    for (size_t i = 0; i < m_borders.size(); ++i) {
        m_borders[i] = std::make_shared<WindowBorderControl>(context, border_order[i], &window);
        root->add_child(m_borders[i]);
    }
    m_header = std::make_shared<user_interface::WindowHeaderControl>(context, &window);
    root->add_child(m_header);

    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const WindowFrameLayout::ButtonImage& image = WindowFrameLayout::button_images[i];
        // Buttons are built in the order of button_images, so slot i holds the button for
        // WindowFrameLayout::Button value i.
        auto button = std::make_shared<user_interface::BaseButtonControl>(image.name, context);
        // With no render context the button gets no renderable and so has no image.
        if (context->render_context()) {
            button->set_renderable(std::make_shared<user_interface::SimpleImageSetRenderable>(
                context->render_context(), mathematics::Vector2<float>(image.x, image.y),
                mathematics::Vector2<float>(image.width, image.height), 1));
        }
        m_buttons[i] = button;
    }
    m_buttons[WindowFrameLayout::b_minimize]->m_click = [&window] {
        window.minimize();
        window.set_show_state(Window::show_minimized);
    };
    // The show state is read before maximize() so the click acts as a toggle: maximized goes back
    // to normal, and any other state becomes maximized.
    m_buttons[WindowFrameLayout::b_maximize]->m_click = [&window] {
        const bool was_maximized = window.show_state() == Window::show_maximized;
        window.maximize();
        window.set_show_state(was_maximized ? Window::show_normal : Window::show_maximized);
    };
    // The window is marked not open first, so update() and render() do nothing from this point,
    // and only then closed.
    m_buttons[WindowFrameLayout::b_close]->m_click = [&window] {
        window.set_open(false);
        window.close();
    };
    // Buttons join the root only after their handlers are set, which puts them after the borders
    // and the header among the root's children.
    for (const auto& button : m_buttons) {
        root->add_child(button);
    }
}

// Releases the header first, then the buttons, then the borders; plain member destruction would go
// buttons, header, borders.
WindowFrame::~WindowFrame()
{
    m_header.reset();
    for (auto& button : m_buttons) {
        button.reset();
    }
    for (auto& border : m_borders) {
        border.reset();
    }
}

void WindowFrame::layout(uint32_t frame_style, float width, float height)
{
    const WindowFrameLayout layout = WindowFrameLayout::compute(frame_style, width, height);
    for (const auto& border : m_borders) {
        // The layout is indexed by border part, not by the slot in m_borders, so each border looks
        // up its own part.
        apply(*border, layout.borders[size_t(border->border_part())]);
        // Only a style with fs_resizable_borders turns resizing on here.
        if (layout.resize_enabled) {
            border->m_resize_enabled = true;
        }
    }
    apply(*m_header, layout.header);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        apply(*m_buttons[i], layout.buttons[i]);
    }
}

void WindowFrame::set_active(bool active)
{
    for (const auto& border : m_borders) {
        border->set_active(active);
    }
    m_header->set_active(active);
}

} // namespace kq::user_interface_pc
