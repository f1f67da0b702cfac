#pragma once

#include <ios>
#include <string>

#include "kq/file_system/CFileStream.h"

namespace kq::file_system {

// Binary wide input file stream over a wide path.
class WideUnicodeIFStream : public CFileStream<std::wistream>
{
public:
    explicit WideUnicodeIFStream(const std::wstring& path)
        : CFileStream<std::wistream>(path, "rbe", std::ios_base::in | std::ios_base::binary)
    {
    }
};

} // namespace kq::file_system
