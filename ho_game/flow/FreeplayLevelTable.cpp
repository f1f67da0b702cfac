/*
 * Keeps the free-play table as one function-local static array and finds a level's screen class by
 * scanning it. The array's order is the pages' order: the first page_size rows make the first page
 * and the remaining rows make the second.
 */
#include "ho_game/flow/FreeplayLevelTable.h"

namespace kq::ho_game {

const std::array<FreeplayLevelTable::Row, FreeplayLevelTable::level_count>& FreeplayLevelTable::rows()
{
    // Built on the first call only; later calls return the same array, so the row pointers handed
    // out stay valid for the rest of the run.
    static const std::array<Row, level_count> table = {{
        {"level1", "TerminalHOLevelScreen"},
        {"level2", "LA1HOLevelScreen"},
        {"level3", "LADifferencesLevelScreen"},
        {"level4", "GarageHOLevelScreen"},
        {"level5", "DNA4LevelScreen"},
        {"level6", "HalvardPaintingLevelScreen"},
        {"level7", "PhotosLevelScreen"},
        {"level8", "Colombia2HOLevelScreen"},
        {"level9", "Colombia3HOLevelScreen"},
        {"level10", "Colombia1HOLevelScreen"},
        {"level11", "LondonHOLevelScreen"},
        {"level12", "ExcavationsDifferencesLevelScreen"},
        {"level13", "ForestHOLevelScreen"},
        {"level14", "LondonPhotosLevelScreen"},
        {"level15", "CrusadersPaintingLevelScreen"},
        {"level16", "FontainDifferencesLevelScreen"},
        {"level17", "Castle1HOLevelScreen"},
        {"level18", "YachtHOLevelScreen"},
        {"level19", "UnderwaterHOLevelScreen"},
        {"level20", "CoastHOLevelScreen"},
        {"level21", "MaltaPhotosLevelScreen"},
        {"level22", "MaltaHOLevelScreen"},
    }};
    return table;
}

const char* FreeplayLevelTable::class_name(const std::string& name)
{
    // A whole-string comparison, so the first matching row wins and prefixes never match:
    // "level10" yields "Colombia1HOLevelScreen" and not the "level1" row.
    for (const Row& row : rows()) {
        if (name == row.name) {
            return row.class_name;
        }
    }
    return nullptr;
}

} // namespace kq::ho_game
