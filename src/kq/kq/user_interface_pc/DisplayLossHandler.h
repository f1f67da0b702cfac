#pragma once

#include <functional>

namespace kq::user_interface_pc {

// A display lost under the game (its window destroyed from outside, the X
// server gone) ends the process inside Xlib, whose own handlers exit at
// once. These handlers save first: the saves make no display calls, then
// the process ends with a message saying what was saved and what was not.
class DisplayLossHandler
{
public:
    // Saves one part; true when it reached the disk. A throw counts as false.
    using Save = std::function<bool()>;
    struct Saves
    {
        Save progress;
        Save options;
    };

    // Replaces Xlib's error handlers in the Xlib SDL loaded (nothing under
    // another video driver); no saves only forget the ones before.
    static void install(Saves saves);
    // What the handlers do: saves once, reports, ends the process (status 1).
    // A second loss while the saves run never saves again: on the saving
    // thread it reports what is known so far, on another it waits for the
    // saving thread to end the process.
    [[noreturn]] static void lose(const char* what);
};

} // namespace kq::user_interface_pc
