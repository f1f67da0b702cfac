// The real program, started headless as a user would start it: each run with
// its own per-user folder, runtime folder and working folder, so these tests
// can run beside others.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/kq/application_pc/PlatformTestSupport.h"
#include "kq/system_tools/Utf8.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Only a guard against a hang: a start-up on a machine busy with other tests
// can take seconds.
constexpr std::chrono::milliseconds ending_bound = 20000ms;

const char* const program_variables[] = {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
                                         "KQ_NO_LINK", "HOME"};

std::string built_folder()
{
    return kq::system_tools::to_utf8(kq::file_system_pc::executable_folder());
}

// The program copied into a folder of its own with a copy of its data, which
// a test may damage. The libraries it loads are the built ones.
class ProgramCopy
{
public:
    explicit ProgramCopy(const kq::test::ScratchFolder& folder)
        : m_folder(boost::filesystem::weakly_canonical(folder.file("program")).string() + "/")
    {
        namespace fs = boost::filesystem;
        fs::create_directories(m_folder);
        fs::copy_file(built_folder() + "tova_merel", m_folder + "tova_merel");
        fs::create_symlink(built_folder() + "libkq_soft.so", m_folder + "libkq_soft.so");
        fs::copy(built_folder() + "data", m_folder + "data", fs::copy_options::recursive);
        // The default options, so a copy starts windowed as the built program does.
        for (const char* options : {"config.dat", "game.dat", "developer.dat"}) {
            fs::copy_file(built_folder() + options, m_folder + options);
        }
    }

    std::string program() const { return m_folder + "tova_merel"; }
    std::string file(const std::string& name) const { return m_folder + name; }

private:
    std::string m_folder;
};

// A started program: its own folders, its stderr in a file.
class RunningProgram
{
public:
    explicit RunningProgram(const kq::test::ScratchFolder& folder, const std::string& data_home = std::string(),
                            const std::string& program = built_folder() + "tova_merel")
        : m_folder(folder.path())
    {
        const std::string home = data_home.empty() ? m_folder + "/data" : data_home;
        const std::string runtime = m_folder + "/runtime";
        const std::string work = m_folder + "/work";
        boost::filesystem::create_directories(runtime);
        boost::filesystem::create_directories(work);

        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            bool ours = false;
            for (const char* name : program_variables) {
                const std::size_t length = std::strlen(name);
                ours = ours || (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=');
            }
            if (!ours) {
                variables.emplace_back(*entry);
            }
        }
        variables.push_back("XDG_DATA_HOME=" + home);
        variables.push_back("XDG_RUNTIME_DIR=" + runtime);
        variables.push_back("HOME=" + m_folder);
        variables.push_back("SDL_VIDEODRIVER=dummy");
        variables.push_back("SDL_AUDIODRIVER=dummy");
        variables.push_back("KQ_NO_LINK=1");
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        const std::string errors = m_folder + "/stderr-" + std::to_string(++s_runs);
        m_errors = errors;
        char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};

        m_pid = fork();
        if (m_pid == 0) {
            const int error_file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (error_file < 0 || dup2(error_file, STDERR_FILENO) < 0 || chdir(work.c_str()) != 0) {
                _exit(126);
            }
            execve(program.c_str(), arguments, environment.data());
            _exit(127);
        }
    }

    ~RunningProgram()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void send(int signal_number) { kill(m_pid, signal_number); }

    // The exit code, or -1 when the program has not ended within the bound
    // or was ended by a signal.
    int wait_for_exit(std::chrono::milliseconds bound)
    {
        const Ending ending = wait_for_end(bound);
        if (ending.signal_number != -1) {
            ADD_FAILURE() << "ended by signal " << ending.signal_number;
        }
        return ending.exit_code;
    }

    // The signal that ended the program, or -1 when it has not ended within
    // the bound or exited.
    int wait_for_signal(std::chrono::milliseconds bound)
    {
        const Ending ending = wait_for_end(bound);
        if (ending.exit_code != -1) {
            ADD_FAILURE() << "exited with code " << ending.exit_code;
        }
        return ending.signal_number;
    }

    std::string errors() const { return kq::test::read_file(m_errors); }
    // The files mapped into the running program: its executable and libraries.
    std::string mapped_files() const { return kq::test::read_file("/proc/" + std::to_string(m_pid) + "/maps"); }
    std::string user_folder() const { return m_folder + "/data/Olvarex/TovaMerel_QuorinVault_RD_1_0_0"; }
    std::string work_folder() const { return m_folder + "/work"; }

    // The per-user folder is made once the instance guard is held.
    // The instance lock is taken early in start-up, before the window.
    bool wait_until_locked()
    {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (boost::filesystem::exists(m_folder + "/runtime/tova_merel.lock")) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    bool wait_until_initialising()
    {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (boost::filesystem::is_directory(user_folder())) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

private:
    struct Ending
    {
        int exit_code = -1;
        int signal_number = -1;
    };

    Ending wait_for_end(std::chrono::milliseconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                Ending ending;
                if (WIFSIGNALED(status)) {
                    ending.signal_number = WTERMSIG(status);
                } else {
                    ending.exit_code = WEXITSTATUS(status);
                }
                return ending;
            }
            std::this_thread::sleep_for(10ms);
        }
        return Ending();
    }

    static inline int s_runs = 0;
    std::string m_folder;
    std::string m_errors;
    pid_t m_pid = -1;
    bool m_ended = false;
};

} // namespace

TEST(TovaMerel, RunsHeadlessAndEndsCleanlyOnATerminationSignal)
{
    const struct
    {
        const char* name;
        int signal_number;
        std::chrono::milliseconds run_time;
    } cases[] = {
        // About 260 frames at the frame limiter's pace.
        {"SIGTERM", SIGTERM, 4000ms},
        {"SIGINT", SIGINT, 1000ms},
        // While it starts, before the window can take the request: held
        // back until then, it still ends the game cleanly.
        {"SIGTERM at once", SIGTERM, 0ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kq::test::ScratchFolder folder;
        RunningProgram program(folder);
        ASSERT_TRUE(program.wait_until_initialising()) << program.errors();
        std::this_thread::sleep_for(c.run_time);
        program.send(c.signal_number);
        EXPECT_EQ(program.wait_for_exit(ending_bound), 0) << program.errors();
        EXPECT_EQ(program.errors(), "");
        EXPECT_FALSE(boost::filesystem::exists(program.work_folder() + "/minidump.dmp"));
    }
}

// The engine exists once in the running game: the program holds it, and the
// device library it loads takes it from the program, not from the engine's
// own library beside it.
TEST(TovaMerel, HoldsTheEngineOnceWithItsDeviceLoaded)
{
    const kq::test::ScratchFolder folder;
    RunningProgram program(folder);
    ASSERT_TRUE(program.wait_until_initialising()) << program.errors();
    std::string mapped;
    for (int attempt = 0; attempt < 2000 && mapped.find("/libkq_soft.so") == std::string::npos; ++attempt) {
        std::this_thread::sleep_for(10ms);
        mapped = program.mapped_files();
    }
    EXPECT_NE(mapped.find("/libkq_soft.so"), std::string::npos) << program.errors();
    EXPECT_EQ(mapped.find("/libkq_core.so"), std::string::npos);
    program.send(SIGTERM);
    EXPECT_EQ(program.wait_for_exit(ending_bound), 0) << program.errors();
}

// Every SDL object goes before SDL does, whichever cursors the player chose:
// the end is clean, with no crash report.
TEST(TovaMerel, EndsCleanlyWithEitherCursorMode)
{
    for (const char* custom : {"false", "true"}) {
        SCOPED_TRACE(std::string("system.custom_cursors=") + custom);
        const kq::test::ScratchFolder folder;
        const std::string user_folder = folder.path() + "/data/Olvarex/TovaMerel_QuorinVault_RD_1_0_0";
        boost::filesystem::create_directories(user_folder);
        kq::test::write_file(user_folder + "/config.dat",
                             std::string("graphics.fullscreen=false\nsystem.custom_cursors=") + custom + "\n");
        const std::time_t default_time = boost::filesystem::last_write_time(built_folder() + "config.dat");
        boost::filesystem::last_write_time(user_folder + "/config.dat", default_time + 60);

        RunningProgram program(folder);
        ASSERT_TRUE(program.wait_until_locked()) << program.errors();
        std::this_thread::sleep_for(2000ms);
        program.send(SIGTERM);
        EXPECT_EQ(program.wait_for_exit(ending_bound), 0) << program.errors();
        EXPECT_EQ(program.errors(), "");
        EXPECT_FALSE(boost::filesystem::exists(program.work_folder() + "/minidump.dmp"));
        EXPECT_NE(kq::test::read_file(user_folder + "/config.dat").find(std::string("custom_cursors=") + custom),
                  std::string::npos);
    }
}

// The player's options are read from the per-user folder and written back
// there at the end, the ones the program does not know kept as they were.
TEST(TovaMerel, ItKeepsItsOptionsInThePerUserFolder)
{
    const kq::test::ScratchFolder folder;
    const std::string user_folder = folder.path() + "/data/Olvarex/TovaMerel_QuorinVault_RD_1_0_0";
    boost::filesystem::create_directories(user_folder);
    kq::test::write_file(user_folder + "/config.dat",
                         "graphics.fullscreen=false\nplayer.note=kept\nsound.music_volume=0.5\n");
    const std::time_t default_time = boost::filesystem::last_write_time(built_folder() + "config.dat");
    boost::filesystem::last_write_time(user_folder + "/config.dat", default_time + 60);

    RunningProgram program(folder);
    // The per-user folder exists already: wait for the lock, then for the window.
    ASSERT_TRUE(program.wait_until_locked()) << program.errors();
    std::this_thread::sleep_for(3000ms);
    program.send(SIGTERM);
    EXPECT_EQ(program.wait_for_exit(ending_bound), 0) << program.errors();
    EXPECT_EQ(kq::test::read_file(user_folder + "/config.dat"),
              "game.need_splash=true\ngraphics.fullscreen=false\nlocale.dictionary=resources.dictionary\n"
              "player.note=kept\nsound.music_volume=0.5\nsound.sfx_volume=1\nsystem.custom_cursors=true\n");
    EXPECT_FALSE(boost::filesystem::exists(user_folder + "/temp_options_file"));
}

TEST(TovaMerel, ASecondStartSaysTheGameIsAlreadyRunning)
{
    const kq::test::ScratchFolder folder;
    RunningProgram first(folder);
    ASSERT_TRUE(first.wait_until_initialising()) << first.errors();

    RunningProgram second(folder);
    EXPECT_EQ(second.wait_for_exit(ending_bound), 0) << second.errors();
    EXPECT_EQ(second.errors(), "Exception: Application already running\n");

    first.send(SIGTERM);
    EXPECT_EQ(first.wait_for_exit(ending_bound), 0) << first.errors();
}

TEST(TovaMerel, WithoutAPlaceForTheSavesItDoesNotStart)
{
    const kq::test::ScratchFolder folder;
    const std::string blocked = folder.file("blocked");
    kq::test::write_file(blocked, "a file where the per-user folder would go");
    RunningProgram program(folder, blocked);
    EXPECT_EQ(program.wait_for_exit(ending_bound), 1);
    EXPECT_EQ(program.errors().rfind("Error!: ", 0), 0u) << program.errors();
}

// The mount's failure still ends the game as a crash, and both the report and
// standard error say which archive is broken and how.
TEST(TovaMerel, ABrokenDataArchiveEndsItAsACrashThatSaysWhatIsWrong)
{
    const kq::test::ScratchFolder folder;
    const ProgramCopy copy(folder);
    boost::filesystem::remove(copy.file("data/main.wqs.cache"));
    kq::test::write_file(copy.file("data/main.wqs"), "not an archive");
    RunningProgram program(folder, std::string(), copy.program());
    EXPECT_EQ(program.wait_for_signal(ending_bound), SIGABRT) << program.errors();

    const std::string what = "exception in archive " + copy.file("data/main.wqs") + ": Zip: Signature not supported!";
    EXPECT_NE(program.errors().find("crashed: unhandled exception kq::Exception: "), std::string::npos)
        << program.errors();
    EXPECT_NE(program.errors().find(what), std::string::npos) << program.errors();
    const std::string report = kq::test::read_file(program.work_folder() + "/minidump.dmp");
    EXPECT_NE(report.find(what), std::string::npos) << report;
}
