#pragma once

#include <ios>
#include <string>

#include "kq/file_system/CFileStream.h"
#include "kq/file_system/RegularFileInput.h"

namespace kq::file_system {

// Binary narrow input file stream over a wide path: only a regular
// file opens (see open_regular_file).
class UnicodeIFStream : public CFileStream<std::istream>
{
public:
    explicit UnicodeIFStream(const std::wstring& path)
        : CFileStream<std::istream>(open_regular_file(path), std::ios_base::in | std::ios_base::binary)
    {
    }
};

} // namespace kq::file_system
