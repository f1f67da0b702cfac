/*
 * Decides whether edit-box text may stand as a player's name, and trims names before they are
 * stored. validate counts UTF-16 units against max_length and then puts each wchar_t through two
 * tests: is_allowed, which needs no font, and is_drawn, which needs the font's glyph table.
 * Without a font, every allowed character passes. trim_player_name uses the local is_blank, which
 * adds the format characters of invisible_ranges to the locale's white space.
 */
#include "ho_game/menus/PlayerNameValidator.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <utility>

#include "kq/render_system/TrueTypeFont.h"
#include "kq/system_tools/Utf16.h"

namespace kq::ho_game {

namespace {

// The format characters (zero-width, joiners, bidirectional marks,
// embeddings and isolates, tags ...), inclusive ranges.
constexpr std::pair<uint32_t, uint32_t> invisible_ranges[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},
    {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

// Example: U+200B falls in the range 0x200B-0x200F, so it is blank even though iswspace does not
// report it.
bool is_blank(wchar_t character)
{
    if (std::iswspace(static_cast<wint_t>(character)) != 0 || character == L'\u00A0' || character == L'\u2007' ||
        character == L'\u202F') {
        return true;
    }
    const uint32_t code = static_cast<uint32_t>(character);
    return std::any_of(std::begin(invisible_ranges), std::end(invisible_ranges),
                       [code](const auto& range) { return code >= range.first && code <= range.second; });
}

} // namespace

PlayerNameValidator::PlayerNameValidator(std::shared_ptr<const render_system::TrueTypeFont> font)
    : m_font(std::move(font))
{
}

bool PlayerNameValidator::is_allowed(wchar_t character)
{
    const uint32_t code = static_cast<uint32_t>(character);
    // Example: a tab (U+0009) is refused by the first test, while U+00A0 passes every test here;
    // trimming, not this check, removes it from the ends.
    return !(code <= 0x1F || (code >= 0x7F && code <= 0x9F) || (code >= 0xD800 && code <= 0xDFFF) ||
             (code >= 0xFDD0 && code <= 0xFDEF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF);
}

bool PlayerNameValidator::is_drawn(wchar_t character) const
{
    // The font is keyed by UTF-16 units: a character above U+FFFF has no glyph of its own.
    const uint32_t code = static_cast<uint32_t>(character);
    return !m_font || (code <= 0xFFFF && m_font->m_glyphs.count(static_cast<uint16_t>(code)) != 0);
}

bool PlayerNameValidator::validate(const std::wstring& candidate)
{
    // The length test runs first, so an over-long candidate is refused without its characters
    // being looked at. An empty candidate passes both tests.
    return system_tools::utf16_length(candidate) <= max_length &&
           std::all_of(candidate.begin(), candidate.end(),
                       [this](wchar_t character) { return is_allowed(character) && is_drawn(character); });
}

std::wstring trim_player_name(const std::wstring& name)
{
    const auto first = std::find_if_not(name.begin(), name.end(), is_blank);
    // base() of the reverse iterator points just past the last non-blank character. When every
    // character is blank, first reaches end and last reaches begin, so first < last fails and the
    // result is empty. Example: " Ann " becomes "Ann".
    const auto last = std::find_if_not(name.rbegin(), name.rend(), is_blank).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

} // namespace kq::ho_game
