#pragma once

#include <ios>
#include <string>

#include "kq/file_system/CFileStream.h"

namespace kq::file_system {

// Binary wide output file stream over a wide path that it creates or truncates.
class WideUnicodeOFStream : public CFileStream<std::wostream>
{
public:
    explicit WideUnicodeOFStream(const std::wstring& path)
        : CFileStream<std::wostream>(path, "wbe", std::ios_base::out | std::ios_base::binary)
    {
    }
};

} // namespace kq::file_system
