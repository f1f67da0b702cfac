#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kq/application/BaseApplication.h"
#include "kq/application/BaseCrashHandler.h"
#include "kq/application/BaseDisplay.h"
#include "kq/application/BaseInstanceLock.h"
#include "kq/application/BaseMessageBox.h"
#include "kq/system_tools/BaseClock.h"

namespace kq::application {

// What the process entry works with: the platform's services and the steps
// that the file-system and application layers supply.
struct StartupServices
{
    using ApplicationFactory =
        std::function<std::unique_ptr<BaseApplication>(const std::wstring& title, int width, int height)>;

    BaseCrashHandler& crash_handler;
    BaseInstanceLock& instance_lock;
    BaseMessageBox& message_box;
    BaseDisplay& display;
    system_tools::BaseClock& clock;
    // Registers the disk file system under the scheme "file".
    std::function<void()> register_file_system;
    ApplicationFactory create_application;
    // Called once the application has started, before its first frame.
    std::function<void()> started;
};

} // namespace kq::application
