/*
 * Checks record_time_text. It cuts the seconds down to whole seconds and writes MM:SS below an
 * hour and HH:MM:SS from 3600 up, capped at 99:59:59. NaN, the infinities and negatives all give
 * 00:00.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ho_game/menus/RecordTimeText.h"

using kq::ho_game::record_time_text;

TEST(RecordTimeText, CutsToWholeSecondsAndShowsHoursOnlyWhenThereAreAny)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // For example, 40000 is 11 hours (39600) plus 400 seconds, which is 6:40, giving 11:06:40.
    const struct {
        float seconds;
        const wchar_t* text;
    } cases[] = {
        {0.0f, L"00:00"},
        {59.99f, L"00:59"},
        {60.0f, L"01:00"},
        {75.9f, L"01:15"},
        {3599.9f, L"59:59"},
        {3600.0f, L"01:00:00"},
        {3725.0f, L"01:02:05"},
        {40000.0f, L"11:06:40"},
        {359999.0f, L"99:59:59"},
        // Edited profiles: the text never leaves its two-digit form.
        {360000.0f, L"99:59:59"},
        {100.0f * 3600.0f, L"99:59:59"},
        {1e30f, L"99:59:59"},
        {std::numeric_limits<float>::max(), L"99:59:59"},
        {nan, L"00:00"},
        {infinity, L"00:00"},
        {-infinity, L"00:00"},
        {-1.0f, L"00:00"},
        {-0.5f, L"00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(record_time_text(c.seconds), c.text);
    }
}
