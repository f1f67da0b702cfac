#pragma once

#include <functional>

namespace kq::user_interface_pc {

// A display lost under the game (its window destroyed from outside, the X
// server gone) ends the process inside Xlib, whose own handlers exit at
// once. These handlers save first: the save makes no display calls, then
// the process ends with a message saying so.
class DisplayLossHandler
{
public:
    using Save = std::function<void()>;

    // Replaces Xlib's error handlers in the Xlib SDL loaded (nothing under
    // another video driver); an empty save only forgets the one before.
    static void install(Save save);
    // What the handlers do: saves once, reports, ends the process (status 1).
    [[noreturn]] static void lose(const char* what);
};

} // namespace kq::user_interface_pc
