/*
 * Sets up the PC platform pieces and hands them to run_application, whose result becomes the
 * process exit code. These pieces are a crash handler, a single-instance lock, a message box, a
 * display, the system clock, disk file system registration, a window factory and a hook that
 * releases termination deferral. Every local lives until main returns, so the lambdas' captures
 * stay valid for the whole run.
 */
#include <memory>
#include <string>

#include "ho_game_application/WindowApplication.h"
#include "kq/application/Startup.h"
#include "kq/application_pc/FileInstanceLock.h"
#include "kq/application_pc/PosixCrashHandler.h"
#include "kq/application_pc/SdlDisplay.h"
#include "kq/application_pc/SdlMessageBox.h"
#include "kq/application_pc/TerminationDeferral.h"
#include "kq/system_tools/BaseClock.h"
#include "kq/system_tools/Locale.h"

int main()
{
    // Before any thread exists, so all of them inherit it.
    kq::application_pc::TerminationDeferral termination;
    kq::system_tools::set_up_locale();

    kq::application_pc::PosixCrashHandler crash_handler;
    kq::application_pc::FileInstanceLock instance_lock;
    kq::application_pc::SdlMessageBox message_box;
    kq::application_pc::SdlDisplay display;

    const kq::application::StartupServices services{
        crash_handler,
        instance_lock,
        message_box,
        display,
        kq::system_tools::system_clock(),
        kq::application::register_disk_file_system,
        [&message_box](const std::wstring& title, int width, int height) {
            // The window application shares the same message box object, captured by reference,
            // rather than a new one.
            return std::make_unique<kq::ho_game_application::WindowApplication>(title, width, height, message_box);
        },
        [&termination] { termination.release(); },
    };
    return kq::application::run_application(services);
}
