#pragma once

#include <cstdint>
#include <string>

namespace kq::base_game {

// The three forms of a display text: for a count of 0 or 1, of 2 to 4, of 5
// or more. The kind tells how many lines gave them (0: one, 1: three, 2: two).
struct DictionaryEntry
{
    std::wstring m_form1;
    std::wstring m_form2;
    std::wstring m_form3;
    int32_t m_kind = 0;
};

} // namespace kq::base_game
