/*
 * Parses a place layer's name into a piece key, a piece name and the names of the pieces it rests
 * on. can_be_placed then needs only the resolved dependency pointers. For example, "s[arm] -arm
 * -body -base" reads as key "arm", name "arm", and dependencies "body" and "base".
 */
#include "ho_game/minigames/StatuePiece.h"

#include <algorithm>

namespace kq::ho_game {

StatuePiece::PlaceName StatuePiece::read_place_name(const std::string& layer_name)
{
    PlaceName read;
    const size_t open = layer_name.find('[');
    if (open != std::string::npos) {
        const size_t close = layer_name.find(']', open + 1);
        // With no "]", the key runs to the end of the name, and a closing bracket directly after
        // "[" gives an empty key.
        read.m_key = layer_name.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        const size_t dash = layer_name.find('-', open + 1);
        if (dash != std::string::npos) {
            const size_t blank = layer_name.find(' ', dash + 1);
            read.m_name = layer_name.substr(dash + 1, blank == std::string::npos ? std::string::npos : blank - dash - 1);
        }
    }

    // The dependencies start from the second "-" in the whole name, counted from its start rather
    // than from the "[". A name with fewer than two dashes has none.
    const size_t first = layer_name.find('-');
    const size_t second = first == std::string::npos ? std::string::npos : layer_name.find('-', first + 1);
    if (second == std::string::npos) {
        return read;
    }
    std::string rest = layer_name.substr(second);
    while (!rest.empty()) {
        // This drops the "-" that leads each entry. For "-body -base", that takes "body", cuts at
        // the blank, then takes "base" from what is left.
        rest.erase(0, 1);
        const size_t blank = rest.find(' ');
        read.m_dependencies.push_back(rest.substr(0, blank));
        if (blank == std::string::npos) {
            rest.clear();
        } else {
            rest.erase(0, blank + 1);
        }
    }
    return read;
}

bool StatuePiece::can_be_placed() const
{
    // An empty dependency list passes, so a piece with no dependencies fits from the start.
    return std::all_of(m_dependencies.begin(), m_dependencies.end(),
                       [](const StatuePiece* piece) { return piece->m_placed; });
}

} // namespace kq::ho_game
