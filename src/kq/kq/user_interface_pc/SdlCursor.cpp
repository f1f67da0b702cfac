/*
 * Wraps the SDL cursors of one pointer. It is either a single system cursor with one step, {0, 1},
 * or one colour cursor per image of a CursorAnimation with the animation's steps copied. If SDL
 * refuses any frame, every frame made so far is freed and the cursor stays empty. frame_at maps
 * the elapsed time to a step and that step to its frame.
 */
#include "kq/user_interface_pc/SdlCursor.h"

#include <SDL.h>

namespace kq::user_interface_pc {

SdlCursor::SdlCursor(SDL_Cursor* system_cursor)
{
    // A null system cursor leaves both lists empty, so empty() is true and frame_at returns null.
    if (system_cursor) {
        m_frames.push_back(system_cursor);
        m_timing.m_steps.push_back({0, 1});
    }
}

SdlCursor::SdlCursor(const CursorAnimation& animation)
{
    for (const CursorImage& image : animation.m_frames) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
            SDL_PIXELFORMAT_RGBA32);
        SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, image.hotspot_x, image.hotspot_y) : nullptr;
        if (surface) {
            SDL_FreeSurface(surface);
        }
        if (!cursor) {
            release();
            return;
        }
        m_frames.push_back(cursor);
    }
    m_timing.m_steps = animation.m_steps;
}

SdlCursor::~SdlCursor()
{
    release();
}

void SdlCursor::release()
{
    for (SDL_Cursor* cursor : m_frames) {
        SDL_FreeCursor(cursor);
    }
    m_frames.clear();
    m_timing.m_steps.clear();
}

SDL_Cursor* SdlCursor::frame_at(uint64_t elapsed_microseconds) const
{
    if (m_frames.empty() || m_timing.m_steps.empty()) {
        return nullptr;
    }
    const uint32_t frame = m_timing.m_steps[m_timing.step_at(elapsed_microseconds)].frame;
    // A step that names a frame past the end of the list yields null rather than reading out of
    // range.
    return frame < m_frames.size() ? m_frames[frame] : nullptr;
}

} // namespace kq::user_interface_pc
