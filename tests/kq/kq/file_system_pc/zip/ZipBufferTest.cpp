/*
 * Tests ZipBuffer, a read-only stream buffer over one entry, a byte range of an archive, read
 * through ZipInputStream. The test parameter picks the source: false gives the buffer its own
 * string stream, true gives it an ArchiveFile over a temporary file holding the same bytes. The
 * entry spans several windows of `window` bytes, so reads, seeks, put-back and truncation are
 * checked across window boundaries, and positions are always counted from the entry's start.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "kq/kq/file_system_pc/ZipTestData.h"
#include "kq/file_system_pc/zip/ZipBuffer.h"
#include "kq/file_system_pc/zip/ZipInputStream.h"

using kq::file_system_pc::zip::ArchiveFile;
using kq::file_system_pc::zip::ZipBuffer;
using kq::file_system_pc::zip::ZipInputStream;

namespace {

// A window of 0x40000 bytes is 262144; the 614400-byte entry fills two windows and 90112 bytes of
// a third.
constexpr std::size_t window = 0x40000;
constexpr std::size_t entry_start = 1000;
constexpr std::size_t entry_size = 600 * 1024;

// An archive with the entry at 1000 and bytes around it, read through a
// stream of the entry's own or (the parameter) through a file on disk.
class ZipBufferTest : public ::testing::TestWithParam<bool>
{
protected:
    // Archive bytes from seed 7 with 500 bytes after the entry, so a read past the entry's end
    // would show up as extra bytes.
    ZipBufferTest()
        : m_archive(kq::test::pattern_bytes(entry_start + entry_size + 500, 7))
        , m_entry(m_archive.substr(entry_start, entry_size))
    {
    }

    ~ZipBufferTest() override
    {
        if (!m_path.empty()) {
            std::remove(m_path.c_str());
        }
    }

    // `archive_length` cuts the archive to make it shorter than the entry; npos keeps it whole.
    std::shared_ptr<ZipInputStream> open(std::size_t archive_length = std::string::npos)
    {
        if (!GetParam()) {
            auto archive = std::make_shared<std::istringstream>(m_archive.substr(0, archive_length));
            m_buffer = std::make_shared<ZipBuffer>(archive, entry_start, static_cast<uint32_t>(entry_size));
            return std::make_shared<ZipInputStream>(m_buffer);
        }
        // One temporary file per test is rewritten on every open and removed in the destructor.
        if (m_path.empty()) {
            char name[] = "/tmp/kq_zip_buffer_XXXXXX";
            const int descriptor = mkstemp(name);
            if (descriptor >= 0) {
                close(descriptor);
                m_path = name;
            }
        }
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << m_archive.substr(0, archive_length);
        const auto file = ArchiveFile::open(m_path);
        EXPECT_TRUE(file);
        m_buffer = std::make_shared<ZipBuffer>(file, entry_start, static_cast<uint32_t>(entry_size));
        return std::make_shared<ZipInputStream>(m_buffer);
    }

    std::string m_path;

    std::string m_archive;
    std::string m_entry;
    // Kept so tests can call the stream buffer's own members directly.
    std::shared_ptr<ZipBuffer> m_buffer;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Sources, ZipBufferTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SharedFile" : "OwnStream";
                         });

TEST_P(ZipBufferTest, BlockReadsGiveExactlyTheEntryThenEndOfFile)
{
    // Chunk sizes of one byte, a page, a size that lines up with no window, exactly one window,
    // and more than the whole entry.
    for (std::size_t chunk : {std::size_t(1), std::size_t(4096), std::size_t(100003), window, entry_size + 10}) {
        auto in = open();
        std::string read;
        std::string part(chunk, '\0');
        // A short final read sets fail and eof but still gives bytes, so gcount keeps the loop
        // going once more.
        while (in->read(part.data(), static_cast<std::streamsize>(chunk)) || in->gcount() > 0) {
            read.append(part.data(), static_cast<std::size_t>(in->gcount()));
        }
        EXPECT_TRUE(in->eof()) << chunk;
        EXPECT_FALSE(in->bad()) << chunk;
        EXPECT_TRUE(read == m_entry) << chunk << ": " << read.size() << " bytes";
    }
}

TEST_P(ZipBufferTest, CharacterReadsCrossWindowsAsUnsignedValues)
{
    // A 0xFF byte at the first byte of the second window: returned as a signed char it would
    // become -1, equal to eof, and end the loop early.
    m_archive[entry_start + window] = static_cast<char>(0xFF);
    m_entry[window] = static_cast<char>(0xFF);
    auto in = open();
    std::size_t count = 0;
    bool same = true;
    for (int c = in->get(); c != std::char_traits<char>::eof(); c = in->get()) {
        same = same && c == static_cast<unsigned char>(m_entry[count]);
        if (count == window) {
            EXPECT_EQ(c, 255);
        }
        ++count;
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(count, entry_size);
}

TEST_P(ZipBufferTest, SeekAndTellAreEntryRelative)
{
    auto in = open();
    char ten[10];
    in->read(ten, 10);
    EXPECT_EQ(in->tellg(), 10);

    // Cases run in order, so the `cur` ones start from the position the case before left: window +
    // 5 minus 10 gives window - 5, then plus 3 gives window - 2.
    const struct
    {
        std::streamoff offset;
        std::ios_base::seekdir direction;
        std::streamoff expected;
    } cases[] = {
        {0, std::ios_base::end, static_cast<std::streamoff>(entry_size)},
        {0, std::ios_base::beg, 0},
        {-1, std::ios_base::end, static_cast<std::streamoff>(entry_size - 1)},
        {static_cast<std::streamoff>(window) + 5, std::ios_base::beg, static_cast<std::streamoff>(window + 5)},
        {-10, std::ios_base::cur, static_cast<std::streamoff>(window - 5)},
        {3, std::ios_base::cur, static_cast<std::streamoff>(window - 2)},
        {100, std::ios_base::beg, 100},
        {static_cast<std::streamoff>(entry_size) - 1, std::ios_base::beg, static_cast<std::streamoff>(entry_size - 1)},
    };
    for (const auto& c : cases) {
        // An earlier peek at the end sets eof, which would make the next seek fail.
        in->clear();
        in->seekg(c.offset, c.direction);
        EXPECT_EQ(in->tellg(), c.expected) << c.offset;
        if (c.expected < static_cast<std::streamoff>(entry_size)) {
            EXPECT_EQ(in->peek(), static_cast<unsigned char>(m_entry[static_cast<std::size_t>(c.expected)])) << c.offset;
        } else {
            EXPECT_EQ(in->peek(), std::char_traits<char>::eof());
        }
    }
}

TEST_P(ZipBufferTest, SeeksOutsideTheEntryRaiseOverTheLine)
{
    auto in = open();
    // Position entry_size, the end, is allowed; one past it is not. The overflowing INT64_MIN and
    // INT64_MAX offsets are refused too.
    EXPECT_EQ(kq::test::thrown_text([&] { m_buffer->pubseekpos(entry_size + 1); }), "over the line");
    EXPECT_EQ(kq::test::thrown_text([&] { m_buffer->pubseekoff(-1, std::ios_base::beg); }), "over the line");
    EXPECT_EQ(kq::test::thrown_text([&] { m_buffer->pubseekoff(1, std::ios_base::end); }), "over the line");
    EXPECT_EQ(kq::test::thrown_text([&] { m_buffer->pubseekoff(INT64_MIN, std::ios_base::cur); }), "over the line");
    EXPECT_EQ(kq::test::thrown_text([&] { m_buffer->pubseekoff(INT64_MAX, std::ios_base::end); }), "over the line");

    // Through the stream a failed seek is the bad state; the position stays.
    in->seekg(5);
    // The stream catches the buffer's exception and sets badbit instead of passing it on.
    in->seekg(entry_size + 1);
    EXPECT_TRUE(in->bad());
    in->clear();
    EXPECT_EQ(in->tellg(), 5);
}

TEST_P(ZipBufferTest, AvailableBytesAndPutBack)
{
    auto in = open();
    // Right after opening, in_avail reports one full window; after that window is read it reports
    // every remaining entry byte, 614400 - 262144 = 352256, and at the end -1.
    EXPECT_EQ(in->rdbuf()->in_avail(), static_cast<std::streamsize>(window));
    std::string first(window, '\0');
    in->read(first.data(), static_cast<std::streamsize>(window));
    EXPECT_EQ(in->rdbuf()->in_avail(), static_cast<std::streamsize>(entry_size - window));
    in->seekg(0, std::ios_base::end);
    EXPECT_EQ(in->rdbuf()->in_avail(), -1);

    // Inside a window a read byte can be put back; at a window start it cannot.
    in = open();
    in->seekg(10);
    in->get();
    EXPECT_TRUE(in->unget());
    EXPECT_EQ(in->tellg(), 10);
    // Seeking to the window boundary loads a new window, so no earlier byte sits before the read
    // position.
    in->seekg(window);
    EXPECT_EQ(in->peek(), static_cast<unsigned char>(m_entry[window]));
    EXPECT_EQ(in->rdbuf()->sungetc(), std::char_traits<char>::eof());
    EXPECT_FALSE(in->unget());
    in->clear();
    EXPECT_EQ(in->tellg(), static_cast<std::streamoff>(window));
    EXPECT_EQ(in->peek(), static_cast<unsigned char>(m_entry[window]));
}

TEST_P(ZipBufferTest, TruncatedArchiveFailsAtTheShortPointInsteadOfGivingZeros)
{
    // The cut leaves 262144 + 1234 = 263378 entry bytes, a whole first window and part of the
    // second.
    const std::size_t cut = entry_start + window + 1234; // inside the second window
    const std::size_t available = cut - entry_start;

    auto in = open(cut);
    std::string all(entry_size, '\0');
    in->read(all.data(), static_cast<std::streamsize>(entry_size));
    EXPECT_EQ(static_cast<std::size_t>(in->gcount()), available);
    EXPECT_TRUE(all.compare(0, available, m_entry, 0, available) == 0);
    // The short read sets fail; the next get then reports bad, which keeps a truncated archive
    // apart from a normal end of the entry.
    EXPECT_TRUE(in->fail());
    in->clear();
    EXPECT_EQ(in->get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in->bad());

    // Character by character, the same bytes and then the bad state.
    in = open(cut);
    std::size_t count = 0;
    while (in->get() != std::char_traits<char>::eof()) {
        ++count;
    }
    EXPECT_EQ(count, available);
    EXPECT_TRUE(in->bad());

    // An archive ending before the entry starts gives nothing at all.
    in = open(entry_start - 1);
    EXPECT_EQ(in->get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in->bad());
}

TEST_P(ZipBufferTest, WritingAndRebufferingAreRefused)
{
    open();
    // Every write path and pubsetbuf raise the not-implemented exception.
    EXPECT_EQ(kq::test::thrown_pattern([&] { m_buffer->sputc('x'); }), "NOT_IMPLEMENTED_POINT_REACHED AT {0}({1}) ");
    EXPECT_EQ(kq::test::thrown_pattern([&] { m_buffer->sputn("xy", 2); }), "NOT_IMPLEMENTED_POINT_REACHED AT {0}({1}) ");
    EXPECT_EQ(kq::test::thrown_pattern([&] { m_buffer->pubsetbuf(nullptr, 0); }),
              "NOT_IMPLEMENTED_POINT_REACHED AT {0}({1}) ");
}

TEST_P(ZipBufferTest, EmptyEntryIsAtItsEndAtOnce)
{
    // Uses a string stream for both parameter values; a zero-size entry at offset 10.
    auto archive = std::make_shared<std::istringstream>(m_archive);
    auto buffer = std::make_shared<ZipBuffer>(archive, 10, 0);
    ZipInputStream in(buffer);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    // Unlike a truncated archive, the end of an empty entry is a normal eof and not the bad state.
    EXPECT_FALSE(in.bad());
    in.clear();
    in.seekg(0, std::ios_base::end);
    EXPECT_EQ(in.tellg(), 0);
}
