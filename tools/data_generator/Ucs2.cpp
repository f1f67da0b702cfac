/*
 * Encodes each wide character as two bytes, low byte first, and throws for values above 0xFFFF;
 * U+00E9, for example, becomes 0xE9, 0x00.
 */
#include "Ucs2.h"

#include <cstdint>
#include <stdexcept>

namespace kq::data_generator {

std::string ucs2(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t character : text) {
        const uint32_t unit = uint32_t(character);
        if (unit > 0xFFFF) {
            throw std::runtime_error("UCS-2 text holds only 16-bit characters");
        }
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

} // namespace kq::data_generator
