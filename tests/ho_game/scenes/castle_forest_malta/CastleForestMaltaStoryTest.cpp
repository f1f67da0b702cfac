/*
 * Plays hidden-object scenes from their chapter map slots as the story reaches them. For each
 * slot, the shared helper sets the game screen's chapter and completed levels, continues to the
 * map, clicks the slot and has HOPlayer finish the level. It then checks tickets, completion, a
 * profile save, the dialog, and the screen and cutscene endings that follow. One test repeats a
 * slot with a ThreadJobRunner for loading; another builds the collage scene's free-play form
 * directly and watches its animation at the last find.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/minigames/LetterLevelScreen.h"
#include "ho_game/minigames/PelmarinLetterPuzzleLevelScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"

namespace {

using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::CutsceneEndings;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using kq::test_support::Names;
using kq::test_support::is_complete;
using kq::test_support::play_on;
using kq::test_support::step_until;
using kq::test_support::top_screen;

// One story slot to play. It holds the chapter map it sits on, the (level, key) pairs recorded as
// complete beforehand, the slot's control name, the level and level key it opens, its ticket
// count, and the cutscene endings expected afterwards.
struct StorySlot
{
    const char* chapter;
    std::vector<std::pair<std::string, std::string>> done_before;
    const char* slot;
    const char* level;
    const char* key;
    size_t tickets;
    Names after;
    // What follows the scene: the level's second screen, or the map.
    bool (*is_next)(const std::shared_ptr<kq::base_game::BaseScreenControl>&);
};

template <class Next>
bool is(const std::shared_ptr<kq::base_game::BaseScreenControl>& screen)
{
    // True only for a non-null screen of type Next or a type derived from it; any other screen
    // gives false.
    return bool(std::dynamic_pointer_cast<Next>(screen));
}

// Each slot opened from its map with the levels before it done, the scene
// played to its dialog and on to what follows; the profile saved on the way.
void play_from_story_slots(GameHarness::Settings settings, const std::vector<StorySlot>& slots)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    auto& screen = kq::test_support::counting(game);
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.level);
        ChangeLog log(game);
        // Each slot after the first returns to the main menu, so every slot starts from the same
        // place.
        if (game.screens().front() != "Main Menu") {
            screen.return_to_main_menu();
            ASSERT_TRUE(play_on(game, log));
        }
        // Chapter and completed levels are set before continue_game, so the map opens with those
        // levels done.
        screen.m_current_chapter_name = slot.chapter;
        screen.m_complete_levels = slot.done_before;
        screen.continue_game();
        ASSERT_TRUE(play_on(game, log));
        ASSERT_EQ(top_screen(game)->m_name, slot.chapter);
        // Map controls are addressed as "chapter/slot".
        ASSERT_TRUE(game.click(std::string(slot.chapter) + "/" + slot.slot));
        ASSERT_TRUE(play_on(game, log));
        const auto level = std::dynamic_pointer_cast<BaseHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(level) << top_screen(game)->m_name;
        EXPECT_EQ(level->m_level_key, slot.key);
        EXPECT_EQ(level->m_tickets.size(), slot.tickets);
        // Saves are counted before playing, so the check after the dialog proves the level saved
        // the profile.
        const int saves = screen.m_saves;
        HOPlayer player(game);
        ASSERT_TRUE(player.finish());
        // A finished level has no groups left and every ticket checked.
        EXPECT_TRUE(level->m_layer_groups.empty());
        for (const auto& [host, ticket] : level->m_tickets) {
            EXPECT_TRUE(ticket->m_checked) << host;
        }
        if (std::string(slot.key) == "forest_ho_level") {
            // The forest's dialog waits four seconds after the last check.
            game.run_for(3.9, 0.1);
            // In steps of 0.1 s, the level is still on top at 3.9 s; after 0.2 s more, at 4.1 s,
            // the dialog has come.
            EXPECT_EQ(top_screen(game).get(), level.get());
            game.run_for(0.2, 0.1);
            EXPECT_EQ(top_screen(game)->m_name, "Click Dialog");
        }
        // Other scenes get up to five seconds to bring their dialog.
        ASSERT_TRUE(step_until(game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
        EXPECT_TRUE(is_complete(screen, slot.level, slot.key));
        EXPECT_GT(screen.m_saves, saves);
        CutsceneEndings endings;
        // Allows up to sixty seconds to play through cutscenes to the next screen, recording each
        // cutscene ending seen.
        ASSERT_TRUE(play_on(game, log, 60.0, &endings));
        const auto next = top_screen(game);
        EXPECT_TRUE(slot.is_next(next)) << next->m_name;
        EXPECT_EQ(endings.m_played, slot.after);
        // Back on the chapter map, the finished level's slot is no longer offered.
        if (next->m_name == slot.chapter) {
            EXPECT_EQ(screen.m_chapter_screen->level_slots().count(slot.level), 0u);
        }
    }
}

// Malta leads back to its chapter's map, which is recognised only by name.
bool is_chapter_4_map(const std::shared_ptr<kq::base_game::BaseScreenControl>& screen)
{
    return screen->m_name == "chapter_4";
}

} // namespace

TEST(CastleForestMaltaStory, EachSceneFromItsStorySlotLeadsOnToWhatFollows)
{
    // The level_19 slot is played with four completed level keys beforehand, level_16 with none,
    // and the forest with three.
    play_from_story_slots(
        kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}}),
        {
            {"chapter_3",
             {{"level_16", "ho_level_14"},
              {"level_16", "la_picture_ho_level"},
              {"level_17", "painting_level_0"},
              {"level_18", "differences_level_0"}},
             "level4_img -n", "level_19", "ho_level_13", 3, {}, is<kq::ho_game::LetterLevelScreen>},
            {"chapter_3", {}, "level1_img -n", "level_16", "ho_level_14", 0, {},
             is<kq::ho_game::LAPictureHOLevelScreen>},
            {"chapter_2",
             {{"level_11", "ho_level_london"},
              {"level_11", "london_picture_ho_level"},
              {"level_12", "differences_level_1"}},
             "level3_img -n", "level_13", "forest_ho_level", 3, {}, is<kq::ho_game::PelmarinLetterPuzzleLevelScreen>},
        });
}

// Malta's slot with the loads on a job thread of their own, as the game runs them.
TEST(CastleForestMaltaStory, MaltaFromItsStorySlotWithAJobThread)
{
    auto settings = kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}});
    // Scene loads then run on a thread of their own.
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    play_from_story_slots(settings, {
                                        {"chapter_4",
                                         {{"level_21", "ho_level_underwater"},
                                          {"level_22", "ho_level_coast"},
                                          {"level_22", "puzzle_level_1"},
                                          {"level_23", "malta_photos_level"}},
                                         "level4_img -n", "level_24", "ho_level_malta", 4, {"cutscene23 end"},
                                         is_chapter_4_map},
                                    });
}

// The collage scene has no free-play slot, but its free-play form still
// assembles the collage: with only swords and axes to find, it plays at the
// last find and brings "collage" to the front.
TEST(CastleForestMaltaStory, TheCollageInFreePlayFormPlaysAtTheLastFind)
{
    GameHarness game;
    ASSERT_TRUE(
        game.start_at_main_menu(kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}})));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    // Free play is marked available before it is started; the assertion below confirms that
    // free-play mode is on.
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(screen.m_is_freeplay_mode);
    auto level = std::make_shared<kq::ho_game::Castle2HOLevelScreen>(screen.context(), "level_castle_2", &screen);
    // Built directly, with a null state for its fresh form, since no slot opens this scene in free
    // play.
    level->build_scene(nullptr);
    ASSERT_EQ(level->m_layer_groups.size(), 1u);
    EXPECT_EQ(level->m_layer_groups[0].m_name, "default");
    EXPECT_TRUE(level->m_tickets.empty());
    const auto collage = level->find_animation("collage");
    ASSERT_TRUE(collage);
    game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
    ASSERT_TRUE(game.settle());
    EXPECT_FALSE(collage->m_is_playing);
    // The plane's last child is the one in front, so before any find the collage is neither
    // playing nor on top.
    EXPECT_NE(level->m_background_plane->children().back()->m_name, "collage");
    HOPlayer player(game);
    // Up to 400 rounds, each either a find or 0.2 s of waiting, until no group is left.
    for (int guard = 0; guard < 400 && !level->m_layer_groups.empty(); ++guard) {
        if (!player.find_next()) {
            game.run_for(0.2, 0.1);
        }
    }
    ASSERT_TRUE(level->m_layer_groups.empty());
    EXPECT_TRUE(collage->m_is_playing);
    EXPECT_EQ(level->m_background_plane->children().back()->m_name, "collage");
    // Two seconds let the collage finish, after which it rests at its "default_end" marker.
    game.run_for(2.0, 0.1);
    EXPECT_FALSE(collage->m_is_playing);
    EXPECT_FLOAT_EQ(collage->m_time, collage->m_animation->marker_time("default_end"));
}
