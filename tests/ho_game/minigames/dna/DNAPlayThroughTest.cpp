#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "DNAGame.h"
#include "ho_game/flow/play_through/PlayThroughGame.h"
#include "ho_game/levels/DNAItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "support/Picture.h"

namespace {

using kq::test_support::ChangeLog;
using kq::test_support::DNAGame;
using kq::test_support::DNAPlayer;
using kq::test_support::GameHarness;
using kq::test_support::play_on;
using kq::test_support::top_screen;
using Files = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Files saved_files(const GameHarness& game)
{
    Files files;
    for (const char* name : {"default.pm", "profile_0.profile"}) {
        files.emplace_back(name, read_file(game.user_folder() + "/" + name));
    }
    return files;
}

GameHarness::Settings from_files(const Files& files)
{
    GameHarness::Settings settings = kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}});
    settings.player.clear();
    settings.user_files = files;
    return settings;
}

// Each row's chain is one move away: a column of one short of the row's
// length, the stray cell to finish it at the column's foot. Neighbouring
// columns differ in colour.
std::shared_ptr<kq::base_game::Parameter> one_move_from_each_chain()
{
    // Column: colour, length.
    const std::pair<char, int> columns[] = {{'1', 6}, {'2', 6}, {'3', 6}, {'2', 6}, {'4', 6}, {'3', 7}, {'4', 7}};
    kq::test_support::BoardRows board(10, "..........");
    for (size_t c = 0; c < 7; ++c) {
        for (int r = 0; r < columns[c].second - 1; ++r) {
            board[size_t(r)][c] = columns[c].first;
        }
        board[9][c] = columns[c].first;
    }
    return DNAGame::state_of(board, {{"adenine", 6, 1}, {"cytosine", 6, 2}, {"guanine", 6, 1}, {"guanine", 7, 1},
                                     {"thymine", 6, 1}, {"thymine", 7, 1}});
}

std::shared_ptr<kq::ho_game::BaseDNALevelScreen> top_dna(GameHarness& game)
{
    return std::dynamic_pointer_cast<kq::ho_game::BaseDNALevelScreen>(top_screen(game));
}

bool done_on_map(kq::ho_game::GameScreen& screen, const std::string& level, const std::string& key)
{
    const auto& done = screen.m_complete_levels;
    return std::find(done.begin(), done.end(), std::make_pair(level, key)) != done.end() && screen.m_chapter_screen &&
           screen.m_chapter_screen->level_slots().count(level) == 0;
}

// Chapter 0 played through its first four levels, slot 5 opens the first DNA
// level: fresh, with the help offered; moves that collect nothing fill the
// board and "skip" ends it done, shown on the map. A board saved where each
// chain is one move away is won over two sessions, the window closed
// half-way. Free play's DNA level has no skip.
TEST(DNAPlayThrough, SlotFiveGivenUpThenWonOverTwoSessionsAndFreePlayWithoutSkip)
{
    Files with_board;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(
            kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}})));
        auto& screen = kq::test_support::counting(game);
        ChangeLog log(game);
        screen.new_game(true);
        ASSERT_TRUE(play_on(game, log));
        for (const auto& level : std::vector<std::pair<std::string, int>>{
                 {"level_1", 2}, {"level_2", 2}, {"level_3", 1}, {"level_4", 2}}) {
            screen.start_level(level.first);
            for (int n = 0; n < level.second; ++n) {
                ASSERT_TRUE(play_on(game, log));
                ASSERT_TRUE(kq::test_support::finish_top_level(game));
            }
            ASSERT_TRUE(play_on(game, log));
        }
        ASSERT_EQ(top_screen(game)->m_name, "chapter_0");
        ASSERT_EQ(screen.m_chapter_screen->level_slots().count("level_5"), 1u);

        // The profile as the game writes it, with a board waiting in slot 5.
        screen.m_progress_levels[{"level_5", "dna_level_1"}] = one_move_from_each_chain();
        screen.save_profiles();
        with_board = saved_files(game);
        screen.m_progress_levels.erase({"level_5", "dna_level_1"});

        log.take();
        screen.start_level("level_5");
        ASSERT_TRUE(play_on(game, log));
        // The help offered on the way in, answered no by play_on.
        const auto changes = log.take();
        EXPECT_NE(std::find(changes.begin(), changes.end(), "Yes No Dialog fade"), changes.end())
            << ::testing::PrintToString(changes);
        auto level = top_dna(game);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_level_key, "dna_level_1");
        EXPECT_EQ(level->cell_count(), 30);
        EXPECT_EQ(level->m_items_container->total_count(), 7);
        ASSERT_TRUE(level->m_skip_button);
        DNAPlayer player(game, level);
        ASSERT_TRUE(player.give_up());
        ASSERT_TRUE(play_on(game, log));
        EXPECT_EQ(top_screen(game)->m_name, "chapter_0");
        EXPECT_TRUE(done_on_map(screen, "level_5", "dna_level_1"));

        // Free play: the fourth DNA level, without a skip button.
        screen.return_to_main_menu();
        ASSERT_TRUE(play_on(game, log));
        screen.m_is_freeplay_mode_available = true;
        screen.start_freeplay();
        ASSERT_TRUE(play_on(game, log));
        screen.start_level("level5");
        ASSERT_TRUE(play_on(game, log));
        level = top_dna(game);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_items_container->total_count(), 25);
        EXPECT_FALSE(level->m_skip_button);
        EXPECT_FALSE(level->m_level_menu->find("skip_it -n")->m_visible);
        EXPECT_TRUE(level->m_stages.empty());
        ASSERT_TRUE(DNAPlayer(game, level).give_up());
        ASSERT_TRUE(play_on(game, log));
        EXPECT_EQ(top_screen(game)->m_name, "freeplay_chapter_0");
    }

    Files half_way;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(from_files(with_board)));
        auto& screen = kq::test_support::counting(game);
        ChangeLog log(game);
        screen.continue_game();
        ASSERT_TRUE(play_on(game, log));
        screen.start_level("level_5");
        ASSERT_TRUE(play_on(game, log));
        auto level = top_dna(game);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_items_container->total_count(), 7);
        DNAPlayer player(game, level);
        EXPECT_FALSE(player.play_for_win(3));
        game.run_for(2.0, 0.1);
        EXPECT_EQ(level->m_items_container->total_count(), 4);
        game.close_window();
        EXPECT_FALSE(game.application().is_running());
        half_way = saved_files(game);
    }

    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(from_files(half_way)));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.continue_game();
    ASSERT_TRUE(play_on(game, log));
    screen.start_level("level_5");
    ASSERT_TRUE(play_on(game, log));
    auto level = top_dna(game);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_items_container->total_count(), 4);
    EXPECT_TRUE(DNAPlayer(game, level).play_for_win(10));
    // Won: the level-complete dialog, then the map with the level done.
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "chapter_0");
    EXPECT_TRUE(done_on_map(screen, "level_5", "dna_level_1"));
}

// The first DNA level at rest in the developer chapter: its title and
// sample slide as generated, and the middle of each kind of cell on the
// board drawn 1:1.
TEST(DNAPlayThrough, TheFirstDNALevelAtRestDrawsItsPicturesAsGenerated)
{
    DNAGame dna;
    ASSERT_TRUE(dna.start());
    auto level = dna.push_level(0, 8);
    dna.m_game.run_for(1.0, 0.1);
    const kq::test_support::Picture frame = dna.m_game.capture_frame();
    using kq::test_support::crop;
    using kq::test_support::texture_picture;
    kq::test_support::expect_same_picture(crop(frame, 280, 580, 476, 44),
                                          texture_picture("dna_background_title.png"), "title");
    kq::test_support::expect_same_picture(crop(frame, 776, 80, 230, 120),
                                          texture_picture("dna_background_sample.png"), "sample slide");
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        const int value = level->m_cells->m_values[size_t(i)];
        if (value <= 0 || !seen.insert(value).second) {
            continue;
        }
        const auto centre = kq::ho_game::BaseDNALevelScreen::cell_position(i % 10, i / 10);
        const auto x = uint32_t(std::floor(centre.first + 0.5f));
        const auto y = uint32_t(std::floor(centre.second + 0.5f));
        const std::string texture = "dna_cells_" + DNAGame::colour(value) + ".png";
        kq::test_support::expect_same_picture(crop(frame, x - 8, y - 8, 16, 16),
                                              crop(texture_picture(texture), 11, 11, 16, 16), texture);
    }
    EXPECT_EQ(seen.size(), 4u);
}

} // namespace
