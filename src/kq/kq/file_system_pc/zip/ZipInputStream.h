#pragma once

#include <istream>
#include <memory>

#include "kq/file_system_pc/zip/ZipBuffer.h"

namespace kq::file_system_pc::zip {

// An entry stream; it keeps its buffer, and with it the archive stream, alive.
class ZipInputStream : public std::istream
{
public:
    explicit ZipInputStream(const std::shared_ptr<ZipBuffer>& buffer)
        : std::istream(buffer.get())
        , m_buffer(buffer)
    {
    }

private:
    std::shared_ptr<ZipBuffer> m_buffer;
};

} // namespace kq::file_system_pc::zip
