/*
 * Asks SDL for the desktop height of display 0, starting the video subsystem on the first call and
 * quitting it in the destructor only if it was started; 0 means SDL could not answer.
 */
#include "kq/application_pc/SdlDisplay.h"

#include <SDL.h>

namespace kq::application_pc {

SdlDisplay::~SdlDisplay()
{
    if (m_video_held) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int SdlDisplay::screen_height()
{
    if (!m_video_held) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return 0;
        }
        m_video_held = true;
    }
    SDL_DisplayMode mode{};
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
}

} // namespace kq::application_pc
