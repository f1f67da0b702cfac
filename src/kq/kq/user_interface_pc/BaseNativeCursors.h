#pragma once

#include "kq/user_interface/BaseCursorSystem.h"
#include "kq/user_interface_pc/CursorImage.h"

namespace kq::user_interface_pc {

// The few calls the cursor system makes to the platform's pointer. A
// native cursor is opaque; null means none (or the platform's default).
class BaseNativeCursors
{
public:
    using NativeCursor = void*;

    virtual ~BaseNativeCursors() = default;

    // Null when the platform refuses (a headless driver has no cursors).
    virtual NativeCursor create_cursor(const CursorImage& image) = 0;
    virtual NativeCursor create_system_cursor(user_interface::BaseCursorSystem::SystemCursor which) = 0;
    virtual void free_cursor(NativeCursor cursor) = 0;
    // Null shows the platform's default pointer.
    virtual void set_cursor(NativeCursor cursor) = 0;
    virtual void show_cursor(bool show) = 0;
};

} // namespace kq::user_interface_pc
