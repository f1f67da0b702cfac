#include <gtest/gtest.h>

#include <algorithm>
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

class PCFileSystemTest : public ::testing::Test
{
protected:
    TemporaryFolder m_folder;
    PCFileSystem m_disk;
};

std::string read_all(std::istream& in)
{
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(PCFileSystemTest, OutputTruncatesAndInputReadsTheBytesBack)
{
    m_folder.write(L"a.bin", "0123456789");
    {
        auto out = m_disk.open_output(m_folder.path(L"a.bin"));
        ASSERT_TRUE(out);
        EXPECT_EQ(m_folder.read(L"a.bin"), "");
        *out << std::string("x\0\xff\r\n", 5);
    }
    auto in = m_disk.open_input(m_folder.path(L"a.bin"));
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), std::string("x\0\xff\r\n", 5));
}

TEST_F(PCFileSystemTest, OpeningWhatIsNotAFileGivesNothing)
{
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
    namespace fs = boost::filesystem;
    const std::string folder = kq::system_tools::to_utf8(m_folder.path());
    m_folder.write(L"save", "bytes");
    fs::create_symlink(folder + "/save", folder + "/link to save");
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
        fs::create_symlink(device, folder + "/link to " + fs::path(device).filename().string());
    }
    fs::create_symlink(folder, folder + "/link to folder");

    // An open that waits on the pipe is let go after a while (a writer comes
    // and goes), so the test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (!done) {
            if (ended.wait_for(lock, std::chrono::seconds(60)) == std::cv_status::timeout) {
                const int writer = ::open((folder + "/pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) {
                    ::close(writer);
                }
            }
        }
    });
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
        if (narrow && c.opens) {
            EXPECT_EQ(read_all(*narrow), "bytes");
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    guard.join();
}

TEST_F(PCFileSystemTest, WideStreamsAndNonAsciiPaths)
{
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
    EXPECT_FALSE(m_disk.create_directory(m_folder.path(L"dir")));
    EXPECT_THROW(m_disk.create_directory(m_folder.path(L"no/parent")), boost::filesystem::filesystem_error);

    EXPECT_FALSE(m_disk.remove_file(m_folder.path(L"dir")));
    EXPECT_FALSE(m_disk.remove_directory(m_folder.path(L"file")));
    EXPECT_TRUE(m_disk.exists(m_folder.path(L"dir")));
    EXPECT_TRUE(m_disk.exists(m_folder.path(L"file")));

    m_folder.write(L"dir/inside", "y");
    EXPECT_THROW(m_disk.remove_directory(m_folder.path(L"dir")), boost::filesystem::filesystem_error);
    EXPECT_TRUE(m_disk.remove_file(m_folder.path(L"dir/inside")));
    EXPECT_TRUE(m_disk.remove_directory(m_folder.path(L"dir")));
    EXPECT_TRUE(m_disk.remove_file(m_folder.path(L"file")));
    EXPECT_FALSE(m_disk.exists(m_folder.path(L"file")));
    EXPECT_FALSE(m_disk.remove_file(m_folder.path(L"file")));
    EXPECT_EQ(m_disk.string_for(m_folder.path()), "");
}

TEST_F(PCFileSystemTest, FileInfoAndLastWriteTime)
{
    m_folder.write(L"f", "12345");
    const std::time_t when = 1262401445; // 2010-01-02 03:04:05 UTC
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
    EXPECT_EQ(time, 99);
    FileInfo missing;
    EXPECT_FALSE(m_disk.file_info(m_folder.path(L"missing"), missing));
}

TEST_F(PCFileSystemTest, FileInfoReportsTheLow32BitsOfTheSize)
{
    m_folder.write(L"big", "");
    boost::filesystem::resize_file(kq::system_tools::to_utf8(m_folder.path(L"big")), 5ull << 30);
    FileInfo info;
    ASSERT_TRUE(m_disk.file_info(m_folder.path(L"big"), info));
    EXPECT_EQ(info.m_size, 1u << 30);
}

TEST_F(PCFileSystemTest, ListingMasksMatchWholeCaseSensitiveNames)
{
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

    std::vector<FileInfo> files(1); // listing appends
    m_disk.list_files(m_folder.path(L"*.wqs"), files);
    std::set<std::wstring> listed;
    for (std::size_t i = 1; i < files.size(); ++i) {
        listed.insert(files[i].m_path);
        EXPECT_EQ(files[i].m_size, 1u);
    }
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
    m_disk.list_files(m_folder.path(L"x.txt"), files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].m_path, m_folder.path(L"ax.txt"));
}

TEST_F(PCFileSystemTest, ListingAMissingFolderAppendsNothing)
{
    std::vector<FileInfo> files;
    EXPECT_NO_THROW(m_disk.list_files(m_folder.path(L"missing/*.wqs"), files));
    EXPECT_TRUE(files.empty());
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram)
{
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
    EXPECT_TRUE(m_disk.replace_file(m_folder.path(L"new"), m_folder.path(L"old")));
    EXPECT_EQ(m_folder.read(L"old"), "new");
    EXPECT_FALSE(m_disk.exists(m_folder.path(L"new")));

    EXPECT_TRUE(m_disk.replace_file(m_folder.path(L"old"), m_folder.path(L"fresh")));
    EXPECT_EQ(m_folder.read(L"fresh"), "new");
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
    EXPECT_FALSE(committable->commit());

    // A full device takes the open and fails only when the bytes go out.
    if (boost::filesystem::exists("/dev/full")) {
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
            EXPECT_NO_THROW(EXPECT_FALSE(full->commit()));
        }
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
    const Case cases[] = {
        {"shorter over longer", "an old save that is longer than the new one", "new save"},
        {"empty over something", "old save", ""},
        {"longer over shorter", "old", std::string(70000, 'n')},
        {"where there was none", nullptr, "first save"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        boost::filesystem::remove(kq::system_tools::to_utf8(m_folder.path(L"save")));
        if (one.old_bytes != nullptr) {
            m_folder.write(L"save", one.old_bytes);
        }
        EXPECT_TRUE(m_disk.overwrite_file(m_folder.path(L"save"), one.new_bytes));
        EXPECT_EQ(m_folder.read(L"save"), one.new_bytes);
    }
}

namespace {

namespace fs = boost::filesystem;

std::string native(const std::wstring& path)
{
    return kq::system_tools::to_utf8(path);
}

} // namespace

// Nothing written at a name goes through a link there to another file, nor
// waits on a pipe: the plain outputs and the direct write fail, the new file
// and the overwriting copy put a regular file of their own in its place.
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
    const Write writes[] = {
        {"open_output", [&] { return m_disk.open_output(name) != nullptr; }, ""},
        {"open_wide_output", [&] { return m_disk.open_wide_output(name) != nullptr; }, ""},
        {"overwrite_file", [&] { return m_disk.overwrite_file(name, "saved"); }, ""},
        {"open_new_output",
         [&] {
             auto out = m_disk.open_new_output(name);
             return out && (*out << "saved") && dynamic_cast<kq::file_system::CommittableStream&>(*out).commit();
         },
         "saved"},
        {"copy_file over", [&] { return m_disk.copy_file(m_folder.path(L"source"), name, true); }, "copied"},
    };
    struct Entry
    {
        const char* what;
        std::function<void()> make;
        fs::file_type type;
    };
    const Entry entries[] = {
        {"a link to a file elsewhere", [&] { fs::create_symlink(native(m_folder.path(L"elsewhere")), native(name)); },
         fs::symlink_file},
        {"a dangling link", [&] { fs::create_symlink(native(m_folder.path(L"nowhere")), native(name)); },
         fs::symlink_file},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(native(name).c_str(), 0600), 0); }, fs::fifo_file},
    };
    for (const Entry& entry : entries) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(entry.what) + ", " + write.what);
            fs::remove(native(name));
            m_folder.write(L"elsewhere", "not ours");
            entry.make();
            EXPECT_EQ(write.write(), !write.written.empty());
            EXPECT_EQ(m_folder.read(L"elsewhere"), "not ours");
            EXPECT_FALSE(fs::exists(native(m_folder.path(L"nowhere"))));
            if (write.written.empty()) {
                EXPECT_EQ(fs::symlink_status(native(name)).type(), entry.type);
            } else {
                ASSERT_EQ(fs::symlink_status(native(name)).type(), fs::regular_file);
                EXPECT_EQ(m_folder.read(L"name"), write.written);
            }
        }
    }
}

// A new file is the caller's own whatever stood at its name: a stale file
// and a second name of a file elsewhere are replaced, never written into; a
// folder stays and the new file is not made.
TEST_F(PCFileSystemTest, ANewFileReplacesWhatStoodAtItsName)
{
    m_folder.write(L"elsewhere", "not ours");
    const std::wstring name = m_folder.path(L"name");
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"nothing", [] {}},
        {"a longer stale file", [&] { m_folder.write(L"name", "a stale file, longer than the new one"); }},
        {"a hard link to a file elsewhere",
         [&] { fs::create_hard_link(native(m_folder.path(L"elsewhere")), native(name)); }},
    };
    for (const auto& [what, make] : entries) {
        SCOPED_TRACE(what);
        fs::remove(native(name));
        make();
        {
            auto out = m_disk.open_new_output(name);
            ASSERT_TRUE(out);
            *out << "new";
        }
        EXPECT_EQ(m_folder.read(L"name"), "new");
        EXPECT_EQ(m_folder.read(L"elsewhere"), "not ours");
    }

    fs::remove(native(name));
    fs::create_directory(native(name));
    m_folder.write(L"name/inside", "kept");
    EXPECT_FALSE(m_disk.open_new_output(name));
    EXPECT_EQ(m_folder.read(L"name/inside"), "kept");
}
