/*
 * Runs resource-manager tests against the real sample data beside the test executable instead of
 * fakes. The fixture registers a disk file system under "file" and an archive file system rooted
 * at the data folder under "zip". It then builds a stream manager from the default folders and
 * installs a context manager as the current one, with a segment-size context and a dummy cursor
 * context. The tests read a segment size inside a recorder, compare the archive's stored index
 * with a full scan, and check folders, default options and a cursor path on disk. TearDown clears
 * the current manager so later tests do not see this one.
 */
#include <gtest/gtest.h>

#include <iterator>

#include <boost/filesystem.hpp>

#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/resource_manager/DummyResourceContext.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/resource_manager/SegmentSizeResourceContext.h"

using namespace kq::resource_manager;
using kq::file_system::FileSystemManager;

namespace {

// The sample data the build wrote beside the test programs, mounted the way
// the application's initialisation mounts it.
class GeneratedData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_exe is joined directly with relative names such as data/, so every path built here
        // relies on it ending in a separator.
        m_exe = kq::file_system_pc::executable_folder();
        ASSERT_FALSE(m_exe.empty());
        FileSystemManager::instance().register_file_system(L"file",
                                                           std::make_shared<kq::file_system_pc::PCFileSystem>());
        FileSystemManager::instance().register_file_system(
            L"zip", std::make_shared<kq::file_system_pc::PCZipFileSystem>(m_exe + L"data/"));
        ResourcePathManager paths;
        // The user folder is placed inside the fixture's temporary folder, so each test gets its
        // own.
        paths.add_default_folders(m_exe, m_user.path() + L"user");
        m_streams = std::make_shared<GameResourceStreamManager>(paths);
        m_manager = std::make_shared<ResourceContextManager>(m_streams);
        ResourceContextManager::set_current(m_manager);
        // Contexts are keyed by type name, and an id whose type has no entry here gets no
        // resource.
        m_manager->contexts()["rt_segment"] = std::make_shared<SegmentSizeResourceContext>(m_streams);
        m_manager->contexts()["rt_cursor"] = std::make_shared<DummyResourceContext>(m_streams);
    }

    void TearDown() override { ResourceContextManager::set_current(nullptr); }

    std::wstring m_exe;
    kq::test::TemporaryFolder m_user;
    std::shared_ptr<GameResourceStreamManager> m_streams;
    std::shared_ptr<ResourceContextManager> m_manager;
};

} // namespace

TEST_F(GeneratedData, SegmentSizeReadsBackFromTheArchive)
{
    uint32_t progress = 0;
    std::shared_ptr<SegmentSizeResource> size;
    {
        // The recorder's scope closes before the checks, so its segment has ended and the callback
        // has already received the final total.
        ResourceSegmentRecorder recorder("probe", [&](uint32_t total) { progress = total; });
        size = get_segment_size("default");
    }
    ASSERT_TRUE(size);
    EXPECT_EQ(size->id(), ResourceID("rt_segment", "default", 0));
    EXPECT_GT(size->size(), 0u);
    // The segment size is the only resource requested inside the probe segment, so the final total
    // is expected to equal its own size.
    EXPECT_EQ(progress, size->size());
    // A second lookup must return the cached object, not a new one, and a name with no file gives
    // an empty pointer.
    EXPECT_EQ(get_segment_size("default"), size);
    EXPECT_FALSE(get_segment_size("no_such_segment"));
}

TEST_F(GeneratedData, IndexMatchesTheArchiveRecords)
{
    const std::wstring archive = m_exe + L"data/main.wqs";
    auto disk = std::make_shared<kq::file_system_pc::PCFileSystem>();
    kq::file_system_pc::storages::ZipStorage indexed(disk, archive);
    // load_cache reads the stored index and must succeed, while scan walks the archive itself and
    // gives the reference list, compared entry by entry in order.
    ASSERT_TRUE(indexed.load_cache());
    kq::file_system_pc::storages::ZipStorage scanned(disk, archive);
    scanned.scan();
    ASSERT_EQ(indexed.files().size(), scanned.files().size());
    for (size_t i = 0; i < scanned.files().size(); ++i) {
        EXPECT_EQ(indexed.files()[i].name, scanned.files()[i].name);
        EXPECT_EQ(indexed.files()[i].offset, scanned.files()[i].offset);
        EXPECT_EQ(indexed.files()[i].size, scanned.files()[i].size);
    }
}

TEST_F(GeneratedData, DiskFoldersAndDefaultOptionsLieBesideTheExecutable)
{
    // The folders are checked as real directories on disk, not through the mounted file systems.
    for (const char* folder : {"data/animations", "data/en_rd/resources", "data/cursors", "screenbranding"}) {
        EXPECT_TRUE(boost::filesystem::is_directory(kq::system_tools::to_utf8(m_exe) + folder)) << folder;
    }
    for (const char* name : {"config.dat", "game.dat", "developer.dat"}) {
        int64_t time = 0;
        // Only the success flag is checked; the time that is read is not.
        EXPECT_TRUE(m_streams->last_write_time(ResourceID("rt_default_options", name, 0), time)) << name;
    }
    const auto config = m_streams->open_input(ResourceID("rt_default_options", "config.dat", 0));
    ASSERT_TRUE(config);
    // Reads the whole stream into one string.
    const std::string text((std::istreambuf_iterator<char>(*config)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("locale.dictionary=resources.dictionary\n"), std::string::npos) << text;

    // Cursor ids resolve to plain files under data/cursors beside the executable.
    EXPECT_EQ(m_manager->path_of(ResourceID("rt_cursor", "arrow.cur", 0)), m_exe + L"data/cursors/arrow.cur");
}
