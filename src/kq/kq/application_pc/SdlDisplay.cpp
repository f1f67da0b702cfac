#include "kq/application_pc/SdlDisplay.h"

#include <SDL.h>

namespace kq::application_pc {

int SdlDisplay::screen_height()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return 0;
    }
    SDL_DisplayMode mode{};
    const int height = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return height;
}

} // namespace kq::application_pc
