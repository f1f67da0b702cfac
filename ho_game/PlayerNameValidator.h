#pragma once

#include <cstddef>
#include <string>

#include "kq/user_interface/EditBoxTextValidator.h"

namespace kq::ho_game {

// What a player's name may be: at most 8 UTF-16 units, and only characters
// the profiles list (XML text) can hold: no control characters (C0, DEL,
// C1), surrogates, noncharacters U+FDD0-U+FDEF, U+FFFE, U+FFFF, nor values
// past U+10FFFF. A list holding such a name could not be read back, and
// every player would be lost at the next start.
class PlayerNameValidator : public user_interface::EditBoxTextValidator
{
public:
    static constexpr size_t max_length = 8;

    bool validate(const std::wstring& candidate) override;

    static bool is_allowed(wchar_t character);
};

// The name without white space at either end: the locale's white space and
// the no-break spaces U+00A0, U+2007 and U+202F.
std::wstring trim_player_name(const std::wstring& name);

} // namespace kq::ho_game
