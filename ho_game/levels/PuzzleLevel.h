#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::base_game {
class Parameter;
}

namespace kq::ho_game {

class BasePuzzleLevelScreen;

// What tells one piece puzzle from another: its key, music, the picture's
// piece layout and the factor for the scattered rows.
struct PuzzleLevel
{
    const char* class_name;
    const char* level_key;
    const char* music;
    const char* pieces;
    float scatter_factor;

    static const char* const background;

    static const std::vector<PuzzleLevel>& rows();
    // The row of the class; the engine exception for a class without one.
    static const PuzzleLevel& of(const std::string& class_name);

    // The table, the pieces, the scatter and the view; then the state when there is one.
    // A layout the data lacks throws, naming it, before anything is built on it.
    void build(BasePuzzleLevelScreen& screen, const std::shared_ptr<base_game::Parameter>& state) const;
};

} // namespace kq::ho_game
