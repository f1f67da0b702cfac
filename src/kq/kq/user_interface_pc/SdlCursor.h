#pragma once

#include <cstdint>
#include <vector>

#include "kq/user_interface_pc/CursorAnimation.h"

struct SDL_Cursor;

namespace kq::user_interface_pc {

// One cursor of the SDL cursor system: an SDL colour cursor per frame and
// the steps that show them. Owns its SDL cursors. Main thread only.
class SdlCursor
{
public:
    // A system cursor; null when the video driver has none.
    explicit SdlCursor(SDL_Cursor* system_cursor);
    // Empty when SDL refuses any frame.
    explicit SdlCursor(const CursorAnimation& animation);
    ~SdlCursor();

    SdlCursor(const SdlCursor&) = delete;
    SdlCursor& operator=(const SdlCursor&) = delete;

    bool empty() const { return m_frames.empty(); }
    bool animated() const { return m_timing.animated(); }
    // The SDL cursor of the step shown after the given time; null when empty.
    SDL_Cursor* frame_at(uint64_t elapsed_microseconds) const;

private:
    void release();

    std::vector<SDL_Cursor*> m_frames;
    // The steps only; the pictures live in the SDL cursors.
    CursorAnimation m_timing;
};

} // namespace kq::user_interface_pc
