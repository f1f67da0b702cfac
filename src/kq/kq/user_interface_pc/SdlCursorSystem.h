#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kq/user_interface/BaseCursorSystem.h"

struct SDL_Cursor;

namespace kq::user_interface_pc {

class AnimatedCursorTimer;
class SdlCursor;

// The mouse pointer through SDL. Cursor files are read by our own reader
// into colour cursors; an animated one is stepped by a timer of the
// named-timer registry while it is shown. Main thread only.
class SdlCursorSystem : public user_interface::BaseCursorSystem
{
public:
    static constexpr const char* timer_name = "cursor_animation";

    SdlCursorSystem();
    ~SdlCursorSystem() override;

    SdlCursorSystem(const SdlCursorSystem&) = delete;
    SdlCursorSystem& operator=(const SdlCursorSystem&) = delete;

    Handle system_cursor(SystemCursor which) override;
    Handle load_cursor_file(const std::wstring& path) override;
    void destroy_cursor(Handle cursor) override;
    void set_cursor(Handle cursor) override;
    void show_cursor(bool show) override;

    // Shows the frame of the active animated cursor for the time it has been shown.
    void show_frame(uint64_t elapsed_microseconds);
    // The SDL cursor last set, for tests.
    SDL_Cursor* shown_frame() const { return m_shown_frame; }

private:
    SdlCursor* find(Handle cursor) const;
    void stop_animation();

    std::unique_ptr<SdlCursor> m_arrow;
    std::unique_ptr<SdlCursor> m_wait;
    std::vector<std::unique_ptr<SdlCursor>> m_loaded;
    SdlCursor* m_active = nullptr;
    SDL_Cursor* m_shown_frame = nullptr;
    std::shared_ptr<AnimatedCursorTimer> m_timer;
};

} // namespace kq::user_interface_pc
