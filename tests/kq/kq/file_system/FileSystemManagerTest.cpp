/*
 * Checks how the file-system manager routes a URL to the file system registered for its scheme,
 * using in-memory file systems that record each call. The tests cover matching the scheme exactly
 * and passing the path along, unknown schemes reaching nothing, registering a scheme again,
 * copying within one file system and across two, and keeping replace within a single file system.
 */
#include <gtest/gtest.h>

#include "MemoryFileSystem.h"
#include "kq/file_system/FileSystemManager.h"

using kq::file_system::BaseFileSystem;
using kq::file_system::FileSystemManager;
using kq::file_system::Url;

using kq::test::MemoryFileSystem;

TEST(FileSystemManager, DispatchesByExactSchemeWithThePath)
{
    FileSystemManager manager;
    auto memory = std::make_shared<MemoryFileSystem>();
    memory->m_files[L"dir/a.txt"] = "hello";
    manager.register_file_system(L"mem", memory);

    // The doubled slash in the URL still finds "dir/a.txt", so the path reaches the file system
    // with the slashes collapsed.
    auto in = manager.open_input(Url(L"mem://dir//a.txt"));
    ASSERT_TRUE(in);
    std::string text;
    *in >> text;
    EXPECT_EQ(text, "hello");

    int64_t time = 0;
    EXPECT_TRUE(manager.last_write_time(Url(L"mem://dir/a.txt"), time));
    // 1234 is the fixed time that the memory file system reports for any file it holds.
    EXPECT_EQ(time, 1234);
    EXPECT_TRUE(manager.remove_file(Url(L"mem://dir/a.txt")));
    EXPECT_EQ(memory->m_calls.back(), L"remove_file dir/a.txt");
    EXPECT_EQ(manager.file_system_for(L"mem"), memory);
}

TEST(FileSystemManager, UnknownSchemesGiveEmptyResultsAndTouchNothing)
{
    FileSystemManager manager;
    auto memory = std::make_shared<MemoryFileSystem>();
    memory->m_files[L"x"] = "x";
    manager.register_file_system(L"zip", memory);

    // Wrong letter case, a missing "//", an unregistered scheme and no scheme at all are each
    // refused.
    for (const wchar_t* text : {L"ZIP://x", L"other://x", L"zip:x", L"x"}) {
        const Url url(text);
        EXPECT_FALSE(manager.open_input(url));
        EXPECT_FALSE(manager.open_output(url));
        EXPECT_FALSE(manager.open_wide_input(url));
        EXPECT_FALSE(manager.open_wide_output(url));
        // A failed lookup leaves the output value alone, so 77 stays.
        int64_t time = 77;
        EXPECT_FALSE(manager.last_write_time(url, time));
        EXPECT_EQ(time, 77);
        EXPECT_FALSE(manager.remove_file(url));
        // A copy fails when either end's scheme is unknown, even if the other end is known.
        EXPECT_FALSE(manager.copy_file(url, Url(L"zip://y"), true));
        EXPECT_FALSE(manager.copy_file(Url(L"zip://x"), url, true));
    }
    // No refused URL ever reached the registered file system.
    EXPECT_TRUE(memory->m_calls.empty());
    EXPECT_FALSE(manager.file_system_for(L"ZIP"));
}

TEST(FileSystemManager, RegisteringAgainReplacesButTheOldOneLivesOnWhileHeld)
{
    FileSystemManager manager;
    auto first = std::make_shared<MemoryFileSystem>();
    std::weak_ptr<MemoryFileSystem> first_weak = first;
    manager.register_file_system(L"file", first);
    auto second = std::make_shared<MemoryFileSystem>();
    manager.register_file_system(L"file", second);
    EXPECT_EQ(manager.file_system_for(L"file"), second);
    // The old file system is still alive here only because the test holds it; once that is
    // released it expires, so the manager kept no hold on it.
    EXPECT_FALSE(first_weak.expired());
    first.reset();
    EXPECT_TRUE(first_weak.expired());
}

TEST(FileSystemManager, CopyWithinOneFileSystemIsItsOwnAnswer)
{
    FileSystemManager manager;
    auto memory = std::make_shared<MemoryFileSystem>();
    manager.register_file_system(L"a", memory);
    manager.register_file_system(L"b", memory);
    // One object registered under two schemes counts as one file system, so the copy is handed to
    // it whole and its answer comes back; the overwrite flag appears in the call as 1 or 0.
    memory->m_copy_answer = false;
    EXPECT_FALSE(manager.copy_file(Url(L"a://x"), Url(L"b://y"), true));
    EXPECT_EQ(memory->m_calls.back(), L"copy_file x y 1");
    memory->m_copy_answer = true;
    EXPECT_TRUE(manager.copy_file(Url(L"a://x"), Url(L"a://y"), false));
    EXPECT_EQ(memory->m_calls.back(), L"copy_file x y 0");
}

TEST(FileSystemManager, CopyAcrossFileSystemsStreamsTheBytesAndHonoursOverwrite)
{
    FileSystemManager manager;
    auto from = std::make_shared<MemoryFileSystem>();
    auto to = std::make_shared<MemoryFileSystem>();
    manager.register_file_system(L"from", from);
    manager.register_file_system(L"to", to);
    // i * 7 runs through every byte value, zero included, over 200000 bytes, so a copy that stops
    // early or mangles bytes would not match.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    from->m_files[L"src"] = bytes;

    EXPECT_TRUE(manager.copy_file(Url(L"from://src"), Url(L"to://dst"), false));
    EXPECT_EQ(to->m_files[L"dst"], bytes);

    to->m_files[L"dst"] = "old";
    // Without overwrite, an existing target makes the copy fail and keeps "old".
    EXPECT_FALSE(manager.copy_file(Url(L"from://src"), Url(L"to://dst"), false));
    EXPECT_EQ(to->m_files[L"dst"], "old");
    EXPECT_TRUE(manager.copy_file(Url(L"from://src"), Url(L"to://dst"), true));
    EXPECT_EQ(to->m_files[L"dst"], bytes);

    // A missing source fails the copy without creating the target.
    EXPECT_FALSE(manager.copy_file(Url(L"from://missing"), Url(L"to://other"), true));
    EXPECT_EQ(to->m_files.count(L"other"), 0u);
}

TEST(FileSystemManager, ReplaceStaysWithinOneFileSystem)
{
    FileSystemManager manager;
    auto first = std::make_shared<MemoryFileSystem>();
    auto second = std::make_shared<MemoryFileSystem>();
    manager.register_file_system(L"a", first);
    manager.register_file_system(L"b", second);
    first->m_files[L"new"] = "new";
    first->m_files[L"old"] = "old";

    // A replace across two file systems, or into an unknown scheme, fails without calling either
    // file system.
    EXPECT_FALSE(manager.replace_file(Url(L"a://new"), Url(L"b://old")));
    EXPECT_FALSE(manager.replace_file(Url(L"a://new"), Url(L"none://old")));
    EXPECT_TRUE(second->m_calls.empty());
    EXPECT_TRUE(manager.replace_file(Url(L"a://new"), Url(L"a://old")));
    EXPECT_EQ(first->m_calls.back(), L"replace_file new old");
    EXPECT_EQ(first->m_files.count(L"new"), 0u);
    EXPECT_EQ(first->m_files[L"old"], "new");
}
