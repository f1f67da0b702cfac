#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kq/user_interface/EditBoxTextValidator.h"

namespace kq::render_system {
class TrueTypeFont;
}

namespace kq::ho_game {

// What a player's name may be: at most 8 UTF-16 units, and only characters
// the profiles list (XML text) can hold: no control characters (C0, DEL,
// C1), surrogates, noncharacters U+FDD0-U+FDEF, U+FFFE, U+FFFF, nor values
// past U+10FFFF. A list holding such a name could not be read back, and
// every player would be lost at the next start. Given the font the name is
// shown in, a character it holds no glyph for is refused too: the name would
// show as a gap.
class PlayerNameValidator : public user_interface::EditBoxTextValidator
{
public:
    static constexpr size_t max_length = 8;

    explicit PlayerNameValidator(std::shared_ptr<const render_system::TrueTypeFont> font = nullptr);

    bool validate(const std::wstring& candidate) override;

    static bool is_allowed(wchar_t character);

private:
    bool is_drawn(wchar_t character) const;

    std::shared_ptr<const render_system::TrueTypeFont> m_font;
};

// The name without white space at either end: the locale's white space, the
// no-break spaces U+00A0, U+2007 and U+202F, and the characters that show
// nothing (zero-width, format and bidirectional controls), so a name with
// nothing visible in it is empty.
std::wstring trim_player_name(const std::wstring& name);

} // namespace kq::ho_game
