#pragma once

#include <cstdint>
#include <vector>

#include "kq/user_interface_pc/BaseNativeCursors.h"
#include "kq/user_interface_pc/CursorAnimation.h"

namespace kq::user_interface_pc {

// One cursor of the cursor system: a native cursor per frame and the steps
// that show them. Owns its native cursors.
class NativeCursor
{
public:
    using Handle = BaseNativeCursors::NativeCursor;

    // A system cursor: one frame, which may be null when the platform has none.
    NativeCursor(BaseNativeCursors& natives, Handle system_cursor);
    // Empty when the platform refuses any frame.
    NativeCursor(BaseNativeCursors& natives, const CursorAnimation& animation);
    ~NativeCursor();

    NativeCursor(const NativeCursor&) = delete;
    NativeCursor& operator=(const NativeCursor&) = delete;

    bool empty() const { return m_frames.empty(); }
    bool animated() const { return m_timing.animated(); }
    // The native cursor of the step shown after the given time.
    Handle frame_at(uint64_t elapsed_microseconds) const;

private:
    void release();

    BaseNativeCursors& m_natives;
    std::vector<Handle> m_frames;
    // The steps only; the pictures live in the native cursors.
    CursorAnimation m_timing;
};

} // namespace kq::user_interface_pc
