/*
 * Turns a system cursor, or each frame of a decoded animation, into native cursor handles and
 * keeps the steps that choose among them. frame_at maps elapsed time to a step, and that step's
 * frame to a handle. Every handle made here is freed in release through the same
 * BaseNativeCursors.
 */
#include "kq/user_interface_pc/NativeCursor.h"

namespace kq::user_interface_pc {

NativeCursor::NativeCursor(BaseNativeCursors& natives, Handle system_cursor)
    : m_natives(natives)
{
    m_frames.push_back(system_cursor);
    m_timing.m_steps.push_back({0, 1});
}

NativeCursor::NativeCursor(BaseNativeCursors& natives, const CursorAnimation& animation)
    : m_natives(natives)
{
    for (const CursorImage& image : animation.m_frames) {
        const Handle cursor = m_natives.create_cursor(image);
        if (!cursor) {
            // A refused frame frees the frames made so far and clears the steps, which leaves the
            // cursor empty.
            release();
            return;
        }
        m_frames.push_back(cursor);
    }
    m_timing.m_steps = animation.m_steps;
}

NativeCursor::~NativeCursor()
{
    release();
}

void NativeCursor::release()
{
    for (const Handle cursor : m_frames) {
        m_natives.free_cursor(cursor);
    }
    m_frames.clear();
    m_timing.m_steps.clear();
}

NativeCursor::Handle NativeCursor::frame_at(uint64_t elapsed_microseconds) const
{
    if (m_timing.m_steps.empty()) {
        return nullptr;
    }
    const uint32_t frame = m_timing.m_steps[m_timing.step_at(elapsed_microseconds)].frame;
    // A step that names a frame past the end shows no cursor.
    return frame < m_frames.size() ? m_frames[frame] : nullptr;
}

} // namespace kq::user_interface_pc
