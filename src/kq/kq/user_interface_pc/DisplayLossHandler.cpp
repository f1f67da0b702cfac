#include "kq/user_interface_pc/DisplayLossHandler.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <SDL.h>

namespace kq::user_interface_pc {

namespace {

// Xlib's handler types, without its headers: only pointers pass.
struct XlibDisplay;
using ErrorHandler = int (*)(XlibDisplay*, void*);
using IOErrorHandler = int (*)(XlibDisplay*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

DisplayLossHandler::Save& saver()
{
    static DisplayLossHandler::Save save;
    return save;
}

int on_error(XlibDisplay*, void*)
{
    DisplayLossHandler::lose("the window or the display failed");
}

int on_io_error(XlibDisplay*)
{
    DisplayLossHandler::lose("the connection to the display was lost");
}

} // namespace

void DisplayLossHandler::install(Save save)
{
    saver() = std::move(save);
    if (!saver()) {
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    // The library SDL opened, never a second one.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    if (const auto set_error = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) {
        set_error(&on_error);
    }
    if (const auto set_io_error = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
        set_io_error(&on_io_error);
    }
    dlclose(xlib);
}

void DisplayLossHandler::lose(const char* what)
{
    // A second error while saving must not save again.
    const Save save = std::exchange(saver(), Save());
    bool saved = false;
    if (save) {
        try {
            save();
            saved = true;
        } catch (...) {
        }
    }
    std::fprintf(stderr, "The game ends: %s. %s\n", what,
                 saved ? "The progress and the options were saved." : "Nothing could be saved.");
    std::fflush(stderr);
    // Not exit(): the objects it would destroy still hold the display.
    std::_Exit(1);
}

} // namespace kq::user_interface_pc
