#pragma once

#include <cstdint>
#include <ios>
#include <ostream>
#include <string>

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>

namespace kq::input_output {

// A seekable Boost.Iostreams sink that scrambles bytes into an underlying
// stream (not owned) the way XORReadStreamFilter unscrambles them.
class XORWriteStreamFilter
{
public:
    using char_type = char;
    struct category : boost::iostreams::output_seekable, boost::iostreams::device_tag
    {
    };

    XORWriteStreamFilter(std::ostream& stream, std::string key, uint32_t position = 0);

    // The count written, 0 when the underlying stream failed (its state
    // tells the failure); the chain then reports the end of its room.
    std::streamsize write(const char* buffer, std::streamsize count);
    std::streampos seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction);

    uint32_t position() const { return m_position; }

private:
    std::ostream* m_stream;
    std::string m_key;
    uint32_t m_position;
};

} // namespace kq::input_output
