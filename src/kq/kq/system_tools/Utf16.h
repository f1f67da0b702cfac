#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kq::system_tools {

// Calls `visit` with every UTF-16 code unit of the text in order: a code
// point above U+FFFF as its two surrogate halves, everything else as itself.
// For formats and layouts that are defined over 16-bit units.
template <class Visit>
void for_each_utf16_unit(const std::wstring& text, Visit&& visit)
{
    for (const wchar_t character : text) {
        const uint32_t code = static_cast<uint32_t>(character);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            const uint32_t offset = code - 0x10000;
            visit(static_cast<uint16_t>(0xD800 + (offset >> 10)));
            visit(static_cast<uint16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            visit(static_cast<uint16_t>(code));
        }
    }
}

// The number of UTF-16 code units the text takes.
inline size_t utf16_length(const std::wstring& text)
{
    size_t length = 0;
    for_each_utf16_unit(text, [&length](uint16_t) { ++length; });
    return length;
}

} // namespace kq::system_tools
