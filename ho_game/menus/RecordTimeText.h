#pragma once

#include <string>

namespace kq::ho_game {

// A free-play time as the record dialog and the chapter map show it:
// "MM:SS" under an hour, else "HH:MM:SS", the seconds cut to a whole number.
// Records come from the player's profile, which can be edited by hand: what
// is not a number, infinite or negative shows as 0, and the text stops at
// 99:59:59.
std::wstring record_time_text(float seconds);

} // namespace kq::ho_game
