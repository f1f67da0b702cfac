/*
 * Factories and setters that fill one message slot and record its kind, so format knows which
 * member to print.
 */
#include "kq/ExceptionArgument.h"

namespace kq {

ExceptionArgument ExceptionArgument::number(double value)
{
    ExceptionArgument argument;
    argument.set_number(value);
    return argument;
}

ExceptionArgument ExceptionArgument::text(const std::string& value)
{
    ExceptionArgument argument;
    argument.set_text(value);
    return argument;
}

void ExceptionArgument::set_number(double value)
{
    // Clearing the text keeps a slot that is reused from text to number from carrying stale text.
    m_text.clear();
    m_number = value;
    m_kind = eak_number;
}

void ExceptionArgument::set_text(const std::string& value)
{
    m_text = value;
    m_kind = eak_string;
}

} // namespace kq
