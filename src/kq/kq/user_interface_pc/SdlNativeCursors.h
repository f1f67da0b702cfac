#pragma once

#include "kq/user_interface_pc/BaseNativeCursors.h"

namespace kq::user_interface_pc {

// The pointer through SDL colour and system cursors. Main thread only.
class SdlNativeCursors : public BaseNativeCursors
{
public:
    NativeCursor create_cursor(const CursorImage& image) override;
    NativeCursor create_system_cursor(user_interface::BaseCursorSystem::SystemCursor which) override;
    void free_cursor(NativeCursor cursor) override;
    void set_cursor(NativeCursor cursor) override;
    void show_cursor(bool show) override;
};

// Frees the process's native cursors; called before SDL's video goes, which
// would leave them dangling for the cursor system of static duration.
void release_platform_cursors();

// What the process's cursor system makes its native cursors with: SDL's, or
// these until null is set. Its cursors are released first, each through what
// made it. A headless driver makes no cursors, so tests set their own to see
// when they are freed.
void set_platform_native_cursors(BaseNativeCursors* natives);

} // namespace kq::user_interface_pc
