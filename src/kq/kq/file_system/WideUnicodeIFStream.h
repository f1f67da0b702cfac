#pragma once

#include <ios>
#include <string>

#include "kq/file_system/CFileStream.h"
#include "kq/file_system/RegularFileInput.h"

namespace kq::file_system {

// Binary wide input file stream over a wide path: only a regular
// file opens (see open_regular_file).
class WideUnicodeIFStream : public CFileStream<std::wistream>
{
public:
    explicit WideUnicodeIFStream(const std::wstring& path)
        : CFileStream<std::wistream>(open_regular_file(path), std::ios_base::in | std::ios_base::binary)
    {
    }
};

} // namespace kq::file_system
