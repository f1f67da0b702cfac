#pragma once

#include <cstdint>
#include <string>

namespace kq::base_game::testing {

// The bytes of a UCS-2 little-endian file holding the text.
inline std::string ucs2(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text) {
        bytes.push_back(char(uint32_t(c) & 0xFF));
        bytes.push_back(char(uint32_t(c) >> 8));
    }
    return bytes;
}

} // namespace kq::base_game::testing
