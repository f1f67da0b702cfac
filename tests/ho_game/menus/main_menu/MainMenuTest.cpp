#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/LoadingScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/GameHarness.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

using kq::ho_game::GameScreen;
using kq::ho_game::MainMenuScreen;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::ResourceID;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

namespace {

const char* const question = "Yes No Cancel Dialog";

// What the menu asked of the game screen, and the stack when it did.
struct Request
{
    std::string what;
    Names screens;
    bool changing;
};

// Records the menu's requests instead of starting play.
class RecordingGameScreen : public GameScreen
{
public:
    using GameScreen::GameScreen;

    void new_game(bool relaxed) override { record(relaxed ? "new relaxed game" : "new timed game"); }
    void continue_game() override { record("continue"); }
    void start_freeplay() override { record("free play"); }

    std::function<void(const std::string&)> m_record;

private:
    void record(const std::string& what)
    {
        if (m_record) {
            m_record(what);
        }
    }
};

GameHarness::Settings no_splash()
{
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    return settings;
}

bool at_main_menu(GameHarness& game, GameHarness::Settings settings)
{
    return game.start(std::move(settings)) &&
           game.run_until([&] { return game.screens().front() == "Main Menu"; }, 30.0) && game.settle();
}

bool layout_cached(const std::string& name)
{
    const ResourceID id("rt_level_desc", name, 0);
    return ResourceContextManager::current()->context_for(id)->is_cached(id);
}

MainMenuScreen& menu_of(GameHarness& game)
{
    return *game.game_screen().m_main_menu_screen;
}

} // namespace

// Start game without a play-through asks for the game type, with one the
// continue-or-new question first. Each answer drops its question's segment;
// what follows waits until the question has gone, so the game screen is
// asked with only the menu above it and two questions never share the stack.
TEST(MainMenu, StartGameAsksAndHandsTheAnswerOnOnceTheQuestionHasGone)
{
    RecordingGameScreen* recording = nullptr;
    GameHarness::Settings settings = no_splash();
    settings.game_screen = [&](kq::user_interface::UserInterfaceContext* context, float width, float height) {
        auto screen = std::make_shared<RecordingGameScreen>(context, width, height);
        recording = screen.get();
        return screen;
    };
    GameHarness game;
    ASSERT_TRUE(at_main_menu(game, settings));
    ASSERT_TRUE(recording);
    std::vector<Request> requests;
    recording->m_record = [&](const std::string& what) {
        requests.push_back({what, game.screens(), game.screens_manager().is_changing()});
    };

    const std::function<void()> yes = [&] { game.click(std::string(question) + "/yes -n"); };
    const std::function<void()> no = [&] { game.click(std::string(question) + "/no -n"); };
    const std::function<void()> cancel = [&] { game.click(std::string(question) + "/cancel -n"); };
    const std::function<void()> escape = [&] { game.key(kq::user_interface::uim_escape); };
    struct Case
    {
        const char* name;
        const char* chapter;
        std::function<void()> answer;
        // The questions' layouts in the order they came; the second, when
        // there is one, is answered yes.
        Names layouts;
        Names requests;
    };
    const Case cases[] = {
        {"none, yes", "", yes, {"start_game_modes"}, {"new timed game"}},
        {"none, no", "", no, {"start_game_modes"}, {"new relaxed game"}},
        {"none, cancel", "", cancel, {"start_game_modes"}, {}},
        {"none, escape", "", escape, {"start_game_modes"}, {}},
        {"under way, yes", "chapter_1", yes, {"start_game"}, {"continue"}},
        {"under way, no", "chapter_1", no, {"start_game", "start_game_modes"}, {"new timed game"}},
        {"under way, cancel", "chapter_1", cancel, {"start_game"}, {}},
        {"under way, escape", "chapter_1", escape, {"start_game"}, {}},
    };
    const auto questions = [&] {
        const Names stack = game.screens();
        return size_t(std::count(stack.begin(), stack.end(), question));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        game.game_screen().m_current_chapter_name = c.chapter;
        game.take_sounds();
        ASSERT_TRUE(game.click("Main Menu/start_game -n"));
        EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
        size_t most = 0;
        Names asked;
        for (size_t i = 0; i < c.layouts.size(); ++i) {
            ASSERT_TRUE(game.run_until(
                [&] {
                    most = std::max(most, questions());
                    return game.screens().front() == question && !game.screens_manager().is_changing();
                },
                5.0));
            EXPECT_TRUE(layout_cached(c.layouts[i]));
            asked.push_back(c.layouts[i]);
            (i == 0 ? c.answer : yes)();
            EXPECT_FALSE(layout_cached(c.layouts[i]));
            ASSERT_TRUE(game.run_until(
                [&] {
                    most = std::max(most, questions());
                    return !game.screens_manager().is_changing();
                },
                5.0));
            game.step();
            most = std::max(most, questions());
        }
        EXPECT_EQ(asked, c.layouts);
        EXPECT_EQ(most, 1u);
        EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
        Names made;
        for (const Request& request : requests) {
            made.push_back(request.what);
            EXPECT_EQ(request.screens, (Names{"Main Menu", "game screen"}));
            EXPECT_FALSE(request.changing);
        }
        EXPECT_EQ(made, c.requests);
        EXPECT_TRUE(menu_of(game).m_is_active);
    }

    // Free play from the bonus button, once it is offered.
    menu_of(game).set_bonus_available(true);
    requests.clear();
    ASSERT_TRUE(game.click("Main Menu/bonus -n"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].what, "free play");
}

// Free play shows or hides every "bonus" layer; once shown, the button's
// rollover is posed where its animation stands. The five decorations run,
// the cloned ones with their clones.
TEST(MainMenu, TheBonusLayersFollowFreePlayAndTheDecorationsRun)
{
    GameHarness game;
    ASSERT_TRUE(at_main_menu(game, no_splash()));
    MainMenuScreen& menu = menu_of(game);
    const Names bonus = {"bonus -n", "bonus -r", "bonus_star"};
    const auto shown = [&] {
        Names visible;
        for (const std::string& name : bonus) {
            if (game.find("Main Menu/" + name)->m_visible) {
                visible.push_back(name);
            }
        }
        return visible;
    };
    EXPECT_EQ(shown(), Names{});
    EXPECT_FALSE(game.find("Main Menu/bonus -n")->m_visible);

    const auto rollover = std::dynamic_pointer_cast<kq::base_game::MaskedControl>(game.find("Main Menu/bonus -r"));
    ASSERT_TRUE(rollover && rollover->m_animation);
    rollover->m_color.a = 0.5f;
    menu.set_bonus_available(true);
    EXPECT_EQ(shown(), bonus);
    EXPECT_FLOAT_EQ(rollover->m_color.a, 0.0f);
    ASSERT_TRUE(game.hover("Main Menu/bonus -n"));
    game.run_for(0.5);
    EXPECT_FLOAT_EQ(rollover->m_color.a, 1.0f);
    menu.set_bonus_available(false);
    EXPECT_EQ(shown(), Names{});

    for (const char* name : {"roza_vetrov", "flare1", "flare2", "flare3", "ship"}) {
        SCOPED_TRACE(name);
        const auto decoration = menu.find_animation(name);
        ASSERT_TRUE(decoration);
        EXPECT_FALSE(decoration->m_bindings.empty());
    }
    for (const char* clone : {"flare2$1", "flare2$2", "ship$1"}) {
        EXPECT_TRUE(game.find(std::string("Main Menu/") + clone)) << clone;
    }
    // The rose turns without a pause.
    const auto rose = menu.find_animation("roza_vetrov");
    const float before = rose->m_time;
    game.step();
    EXPECT_GT(rose->m_time, before);
}

// Data without "bonus -r" or a decoration's animation: the menu builds,
// shows free play without a rollover and runs the other decorations.
TEST(MainMenu, WithoutTheBonusRolloverOrADecorationTheRestWorks)
{
    GameHarness::Settings settings = no_splash();
    settings.resource_edits.push_back(GameHarness::resources_without("rt_layered_animation", {"flare2"}));
    settings.resource_edits.push_back(
        {"rt_level_desc", [](const ResourceID& id, std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
             const auto layout = std::dynamic_pointer_cast<kq::base_game::LevelDesc>(loaded);
             if (id.m_name != "main_menu" || !layout) {
                 return loaded;
             }
             auto edited = std::make_shared<kq::base_game::LevelDesc>(*layout);
             auto& items = edited->m_items;
             const auto rollover = [](const auto& item) { return item.m_name == "bonus -r"; };
             items.erase(std::remove_if(items.begin(), items.end(), rollover), items.end());
             return std::shared_ptr<kq::resource_manager::BaseResource>(edited);
         }});
    GameHarness game;
    ASSERT_TRUE(at_main_menu(game, settings));
    MainMenuScreen& menu = menu_of(game);
    EXPECT_FALSE(game.find("Main Menu/bonus -r"));
    menu.set_bonus_available(true);
    EXPECT_TRUE(game.find("Main Menu/bonus -n")->m_visible);
    EXPECT_TRUE(game.find("Main Menu/bonus_star")->m_visible);
    EXPECT_FALSE(menu.find_animation("flare2"));
    EXPECT_FALSE(game.find("Main Menu/flare2$1"));
    for (const char* name : {"roza_vetrov", "flare1", "flare3", "ship"}) {
        EXPECT_TRUE(menu.find_animation(name)) << name;
    }
    EXPECT_TRUE(game.click("Main Menu/bonus -n"));
}

// A first start: the new-profile screen fades in over the menu once it is
// active, escape does not leave it, and the typed name becomes the player,
// saved and shown; a player changed later shows when the menu next starts
// showing.
TEST(MainMenu, AFirstStartAsksForAPlayerOnceAndTheLabelFollowsThePlayer)
{
    GameHarness::Settings settings = no_splash();
    settings.player.clear();
    GameHarness game;
    ASSERT_TRUE(game.start(settings));
    std::vector<Names> stacks;
    ASSERT_TRUE(game.run_until(
        [&] {
            if (stacks.empty() || stacks.back() != game.screens()) {
                stacks.push_back(game.screens());
            }
            return game.screens().front() == "Create New Profile" && !game.screens_manager().is_changing();
        },
        30.0));
    const auto menu_shown = std::find(stacks.begin(), stacks.end(), Names{"Main Menu", "game screen"});
    ASSERT_NE(menu_shown, stacks.end());
    EXPECT_EQ(std::vector<Names>(menu_shown, stacks.end()),
              (std::vector<Names>{{"Main Menu", "game screen"}, {"Create New Profile", "Main Menu", "game screen"}}));
    MainMenuScreen& menu = menu_of(game);
    EXPECT_EQ(menu.player_name_label()->text, L"");
    EXPECT_EQ(game.screens_manager().screens().front().type, kq::base_game::sat_fade);

    game.key(kq::user_interface::uim_escape);
    game.run_for(1.0);
    EXPECT_EQ(game.screens().front(), "Create New Profile");

    ASSERT_TRUE(game.create_player(L"Player"));
    game.run_for(1.0);
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
    EXPECT_EQ(menu.player_name_label()->text, L"Player");
    EXPECT_TRUE(boost::filesystem::exists(game.user_folder() + "/default.pm"));
    EXPECT_TRUE(boost::filesystem::exists(game.user_folder() + "/profile_0.profile"));

    // Another player: shown once a screen above the menu has gone.
    kq::base_game::ProfilesManagerProvider::current()->manager()->add_profile(L"Zoe");
    EXPECT_EQ(menu.player_name_label()->text, L"Player");
    ASSERT_TRUE(game.click("Main Menu/options -n"));
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "Options");
    ASSERT_TRUE(game.click("Options/close -b"));
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
    EXPECT_EQ(menu.player_name_label()->text, L"Zoe");
}

// The menus' job on a thread of its own while the frames go on: the loading
// screen shows what it loaded, the segment counts exactly what the data
// says it holds, and the menus come up.
TEST(MainMenu, TheMenusLoadOnAThreadWhileTheGameSteps)
{
    GameHarness::Settings settings = no_splash();
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    GameHarness game;
    ASSERT_TRUE(game.start(settings));
    std::shared_ptr<kq::ho_game::LoadingScreen> loading;
    ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Loading Screen"; }, 5.0));
    loading = game.game_screen().m_loading_screen;
    // The job takes what it takes of real time; the harness's clock runs
    // 20 ms a frame meanwhile.
    ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Main Menu"; }, 300.0));
    ASSERT_TRUE(game.settle());
    const auto expected = kq::resource_manager::get_segment_size("default");
    ASSERT_TRUE(expected);
    const auto finished = ResourceContextManager::current()->finished_segments();
    const auto menus =
        std::find_if(finished.begin(), finished.end(), [](const auto& segment) { return segment.name == "default"; });
    ASSERT_NE(menus, finished.end());
    EXPECT_EQ(menus->total, expected->m_size);
    EXPECT_EQ(loading->progress_animation()->m_time, 1.0f);
    EXPECT_TRUE(game.game_screen().m_main_menu_screen->m_is_active);
}

// What the menu's own dialogs load is loaded with the menus, up front: first
// loaded between loads it would be in no segment and stay, so memory at the
// menu would grow with each dialog first opened. A segment around the
// openings records whatever they load for the first time.
TEST(MainMenu, TheMenusDialogsLoadWithTheMenus)
{
    GameHarness game;
    ASSERT_TRUE(at_main_menu(game, no_splash()));
    const auto open = [&](const std::string& button, const std::string& screen) {
        ASSERT_TRUE(game.click(button));
        ASSERT_TRUE(game.settle());
        ASSERT_EQ(game.screens().front(), screen);
    };
    const auto close = [&](const std::string& under) {
        game.key(kq::user_interface::uim_escape);
        ASSERT_TRUE(game.settle());
        ASSERT_EQ(game.screens().front(), under);
    };
    {
        kq::resource_manager::ResourceSegmentRecorder probe("opened from the menu", nullptr);
        open("Main Menu/options -n", "Options");
        close("Main Menu");
        open("Main Menu/quit_game -n", question);
        close("Main Menu");
        // The profiles screen closes only by a choice: the new-player screen opens over it.
        open("Main Menu/change_profile -b", "Profiles");
        open("Profiles/create -n", "Create New Profile");
        close("Profiles");
    }
    const auto finished = ResourceContextManager::current()->finished_segments();
    ASSERT_FALSE(finished.empty());
    ASSERT_EQ(finished.back().name, "opened from the menu");
    std::vector<std::string> loaded;
    for (const ResourceID& id : finished.back().ids) {
        loaded.push_back(id.type().name() + ":" + id.m_name);
    }
    EXPECT_EQ(loaded, std::vector<std::string>{});
}
