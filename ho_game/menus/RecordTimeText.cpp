/*
 * Formats a count of seconds as clock text, after clamping it to the range 0 to 359999 seconds.
 */
#include "ho_game/menus/RecordTimeText.h"

#include <cmath>
#include <cwchar>

namespace kq::ho_game {

namespace {

const long longest = 99 * 3600 + 59 * 60 + 59;

} // namespace

std::wstring record_time_text(float seconds)
{
    long s = 0;
    if (std::isfinite(seconds) && seconds > 0.0f) {
        // Compared before the cut: a larger value has no whole-number form.
        s = seconds >= float(longest) ? longest : long(seconds);
    }
    // Example: 3725.9 is cut to 3725, giving h 1, m 2 and c 5, shown as "01:02:05". 59.9 shows as
    // "00:59". The longest text, "99:59:59", fits the 16-unit buffer.
    const long h = s / 3600;
    const long m = (s / 60) % 60;
    const long c = s % 60;
    wchar_t text[16];
    if (h == 0) {
        std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%02ld:%02ld", m, c);
    } else {
        std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%02ld:%02ld:%02ld", h, m, c);
    }
    return text;
}

} // namespace kq::ho_game
