#include <gtest/gtest.h>

#include <string>

#include "ho_game/menus/PlayerNameValidator.h"
#include "kq/render_system/TrueTypeFont.h"

using kq::ho_game::PlayerNameValidator;
using kq::ho_game::trim_player_name;

// Eight UTF-16 units: a letter past U+FFFF takes two.
TEST(PlayerNameValidator, CountsUtf16Units)
{
    PlayerNameValidator validator;
    const struct {
        std::wstring text;
        bool valid;
    } cases[] = {
        {L"", true},
        {L"abcdefgh", true},
        {L"abcdefghi", false},
        {L"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", true},
        {std::wstring(L"abcdef") + wchar_t(0x1F600), true},
        {std::wstring(L"abcdefg") + wchar_t(0x1F600), false},
        {L"a b c d ", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validator.validate(c.text), c.valid) << c.text.size();
    }
}

// Characters a profiles list cannot hold are refused at both ends of each
// range; their neighbours pass.
TEST(PlayerNameValidator, RefusesWhatTheListCannotHold)
{
    PlayerNameValidator validator;
    const struct {
        uint32_t code;
        bool valid;
    } cases[] = {
        {0x0000, false}, {0x0009, false}, {0x001F, false}, {0x0020, true},   {0x007E, true},
        {0x007F, false}, {0x0085, false}, {0x009F, false}, {0x00A0, true},   {0xD7FF, true},
        {0xD800, false}, {0xDFFF, false}, {0xE000, true},  {0xFDCF, true},   {0xFDD0, false},
        {0xFDEF, false}, {0xFDF0, true},  {0xFFFD, true},  {0xFFFE, false},  {0xFFFF, false},
        {0x10000, true}, {0x10FFFF, true}, {0x110000, false},
    };
    for (const auto& c : cases) {
        const std::wstring text = std::wstring(L"a") + wchar_t(c.code);
        EXPECT_EQ(validator.validate(text), c.valid) << std::hex << c.code;
    }
}

TEST(PlayerNameValidator, TrimsWhiteSpaceAndNoBreakSpaces)
{
    const struct {
        std::wstring text;
        std::wstring trimmed;
    } cases[] = {
        {L" Ann ", L"Ann"},
        {L"\tAnn\n", L"Ann"},
        {L"\u00a0Ann\u202f", L"Ann"},
        {L"\u2007\u3000Ann", L"Ann"},
        {L"A n", L"A n"},
        {L"   ", L""},
        {L"\u00a0\u2007\u202f", L""},
        {L"", L""},
        // What shows nothing counts as blank: zero-width, format and bidirectional controls.
        {L"\u200bAnn\u200d", L"Ann"},
        {L"\u200b", L""},
        {L"\u202e\u2066\u2069\u200e\u200f", L""},
        {L"\ufeff\u00ad\u2060 \u061c", L""},
        {std::wstring(L"Ann") + wchar_t(0xE0041) + wchar_t(0xE007F), L"Ann"},
        // Inside a name they stay: only the ends are trimmed.
        {L"A\u200dn", L"A\u200dn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim_player_name(c.text), c.trimmed);
    }
}

// With the font the name is shown in, a character it has no glyph for is
// refused wherever it stands; the other rules still hold.
TEST(PlayerNameValidator, RefusesWhatTheFontCannotDraw)
{
    auto font = std::make_shared<kq::render_system::TrueTypeFont>();
    for (const wchar_t held : std::wstring(L" AnИяΩé")) {
        font->m_glyphs[uint16_t(held)] = kq::render_system::TrueTypeGlyph();
    }
    PlayerNameValidator validator(font);
    const struct {
        std::wstring text;
        bool valid;
    } cases[] = {
        {L"", true},
        {L"Ann", true},
        {L"Ия Ωé", true},
        {L"AnnAnnAn", true},
        {L"AnnAnnAnn", false},
        {L"Anb", false},
        {L"\u0301", false},
        {L"An\u200b", false},
        {std::wstring(L"A") + wchar_t(0x1F600), false},
        {L"A\u0001", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validator.validate(c.text), c.valid) << c.text.size();
    }
}
