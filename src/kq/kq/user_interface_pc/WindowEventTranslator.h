#pragma once

#include <cstdint>

union SDL_Event;

namespace kq::user_interface_pc {

// What the window procedure makes of one SDL event of its window: activation
// changes become the user-interface messages "window activated" (19) and
// "window deactivated" (20); the window's close button becomes a close
// request, and a quit request of the system (SIGINT, SIGTERM, the session
// ending) a system quit request, which no question of the game may refuse.
// The window starts active, so the focus SDL reports when the window appears
// is no activation; after that each change of focus is reported once.
class WindowEventTranslator
{
public:
    enum class Action
    {
        none,
        user_interface_message,
        close_request,
        system_quit_request,
    };

    struct Result
    {
        Action action = Action::none;
        int32_t message_type = 0;
    };

    static constexpr int32_t window_activated_message = 19;
    static constexpr int32_t window_deactivated_message = 20;

    explicit WindowEventTranslator(uint32_t window_id);

    Result translate(const SDL_Event& event);

private:
    uint32_t m_window_id;
    bool m_active = true;
};

} // namespace kq::user_interface_pc
