#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PlayThroughGame.h"
#include "ho_game/flow/LoadingScreen.h"
#include "ho_game/menus/CompleteLevelScreen.h"
#include "ho_game/menus/IntroScreen.h"
#include "ho_game/menus/SplashScreenEx.h"

namespace close_at_any_moment {
namespace {

using kq::ho_game::ChapterScreen;
using kq::ho_game::CommonScenarioScreen;
using kq::ho_game::CompleteLevelScreen;
using kq::ho_game::IntroScreen;
using kq::ho_game::LoadingScreen;
using kq::ho_game::MainMenuScreen;
using kq::ho_game::SplashScreenEx;
using kq::test_support::ChangeLog;
using kq::test_support::FaultyDiskFileSystem;
using kq::test_support::GameHarness;
using kq::test_support::top_screen;

const std::string notice = "Unsaved Progress Dialog";

template <class Screen>
bool stacked(const GameHarness& game)
{
    for (const auto& entry : game.screens_manager().screens()) {
        if (std::dynamic_pointer_cast<Screen>(entry.screen)) {
            return true;
        }
    }
    return false;
}

template <class Screen>
bool at_rest_on_top(GameHarness& game)
{
    return std::dynamic_pointer_cast<Screen>(top_screen(game)) && !game.screens_manager().is_changing();
}

bool coming_in(GameHarness& game, const std::string& name)
{
    return game.screens().front() == name && game.screens_manager().is_changing();
}

// Where the game stands when the window's close button is pressed, and the
// screen change that was then due or under way.
struct Moment
{
    const char* name;
    bool splash;
    // From the start to the moment; false (the test failed) when it does not come.
    std::function<bool(GameHarness&)> reach;
    // The due change has been made (beneath the notice).
    std::function<bool(GameHarness&)> came;
    // Seconds of the game's clock it may take to come.
    double limit;
};

bool intro(GameHarness& game)
{
    return game.run_until([&] { return at_rest_on_top<IntroScreen>(game); }, 10.0);
}

bool intro_skipped(GameHarness& game)
{
    return intro(game) && game.click("Scenario Screen/skip_it -n");
}

bool main_menu(GameHarness& game)
{
    return game.run_until([&] { return at_rest_on_top<MainMenuScreen>(game); }, 30.0);
}

// A new relaxed game: its loading, the first chapter's cutscene, its map.
bool first_cutscene(GameHarness& game)
{
    if (!main_menu(game)) {
        return false;
    }
    game.game_screen().new_game(true);
    return game.run_until([&] { return at_rest_on_top<CommonScenarioScreen>(game); }, 30.0);
}

bool first_chapter_map(GameHarness& game, ChangeLog& log)
{
    if (!main_menu(game)) {
        return false;
    }
    game.game_screen().new_game(true);
    return kq::test_support::play_on(game, log) && at_rest_on_top<ChapterScreen>(game);
}

bool level_loading(GameHarness& game)
{
    ChangeLog log(game);
    if (!first_chapter_map(game, log)) {
        return false;
    }
    game.game_screen().start_level(kq::test_support::open_levels(game.game_screen()).front());
    return coming_in(game, "Loading Screen");
}

// The level's last find: its dialog follows a second later.
bool level_end(GameHarness& game)
{
    ChangeLog log(game);
    if (!first_chapter_map(game, log)) {
        return false;
    }
    kq::ho_game::GameScreen& screen = game.game_screen();
    const std::string name = kq::test_support::open_levels(screen).front();
    auto& pending = screen.m_pending_level_screens[name];
    const auto level = std::make_shared<kq::test_support::StandInLevelScreen>(
        screen.context(), name, "StandInLevelScreen", pending.front()->m_level_key, &screen);
    pending.front() = level;
    screen.start_level(name);
    if (!kq::test_support::play_on(game, log) || top_screen(game) != level) {
        ADD_FAILURE() << "the level did not come";
        return false;
    }
    level->finish_for_test();
    return true;
}

bool options_dialog(GameHarness& game)
{
    return main_menu(game) && game.click("Main Menu/options -n") && game.settle() &&
           game.screens().front() == "Options";
}

const Moment moments[] = {
    {"the splash, at once", true, [](GameHarness&) { return true; }, stacked<LoadingScreen>, 10.0},
    {"the splash, shown", true,
     [](GameHarness& game) {
         if (!game.run_until([&] { return at_rest_on_top<SplashScreenEx>(game); }, 5.0)) {
             return false;
         }
         game.run_for(2.0);
         return true;
     },
     stacked<LoadingScreen>, 8.0},
    {"the first loading", true,
     [](GameHarness& game) { return game.run_until([&] { return coming_in(game, "Loading Screen"); }, 10.0); },
     stacked<IntroScreen>, 5.0},
    {"the intro", false, intro, stacked<MainMenuScreen>, 13.0},
    {"the intro's end", false, intro_skipped, stacked<MainMenuScreen>, 5.0},
    {"the main menu coming", false,
     [](GameHarness& game) {
         return intro_skipped(game) && game.run_until([&] { return coming_in(game, "Main Menu"); }, 5.0);
     },
     stacked<MainMenuScreen>, 5.0},
    {"a level's loading slide", false, level_loading,
     [](const GameHarness& game) {
         const auto& level = game.game_screen().m_current_level;
         return level && level->m_manager != nullptr;
     },
     5.0},
    {"a cutscene", false, first_cutscene, stacked<ChapterScreen>, 6.0},
    {"a level's end, its dialog coming", false, level_end, stacked<CompleteLevelScreen>, 5.0},
    {"a dialog other than the quit question", false, options_dialog, [](const GameHarness&) { return true; }, 5.0},
};

// The last save fails: the close shows the notice that the game ends. The
// change that was due goes on beneath it, the notice stays on top until it
// is answered, and the answer (OK, or closing again) ends the game.
void close_at(const Moment& moment, bool by_ok)
{
    SCOPED_TRACE(std::string(moment.name) + (by_ok ? ", OK" : ", closed again"));
    GameHarness::Settings settings = kq::test_support::play_settings();
    settings.options.back().value = moment.splash ? "true" : "false";
    GameHarness game;
    ASSERT_TRUE(game.start(settings));
    ASSERT_TRUE(moment.reach(game));
    game.set_disk_fault(FaultyDiskFileSystem::Fault::full);
    game.close_window();
    ASSERT_TRUE(game.application().is_running());
    ASSERT_TRUE(game.run_until([&] { return moment.came(game); }, moment.limit));
    ASSERT_TRUE(game.settle());
    game.run_for(1.0);
    ASSERT_EQ(game.screens().front(), notice);
    EXPECT_FALSE(game.screens_manager().is_changing());
    // Drawn over what came beneath it.
    EXPECT_EQ(game.screens_manager().children().back(), top_screen(game));
    if (by_ok) {
        ASSERT_TRUE(game.click(notice + "/ok -n"));
    } else {
        game.close_window();
    }
    EXPECT_FALSE(game.application().is_running());
}

void close_at(size_t first, size_t end)
{
    for (size_t i = first; i < end; ++i) {
        for (const bool by_ok : {true, false}) {
            close_at(moments[i], by_ok);
        }
    }
}

} // namespace
} // namespace close_at_any_moment

// The moments of the start-up, and those of play.
TEST(CloseAtAnyMoment, TheFinalNoticeOutlastsTheStartUp)
{
    close_at_any_moment::close_at(0, 6);
}

TEST(CloseAtAnyMoment, TheFinalNoticeOutlastsPlay)
{
    close_at_any_moment::close_at(6, std::size(close_at_any_moment::moments));
}
