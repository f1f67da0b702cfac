#pragma once

namespace kq::application {

// Where the 1024 x 768 design area goes on the window or the screen: the
// window's client size, the uniform scale of the design area, the client
// control, and the four black bars that letterbox it in full screen
// (left, right, top, bottom). Positions and sizes are kept as computed,
// unrounded.
struct WindowLayout
{
    struct Area
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    static constexpr float design_width = 1024.0f;
    static constexpr float design_height = 768.0f;

    // Windowed: the application's own size. Full screen: the display size
    // that the graphics device chose for the design size.
    static WindowLayout compute(bool fullscreen, int width, int height);

    int client_width = 0;
    int client_height = 0;
    float scale = 1.0f;
    Area client;
    Area border_left;
    Area border_right;
    Area border_top;
    Area border_bottom;
};

} // namespace kq::application
