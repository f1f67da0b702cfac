/*
 * Exercises ZipStorage over zip archives that ZipWriter builds in memory and the fixture writes as
 * "a.wqs" in a temporary folder, read through a PCFileSystem. Entries are listed from the central
 * directory, or by walking the local headers when a comment moves the end record, and each list's
 * bytes are read back through open_input. Broken archives must raise an exact ZipException text.
 * An "a.wqs.cache" index written by ZipIndexWriter, in boost's XML vector form, is taken in place
 * of the archive when it is usable, and an unusable one falls back to scanning the archive.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/vector.hpp>

#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/kq/file_system_pc/ZipTestData.h"
#include "kq/file_system_pc/storages/ZipStorage.h"
#include "kq/file_system_pc/zip/ZipException.h"
#include "kq/file_system_pc/zip/ZipIndexWriter.h"
#include "kq/file_system_pc/zip/ZipWriter.h"

using kq::file_system_pc::PCFileSystem;
using kq::file_system_pc::storages::ZipStorage;
using kq::file_system_pc::storages::ZipStorageFileData;
using kq::file_system_pc::zip::ZipIndexWriter;
using kq::file_system_pc::zip::ZipWriter;
using kq::test::TemporaryFolder;

namespace {

// The exact pattern texts of the ZipException that each kind of broken archive raises.
const char* const central_error = "read_central_directory_file_header_real error!!!";
const char* const compress_error = "Zip: Compress method unsuported!";
const char* const name_error = "Zip: File name not found!";
const char* const signature_error = "Zip: Signature not supported!";
const char* const outside_error = "Zip: Record outside the archive!";
const char* const descriptor_error = "Zip: Data descriptor entry without sizes!";

class ZipStorageTest : public ::testing::Test
{
protected:
    // Loads the bytes as "a.wqs"; the list it read.
    std::vector<ZipStorageFileData> load(const std::string& bytes)
    {
        // The file is rewritten before every load, so each call sees only these bytes, together
        // with any "a.wqs.cache" left in the folder.
        m_folder.write(L"a.wqs", bytes);
        ZipStorage storage(m_disk, m_folder.path(L"a.wqs"));
        storage.load();
        return storage.files();
    }

    // The ZipException text that loading the bytes raises, "" for none.
    std::string load_error(const std::string& bytes)
    {
        m_folder.write(L"a.wqs", bytes);
        try {
            ZipStorage storage(m_disk, m_folder.path(L"a.wqs"));
            storage.load();
        } catch (const kq::file_system_pc::zip::ZipException& e) {
            // These zip errors carry no arguments, so the pattern alone is the text compared.
            EXPECT_EQ(e.message().m_count, 0);
            return e.message().m_pattern;
        }
        return std::string();
    }

    // Each listed entry's bytes, read through the storage's entry stream.
    std::vector<std::string> contents(const std::vector<ZipStorageFileData>& files)
    {
        // A fresh storage, never loaded, opens entries from the records alone, so the offsets and
        // sizes in the list must be enough to find the data.
        ZipStorage storage(m_disk, m_folder.path(L"a.wqs"));
        std::vector<std::string> result;
        for (const auto& file : files) {
            auto in = storage.open_input(file);
            result.emplace_back(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
        }
        return result;
    }

    TemporaryFolder m_folder;
    std::shared_ptr<PCFileSystem> m_disk = std::make_shared<PCFileSystem>();
};

// Five entries: a 3000-byte file, a directory entry, an empty file, a non-ASCII name and the first
// name again. expect_sample_list shows the two empty entries left out and the repeated name kept
// as its own record, in archive order.
ZipWriter sample_writer()
{
    ZipWriter writer;
    writer.add_file(L"en_rd/textures/x.png", kq::test::pattern_bytes(3000, 1));
    writer.add_file(L"en_rd/", "");
    writer.add_file(L"empty.txt", "");
    writer.add_file(L"Textures/\u00e9t\u00e9 \u65e5\u672c.png", "utf8");
    writer.add_file(L"en_rd/textures/x.png", "second");
    return writer;
}

void expect_sample_list(const std::vector<ZipStorageFileData>& files)
{
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, L"en_rd/textures/x.png");
    EXPECT_EQ(files[0].size, 3000u);
    EXPECT_EQ(files[1].name, L"Textures/\u00e9t\u00e9 \u65e5\u672c.png");
    EXPECT_EQ(files[2].name, L"en_rd/textures/x.png");
    EXPECT_EQ(files[2].size, 6u);
}

} // namespace

TEST_F(ZipStorageTest, CentralDirectoryAndWalkListTheSameEntries)
{
    // Without a comment the end record sits at the archive's very end, and the listing comes from
    // the central directory.
    ZipWriter writer = sample_writer();
    const auto central = load(writer.bytes());
    expect_sample_list(central);
    EXPECT_EQ(contents(central), (std::vector<std::string> {kq::test::pattern_bytes(3000, 1), "utf8", "second"}));

    writer.set_comment("a comment moves the end record, so the records are walked");
    const auto walked = load(writer.bytes());
    expect_sample_list(walked);
    for (std::size_t i = 0; i < walked.size(); ++i) {
        // Both ways of reading must find the same data, so offsets and sizes match record for
        // record.
        EXPECT_EQ(walked[i].offset, central[i].offset);
        EXPECT_EQ(walked[i].size, central[i].size);
    }
}

TEST_F(ZipStorageTest, AnEndRecordAloneIsAnEmptyArchive)
{
    const std::string bytes = ZipWriter().bytes();
    // 22 bytes is the length of a zip end-of-central-directory record with no comment.
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_TRUE(load(bytes).empty());
}

TEST_F(ZipStorageTest, NonAsciiNamesAreUtf8WithTheLanguageFlag)
{
    ZipWriter writer;
    writer.add_file(L"plain", "a");
    writer.add_file(L"\u00e4/\u65e5", "b");
    const std::string bytes = writer.bytes();
    // Bit 11 (0x800) of the general purpose flags at byte 6 of a local header is the zip flag for
    // UTF-8 names; an ASCII name is written without it.
    EXPECT_EQ(kq::test::get16_at(bytes, 6) & 0x800, 0);
    // The second local header follows the first: 30 fixed header bytes, the 5-byte name "plain"
    // and 1 data byte, so it starts at 36.
    const std::size_t second = 30 + 5 + 1;
    // 0x04034b50 is the local file header signature as read little-endian.
    ASSERT_EQ(kq::test::get32_at(bytes, second), 0x04034b50u);
    EXPECT_EQ(kq::test::get16_at(bytes, second + 6) & 0x800, 0x800);
    EXPECT_EQ(load(bytes).at(1).name, L"\u00e4/\u65e5");
}

TEST_F(ZipStorageTest, EachBrokenArchiveRaisesItsText)
{
    auto deflated = [](bool comment) {
        ZipWriter writer;
        writer.add_file(L"a", "stored");
        ZipWriter::Entry entry;
        entry.name = L"b";
        entry.data = "\x4b\x4c\x4a\x06\x00";
        // Method 8 is deflate; only stored data is read, so both the central directory and the
        // walk refuse the entry.
        entry.method = 8;
        entry.uncompressed_size = 3;
        writer.add_entry(entry);
        if (comment) {
            writer.set_comment("c");
        }
        return writer.bytes();
    };
    auto with_central_signature_broken = [] {
        ZipWriter writer;
        writer.add_file(L"a", "data");
        std::string bytes = writer.bytes();
        // The end record's last 6 bytes are its central directory offset and comment length, so
        // this reads the directory's offset and overwrites the central record's signature there.
        kq::test::put32_at(bytes, kq::test::get32_at(bytes, bytes.size() - 6), 0x12345678);
        return bytes;
    };
    auto with_local_offset_broken = [] {
        ZipWriter writer;
        writer.add_file(L"a", "data");
        std::string bytes = writer.bytes();
        const uint32_t directory = kq::test::get32_at(bytes, bytes.size() - 6);
        // Byte 42 of a central record is the local header offset; 3 points into the middle of the
        // first local header.
        kq::test::put32_at(bytes, directory + 42, 3);
        return bytes;
    };
    auto with_central_size_too_large = [] {
        ZipWriter writer;
        writer.add_file(L"a", "data");
        std::string bytes = writer.bytes();
        const uint32_t directory = kq::test::get32_at(bytes, bytes.size() - 6);
        // Byte 24 of a central record is the uncompressed size; 1000 runs past the 4 data bytes
        // and the archive's end.
        kq::test::put32_at(bytes, directory + 24, 1000);
        return bytes;
    };
    auto nameless = [] {
        ZipWriter writer;
        // The comment forces the walk, which reports the missing name.
        writer.add_file(L"", "data");
        writer.set_comment("c");
        return writer.bytes();
    };
    auto truncated = [] {
        ZipWriter writer;
        writer.add_file(L"a", kq::test::pattern_bytes(100));
        // 60 bytes keep the 30-byte header, the 1-byte name and 29 of the 100 data bytes, and no
        // end record.
        return writer.bytes().substr(0, 60);
    };
    // The sizes live only in the descriptor after the data, and the comment forces a walk, so the
    // walk cannot tell where the data ends.
    auto descriptor_without_sizes = [] {
        ZipWriter writer;
        ZipWriter::Entry entry;
        entry.name = L"a";
        entry.data = "data";
        entry.data_descriptor = true;
        writer.add_entry(entry);
        writer.set_comment("c");
        return writer.bytes();
    };
    const struct
    {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"deflated, central directory", deflated(false), compress_error},
        {"deflated, walk", deflated(true), compress_error},
        {"central signature", with_central_signature_broken(), central_error},
        {"local header offset", with_local_offset_broken(), central_error},
        {"central directory offset past the end", [] {
             std::string bytes = ZipWriter().bytes();
             // Byte 16 of the end record is the central directory offset; 1000 lies far past the
             // 22-byte file.
             kq::test::put32_at(bytes, 16, 1000);
             return bytes;
         }(),
         central_error},
        {"central size past the end", with_central_size_too_large(), outside_error},
        {"name missing", nameless(), name_error},
        {"unknown signature", std::string("this is no zip archive at all"), signature_error},
        {"zero padding", ZipWriter().bytes().substr(0, 0) + std::string(8, '\0'), signature_error},
        {"truncated data", truncated(), outside_error},
        {"truncated header", truncated().substr(0, 20), outside_error},
        {"data descriptor without sizes, walk", descriptor_without_sizes(), descriptor_error},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load_error(c.bytes), c.error) << c.what;
    }
}

TEST_F(ZipStorageTest, DataDescriptorEntriesKeepTheirSizes)
{
    ZipWriter writer;
    writer.add_file(L"first", "1");
    ZipWriter::Entry entry;
    entry.name = L"streamed";
    entry.data = kq::test::pattern_bytes(500);
    entry.data_descriptor = true;
    writer.add_entry(entry);
    writer.add_file(L"last", "333");

    // Through the central directory the sizes come from the central records.
    auto files = load(writer.bytes());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[1].name, L"streamed");
    EXPECT_EQ(contents(files), (std::vector<std::string> {"1", kq::test::pattern_bytes(500), "333"}));

    // The walk takes the descriptor, with or without its signature, when the
    // local header tells where the data ends.
    ZipWriter sized;
    sized.add_file(L"first", "1");
    // With the sizes also in the local header the walk can step over the data and read the
    // descriptor.
    entry.sizes_in_local_header = true;
    sized.add_entry(entry);
    sized.add_file(L"last", "333");
    sized.set_comment("c");
    std::string bytes = sized.bytes();
    files = load(bytes);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(contents(files), (std::vector<std::string> {"1", kq::test::pattern_bytes(500), "333"}));

    // "PK\7\8" is the optional data descriptor signature; erasing it leaves an unsigned descriptor
    // of the same entry.
    const std::size_t descriptor = bytes.find(std::string("\x50\x4b\x07\x08", 4));
    ASSERT_NE(descriptor, std::string::npos);
    bytes.erase(descriptor, 4);
    files = load(bytes);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(contents(files), (std::vector<std::string> {"1", kq::test::pattern_bytes(500), "333"}));
}

// With flag bit 3 the local header's size is not the entry's: streamed
// writers fill it before they know the size. The central record gives it, or
// on the walk the descriptor after the data.
TEST_F(ZipStorageTest, FlaggedEntriesTakeTheirSizeFromTheDescriptorOrTheCentralRecord)
{
    const std::string data = kq::test::pattern_bytes(500);
    ZipWriter::Entry entry;
    entry.name = L"streamed";
    entry.data = data;
    entry.data_descriptor = true;
    entry.sizes_in_local_header = true;

    // The archive with the local header of "streamed" claiming `local_size`.
    auto archive = [&](bool walked, uint32_t local_size) {
        ZipWriter writer;
        writer.add_file(L"first", "1");
        writer.add_entry(entry);
        writer.add_file(L"last", "333");
        if (walked) {
            writer.set_comment("a comment moves the end record, so the records are walked");
        }
        std::string bytes = writer.bytes();
        const std::string local_signature("\x50\x4b\x03\x04", 4);
        std::size_t header = bytes.find(local_signature);
        // A local header's name starts at byte 30, so the loop skips the headers of "first" and
        // "last".
        while (header != std::string::npos && bytes.compare(header + 30, 8, "streamed") != 0) {
            header = bytes.find(local_signature, header + 1);
        }
        EXPECT_NE(header, std::string::npos);
        for (int i = 0; i < 4; ++i) {
            // Byte 22 of a local header is the uncompressed size, the field overwritten with
            // `local_size`.
            bytes[header + 22 + i] = char((local_size >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    const auto without_descriptor_signature = [](std::string bytes) {
        bytes.erase(bytes.find(std::string("\x50\x4b\x07\x08", 4)), 4);
        return bytes;
    };

    struct Case
    {
        std::string m_label;
        std::string m_bytes;
    };
    std::vector<Case> cases;
    // Sizes of zero, too small and one byte too large each have to be ignored in favour of the
    // true 500.
    for (const uint32_t local_size : {0u, 7u, 501u}) {
        const std::string size = " claiming " + std::to_string(local_size);
        cases.push_back({"central directory" + size, archive(false, local_size)});
        cases.push_back({"walk" + size, archive(true, local_size)});
        cases.push_back({"walk, unsigned descriptor" + size, without_descriptor_signature(archive(true, local_size))});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_label);
        const auto files = load(c.m_bytes);
        ASSERT_EQ(files.size(), 3u);
        EXPECT_EQ(files[1].name, L"streamed");
        EXPECT_EQ(files[1].size, 500u);
        EXPECT_EQ(contents(files), (std::vector<std::string> {"1", data, "333"}));
    }
}

TEST_F(ZipStorageTest, IndexFileIsUsedInsteadOfTheArchive)
{
    ZipWriter writer = sample_writer();
    std::string bytes = writer.bytes();
    m_folder.write(L"a.wqs", bytes);
    // Writes "a.wqs.cache" beside the archive from the intact bytes, before they are damaged.
    ASSERT_TRUE(ZipIndexWriter::write_for(m_disk, m_folder.path(L"a.wqs")));

    // Breaking the central directory would stop a scan; the index is enough.
    kq::test::put32_at(bytes, kq::test::get32_at(bytes, bytes.size() - 6), 0);
    const auto files = load(bytes);
    expect_sample_list(files);
    EXPECT_EQ(contents(files), (std::vector<std::string> {kq::test::pattern_bytes(3000, 1), "utf8", "second"}));
}

TEST_F(ZipStorageTest, StaleIndexInsideTheArchiveIsTakenAsItIs)
{
    const std::string bytes = sample_writer().bytes();
    // An index naming an entry the archive does not hold, and a zero-size record starting exactly
    // at the archive's end.
    std::vector<ZipStorageFileData> stale(2);
    stale[0].name = L"not/in/the/archive";
    stale[0].offset = 10;
    stale[0].size = 5;
    stale[1].name = L"zero";
    stale[1].offset = bytes.size();
    stale[1].size = 0;
    std::ostringstream index;
    ASSERT_TRUE(ZipIndexWriter::write(index, stale));
    m_folder.write(L"a.wqs.cache", index.str());

    const auto files = load(bytes);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, L"not/in/the/archive");
    EXPECT_EQ(files[1].name, L"zero");
    // The record is read as it stands, so its bytes are simply archive bytes 10 to 14, whatever
    // they hold.
    EXPECT_EQ(contents(files)[0], bytes.substr(10, 5));
}

TEST_F(ZipStorageTest, UnusableIndexFallsBackToTheArchive)
{
    const std::string bytes = sample_writer().bytes();
    auto index_with = [](uint64_t offset, uint32_t size) {
        std::vector<ZipStorageFileData> records(1);
        records[0].name = L"x";
        records[0].offset = offset;
        records[0].size = size;
        std::ostringstream index;
        ZipIndexWriter::write(index, records);
        return index.str();
    };
    // A count of 4000000000000 is far more records than the text could hold.
    std::string huge_count = index_with(0, 1);
    const std::size_t count = huge_count.find("<count>1</count>");
    ASSERT_NE(count, std::string::npos);
    // 16 is the length of "<count>1</count>".
    huge_count.replace(count, 16, "<count>4000000000000</count>");

    const struct
    {
        const char* what;
        std::string index;
    } cases[] = {
        {"record past the end", index_with(bytes.size() - 2, 3)},
        {"record starting past the end", index_with(bytes.size() + 1, 0)},
        {"offset overflowing", index_with(~uint64_t(0), 2)},
        {"count larger than the file", huge_count},
        {"not an XML archive", "garbage"},
        {"empty", ""},
        {"cut short", index_with(0, 1).substr(0, 200)},
    };
    for (const auto& c : cases) {
        m_folder.write(L"a.wqs.cache", c.index);
        const auto files = load(bytes);
        SCOPED_TRACE(c.what);
        expect_sample_list(files);
    }
}

TEST_F(ZipStorageTest, IndexIsTheLibrarysOwnVectorForm)
{
    std::vector<ZipStorageFileData> records(3);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].name = L"n\u00e9" + std::to_wstring(i);
        records[i].offset = i * 7;
        records[i].size = static_cast<uint32_t>(i);
    }

    // Ours read by the library's vector.
    std::ostringstream ours;
    ZipIndexWriter::write(ours, records);
    std::vector<ZipStorageFileData> read_back;
    {
        std::istringstream in(ours.str());
        // The default archive checks tags, so the writer's element names must be the ones the
        // library's vector form uses.
        boost::archive::xml_iarchive ar(in);
        ar >> boost::serialization::make_nvp("m_files", read_back);
    }
    ASSERT_EQ(read_back.size(), records.size());

    // The library's vector read by the storage.
    std::ostringstream theirs;
    {
        boost::archive::xml_oarchive ar(theirs);
        const std::vector<ZipStorageFileData>& saved = records;
        ar << boost::serialization::make_nvp("m_files", saved);
    }
    // The library's vector output must equal the writer's byte for byte.
    EXPECT_EQ(theirs.str(), ours.str());
    // The archive is 100 bytes of 'z' and no zip at all, so only the index can supply the list.
    // Its records at offsets 0, 7 and 14 with sizes 0, 1 and 2 end at byte 16, inside the file.
    m_folder.write(L"a.wqs", std::string(100, 'z'));
    m_folder.write(L"a.wqs.cache", theirs.str());
    ZipStorage storage(m_disk, m_folder.path(L"a.wqs"));
    ASSERT_TRUE(storage.load_cache());
    ASSERT_EQ(storage.files().size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(storage.files()[i].name, records[i].name);
        EXPECT_EQ(storage.files()[i].offset, records[i].offset);
        EXPECT_EQ(storage.files()[i].size, records[i].size);
        EXPECT_EQ(read_back[i].name, records[i].name);
    }
}

namespace {

// A record as the library writes a wide string.
struct WideRecord
{
    // Same element names as an index record, but with the name serialized by the library as a wide
    // string.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("name", name);
        ar& boost::serialization::make_nvp("offset", offset);
        ar& boost::serialization::make_nvp("size", size);
    }
    std::wstring name;
    uint64_t offset = 0;
    uint32_t size = 0;
};

} // namespace

TEST_F(ZipStorageTest, IndexNamesAreUtf8TextAndNeverHang)
{
    // The library's wide-string form under the UTF-8 locale reads the same.
    std::vector<WideRecord> wide(1);
    // The name also carries the XML special characters "<&>", which the library writes escaped.
    wide[0].name = L"\u00e9t\u00e9/\u65e5 <&>";
    // Offset 0 and size 1 fit inside the 3-byte archive "abc", so the record passes the range
    // check.
    wide[0].size = 1;
    std::ostringstream theirs;
    {
        boost::archive::xml_oarchive ar(theirs);
        const std::vector<WideRecord>& saved = wide;
        ar << boost::serialization::make_nvp("m_files", saved);
    }
    m_folder.write(L"a.wqs", "abc");
    m_folder.write(L"a.wqs.cache", theirs.str());
    ZipStorage storage(m_disk, m_folder.path(L"a.wqs"));
    ASSERT_TRUE(storage.load_cache());
    EXPECT_EQ(storage.files().at(0).name, wide[0].name);

    // Bytes that are no UTF-8, a NUL and a cut sequence become U+FFFD or stay.
    const std::string name = "\xff\xfe" + std::string(1, '\0') + "a\xc3";
    const std::string good = theirs.str();
    const std::size_t at = good.find("<name>") + 6;
    // Splices the raw bytes between the name tags, bypassing the library's escaping.
    std::string index = good.substr(0, at) + name + good.substr(good.find("</name>"));
    m_folder.write(L"a.wqs.cache", index);
    ZipStorage broken(m_disk, m_folder.path(L"a.wqs"));
    ASSERT_TRUE(broken.load_cache());
    // The loaded name must be exactly what from_utf8 makes of the same bytes.
    EXPECT_EQ(broken.files().at(0).name, kq::system_tools::from_utf8(name));
}

TEST_F(ZipStorageTest, IndexCutAnywhereNeverEndsTheProcess)
{
    const std::string bytes = sample_writer().bytes();
    m_folder.write(L"a.wqs", bytes);
    ASSERT_TRUE(ZipIndexWriter::write_for(m_disk, m_folder.path(L"a.wqs")));
    const std::string index = m_folder.read(L"a.wqs.cache");
    // Every prefix of a good index, from empty to whole, is tried; the shorter ones must fall back
    // to scanning and the whole one loads as the index, and both give the sample list.
    for (std::size_t cut = 0; cut <= index.size(); ++cut) {
        m_folder.write(L"a.wqs.cache", index.substr(0, cut));
        ZipStorage storage(m_disk, m_folder.path(L"a.wqs"));
        storage.load();
        SCOPED_TRACE(cut);
        expect_sample_list(storage.files());
    }
}

TEST_F(ZipStorageTest, OutputIsNeverOffered)
{
    const auto files = load(sample_writer().bytes());
    ZipStorage storage(m_disk, m_folder.path(L"a.wqs"));
    // Storage over an archive is read-only, so asking for an output stream gives nothing.
    EXPECT_FALSE(storage.open_output(files[0]));
}
