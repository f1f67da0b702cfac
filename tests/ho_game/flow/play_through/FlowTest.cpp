#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlayThroughGame.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SimpleItem.h"
#include "ho_game/minigames/PhotosLevelScreen.h"
#include "kq/base_game/Parameter.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace {

using kq::ho_game::GameScreen;
using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::finish_top_level;
using kq::test_support::open_levels;
using kq::test_support::play_level;
using kq::test_support::play_on;
using kq::test_support::top_screen;

// Saves without quitting, as a quit would.
void save_as_a_quit_does(GameScreen& screen)
{
    const auto quit = screen.m_quit_callback;
    screen.m_quit_callback = nullptr;
    screen.save_current_level();
    screen.m_quit_callback = quit;
}

// "level_7" is loaded and left while "level_9" still needs "level_8"; once
// "level_8" is done, reopening the built "level_7" neither loads nor saves,
// and finishing it plays the cutscene of "level_9" that it opens.
TEST(Flow, AReopenedLevelOpensWhatItsOwnFinishOpens)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.m_is_relaxed_mode = true;
    screen.m_current_chapter_name = "chapter_1";
    screen.m_complete_levels = {{"level_6", "painting_level_1"}};
    screen.continue_game();
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(log.take(), (Names{"Loading Screen slide", "chapter_1 slide"}));
    EXPECT_EQ(open_levels(screen), (Names{"level_7", "level_8"}));

    // The photos list nothing before their build, nor until they are whole.
    EXPECT_EQ(screen.level_remaining_count("level_7"), 0);
    screen.start_level("level_7");
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(screen.level_remaining_count("level_7"), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::PhotosLevelScreen>(top_screen(game)));
    game.take_sounds();
    ASSERT_TRUE(game.click("level_7/map_menu -n"));
    EXPECT_EQ(game.take_sounds(), (Names{"button_0.ogg"}));
    ASSERT_TRUE(play_on(game, log));
    // A fresh story visit offers the help first; the prompt was answered no.
    EXPECT_EQ(log.take(), (Names{"Loading Screen slide", "level_7 slide, old in front", "Yes No Dialog fade",
                                 "level_7 fade, old in front", "chapter_1 slide"}));
    EXPECT_EQ(screen.m_level_numbers.at("level_7"), 0);
    EXPECT_EQ(screen.m_progress_levels.at({"level_7", "photos_level_0"})->m_name, "photos_level_0");
    EXPECT_FALSE(screen.m_current_level);

    ASSERT_TRUE(play_level(game, log, "level_8", 2));
    EXPECT_EQ(log.take().back(), "chapter_1 slide");
    EXPECT_EQ(screen.m_unlock_queue, Names{});
    // Done levels, with no entry or an empty one: no screen to start.
    for (const char* done : {"level_6", "level_8"}) {
        const int saves = screen.m_saves;
        screen.start_level(done);
        game.step();
        EXPECT_EQ(top_screen(game)->m_name, "chapter_1") << done;
        EXPECT_EQ(screen.m_saves, saves) << done;
    }
    EXPECT_TRUE(log.take().empty());

    const int saves = screen.m_saves;
    screen.start_level("level_7");
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(log.take(), (Names{"level_7 slide, old in front"}));
    EXPECT_EQ(screen.m_saves, saves);
    // Put together and its objects found, the level ends with its dialog.
    const auto level = std::dynamic_pointer_cast<kq::ho_game::PhotosLevelScreen>(top_screen(game));
    ASSERT_TRUE(level);
    ASSERT_TRUE(kq::test_support::PhotosPlayer::finish(game, level));
    game.step(0.05);
    EXPECT_TRUE(level->m_is_done);
    EXPECT_EQ(top_screen(game)->m_name, "Click Dialog");
    EXPECT_EQ(screen.m_complete_levels.back(), (kq::ho_game::GameScreen::LevelId{"level_7", "photos_level_0"}));
    log.observe();
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(log.take(),
              (Names{"Click Dialog fade", "level_7 fade, old in front", "cutscene8 fade", "chapter_1 slide"}));
    EXPECT_EQ(screen.m_active_journal_entry, "colombia");
    EXPECT_EQ(open_levels(screen), (Names{"level_9"}));
}

// A level that ends with no time left restarts the chapter once its dialog
// has gone: the journal as the chapter began (its tabs and page too), every
// level locked and unplayed, the full countdown, the intro again. The map's
// own time-up dialog leads to the same restart.
TEST(Flow, TimeUpRestartsTheChapter)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.new_game(false);
    ASSERT_TRUE(play_on(game, log));
    log.take();
    EXPECT_GT(screen.m_timer, 1790.0f);
    EXPECT_LE(screen.m_timer, 1800.0f);
    EXPECT_EQ(screen.m_stored_journal_entries, (Names{"merel", "talbrook"}));

    ASSERT_TRUE(play_level(game, log, "level_1", 2));
    EXPECT_EQ(screen.m_journal_entries, (Names{"merel", "talbrook", "ferrandi"}));
    screen.start_level("level_2");
    ASSERT_TRUE(play_on(game, log));
    log.take();

    const auto expect_restarted = [&](const Names& changes) {
        EXPECT_EQ(changes, (Names{"Loading Screen slide", "cutscene1 slide, old in front", "chapter_0 slide"}));
        EXPECT_EQ(screen.m_journal_entries, (Names{"merel", "talbrook"}));
        EXPECT_EQ(screen.m_active_journal_entry, "talbrook");
        EXPECT_TRUE(screen.m_complete_levels.empty());
        EXPECT_TRUE(screen.m_progress_levels.empty());
        EXPECT_TRUE(screen.m_level_numbers.empty());
        EXPECT_EQ(screen.m_chapter_screen->level_slots().size(), 5u);
        EXPECT_EQ(open_levels(screen), (Names{"level_1"}));
        EXPECT_GT(screen.m_timer, 1790.0f);
        EXPECT_FALSE(screen.m_current_level);
        // The journal opens as it did when the chapter began.
        ASSERT_TRUE(game.click("chapter_0/journal -n"));
        ASSERT_TRUE(game.settle());
        ASSERT_EQ(game.screens().front(), "Journal");
        for (const char* layer : {"merel -n", "talbrook -n", "talbrook", "talbrook -c"}) {
            EXPECT_TRUE(game.find(std::string("Journal/") + layer)->m_visible) << layer;
        }
        for (const char* layer : {"ferrandi -n", "ferrandi", "merel"}) {
            EXPECT_FALSE(game.find(std::string("Journal/") + layer)->m_visible) << layer;
        }
        game.key(kq::user_interface::uim_escape);
        ASSERT_TRUE(game.settle());
        ASSERT_EQ(game.screens().front(), "chapter_0");
        log.observe();
        log.take();
    };

    // The time runs out between the last find and the level's dialog.
    const int saves = screen.m_saves;
    ASSERT_TRUE(finish_top_level(game));
    screen.m_timer = 0.0f;
    ASSERT_TRUE(play_on(game, log));
    // The completed screen, then the restart.
    EXPECT_EQ(screen.m_saves, saves + 2);
    const Names changes = log.take();
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(Names(changes.begin(), changes.begin() + 2), (Names{"Click Dialog fade", "level_2 fade, old in front"}));
    SCOPED_TRACE("a level's time-up");
    expect_restarted(Names(changes.begin() + 2, changes.end()));

    SCOPED_TRACE("the map's time-up");
    ASSERT_TRUE(play_level(game, log, "level_1", 2));
    log.take();
    screen.m_timer = -0.5f;
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name != "chapter_0"; }, 5.0));
    ASSERT_TRUE(play_on(game, log));
    const Names from_map = log.take();
    ASSERT_GE(from_map.size(), 2u);
    expect_restarted(Names(from_map.begin() + 2, from_map.end()));
}

// Back at the main menu, continue rebuilds the chapter: finished screens
// dropped, finished levels done at once, the countdown as saved, no intro.
// A saved chapter name the table lacks leaves the menu offering a new game.
TEST(Flow, ContinueRebuildsTheChapter)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.new_game(false);
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(play_level(game, log, "level_1", 2));
    // The first screen of "level_2" done, the second left half-way.
    screen.start_level("level_2");
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(finish_top_level(game));
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "level_2");
    // Whatever the left screen counts (the circles keep no rows) comes back.
    const int32_t left_with = screen.m_current_level->remaining_items_count();
    ASSERT_TRUE(game.click("level_2/map_menu -n"));
    ASSERT_TRUE(play_on(game, log));
    screen.return_to_main_menu();
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "Main Menu");
    EXPECT_FALSE(screen.m_chapter_screen);
    EXPECT_EQ(screen.m_complete_levels.size(), 3u);
    EXPECT_EQ(screen.m_progress_levels.count({"level_2", "round_level_0"}), 1u);
    log.take();

    screen.m_timer = 1234.5f;
    const Names journal = screen.m_journal_entries;
    screen.continue_game();
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "chapter_0"; }, 10.0));
    EXPECT_EQ(screen.m_timer, 1234.5f);
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(log.take(), (Names{"Loading Screen slide", "chapter_0 slide"}));
    EXPECT_EQ(open_levels(screen), (Names{"level_2", "level_3"}));
    EXPECT_EQ(screen.m_chapter_screen->level_slots().count("level_1"), 0u);
    ASSERT_EQ(screen.m_pending_level_screens.at("level_2").size(), 1u);
    EXPECT_EQ(screen.m_pending_level_screens.at("level_2").front()->m_level_key, "round_level_0");
    // Not built yet, the left screen answers with the count it was left with.
    EXPECT_FALSE(screen.m_pending_level_screens.at("level_2").front()->m_is_scene_built);
    EXPECT_EQ(screen.level_remaining_count("level_2"), left_with);
    EXPECT_EQ(screen.level_remaining_count("level_3"), 0);
    EXPECT_EQ(screen.m_journal_entries, journal);
    EXPECT_EQ(screen.m_stored_journal_entries, (Names{"merel", "talbrook"}));
    // The left screen comes back with its state.
    screen.start_level("level_2");
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "level_2");
    EXPECT_EQ(screen.m_current_level->m_level_key, "round_level_0");
    EXPECT_EQ(screen.level_remaining_count("level_2"), left_with);

    SCOPED_TRACE("a chapter the table lacks");
    ASSERT_TRUE(game.click("level_2/map_menu -n"));
    ASSERT_TRUE(play_on(game, log));
    screen.return_to_main_menu();
    ASSERT_TRUE(play_on(game, log));
    screen.m_current_chapter_name = "universal_chapter";
    const int saves = screen.m_saves;
    screen.continue_game();
    game.step();
    EXPECT_EQ(top_screen(game)->m_name, "Main Menu");
    EXPECT_FALSE(game.screens_manager().is_changing());
    EXPECT_EQ(screen.m_current_chapter_name, "");
    EXPECT_TRUE(screen.m_complete_levels.empty());
    EXPECT_TRUE(screen.m_progress_levels.empty());
    EXPECT_TRUE(screen.m_chapters.empty());
    EXPECT_EQ(screen.m_saves, saves + 1);
}

// A level left half-played for the map is on disk at once: a program
// killed right then (no close request, no later save) continues with the
// level as it was left.
TEST(Flow, ALevelLeftForTheMapIsOnDiskAtOnce)
{
    const GameHarness::Settings settings = kq::test_support::play_settings();
    std::vector<std::pair<std::string, std::string>> killed_with;
    int32_t left_with = 0;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(settings));
        GameScreen& screen = game.game_screen();
        ChangeLog log(game);
        screen.new_game(false);
        ASSERT_TRUE(play_on(game, log));
        screen.start_level("level_1");
        ASSERT_TRUE(play_on(game, log));
        ASSERT_EQ(top_screen(game)->m_name, "level_1");
        ASSERT_TRUE(kq::test_support::play_half_of_top_level(game));
        left_with = screen.m_current_level->remaining_items_count();
        ASSERT_GT(left_with, 0);
        ASSERT_TRUE(game.click("level_1/map_menu -n"));
        ASSERT_TRUE(game.run_until([&] { return game.screens_manager().is_changing(); }, 2.0));
        killed_with = kq::test_support::user_folder_files(game);
    }

    GameHarness::Settings again = settings;
    again.player.clear();
    again.user_files = killed_with;
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(again, 120.0));
    ChangeLog log(game);
    ASSERT_TRUE(kq::test_support::continue_to_map(game, log));
    GameScreen& screen = game.game_screen();
    EXPECT_EQ(screen.level_remaining_count("level_1"), left_with);
    ASSERT_TRUE(kq::test_support::open_slot(game, log, "level_1"));
    EXPECT_EQ(screen.m_current_level->remaining_items_count(), left_with);
}

// Finishing the last chapter opens free play, on the main menu at once and
// after a restart; finishing another chapter does not.
TEST(Flow, FreePlayOpensAfterTheLastChapterOnly)
{
    const GameHarness::Settings settings = kq::test_support::play_settings();
    auto game = std::make_unique<GameHarness>();
    ASSERT_TRUE(game->start_at_main_menu(settings));
    auto log = std::make_unique<ChangeLog>(*game);
    {
        GameScreen& screen = game->game_screen();
        screen.build_chapters();
        screen.m_chapters.erase(screen.m_chapters.begin(), screen.m_chapters.end() - 2);
        screen.finish_chapter();
        ASSERT_TRUE(play_on(*game, *log));
        ASSERT_EQ(top_screen(*game)->m_name, "chapter_4");
        EXPECT_FALSE(screen.m_is_freeplay_mode_available);
        EXPECT_FALSE(screen.m_main_menu_screen->is_bonus_available());

        screen.finish_chapter();
        ASSERT_TRUE(play_on(*game, *log));
        EXPECT_EQ(top_screen(*game)->m_name, "Main Menu");
        EXPECT_TRUE(screen.m_is_freeplay_mode_available);
        EXPECT_TRUE(screen.m_main_menu_screen->is_bonus_available());
        EXPECT_EQ(screen.m_current_chapter_name, "");
    }
    int saves = 0;
    ASSERT_TRUE(kq::test_support::close_and_start_again(game, log, settings, saves));
    EXPECT_TRUE(game->game_screen().m_is_freeplay_mode_available);
    EXPECT_TRUE(game->game_screen().m_main_menu_screen->is_bonus_available());
}

// Free play: a record needs a strictly shorter time (300 s the first
// target; equal, or a time that does not compare, is none); a level always
// starts afresh, and nothing of it is kept after a quit during it or after it.
TEST(FreePlay, RecordsAreStrictAndNothingOfALevelIsKept)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "freeplay_chapter_0");

    const auto nothing_kept = [&](const std::string& level) {
        for (const auto& entry : screen.m_progress_levels) {
            EXPECT_NE(entry.first.first, level);
        }
        EXPECT_EQ(screen.m_level_numbers.count(level), 0u);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The time a level ends with, and the best time after it.
    const struct {
        float time;
        float best;
    } cases[] = {
        {300.0f, nan}, {299.5f, 299.5f}, {299.5f, 299.5f}, {nan, 299.5f}, {12.0f, 12.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const int saves = screen.m_saves;
        screen.start_level("level1");
        ASSERT_TRUE(play_on(game, log));
        ASSERT_EQ(top_screen(game)->m_name, "level1");
        EXPECT_LT(screen.m_freeplay_time, 1.0f);
        EXPECT_EQ(screen.level_remaining_count("level1"), 0);
        save_as_a_quit_does(screen);
        nothing_kept("level1");
        screen.m_finish_time = c.time;
        ASSERT_TRUE(finish_top_level(game));
        ASSERT_TRUE(play_on(game, log));
        // The record dialog once the page is active again.
        ASSERT_TRUE(kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
        ASSERT_TRUE(play_on(game, log));
        EXPECT_EQ(top_screen(game)->m_name, "freeplay_chapter_0");
        const auto best = screen.m_level_timings.find("level1");
        if (std::isnan(c.best)) {
            EXPECT_EQ(best, screen.m_level_timings.end());
        } else {
            ASSERT_NE(best, screen.m_level_timings.end());
            EXPECT_EQ(best->second, c.best);
        }
        EXPECT_FALSE(screen.m_current_level);
        // The quit's save and the finish's.
        EXPECT_EQ(screen.m_saves, saves + 2);
        nothing_kept("level1");
    }
    screen.m_finish_time.reset();

    screen.start_level("level2");
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(game.click("level2/map_menu -n"));
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "freeplay_chapter_0");
    EXPECT_FALSE(screen.m_current_level);
    save_as_a_quit_does(screen);
    nothing_kept("level2");
    EXPECT_TRUE(screen.m_complete_levels.empty());
}

} // namespace
