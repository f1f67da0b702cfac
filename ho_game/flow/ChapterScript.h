#pragma once

#include <string>
#include <vector>

#include "ho_game/menus/ScenarioDescription.h"

namespace kq::ho_game {

class GameScreen;

// A chapter's content as rows: which level sits in which map slot, the
// screens of each level by class name in play order, what each level
// requires, and the cutscenes played after a level or when it opens. One
// routine walks every chapter's rows.
class ChapterScript
{
public:
    struct Level
    {
        std::string m_level;
        // The slot number as text; empty in the developer chapter.
        std::string m_slot;
        std::vector<std::string> m_screens;
        std::vector<std::string> m_requires;
    };

    enum class Moment
    {
        after,
        on_opening,
    };

    struct Cutscene
    {
        std::string m_level;
        Moment m_moment;
        ScenarioDescription m_description;
    };

    // "chapter_0" .. "chapter_4"; another index raises the engine exception.
    static const ChapterScript& chapter(int index);
    // "universal_chapter": every level class once, open at once, no cutscene.
    static const ChapterScript& universal_chapter();

    // Builds each screen through the level registry and registers it, row
    // by row; then appends the prerequisites; then stores the cutscenes
    // (insert or overwrite), in row order. Runs on the loading thread.
    void run(GameScreen& game_screen) const;

    std::vector<Level> m_levels;
    std::vector<Cutscene> m_cutscenes;
};

} // namespace kq::ho_game
