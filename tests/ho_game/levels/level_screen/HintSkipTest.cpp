/*
 * Drives a probe level through its hint and skip controls: the countdown digits, the ready sound
 * and glow, recharge times read from game options, and the skip dialog's answers. Each test starts
 * a LevelGame, pushes a level, steps or runs the game clock, then reads visible layer names,
 * button state, sounds and the screen stack. The helpers build the name lists those checks compare
 * against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LevelScreenSupport.h"
#include "ho_game/flow/ScreensManager.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"

using kq::test_support::GameHarness;
using kq::test_support::LevelGame;
using kq::test_support::ProbeLevel;
using Names = std::vector<std::string>;

namespace {

// Units layers are 0 to 9 and tens layers carry a trailing zero, 00 to 90, so nine seconds shows
// as the pair 9 and 00.
Names hint_digits()
{
    Names names;
    for (int d = 0; d < 10; ++d) {
        names.push_back(std::to_string(d));
    }
    for (int d = 0; d < 10; ++d) {
        names.push_back(std::to_string(d) + "0");
    }
    return names;
}

// Keeps every level-menu layer whose name contains skip, in the menu's own order.
Names skip_layers(const ProbeLevel& level)
{
    Names names;
    for (const auto& layer : level.m_level_menu->items()) {
        if (layer->m_name.find("skip") != std::string::npos) {
            names.push_back(layer->m_name);
        }
    }
    return names;
}

void switch_hint_on(ProbeLevel& level)
{
    level.set_hint_controls_enabled(true);
    level.set_hint_enabled(true);
}

} // namespace

TEST(LevelHint, ANewLevelShowsNoHintUntilSwitchedOnThenCountsDownAndReplaysItsReadyGlow)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push_level(0);
    Names hint_layers = hint_digits();
    hint_layers.insert(hint_layers.end(), {"get_hint -n", "get_hint -r", "ready", "infinity"});
    // A fresh level shows no hint layer, and half a second later its hint clock has not moved.
    EXPECT_EQ(LevelGame::visible(*level, hint_layers), Names{});
    game.m_game.run_for(0.5);
    EXPECT_EQ(level->m_hint_elapsed, 0.0f);

    switch_hint_on(*level);
    // Ten seconds left with none elapsed splits into units 0 and tens 10; one step later the pair
    // reads 9 and 00.
    EXPECT_EQ(ProbeLevel::countdown_digits(10.0f, 0.0f), std::make_pair(std::string("0"), std::string("10")));
    game.m_game.step();
    EXPECT_EQ(LevelGame::visible(*level, hint_digits()), (Names{"9", "00"}));
    EXPECT_FALSE(level->m_hint_button->m_enabled);
    ASSERT_TRUE(game.m_game.run_until([&] { return level->m_hint_elapsed >= 9.0f; }, 10.0));
    EXPECT_EQ(LevelGame::visible(*level, hint_digits()), (Names{"0", "00"}));
    // Dropping the sounds so far leaves the ready sound to be counted on its own.
    game.m_game.take_sounds();

    // Ready: the digits go, "ready" shows, the sound plays once, and the
    // button's glow replays every ten seconds after it ends.
    std::vector<float> glow_starts;
    bool glowing = false;
    float since_ready = -1.0f;
    // 1600 frames at 0.02 s each cover 32 seconds. since_ready starts at the first frame with the
    // button enabled. A glow start is recorded when the blue channel first drops below 0.99.
    for (int frame = 0; frame < 1600; ++frame) {
        game.m_game.step();
        if (since_ready < 0.0f && level->m_hint_button->m_enabled) {
            since_ready = 0.0f;
        } else if (since_ready >= 0.0f) {
            since_ready += 0.02f;
        }
        const bool now = level->m_hint_button->m_color.b < 0.99f;
        if (now && !glowing) {
            glow_starts.push_back(since_ready);
        }
        glowing = now;
    }
    EXPECT_EQ(game.count_sounds("hint_ready_0.ogg"), 1);
    EXPECT_EQ(LevelGame::visible(*level, hint_digits()), Names{});
    EXPECT_EQ(LevelGame::visible(*level, {"ready", "infinity"}), Names{"ready"});
    ASSERT_EQ(glow_starts.size(), 3u);
    // Each glow starts 10.8 s after the one before: ten seconds after the previous glow ends, plus
    // that glow's own length.
    EXPECT_NEAR(glow_starts[1] - glow_starts[0], 10.8f, 0.05f);
    EXPECT_NEAR(glow_starts[2] - glow_starts[1], 10.8f, 0.05f);

    // A level kind that gives no hint: silent, still ready.
    level->m_gives_hint = false;
    // With no hint given, the click still counts as asked, but it plays no hint sound and the
    // button stays enabled.
    ASSERT_TRUE(game.m_game.click("probe/get_hint -n"));
    EXPECT_EQ(level->m_hints_asked, 1);
    EXPECT_EQ(game.count_sounds("hint_0.ogg"), 0);
    EXPECT_TRUE(level->m_hint_button->m_enabled);
    EXPECT_EQ(LevelGame::visible(*level, {"ready"}), Names{"ready"});

    // Off while ready: the button goes at once, "ready" stays beside "infinity".
    level->set_hint_enabled(false);
    EXPECT_FALSE(level->m_hint_button->m_enabled);
    EXPECT_EQ(LevelGame::visible(*level, {"ready", "infinity"}), (Names{"ready", "infinity"}));
    level->set_hint_enabled(true);
    EXPECT_TRUE(level->m_hint_button->m_enabled);

    // A hint given: the sound, and the countdown from the full time.
    level->m_gives_hint = true;
    ASSERT_TRUE(game.m_game.click("probe/get_hint -n"));
    EXPECT_EQ(game.count_sounds("hint_0.ogg"), 1);
    EXPECT_EQ(LevelGame::visible(*level, {"ready"}), Names{});
    EXPECT_FALSE(level->m_hint_button->m_enabled);
    EXPECT_FALSE(level->find_animation("hint")->m_is_playing);

    // Switched on again mid-recharge, the button waits for the recharge.
    game.m_game.run_for(3.0);
    // While switched off the hint clock stops, so a further second adds less than 0.1 s to the 3 s
    // already run.
    level->set_hint_enabled(false);
    game.m_game.run_for(1.0);
    const float paused_at = level->m_hint_elapsed;
    EXPECT_LT(paused_at, 3.1f);
    level->set_hint_enabled(true);
    EXPECT_FALSE(level->m_hint_button->m_enabled);
    // About seven of the ten seconds remain, inside the eight-second limit.
    ASSERT_TRUE(game.m_game.run_until([&] { return level->m_hint_button->m_enabled; }, 8.0));
    EXPECT_EQ(game.count_sounds("hint_ready_0.ogg"), 1);
}

// Story levels take their recharge times from options keyed by level and key. In free play only
// the hint option applies, and the skip keeps the 20 passed to push_level.
TEST(LevelHint, RechargeTimesComeFromTheOptionsOfStoryOrFreePlay)
{
    LevelGame game;
    ASSERT_TRUE(game.start({{"game", "levels_hint.probe_key_1", "7"},
                            {"game", "levels_skip.probe_key_1", "3"},
                            {"game", "levels_freeplay_hint.probe", "4"}}));
    const auto story = game.push_level(20);
    EXPECT_FLOAT_EQ(story->m_hint_recharge_time, 7.0f);
    EXPECT_FLOAT_EQ(story->m_skip_recharge_time, 3.0f);
    game.m_screen->m_is_freeplay_mode = true;
    const auto freeplay = game.push_level(20);
    EXPECT_FLOAT_EQ(freeplay->m_hint_recharge_time, 4.0f);
    EXPECT_FLOAT_EQ(freeplay->m_skip_recharge_time, 20.0f);
}

TEST(LevelSkip, WithoutSkipSecondsEverySkipLayerStaysHidden)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push_level(0);
    EXPECT_EQ(level->m_skip_button, nullptr);
    // The skip layers exist in the menu even without a skip; only their visibility stays off.
    EXPECT_GT(skip_layers(*level).size(), 20u);
    game.m_game.run_for(1.0);
    EXPECT_EQ(LevelGame::visible(*level, skip_layers(*level)), Names{});
    EXPECT_EQ(level->find_animation("skip"), nullptr);
}

TEST(LevelSkip, NoAndCancelLeaveTheLevelAndYesCompletesItOnceTheDialogHasGone)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push_level(2);
    game.m_game.step();
    // With 2 skip seconds, the first step shows skip_1 and skip_00, the same units-then-tens
    // naming as the hint.
    EXPECT_EQ(LevelGame::visible(*level, {"skip_1", "skip_00", "skip_ready"}), (Names{"skip_1", "skip_00"}));
    ASSERT_TRUE(game.m_game.run_until([&] { return level->m_skip_button->m_enabled; }, 3.0));
    EXPECT_EQ(LevelGame::visible(*level, {"skip_ready"}), Names{"skip_ready"});
    EXPECT_TRUE(level->find_animation("skip")->m_is_playing);
    EXPECT_EQ(game.m_game.take_sounds(), Names{});

    // Both no and cancel must return to the level unchanged with the skip still usable, so both
    // run the same open, answer and settle cycle.
    for (const char* answer : {"no -n", "cancel -n"}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(game.m_game.click("probe/skip_it -n"));
        ASSERT_TRUE(game.m_game.settle());
        EXPECT_EQ(game.m_game.screens().front(), "Yes No Cancel Dialog");
        ASSERT_TRUE(game.m_game.click(std::string("Yes No Cancel Dialog/") + answer));
        ASSERT_TRUE(game.m_game.settle());
        EXPECT_EQ(game.m_game.screens().front(), "probe");
        EXPECT_FALSE(level->m_is_done);
        EXPECT_TRUE(level->m_skip_button->m_enabled);
    }

    ASSERT_TRUE(game.m_game.click("probe/skip_it -n"));
    ASSERT_TRUE(game.m_game.settle());
    ASSERT_TRUE(game.m_game.click("Yes No Cancel Dialog/yes -n"));
    // Yes does not complete the level at once. m_is_done and m_completed change only after settle
    // lets the dialog leave. The level, not the dialog, is then on top.
    EXPECT_FALSE(level->m_is_done);
    EXPECT_TRUE(game.m_screen->m_completed.empty());
    ASSERT_TRUE(game.m_game.settle());
    EXPECT_TRUE(level->m_is_done);
    EXPECT_EQ(game.m_screen->m_completed, Names{"probe/key_1"});
    EXPECT_EQ(game.m_screen->m_finished, Names{"probe"});
    EXPECT_EQ(game.m_game.screens().front(), "probe");
}
