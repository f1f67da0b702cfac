/*
 * Builds the failures for the assertion macros: it formats the throw site's file and line into a
 * fixed pattern and throws by value.
 */
#include "kq/Exception.h"

namespace kq {

const char* const unreachable_pattern = "UNRECHABLE POINT REACHED AT {0}({1}) : {2}";
const char* const not_implemented_pattern = "NOT_IMPLEMENTED_POINT_REACHED AT {0}({1}) ";

void throw_unreachable(const char* file, int line, const std::string& text)
{
    // The file and text fill slots {0} and {2} as text, and the line fills {1} as a number.
    throw Exception(ExceptionMessage(unreachable_pattern, ExceptionArgument::text(file),
                                     ExceptionArgument::number(line), ExceptionArgument::text(text)));
}

void throw_not_implemented(const char* file, int line)
{
    throw Exception(
        ExceptionMessage(not_implemented_pattern, ExceptionArgument::text(file), ExceptionArgument::number(line)));
}

} // namespace kq
