/*
 * Checks PCZipFileSystem, which mounts the .wqs archives of a data folder when it is constructed
 * and serves their entries read-only. Lookup folds ASCII case. Archives are built in memory with
 * ZipWriter and written under data/ before each store is made. The tests cover which archive or
 * entry wins, reads that cross buffer windows, .cache index files, broken and truncated archives,
 * refused operations, and copying by URL through FileSystemManager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/filesystem.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>

#include "kq/file_system/FileSystemManager.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/kq/file_system_pc/ZipTestData.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/file_system_pc/zip/ZipBuffer.h"
#include "kq/file_system_pc/zip/ZipIndexWriter.h"
#include "kq/file_system_pc/zip/ZipWriter.h"

using kq::file_system::FileInfo;
using kq::file_system::FileSystemManager;
using kq::file_system::Url;
using kq::file_system_pc::PCFileSystem;
using kq::file_system_pc::PCZipFileSystem;
using kq::file_system_pc::zip::ZipWriter;
using kq::test::TemporaryFolder;

namespace {

class PCZipFileSystemTest : public ::testing::Test
{
protected:
    // Creates data/ up front, so a store can mount it even when a test writes no archive. data()
    // ends with a slash, so names append directly.
    PCZipFileSystemTest() { boost::filesystem::create_directory(kq::system_tools::to_utf8(data())); }

    std::wstring data() const { return m_folder.path(L"data/"); }

    void write_archive(const std::wstring& name, const ZipWriter& writer)
    {
        m_folder.write(L"data/" + name, writer.bytes());
    }

    static std::string read(PCZipFileSystem& store, const std::wstring& path)
    {
        auto in = store.open_input(path);
        if (!in) {
            return "<none>";
        }
        return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
    }

    TemporaryFolder m_folder;
};

} // namespace

// b.wqs mounts after a.wqs and overrides the same name in other case. Inside a.wqs, the later
// "DUP.TXT" wins. "my data.wqs" and "Z.WQS" fall outside the "*.wqs" mask. Lookup does not strip a
// leading "/" or "./".
TEST_F(PCZipFileSystemTest, LaterArchivesAndLaterEntriesWinWhateverTheCase)
{
    ZipWriter first;
    first.add_file(L"en_rd/textures/x.png", "from a");
    first.add_file(L"only_a.txt", "a");
    first.add_file(L"dup.txt", "first of a");
    first.add_file(L"DUP.TXT", "second of a");
    write_archive(L"a.wqs", first);
    ZipWriter second;
    second.add_file(L"EN_RD/Textures/X.png", "from b");
    write_archive(L"b.wqs", second);
    ZipWriter ignored;
    ignored.add_file(L"en_rd/textures/x.png", "from a name the mask refuses");
    write_archive(L"my data.wqs", ignored);
    write_archive(L"Z.WQS", ignored);

    PCZipFileSystem store(data());
    EXPECT_EQ(read(store, L"en_rd/textures/x.png"), "from b");
    EXPECT_EQ(read(store, L"EN_RD/Textures/X.PNG"), "from b");
    EXPECT_EQ(read(store, L"Only_A.txt"), "a");
    EXPECT_EQ(read(store, L"dup.txt"), "second of a");
    EXPECT_EQ(read(store, L"/only_a.txt"), "<none>");
    EXPECT_EQ(read(store, L"./only_a.txt"), "<none>");
    EXPECT_EQ(read(store, L"missing"), "<none>");
}

TEST_F(PCZipFileSystemTest, NonAsciiNamesAreFoundByTheirUtf8Names)
{
    ZipWriter writer;
    writer.add_file(L"textures/\u00e9t\u00e9.png", "summer");
    write_archive(L"a.wqs", writer);
    PCZipFileSystem store(data());
    EXPECT_EQ(read(store, L"TEXTURES/\u00e9t\u00e9.png"), "summer");
    // Only A..Z are folded.
    EXPECT_EQ(read(store, L"textures/\u00c9t\u00e9.png"), "<none>");
}

TEST_F(PCZipFileSystemTest, LargeEntryReadsExactlyAcrossWindows)
{
    // The 600 KiB entry is read in chunks of 65543 bytes, so chunk ends fall across window
    // boundaries. The loop keeps the final short read through gcount.
    const std::string big = kq::test::pattern_bytes(600 * 1024, 3);
    ZipWriter writer;
    writer.add_file(L"small", "s");
    writer.add_file(L"big.bin", big);
    write_archive(L"a.wqs", writer);
    PCZipFileSystem store(data());

    auto in = store.open_input(L"big.bin");
    ASSERT_TRUE(in);
    std::string read;
    char chunk[65536 + 7];
    while (in->read(chunk, sizeof(chunk)) || in->gcount() > 0) {
        read.append(chunk, static_cast<std::size_t>(in->gcount()));
    }
    EXPECT_TRUE(in->eof());
    EXPECT_FALSE(in->bad());
    EXPECT_TRUE(read == big) << read.size();

    // clear resets the end-of-file state so the seeks work. The end offset must equal the entry
    // size.
    in->clear();
    in->seekg(0, std::ios_base::end);
    EXPECT_EQ(in->tellg(), static_cast<std::streamoff>(big.size()));
    in->seekg(0);
    EXPECT_EQ(in->get(), static_cast<unsigned char>(big[0]));
}

TEST_F(PCZipFileSystemTest, XmlArchiveLoadsFromAnEntry)
{
    std::map<std::wstring, std::string> saved;
    for (int i = 0; i < 20000; ++i) {
        saved[L"key \u00e9 " + std::to_wstring(i)] = "value <" + std::to_string(i * 31) + "> & more";
    }
    std::ostringstream xml;
    {
        boost::archive::xml_oarchive ar(xml);
        ar << boost::serialization::make_nvp("table", saved);
    }
    // An XML text larger than two windows forces the archive parser to read across windows.
    ASSERT_GT(xml.str().size(), 2 * kq::file_system_pc::zip::ZipBuffer::window_bytes);
    ZipWriter writer;
    writer.add_file(L"levels/table.xml", xml.str());
    write_archive(L"a.wqs", writer);
    PCZipFileSystem store(data());

    auto in = store.open_input(L"levels/table.xml");
    ASSERT_TRUE(in);
    std::map<std::wstring, std::string> loaded;
    {
        boost::archive::xml_iarchive ar(*in);
        ar >> boost::serialization::make_nvp("table", loaded);
    }
    EXPECT_TRUE(loaded == saved);
}

TEST_F(PCZipFileSystemTest, MountUsesAnIndexAndFallsBackWhenItDoesNotFit)
{
    ZipWriter writer;
    writer.add_file(L"a.txt", "real");
    write_archive(L"a.wqs", writer);
    const std::string archive = writer.bytes();

    // The .cache record points at offset 0 and is 4 bytes long, so reading it gives the archive's
    // first 4 raw bytes. Because the index replaces the archive's own directory, "a.txt" is not
    // found.
    std::vector<kq::file_system_pc::storages::ZipStorageFileData> records(1);
    records[0].name = L"from_index.txt";
    records[0].offset = 0;
    records[0].size = 4;
    std::ostringstream index;
    kq::file_system_pc::zip::ZipIndexWriter::write(index, records);
    m_folder.write(L"data/a.wqs.cache", index.str());
    {
        PCZipFileSystem store(data());
        EXPECT_EQ(read(store, L"from_index.txt"), archive.substr(0, 4));
        EXPECT_EQ(read(store, L"a.txt"), "<none>");
    }

    // With offset size - 3 and length 4, the record runs past the end of the archive. The index is
    // then dropped, and the archive's own directory is read instead.
    records[0].offset = archive.size() - 3;
    std::ostringstream outside;
    kq::file_system_pc::zip::ZipIndexWriter::write(outside, records);
    m_folder.write(L"data/a.wqs.cache", outside.str());
    PCZipFileSystem store(data());
    EXPECT_EQ(read(store, L"from_index.txt"), "<none>");
    EXPECT_EQ(read(store, L"a.txt"), "real");
}

TEST_F(PCZipFileSystemTest, ArchiveTruncatedAfterTheMountFailsInsteadOfGivingZeros)
{
    const std::string big = kq::test::pattern_bytes(300 * 1024, 5);
    ZipWriter writer;
    writer.add_file(L"big.bin", big);
    write_archive(L"a.wqs", writer);
    PCZipFileSystem store(data());

    const std::size_t kept = 200 * 1024;
    // 30 is the fixed size of a ZIP local file header and 7 is the length of "big.bin". So the
    // file keeps exactly 200 KiB of entry data, which is what the read below expects.
    boost::filesystem::resize_file(kq::system_tools::to_utf8(data() + L"a.wqs"), 30 + 7 + kept);
    auto in = store.open_input(L"big.bin");
    ASSERT_TRUE(in);
    std::string read(big.size(), '\0');
    in->read(read.data(), static_cast<std::streamsize>(read.size()));
    EXPECT_EQ(static_cast<std::size_t>(in->gcount()), kept);
    EXPECT_TRUE(read.compare(0, kept, big, 0, kept) == 0);
    in->clear();
    in->get();
    // Reading past the cut sets badbit instead of returning zeros.
    EXPECT_TRUE(in->bad());
}

TEST_F(PCZipFileSystemTest, BrokenArchiveStopsTheMount)
{
    ZipWriter good;
    good.add_file(L"a", "a");
    write_archive(L"a.wqs", good);
    m_folder.write(L"data/b.wqs", "not an archive");
    // The mount's failure, then which archive and what is wrong with it.
    EXPECT_EQ(kq::test::thrown_text([&] { PCZipFileSystem store(data()); }),
              "exception in archive " + kq::system_tools::to_utf8(data()) + "b.wqs: Zip: Signature not supported!");
}

TEST_F(PCZipFileSystemTest, EmptyOrMissingFolderMountsAnEmptyStore)
{
    PCZipFileSystem empty(data());
    // An empty folder and a missing folder both mount with no entries.
    EXPECT_FALSE(empty.open_input(L"a"));
    PCZipFileSystem missing(m_folder.path(L"no/such/"));
    EXPECT_FALSE(missing.open_input(L"a"));
}

TEST_F(PCZipFileSystemTest, ChangesAndQueriesRefuse)
{
    ZipWriter writer;
    writer.add_file(L"a.txt", "a");
    write_archive(L"a.wqs", writer);
    PCZipFileSystem store(data());
    FileInfo info;
    int64_t time = 0;
    std::vector<FileInfo> files;
    const std::string not_implemented = "NOT_IMPLEMENTED_POINT_REACHED AT {0}({1}) ";
    const std::string read_only = "u cannot do this inside zip archive";
    const struct
    {
        const char* what;
        std::function<void()> action;
        std::string text;
    } cases[] = {
        {"create_directory", [&] { store.create_directory(L"x"); }, read_only},
        {"remove_directory", [&] { store.remove_directory(L"x"); }, read_only},
        {"copy_file", [&] { store.copy_file(L"a.txt", L"b.txt", true); }, read_only},
        {"remove_file", [&] { store.remove_file(L"a.txt"); }, read_only},
        {"string_for", [&] { store.string_for(L"a.txt"); }, read_only},
        {"add_archive", [&] { store.add_archive(L"x.wqs"); }, read_only},
        {"remove_archive", [&] { store.remove_archive(L"a.wqs"); }, read_only},
        {"open_output of a missing path", [&] { store.open_output(L"missing"); }, "path not found"},
        {"file_info", [&] { store.file_info(L"a.txt", info); }, not_implemented},
        {"exists", [&] { store.exists(L"a.txt"); }, not_implemented},
        {"list_files with a match", [&] { store.list_files(data() + L"*.wqs", files); }, not_implemented},
    };
    for (const auto& c : cases) {
        // Each refused call must throw with exactly the expected text.
        EXPECT_EQ(kq::test::thrown_text(c.action), c.text) << c.what;
    }
    // open_output of an existing entry returns null rather than throwing.
    EXPECT_FALSE(store.open_output(L"A.TXT"));
    // The write time is the disk's.
    EXPECT_TRUE(store.last_write_time(data() + L"a.wqs", time));
    EXPECT_FALSE(store.last_write_time(L"a.txt", time));
}

TEST_F(PCZipFileSystemTest, RegistryCopiesAnEntryToTheDisk)
{
    ZipWriter writer;
    const std::string bytes = kq::test::pattern_bytes(70000, 9);
    writer.add_file(L"fonts/base.png", bytes);
    write_archive(L"a.wqs", writer);
    FileSystemManager manager;
    manager.register_file_system(L"zip", std::make_shared<PCZipFileSystem>(data()));
    manager.register_file_system(L"file", std::make_shared<PCFileSystem>());

    // Url collapses the doubled slash, and the store folds "Fonts" to find the entry before the
    // manager copies it to disk.
    EXPECT_TRUE(manager.copy_file(Url(L"zip://Fonts//base.png"), Url(L"file://" + m_folder.path(L"copy.png")), true));
    EXPECT_TRUE(m_folder.read(L"copy.png") == bytes);
}
