#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "PlayThroughGame.h"
#include "ho_game/minigames/CastlePhotosLevelScreen.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"

namespace {

using kq::ho_game::ChapterScreen;
using kq::ho_game::GameScreen;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::open_levels;

// The first chapter of the table built as its job builds it, without the job.
void run_first_chapter(GameScreen& screen)
{
    screen.clear_progress();
    screen.m_level_scenarios.clear();
    screen.m_unlock_scenarios.clear();
    screen.m_chapter_screen =
        std::make_shared<ChapterScreen>(screen.context(), &screen, screen.m_chapters.front().m_name);
    screen.m_chapters.front().m_script();
    screen.open_unlocked_levels();
}

// Finishes every screen of the level as the game books it.
void finish(GameScreen& screen, const std::string& level)
{
    screen.m_pending_level_screens.erase(level);
    screen.remove_prerequisite(level);
    screen.open_unlocked_levels();
}

// The table from the options: five timed chapters by default, a timer
// option in minutes, or the developer chapter alone with its fixed 7200 s
// and every one of its levels open at once.
TEST(ChapterTable, ChaptersFollowTheOptions)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings(
                  {{"game", "game.chapter_1_timer", "1.5"}, {"game", "game.chapter_2_timer", "0"},
                   {"game", "game.chapter_3_timer", "", true}})));
    GameScreen& screen = game.game_screen();
    screen.build_chapters();
    ASSERT_EQ(screen.m_chapters.size(), 5u);
    const std::pair<const char*, float> expected[] = {
        {"chapter_0", 1800.0f}, {"chapter_1", 90.0f}, {"chapter_2", 0.0f}, {"chapter_3", 1800.0f},
        {"chapter_4", 1800.0f}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(screen.m_chapters[i].m_name, expected[i].first);
        EXPECT_EQ(screen.m_chapters[i].m_seconds, expected[i].second) << i;
    }
    ASSERT_EQ(screen.m_chapter_scenarios.size(), 4u);
    EXPECT_EQ(screen.m_chapter_scenarios.at("chapter_1").m_journal_key, "halvardo");
    EXPECT_TRUE(screen.m_chapter_scenarios.at("chapter_1").m_has_continue_button);
    EXPECT_EQ(screen.m_chapter_scenarios.at("chapter_3").m_music_after, "train_station_0.ogg");
    EXPECT_EQ(screen.m_chapter_scenarios.count("chapter_4"), 0u);

    kq::base_game::options_file(kq::base_game::options_cache(), "developer")
        ->bool_parameter("game.universal_chapter", false)
        ->m_value = true;
    screen.build_chapters();
    ASSERT_EQ(screen.m_chapters.size(), 1u);
    EXPECT_EQ(screen.m_chapters[0].m_name, "universal_chapter");
    EXPECT_EQ(screen.m_chapters[0].m_seconds, 7200.0f);
    EXPECT_TRUE(screen.m_chapter_scenarios.empty());
    run_first_chapter(screen);
    EXPECT_EQ(open_levels(screen).size(), 37u);
    EXPECT_EQ(screen.m_pending_level_screens.size(), 37u);
    EXPECT_TRUE(screen.m_level_prerequisites.empty());
    EXPECT_TRUE(screen.m_level_scenarios.empty());
    EXPECT_TRUE(screen.m_unlock_scenarios.empty());
    const auto level = screen.m_pending_level_screens.at("level_add4").front();
    EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::CastlePhotosLevelScreen>(level));
}

// What the scripts' rows make of the story: levels with two screens in one
// slot, the order in which levels open, the cutscenes and the levels that
// have none.
TEST(ChapterTable, ScriptsRegisterLevelsPrerequisitesAndCutscenes)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    GameScreen& screen = game.game_screen();

    std::set<std::string> without_cutscene;
    std::map<std::string, Names> levels_by_chapter;
    for (int chapter = 0; chapter < 5; ++chapter) {
        screen.build_chapters();
        screen.m_chapters.erase(screen.m_chapters.begin(), screen.m_chapters.begin() + chapter);
        run_first_chapter(screen);
        EXPECT_EQ(screen.m_chapter_screen->level_slots().size(), 5u) << chapter;
        for (const auto& level : screen.m_pending_level_screens) {
            if (!screen.m_level_scenarios.count(level.first) && !screen.m_unlock_scenarios.count(level.first)) {
                without_cutscene.insert(level.first);
            }
        }
        if (chapter == 0) {
            // One slot, two screens in play order.
            const auto& level_1 = screen.m_pending_level_screens.at("level_1");
            ASSERT_EQ(level_1.size(), 2u);
            EXPECT_EQ(level_1[0]->m_level_key, "ho_level_0");
            EXPECT_EQ(level_1[1]->m_level_key, "puzzle_level_0");
            EXPECT_EQ(open_levels(screen), (Names{"level_1"}));
            finish(screen, "level_1");
            EXPECT_EQ(open_levels(screen), (Names{"level_1", "level_2", "level_3"}));
            // "level_4" waits for both, in either order.
            for (const auto& order : {Names{"level_2", "level_3"}, Names{"level_3", "level_2"}}) {
                screen.m_level_prerequisites["level_4"] = {"level_2", "level_3"};
                finish(screen, order[0]);
                EXPECT_EQ(screen.m_level_prerequisites.count("level_4"), 1u) << order[0];
                finish(screen, order[1]);
                EXPECT_EQ(screen.m_level_prerequisites.count("level_4"), 0u) << order[1];
            }
        }
        if (chapter == 1) {
            const auto& after = screen.m_level_scenarios.at("level_10");
            EXPECT_EQ(after.m_layout, "cutscene10");
            EXPECT_EQ(after.m_animation, "cutscene10_en");
            EXPECT_EQ(after.m_second_layout, "cutscene10_1");
            EXPECT_EQ(after.m_second_animation, "cutscene10_1");
            EXPECT_TRUE(after.m_has_continue_button);
            EXPECT_EQ(screen.m_unlock_scenarios.at("level_9").m_layout, "cutscene8");
            EXPECT_EQ(screen.m_level_scenarios.at("level_9").m_layout, "cutscene9");
            // Two levels share a key, each under its own name.
            EXPECT_EQ(screen.m_pending_level_screens.at("level_8")[0]->m_level_key, "ho_level_5");
            EXPECT_EQ(screen.m_pending_level_screens.at("level_9")[0]->m_level_key, "ho_level_5");
        }
        if (chapter == 2) {
            EXPECT_EQ(open_levels(screen), (Names{"level_11", "level_12"}));
            EXPECT_EQ(screen.m_level_prerequisites.at("level_13"), (Names{"level_11", "level_12"}));
        }
        if (chapter == 4) {
            EXPECT_EQ(screen.m_level_scenarios.size(), 5u);
            EXPECT_EQ(screen.m_level_scenarios.at("level_21").m_journal_key, "hospitaller");
        }
    }
    EXPECT_EQ(without_cutscene, (std::set<std::string>{"level_3", "level_7", "level_8", "level_11", "level_12",
                                                        "level_15", "level_17", "level_18"}));
}

// Every story slot of the real scripts opens once the levels it waits for
// are finished, and not while any one of them is left, whatever else is done.
TEST(ChapterTable, EachSlotOpensOnlyWhenItsPrerequisitesAreDone)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    GameScreen& screen = game.game_screen();
    struct Row
    {
        int chapter;
        const char* level;
        Names prerequisites;
    };
    const Row rows[] = {
        {0, "level_1", {}},
        {0, "level_2", {"level_1"}},
        {0, "level_3", {"level_1"}},
        {0, "level_4", {"level_2", "level_3"}},
        {0, "level_5", {"level_4"}},
        {1, "level_6", {}},
        {1, "level_7", {"level_6"}},
        {1, "level_8", {"level_6"}},
        {1, "level_9", {"level_7", "level_8"}},
        {1, "level_10", {"level_9"}},
        {2, "level_11", {}},
        {2, "level_12", {}},
        {2, "level_13", {"level_11", "level_12"}},
        {2, "level_14", {"level_13"}},
        {2, "level_15", {"level_13"}},
        {3, "level_16", {}},
        {3, "level_17", {"level_16"}},
        {3, "level_18", {"level_16"}},
        {3, "level_19", {"level_17", "level_18"}},
        {3, "level_20", {"level_19"}},
        {4, "level_21", {}},
        {4, "level_22", {"level_21"}},
        {4, "level_23", {"level_21"}},
        {4, "level_24", {"level_22", "level_23"}},
        {4, "level_25", {"level_24"}},
    };
    // The chapter begun afresh, then the levels finished in turn: is the level open?
    const auto open_after = [&screen](int chapter, const std::string& level, const Names& finished) {
        screen.build_chapters();
        screen.m_chapters.erase(screen.m_chapters.begin(), screen.m_chapters.begin() + chapter);
        run_first_chapter(screen);
        for (const std::string& name : finished) {
            finish(screen, name);
        }
        const Names open = open_levels(screen);
        return std::find(open.begin(), open.end(), level) != open.end();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_TRUE(open_after(row.chapter, row.level, row.prerequisites));
        for (const std::string& left : row.prerequisites) {
            Names others;
            for (const Row& other : rows) {
                if (other.chapter == row.chapter && other.level != row.level && other.level != left) {
                    others.push_back(other.level);
                }
            }
            EXPECT_FALSE(open_after(row.chapter, row.level, others)) << "without " << left;
        }
    }
}

// A rebuilt chapter: finished screens leave their levels, and the stored
// count goes to the first screen still pending (the next one when the first
// is finished); a name without pending screens is passed over.
TEST(ChapterTable, ARebuiltChapterGivesEachLevelItsStoredCount)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    GameScreen& screen = game.game_screen();
    screen.build_chapters();
    run_first_chapter(screen);
    screen.m_complete_levels = {{"level_1", "ho_level_0"}, {"level_3", "differences_level_2"}};
    screen.m_level_numbers = {{"level_1", 4}, {"level_2", 2}, {"level_3", 6}, {"level_99", 7}};
    const auto level_2 = screen.m_pending_level_screens.at("level_2").front();
    EXPECT_EQ(level_2->remaining_items_count(), 0);
    screen.apply_completed_levels();

    ASSERT_EQ(screen.m_pending_level_screens.at("level_1").size(), 1u);
    EXPECT_EQ(screen.m_pending_level_screens.at("level_1").front()->m_level_key, "puzzle_level_0");
    EXPECT_EQ(screen.level_remaining_count("level_1"), 4);
    EXPECT_EQ(level_2->m_stored_remaining_count, 2);
    EXPECT_EQ(screen.level_remaining_count("level_2"), 2);
    EXPECT_EQ(screen.m_pending_level_screens.count("level_3"), 0u);
    EXPECT_EQ(screen.level_remaining_count("level_3"), 0);
    EXPECT_EQ(screen.m_pending_level_screens.count("level_99"), 0u);
    // A level without a stored count keeps its own.
    EXPECT_EQ(screen.level_remaining_count("level_4"), 0);
}

} // namespace
