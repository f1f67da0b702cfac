/*
 * Death tests for PosixCrashHandler. Each forked child moves into the fixture's scratch folder,
 * installs the handler and dies: by a signal, by overflowing its stack, or by an exception leaving
 * a noexcept function. The parent then checks the killing signal, the stderr text and the report
 * named crash_report_name in that folder. Other tests cover replacing a read-only or symlinked old
 * report, opening the link file through a fake xdg-open after a crash, and write_minidump failing
 * where a folder has the report's name.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include <boost/filesystem.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "kq/Exception.h"
#include "kq/application_pc/CrashReport.h"
#include "kq/application_pc/PosixCrashHandler.h"

using kq::application_pc::PosixCrashHandler;

namespace {

// What a dying process does first: it works in the test's folder, with no
// link unless one is asked for.
void start_process(const kq::test::ScratchFolder& folder, bool link)
{
    // Exit code 3 marks a child that could not enter the folder, so the death test fails on its
    // status instead of on a missing report.
    if (chdir(folder.path().c_str()) != 0) {
        std::_Exit(3);
    }
    // KQ_NO_LINK is cleared only when a link is wanted, and the scratch folder goes first on PATH
    // so that a planted fake xdg-open is found.
    if (link) {
        unsetenv("KQ_NO_LINK");
        const std::string path = folder.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
        setenv("PATH", path.c_str(), 1);
    }
    PosixCrashHandler(folder.path() + "/", link).install();
}

// At 1 << 30 frames of at least 1 KiB each, the stack runs out long before the limit is reached;
// volatile makes every level read the limit again.
volatile int g_depth_limit = 1 << 30;

[[gnu::noinline]] int overflow_stack(int depth)
{
    // A volatile array keeps 1024 bytes in each frame.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth >= g_depth_limit) {
        return frame[0];
    }
    // Adding frame[0] after the call keeps it from being a tail call, so each level takes a new
    // frame.
    return overflow_stack(depth + 1) + frame[0];
}

// A real fault, not one the undefined-behaviour checks would stop first.
__attribute__((no_sanitize("undefined"))) void write_through_null()
{
    // The pointer and the int it points to are both volatile, so the store through null stays in.
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

[[gnu::noinline]] void fail_loading()
{
    // {0} and {1} are filled with a.wqs and 7, giving "archive a.wqs cannot be read (7)", the text
    // the checks below expect.
    throw kq::Exception(kq::ExceptionMessage("archive {0} cannot be read ({1})", kq::ExceptionArgument::text("a.wqs"),
                                             kq::ExceptionArgument::number(7)));
}

[[gnu::noinline]] void fail_in_library()
{
    throw std::runtime_error("out of luck");
}

// Nothing catches on the way out: the exception ends in std::terminate, as
// one escaping the program's entry does (a death test would catch it).
void throw_engine_exception() noexcept
{
    fail_loading();
}

void throw_standard_exception() noexcept
{
    fail_in_library();
}

// A missing report reads as empty, so the find checks fail instead of throwing.
std::string report(const kq::test::ScratchFolder& folder)
{
    return kq::test::read_file(folder.file(kq::application_pc::crash_report_name));
}

// Death tests fork (the default style), so the dying child works in the
// folder of the test that checks what it left.
class CrashHandler : public testing::Test
{
protected:
    // Each test gets a fresh folder, while the children of one test share it and each overwrites
    // the one report.
    kq::test::ScratchFolder m_folder;
};

} // namespace

TEST_F(CrashHandler, FatalSignalsWriteAReportAndEndTheProcess)
{
    // Standard error is told too.
    EXPECT_EXIT((start_process(m_folder, false), write_through_null()), testing::KilledBySignal(SIGSEGV),
                "Tova Merel: Quorin Vault crashed: signal SIGSEGV \\(invalid memory access\\)\n");
    // rfind from 0 checks that the report begins with its heading and reason.
    std::string text = report(m_folder);
    EXPECT_EQ(text.rfind("Tova Merel: Quorin Vault crash report\nreason: signal SIGSEGV", 0), 0u) << text;
    // One line per frame: module, symbol when exported, address.
    const std::size_t frames = text.find("backtrace:\n");
    ASSERT_NE(frames, std::string::npos);
    // The test binary's name followed by "(" shows a frame of this program, and ")[0x" shows its
    // address.
    EXPECT_NE(text.find("test_application_pc(", frames), std::string::npos) << text;
    EXPECT_NE(text.find(")[0x", frames), std::string::npos) << text;

    struct Case
    {
        int signal_number;
        const char* name;
    };
    // Raised by the process itself, each signal still passes through the handler, and the process
    // dies by that same signal.
    for (const Case& c : {Case{SIGBUS, "SIGBUS"}, Case{SIGILL, "SIGILL"}, Case{SIGFPE, "SIGFPE"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT((start_process(m_folder, false), std::raise(c.signal_number)),
                    testing::KilledBySignal(c.signal_number), "");
        EXPECT_NE(report(m_folder).find(std::string("reason: signal ") + c.name), std::string::npos);
    }
    // abort ends in SIGABRT, which must be reported like the other signals.
    EXPECT_EXIT((start_process(m_folder, false), std::abort()), testing::KilledBySignal(SIGABRT), "");
    EXPECT_NE(report(m_folder).find("reason: signal SIGABRT"), std::string::npos);
}

TEST_F(CrashHandler, StackOverflowIsReportedFromTheAlternateStack)
{
    // Even with the main stack spent, the process dies by SIGSEGV with a report written.
    EXPECT_EXIT((start_process(m_folder, false), overflow_stack(0)), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_NE(report(m_folder).find("reason: signal SIGSEGV"), std::string::npos);
}

TEST_F(CrashHandler, ReplacesAReadOnlyOldReportAndFollowsNoLink)
{
    const std::string name = m_folder.file(kq::application_pc::crash_report_name);
    kq::test::write_file(name, "old report");
    // Mode 0444 keeps the old report from being opened for writing. After the crash the 0200 bit
    // shows that a new file took its place.
    chmod(name.c_str(), 0444);
    EXPECT_EXIT((start_process(m_folder, false), std::raise(SIGSEGV)), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_NE(report(m_folder).find("reason: signal SIGSEGV"), std::string::npos);
    struct stat info{};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & 0200, 0u) << "the old file was written over instead of replaced";

    boost::filesystem::remove(name);
    kq::test::write_file(m_folder.file("victim"), "keep");
    // The report's name is now a symbolic link. The linked file must keep its text, and the name
    // must end up as a regular file holding the report.
    ASSERT_EQ(symlink(m_folder.file("victim").c_str(), name.c_str()), 0);
    EXPECT_EXIT((start_process(m_folder, false), std::raise(SIGSEGV)), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(kq::test::read_file(m_folder.file("victim")), "keep");
    ASSERT_EQ(lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_NE(report(m_folder).find("reason: signal SIGSEGV"), std::string::npos);
}

TEST_F(CrashHandler, ExceptionEscapingTheMainThreadIsReportedWithWhatWasThrown)
{
    // The exception's type and formatted message reach stderr and the report.
    EXPECT_EXIT((start_process(m_folder, false), throw_engine_exception()), testing::KilledBySignal(SIGABRT),
                "crashed: unhandled exception kq::Exception: archive a.wqs cannot be read \\(7\\)\n");
    std::string text = report(m_folder);
    EXPECT_NE(text.find("reason: unhandled exception kq::Exception: archive a.wqs cannot be read (7)\n"),
              std::string::npos)
        << text;
    // The abort that follows std::terminate must not add a second, signal-based reason.
    EXPECT_EQ(text.find("SIGABRT"), std::string::npos) << "reported twice";

    EXPECT_EXIT((start_process(m_folder, false), throw_standard_exception()), testing::KilledBySignal(SIGABRT), "");
    text = report(m_folder);
    EXPECT_NE(text.find("reason: unhandled exception std::runtime_error: out of luck\n"), std::string::npos) << text;
}

TEST_F(CrashHandler, ExceptionEscapingAWorkerThreadEndsTheProcessWithoutAReport)
{
    // An exception escaping a std::thread also ends the process by SIGABRT, yet no report file may
    // appear.
    EXPECT_EXIT(
        {
            start_process(m_folder, false);
            std::thread([] { throw std::runtime_error("loading job failed"); }).join();
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_FALSE(boost::filesystem::exists(m_folder.file(kq::application_pc::crash_report_name)));
}

TEST_F(CrashHandler, OpensTheLinkFileAfterACrash)
{
    // The fake xdg-open sits in the scratch folder, which start_process with true puts first on
    // PATH.
    kq::test::plant_fake_opener(m_folder.path());
    kq::test::write_file(m_folder.file("rd.url"), "[InternetShortcut]\nURL=https://example.org/after-crash\n");
    EXPECT_EXIT((start_process(m_folder, true), write_through_null()), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(kq::test::wait_for_file(m_folder.file("opened")), "https://example.org/after-crash\n");

    // Removed so that the second wait sees only what the exception case opened.
    boost::filesystem::remove(m_folder.file("opened"));
    EXPECT_EXIT((start_process(m_folder, true), throw_standard_exception()), testing::KilledBySignal(SIGABRT), "");
    EXPECT_EQ(kq::test::wait_for_file(m_folder.file("opened")), "https://example.org/after-crash\n");
}

TEST(CrashReport, CannotBeWrittenWhereAFolderHasItsName)
{
    kq::test::ScratchFolder folder;
    // write_minidump writes into the working folder, so the test moves there and moves back at the
    // end.
    const std::string saved = boost::filesystem::current_path().string();
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    // A non-empty folder with the report's name makes writing fail; once it is removed, writing
    // works.
    boost::filesystem::create_directories(folder.file(kq::application_pc::crash_report_name) + "/inside");
    EXPECT_FALSE(kq::application_pc::write_minidump("test"));
    boost::filesystem::remove_all(folder.file(kq::application_pc::crash_report_name));
    EXPECT_TRUE(kq::application_pc::write_minidump("test"));
    EXPECT_EQ(report(folder).rfind("Tova Merel: Quorin Vault crash report\nreason: test\nbacktrace:\n", 0), 0u);
    ASSERT_EQ(chdir(saved.c_str()), 0);
}
