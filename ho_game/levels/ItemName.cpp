/*
 * Turns a scene layer's name into the name of the item it belongs to.
 */
#include "ho_game/levels/ItemName.h"

namespace kq::ho_game {

std::string item_name(const std::string& layer_name)
{
    std::string name = layer_name.substr(0, layer_name.find(" -"));
    // Example: "cup 12 -shadow" is cut to "cup 12 ", then stripped to "cup".
    while (!name.empty() && (name.back() == ' ' || (name.back() >= '0' && name.back() <= '9')))
        name.pop_back();
    return name;
}

} // namespace kq::ho_game
