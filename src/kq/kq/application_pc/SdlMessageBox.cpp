#include "kq/application_pc/SdlMessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

#include <SDL.h>

namespace kq::application_pc {

namespace {

bool headless_driver(const char* name)
{
    return name != nullptr && (strcasecmp(name, "dummy") == 0 || strcasecmp(name, "offscreen") == 0);
}

// SDL may try a real display for a box even when the video driver chosen
// for the window is a headless one, so the choice is read from the
// environment too (a list of names counts when every entry is headless).
bool headless()
{
    if (headless_driver(SDL_GetCurrentVideoDriver())) {
        return true;
    }
    const char* value = std::getenv("SDL_VIDEODRIVER");
    if (value == nullptr || value[0] == '\0') {
        return false;
    }
    std::string list(value);
    std::size_t begin = 0;
    while (begin <= list.size()) {
        std::size_t end = list.find(',', begin);
        if (end == std::string::npos) {
            end = list.size();
        }
        if (!headless_driver(list.substr(begin, end - begin).c_str())) {
            return false;
        }
        begin = end + 1;
    }
    return true;
}

} // namespace

void SdlMessageBox::show(const std::string& caption, const std::string& text)
{
    if (!headless() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace kq::application_pc
