/*
 * Routes Xlib's error and connection-loss callbacks into one shutdown path. install stores the
 * saves in a process-wide Loss and points Xlib at on_error and on_io_error, and both of them call
 * lose. lose takes the gate, runs the progress save and then the options save, and records each
 * outcome in the shared state. It then ends the process with a report built from those outcomes.
 */
#include "kq/user_interface_pc/DisplayLossHandler.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <SDL.h>

#include "kq/application/SaveReport.h"

namespace kq::user_interface_pc {

namespace {

// Xlib's handler types, without its headers: only pointers pass.
struct XlibDisplay;
using ErrorHandler = int (*)(XlibDisplay*, void*);
using IOErrorHandler = int (*)(XlibDisplay*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

using application::SaveOutcome;

struct Loss
{
    DisplayLossHandler::Saves saves;
    // Held by the saving thread until the process ends.
    std::mutex gate;
    std::atomic<std::thread::id> saving_thread{};
    std::string what;
    // With no save given, an outcome stays not_saved.
    SaveOutcome progress = SaveOutcome::not_saved;
    SaveOutcome options = SaveOutcome::not_saved;
};

Loss& loss()
{
    // Built on first use, so a handler called at any time finds it ready.
    static Loss instance;
    return instance;
}

void run(const DisplayLossHandler::Save& save, SaveOutcome& outcome)
{
    if (!save) {
        return;
    }
    // Set before the call, so a loss raised inside this save reports cut_short for it.
    outcome = SaveOutcome::cut_short;
    bool saved = false;
    try {
        saved = save();
    } catch (...) {
    }
    outcome = saved ? SaveOutcome::saved : SaveOutcome::not_saved;
}

[[noreturn]] void end(const Loss& state)
{
    std::fprintf(stderr, "The game ends: %s. %s\n", state.what.c_str(),
                 application::save_report(state.progress, state.options).c_str());
    std::fflush(stderr);
    // Not exit(): the objects it would destroy still hold the display.
    std::_Exit(1);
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

void DisplayLossHandler::install(Saves saves)
{
    // Checked before the move empties saves.
    const bool any = saves.progress || saves.options;
    // Stored even when empty, so installing no saves forgets the earlier ones. Handlers set before
    // stay in place and then run no saves.
    loss().saves = std::move(saves);
    if (!any) {
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    // The library SDL opened, never a second one.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives null when SDL has not loaded libX11, and then nothing is replaced.
    if (xlib == nullptr) {
        return;
    }
    if (const auto set_error = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) {
        set_error(&on_error);
    }
    if (const auto set_io_error = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
        set_io_error(&on_io_error);
    }
    // Drops only the reference this dlopen added.
    dlclose(xlib);
}

void DisplayLossHandler::lose(const char* what)
{
    Loss& state = loss();
    // An error raised by the saves themselves: what they did so far is told.
    if (state.saving_thread.load() == std::this_thread::get_id()) {
        end(state);
    }
    // Never unlocked: a thread that comes second waits here until the first one ends the process.
    state.gate.lock();
    state.saving_thread = std::this_thread::get_id();
    state.what = what;
    // Taken out of the shared state, so the saves run only once.
    const Saves saves = std::exchange(state.saves, Saves());
    run(saves.progress, state.progress);
    run(saves.options, state.options);
    end(state);
}

} // namespace kq::user_interface_pc
