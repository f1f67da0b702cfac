/*
 * Helpers for the DNA tests. start brings the harness to its main menu with a
 * DNAWatchingGameScreen and turns help offers off. build_level seeds the generator and builds a
 * level from a table row without showing it. push_level also fades that level in, settles and
 * drains the sounds. The static helpers convert between a BoardRows picture and a saved "dna"
 * tree, and read a level's board, largest group and rows. start must run first, because m_screen
 * stays null until the harness creates the screen.
 */
#include "DNAGame.h"

#include <algorithm>

#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/DNAItem.h"
#include "ho_game/levels/DNAPathFinder.h"
#include "ho_game/levels/ItemsContainer.h"
#include "kq/CRandom.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/base_game/ScreenAnimationType.h"

namespace kq::test_support {

bool DNAGame::start()
{
    GameHarness::Settings settings;
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.player = L"Tester";
    // The harness takes the shared screen. Only a raw pointer is kept here, for setting flags and
    // reading what finished.
    settings.game_screen = [this](user_interface::UserInterfaceContext* context, float width, float height) {
        auto screen = std::make_shared<DNAWatchingGameScreen>(context, width, height);
        m_screen = screen.get();
        return screen;
    };
    if (!m_game.start_at_main_menu(settings)) {
        return false;
    }
    // Levels pushed here offer no help.
    m_screen->m_need_help_promt = false;
    m_screen->m_need_help_screen = false;
    return true;
}

std::shared_ptr<ho_game::DNALevelScreen> DNAGame::build_level(size_t row, uint32_t seed,
                                                              const std::shared_ptr<base_game::Parameter>& state)
{
    // Seeding right before construction ties whatever the build draws from the generator to the
    // seed.
    kq::csrand(seed);
    auto level = std::make_shared<ho_game::DNALevelScreen>(m_screen->context(), "dna_test",
                                                           ho_game::dna_level_contents().at(row), m_screen);
    level->m_is_scene_built = true;
    level->build_scene(state);
    return level;
}

std::shared_ptr<ho_game::DNALevelScreen> DNAGame::push_level(size_t row, uint32_t seed,
                                                             const std::shared_ptr<base_game::Parameter>& state)
{
    auto level = build_level(row, seed, state);
    m_game.screens_manager().push_screen(level, base_game::sat_fade, false);
    m_game.settle();
    // Drains the sounds made by the push, so later counts start from zero.
    m_game.take_sounds();
    return level;
}

void DNAGame::pop_top()
{
    m_game.screens_manager().pop_screen();
    m_game.settle();
}

std::shared_ptr<base_game::Parameter> DNAGame::state_of(const BoardRows& board, const std::vector<SavedRow>& rows)
{
    auto root = std::make_shared<base_game::Parameter>("dna");
    base_game::ParameterCursor cursor(root);
    // The cells are written column by column: the cell at column c, row r becomes child 10 * c +
    // r. Rows or columns missing from the board read as '.', which is 0. A character maps to its
    // value minus '0', so '9' gives 9 and '-' gives -3.
    cursor.open_int_child("cells", 100);
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 10; ++r) {
            const char v = size_t(r) < board.size() && size_t(c) < board[size_t(r)].size() ? board[size_t(r)][size_t(c)] : '.';
            cursor.add_int_child("c", v == '.' ? 0 : v - '0');
        }
    }
    cursor.close();
    // Each saved row becomes one child carrying its index, name, length and reference count.
    cursor.open_int_child("items", int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        cursor.open_int_child("index", int(i));
        cursor.add_string_child("name", rows[i].name);
        cursor.add_int_child("length", rows[i].length);
        cursor.add_int_child("reference_count", rows[i].count);
        cursor.close();
    }
    cursor.close();
    return root;
}

BoardRows DNAGame::board_of(const ho_game::BaseDNALevelScreen& level)
{
    // Cells are read as {column, row}. A value of 0 prints as '.', and any other value v prints as
    // the character '0' + v.
    BoardRows rows(10, std::string(10, '.'));
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int v = level.m_cells->value({c, r});
            rows[size_t(r)][size_t(c)] = v == 0 ? '.' : char('0' + v);
        }
    }
    return rows;
}

size_t DNAGame::largest_group(const ho_game::BaseDNALevelScreen& level)
{
    // The path finder works on a copy of the cells. It searches a region from each of the 100
    // positions and keeps the largest result size.
    auto cells = std::make_shared<ho_game::CellsContainer>(*level.m_cells);
    ho_game::DNAPathFinder finder(cells);
    size_t largest = 0;
    for (int i = 0; i < 100; ++i) {
        finder.find_region(cells->position(i));
        largest = std::max(largest, finder.result().size());
    }
    return largest;
}

std::vector<std::string> DNAGame::rows_of(const ho_game::BaseDNALevelScreen& level)
{
    std::vector<std::string> rows;
    for (const auto& item : level.m_items_container->m_items) {
        // A row that is not a DNAItem reports length 0.
        const auto* row = dynamic_cast<const ho_game::DNAItem*>(item.get());
        rows.push_back(item->m_name + "/" + std::to_string(row ? row->m_length : 0) + ":" +
                       std::to_string(item->m_remaining_count));
    }
    return rows;
}

std::string DNAGame::colour(int value)
{
    // Only values 1 to 4 are valid; each maps to index value - 1.
    static const char* const names[] = {"adenine", "cytosine", "guanine", "thymine"};
    return names[value - 1];
}

int DNAGame::count_sounds(const std::string& name)
{
    // take_sounds drains the list, so counting also discards every other sound taken.
    const std::vector<std::string> sounds = m_game.take_sounds();
    return int(std::count(sounds.begin(), sounds.end(), name));
}

} // namespace kq::test_support
