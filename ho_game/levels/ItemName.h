#pragma once

#include <string>

namespace kq::ho_game {

// The item a scene layer belongs to: the name cut at its first " -", then
// stripped of trailing blanks and digits. "cup", "cup 2" and "cup2 -shadow"
// are all pieces of the item "cup".
std::string item_name(const std::string& layer_name);

} // namespace kq::ho_game
