#pragma once

#include <cstdint>

#include "kq/graphics_soft_pc/FrameBuffer.h"

struct SDL_Window;

namespace kq::graphics_soft_pc {

// Shows frames in an SDL window through its surface (no GPU involved) and
// switches the window's display mode. Main thread only.
class SdlPresenter
{
public:
    explicit SdlPresenter(SDL_Window* window)
        : m_window(window)
    {
    }

    // False when the window has no surface to present to.
    bool usable() const;
    // Copies the frame to the window, scaled when the sizes differ.
    bool present(const FrameBuffer& frame);
    // The closest display mode of the window's display to the wanted size,
    // or the wanted size when the display has no modes to ask.
    void fit_display_size(int32_t& width, int32_t& height, int32_t wanted_width, int32_t wanted_height) const;
    // Full screen at the mode closest to width x height, or windowed; false
    // when the switch failed (the window keeps its mode).
    bool set_fullscreen(bool fullscreen, int32_t width, int32_t height);

private:
    SDL_Window* m_window;
};

} // namespace kq::graphics_soft_pc
