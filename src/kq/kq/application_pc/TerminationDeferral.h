#pragma once

#include <signal.h>

namespace kq::application_pc {

// Holds back SIGTERM and SIGINT from construction until release().
// Until the window's event layer has its handlers, such a signal would end
// the process on the spot; held back, it waits and then arrives as the
// window's close request, so the game ends cleanly at any point of the
// start-up. Made first in main, so every thread started meanwhile inherits
// the mask and the signal goes to the main thread.
class TerminationDeferral
{
public:
    TerminationDeferral();
        ~TerminationDeferral();
    TerminationDeferral(const TerminationDeferral&) = delete;
    TerminationDeferral& operator=(const TerminationDeferral&) = delete;

    // Lets the held signals through, once; later calls do nothing.
    void release();

private:
    sigset_t m_previous{};
    bool m_held = false;
};

} // namespace kq::application_pc
