#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "support/GameHarness.h"
#include "support/HeldJobRunner.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

namespace {

// What the game showed on its way to the main menu: each new stack of
// screens (top first) with the music playing when it appeared.
struct Way
{
    std::vector<Names> stacks;
    std::vector<Names> music;
    bool job_started_while_sliding = false;
    int jobs = 0;
};

Way way_to_the_main_menu(const std::vector<GameHarness::OptionOverride>& options)
{
    Way way;
    const auto runner = std::make_shared<kq::test_support::HeldJobRunner>();
    GameHarness::Settings settings;
    settings.options = options;
    settings.job_runner = runner;
    settings.player = L"Player";
    GameHarness game;
    if (!game.start(settings)) {
        return way;
    }
    const auto note = [&] {
        if (way.stacks.empty() || way.stacks.back() != game.screens()) {
            way.stacks.push_back(game.screens());
            way.music.push_back(game.music());
        }
    };
    note();
    for (int frame = 0; frame < 3000; ++frame) {
        game.step();
        note();
        if (game.screens().front() == "Loading Screen" && game.screens_manager().is_changing() &&
            runner->started() > 0) {
            way.job_started_while_sliding = true;
        }
        if (runner->is_held()) {
            runner->run_held();
        }
        if (game.screens().front() == "Main Menu" && !game.screens_manager().is_changing()) {
            break;
        }
    }
    way.jobs = runner->started();
    return way;
}

} // namespace

// The splash when "game.need_splash" is true or missing, the menu music
// from its end on; then the loading screen, whose job starts only once it
// has slid in, the intro and the main menu.
TEST(StartUp, TheSplashOrTheLoadingScreenFirstThenTheIntroAndTheMainMenu)
{
    const Names music{"menu_theme.ogg"};
    const std::vector<Names> with_splash = {
        {"game screen"},
        {"Scenario Screen", "game screen"},
        {"Loading Screen", "game screen"},
        {"Scenario Screen", "game screen"},
        {"Main Menu", "game screen"},
    };
    const std::vector<Names> without_splash = {
        {"game screen"},
        {"Loading Screen", "game screen"},
        {"Scenario Screen", "game screen"},
        {"Main Menu", "game screen"},
    };
    struct Case
    {
        const char* name;
        GameHarness::OptionOverride option;
        std::vector<Names> stacks;
        std::vector<Names> music;
    };
    const Case cases[] = {
        {"true", {"config", "game.need_splash", "true"}, with_splash, {{}, {}, music, music, music}},
        {"missing", {"config", "game.need_splash", "", true}, with_splash, {{}, {}, music, music, music}},
        {"false", {"config", "game.need_splash", "false"}, without_splash, {{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Way way = way_to_the_main_menu({c.option});
        EXPECT_EQ(way.stacks, c.stacks);
        EXPECT_EQ(way.music, c.music);
        EXPECT_FALSE(way.job_started_while_sliding);
        EXPECT_EQ(way.jobs, 1);
    }
}

// The intro may end more than once (its own end and a skip in the same
// frame): only the first finish moves on to the main menu.
TEST(StartUp, ASecondIntroFinishDoesNothing)
{
    GameHarness game;
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    ASSERT_TRUE(game.start(settings));
    ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Scenario Screen"; }, 30.0));
    kq::ho_game::GameScreen& screen = game.game_screen();
    const auto menu = screen.m_main_menu_screen;
    screen.on_intro_finished();
    screen.on_intro_finished();
    EXPECT_FALSE(screen.m_intro_screen);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
    const auto& children = game.screens_manager().children();
    EXPECT_EQ(std::count(children.begin(), children.end(), menu), 1);
    EXPECT_TRUE(menu->m_is_active);
    EXPECT_TRUE(menu->m_visible);
}
