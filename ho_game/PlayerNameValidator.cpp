/*
 * Checks and tidies player names: validate accepts a name only if its UTF-16 length is within
 * max_length and every unit passes is_allowed, while trim_player_name strips blanks from both
 * ends.
 */
#include "ho_game/PlayerNameValidator.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

#include "kq/system_tools/Utf16.h"

namespace kq::ho_game {

namespace {

bool is_blank(wchar_t character)
{
    // iswspace follows the current C locale, so the three no-break spaces are tested by value as
    // well.
    return std::iswspace(static_cast<wint_t>(character)) != 0 || character == L'\u00A0' || character == L'\u2007' ||
           character == L'\u202F';
}

} // namespace

bool PlayerNameValidator::is_allowed(wchar_t character)
{
    const uint32_t code = static_cast<uint32_t>(character);
    // Each unit is tested alone, so with 16-bit wchar_t both halves of a surrogate pair fall in
    // 0xD800-0xDFFF and any character past U+FFFF is refused.
    return !(code <= 0x1F || (code >= 0x7F && code <= 0x9F) || (code >= 0xD800 && code <= 0xDFFF) ||
             (code >= 0xFDD0 && code <= 0xFDEF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF);
}

bool PlayerNameValidator::validate(const std::wstring& candidate)
{
    return system_tools::utf16_length(candidate) <= max_length &&
           std::all_of(candidate.begin(), candidate.end(), is_allowed);
}

std::wstring trim_player_name(const std::wstring& name)
{
    const auto first = std::find_if_not(name.begin(), name.end(), is_blank);
    const auto last = std::find_if_not(name.rbegin(), name.rend(), is_blank).base();
    // For L"  ab " the result is L"ab"; for an all-blank name first is end and last is begin, so
    // the result is empty.
    return first < last ? std::wstring(first, last) : std::wstring();
}

} // namespace kq::ho_game
