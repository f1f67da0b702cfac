/*
 * Exercises PCFileSystem on a real temporary folder. It covers reading and writing streams,
 * copying, replacing, removing, file info and times, masked listing, and checks that no write
 * follows a link or hangs on a named pipe at its name. PipeGuard runs a watcher thread. If a call
 * is still blocked on a FIFO after a few seconds, the thread opens the pipe's other end to release
 * it and records that it did, and the tests expect stop() to report false. DiskOutput lists the
 * three ways of opening an output, so the link, pipe and replacement tests run each of them in
 * turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/archive/xml_oarchive.hpp>
#include <boost/filesystem.hpp>
#include <boost/serialization/string.hpp>

#include "kq/file_system/CommittableStream.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/file_system/UnicodeOFStream.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"

using kq::file_system::FileInfo;
using kq::file_system_pc::PCFileSystem;
using kq::test::TemporaryFolder;

namespace {

namespace fs = boost::filesystem;

class PCFileSystemTest : public ::testing::Test
{
protected:
    // Every test gets a fresh folder. path() ends with a separator, since the listing test relies
    // on path() + name equalling path(name).
    TemporaryFolder m_folder;
    PCFileSystem m_disk;
};

std::string read_all(std::istream& in)
{
    // Reads through the stream buffer to its end, so NUL, 0xff and CR bytes come back as they are.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string native(const std::wstring& path)
{
    // Converts a wide path to UTF-8 for boost::filesystem and POSIX calls.
    return kq::system_tools::to_utf8(path);
}

// Lets go of an open that waits on a named pipe: after a few seconds it
// opens the pipe's other end, and holds it until the guard goes (a writer
// let go must not write into a pipe that nobody reads). It counts only an
// open that was really held there, which a correct open never is, so a
// guard that let one go fails the test however slow the machine.
class PipeGuard
{
public:
    // Names the end that the call under watch is trying to open. For reader the guard opens a
    // writer, and for writer it opens a reader.
    enum class Held
    {
        reader,
        writer,
    };

    // m_thread is declared last, so the watcher starts only after every field it reads has been
    // set.
    PipeGuard(std::string pipe, Held held)
        : m_pipe(std::move(pipe))
        , m_held(held)
        , m_thread([this] { watch(); })
    {
    }

    ~PipeGuard()
    {
        // Stops and joins the watcher first, so the thread no longer touches m_other_end. Closing
        // the end it opened then ends the pipe for the call it released.
        stop();
        if (m_other_end >= 0) {
            ::close(m_other_end);
        }
    }

    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;

    // Ends the watch: whether an open was held on the pipe and let go.
    bool stop()
    {
        // The joinable check lets stop run twice: once from the test and again from the
        // destructor, which then just returns the recorded result.
        if (m_thread.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_done = true;
            }
            m_ended.notify_one();
            m_thread.join();
        }
        return m_let_go;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is true only when stop set m_done within three seconds, meaning nothing
        // had to be released. On timeout the lock is still held, so stop waits until the release
        // below finishes.
        if (m_ended.wait_for(lock, std::chrono::seconds(3), [this] { return m_done; })) {
            return;
        }
        // O_NONBLOCK keeps the guard itself from waiting: a non-blocking write open fails at once
        // unless a reader holds the pipe. O_NOFOLLOW keeps the guard from following a link at the
        // name.
        const int flags = (m_held == Held::reader ? O_WRONLY : O_RDONLY) | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
        m_other_end = ::open(m_pipe.c_str(), flags);
        struct stat status {};
        // A failed open, or an open that did not reach a FIFO, means no call was held there, so
        // m_let_go stays false.
        if (m_other_end < 0 || ::fstat(m_other_end, &status) != 0 || !S_ISFIFO(status.st_mode)) {
            return;
        }
        if (m_held == Held::reader) {
            // A writer opens without waiting only when a reader is there.
            m_let_go = true;
        } else {
            // A writer held in its open counts as one already: no end of file.
            char byte;
            // With no writer present the read returns 0 (end of file) at once. EAGAIN means a
            // writer has the pipe open but has sent nothing yet.
            const ssize_t read = ::read(m_other_end, &byte, 1);
            m_let_go = read > 0 || (read < 0 && errno == EAGAIN);
        }
    }

    std::string m_pipe;
    Held m_held;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    // Set by stop under m_mutex. m_let_go is written by the watcher and read only after the join.
    bool m_done = false;
    bool m_let_go = false;
    int m_other_end = -1;
    std::thread m_thread;
};

// The outputs that make a file of their own at a path, each writing "saved"
// when it opens; true when the bytes went out.
struct DiskOutput
{
    const char* what;
    std::function<bool(PCFileSystem& disk, const std::wstring& path)> save;
};

// The three output routes, in the order they are tried. open_new_output must hand back a
// CommittableStream: the reference cast throws std::bad_cast otherwise, and only commit reports
// whether the bytes reached the file.
const DiskOutput disk_outputs[] = {
    {"open_output",
     [](PCFileSystem& disk, const std::wstring& path) {
         const auto out = disk.open_output(path);
         // flush leaves a write failure in the stream state, which the bool conversion reports.
         return out && (*out << "saved").flush();
     }},
    {"open_wide_output",
     [](PCFileSystem& disk, const std::wstring& path) {
         const auto out = disk.open_wide_output(path);
         return out && (*out << L"saved").flush();
     }},
    {"open_new_output",
     [](PCFileSystem& disk, const std::wstring& path) {
         const auto out = disk.open_new_output(path);
         return out && (*out << "saved") && dynamic_cast<kq::file_system::CommittableStream&>(*out).commit();
     }},
};

} // namespace

TEST_F(PCFileSystemTest, OutputTruncatesAndInputReadsTheBytesBack)
{
    // Ten bytes are already there, so the empty read right after the open shows that open_output
    // truncates at once.
    m_folder.write(L"a.bin", "0123456789");
    {
        auto out = m_disk.open_output(m_folder.path(L"a.bin"));
        ASSERT_TRUE(out);
        // The bytes include NUL, 0xff and CRLF, so the round trip shows neither side stops at NUL
        // or converts line ends. The block closes the output before reading.
        EXPECT_EQ(m_folder.read(L"a.bin"), "");
        *out << std::string("x\0\xff\r\n", 5);
    }
    auto in = m_disk.open_input(m_folder.path(L"a.bin"));
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), std::string("x\0\xff\r\n", 5));
}

TEST_F(PCFileSystemTest, OpeningWhatIsNotAFileGivesNothing)
{
    // A missing file, a missing parent folder and the folder itself all give a null stream rather
    // than a throw.
    EXPECT_FALSE(m_disk.open_input(m_folder.path(L"missing")));
    EXPECT_FALSE(m_disk.open_wide_input(m_folder.path(L"missing")));
    EXPECT_FALSE(m_disk.open_output(m_folder.path(L"no/such/folder/x")));
    EXPECT_FALSE(m_disk.open_wide_output(m_folder.path(L"no/such/folder/x")));
    EXPECT_FALSE(m_disk.open_input(m_folder.path()));
    EXPECT_FALSE(m_disk.open_output(m_folder.path()));
}

// Reading takes regular files only (a link to one too): a named pipe does
// not hold the open, a device does not hand out bytes without end.
TEST_F(PCFileSystemTest, OnlyRegularFilesOpenForReadingAndNothingWaits)
{
    const std::string folder = kq::system_tools::to_utf8(m_folder.path());
    m_folder.write(L"save", "bytes");
    fs::create_symlink(folder + "/save", folder + "/link to save");
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
        fs::create_symlink(device, folder + "/link to " + fs::path(device).filename().string());
    }
    fs::create_symlink(folder, folder + "/link to folder");

    // If an open for reading blocks on the pipe, the guard opens a writer after three seconds to
    // free it.
    PipeGuard guard(folder + "/pipe", PipeGuard::Held::reader);
    const struct {
        const char* name;
        bool opens;
    } cases[] = {
        {"save", true},
        {"link to save", true},
        {"pipe", false},
        {"link to zero", false},
        {"link to urandom", false},
        {"link to null", false},
        {"link to folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = m_folder.path(kq::system_tools::from_utf8(c.name));
        const auto narrow = m_disk.open_input(path);
        const auto wide = m_disk.open_wide_input(path);
        EXPECT_EQ(narrow != nullptr, c.opens);
        EXPECT_EQ(wide != nullptr, c.opens);
        // The contents are compared only for a stream that opened, so a wrong open is not read.
        if (narrow && c.opens) {
            EXPECT_EQ(read_all(*narrow), "bytes");
        }
    }
    EXPECT_FALSE(guard.stop()) << "an open waited on the pipe";
}

TEST_F(PCFileSystemTest, WideStreamsAndNonAsciiPaths)
{
    // Non-ASCII name; the exists check shows the name on disk is its UTF-8 form.
    const std::wstring path = m_folder.path(L"\u00e9t\u00e9 \u4e2d.txt");
    {
        auto out = m_disk.open_wide_output(path);
        ASSERT_TRUE(out);
        *out << L"line " << 42;
    }
    EXPECT_TRUE(boost::filesystem::exists(kq::system_tools::to_utf8(path)));
    auto in = m_disk.open_wide_input(path);
    ASSERT_TRUE(in);
    std::wstring word;
    int number = 0;
    *in >> word >> number;
    EXPECT_EQ(word, L"line");
    EXPECT_EQ(number, 42);
}

TEST_F(PCFileSystemTest, CopyHonoursTheOverwriteFlag)
{
    m_folder.write(L"from", "new");
    EXPECT_TRUE(m_disk.copy_file(m_folder.path(L"from"), m_folder.path(L"to"), false));
    EXPECT_EQ(m_folder.read(L"to"), "new");

    m_folder.write(L"to", "old");
    // With overwrite false, an existing target makes the copy return false and stay untouched. A
    // missing source throws filesystem_error instead of returning false.
    EXPECT_FALSE(m_disk.copy_file(m_folder.path(L"from"), m_folder.path(L"to"), false));
    EXPECT_EQ(m_folder.read(L"to"), "old");
    EXPECT_TRUE(m_disk.copy_file(m_folder.path(L"from"), m_folder.path(L"to"), true));
    EXPECT_EQ(m_folder.read(L"to"), "new");

    EXPECT_THROW(m_disk.copy_file(m_folder.path(L"missing"), m_folder.path(L"x"), true),
                 boost::filesystem::filesystem_error);
}

TEST_F(PCFileSystemTest, FoldersAndFilesAreNotConfused)
{
    m_folder.write(L"file", "x");
    EXPECT_TRUE(m_disk.create_directory(m_folder.path(L"dir")));
    // Creating an existing folder returns false, but a missing parent throws. Each remove call
    // refuses the other kind of entry by returning false.
    EXPECT_FALSE(m_disk.create_directory(m_folder.path(L"dir")));
    EXPECT_THROW(m_disk.create_directory(m_folder.path(L"no/parent")), boost::filesystem::filesystem_error);

    EXPECT_FALSE(m_disk.remove_file(m_folder.path(L"dir")));
    EXPECT_FALSE(m_disk.remove_directory(m_folder.path(L"file")));
    EXPECT_TRUE(m_disk.exists(m_folder.path(L"dir")));
    EXPECT_TRUE(m_disk.exists(m_folder.path(L"file")));

    m_folder.write(L"dir/inside", "y");
    // A folder that still holds a file throws rather than returning false.
    EXPECT_THROW(m_disk.remove_directory(m_folder.path(L"dir")), boost::filesystem::filesystem_error);
    EXPECT_TRUE(m_disk.remove_file(m_folder.path(L"dir/inside")));
    EXPECT_TRUE(m_disk.remove_directory(m_folder.path(L"dir")));
    EXPECT_TRUE(m_disk.remove_file(m_folder.path(L"file")));
    EXPECT_FALSE(m_disk.exists(m_folder.path(L"file")));
    EXPECT_FALSE(m_disk.remove_file(m_folder.path(L"file")));
    // string_for gives an empty string for a folder path.
    EXPECT_EQ(m_disk.string_for(m_folder.path()), "");
}

TEST_F(PCFileSystemTest, FileInfoAndLastWriteTime)
{
    m_folder.write(L"f", "12345");
    const std::time_t when = 1262401445; // 2010-01-02 03:04:05 UTC
    // Sets a known write time through boost, then compares the broken-down fields with
    // localtime_r, adding 1900 to the year and 1 to the month.
    boost::filesystem::last_write_time(kq::system_tools::to_utf8(m_folder.path(L"f")), when);

    FileInfo info;
    ASSERT_TRUE(m_disk.file_info(m_folder.path(L"f"), info));
    EXPECT_EQ(info.m_size, 5u);
    EXPECT_EQ(info.m_path, m_folder.path(L"f"));
    std::tm local {};
    localtime_r(&when, &local);
    EXPECT_EQ(info.m_last_write_time.m_year, local.tm_year + 1900);
    EXPECT_EQ(info.m_last_write_time.m_month, local.tm_mon + 1);
    EXPECT_EQ(info.m_last_write_time.m_day, local.tm_mday);
    EXPECT_EQ(info.m_last_write_time.m_hour, local.tm_hour);
    EXPECT_EQ(info.m_last_write_time.m_minute, local.tm_min);
    EXPECT_EQ(info.m_last_write_time.m_second, local.tm_sec);

    int64_t time = 0;
    EXPECT_TRUE(m_disk.last_write_time(m_folder.path(L"f"), time));
    EXPECT_EQ(time, when);
    time = 99;
    EXPECT_FALSE(m_disk.last_write_time(m_folder.path(L"missing"), time));
    // A failed lookup returns false and leaves the output argument as it was (99).
    EXPECT_EQ(time, 99);
    FileInfo missing;
    EXPECT_FALSE(m_disk.file_info(m_folder.path(L"missing"), missing));
}

TEST_F(PCFileSystemTest, FileInfoReportsTheLow32BitsOfTheSize)
{
    m_folder.write(L"big", "");
    // 5 << 30 is 0x140000000 bytes. Its low 32 bits are 0x40000000, which is 1 << 30.
    boost::filesystem::resize_file(kq::system_tools::to_utf8(m_folder.path(L"big")), 5ull << 30);
    FileInfo info;
    ASSERT_TRUE(m_disk.file_info(m_folder.path(L"big"), info));
    EXPECT_EQ(info.m_size, 1u << 30);
}

TEST_F(PCFileSystemTest, ListingMasksMatchWholeCaseSensitiveNames)
{
    // Traced from the cases: "*" matches a run of ASCII letters, digits and underscores, "."
    // matches any one character, and the match is case-sensitive and covers the whole name. So
    // "a_1xwqs" and ".wqs" are listed, while "a.b.wqs", "my data.wqs", "wqs" and the folder are
    // not.
    const struct
    {
        const wchar_t* name;
        bool listed;
    } cases[] = {
        {L"main.wqs", true},     {L"a_1xwqs", true},        {L"Z9.wqs", true},       {L".wqs", true},
        {L"xwqs", true},         {L"my data.wqs", false},   {L"x-y.wqs", false},     {L"MAIN.WQS", false},
        {L"main.wqs.cache", false}, {L"main.wqsx", false}, {L"wqs", false},         {L"\u00e9t\u00e9.wqs", false},
        {L"a.b.wqs", false},
    };
    for (const auto& c : cases) {
        m_folder.write(c.name, "x");
    }
    boost::filesystem::create_directory(kq::system_tools::to_utf8(m_folder.path(L"folder.wqs")));

    // The vector starts with one placeholder because listing appends; only the entries from index
    // 1 on are checked.
    std::vector<FileInfo> files(1); // listing appends
    m_disk.list_files(m_folder.path(L"*.wqs"), files);
    std::set<std::wstring> listed;
    for (std::size_t i = 1; i < files.size(); ++i) {
        listed.insert(files[i].m_path);
        EXPECT_EQ(files[i].m_size, 1u);
    }
    // Equal counts mean no file was listed twice.
    EXPECT_EQ(files.size() - 1, listed.size());
    for (const auto& c : cases) {
        EXPECT_EQ(listed.count(m_folder.path() + c.name), c.listed ? 1u : 0u) << kq::system_tools::to_utf8(c.name);
    }
}

TEST_F(PCFileSystemTest, MaskWithoutStarNeedsOneWordCharacterFirst)
{
    m_folder.write(L"x.txt", "");
    m_folder.write(L"ax.txt", "");
    m_folder.write(L"abx.txt", "");
    std::vector<FileInfo> files;
    // Only "ax.txt" matches a mask without a star: "x.txt" has no character before the x, and
    // "abx.txt" has two.
    m_disk.list_files(m_folder.path(L"x.txt"), files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].m_path, m_folder.path(L"ax.txt"));
}

TEST_F(PCFileSystemTest, ListingAMissingFolderAppendsNothing)
{
    std::vector<FileInfo> files;
    // A missing folder neither throws nor appends.
    EXPECT_NO_THROW(m_disk.list_files(m_folder.path(L"missing/*.wqs"), files));
    EXPECT_TRUE(files.empty());
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram)
{
    // The folder is absolute, ends with a slash, and holds the test program itself.
    const std::wstring folder = kq::file_system_pc::executable_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), L'/');
    EXPECT_EQ(folder.back(), L'/');
    EXPECT_TRUE(boost::filesystem::exists(kq::system_tools::to_utf8(folder) + "test_file_system_pc"));
}

TEST_F(PCFileSystemTest, ReplacePutsTheFileInPlaceInOneStep)
{
    m_folder.write(L"new", "new");
    m_folder.write(L"old", "old");
    // The source is moved over the target, so the source name is gone afterwards. A target that
    // does not exist yet works too.
    EXPECT_TRUE(m_disk.replace_file(m_folder.path(L"new"), m_folder.path(L"old")));
    EXPECT_EQ(m_folder.read(L"old"), "new");
    EXPECT_FALSE(m_disk.exists(m_folder.path(L"new")));

    EXPECT_TRUE(m_disk.replace_file(m_folder.path(L"old"), m_folder.path(L"fresh")));
    EXPECT_EQ(m_folder.read(L"fresh"), "new");
    // A missing source returns false and leaves the target as it was.
    EXPECT_FALSE(m_disk.replace_file(m_folder.path(L"missing"), m_folder.path(L"fresh")));
    EXPECT_EQ(m_folder.read(L"fresh"), "new");
}

TEST_F(PCFileSystemTest, CommitWritesOutAndReportsWhatTheCloseWouldHide)
{
    auto out = m_disk.open_output(m_folder.path(L"a.bin"));
    ASSERT_TRUE(out);
    *out << "saved";
    auto* committable = dynamic_cast<kq::file_system::CommittableStream*>(out.get());
    ASSERT_NE(committable, nullptr);
    EXPECT_TRUE(committable->commit());
    EXPECT_EQ(m_folder.read(L"a.bin"), "saved");
    // A second commit on the same stream reports false.
    EXPECT_FALSE(committable->commit());

    // A full device takes the open and fails only when the bytes go out.
    if (boost::filesystem::exists("/dev/full")) {
        // Opening /dev/full succeeds, but writing to it fails with no space, so only the commit
        // shows the failure.
        kq::file_system::UnicodeOFStream full(L"/dev/full");
        ASSERT_TRUE(full.is_open());
        full << "lost";
        EXPECT_FALSE(full.commit());
    }
}

// An archive imbues the stream with its own locale and restores the old one
// when it ends; a write failing in between must still leave a stream that
// commits (to false) and closes without throwing.
TEST_F(PCFileSystemTest, AFullDeviceUnderAnArchiveFailsTheCommitWithoutThrowing)
{
    if (!boost::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    // Runs once with an explicit commit and once without, so the close in the destructor is
    // checked both after a failed commit and on its own.
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit);
        auto full = std::make_unique<kq::file_system::UnicodeOFStream>(L"/dev/full");
        ASSERT_TRUE(full->is_open());
        // The failing device shows first as the archive's own error.
        EXPECT_THROW(
            {
                boost::archive::xml_oarchive archive(*full);
                const std::wstring text(100000, L'x');
                archive << boost::serialization::make_nvp("text", text);
            },
            boost::archive::archive_exception);
        if (commit) {
            // The nested checks require the commit to neither throw nor succeed.
            EXPECT_NO_THROW(EXPECT_FALSE(full->commit()));
        }
        // reset runs the stream's destructor inside the check, so a close that throws fails the
        // test.
        EXPECT_NO_THROW(full.reset());
    }
}

// The direct write of a save: exactly the new bytes, whatever length the
// old file had.
TEST_F(PCFileSystemTest, ADirectWriteLeavesExactlyTheNewBytes)
{
    struct Case
    {
        const char* what;
        const char* old_bytes; // nullptr: no file yet
        std::string new_bytes;
    };
    // These cover a tail that must be cut, an empty file, a file growing well past its old size,
    // and a file that does not exist yet.
    const Case cases[] = {
        {"shorter over longer", "an old save that is longer than the new one", "new save"},
        {"empty over something", "old save", ""},
        {"longer over shorter", "old", std::string(70000, 'n')},
        {"where there was none", nullptr, "first save"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        // Each case starts by clearing the name, so the previous case's file does not carry over.
        boost::filesystem::remove(kq::system_tools::to_utf8(m_folder.path(L"save")));
        if (one.old_bytes != nullptr) {
            m_folder.write(L"save", one.old_bytes);
        }
        EXPECT_TRUE(m_disk.overwrite_file(m_folder.path(L"save"), one.new_bytes));
        EXPECT_EQ(m_folder.read(L"save"), one.new_bytes);
    }
}

// Nothing written at a name goes through a link there to another file, nor
// waits on a pipe: the outputs and the overwriting copy put a regular file
// of their own in its place, the direct write fails and leaves it.
TEST_F(PCFileSystemTest, NoWriteGoesThroughALinkOrWaitsOnAPipeAtItsName)
{
    m_folder.write(L"source", "copied");
    const std::wstring name = m_folder.path(L"name");
    struct Write
    {
        const char* what;
        std::function<bool()> write;
        // What the name then holds; empty: the write failed, the entry stays.
        std::string written;
    };
    // overwrite_file is expected to fail and leave the entry in place, while the copy and the
    // outputs replace it. The written column says which.
    std::vector<Write> writes = {
        {"overwrite_file", [&] { return m_disk.overwrite_file(name, "saved"); }, ""},
        {"copy_file over", [&] { return m_disk.copy_file(m_folder.path(L"source"), name, true); }, "copied"},
    };
    for (const DiskOutput& output : disk_outputs) {
        // output refers into the static disk_outputs array, so the reference the lambda captures
        // stays valid after the loop step.
        writes.push_back({output.what, [&] { return output.save(m_disk, name); }, "saved"});
    }
    struct Entry
    {
        const char* what;
        std::function<void()> make;
        fs::file_type type;
    };
    // A hard link is a second name for the same regular file, so its type stays regular_file, yet
    // "elsewhere" must keep its bytes.
    const Entry entries[] = {
        {"a link to a file elsewhere", [&] { fs::create_symlink(native(m_folder.path(L"elsewhere")), native(name)); },
         fs::symlink_file},
        {"a dangling link", [&] { fs::create_symlink(native(m_folder.path(L"nowhere")), native(name)); },
         fs::symlink_file},
        {"a hard link to a file elsewhere",
         [&] { fs::create_hard_link(native(m_folder.path(L"elsewhere")), native(name)); }, fs::regular_file},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(native(name).c_str(), 0600), 0); }, fs::fifo_file},
    };
    for (const Entry& entry : entries) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(entry.what) + ", " + write.what);
            // Resets the name, the dangling target and "elsewhere" before every entry and write
            // pair.
            fs::remove(native(name));
            fs::remove(native(m_folder.path(L"nowhere")));
            m_folder.write(L"elsewhere", "not ours");
            entry.make();
            {
                std::unique_ptr<PipeGuard> guard;
                if (entry.type == fs::fifo_file) {
                    // The write may be opening the pipe for writing, so the guard opens a reader
                    // to free it.
                    guard = std::make_unique<PipeGuard>(native(name), PipeGuard::Held::writer);
                }
                // A write returns true exactly when it is expected to leave its own file.
                EXPECT_EQ(write.write(), !write.written.empty());
                if (guard) {
                    EXPECT_FALSE(guard->stop()) << "the write waited on the pipe";
                }
            }
            EXPECT_EQ(m_folder.read(L"elsewhere"), "not ours");
            // Writing through the dangling link would create "nowhere".
            EXPECT_FALSE(fs::exists(native(m_folder.path(L"nowhere"))));
            if (write.written.empty()) {
                // symlink_status does not follow links, so a failed write must leave the very
                // entry that was made.
                EXPECT_EQ(fs::symlink_status(native(name)).type(), entry.type);
            } else {
                // Read only a file: a pipe left there would hold the read.
                const fs::file_type type = fs::symlink_status(native(name)).type();
                EXPECT_EQ(type, fs::regular_file);
                if (type == fs::regular_file) {
                    EXPECT_EQ(m_folder.read(L"name"), write.written);
                }
            }
        }
    }
}

// An output's file is the caller's own whatever stood at its name: a stale
// file and a second name of a file elsewhere are replaced, never written
// into; a folder stays and the file is not made.
TEST_F(PCFileSystemTest, AnOutputReplacesWhatStoodAtItsName)
{
    const std::wstring name = m_folder.path(L"name");
    // Entries that an output must replace with a file of its own.
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"nothing", [] {}},
        {"a longer stale file", [&] { m_folder.write(L"name", "a stale file, longer than the new one"); }},
        {"a hard link to a file elsewhere",
         [&] { fs::create_hard_link(native(m_folder.path(L"elsewhere")), native(name)); }},
    };
    for (const DiskOutput& output : disk_outputs) {
        for (const auto& [what, make] : entries) {
            SCOPED_TRACE(std::string(output.what) + ", " + what);
            fs::remove(native(name));
            m_folder.write(L"elsewhere", "not ours");
            make();
            EXPECT_TRUE(output.save(m_disk, name));
            EXPECT_EQ(m_folder.read(L"name"), "saved");
            EXPECT_EQ(m_folder.read(L"elsewhere"), "not ours");
        }

        // A folder at the name makes every output fail with its contents kept. remove_all clears
        // it before the next output.
        SCOPED_TRACE(std::string(output.what) + ", a folder");
        fs::remove(native(name));
        fs::create_directory(native(name));
        m_folder.write(L"name/inside", "kept");
        EXPECT_FALSE(output.save(m_disk, name));
        EXPECT_EQ(m_folder.read(L"name/inside"), "kept");
        fs::remove_all(native(name));
    }
}

// Another process may plant a link at the name between the output clearing
// it and making the file there: the exclusive create then fails instead of
// writing through it.
TEST_F(PCFileSystemTest, ALinkPlantedOnceTheNameIsClearedIsNotWrittenThrough)
{
    const std::wstring name = m_folder.path(L"name");
    const std::pair<const char*, std::function<void()>> plants[] = {
        {"a link", [&] { fs::create_symlink(native(m_folder.path(L"elsewhere")), native(name)); }},
        {"a hard link", [&] { fs::create_hard_link(native(m_folder.path(L"elsewhere")), native(name)); }},
    };
    for (const DiskOutput& output : disk_outputs) {
        for (const auto& [what, plant] : plants) {
            SCOPED_TRACE(std::string(output.what) + ", " + what);
            fs::remove(native(name));
            m_folder.write(L"elsewhere", "not ours");
            int planted = 0;
            // The hook runs after the output has removed what stood at the name and before it
            // makes the file. The hook checks that the name is empty, then plants a link.
            m_disk.set_on_path_cleared([&](const std::wstring& path) {
                EXPECT_EQ(path, name);
                EXPECT_FALSE(fs::exists(fs::symlink_status(native(name))));
                plant();
                ++planted;
            });
            // The save must fail, and a planted count of 1 shows the hook ran exactly once.
            EXPECT_FALSE(output.save(m_disk, name));
            // Unhooks before the next pair installs a fresh hook.
            m_disk.set_on_path_cleared(nullptr);
            EXPECT_EQ(planted, 1);
            EXPECT_EQ(m_folder.read(L"elsewhere"), "not ours");
        }
    }
}
