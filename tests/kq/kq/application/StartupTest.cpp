/*
 * Runs run_application on a StartupServices bundle of fakes, each of which appends a line to one
 * shared log, and compares the whole log with the expected order of startup, frame loop and
 * shutdown. The cases cover the window size chosen from the screen height and a run with no
 * frames. Others cover seeding the random generator from the clock, a lock held elsewhere, a lock
 * error and a failed init. The last case registers the real disk file system under "file".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kq/CRandom.h"
#include "kq/application/Startup.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/system_tools/Utf8.h"

using kq::application::BaseInstanceLock;

namespace {

using Log = std::vector<std::string>;

class FakeCrashHandler : public kq::application::BaseCrashHandler
{
public:
    explicit FakeCrashHandler(Log& log)
        : m_log(log)
    {
    }
    void install() override { m_log.push_back("install crash handler"); }

private:
    Log& m_log;
};

// Returns a preset status and error text; the lock-error case shows that run_application puts this
// text in the message box unchanged.
class FakeInstanceLock : public BaseInstanceLock
{
public:
    FakeInstanceLock(Log& log, Status status, std::string error)
        : m_log(log)
        , m_status(status)
        , m_error(std::move(error))
    {
    }
    Status acquire() override
    {
        m_log.push_back("acquire instance lock");
        return m_status;
    }
    std::string error() const override { return m_error; }
    void release() override { m_log.push_back("release instance lock"); }

private:
    Log& m_log;
    Status m_status;
    std::string m_error;
};

class FakeMessageBox : public kq::application::BaseMessageBox
{
public:
    explicit FakeMessageBox(Log& log)
        : m_log(log)
    {
    }
    void show(const std::string& caption, const std::string& text) override
    {
        m_log.push_back("message box [" + caption + "] " + text);
    }

private:
    Log& m_log;
};

class FakeDisplay : public kq::application::BaseDisplay
{
public:
    FakeDisplay(Log& log, int height)
        : m_log(log)
        , m_height(height)
    {
    }
    int screen_height() override
    {
        m_log.push_back("screen height");
        return m_height;
    }

private:
    Log& m_log;
    int m_height;
};

// Always reports 123456789 microseconds and logs each read, so the log shows that the clock is
// read exactly once, after the lock is taken.
class FakeClock : public kq::system_tools::BaseClock
{
public:
    explicit FakeClock(Log& log)
        : m_log(log)
    {
    }
    int64_t now_microseconds() override
    {
        m_log.push_back("read clock");
        return 123456789;
    }
    void sleep_microseconds(int64_t) override {}

private:
    Log& m_log;
};

// Runs a given number of frames; like the real application, its destructor
// runs the shutdown.
class FakeApplication : public kq::application::BaseApplication
{
public:
    FakeApplication(Log& log, bool init_result, int frames)
        : m_log(log)
        , m_init_result(init_result)
        , m_frames(frames)
    {
    }
    // Each expected log holds a single "shutdown", so it comes only from this destructor, when
    // run_application destroys the application, including after a failed init.
    ~FakeApplication() override { shutdown(); }
    bool init() override
    {
        m_log.push_back("init");
        return m_init_result;
    }
    void shutdown() override { m_log.push_back("shutdown"); }
    void step() override
    {
        m_log.push_back("step");
        --m_frames;
    }
    // True while frames remain, so two frames give three checks and two steps, and zero frames
    // give one check and no step.
    bool is_running() override
    {
        m_log.push_back("is running");
        return m_frames > 0;
    }

private:
    Log& m_log;
    bool m_init_result;
    int m_frames;
};

// Defaults to a run that succeeds: lock acquired, 1080 lines, init succeeds, two frames. Each test
// changes only the field it needs.
struct Start
{
    BaseInstanceLock::Status lock_status = BaseInstanceLock::Status::acquired;
    std::string lock_error;
    int screen_height = 1080;
    bool init_result = true;
    int frames = 2;
};

// Builds the fakes on the stack, all writing to log, and returns run_application's exit code; the
// fakes live only for this call.
int run(const Start& start, Log& log)
{
    FakeCrashHandler crash_handler(log);
    FakeInstanceLock lock(log, start.lock_status, start.lock_error);
    FakeMessageBox message_box(log);
    FakeDisplay display(log, start.screen_height);
    FakeClock clock(log);
    // Aggregate initialisation, so the order must follow StartupServices' members: the five
    // services, then the file-system registration, the application factory and the started notice.
    const kq::application::StartupServices services{
        crash_handler,
        lock,
        message_box,
        display,
        clock,
        [&log] { log.push_back("register file system \"file\""); },
        [&log, &start](const std::wstring& title, int width, int height) {
            // Logs the title converted from its wide string to UTF-8, together with the requested
            // window size.
            log.push_back("construct " + kq::system_tools::to_utf8(title) + " " + std::to_string(width) + "x" +
                          std::to_string(height));
            return std::make_unique<FakeApplication>(log, start.init_result, start.frames);
        },
        [&log] { log.push_back("started"); },
    };
    return kq::application::run_application(services);
}

// Setup lines, one "is running"/"step" pair per frame, then the final false check, the shutdown
// and the lock release.
Log expected_run(const std::string& construct, int frames)
{
    Log log{"install crash handler", "acquire instance lock", "read clock", "register file system \"file\"",
            "screen height", construct, "init", "started"};
    for (int frame = 0; frame < frames; ++frame) {
        log.push_back("is running");
        log.push_back("step");
    }
    log.insert(log.end(), {"is running", "shutdown", "release instance lock"});
    return log;
}

} // namespace

TEST(RunApplication, StartsInOrderAndSizesTheWindowFromTheScreenHeight)
{
    struct Case
    {
        int screen_height;
        const char* window;
    };
    // 768 is the threshold: 767 and below, 0 included, give 800x600; 768 and above give 1024x768.
    const Case cases[] = {
        {767, "800x600"}, {768, "1024x768"}, {0, "800x600"}, {600, "800x600"}, {1440, "1024x768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen_height);
        Start start;
        start.screen_height = c.screen_height;
        Log log;
        EXPECT_EQ(run(start, log), 0);
        EXPECT_EQ(log, expected_run(std::string("construct Tova Merel: Quorin Vault ") + c.window, 2));
    }
}

TEST(RunApplication, AsksWhetherToRunBeforeTheFirstFrame)
{
    Start start;
    start.frames = 0;
    Log log;
    EXPECT_EQ(run(start, log), 0);
    EXPECT_EQ(log, expected_run("construct Tova Merel: Quorin Vault 1024x768", 0));
}

TEST(RunApplication, SeedsTheRandomGeneratorWithTheTickCount)
{
    Log log;
    kq::csrand(1);
    run(Start{}, log);
    // This equals the first draw after csrand(123456), so the run seeded with 123456, which is
    // 123456789 / 1000 in integer division, and drew nothing after that.
    const int after_run = kq::crand();
    kq::csrand(123456);
    EXPECT_EQ(after_run, kq::crand());
}

// Exit code 0, and nothing after the message box: no clock, no application and no release logged.
TEST(RunApplication, SecondInstanceShowsTheBoxAndBuildsNothing)
{
    Start start;
    start.lock_status = BaseInstanceLock::Status::held_elsewhere;
    Log log;
    EXPECT_EQ(run(start, log), 0);
    EXPECT_EQ(log, (Log{"install crash handler", "acquire instance lock",
                        "message box [Exception] Application already running"}));
}

// Exits with 1 and shows the lock's error text unchanged under the caption "Error!", with no
// release logged.
TEST(RunApplication, InstanceGuardErrorIsReportedAsItIs)
{
    Start start;
    start.lock_status = BaseInstanceLock::Status::failed;
    start.lock_error = "The instance lock /run/user/1000/tova_merel.lock cannot be opened: Permission denied";
    Log log;
    EXPECT_EQ(run(start, log), 1);
    EXPECT_EQ(log, (Log{"install crash handler", "acquire instance lock",
                        "message box [Error!] The instance lock /run/user/1000/tova_merel.lock cannot be "
                        "opened: Permission denied"}));
}

// Init fails, so there is no "started" and no frame, yet the shutdown and the lock release still
// run before exit code 1.
TEST(RunApplication, FailedInitialisationShutsDownAndExitsWithOne)
{
    Start start;
    start.init_result = false;
    Log log;
    EXPECT_EQ(run(start, log), 1);
    EXPECT_EQ(log, (Log{"install crash handler", "acquire instance lock", "read clock",
                        "register file system \"file\"", "screen height",
                        "construct Tova Merel: Quorin Vault 1024x768", "init", "shutdown",
                        "release instance lock"}));
}

TEST(RunApplication, RealRegistrationPutsTheDiskUnderFile)
{
    // After the real registration, the file system for L"file" must be a PCFileSystem.
    kq::application::register_disk_file_system();
    const auto disk = kq::file_system::FileSystemManager::instance().file_system_for(L"file");
    EXPECT_NE(std::dynamic_pointer_cast<kq::file_system_pc::PCFileSystem>(disk), nullptr);
}
