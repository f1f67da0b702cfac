#pragma once

#include <ios>
#include <string>

#include "kq/file_system/CFileStream.h"
#include "kq/file_system/OutputCreation.h"

namespace kq::file_system {

// Binary wide output file stream over a wide path that it creates or truncates.
class WideUnicodeOFStream : public CFileStream<std::wostream>
{
public:
    using Creation = OutputCreation;

    explicit WideUnicodeOFStream(const std::wstring& path, Creation creation = Creation::create_or_truncate)
        : CFileStream<std::wostream>(path, output_mode(creation), std::ios_base::out | std::ios_base::binary)
    {
    }
};

} // namespace kq::file_system
