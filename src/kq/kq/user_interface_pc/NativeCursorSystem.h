#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kq/user_interface/BaseCursorSystem.h"
#include "kq/user_interface_pc/BaseNativeCursors.h"

namespace kq::user_interface_pc {

class AnimatedCursorTimer;
class NativeCursor;

// The cursor system over the platform's native cursors. Cursor files are
// read by our own reader; an animated one is stepped by a timer of the
// named-timer registry (advanced once a frame on the main thread) while it
// is shown. Main thread only.
class NativeCursorSystem : public user_interface::BaseCursorSystem
{
public:
    static constexpr const char* timer_name = "cursor_animation";

    explicit NativeCursorSystem(BaseNativeCursors& natives);
    ~NativeCursorSystem() override;

    NativeCursorSystem(const NativeCursorSystem&) = delete;
    NativeCursorSystem& operator=(const NativeCursorSystem&) = delete;

    Handle system_cursor(SystemCursor which) override;
    Handle load_cursor_file(const std::wstring& path) override;
    void destroy_cursor(Handle cursor) override;
    void set_cursor(Handle cursor) override;
    void show_cursor(bool show) override;

    // Shows the frame of the active animated cursor for the time it has been shown.
    void show_frame(uint64_t elapsed_microseconds);

    // Frees every native cursor while the platform can still take them back:
    // the default pointer is shown, loaded handles become unknown, and system
    // cursors are made again when next asked for.
    void release_all();
    // Releases every cursor through the natives that made it; new ones are
    // made with these.
    void set_natives(BaseNativeCursors& natives);

private:
    NativeCursor* find(Handle cursor) const;
    void stop_animation();

    BaseNativeCursors* m_natives;
    std::unique_ptr<NativeCursor> m_system_cursors[system_cursor_count];
    std::vector<std::unique_ptr<NativeCursor>> m_loaded;
    NativeCursor* m_active = nullptr;
    BaseNativeCursors::NativeCursor m_shown_frame = nullptr;
    std::shared_ptr<AnimatedCursorTimer> m_timer;
};

} // namespace kq::user_interface_pc
