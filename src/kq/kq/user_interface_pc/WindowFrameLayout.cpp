/*
 * Computes a rectangle or a hidden mark for each frame piece and for the client area, from the
 * frame style flags and the client size, without touching any control. Borders take
 * border_thickness from every edge, and the header lies header_height tall below the top border;
 * the client gets the rest. Example with borders and header at 640 by 480: the header is at (8,
 * 8), 624 by 20, and the client is at (8, 28), 624 by 444.
 */
#include "kq/user_interface_pc/WindowFrameLayout.h"

#include <utility>

#include "kq/user_interface/WindowBorderControl.h"
#include "kq/user_interface_pc/Window.h"

namespace kq::user_interface_pc {

namespace {

using Piece = WindowFrameLayout::Piece;
using user_interface::WindowBorderControl;

Piece place(float x, float y, float width, float height)
{
    return Piece{false, true, x, y, width, height};
}

// Not placed, so apply() changes only the visibility.
Piece hidden()
{
    Piece piece;
    piece.hidden = true;
    return piece;
}

} // namespace

const std::array<WindowFrameLayout::ButtonImage, 3> WindowFrameLayout::button_images = {{
    {"minimize", 0, 100, 27, 19},
    {"maximize", 27, 100, 24, 19},
    {"close", 51, 100, 44, 19},
}};

WindowFrameLayout WindowFrameLayout::compute(uint32_t frame_style, float w, float h)
{
    WindowFrameLayout layout;
    // Either border flag shows the borders.
    const bool borders = (frame_style & (Window::fs_borders | Window::fs_resizable_borders)) != 0;
    const float c = borders ? border_thickness : 0.0f;
    if (borders) {
        auto& piece = layout.borders;
        // Edge pieces run between the corners. Left spans y from c to h - c, so a 480-high window
        // gives a left piece 464 high.
        piece[WindowBorderControl::bp_left] = place(0, c, c, h - 2 * c);
        piece[WindowBorderControl::bp_right] = place(w - c, c, c, h - 2 * c);
        piece[WindowBorderControl::bp_top] = place(c, 0, w - 2 * c, c);
        piece[WindowBorderControl::bp_bottom] = place(c, h - c, w - 2 * c, c);
        piece[WindowBorderControl::bp_top_left] = place(0, 0, c, c);
        piece[WindowBorderControl::bp_top_right] = place(w - c, 0, c, c);
        piece[WindowBorderControl::bp_bottom_left] = place(0, h - c, c, c);
        piece[WindowBorderControl::bp_bottom_right] = place(w - c, h - c, c, c);
    } else {
        layout.borders.fill(hidden());
    }
    layout.resize_enabled = (frame_style & Window::fs_resizable_borders) != 0;

    const bool header = (frame_style & Window::fs_header) != 0;
    const float d = header ? header_height : 0.0f;
    if (header) {
        layout.header = place(c, c, w - 2 * c, d);
        // From the right: close, maximize, minimize, each as wide as its image.
        const std::pair<Button, uint32_t> order[] = {
            {b_close, Window::fs_close_button},
            {b_maximize, Window::fs_maximize_button},
            {b_minimize, Window::fs_minimize_button},
        };
        // a grows leftward from the right edge by each shown button's width. At width 640 with all
        // three buttons: close at x 588 (a = 52), maximize at 564 (a = 76), minimize at 537 (a =
        // 103). A clear flag skips its button without leaving a gap.
        float a = button_margin;
        for (const auto& [button, flag] : order) {
            if ((frame_style & flag) == 0) {
                continue;
            }
            const ButtonImage& image = button_images[button];
            a += image.width;
            // Buttons sit at y = 0, over the top border, not at the header's y of c.
            layout.buttons[button] = place(w - a, 0, image.width, image.height);
        }
    } else {
        layout.header = hidden();
        layout.buttons.fill(hidden());
    }
    // With neither borders nor header, c and d are 0 and the client is the whole window.
    layout.client = place(c, c + d, w - 2 * c, h - 2 * c - d);
    return layout;
}

} // namespace kq::user_interface_pc
