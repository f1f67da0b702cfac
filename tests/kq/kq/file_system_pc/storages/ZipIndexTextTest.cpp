/*
 * Checks ZipIndexText::read, which reads the index text that ZipIndexWriter writes, against the
 * boost xml_iarchive reading of the same text through ZipIndexList. Fixed record lists are written
 * and must read back field for field; a table of altered texts must be refused with the output
 * vector emptied; and randomly damaged indexes may be refused freely, but any text read accepts
 * must also be accepted by the library and give the same records. The record bound passed to read
 * is the text length divided by ZipIndexList::min_record_bytes, except where a test lowers it on
 * purpose.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>

#include "kq/file_system_pc/storages/ZipIndexList.h"
#include "kq/file_system_pc/storages/ZipIndexText.h"
#include "kq/file_system_pc/zip/ZipIndexWriter.h"

using kq::file_system_pc::storages::ZipIndexList;
using kq::file_system_pc::storages::ZipIndexText;
using kq::file_system_pc::storages::ZipStorageFileData;
using kq::file_system_pc::zip::ZipIndexWriter;

namespace {

ZipStorageFileData record(const std::wstring& name, uint64_t offset, uint32_t size)
{
    ZipStorageFileData file;
    file.name = name;
    file.offset = offset;
    file.size = size;
    return file;
}

// A failed write is only recorded as a test failure, so the caller still gets whatever text was
// produced.
std::string written(const std::vector<ZipStorageFileData>& files)
{
    std::ostringstream out;
    EXPECT_TRUE(ZipIndexWriter::write(out, files));
    return out.str();
}

// The library's reading, as the storage does it when the text is not in the written form.
bool library_read(const std::string& text, std::vector<ZipStorageFileData>& files)
{
    // The library reads from a copy of the text with two extra characters after it, while
    // ZipIndexList is given the length of the text alone.
    std::istringstream in(text + ">>");
    try {
        boost::archive::xml_iarchive ar(in, boost::archive::no_xml_tag_checking);
        ZipIndexList list(files, text.size());
        // The element name matches the one the writer uses for the list, so tag checking is off
        // but the names still line up.
        ar >> boost::serialization::make_nvp("m_files", list);
    } catch (const boost::archive::archive_exception&) {
        // Only archive exceptions count as a refusal; any other exception leaves the test.
        return false;
    }
    return true;
}

void expect_same(const std::vector<ZipStorageFileData>& ours, const std::vector<ZipStorageFileData>& theirs)
{
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].name, theirs[i].name) << i;
        EXPECT_EQ(ours[i].offset, theirs[i].offset) << i;
        EXPECT_EQ(ours[i].size, theirs[i].size) << i;
    }
}

// Cases: no records, one record, a repeated name together with the largest 64-bit offset and
// 32-bit size, and an empty name, a name with spaces and a tab, and a non-ASCII name.
const std::vector<std::vector<ZipStorageFileData>> lists = {
    {},
    {record(L"effects/default_font.fx", 53, 3196)},
    {record(L"a", 0, 0), record(L"en_rd/textures/x.png", 18446744073709551615u, 4294967295u),
     record(L"a", 7, 1)},
    {record(L"", 1, 2), record(L"sp ace/ \t x ", 3, 4), record(L"\u00e9t\u00e9/\u65e5\u672c.png", 5, 6)},
};

} // namespace

TEST(ZipIndexText, ReadsTheWrittenFormAsTheLibraryDoes)
{
    for (const auto& files : lists) {
        const std::string text = written(files);
        std::vector<ZipStorageFileData> ours;
        // Dividing the length by the smallest byte size of a record gives a bound the real count
        // always stays under, so this bound never refuses a good text.
        ASSERT_TRUE(ZipIndexText::read(text, text.size() / ZipIndexList::min_record_bytes, ours)) << text;
        expect_same(ours, files);
    }
}

TEST(ZipIndexText, LeavesToTheLibraryWhatItDoesNotRecognise)
{
    const std::string good = written(lists[2]);
    // Changes the first place where `from` occurs in the good text of lists[2], whose three
    // records include the extreme numbers.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each text must be refused. For example lists[2] holds three records, so a bound of 2 refuses
    // it although the text is otherwise good.
    const struct
    {
        const char* what;
        std::string text;
        uint64_t max_count;
    } cases[] = {
        {"more records than the bound", good, 2},
        {"an entity in a name", written({record(L"x <&> y", 1, 2)}), 100},
        {"another archive version", replaced("archive\" version=\"", "archive\" version=\"1"), 100},
        {"a signed number", replaced("<offset>7<", "<offset>+7<"), 100},
        {"space inside a number", replaced("<offset>7<", "<offset> 7<"), 100},
        {"a size past 32 bits", replaced("<size>4294967295<", "<size>4294967296<"), 100},
        {"an offset past 64 bits", replaced("<offset>18446744073709551615<", "<offset>18446744073709551616<"), 100},
        {"fewer records than counted", replaced("<count>3<", "<count>4<"), 100},
        {"more records than counted", replaced("<count>3<", "<count>2<"), 100},
        {"text after the archive", good + "x", 100},
        {"cut short", good.substr(0, good.size() - 3), 100},
        {"empty", "", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting with one element shows that a refusal also clears the output.
        std::vector<ZipStorageFileData> files(1);
        EXPECT_FALSE(ZipIndexText::read(c.text, c.max_count, files));
        EXPECT_TRUE(files.empty());
    }
}

// Whatever it accepts out of damaged indexes, the library reads the same.
TEST(ZipIndexText, AcceptsNothingTheLibraryReadsDifferently)
{
    // A fixed seed makes each run damage the texts in the same way, so a failure can be
    // reproduced.
    std::mt19937 random(55);
    const std::string pieces[] = {"<", ">", "&", "&amp;", " ", "\n", "\t", "0", "9", "a", "/", "\"", std::string(1, '\0'),
                                  "\xff", "\xc3", "-", "+", "</item>", "<item>", "</name>"};
    int accepted = 0;
    int mutated = 0;
    for (const auto& files : lists) {
        const std::string good = written(files);
        for (int round = 0; round < 1500; ++round) {
            std::string text = good;
            const int changes = 1 + int(random() % 3);
            for (int change = 0; change < changes; ++change) {
                // A position equal to the length is allowed: insert then appends, erase removes
                // nothing and replace appends the piece.
                const std::size_t at = random() % (text.size() + 1);
                const std::string& piece = pieces[random() % std::size(pieces)];
                // The three kinds of damage are inserting a piece, erasing one to four bytes, and
                // overwriting as many bytes as the piece has.
                switch (random() % 3) {
                case 0:
                    text.insert(at, piece);
                    break;
                case 1:
                    text.erase(at, 1 + random() % 4);
                    break;
                default:
                    text.replace(at, piece.size(), piece);
                    break;
                }
            }
            std::vector<ZipStorageFileData> ours;
            // Refusals are not checked here; a refused text is left to the library's own reading.
            if (!ZipIndexText::read(text, text.size() / ZipIndexList::min_record_bytes, ours)) {
                continue;
            }
            ++accepted;
            // A change can leave the text as it was, for example when a byte is overwritten by the
            // same byte, so only texts that differ count as damaged.
            mutated += text != good;
            std::vector<ZipStorageFileData> theirs;
            ASSERT_TRUE(library_read(text, theirs)) << text;
            expect_same(ours, theirs);
            // Stops at the first mismatch and prints the text that caused it.
            if (HasFailure()) {
                FAIL() << text;
            }
        }
    }
    // The damage must reach the accepted texts, or the comparison shows nothing.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(mutated, 50);
}
