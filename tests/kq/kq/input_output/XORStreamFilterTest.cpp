/*
 * Tests the XOR stream filters, both through boost::iostreams chains and called directly. Writing
 * XORs byte i with key[i % key length], and reading undoes it. A seek restarts the key at the
 * absolute offset. Failures show as -1 from seek or 0 from write. scrambled produces the written
 * form that the reading tests decode. A separate test checks that profile_key is seven ASCII
 * letters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <boost/iostreams/filtering_stream.hpp>

#include "kq/input_output/ProfileKey.h"
#include "kq/input_output/XORReadStreamFilter.h"
#include "kq/input_output/XORWriteStreamFilter.h"

using kq::input_output::XORReadStreamFilter;
using kq::input_output::XORWriteStreamFilter;

namespace {

const std::string key = "Abcdefg";

// Bytes step by 37 modulo 256 from 11; 37 is odd, so any 256 consecutive bytes are distinct and
// every byte value appears once length reaches 256.
std::string every_byte(size_t length)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(i * 37 + 11);
    }
    return bytes;
}

std::string scrambled(const std::string& plain)
{
    std::ostringstream out;
    {
        // The inner scope destroys the chain before out.str() is read, which flushes its buffer
        // into out; reading inside the scope could miss buffered bytes.
        boost::iostreams::filtering_ostream filter;
        filter.push(XORWriteStreamFilter(out, key));
        filter.write(plain.data(), static_cast<std::streamsize>(plain.size()));
    }
    return out.str();
}

} // namespace

TEST(XORStreamFilter, ProfileKeyIsSevenAsciiLetters)
{
    const std::string& profile_key = kq::input_output::profile_key();
    ASSERT_EQ(profile_key.size(), 7u);
    for (char c : profile_key) {
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << profile_key;
    }
}

TEST(XORStreamFilter, WriteXorsEachByteWithTheKeyOfItsOffsetAndReadRestoresIt)
{
    const std::string plain = every_byte(1000);
    const std::string written = scrambled(plain);
    ASSERT_EQ(written.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        // With the seven-byte key, offset 7 uses key[0] again and offset 8 uses key[1].
        ASSERT_EQ(static_cast<unsigned char>(written[i]),
                  static_cast<unsigned char>(plain[i]) ^ static_cast<unsigned char>(key[i % 7]))
            << i;
    }

    std::istringstream in(written);
    boost::iostreams::filtering_istream filter;
    filter.push(XORReadStreamFilter(in, key));
    const std::string read((std::istreambuf_iterator<char>(filter)), std::istreambuf_iterator<char>());
    EXPECT_EQ(read, plain);
}

TEST(XORStreamFilter, ReadAfterASeekUsesTheKeyIndexOfTheAbsoluteOffset)
{
    const std::string plain = every_byte(64);
    const std::string written = scrambled(plain);
    // Offsets 6, 7 and 8 straddle the key's wrap-around; at 63 one byte remains, so the read
    // returns min(4, 64 - 63) = 1.
    for (std::streamoff offset : {0, 1, 6, 7, 8, 13, 50, 63}) {
        std::istringstream in(written);
        XORReadStreamFilter filter(in, key);
        // On success seek returns the new absolute position.
        ASSERT_EQ(filter.seek(offset, std::ios_base::beg), std::streampos(offset));
        char buffer[4] = {};
        const std::streamsize got = filter.read(buffer, 4);
        ASSERT_EQ(got, std::min<std::streamsize>(4, 64 - offset));
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(got)), plain.substr(static_cast<size_t>(offset), 4))
            << offset;
    }
}

TEST(XORStreamFilter, AShortReadAdvancesByTheBytesReadAndTheEndIsReported)
{
    const std::string plain = every_byte(10);
    const std::string written = scrambled(plain);
    std::istringstream in(written);
    XORReadStreamFilter filter(in, key);
    char buffer[16] = {};
    // Only 10 bytes remain though 16 are asked for, so read returns 10 and position advances by
    // that count, not by the request.
    ASSERT_EQ(filter.read(buffer, 16), 10);
    EXPECT_EQ(filter.position(), 10u);
    EXPECT_EQ(std::string(buffer, 10), plain);
    // -1 marks the end of input, as boost::iostreams sources report it.
    EXPECT_EQ(filter.read(buffer, 16), -1);

    // The stream still seeks after its end was reached.
    ASSERT_EQ(filter.seek(3, std::ios_base::beg), std::streampos(3));
    ASSERT_EQ(filter.read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), plain.substr(3, 2));
}

TEST(XORStreamFilter, FailuresAreReported)
{
    std::istringstream in("abc");
    XORReadStreamFilter reader(in, key);
    // A negative absolute target fails and is reported as std::streampos(-1).
    EXPECT_EQ(reader.seek(-5, std::ios_base::beg), std::streampos(-1));

    std::ostringstream out;
    out.setstate(std::ios::badbit);
    XORWriteStreamFilter writer(out, key);
    const char bytes[3] = {1, 2, 3};
    // The stream is already bad, so write reports 0 bytes and position does not move.
    EXPECT_EQ(writer.write(bytes, 3), 0);
    EXPECT_EQ(writer.position(), 0u);
}

// A full disk under a profile larger than the filter chain's buffer: the
// buffer is flushed while the stream fails, and again when the chain closes.
// The failure shows on the stream and no byte outside the buffer is read.
TEST(XORStreamFilter, AFailingStreamUnderMoreThanABufferFailsTheWriteWithinTheBuffer)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    const std::string plain = every_byte(10000);
    boost::iostreams::filtering_ostream filter;
    filter.push(XORWriteStreamFilter(out, key));
    filter.write(plain.data(), static_cast<std::streamsize>(plain.size()));
    EXPECT_TRUE(filter.bad());
    // reset closes the chain and flushes a second time; out stays empty because its badbit blocks
    // every write.
    filter.reset();
    EXPECT_TRUE(out.str().empty());
}
