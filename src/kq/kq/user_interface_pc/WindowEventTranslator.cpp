/*
 * Turns SDL events into one action for this window. A system quit is taken from any window because
 * it is tested before the window id. For window events carrying this translator's id, the close
 * button becomes a close request and focus becomes an activation message. Focus state is kept
 * between calls, so only a real change of focus yields a message. A repeated gain or loss of the
 * same kind gives Action::none.
 */
#include "kq/user_interface_pc/WindowEventTranslator.h"

#include <SDL.h>

namespace kq::user_interface_pc {

WindowEventTranslator::WindowEventTranslator(uint32_t window_id)
    : m_window_id(window_id)
{
}

WindowEventTranslator::Result WindowEventTranslator::translate(const SDL_Event& event)
{
    Result result;
    if (event.type == SDL_QUIT) {
        result.action = Action::system_quit_request;
        return result;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != m_window_id) {
        return result;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!m_active) {
            m_active = true;
            result.action = Action::user_interface_message;
            result.message_type = window_activated_message;
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (m_active) {
            m_active = false;
            result.action = Action::user_interface_message;
            result.message_type = window_deactivated_message;
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        result.action = Action::close_request;
        break;
    default:
        break;
    }
    return result;
}

} // namespace kq::user_interface_pc
