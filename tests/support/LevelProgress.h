#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::base_game {
class BaseScreenControl;
}

namespace kq::test_support {

// What a level screen of any kind shows of how far it is played, read from
// its own state: the rows still listed with their counts, then by kind the
// layers found and tickets checked, the pieces placed, the board, the groups
// each picture lies in and where, the stones' cells, the rings' angles or the words in
// their slots. Two readings compare equal when a player would see the same
// level; the order within a kind does not depend on the order of play.
class LevelProgress
{
public:
    // "hidden-object", "painting", "differences", "photos", "puzzle", "DNA",
    // "statue", "fifteen", "rings", "map" or "letter"; empty for another screen.
    static std::string kind(const std::shared_ptr<base_game::BaseScreenControl>& screen);
    static std::vector<std::string> of(const std::shared_ptr<base_game::BaseScreenControl>& screen);
};

} // namespace kq::test_support
