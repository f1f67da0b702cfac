#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/IntroScreen.h"
#include "kq/base_game/AnimationInstance.h"
#include "support/GameHarness.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

using kq::base_game::AnimationInstance;
using kq::ho_game::IntroScreen;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

namespace {

// The intro on top, coming in; its end function counted before the game's.
struct Watched
{
    std::shared_ptr<IntroScreen> intro;
    int ends = 0;

    std::shared_ptr<AnimationInstance> page(int number) const
    {
        return intro->find_animation("intro_new_" + std::to_string(number));
    }
};

bool start_intro(GameHarness& game, Watched& watched)
{
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    if (!game.start(settings) ||
        !game.run_until([&] { return game.game_screen().m_intro_screen != nullptr; }, 10.0)) {
        return false;
    }
    watched.intro = game.game_screen().m_intro_screen;
    watched.intro->set_end_callback([&game, &watched] {
        ++watched.ends;
        game.game_screen().on_intro_finished();
    });
    return true;
}

bool on_stack(const GameHarness& game, const std::shared_ptr<IntroScreen>& intro)
{
    for (const auto& entry : game.screens_manager().screens()) {
        if (entry.screen == intro) {
            return true;
        }
    }
    return false;
}

} // namespace

// The background loops from the first update on, the first page waits until
// the intro is active; the pages follow one another; the end of page 5
// together with a skip in the same update finishes once. The music is
// pushed once when the intro is shown and popped once as it goes.
TEST(Intro, ThePagesFollowTheSlideAndOneFinishEndsTheIntro)
{
    GameHarness game;
    Watched watched;
    ASSERT_TRUE(start_intro(game, watched));
    IntroScreen& intro = *watched.intro;
    ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Scenario Screen"; }, 10.0));
    EXPECT_EQ(intro.current_page(), watched.page(1).get());
    game.step();
    game.step();
    ASSERT_TRUE(game.screens_manager().is_changing());
    EXPECT_GT(intro.m_animation->m_time, 0.0f);
    EXPECT_FALSE(watched.page(1)->m_is_playing);
    EXPECT_EQ(watched.page(1)->m_time, 0.0f);
    EXPECT_EQ(game.music(), Names{});

    ASSERT_TRUE(game.run_until([&] { return !game.screens_manager().is_changing(); }, 5.0));
    game.step();
    EXPECT_TRUE(watched.page(1)->m_is_playing);
    EXPECT_EQ(game.music(), Names{"intro_1_1_pre.ogg"});
    EXPECT_EQ(game.cursor(), "default.cur");

    // Page 5 ends, and a skip comes before the finish it queued has run.
    ASSERT_TRUE(game.run_until([&] { return intro.current_page() == watched.page(5).get(); }, 15.0));
    const auto last = watched.page(5);
    ASSERT_TRUE(game.run_until([&] { return !last->m_is_playing; }, 5.0));
    EXPECT_EQ(watched.ends, 0);
    intro.end_intro();
    std::vector<Names> music;
    ASSERT_TRUE(game.run_until(
        [&] {
            if (music.empty() || music.back() != game.music()) {
                music.push_back(game.music());
            }
            return !on_stack(game, watched.intro);
        },
        5.0));
    game.run_for(1.0);
    EXPECT_EQ(watched.ends, 1);
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
    EXPECT_EQ(music, (std::vector<Names>{{"intro_1_1_pre.ogg"}, {}}));
    EXPECT_EQ(game.music(), Names{});
}

// A skip during page 3 stops it where it stands and ends the intro once, at
// the next update; pages 4 and 5 never start. Two requests in one update
// finish once too.
TEST(Intro, ASkipDuringPageThreeEndsTheIntroOnce)
{
    GameHarness game;
    Watched watched;
    ASSERT_TRUE(start_intro(game, watched));
    IntroScreen& intro = *watched.intro;
    const auto third = watched.page(3);
    ASSERT_TRUE(game.run_until([&] { return intro.current_page() == third.get() && third->m_time > 0.5f; }, 20.0));
    game.take_sounds();
    ASSERT_TRUE(game.click("Scenario Screen/skip_it -n"));
    // A second request before the queued finish has run.
    intro.end_intro();
    EXPECT_TRUE(game.take_sounds().empty());
    game.step();
    EXPECT_FALSE(third->m_is_playing);
    const float stopped = third->m_time;
    ASSERT_TRUE(game.run_until(
        [&] {
            EXPECT_FALSE(watched.page(4)->m_is_playing);
            EXPECT_FALSE(watched.page(5)->m_is_playing);
            return !on_stack(game, watched.intro);
        },
        5.0));
    game.run_for(0.5);
    EXPECT_EQ(watched.ends, 1);
    EXPECT_EQ(third->m_time, stopped);
    EXPECT_EQ(watched.page(4)->m_time, 0.0f);
    EXPECT_EQ(watched.page(5)->m_time, 0.0f);
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
}
