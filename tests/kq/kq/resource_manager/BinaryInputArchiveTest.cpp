/*
 * Checks BinaryInputArchive against data written by Boost's binary_oarchive. Narrow and wide
 * strings of several lengths must read back exactly. A string length or header signature length
 * overwritten with a false claim must raise archive_exception. A stored bool byte other than 0 or
 * 1 must be refused. The byte edits rely on the writer's layout: signature length at offset 0, and
 * each string's 64-bit length just before its characters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>

#include "kq/resource_manager/BinaryInputArchive.h"

using kq::resource_manager::BinaryInputArchive;

namespace {

// Writes the archive header first, then the narrow string, then the wide one.
std::string write_strings(const std::string& narrow, const std::wstring& wide)
{
    std::ostringstream out;
    boost::archive::binary_oarchive archive(out);
    archive << narrow << wide;
    return out.str();
}

// Replaces the stored length of the first string after the header.
std::string with_first_length(std::string bytes, uint64_t length, std::size_t length_offset)
{
    // Overwrites eight bytes at the offset in the machine's byte order, the same order
    // binary_oarchive uses for the length.
    std::memcpy(&bytes[length_offset], &length, sizeof length);
    return bytes;
}

TEST(BinaryInputArchive, ReadsWhatTheLibrarysBinaryWriterWrites)
{
    // Each read target starts as "old", so a result equal to the written value shows the archive
    // replaced the contents. The 200000- and 70000-character strings go beyond short-string sizes.
    const std::string long_text(200000, 'x');
    for (const auto& [narrow, wide] : {std::pair<std::string, std::wstring>{"", L""},
                                       {"menu_numbers", L"Tova \u00e9\u4e2d"},
                                       {long_text, std::wstring(70000, L'w')}}) {
        std::istringstream in(write_strings(narrow, wide));
        BinaryInputArchive archive(in);
        std::string narrow_read = "old";
        std::wstring wide_read = L"old";
        archive >> narrow_read >> wide_read;
        EXPECT_EQ(narrow_read, narrow);
        EXPECT_EQ(wide_read, wide);
    }
}

TEST(BinaryInputArchive, AClaimedStringLengthBeyondTheDataFailsWithoutAllocatingIt)
{
    const std::string good = write_strings("abc", L"");
    // The first string's length stands just before its three bytes.
    const std::size_t length_offset = good.find("abc") - sizeof(uint64_t);
    // Every claim exceeds the three bytes present. It ranges from one byte too many up to all bits
    // set. Both strings are read in one expression, so the check holds whichever read throws
    // first.
    for (const uint64_t claim : {uint64_t{4}, uint64_t{20000000}, uint64_t{1} << 31, uint64_t{1} << 40,
                                 ~uint64_t{0}}) {
        std::istringstream in(with_first_length(good, claim, length_offset));
        BinaryInputArchive archive(in);
        std::string text;
        std::wstring wide;
        EXPECT_THROW(archive >> text >> wide, boost::archive::archive_exception) << claim;
    }
}

TEST(BinaryInputArchive, ADamagedHeaderSignatureIsRefused)
{
    const std::string good = write_strings("abc", L"");
    // The header starts with the signature's length.
    for (const uint64_t claim : {uint64_t{0}, uint64_t{3}, uint64_t{1} << 40}) {
        std::istringstream in(with_first_length(good, claim, 0));
        EXPECT_THROW(BinaryInputArchive archive(in), boost::archive::archive_exception) << claim;
    }
}

// A bool is stored as one byte; reading any other byte than 0 or 1 into a
// bool would be undefined, so the file is refused instead.
TEST(BinaryInputArchive, AStoredBoolOtherThanZeroOrOneIsRefused)
{
    std::ostringstream out;
    {
        boost::archive::binary_oarchive archive(out);
        const bool flags[] = {false, true};
        archive << flags[0] << flags[1];
    }
    const std::string good = out.str();
    // The two bools are the last two bytes written, so first indexes the byte holding false.
    const std::size_t first = good.size() - 2;
    {
        std::istringstream in(good);
        BinaryInputArchive archive(in);
        bool a = true;
        bool b = false;
        archive >> a >> b;
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
    }
    // 0x02, 0x92 and 0xFF each replace the first bool's byte. Any exception type counts as a
    // refusal.
    for (const unsigned char byte : {0x02, 0x92, 0xFF}) {
        std::string bytes = good;
        bytes[first] = static_cast<char>(byte);
        std::istringstream in(bytes);
        BinaryInputArchive archive(in);
        bool a = false;
        EXPECT_THROW(archive >> a, std::exception) << int(byte);
    }
}

} // namespace
