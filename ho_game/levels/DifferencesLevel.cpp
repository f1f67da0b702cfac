/*
 * Keeps the differences levels in one static table. A row is found by exact class name in a linear
 * scan, and the engine's Exception is thrown when none matches.
 */
#include "ho_game/levels/DifferencesLevel.h"

#include "kq/Exception.h"

namespace kq::ho_game {

const std::vector<DifferencesLevel>& DifferencesLevel::rows()
{
    static const std::vector<DifferencesLevel> table = {
        {"ExcavationsDifferencesLevelScreen", "differences_level_1", "london_0.ogg", "find_differences2", 406.0f, {}},
        {"LADifferencesLevelScreen", "differences_level_2", "room_0.ogg", "find_differences3", 413.0f, {"diff"}},
        {"FontainDifferencesLevelScreen", "differences_level_0", "london_0.ogg", "find_differences1", 404.0f, {}},
    };
    return table;
}

const DifferencesLevel& DifferencesLevel::of(const std::string& class_name)
{
    for (const DifferencesLevel& row : rows()) {
        if (class_name == row.class_name) {
            // The reference points into the static table, so it stays valid.
            return row;
        }
    }
    throw Exception(ExceptionMessage("No differences level is named " + class_name));
}

} // namespace kq::ho_game
