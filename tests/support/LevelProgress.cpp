/*
 * Reduces a level screen to a kind name and a list of progress lines, so tests can compare two
 * states of a level as plain strings. kind tries the screen's dynamic type against a fixed order
 * of level classes. of starts with the remaining count and every row that still has items, then
 * adds lines for one screen type. Unordered name lists are sorted, and positions and angles are
 * rounded, so equal progress gives equal lines.
 */
#include "support/LevelProgress.h"

#include <algorithm>
#include <cmath>

#include "ho_game/levels/BaseDNALevelScreen.h"
#include "ho_game/levels/BaseDifferencesLevelScreen.h"
#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/BasePhotosLevelScreen.h"
#include "ho_game/levels/BasePuzzleLevelScreen.h"
#include "ho_game/levels/CellsContainer.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "ho_game/minigames/CrusadersPaintingLevelScreen.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "ho_game/minigames/HalvardPaintingLevelScreen.h"
#include "ho_game/minigames/LetterLevelScreen.h"
#include "ho_game/minigames/RoundLevelScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/YachtMinigameLevelScreen.h"
#include "kq/base_game/CircleControl.h"
#include "kq/base_game/DraggingControl.h"

namespace kq::test_support {

namespace {

using Names = std::vector<std::string>;

// Empty for a null screen or one of another type, so each check in kind and of is simply false
// then.
template <class Screen>
std::shared_ptr<Screen> as(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    return std::dynamic_pointer_cast<Screen>(screen);
}

// Names is taken by value, so sorting does not reorder the caller's list; every entry gets the
// prefix.
void add_sorted(Names& into, const std::string& prefix, Names names)
{
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        into.push_back(prefix + name);
    }
}

// Each picture's groups as their sorted piece ids and where they lie.
void add_groups(Names& into, const ho_game::PhotoTable& table)
{
    // Pictures appear in m_groups's own order, while each picture's groups are sorted as strings.
    for (const auto& picture : table.m_groups) {
        Names groups;
        for (const auto& group : picture.second) {
            Names ids;
            for (const auto& piece : group->m_pieces) {
                ids.push_back(piece->m_id);
            }
            std::sort(ids.begin(), ids.end());
            std::string joined;
            for (const std::string& id : ids) {
                // Ids "b" and "a" become "a,b".
                joined += (joined.empty() ? "" : ",") + id;
            }
            // Where it lies on the table, in whole pixels.
            const auto& at = group->local_transform();
            // std::lround rounds halves away from zero: 12.5 becomes 13 and -12.5 becomes -13.
            joined += " at " + std::to_string(std::lround(at.e41)) + "," + std::to_string(std::lround(at.e42));
            groups.push_back(joined);
        }
        add_sorted(into, "picture " + picture.first + ": ", groups);
    }
}

} // namespace

std::string LevelProgress::kind(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    // A painting is a hidden-object level of its own form: it comes first.
    if (as<ho_game::HalvardPaintingLevelScreen>(screen) || as<ho_game::CrusadersPaintingLevelScreen>(screen)) {
        return "painting";
    }
    if (as<ho_game::BaseHOLevelScreen>(screen)) {
        return "hidden-object";
    }
    if (as<ho_game::BaseDifferencesLevelScreen>(screen)) {
        return "differences";
    }
    if (as<ho_game::BasePhotosLevelScreen>(screen)) {
        return "photos";
    }
    if (as<ho_game::BasePuzzleLevelScreen>(screen)) {
        return "puzzle";
    }
    if (as<ho_game::BaseDNALevelScreen>(screen)) {
        return "DNA";
    }
    if (as<ho_game::StatueLevelScreen>(screen)) {
        return "statue";
    }
    if (as<ho_game::FifteensLevelScreen>(screen)) {
        return "fifteen";
    }
    if (as<ho_game::RoundLevelScreen>(screen)) {
        return "rings";
    }
    if (as<ho_game::YachtMinigameLevelScreen>(screen)) {
        return "map";
    }
    if (as<ho_game::LetterLevelScreen>(screen)) {
        return "letter";
    }
    // Empty when no class matches, including for a null screen.
    return {};
}

std::vector<std::string> LevelProgress::of(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    Names progress;
    // Screens not derived from SimpleGameLevelScreen give an empty list.
    const auto level = as<ho_game::SimpleGameLevelScreen>(screen);
    if (!level) {
        return progress;
    }
    progress.push_back("remaining " + std::to_string(level->remaining_items_count()));
    // Rows with nothing left are omitted, so a finished row shows as a missing line rather than a
    // count of 0.
    for (const auto& item : level->m_items_container->m_items) {
        if (item->m_remaining_count > 0) {
            progress.push_back("row " + item->m_name + ": " + std::to_string(item->m_remaining_count));
        }
    }
    // Only the first matching branch adds its lines.
    if (const auto ho = as<ho_game::BaseHOLevelScreen>(screen)) {
        add_sorted(progress, "found ", ho->m_found_item_layers);
        add_sorted(progress, "revealed ", ho->m_revealed_ticket_hosts);
        add_sorted(progress, "checked ", ho->m_checked_tickets);
    } else if (const auto differences = as<ho_game::BaseDifferencesLevelScreen>(screen)) {
        add_sorted(progress, "placed ", differences->m_placed_pieces);
    } else if (const auto photos = as<ho_game::BasePhotosLevelScreen>(screen)) {
        add_groups(progress, *photos->m_table);
        Names checked;
        for (const auto& entry : photos->m_checked_items) {
            // Each entry becomes "key value" before the list is sorted.
            checked.push_back(entry.first + " " + entry.second);
        }
        add_sorted(progress, "checked ", checked);
    } else if (const auto puzzle = as<ho_game::BasePuzzleLevelScreen>(screen)) {
        add_groups(progress, *puzzle->m_table);
    } else if (const auto dna = as<ho_game::BaseDNALevelScreen>(screen)) {
        const ho_game::CellsContainer& cells = *dna->m_cells;
        for (int32_t row = 0; row < cells.m_rows; ++row) {
            std::string line = "board ";
            for (int32_t column = 0; column < cells.m_columns; ++column) {
                // Cell values are joined with no separator: a row holding 1, 0, 2 reads "board
                // 102".
                line += std::to_string(cells.value({column, row}));
            }
            progress.push_back(line);
        }
    } else if (const auto statue = as<ho_game::StatueLevelScreen>(screen)) {
        add_sorted(progress, "placed ", statue->m_placed_keys);
    } else if (const auto fifteen = as<ho_game::FifteensLevelScreen>(screen)) {
        // Stones are listed in the container's own order, not sorted.
        for (const auto& stone : fifteen->m_stones) {
            progress.push_back("stone " + stone.first + " in " + std::to_string(stone.second.m_current_cell));
        }
    } else if (const auto round = as<ho_game::RoundLevelScreen>(screen)) {
        for (const auto& circle : round->m_circles) {
            // Hundredths of a radian: what a restart may round away is not a change a player sees.
            const long hundredths = std::lround(double(circle.second->m_angle) * 100.0);
            progress.push_back("ring " + circle.first + " at " + std::to_string(hundredths));
        }
    } else if (const auto map = as<ho_game::YachtMinigameLevelScreen>(screen)) {
        // Only entries set to true are listed.
        for (const auto& entry : map->m_placed) {
            if (entry.second) {
                progress.push_back("placed " + entry.first);
            }
        }
    } else if (const auto letter = as<ho_game::LetterLevelScreen>(screen)) {
        for (const auto& slot : letter->m_slots) {
            // Empty slots are skipped.
            if (slot.second) {
                progress.push_back("slot " + slot.first + " holds " + slot.second->m_name);
            }
        }
    }
    return progress;
}

} // namespace kq::test_support
