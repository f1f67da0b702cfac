#pragma once

#include <cstdint>
#include <ios>
#include <istream>
#include <string>

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>

namespace kq::input_output {

// A seekable Boost.Iostreams source that unscrambles the bytes of an
// underlying stream (not owned): each byte is XORed with the key byte of its
// absolute offset modulo the key's length. Obfuscation only, not protection.
class XORReadStreamFilter
{
public:
    using char_type = char;
    struct category : boost::iostreams::input_seekable, boost::iostreams::device_tag
    {
    };

    XORReadStreamFilter(std::istream& stream, std::string key, uint32_t position = 0);

    // The count actually read, -1 at the end of the input.
    std::streamsize read(char* buffer, std::streamsize count);
    // The new absolute position, -1 when the underlying stream cannot seek there.
    std::streampos seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction);

    uint32_t position() const { return m_position; }

private:
    std::istream* m_stream;
    std::string m_key;
    uint32_t m_position;
};

} // namespace kq::input_output
