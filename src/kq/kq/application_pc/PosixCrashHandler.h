#pragma once

#include <string>

#include "kq/application/BaseCrashHandler.h"

namespace kq::application_pc {

// Turns an unhandled failure into a crash report and the opening of the link
// file, then lets the process die of it: an exception escaping the main
// thread (std::terminate) and the signals SIGSEGV, SIGBUS, SIGILL, SIGFPE and
// SIGABRT on any thread. An exception escaping another thread ends the
// process without either. The signal path is async-signal-safe: the link is
// read and its command prepared at installation.
class PosixCrashHandler : public application::BaseCrashHandler
{
public:
    // The link file of the executable's folder, unless KQ_NO_LINK is set.
    PosixCrashHandler();
    // `link_folder` ends with "/"; empty for no link.
    PosixCrashHandler(const std::string& link_folder, bool link_enabled);

    void install() override;

private:
    std::string m_link_folder;
    bool m_link_enabled;
};

} // namespace kq::application_pc
