#pragma once

#include <cstdint>
#include <string>

namespace kq {

enum ExceptionArgumentKind : int32_t
{
    eak_none = 0,
    eak_number = 1,
    eak_string = 2,
};

// One argument slot of an exception message: a number or a narrow string.
class ExceptionArgument
{
public:
    ExceptionArgument() = default;

    static ExceptionArgument number(double value);
    static ExceptionArgument text(const std::string& value);

    void set_number(double value);
    void set_text(const std::string& value);

    double m_number = 0.0;
    std::string m_text;
    int32_t m_kind = eak_none;
};

} // namespace kq
