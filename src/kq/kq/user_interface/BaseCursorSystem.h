#pragma once

#include <string>

namespace kq::user_interface {

// The platform's mouse pointer, as the cursor manager uses it: system
// cursors, cursors loaded from files, the one shown and its visibility.
class BaseCursorSystem
{
public:
    // Opaque; null means none.
    using Handle = const void*;

    enum SystemCursor
    {
        sc_arrow,
        sc_wait,
        // The resize cursors of the drawn window frame.
        sc_size_west_east,
        sc_size_north_south,
        sc_size_north_east_south_west,
        sc_size_north_west_south_east,
    };
    static constexpr int system_cursor_count = 6;

    virtual ~BaseCursorSystem() = default;

    // Shared cursors of the platform, alive as long as the system; never destroyed by callers.
    virtual Handle system_cursor(SystemCursor which) = 0;
    // A cursor file on disk (".cur" or ".ani"); null when it is missing or unreadable.
    virtual Handle load_cursor_file(const std::wstring& path) = 0;
    // Releases a cursor from load_cursor_file.
    virtual void destroy_cursor(Handle cursor) = 0;
    // The pointer's shape over the window.
    virtual void set_cursor(Handle cursor) = 0;
    virtual void show_cursor(bool show) = 0;
};

// The platform's own cursor system, for the process.
BaseCursorSystem& platform_cursor_system();

} // namespace kq::user_interface
