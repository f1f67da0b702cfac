/*
 * Runs GameResourceStreamManager against a temporary disk folder reached through the "file" scheme
 * of FileSystemManager. It covers reading, writing, write times and URLs. Names that would leave
 * the type's folder are refused, and types with no folder raise kq::Exception. The manager keeps
 * its own copy of the folder table taken at construction. An optional writable folder per type is
 * read first and takes all writes, but only where a regular file opens there and the ID has not
 * been passed over.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

#include <boost/filesystem.hpp>

#include "TestResources.h"
#include "kq/Exception.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"

using namespace kq::resource_manager;
using namespace kq::resource_manager::testing;
using kq::file_system::FileSystemManager;
using kq::file_system::Url;

namespace {

// A "rt_text" folder on the disk, reached through the registry's "file" scheme.
class DiskStreams : public ::testing::Test
{
protected:
    // The "file" scheme must be registered before any URL below can resolve. "texts" is created,
    // but "no_such_folder" never is, so writes to rt_missing_folder have nowhere to go.
    void SetUp() override
    {
        FileSystemManager::instance().register_file_system(L"file",
                                                           std::make_shared<kq::file_system_pc::PCFileSystem>());
        boost::filesystem::create_directories(kq::system_tools::to_utf8(m_folder.path(L"texts")));
        m_paths.folders()["rt_text"] = Url(L"file://" + m_folder.path(L"texts/"));
        m_paths.folders()["rt_missing_folder"] = Url(L"file://" + m_folder.path(L"no_such_folder"));
        make_streams();
    }

    // Over the table as it is now.
    void make_streams() { m_streams = std::make_shared<GameResourceStreamManager>(m_paths); }

    // Looks at the disk directly, bypassing the stream manager, to see what was or was not
    // created.
    bool exists(const std::wstring& name) const
    {
        return boost::filesystem::exists(kq::system_tools::to_utf8(m_folder.path(name)));
    }

    kq::test::TemporaryFolder m_folder;
    ResourcePathManager m_paths;
    std::shared_ptr<GameResourceStreamManager> m_streams;
};

std::string read_all(std::istream& in)
{
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// A leading slash in "/b.txt" still lands in the texts folder. On a missing file last_write_time
// returns false and leaves time at 42. type_url has no trailing slash even though the folder entry
// was given one.
TEST_F(DiskStreams, OpensReadsWritesAndDates)
{
    m_folder.write(L"texts/a.txt", "alpha");
    const auto in = m_streams->open_input(ResourceID("rt_text", "a.txt", 0));
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), "alpha");

    {
        const auto out = m_streams->open_output(ResourceID("rt_text", "/b.txt", 0));
        ASSERT_TRUE(out);
        *out << "beta";
    }
    EXPECT_EQ(m_folder.read(L"texts/b.txt"), "beta");

    int64_t time = -1;
    EXPECT_TRUE(m_streams->last_write_time(ResourceID("rt_text", "a.txt", 0), time));
    EXPECT_GT(time, 0);
    int64_t untouched = 42;
    EXPECT_FALSE(m_streams->last_write_time(ResourceID("rt_text", "none.txt", 0), untouched));
    EXPECT_EQ(untouched, 42);

    EXPECT_FALSE(m_streams->open_input(ResourceID("rt_text", "none.txt", 0)));
    EXPECT_EQ(m_streams->resource_url(ResourceID("rt_text", "a.txt", 0)).text(), L"file://" + m_folder.path(L"texts/a.txt"));
    EXPECT_EQ(m_streams->type_url("rt_text").text(), L"file://" + m_folder.path(L"texts"));
}

// Parent steps with either slash, an empty name and a full file URL are all refused. Each open
// returns null, last_write_time returns false, and resource_url throws. The backslash name is also
// not created as a literal file inside texts.
TEST_F(DiskStreams, RefusedNamesOpenNothing)
{
    m_folder.write(L"secret.txt", "outside");
    const std::string refused[] = {"../secret.txt", "a/../../secret.txt", "..\\secret.txt", "",
                                   "file://" + kq::system_tools::to_utf8(m_folder.path(L"secret.txt"))};
    for (const std::string& name : refused) {
        const ResourceID id("rt_text", name, 0);
        EXPECT_FALSE(m_streams->open_input(id)) << name;
        EXPECT_FALSE(m_streams->open_wide_input(id)) << name;
        EXPECT_FALSE(m_streams->open_output(id)) << name;
        EXPECT_FALSE(m_streams->open_wide_output(id)) << name;
        int64_t time = 0;
        EXPECT_FALSE(m_streams->last_write_time(id, time)) << name;
        EXPECT_THROW(m_streams->resource_url(id), kq::Exception) << name;
    }
    EXPECT_EQ(m_folder.read(L"secret.txt"), "outside");
    EXPECT_FALSE(exists(L"texts/..\\secret.txt"));
}

// A type with no folder throws rather than returning null, even for the name "..". The missing
// folder is reported before any check of the name.
TEST_F(DiskStreams, TypeWithoutFolderRaises)
{
    EXPECT_THROW(m_streams->open_input(ResourceID("rt_font", "arial.fnt", 0)), kq::Exception);
    EXPECT_THROW(m_streams->open_output(ResourceID("rt_font", "..", 0)), kq::Exception);
    int64_t time = 0;
    EXPECT_THROW(m_streams->last_write_time(ResourceID("rt_font", "x", 0), time), kq::Exception);
    EXPECT_THROW(m_streams->type_url("rt_font"), kq::Exception);
}

// The folder table is the stream manager's own: what the filler does with
// its table afterwards, or that it is gone, does not reach it.
TEST_F(DiskStreams, KeepsItsOwnCopyOfTheFolderTable)
{
    // Entries changed or added in the source table after construction, and that table's
    // destruction, do not reach the manager. It still reads from texts and knows no rt_font
    // folder.
    m_folder.write(L"texts/a.txt", "alpha");
    auto paths = std::make_unique<ResourcePathManager>(m_paths);
    GameResourceStreamManager streams(*paths);
    paths->folders()["rt_text"] = Url(L"file://" + m_folder.path(L"elsewhere"));
    paths->folders()["rt_font"] = Url(L"file://" + m_folder.path(L"fonts"));
    paths.reset();

    const auto in = streams.open_input(ResourceID("rt_text", "a.txt", 0));
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), "alpha");
    EXPECT_THROW(streams.type_url("rt_font"), kq::Exception);
}

// Through ResourceContextManager the loaded size is the file's byte count (4), and path_of gives
// the disk path. Storing to a folder that does not exist returns false without creating it, yet
// still caches the object. A refused name returns an empty pointer rather than throwing.
TEST_F(DiskStreams, ContextsLoadAndStoreThroughTheDisk)
{
    ResourceContextManager manager(m_streams);
    auto context = std::make_shared<TestContext<TextResource>>(m_streams);
    manager.contexts()["rt_text"] = context;
    manager.contexts()["rt_missing_folder"] = context;
    m_folder.write(L"texts/a.txt", "disk");

    const auto a = std::dynamic_pointer_cast<TextResource>(manager.get_resource(ResourceID("rt_text", "a.txt", 0)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->m_text, "disk");
    EXPECT_EQ(a->size(), 4u);
    EXPECT_EQ(manager.path_of(ResourceID("rt_text", "a.txt", 0)), m_folder.path(L"texts/a.txt"));

    auto saved = std::make_shared<TextResource>();
    saved->set_id(ResourceID("rt_text", "saved.txt", 0));
    saved->m_text = "written";
    EXPECT_TRUE(context->store_resource(saved));
    EXPECT_EQ(m_folder.read(L"texts/saved.txt"), "written");
    EXPECT_EQ(saved->size(), 7u);

    // A folder that cannot be written: the failure is reported, the cache keeps the object.
    auto lost = std::make_shared<TextResource>();
    lost->set_id(ResourceID("rt_missing_folder", "x.txt", 0));
    lost->m_text = "nowhere";
    EXPECT_FALSE(context->store_resource(lost));
    EXPECT_EQ(manager.get_resource(lost->id()), lost);
    EXPECT_FALSE(exists(L"no_such_folder"));

    // A refused name fails like a missing file.
    EXPECT_FALSE(manager.get_resource(ResourceID("rt_text", "../texts/a.txt", 0)));
}

// A writable folder (here "made", not there yet) is read before the type's
// own folder and takes every write; it is made on the first write.
TEST_F(DiskStreams, WritableFolderIsReadFirstAndTakesTheWrites)
{
    // Before any write, reads and the URL come from texts. The first write creates "made/a.txt"
    // and leaves texts untouched, and from then on reads and the URL come from "made". Paths
    // stepping out of either folder stay refused.
    m_paths.writable_folders()["rt_text"] = Url(L"file://" + m_folder.path(L"made"));
    make_streams();
    m_folder.write(L"texts/a.txt", "shipped");
    const ResourceID a("rt_text", "a.txt", 0);

    auto in = m_streams->open_input(a);
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), "shipped");
    EXPECT_EQ(m_streams->resource_url(a).text(), L"file://" + m_folder.path(L"texts/a.txt"));

    {
        const auto out = m_streams->open_output(a);
        ASSERT_TRUE(out);
        *out << "made at run time";
    }
    EXPECT_EQ(m_folder.read(L"made/a.txt"), "made at run time");
    EXPECT_EQ(m_folder.read(L"texts/a.txt"), "shipped");
    in = m_streams->open_input(a);
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), "made at run time");
    EXPECT_EQ(m_streams->resource_url(a).text(), L"file://" + m_folder.path(L"made/a.txt"));
    int64_t time = 0;
    EXPECT_TRUE(m_streams->last_write_time(a, time));

    EXPECT_FALSE(m_streams->open_output(ResourceID("rt_text", "../texts/a.txt", 0)));
    EXPECT_FALSE(m_streams->open_input(ResourceID("rt_text", "../made/a.txt", 0)));
    EXPECT_EQ(m_folder.read(L"texts/a.txt"), "shipped");
}

// Only a regular file in the writable folder is read; a folder, a pipe or a
// link leading nowhere there leaves the type's own file to be read, and so
// does an id passed over, until an output of it opens.
TEST_F(DiskStreams, TheWritableFolderIsReadOnlyWhereARegularFileOpens)
{
    // A directory, a FIFO and a link to a missing target are each placed at made/a.txt in turn.
    // open_writable_input gives nothing for any of them, so open_input falls back to the shipped
    // file. Creating the dangling link does not create its target.
    m_paths.writable_folders()["rt_text"] = Url(L"file://" + m_folder.path(L"made"));
    make_streams();
    boost::filesystem::create_directories(kq::system_tools::to_utf8(m_folder.path(L"made")));
    m_folder.write(L"texts/a.txt", "shipped");
    const ResourceID a("rt_text", "a.txt", 0);
    const std::string made = kq::system_tools::to_utf8(m_folder.path(L"made/a.txt"));
    const std::function<void()> entries[] = {
        [&] { boost::filesystem::create_directory(made); },
        [&] { ASSERT_EQ(::mkfifo(made.c_str(), 0600), 0); },
        [&] { boost::filesystem::create_symlink(kq::system_tools::to_utf8(m_folder.path(L"nowhere")), made); },
    };
    for (const auto& plant : entries) {
        // Clears whatever the previous round left at the path. The first round finds nothing
        // there.
        boost::filesystem::remove(made);
        plant();
        EXPECT_FALSE(m_streams->open_writable_input(a));
        auto in = m_streams->open_input(a);
        ASSERT_TRUE(in);
        EXPECT_EQ(read_all(*in), "shipped");
        EXPECT_EQ(m_streams->resource_url(a).text(), L"file://" + m_folder.path(L"texts/a.txt"));
    }
    EXPECT_FALSE(exists(L"nowhere"));

    boost::filesystem::remove(made);
    m_folder.write(L"made/a.txt", "damaged");
    // A passed-over ID is matched by type and name, since device 3 also affects the device-0 ID.
    // Its damaged file is ignored until open_output for it succeeds, and after that the written
    // file is read again.
    m_streams->pass_over_writable(ResourceID("rt_text", "a.txt", 3)); // any device: the file is the same
    EXPECT_FALSE(m_streams->open_writable_input(a));
    auto in = m_streams->open_input(a);
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), "shipped");
    {
        const auto out = m_streams->open_output(a);
        ASSERT_TRUE(out);
        *out << "made again";
    }
    in = m_streams->open_writable_input(a);
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), "made again");
    in = m_streams->open_input(a);
    ASSERT_TRUE(in);
    EXPECT_EQ(read_all(*in), "made again");
}
