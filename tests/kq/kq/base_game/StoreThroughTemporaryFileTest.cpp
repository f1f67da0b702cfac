/*
 * Checks that saving a resource through a temporary file leaves the real file either wholly new or
 * wholly old, and never leaves a temporary file behind. Both fixtures drive the same
 * DurableContext: one over an in-memory file system under a scheme of its own, where outputs can
 * be refused or cut off and each call is recorded, and one over a real temporary folder on disk.
 * Each test seeds an old file, sets up one way to fail, calls store_resource and then reads the
 * files back. The full-disk and killed-saver cases run the save in a forked child, so its
 * file-size limit and its death stay out of the test process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "kq/base_game/StoreThroughTemporaryFile.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/kq/file_system/MemoryFileSystem.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/kq/resource_manager/TestResources.h"
#include "kq/resource_manager/GameResourceStreamManager.h"

using namespace kq::resource_manager;
using kq::base_game::store_through_temporary_file;
using kq::file_system::FileSystemManager;
using kq::file_system::Url;
using kq::resource_manager::testing::TestContext;
using kq::resource_manager::testing::TextResource;

namespace {

// The way the options and profiles contexts store: cache, then save durably.
class DurableContext : public TestContext<TextResource>
{
public:
    using TestContext<TextResource>::TestContext;

    // The cache entry is made before the save and is kept even when the save returns false; the
    // result is only the save's.
    bool store_resource(const std::shared_ptr<BaseResource>& resource) override
    {
        m_cache[resource->id()] = resource;
        // The tests look for "temp_text_file" in the same folder as the real file, e.g.
        // "user/temp_text_file" next to "user/a.txt".
        return store_through_temporary_file(*stream_manager(), *resource, "temp_text_file");
    }
};

// The type "rt_text" is the one streams_at maps to a folder, so the name becomes the file's name
// inside that folder.
std::shared_ptr<TextResource> text_resource(const std::string& name, const std::string& text)
{
    auto resource = std::make_shared<TextResource>();
    resource->set_id(ResourceID("rt_text", name, 0));
    resource->m_text = text;
    return resource;
}

std::shared_ptr<GameResourceStreamManager> streams_at(const std::wstring& folder)
{
    ResourcePathManager paths;
    paths.folders()["rt_text"] = Url(folder);
    return std::make_shared<GameResourceStreamManager>(paths);
}

// The store's files in memory, under a scheme of this test's own.
class MemoryStore : public ::testing::Test
{
protected:
    // The context reaches its files through the shared manager, so the scheme has to be registered
    // before any store; registering again in each test replaces the previous test's memory file
    // system.
    void SetUp() override { FileSystemManager::instance().register_file_system(L"store_memory", m_memory); }

    // Declared before m_context, so it exists when the context is built, which is before SetUp
    // runs.
    std::shared_ptr<kq::test::MemoryFileSystem> m_memory = std::make_shared<kq::test::MemoryFileSystem>();
    DurableContext m_context{streams_at(L"store_memory://user")};
};

class DiskStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The real disk under the "file" scheme, which the context's URL below names.
        FileSystemManager::instance().register_file_system(L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
    }

    // Asks the disk directly, past the file systems under test.
    bool exists(const std::wstring& name) const
    {
        return boost::filesystem::exists(kq::system_tools::to_utf8(m_folder.path(name)));
    }

    kq::test::TemporaryFolder m_folder;
    DurableContext m_context{streams_at(L"file://" + m_folder.path())};
};

// One generation of a save: its number in front, then bytes that differ per
// generation, always the same length, so a mix of two is told apart.
std::string generation(unsigned number)
{
    // For number 3 this is "3\n" followed by 'd' up to 262144 bytes; a save torn between two
    // generations then shows the wrong letters or the wrong length.
    std::string text = std::to_string(number) + "\n";
    text.resize(256 * 1024, static_cast<char>('a' + number % 26));
    return text;
}

// True only when the text rebuilds exactly from its own leading number.
bool is_one_whole_generation(const std::string& text)
{
    const std::size_t end = text.find('\n');
    // No newline, or nothing before it, cannot be any generation.
    if (end == std::string::npos || end == 0) {
        return false;
    }
    return text == generation(static_cast<unsigned>(std::stoul(text.substr(0, end))));
}

} // namespace

// The successful path: the new bytes, no leftover temporary file, a size, a cache entry, and a
// rename from the temporary name to the real one.
TEST_F(MemoryStore, SavesThroughTheTemporaryFileAndLeavesNoneBehind)
{
    m_memory->m_files[L"user/a.txt"] = "old";
    const auto resource = text_resource("a.txt", "new text");
    EXPECT_TRUE(m_context.store_resource(resource));
    EXPECT_EQ(m_memory->m_files[L"user/a.txt"], "new text");
    EXPECT_EQ(m_memory->m_files.count(L"user/temp_text_file"), 0u);
    // 8 is the byte count of "new text".
    EXPECT_EQ(resource->size(), 8u);
    EXPECT_TRUE(m_context.is_cached(resource->id()));
    EXPECT_NE(std::find(m_memory->m_calls.begin(), m_memory->m_calls.end(),
                        L"replace_file user/temp_text_file user/a.txt"),
              m_memory->m_calls.end());
}

TEST_F(MemoryStore, AFailingStreamKeepsTheOldFileAndReportsIt)
{
    // Each limit is below the 8 bytes of "new text", so the write is cut off at the start, midway,
    // or one byte short.
    for (const std::size_t limit : {std::size_t(0), std::size_t(3), std::size_t(7)}) {
        SCOPED_TRACE(limit);
        // Cleared each round, so no file from an earlier round can make a check pass.
        m_memory->m_files.clear();
        m_memory->m_files[L"user/a.txt"] = "old";
        m_memory->m_fail_output_after = limit;
        EXPECT_FALSE(m_context.store_resource(text_resource("a.txt", "new text")));
        EXPECT_EQ(m_memory->m_files[L"user/a.txt"], "old");
        EXPECT_EQ(m_memory->m_files.count(L"user/temp_text_file"), 0u);
    }
}

TEST_F(MemoryStore, WithoutATemporaryFileTheRealOneIsWrittenAndChecked)
{
    // With the temporary output refused, the save has to go straight to the real file.
    m_memory->m_refused_outputs[L"user/temp_text_file"] = true;
    EXPECT_TRUE(m_context.store_resource(text_resource("a.txt", "direct")));
    EXPECT_EQ(m_memory->m_files[L"user/a.txt"], "direct");

    // "direct again" is 12 bytes against a limit of 2, so the direct write fails and the earlier
    // "direct" has to stay.
    m_memory->m_fail_output_after = 2;
    EXPECT_FALSE(m_context.store_resource(text_resource("a.txt", "direct again")));
    EXPECT_EQ(m_memory->m_files[L"user/a.txt"], "direct");

    // Refusing the real file as well leaves nowhere to write.
    m_memory->m_refused_outputs[L"user/a.txt"] = true;
    EXPECT_FALSE(m_context.store_resource(text_resource("a.txt", "nowhere")));
    EXPECT_EQ(m_memory->m_files[L"user/a.txt"], "direct");
}

// A save that writes part of its bytes and then throws has to come back as false, through the
// temporary file and through the direct write alike.
TEST_F(MemoryStore, AThrowingSaveFailsAndLeavesTheOldFileAndNoTemporaryFile)
{
    class ThrowingSave : public TextResource
    {
    public:
        void save(std::ostream& stream) override
        {
            stream << "half";
            throw std::runtime_error("save failed");
        }
    };
    m_memory->m_files[L"user/a.txt"] = "old";
    auto resource = std::make_shared<ThrowingSave>();
    resource->set_id(ResourceID("rt_text", "a.txt", 0));
    EXPECT_FALSE(m_context.store_resource(resource));
    EXPECT_EQ(m_memory->m_files[L"user/a.txt"], "old");
    EXPECT_EQ(m_memory->m_files.count(L"user/temp_text_file"), 0u);

    // The second round forces the direct write with the same throwing save.
    m_memory->m_refused_outputs[L"user/temp_text_file"] = true;
    EXPECT_FALSE(m_context.store_resource(resource));
    EXPECT_EQ(m_memory->m_files[L"user/a.txt"], "old");
}

// Also covers a real file that did not exist before ("b.txt").
TEST_F(DiskStore, ReplacesTheFileAndLeavesNoTemporaryFile)
{
    m_folder.write(L"a.txt", "old");
    EXPECT_TRUE(m_context.store_resource(text_resource("a.txt", "new")));
    EXPECT_EQ(m_folder.read(L"a.txt"), "new");
    EXPECT_FALSE(exists(L"temp_text_file"));

    EXPECT_TRUE(m_context.store_resource(text_resource("b.txt", "first")));
    EXPECT_EQ(m_folder.read(L"b.txt"), "first");
}

// A folder cannot be opened as the temporary file, so the direct write is used and the folder is
// left where it was.
TEST_F(DiskStore, AFolderInTheTemporaryFilesPlaceGivesTheDirectWrite)
{
    boost::filesystem::create_directory(kq::system_tools::to_utf8(m_folder.path(L"temp_text_file")));
    m_folder.write(L"a.txt", "old");
    EXPECT_TRUE(m_context.store_resource(text_resource("a.txt", "direct")));
    EXPECT_EQ(m_folder.read(L"a.txt"), "direct");
    EXPECT_TRUE(boost::filesystem::is_directory(kq::system_tools::to_utf8(m_folder.path(L"temp_text_file"))));
}

// Whatever stands at the temporary name (a crash's leftover, a link or a
// second name planted to reach a file elsewhere, a pipe) and a link at the
// real name: the save is a regular file of its own in the real file's
// place, and nothing outside is written.
TEST_F(DiskStore, WhatStandsAtTheTemporaryNameIsReplacedNeverWrittenThrough)
{
    namespace fs = boost::filesystem;
    const auto native = [&](const wchar_t* name) { return kq::system_tools::to_utf8(m_folder.path(name)); };
    // Each entry puts a different kind of object at the temporary name before the save.
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"a stale file", [&] { m_folder.write(L"temp_text_file", "a stale temporary file, longer than the save"); }},
        {"a link to a file elsewhere", [&] { fs::create_symlink(native(L"elsewhere"), native(L"temp_text_file")); }},
        {"a dangling link", [&] { fs::create_symlink(native(L"nowhere"), native(L"temp_text_file")); }},
        {"a hard link to a file elsewhere",
         [&] { fs::create_hard_link(native(L"elsewhere"), native(L"temp_text_file")); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(native(L"temp_text_file").c_str(), 0600), 0); }},
    };
    // Every obstacle is tried with a plain old file at the real name and again with a symbolic
    // link there.
    for (const bool link_at_the_real_name : {false, true}) {
        for (const auto& [what, make] : entries) {
            SCOPED_TRACE(std::string(what) + (link_at_the_real_name ? ", a link at the real name" : ""));
            // Each round starts from a clean state: "elsewhere" is rewritten, so any write through
            // a link shows up.
            fs::remove(native(L"a.txt"));
            fs::remove(native(L"temp_text_file"));
            m_folder.write(L"elsewhere", "not ours");
            if (link_at_the_real_name) {
                fs::create_symlink(native(L"elsewhere"), native(L"a.txt"));
            } else {
                m_folder.write(L"a.txt", "old");
            }
            make();
            EXPECT_TRUE(m_context.store_resource(text_resource("a.txt", "new")));
            // symlink_status does not follow links, so a regular file here proves a link at the
            // real name was replaced and not written through.
            EXPECT_EQ(fs::symlink_status(native(L"a.txt")).type(), fs::regular_file);
            EXPECT_EQ(m_folder.read(L"a.txt"), "new");
            // An unchanged "elsewhere" shows that neither kind of link at either name was written
            // through.
            EXPECT_EQ(m_folder.read(L"elsewhere"), "not ours");
            // The target of the dangling link must never come into being.
            EXPECT_FALSE(fs::exists(native(L"nowhere")));
            EXPECT_FALSE(exists(L"temp_text_file"));
        }
    }
}

// The direct write, when no temporary file can be made, does not go
// through a link at the real name either, nor into a file that has a second
// name: that save fails and says so.
TEST_F(DiskStore, TheDirectWriteFailsOnALinkAtTheRealName)
{
    namespace fs = boost::filesystem;
    const auto native = [&](const wchar_t* name) { return kq::system_tools::to_utf8(m_folder.path(name)); };
    // A folder at the temporary name forces the direct write for every case below.
    fs::create_directory(native(L"temp_text_file"));
    // Each case has a name, a way to make the link, and the type a.txt must still have after the
    // refused save.
    const struct
    {
        const char* what;
        void (*link)(const fs::path& to, const fs::path& at);
        fs::file_type type;
    } links[] = {
        {"a link", [](const fs::path& to, const fs::path& at) { fs::create_symlink(to, at); }, fs::symlink_file},
        {"a hard link", [](const fs::path& to, const fs::path& at) { fs::create_hard_link(to, at); },
         fs::regular_file},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.what);
        fs::remove(native(L"a.txt"));
        m_folder.write(L"elsewhere", "not ours");
        link.link(native(L"elsewhere"), native(L"a.txt"));
        EXPECT_FALSE(m_context.store_resource(text_resource("a.txt", "new")));
        EXPECT_EQ(m_folder.read(L"elsewhere"), "not ours");
        // A symbolic link stays a link, and a hard link still reads as a regular file, so the save
        // replaced neither.
        EXPECT_EQ(fs::symlink_status(native(L"a.txt")).type(), link.type);
    }
}

// A disk with room for a few bytes more, as a full one: in a child process
// the file-size limit fails every write past it. Through the temporary file
// and through the direct write alike, the save fails and the old file stays.
TEST_F(DiskStore, AFullDiskFailsTheSaveAndKeepsTheOldFileWhole)
{
    // false sends the save through the temporary file; true puts a folder in the way to force the
    // direct write.
    for (const bool folder_in_the_way : {false, true}) {
        SCOPED_TRACE(folder_in_the_way);
        m_folder.write(L"a.txt", "the old save");
        const std::string temporary = kq::system_tools::to_utf8(m_folder.path(L"temp_text_file"));
        if (folder_in_the_way) {
            boost::filesystem::create_directory(temporary);
        }
        // The file-size limit is set only in the child, so the test process can still write
        // without one.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
            // the child.
            signal(SIGXFSZ, SIG_IGN);
            // 1024 bytes holds the 12-byte old save but not the 64 KiB new one.
            const rlimit limit{1024, 1024};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                // Exit code 2 marks a failed setup, kept apart from a save result.
                _exit(2);
            }
            // The child reaches the folder through the same context object, which was copied into
            // it by fork.
            const bool saved = m_context.store_resource(text_resource("a.txt", std::string(64 * 1024, 'n')));
            // 0 means the save reported its failure, which is the expected case; 1 means it
            // claimed success.
            _exit(saved ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(m_folder.read(L"a.txt"), "the old save");
        // The partial temporary file is removed; only a folder placed there beforehand remains.
        EXPECT_EQ(boost::filesystem::exists(temporary), folder_in_the_way);
    }
}

// Kills the saver at random moments and checks that the file is always one whole generation, old
// or new, never a mix.
TEST_F(DiskStore, AKilledSaverLeavesTheOldOrTheNewFileWhole)
{
    m_folder.write(L"profile", generation(0));
    // A fixed seed makes the kill delays the same on every run.
    std::mt19937 random(19);
    std::uniform_int_distribution<int> delay_us(0, 40000);
    unsigned seen_newer = 0;
    for (int kill = 0; kill < 50; ++kill) {
        // The saver tells each finished save through a pipe.
        int saved_signal[2];
        ASSERT_EQ(pipe(saved_signal), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved_signal[0]);
            // Numbers are unique across rounds, e.g. round 2's third save writes generation
            // 200003, so a file mixing two rounds cannot pass as whole.
            for (unsigned number = 1;; ++number) {
                // This calls the save directly, without the context's cache.
                store_through_temporary_file(*m_context.stream_manager(),
                                             *text_resource("profile", generation(kill * 100000 + number)),
                                             "temp_text_file");
                const char done = 's';
                // Once the parent has closed its end, the signal cannot be written and the child
                // ends.
                if (write(saved_signal[1], &done, 1) != 1) {
                    _exit(1);
                }
            }
        }
        // The parent keeps only the read end, so the child is the only writer.
        close(saved_signal[1]);
        // Every fifth moment falls after a finished save, however slow the machine.
        if (kill % 5 == 0) {
            char done = 0;
            EXPECT_EQ(read(saved_signal[0], &done, 1), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(saved_signal[0]);
        const std::string saved = m_folder.read(L"profile");
        // A file cut short or mixed fails here, and the message gives its size.
        ASSERT_TRUE(is_one_whole_generation(saved)) << "after kill " << kill << ": " << saved.size() << " bytes";
        // Counts the rounds in which a newer save had taken the place of generation 0.
        seen_newer += saved != generation(0);
    }
    EXPECT_GE(seen_newer, 10u);
}
