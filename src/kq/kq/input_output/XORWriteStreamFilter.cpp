/*
 * Scrambles each written byte by XORing it with the key byte chosen by its absolute stream
 * position, so a byte's scrambling depends only on where it lands. Seek keeps that position in
 * step with the underlying put position.
 */
#include "kq/input_output/XORWriteStreamFilter.h"

#include <utility>
#include <vector>

namespace kq::input_output {

XORWriteStreamFilter::XORWriteStreamFilter(std::ostream& stream, std::string key, uint32_t position)
    : m_stream(&stream)
    , m_key(std::move(key))
    , m_position(position)
{
}

std::streamsize XORWriteStreamFilter::write(const char* buffer, std::streamsize count)
{
    if (count <= 0) {
        return 0;
    }
    std::vector<char> scrambled(buffer, buffer + count);
    // An empty key writes the bytes unchanged and avoids a modulo by zero.
    if (!m_key.empty()) {
        for (std::streamsize i = 0; i < count; ++i) {
            // With a 3-byte key and m_position 5, byte 0 uses key[5 % 3] = key[2] and byte 1 wraps
            // to key[0].
            const size_t key_index = (m_position + static_cast<uint32_t>(i)) % m_key.size();
            scrambled[static_cast<size_t>(i)] = static_cast<char>(
                static_cast<unsigned char>(buffer[i]) ^ static_cast<unsigned char>(m_key[key_index]));
        }
    }
    m_stream->write(scrambled.data(), count);
    if (m_stream->fail()) {
        // Nothing taken: Boost's buffer would move its start back by a negative count.
        return 0;
    }
    m_position += static_cast<uint32_t>(count);
    return count;
}

std::streampos XORWriteStreamFilter::seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction)
{
    m_stream->seekp(offset, direction);
    if (m_stream->fail()) {
        m_stream->clear();
        return std::streampos(-1);
    }
    const std::streampos position = m_stream->tellp();
    if (position < 0) {
        return std::streampos(-1);
    }
    m_position = static_cast<uint32_t>(static_cast<std::streamoff>(position));
    return position;
}

} // namespace kq::input_output
