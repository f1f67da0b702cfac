#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kq/input_system_pc/BaseKeyStateSource.h"

namespace kq::user_interface_pc {

// What reaches the character keyboard of text the system says was typed:
// its UTF-16 units, less backspace, tab, line feed, return and escape (they
// arrive as keys) and less anything above U+FFFF (no font has it, and one
// unit could not hold it). Nothing is typed with Ctrl or the left Alt key
// held, but AltGr, which some layouts need for "@", "{" or "€", types.
class TypedTextFilter
{
public:
    static std::vector<uint16_t> units(const std::string& utf8, const input_system_pc::BaseKeyStateSource::Modifiers& held);
};

} // namespace kq::user_interface_pc
