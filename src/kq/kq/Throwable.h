#pragma once

#include "kq/ExceptionMessage.h"

namespace kq {

// Base of the engine's exceptions. Deliberately not a std::exception, so a
// handler for standard exceptions never catches an engine failure.
class Throwable
{
public:
    explicit Throwable(const ExceptionMessage& message)
    {
        m_message = message;
    }

    const ExceptionMessage& message() const { return m_message; }

    ExceptionMessage m_message;
};

} // namespace kq
