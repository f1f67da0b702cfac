#pragma once

#include <ios>
#include <string>

#include "kq/file_system/CFileStream.h"
#include "kq/file_system/CommittableStream.h"

namespace kq::file_system {

// Binary narrow output file stream over a wide path that it creates or truncates.
class UnicodeOFStream : public CFileStream<std::ostream>, public CommittableStream
{
public:
    explicit UnicodeOFStream(const std::wstring& path)
        : CFileStream<std::ostream>(path, "wbe", std::ios_base::out | std::ios_base::binary)
    {
    }

    bool commit() override { return close_durably(); }
};

} // namespace kq::file_system
