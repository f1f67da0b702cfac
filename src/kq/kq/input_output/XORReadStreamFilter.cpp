#include "kq/input_output/XORReadStreamFilter.h"

#include <utility>

namespace kq::input_output {

XORReadStreamFilter::XORReadStreamFilter(std::istream& stream, std::string key, uint32_t position)
    : m_stream(&stream)
    , m_key(std::move(key))
    , m_position(position)
{
}

std::streamsize XORReadStreamFilter::read(char* buffer, std::streamsize count)
{
    if (count <= 0) {
        return 0;
    }
    m_stream->read(buffer, count);
    const std::streamsize got = m_stream->gcount();
    // A short read sets the fail bit; cleared so a later seek still works.
    if (m_stream->eof()) {
        m_stream->clear();
    }
    if (got <= 0) {
        return -1;
    }
    if (!m_key.empty()) {
        for (std::streamsize i = 0; i < got; ++i) {
            const size_t key_index = (m_position + static_cast<uint32_t>(i)) % m_key.size();
            buffer[i] = static_cast<char>(static_cast<unsigned char>(buffer[i])
                                          ^ static_cast<unsigned char>(m_key[key_index]));
        }
    }
    // Only the bytes read move the key: a short read keeps the next byte's key index right.
    m_position += static_cast<uint32_t>(got);
    return got;
}

std::streampos XORReadStreamFilter::seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction)
{
    m_stream->clear();
    m_stream->seekg(offset, direction);
    if (m_stream->fail()) {
        m_stream->clear();
        return std::streampos(-1);
    }
    const std::streampos position = m_stream->tellg();
    if (position < 0) {
        return std::streampos(-1);
    }
    m_position = static_cast<uint32_t>(static_cast<std::streamoff>(position));
    return position;
}

} // namespace kq::input_output
