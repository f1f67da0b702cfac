#pragma once

#include "kq/Exception.h"

namespace kq::file_system_pc::zip {

// Raised by the zip readers; its pattern is the whole text, without arguments.
class ZipException : public Exception
{
public:
    explicit ZipException(const ExceptionMessage& message)
        : Exception(message)
    {
    }
};

} // namespace kq::file_system_pc::zip
