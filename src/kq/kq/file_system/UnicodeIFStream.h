#pragma once

#include <ios>
#include <string>

#include "kq/file_system/CFileStream.h"

namespace kq::file_system {

// Binary narrow input file stream over a wide path.
class UnicodeIFStream : public CFileStream<std::istream>
{
public:
    explicit UnicodeIFStream(const std::wstring& path)
        : CFileStream<std::istream>(path, "rbe", std::ios_base::in | std::ios_base::binary)
    {
    }
};

} // namespace kq::file_system
