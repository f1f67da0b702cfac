#pragma once

#include <ios>
#include <string>

#include "kq/file_system/CFileStream.h"
#include "kq/file_system/CommittableStream.h"
#include "kq/file_system/OutputCreation.h"

namespace kq::file_system {

// Binary narrow output file stream over a wide path that it creates or truncates.
class UnicodeOFStream : public CFileStream<std::ostream>, public CommittableStream
{
public:
    using Creation = OutputCreation;

    explicit UnicodeOFStream(const std::wstring& path, Creation creation = Creation::create_or_truncate)
        : CFileStream<std::ostream>(path, output_mode(creation), std::ios_base::out | std::ios_base::binary)
    {
    }

    bool commit() override { return close_durably(); }
};

} // namespace kq::file_system
