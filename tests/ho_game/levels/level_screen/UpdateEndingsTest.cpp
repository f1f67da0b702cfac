/*
 * Tests how SimpleGameLevelScreen updates each frame and how it ends. The cases cover pausing when
 * the window goes away in each play mode, and how the clock display is clamped. They check that
 * time-up and the hint recharge run only while the level is the active screen, and that late
 * completions or skips don't end it twice. They also cover the remaining-item count and the save
 * and load of hint and skip progress. Each test starts a LevelGame and drives a ProbeLevel through
 * the harness. cover makes the level inactive by pushing an inert screen over it, and set_clock
 * puts the game screen's countdown at a chosen value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LevelScreenSupport.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SimpleItem.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"

using kq::base_game::BaseScreenControl;
using kq::base_game::Parameter;
using kq::test_support::LevelGame;
using kq::test_support::ProbeLevel;
using Names = std::vector<std::string>;

namespace {

// A screen over the level that takes nothing and stays until popped.
std::shared_ptr<BaseScreenControl> cover(LevelGame& game)
{
    // A full 1024x768 screen on top leaves the level below it inactive.
    auto screen = std::make_shared<BaseScreenControl>("cover", game.m_screen->context());
    screen->set_size(1024, 768);
    game.m_game.screens_manager().push_screen(screen, kq::base_game::sat_fade, false);
    game.m_game.settle();
    return screen;
}

void set_clock(LevelGame& game, float seconds)
{
    // The countdown is marked not running before the value is written, so the next step shows
    // exactly this value; for example, 65 seconds reads 01:05.
    game.m_screen->m_is_timer_running = false;
    game.m_screen->m_timer = seconds;
}

} // namespace

TEST(LevelUpdate, TheWindowGoingAwayPausesTimedAndFreePlayButNotRelaxedStory)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    // Relaxed story is the only mode where the level stays on top after the window goes away.
    const struct {
        const char* name;
        bool relaxed;
        bool freeplay;
        bool pauses;
    } modes[] = {
        {"relaxed story", true, false, false},
        {"timed story", false, false, true},
        {"relaxed free play", true, true, true},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        game.m_screen->m_is_relaxed_mode = m.relaxed;
        game.m_screen->m_is_freeplay_mode = m.freeplay;
        // Six hundred seconds keeps every round well away from a time-up.
        game.m_screen->m_timer = 600.0f;
        const auto level = game.push_level(0);
        // Pushing the level starts the game screen's timer.
        EXPECT_TRUE(game.m_screen->m_is_timer_running);
        game.m_game.deactivate();
        // One step is enough for the pause screen to arrive in the pausing modes.
        game.m_game.step();
        EXPECT_EQ(game.m_game.screens().front(), m.pauses ? "Pause Screen" : "probe");
        game.m_game.activate();
        ASSERT_TRUE(game.m_game.settle());
        // After reactivation and settling, the level is on top again in every mode, whether or not
        // a pause screen came.
        EXPECT_EQ(game.m_game.screens().front(), "probe");
        EXPECT_FALSE(level->m_is_done);
        // Popping returns to the main menu, so the next mode pushes a fresh level.
        game.m_game.screens_manager().pop_screen();
        ASSERT_TRUE(game.m_game.settle());
    }
}

TEST(LevelUpdate, TheClockShowsTheCountdownClampedAndTimesUpOnlyWhileActive)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    // Timed play, so the countdown can reach a time-up.
    game.m_screen->m_is_relaxed_mode = false;
    game.m_screen->m_timer = 600.0f;
    const auto level = game.push_level(0);
    // Hints are switched on so m_hint_elapsed is a live recharge whose freezing can be checked
    // under the cover.
    level->set_hint_controls_enabled(true);
    level->set_hint_enabled(true);

    // Trace for each row: 1799.9 shows 29:59, so seconds are cut, not rounded up to 30:00. 7200
    // would be 120:00 but is held at 99:59, NaN reads 00:00, and 65 reads 01:05.
    const struct {
        float seconds;
        const char* shown;
    } clocks[] = {
        {1799.9f, "29:59"},
        {7200.0f, "99:59"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},
        {65.0f, "01:05"},
    };
    for (const auto& c : clocks) {
        SCOPED_TRACE(c.seconds);
        set_clock(game, c.seconds);
        game.m_game.step();
        EXPECT_EQ(LevelGame::clock(*level), c.shown);
    }
    // None of these values, NaN included, ends the level.
    EXPECT_FALSE(level->m_is_done);

    // Covered: the clock follows, but neither the time-up nor the recharge runs.
    const auto over = cover(game);
    EXPECT_FALSE(level->m_is_active);
    // Saved to show that the hint recharge does not advance while the level is covered.
    const float elapsed = level->m_hint_elapsed;
    set_clock(game, 125.0f);
    game.m_game.step();
    EXPECT_EQ(LevelGame::clock(*level), "02:05");
    // A negative time shows 00:00, yet half a second later the level is still not done, because
    // time-up is checked only while the level is active.
    set_clock(game, -3.0f);
    game.m_game.run_for(0.5);
    EXPECT_EQ(LevelGame::clock(*level), "00:00");
    EXPECT_FALSE(level->m_is_done);
    EXPECT_EQ(level->m_hint_elapsed, elapsed);

    // Uncovered just below 0: 00:00 and the time-up dialog.
    game.m_game.screens_manager().pop_screen();
    // Set after the cover is popped; settling lets the fade end, the level becomes active again,
    // and the time-up fires.
    set_clock(game, -0.5f);
    ASSERT_TRUE(game.m_game.settle());
    EXPECT_EQ(LevelGame::clock(*level), "00:00");
    EXPECT_TRUE(level->m_is_done);
    EXPECT_EQ(game.m_game.screens().front(), "Click Dialog");
    // The map button is off while the time-up dialog is up.
    EXPECT_FALSE(level->m_map_button->m_enabled);
    // The completion is reported at once as name/key, but finish_level waits for the dialog to be
    // dismissed.
    EXPECT_EQ(game.m_screen->m_completed, Names{"probe/key_1"});
    EXPECT_EQ(game.m_screen->m_finished, Names{});
    ASSERT_TRUE(game.m_game.settle());
    // A click at the screen centre dismisses the dialog, which then reports the level finished.
    game.m_game.click_at(512, 384);
    ASSERT_TRUE(game.m_game.settle());
    EXPECT_EQ(game.m_screen->m_finished, Names{"probe"});
}

TEST(LevelEndings, ACompletionQueuedBeforeATimeUpAndASkipAnsweredAfterItEndTheLevelOnce)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    game.m_screen->m_is_relaxed_mode = false;

    // In each round, a second ending arrives after the time-up: either a queued completion or an
    // answered skip.
    for (const char* late : {"completion", "skip"}) {
        SCOPED_TRACE(late);
        // The game screen outlives each level, so its records and timer are reset per round.
        game.m_screen->m_completed.clear();
        game.m_screen->m_finished.clear();
        game.m_screen->m_timer = 600.0f;
        const auto level = game.push_level(0);
        ProbeLevel* probe = level.get();
        if (std::string(late) == "completion") {
            // Queued with a delay of 1.0, so the completion runs after the time-up that the next
            // step triggers.
            level->add_action(std::make_shared<kq::base_game::CallbackAction>([probe] { probe->show_level_complete(); }),
                              1.0f);
        }
        set_clock(game, -0.5f);
        game.m_game.step();
        ASSERT_TRUE(level->m_is_done);
        if (std::string(late) == "skip") {
            // The skip is answered (answer 1) while the level is already done.
            level->on_skip_answer(1);
        }
        // Runs past the queued completion at 1.0.
        game.m_game.run_for(1.5);
        Names dialogs;
        // The whole screen stack is searched, so a second dialog anywhere below the top would be
        // counted.
        for (const std::string& name : game.m_game.screens()) {
            if (name == "Click Dialog") {
                dialogs.push_back(name);
            }
        }
        EXPECT_EQ(dialogs.size(), 1u);
        game.m_game.click_at(512, 384);
        ASSERT_TRUE(game.m_game.settle());
        game.m_game.run_for(0.5);
        // Each record holds one entry: the late ending reported nothing more.
        EXPECT_EQ(game.m_screen->m_completed, Names{"probe/key_1"});
        EXPECT_EQ(game.m_screen->m_finished, Names{"probe"});
        // Pops the level so the next round starts from the main menu.
        game.m_game.screens_manager().pop_screen();
        ASSERT_TRUE(game.m_game.settle());
    }
}

TEST(LevelEndings, TheRemainingCountIsTheStoredOneBeforeTheBuildTheRowsAfterAndNoneWhenDone)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push_level(0);
    // A fresh level with nothing stored has no remaining items.
    EXPECT_EQ(level->remaining_items_count(), 0);
    level->m_stored_remaining_count = 4;
    // Before the scene is built, the count comes from the stored value.
    EXPECT_EQ(level->remaining_items_count(), 4);
    level->m_is_scene_built = true;
    auto row = std::make_shared<kq::ho_game::SimpleItem>("demo_lamp", game.m_screen->context());
    row->m_remaining_count = 3;
    level->m_items_container->add_item(row);
    // Once built, the count is read from the container's rows: one row with 3 gives 3, and the
    // stored 4 is ignored.
    EXPECT_EQ(level->remaining_items_count(), 3);
    level->complete_level();
    EXPECT_EQ(level->remaining_items_count(), 0);
    // A second completion must not report the level finished twice.
    level->complete_level();
    EXPECT_EQ(game.m_screen->m_finished, Names{"probe"});
}

TEST(LevelState, AReadyHintAndSkipComeBackReadyAndMissingNodesKeepTheDefaults)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    // Skip recharge of 2, so the skip is also ready long before the hint.
    const auto played = game.push_level(2);
    played->set_hint_controls_enabled(true);
    played->set_hint_enabled(true);
    // Waits up to 11 for the hint to be ready before saving.
    ASSERT_TRUE(game.m_game.run_until([&] { return played->m_hint_button->m_enabled; }, 11.0));
    const std::shared_ptr<Parameter> saved = played->save_state();
    ASSERT_NE(saved, nullptr);
    // The saved root is named by the level key, and the hint flag sits under its "base_hint" node
    // rather than on the root.
    EXPECT_EQ(saved->m_name, "key_1");
    ASSERT_NE(saved->find_child("base_hint"), nullptr);
    EXPECT_EQ(saved->find_child("base_hint")->find_child("hint_enabled")->m_value, "true");
    EXPECT_EQ(saved->find_child("hint_enabled"), nullptr);
    game.m_game.screens_manager().pop_screen();
    ASSERT_TRUE(game.m_game.settle());
    // Takes away the sounds so far, so the check further down sees only those made by the loaded
    // level.
    game.m_game.take_sounds();

    // Loaded before the level is shown, as a scene build does.
    auto level = std::make_shared<ProbeLevel>(game.m_screen, 2);
    level->set_hint_controls_enabled(true);
    level->load_state(saved);
    // Although the saved hint is ready, the button stays off until the level is shown.
    EXPECT_FALSE(level->m_hint_button->m_enabled);
    const auto skip = level->find_animation("skip");
    // A ready skip comes back parked at its "default_end" marker, not playing, with its button on.
    EXPECT_FLOAT_EQ(skip->m_time, skip->m_animation->marker_time("default_end"));
    EXPECT_FALSE(skip->m_is_playing);
    EXPECT_TRUE(level->m_skip_button->m_enabled);
    // Before showing, only the skip's ready layer is visible; the hint's "ready" layer joins it
    // once the level is pushed.
    EXPECT_EQ(LevelGame::visible(*level, {"skip_ready", "ready"}), Names{"skip_ready"});
    game.m_game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
    ASSERT_TRUE(game.m_game.settle());
    EXPECT_TRUE(level->m_hint_button->m_enabled);
    EXPECT_EQ(LevelGame::visible(*level, {"skip_ready", "ready"}), (Names{"skip_ready", "ready"}));
    EXPECT_TRUE(level->find_animation("hint")->m_is_playing);
    EXPECT_FALSE(skip->m_is_playing);
    // Showing a ready hint plays its ready sound once.
    EXPECT_EQ(game.m_game.take_sounds(), Names{"hint_ready_0.ogg"});

    // Missing nodes and values that are no number keep the constructor's values.
    const struct {
        const char* name;
        std::shared_ptr<Parameter> state;
    } damaged[] = {
        {"empty", std::make_shared<Parameter>("key_1")},
        {"not finite", [] {
             auto root = std::make_shared<Parameter>("key_1");
             root->m_parameters.push_back(std::make_shared<Parameter>("base_hint", "nan"));
             root->m_parameters.push_back(std::make_shared<Parameter>("base_skip_timer", "inf"));
             root->m_parameters.push_back(std::make_shared<Parameter>("base_skip_time", "nan"));
             return root;
         }()},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        // Built on the stack and never pushed; only load_state's effect on the fields is checked.
        ProbeLevel fresh(game.m_screen, 2);
        fresh.load_state(d.state);
        EXPECT_EQ(fresh.m_hint_elapsed, 0.0f);
        EXPECT_FALSE(fresh.m_is_hint_enabled);
        EXPECT_EQ(fresh.m_skip_recharge_time, 2.0f);
        EXPECT_EQ(fresh.m_skip_elapsed, 0.0f);
        EXPECT_FALSE(fresh.m_skip_button->m_enabled);
    }
}

// A skip half-way through its recharge comes back half-way: ready after the
// rest of its time, neither at once nor after the whole of it.
TEST(LevelState, AHalfChargedSkipComesBackHalfCharged)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    const auto played = game.push_level(2);
    // Runs half of the 2-second skip recharge.
    game.m_game.run_for(1.0);
    ASSERT_FALSE(played->m_skip_button->m_enabled);
    const float elapsed = played->m_skip_elapsed;
    // The range allows for step granularity around the expected 1.0.
    ASSERT_GT(elapsed, 0.5f);
    ASSERT_LT(elapsed, 1.5f);
    const std::shared_ptr<Parameter> saved = played->save_state();
    game.m_game.screens_manager().pop_screen();
    ASSERT_TRUE(game.m_game.settle());

    auto level = std::make_shared<ProbeLevel>(game.m_screen, 2);
    level->load_state(saved);
    // The elapsed time is restored exactly, not reset and not completed.
    EXPECT_FLOAT_EQ(level->m_skip_elapsed, elapsed);
    EXPECT_FALSE(level->m_skip_button->m_enabled);
    // The skip's ready layer stays hidden while it is charging.
    EXPECT_EQ(LevelGame::visible(*level, {"skip_ready"}), Names{});
    game.m_game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
    // The limit is the rest of the recharge plus 0.4: an elapsed of 1.0 allows 1.4, and a recharge
    // that restarted from zero would need 2.0 and miss it.
    EXPECT_TRUE(game.m_game.run_until([&] { return level->m_skip_button->m_enabled; }, 2.0f - elapsed + 0.4f));
}
