/*
 * Turns the UTF-8 of a text event into the UTF-16 units the character keyboard receives. Held
 * modifiers can suppress the whole text, and some code points are dropped one by one.
 */
#include "kq/user_interface_pc/TypedTextFilter.h"

#include "kq/system_tools/Utf8.h"

namespace kq::user_interface_pc {

std::vector<uint16_t> TypedTextFilter::units(const std::string& utf8,
                                             const input_system_pc::BaseKeyStateSource::Modifiers& held)
{
    std::vector<uint16_t> result;
    // Some systems report AltGr as Ctrl with the right Alt key.
    if (!held.alt_gr && (held.control || held.left_alt)) {
        return result;
    }
    for (const wchar_t c : system_tools::from_utf8(utf8)) {
        const auto code = static_cast<uint32_t>(c);
        // This test runs before the switch, so a code point above U+FFFF is dropped and never
        // reaches it.
        if (code > 0xFFFF) {
            continue;
        }
        switch (code) {
        case 8:
        case 9:
        case 10:
        case 13:
        case 27:
            continue;
        default:
            result.push_back(static_cast<uint16_t>(code));
        }
    }
    return result;
}

} // namespace kq::user_interface_pc
