/*
 * Shows a software frame buffer in an SDL window's surface and keeps track of whether the window
 * still shows the picture last presented. The constructor registers an event watch that raises a
 * lost-picture flag on window events that can spoil the picture, such as shown, exposed, resized
 * or restored. present takes that flag, compares the current surface with the one last presented
 * to, and copies either only the changed rectangles or the whole frame. Rows are copied directly
 * when the surface has the frame's size and pixel layout; otherwise the frame is wrapped as an
 * ARGB8888 surface and scaled onto the window. The display-mode helpers ask SDL for the mode
 * closest to a wanted size.
 */
#include "kq/graphics_soft_pc/SdlPresenter.h"

#include <cstring>

#include <SDL.h>

namespace kq::graphics_soft_pc {

SdlPresenter::SdlPresenter(SDL_Window* window)
    : m_window(window)
{
    // `this` is the pointer SDL hands back to watch, so the destructor's SDL_DelEventWatch must
    // pass the same function and pointer to remove it.
    SDL_AddEventWatch(&SdlPresenter::watch, this);
}

SdlPresenter::~SdlPresenter()
{
    SDL_DelEventWatch(&SdlPresenter::watch, this);
}

// Sees events as they are queued, so the loop that handles them needs to know nothing of this.
int SdlPresenter::watch(void* presenter, SDL_Event* event)
{
    auto* self = static_cast<SdlPresenter*>(presenter);
    // Only window events for this presenter's own window are considered; everything else passes
    // through untouched.
    if (event->type != SDL_WINDOWEVENT || self->m_window == nullptr
        || event->window.windowID != SDL_GetWindowID(self->m_window)) {
        return 0;
    }
    switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        // The next present then copies the whole frame instead of only the changed rectangles.
        self->m_window_lost_picture = true;
        break;
    default:
        break;
    }
    return 0;
}

bool SdlPresenter::usable() const
{
    return m_window != nullptr && SDL_GetWindowSurface(m_window) != nullptr;
}

bool SdlPresenter::present(const FrameBuffer& frame, const ChangedRegion& changed)
{
    // exchange reads and clears the flag in one step, so a loss flagged by the watch between a
    // read and a clear is not dropped.
    const bool lost = m_window_lost_picture.exchange(false);
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr || frame.width() == 0 || frame.height() == 0) {
        // Forgetting the shown surface makes the next present that succeeds copy the whole frame.
        m_shown_surface = nullptr;
        return false;
    }
    const ClipRect whole{0, 0, int32_t(frame.width()), int32_t(frame.height())};
    // The changed rectangles are enough only when nothing was lost and SDL returns the same
    // surface as last time; a new surface, as after a resize, gets the whole frame.
    const bool shows_last = !lost && surface == m_shown_surface;
    m_rects.clear();
    const auto show = [&](const ClipRect& rect) {
        const ClipRect area = rect.intersection(whole);
        if (!area.empty()) {
            m_rects.push_back(
                SDL_Rect{area.m_left, area.m_top, area.m_right - area.m_left, area.m_bottom - area.m_top});
        }
    };
    if (shows_last) {
        for (const ClipRect& rect : changed.rectangles()) {
            show(rect);
        }
    } else {
        show(whole);
    }
    // No rectangles means the window already shows this frame; m_shown_surface is kept as it is.
    if (m_rects.empty()) {
        return true;
    }
    // Cleared before drawing, so that every failing return below leaves the next present copying
    // the whole frame.
    m_shown_surface = nullptr;
    const SDL_PixelFormat* format = surface->format;
    // Rows can be copied unchanged only when the surface stores 4-byte pixels with red, green and
    // blue at the frame's bit positions; the alpha mask is not checked.
    const bool same_layout = format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u
                             && format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu;
    if (same_layout && uint32_t(surface->w) == frame.width() && uint32_t(surface->h) == frame.height()) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
            return false;
        }
        for (const SDL_Rect& rect : m_rects) {
            for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
                // Surface byte offset is y x pitch + x x 4; rect.w x 4 bytes are copied from the
                // same place in the frame row.
                std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch)
                                + size_t(rect.x) * 4,
                            frame.row(uint32_t(y)) + rect.x, size_t(rect.w) * 4);
            }
        }
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        if (SDL_UpdateWindowSurfaceRects(m_window, m_rects.data(), int(m_rects.size())) != 0) {
            return false;
        }
    } else {
        // SDL uses the frame's pixels in place; a pitch of width x 4 reads the rows one after
        // another, starting from row 0.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(frame.row(0)), int(frame.width()), int(frame.height()), 32,
            int(frame.width() * 4), SDL_PIXELFORMAT_ARGB8888);
        if (source == nullptr) {
            return false;
        }
        // Without blending, the frame's alpha does not mix with what the surface held before; the
        // whole window is then updated, not just m_rects.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        const int result = SDL_BlitScaled(source, nullptr, surface, nullptr);
        SDL_FreeSurface(source);
        if (result != 0 || SDL_UpdateWindowSurface(m_window) != 0) {
            return false;
        }
    }
    m_shown_surface = surface;
    return true;
}

void SdlPresenter::fit_display_size(int32_t& width, int32_t& height, int32_t wanted_width,
                                    int32_t wanted_height) const
{
    width = wanted_width;
    height = wanted_height;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    // A negative index means SDL cannot tell which display holds the window, so the wanted size is
    // kept.
    if (display < 0) {
        return;
    }
    SDL_DisplayMode wanted{};
    wanted.w = wanted_width;
    wanted.h = wanted_height;
    SDL_DisplayMode closest{};
    if (SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr) {
        width = closest.w;
        height = closest.h;
    }
}

bool SdlPresenter::set_fullscreen(bool fullscreen, int32_t width, int32_t height)
{
    // Set before switching, so the next present redraws the whole window whether or not the switch
    // succeeds.
    m_window_lost_picture = true;
    if (!fullscreen) {
        return SDL_SetWindowFullscreen(m_window, 0) == 0;
    }
    int32_t mode_width = 0;
    int32_t mode_height = 0;
    fit_display_size(mode_width, mode_height, width, height);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    // The desktop mode supplies the format and refresh rate, and only its size is replaced;
    // without a display or a desktop mode, full screen is entered with no mode change.
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) {
        mode.w = mode_width;
        mode.h = mode_height;
        if (SDL_SetWindowDisplayMode(m_window, &mode) != 0) {
            return false;
        }
    }
    return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0;
}

} // namespace kq::graphics_soft_pc
