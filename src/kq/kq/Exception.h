#pragma once

#include <string>

#include "kq/Throwable.h"

namespace kq {

// The one exception type the engine throws, by value.
class Exception : public Throwable
{
public:
    explicit Exception(const ExceptionMessage& message)
        : Throwable(message)
    {
    }
};

extern const char* const unreachable_pattern;
extern const char* const not_implemented_pattern;

[[noreturn]] void throw_unreachable(const char* file, int line, const std::string& text);
[[noreturn]] void throw_not_implemented(const char* file, int line);

} // namespace kq

// Assertions: a branch that must not be reached, an operation not supported.
#define KQ_THROW_UNREACHABLE(text) ::kq::throw_unreachable(__FILE__, __LINE__, (text))
#define KQ_THROW_NOT_IMPLEMENTED() ::kq::throw_not_implemented(__FILE__, __LINE__)
