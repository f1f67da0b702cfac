#pragma once

#include <array>
#include <cstdint>

namespace kq::user_interface_pc {

// Where the pieces of the drawn window frame lie for a client size and the
// frame style flags, in the window's client pixels. A piece is hidden,
// placed, or (a button whose flag is clear) left as it was.
class WindowFrameLayout
{
public:
    enum Button
    {
        b_minimize = 0,
        b_maximize = 1,
        b_close = 2,
    };

    struct Piece
    {
        bool hidden = false;
        bool placed = false;
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    // A frame button's image in the user-interface atlas; the button is laid
    // out at the size of its own image.
    struct ButtonImage
    {
        const char* name;
        float x;
        float y;
        float width;
        float height;
    };

    static constexpr float border_thickness = 8.0f;
    static constexpr float header_height = 20.0f;
    // The buttons' distance from the right edge of the window.
    static constexpr float button_margin = 8.0f;
    static const std::array<ButtonImage, 3> button_images;

    static WindowFrameLayout compute(uint32_t frame_style, float width, float height);

    // By border part (WindowBorderControl::BorderPart).
    std::array<Piece, 8> borders;
    // Set on every border piece while the borders resize the window.
    bool resize_enabled = false;
    Piece header;
    std::array<Piece, 3> buttons;
    Piece client;
};

} // namespace kq::user_interface_pc
