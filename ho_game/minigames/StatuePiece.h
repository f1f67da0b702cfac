#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::user_interface {
class BaseControl;
}

namespace kq::ho_game {

// One piece of the statue: its look in place, its loose layer, whether it is
// in place, and the pieces it rests on. A place layer's name defines it:
// "<prefix>[<key>] -<name> -<rests on> -<rests on> ...".
class StatuePiece
{
public:
    struct PlaceName
    {
        // The loose layer's name; its companion is "#" and the key.
        std::string m_key;
        std::string m_name;
        // Other pieces by their names, in the order the name lists them.
        std::vector<std::string> m_dependencies;
    };

    // The key runs from the first "[" to the next "]" (or the end); the name
    // from the first "-" after the "[" to the next blank (or the end); each
    // further "-" starts a dependency running to the next blank.
    static PlaceName read_place_name(const std::string& layer_name);

    // Whether every piece it rests on is in place.
    bool can_be_placed() const;

    std::vector<StatuePiece*> m_dependencies;
    bool m_placed = false;
    std::shared_ptr<user_interface::BaseControl> m_place_layer;
    std::shared_ptr<user_interface::BaseControl> m_piece_layer;
};

} // namespace kq::ho_game
