#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "kq/graphics_soft_pc/ChangedRegion.h"
#include "kq/graphics_soft_pc/FrameBuffer.h"

struct SDL_Rect;
struct SDL_Window;
union SDL_Event;

namespace kq::graphics_soft_pc {

// Shows frames in an SDL window through its surface (no GPU involved) and
// switches the window's display mode. Only what changed since the last
// frame is copied and shown, unless the window lost its picture (exposed,
// resized, restored). Main thread only.
class SdlPresenter
{
public:
    explicit SdlPresenter(SDL_Window* window);
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // False when the window has no surface to present to.
    bool usable() const;
    // Copies the frame to the window, scaled when the sizes differ; only the
    // rectangles where it may differ from the frame given before, while the
    // window still shows that one.
    bool present(const FrameBuffer& frame, const ChangedRegion& changed);
    // The closest display mode of the window's display to the wanted size,
    // or the wanted size when the display has no modes to ask.
    void fit_display_size(int32_t& width, int32_t& height, int32_t wanted_width, int32_t wanted_height) const;
    // Full screen at the mode closest to width x height, or windowed; false
    // when the switch failed (the window keeps its mode).
    bool set_fullscreen(bool fullscreen, int32_t width, int32_t height);

private:
    static int watch(void* presenter, SDL_Event* event);

    SDL_Window* m_window;
    // What the window shows: the surface last presented to, unless the window lost it.
    void* m_shown_surface = nullptr;
    // Set by the event watch, which runs on whichever thread queues an event.
    std::atomic<bool> m_window_lost_picture{true};
    // The rectangles of the frame being shown, kept between frames.
    std::vector<SDL_Rect> m_rects;
};

} // namespace kq::graphics_soft_pc
