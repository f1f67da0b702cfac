/*
 * Play-through tests that drive the real game from its main menu into the LA1 and London levels
 * and their follow-ups: the story map, a returning player's save, the developer chapter and free
 * play. Each run uses a GameHarness with a ChangeLog, and play_on advances it between steps. A
 * saved game is carried over by closing the window, reading saved_profiles into Files, and
 * starting a new harness from those files, either through start_returning or continue_from.
 * find_through and HOPlayer make the finds. The checks then read the level's groups, animations
 * and completion records to confirm that a level comes back as it was left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/menus/LevelRecordScreen.h"
#include "ho_game/minigames/RoundLevelScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"

namespace {

using kq::ho_game::LA1HOLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::Files;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using kq::test_support::finish_top_level;
using kq::test_support::is_complete;
using kq::test_support::open_level;
using kq::test_support::play_on;
using kq::test_support::top_screen;

// Finds rows until the level's first group is no longer the named one.
bool find_through(GameHarness& game, kq::ho_game::BaseHOLevelScreen& level, const std::string& group)
{
    HOPlayer player(game);
    // Each pass either makes one find or runs the game 0.1 s, and t grows on both, so there are at
    // most 900 passes of either kind before giving up.
    for (double t = 0.0; t < 90.0; t += 0.1) {
        // An empty group list also counts as the named group having ended, and it is tested first
        // so front() is never called on an empty list.
        if (level.m_layer_groups.empty() || level.m_layer_groups.front().m_name != group) {
            return true;
        }
        // When nothing can be found, for example while an animation or ticket holds the level, the
        // game runs on so a later pass can try again.
        if (!player.find_next()) {
            game.run_for(0.1);
        }
    }
    ADD_FAILURE() << "the group " << group << " never ended";
    return false;
}

bool paper_in_front(const LA1HOLevelScreen& level)
{
    // Treats the last child of the background plane as the one in front, so the plane must have at
    // least one child.
    return level.m_background_plane->children().back()->m_name == "paper_round";
}

GameHarness::Settings story_settings(bool threaded)
{
    // Every story run turns custom cursors off. Only the threaded variant replaces the job runner
    // with ThreadJobRunner.
    GameHarness::Settings settings = kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}});
    if (threaded) {
        settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    }
    return settings;
}

// The first map's second slot: LA1, left with its round paper to find and
// the window closed; the next start continues the story there, the paper
// slid out in front, and the last finds lead on to the circles, whose win
// completes the slot.
void play_la1_across_two_starts(bool threaded)
{
    // The saves live outside the first block so they outlast the first harness and can seed the
    // second.
    Files saves;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(story_settings(threaded)));
        auto& screen = kq::test_support::counting(game);
        ChangeLog log(game);
        screen.new_game(false);
        ASSERT_TRUE(play_on(game, log));
        screen.start_level("level_2");
        ASSERT_TRUE(play_on(game, log));
        const auto level = std::dynamic_pointer_cast<LA1HOLevelScreen>(top_screen(game));
        ASSERT_TRUE(level);
        // Once the default group is found out, exactly one group must remain, with the round paper
        // already drawn in front.
        ASSERT_TRUE(find_through(game, *level, "default"));
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        EXPECT_TRUE(paper_in_front(*level));
        // Profiles are read only after the window closes, which is the moment this test treats as
        // leaving the game.
        game.close_window();
        saves = kq::test_support::saved_profiles(game);
    }
    GameHarness::Settings settings = story_settings(threaded);
    // Clearing the player and passing the saved files makes this run come up for the saved profile
    // rather than a new named one.
    settings.player.clear();
    settings.user_files = saves;
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    auto& screen = game.game_screen();
    ChangeLog log(game);
    screen.continue_game();
    ASSERT_TRUE(play_on(game, log));
    // Continuing lands on the chapter map, not inside the level, so the slot is started again
    // explicitly.
    ASSERT_EQ(top_screen(game)->m_name, "chapter_0");
    EXPECT_EQ(screen.level_remaining_count("level_2"), 3);
    // The slot stays locked behind the first; the map's start is the same.
    screen.start_level("level_2");
    ASSERT_TRUE(play_on(game, log));
    const auto level = std::dynamic_pointer_cast<LA1HOLevelScreen>(top_screen(game));
    ASSERT_TRUE(level);
    ASSERT_EQ(level->m_layer_groups.size(), 1u);
    // The level comes back in its collage group with the paper in front. The collage animation is
    // already past 0, not rewound.
    EXPECT_EQ(level->m_layer_groups.front().m_name, "collage");
    EXPECT_TRUE(paper_in_front(*level));
    EXPECT_GT(level->find_animation("collage")->m_time, 0.0f);
    HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    // Exactly three finds end the collage group.
    EXPECT_EQ(player.m_clicked.size(), 3u);
    ASSERT_TRUE(play_on(game, log));
    // Winning LA1 opens the circles minigame. The slot records la_1_ho_level at once, and
    // round_level_0 only after the minigame is finished.
    ASSERT_TRUE(std::dynamic_pointer_cast<kq::ho_game::RoundLevelScreen>(top_screen(game)));
    EXPECT_TRUE(is_complete(screen, "level_2", "la_1_ho_level"));
    ASSERT_TRUE(finish_top_level(game));
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "chapter_0");
    EXPECT_TRUE(is_complete(screen, "level_2", "round_level_0"));
    // A slot whose levels are all complete is no longer listed among the chapter's level slots.
    EXPECT_EQ(screen.m_chapter_screen->level_slots().count("level_2"), 0u);
}

TEST(LA1LondonPlay, LA1LeftInItsCollageComesBackAndLeadsOnToTheCircles)
{
    play_la1_across_two_starts(false);
}

// The same two starts, with the level's jobs run by ThreadJobRunner.
TEST(LA1LondonPlay, LA1LeftInItsCollageComesBackWithTheJobOnAThread)
{
    play_la1_across_two_starts(true);
}

// A returning player's run: the saved player at the main menu.
bool start_returning(GameHarness& game, const Files& saves)
{
    // The same settings as an unthreaded story run, except with no player name and the saved files
    // supplied.
    GameHarness::Settings settings = story_settings(false);
    settings.player.clear();
    settings.user_files = saves;
    return game.start_at_main_menu(settings);
}

// Continued to the map as a person does, the slot clicked.
std::shared_ptr<kq::ho_game::BaseHOLevelScreen> continue_into_slot(GameHarness& game, ChangeLog& log,
                                                                    const std::string& map, const std::string& slot)
{
    // Any failed step gives nullptr: not reaching a map, reaching a different map, the slot click
    // failing, or play not settling. The cast below also gives nullptr if the top screen is not an
    // HO level.
    if (!kq::test_support::continue_to_map(game, log) || top_screen(game)->m_name != map ||
        !game.click(map + "/" + slot) || !play_on(game, log)) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<kq::ho_game::BaseHOLevelScreen>(top_screen(game));
}

std::vector<std::string> names_left(const kq::ho_game::BaseHOLevelScreen& level)
{
    std::vector<std::string> names;
    // Keeps the front group's stored order unsorted, so comparing across runs checks order as well
    // as names. At least one group must exist.
    for (const auto& layer : level.m_layer_groups.front().m_layers) {
        names.push_back(layer->m_name);
    }
    return names;
}

// The third chapter's first slot: London left in its scrolls and the game
// closed; the next run finds the scrolls, and the picture that follows is
// left half found; the run after that has it as it was, and its end ends the
// slot. The game is continued into that chapter as a returning player's
// profile would have it.
TEST(LA1LondonPlay, TheThirdChaptersFirstSlotPlaysLondonThenItsPictureAcrossThreeRuns)
{
    Files saves;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(story_settings(false)));
        auto& screen = kq::test_support::counting(game);
        ChangeLog log(game);
        screen.new_game(true);
        ASSERT_TRUE(play_on(game, log));
        // Back at the main menu there is no chapter screen. Setting the chapter name then makes
        // continue_game open chapter_2 directly, as a profile already in that chapter would.
        screen.return_to_main_menu();
        ASSERT_TRUE(play_on(game, log));
        ASSERT_FALSE(screen.m_chapter_screen);
        screen.m_current_chapter_name = "chapter_2";
        screen.continue_game();
        ASSERT_TRUE(play_on(game, log));
        ASSERT_EQ(top_screen(game)->m_name, "chapter_2");
        ASSERT_TRUE(game.click("chapter_2/level1_img -n"));
        ASSERT_TRUE(play_on(game, log));
        const auto london = std::dynamic_pointer_cast<kq::ho_game::LondonHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(london);
        // London is left with only its last group, the one after default.
        ASSERT_TRUE(find_through(game, *london, "default"));
        ASSERT_EQ(london->m_layer_groups.size(), 1u);
        game.close_window();
        saves = kq::test_support::saved_profiles(game);
    }
    std::vector<std::string> picture_left;
    {
        GameHarness game;
        ASSERT_TRUE(start_returning(game, saves));
        ChangeLog log(game);
        // The second run re-enters through the map click, because continuing stops at chapter_2.
        const auto london = std::dynamic_pointer_cast<kq::ho_game::LondonHOLevelScreen>(
            continue_into_slot(game, log, "chapter_2", "level1_img -n"));
        ASSERT_TRUE(london);
        ASSERT_EQ(london->m_layer_groups.size(), 1u);
        // London returns in its paper scroll group, which exactly four finds end.
        EXPECT_EQ(london->m_layer_groups.front().m_name, "paper scroll");
        HOPlayer scrolls(game);
        ASSERT_TRUE(scrolls.finish());
        EXPECT_EQ(scrolls.m_clicked.size(), 4u);
        ASSERT_TRUE(play_on(game, log));
        const auto picture = std::dynamic_pointer_cast<kq::ho_game::LondonPictureHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(picture);
        EXPECT_EQ(game.music().front(), "room_0.ogg");
        // London is already recorded complete when its picture opens.
        EXPECT_TRUE(is_complete(game.game_screen(), "level_11", "ho_level_london"));
        HOPlayer half(game);
        // Ten finds leave the picture half done. The names still left are kept to compare with the
        // third run.
        ASSERT_TRUE(half.play(10));
        ASSERT_EQ(half.m_clicked.size(), 10u);
        picture_left = names_left(*picture);
        game.close_window();
        saves = kq::test_support::saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(start_returning(game, saves));
    ChangeLog log(game);
    const auto picture = std::dynamic_pointer_cast<kq::ho_game::LondonPictureHOLevelScreen>(
        continue_into_slot(game, log, "chapter_2", "level1_img -n"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(names_left(*picture), picture_left);
    HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    // The third run needs exactly as many finds as there were names left, so none were lost or
    // added in between.
    EXPECT_EQ(player.m_clicked.size(), picture_left.size());
    ASSERT_TRUE(play_on(game, log));
    const auto& screen = game.game_screen();
    EXPECT_EQ(top_screen(game)->m_name, "chapter_2");
    EXPECT_TRUE(is_complete(screen, "level_11", "ho_level_london"));
    EXPECT_TRUE(is_complete(screen, "level_11", "london_picture_ho_level"));
    // With both levels complete, level_11 drops out of the chapter's slots.
    EXPECT_EQ(screen.m_chapter_screen->level_slots().count("level_11"), 0u);
}

// The developer chapter's slots: London to its scrolls, its picture, and
// the LA and Colombia pictures, each played to its end by the player.
TEST(LA1LondonPlay, TheDeveloperSlotsPlayLondonAndThePicturesToTheirEnd)
{
    GameHarness game;
    ASSERT_TRUE(kq::test_support::start_developer_chapter(game));
    auto& screen = game.game_screen();
    ChangeLog log(game);
    const struct
    {
        const char* slot;
        const char* key;
        // How many of the final clicks must be paper scrolls. A value of 0 skips that check.
        size_t last_finds;
    } slots[] = {
        {"level_london", "ho_level_london", 4},
        {"level_add3", "london_picture_ho_level", 0},
        {"level_add1", "la_picture_ho_level", 0},
        {"level_add2", "colombia_picture_ho_level", 0},
    };
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.slot);
        const auto level = open_level<kq::ho_game::BaseHOLevelScreen>(game, slot.slot);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_level_key, slot.key);
        HOPlayer player(game);
        ASSERT_TRUE(player.finish());
        if (slot.last_finds != 0) {
            // Copies the last last_finds clicked names, so finish must have clicked at least that
            // many. rfind with position 0 equal to 0 is a starts-with test.
            const std::vector<std::string> last(player.m_clicked.end() - long(slot.last_finds), player.m_clicked.end());
            for (const std::string& name : last) {
                EXPECT_EQ(name.rfind("paper scroll", 0), 0u) << name;
            }
        }
        ASSERT_TRUE(play_on(game, log));
        // Each level returns to universal_chapter, so the next slot opens from there.
        EXPECT_EQ(top_screen(game)->m_name, "universal_chapter");
        EXPECT_TRUE(is_complete(screen, slot.slot, slot.key));
    }
}

// London left in its scrolls and the London picture left half found, the
// game closed; the next run has both as they were and plays them out.
TEST(LA1LondonPlay, LondonInItsScrollsAndAHalfFoundPictureComeBackAsTheyWere)
{
    Files files;
    std::vector<std::string> picture_left;
    {
        GameHarness game;
        ASSERT_TRUE(kq::test_support::start_developer_chapter(game));
        ChangeLog log(game);
        const auto london = open_level<kq::ho_game::LondonHOLevelScreen>(game, "level_london");
        ASSERT_TRUE(london);
        ASSERT_TRUE(find_through(game, *london, "default"));
        ASSERT_EQ(london->m_layer_groups.size(), 1u);
        game.close_window();
        files = kq::test_support::saved_profiles(game);
    }
    {
        GameHarness game;
        // Here the saved files restart the developer chapter, rather than the story map used
        // above.
        ASSERT_TRUE(kq::test_support::continue_from(game, files));
        ChangeLog log(game);
        const auto london = open_level<kq::ho_game::LondonHOLevelScreen>(game, "level_london");
        ASSERT_TRUE(london);
        ASSERT_EQ(london->m_layer_groups.size(), 1u);
        // London comes back in its scroll group and needs exactly four more finds.
        EXPECT_EQ(london->m_layer_groups.front().m_name, "paper scroll");
        HOPlayer player(game);
        ASSERT_TRUE(player.finish());
        EXPECT_EQ(player.m_clicked.size(), 4u);
        ASSERT_TRUE(play_on(game, log));
        EXPECT_TRUE(is_complete(game.game_screen(), "level_london", "ho_level_london"));

        // The picture's slot opens from the same chapter once London is done.
        const auto picture = open_level<kq::ho_game::LondonPictureHOLevelScreen>(game, "level_add3");
        ASSERT_TRUE(picture);
        HOPlayer half(game);
        ASSERT_TRUE(half.play(10));
        ASSERT_EQ(half.m_clicked.size(), 10u);
        for (const auto& layer : picture->m_layer_groups.front().m_layers) {
            picture_left.push_back(layer->m_name);
        }
        game.close_window();
        files = kq::test_support::saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(kq::test_support::continue_from(game, files));
    ChangeLog log(game);
    const auto picture = open_level<kq::ho_game::LondonPictureHOLevelScreen>(game, "level_add3");
    ASSERT_TRUE(picture);
    std::vector<std::string> left;
    for (const auto& layer : picture->m_layer_groups.front().m_layers) {
        left.push_back(layer->m_name);
    }
    // The restored picture lists the same names in the same order as when it was left.
    EXPECT_EQ(left, picture_left);
    HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    ASSERT_TRUE(play_on(game, log));
    EXPECT_TRUE(is_complete(game.game_screen(), "level_add3", "london_picture_ho_level"));
}

// Free play: LA1 and London on the first page, each ended by the player with
// its record dialog; LA1's collage plays there too, and ends nothing twice.
TEST(LA1LondonPlay, FreePlayLevel2AndLevel11EndWithTheirRecords)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(story_settings(false)));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    // The flag is set directly so that free play can start without being unlocked first.
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    for (const char* slot : {"level2", "level11"}) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(top_screen(game)->m_name, "freeplay_chapter_0");
        // Slot buttons on the free play page are named after the slot plus "_img -n".
        ASSERT_TRUE(game.click(std::string("freeplay_chapter_0/") + slot + "_img -n"));
        ASSERT_TRUE(play_on(game, log));
        const auto level = std::dynamic_pointer_cast<kq::ho_game::BaseHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(level);
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        HOPlayer player(game);
        ASSERT_TRUE(player.finish());
        // Only LA1 matches this cast. In free play its collage is still playing after the last
        // find, with the paper in front.
        if (const auto la1 = std::dynamic_pointer_cast<LA1HOLevelScreen>(level)) {
            EXPECT_TRUE(la1->find_animation("collage")->m_is_playing);
            EXPECT_TRUE(paper_in_front(*la1));
        }
        // The record comes a second after the last find.
        game.run_for(0.8);
        EXPECT_EQ(top_screen(game), level);
        // The first Click Dialog, the level's own, must appear within 2 s.
        ASSERT_TRUE(kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 2.0));
        // The level's dialog clicked away, the page shows the record's.
        ASSERT_TRUE(play_on(game, log));
        ASSERT_TRUE(kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
        EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::LevelRecordScreen>(top_screen(game)));
        // The run's time is kept once, under the slot's name.
        EXPECT_EQ(screen.m_level_timings.count(slot), 1u);
        ASSERT_TRUE(play_on(game, log));
    }
    // After both slots, play is back on the free play page.
    EXPECT_EQ(top_screen(game)->m_name, "freeplay_chapter_0");
}

} // namespace
