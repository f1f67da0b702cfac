/*
 * Holds a pattern with typed argument slots and expands it on demand: format walks the pattern
 * once, copying characters and replacing each placeholder with its slot's text or number.
 */
#include "kq/ExceptionMessage.h"

#include <cstdio>

namespace kq {

ExceptionMessage::ExceptionMessage(const std::string& pattern)
    : m_pattern(pattern)
{
}

ExceptionMessage::ExceptionMessage(const std::string& pattern, const ExceptionArgument& a0,
                                   const ExceptionArgument& a1)
    : m_pattern(pattern), m_count(2)
{
    m_arguments[0] = a0;
    m_arguments[1] = a1;
}

ExceptionMessage::ExceptionMessage(const std::string& pattern, const ExceptionArgument& a0,
                                   const ExceptionArgument& a1, const ExceptionArgument& a2)
    : m_pattern(pattern), m_count(3)
{
    m_arguments[0] = a0;
    m_arguments[1] = a1;
    m_arguments[2] = a2;
}

std::string ExceptionMessage::format() const
{
    std::string result;
    for (size_t i = 0; i < m_pattern.size(); ++i) {
        const char c = m_pattern[i];
        if (c == '{' && i + 2 < m_pattern.size() && m_pattern[i + 1] >= '0' && m_pattern[i + 1] <= '9'
            && m_pattern[i + 2] == '}') {
            const ExceptionArgument& argument = m_arguments[m_pattern[i + 1] - '0'];
            // A slot of kind none, such as one the constructor did not fill, expands to nothing.
            if (argument.m_kind == eak_string) {
                result += argument.m_text;
            } else if (argument.m_kind == eak_number) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%g", argument.m_number);
                result += buffer;
            }
            // Skips the digit and the closing brace, and the loop's increment moves past the
            // brace.
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace kq
