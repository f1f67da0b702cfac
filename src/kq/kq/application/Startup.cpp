/*
 * Drives the process from start to exit through the services it is handed. It installs the crash
 * handler and takes the instance guard, which an RAII release keeps until return. It then seeds
 * the random generator, registers the file system, picks the window size from the screen height,
 * and creates, initialises, steps and destroys the application.
 */
#include "kq/application/Startup.h"

#include <cstdint>
#include <memory>

#include "kq/CRandom.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/PCFileSystem.h"

namespace kq::application {

namespace {

const wchar_t* const disk_scheme = L"file";
const wchar_t* const application_title = L"Tova Merel: Quorin Vault";
const char* const already_running_text = "Application already running";
const char* const already_running_caption = "Exception";
const char* const error_caption = "Error!";
constexpr int screen_height_threshold = 768;

// Held from the moment the guard is taken until every way out of the run.
class InstanceLockRelease
{
public:
    explicit InstanceLockRelease(BaseInstanceLock& lock)
        : m_lock(lock)
    {
    }
    // Declared before the application pointer, it is destroyed after it, so the guard is let go
    // only once the application's shutdown has run.
    ~InstanceLockRelease() { m_lock.release(); }
    InstanceLockRelease(const InstanceLockRelease&) = delete;
    InstanceLockRelease& operator=(const InstanceLockRelease&) = delete;

private:
    BaseInstanceLock& m_lock;
};

} // namespace

int run_application(const StartupServices& services)
{
    // First, so that a failure anywhere below reaches the handler.
    services.crash_handler.install();

    switch (services.instance_lock.acquire()) {
    case BaseInstanceLock::Status::acquired:
        break;
    case BaseInstanceLock::Status::held_elsewhere:
        services.message_box.show(already_running_caption, already_running_text);
        return 0;
    case BaseInstanceLock::Status::failed:
        // No InstanceLockRelease exists yet, so neither early return calls release.
        services.message_box.show(error_caption, services.instance_lock.error());
        return 1;
    }
    const InstanceLockRelease release_instance_mutex(services.instance_lock);

    // The tick count: milliseconds of the monotonic clock.
    csrand(static_cast<uint32_t>(services.clock.now_microseconds() / 1000));

    services.register_file_system();

    // A height of 0, given when the screen cannot be asked, counts as small and yields 800 x 600;
    // 768 or more yields 1024 x 768.
    const bool small_screen = services.display.screen_height() < screen_height_threshold;
    const int width = small_screen ? 800 : 1024;
    const int height = small_screen ? 600 : 768;

    std::unique_ptr<BaseApplication> application = services.create_application(application_title, width, height);
    if (!application->init()) {
        // Destroying it runs its shutdown even though init failed.
        application.reset();
        return 1;
    }
    // An empty started function is skipped.
    if (services.started) {
        services.started();
    }
    while (application->is_running()) {
        application->step();
    }
    application.reset();
    return 0;
}

void register_disk_file_system()
{
    file_system::FileSystemManager::instance().register_file_system(
        disk_scheme, std::make_shared<file_system_pc::PCFileSystem>());
}

} // namespace kq::application
