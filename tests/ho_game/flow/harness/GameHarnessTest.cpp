#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/CRandom.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/OkDialogScreen.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "kq/user_interface_pc/Window.h"
#include "support/GameHarness.h"
#include "support/HeldJobRunner.h"
#include "support/InlineJobRunner.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

namespace {

using kq::base_game::BaseScreenControl;
using kq::test_support::GameHarness;
using kq::test_support::Picture;
using kq::user_interface::BaseControl;
using kq::user_interface::UserInterfaceMessage;
using Names = std::vector<std::string>;
namespace ui = kq::user_interface;

// A screen over the design area that notes each frame's time step and the
// messages that reach it.
class ProbeScreen : public BaseScreenControl
{
public:
    ProbeScreen(ui::UserInterfaceContext* context, const std::string& name)
        : BaseScreenControl(name, context)
    {
        set_size(1024, 768);
    }

    void update(float dt) override
    {
        m_steps.push_back(dt);
        BaseScreenControl::update(dt);
    }
    void on_cursor_message(const UserInterfaceMessage& message, int32_t state) override
    {
        if (message.type != ui::uim_cursor_move) {
            m_heard.push_back("cursor " + std::to_string(message.type) + " (" + std::to_string(message.x) + ","
                              + std::to_string(message.y) + ") " + std::to_string(state));
        }
    }
    void on_command_message(const UserInterfaceMessage& message) override
    {
        m_heard.push_back("command " + std::to_string(message.type));
    }
    void on_symbol_message(const UserInterfaceMessage& message) override
    {
        m_heard.push_back("symbol " + std::to_string(message.x));
    }

    std::vector<float> m_steps;
    Names m_heard;
};

std::shared_ptr<BaseControl> add_child(BaseControl& parent, const std::string& name, float x, float y, float width,
                                       float height)
{
    auto child = std::make_shared<BaseControl>(name, parent.context());
    child->set_position(x, y);
    child->set_size(width, height);
    parent.add_child(child);
    return child;
}

ui::UserInterfaceContext* context_of(const GameHarness& game)
{
    return game.window().user_interface_context().get();
}

void push(GameHarness& game, const std::shared_ptr<BaseScreenControl>& screen)
{
    game.screens_manager().push_screen(screen, kq::base_game::sat_none, false);
}

// The failures a statement reported, instead of failing this test.
template <class Statement>
Names failures_of(Statement statement)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        statement();
    }
    Names messages;
    for (int i = 0; i < results.size(); ++i) {
        messages.push_back(results.GetTestPartResult(i).message());
    }
    return messages;
}

// A returning player, so the main menu opens no new-profile screen.
GameHarness::Settings no_splash()
{
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    return settings;
}

// Started, with the game's own start-up over: the main menu on top and no
// change under way, so what a test pushes is not mixed with it.
} // namespace

// The options are the generated defaults with the test's values over them,
// newer than the default copy, so the game reads them as they stand; nothing
// of one run's options reaches the next.
TEST(GameHarness, StartsTheGameWindowedOnTheTestsOptions)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameHarness game;
        ASSERT_TRUE(game.start(run == 0 ? no_splash() : GameHarness::Settings()));
        EXPECT_EQ(game.window().width(), 1024);
        EXPECT_EQ(game.window().height(), 768);
        EXPECT_FALSE(game.window().graphics_device()->m_fullscreen);
        EXPECT_EQ(game.screens(), Names{"game screen"});
        const auto config = kq::base_game::options_file(kq::base_game::options_cache(), "config");
        EXPECT_EQ(config->bool_parameter("game.need_splash", true)->m_value, run != 0);
        EXPECT_FALSE(config->bool_parameter("graphics.fullscreen", true)->m_value);
        EXPECT_EQ(config->raw_values().count("system.custom_cursors"), 1u);
        EXPECT_EQ(game.cursor(), "default.cur");
        game.step();
        EXPECT_EQ(game.capture_frame().m_width, 1024u);
    }
}

// The frame limiter runs on the harness's clock: each step hands its whole
// milliseconds to the frame, at least 15, and the step after a screen change 0.
TEST(GameHarness, TheStepAfterAScreenChangeIsZero)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(no_splash()));
    const int64_t start_up = game.elapsed_milliseconds();
    game.step();
    auto probe = std::make_shared<ProbeScreen>(context_of(game), "probe");
    push(game, probe);
    game.step();
    game.step();
    game.step(0.035);
    game.step(0.004);
    push(game, std::make_shared<ProbeScreen>(context_of(game), "cover"));
    game.step(0.05);
    game.step(0.0215);
    EXPECT_EQ(game.elapsed_milliseconds() - start_up, 20 + 20 + 20 + 35 + 15 + 50 + 22);
    // A frame stepped around the harness waits on the harness's clock, not for ever.
    game.application().step();
    EXPECT_THAT(probe->m_steps, ::testing::ElementsAre(0.0f, 0.02f, 0.035f, 0.015f, 0.0f, 0.022f, 0.015f));
}

namespace {

struct Played
{
    Picture shown;
    Picture answered;
    Names sounds;
};

// An OK notice where the main thread's generator puts it on a screen of its
// own, answered.
Played play(uint32_t seed)
{
    Played run;
    GameHarness game;
    GameHarness::Settings settings = no_splash();
    settings.seed = seed;
    if (!game.start_at_main_menu(settings)) {
        return run;
    }
    auto screen = std::make_shared<ProbeScreen>(context_of(game), "notices");
    auto notice = std::make_shared<kq::base_game::OkDialogScreen>(context_of(game), "dialog_ok", 320.0f, 200.0f);
    notice->set_size(320, 200);
    const int x = kq::crand() % 600;
    const int y = kq::crand() % 500;
    notice->set_position(float(x), float(y));
    notice->m_on_ok = [shown = notice.get()] { shown->m_visible = false; };
    screen->add_child(notice);
    push(game, screen);
    game.settle();
    run.shown = game.capture_frame();
    game.click("notices/Ok Dialog/ok -n");
    game.settle();
    run.answered = game.capture_frame();
    run.sounds = game.take_sounds();
    return run;
}

} // namespace

TEST(GameHarness, OneSeedGivesEqualFramesAndLogsTwice)
{
    const Played first = play(7);
    const Played second = play(7);
    ASSERT_EQ(first.shown.m_width, 1024u);
    kq::test_support::expect_same_picture(second.shown, first.shown, "shown");
    kq::test_support::expect_same_picture(second.answered, first.answered, "answered");
    EXPECT_EQ(first.sounds, Names{"button_0.ogg"});
    EXPECT_EQ(second.sounds, first.sounds);
    // Not the same picture by chance: the answer hid the notice, and another
    // seed puts it elsewhere.
    EXPECT_NE(kq::test_support::first_difference(first.answered, first.shown), "");
    EXPECT_NE(kq::test_support::first_difference(play(8).shown, first.shown), "");
}

// A path names a screen of the stack, top first, then the first control of
// each name below, depth-first.
TEST(GameHarness, PathsNameAScreenThenControlsDepthFirst)
{
    GameHarness game;
    ASSERT_TRUE(game.start(no_splash()));
    auto lower = std::make_shared<ProbeScreen>(context_of(game), "panel");
    const auto lower_x = add_child(*lower, "x", 0, 0, 10, 10);
    push(game, lower);
    auto upper = std::make_shared<ProbeScreen>(context_of(game), "panel");
    const auto a = add_child(*upper, "a", 0, 0, 100, 100);
    const auto first_x = add_child(*a, "x", 0, 0, 10, 10);
    const auto b = add_child(*upper, "b", 100, 0, 100, 100);
    const auto second_x = add_child(*b, "x", 0, 0, 10, 10);
    push(game, upper);

    EXPECT_EQ(game.screens(), (Names{"panel", "panel", "game screen"}));
    EXPECT_EQ(game.find("panel"), upper);
    EXPECT_EQ(game.find("panel/x"), first_x);
    EXPECT_EQ(game.find("panel/b/x"), second_x);
    EXPECT_EQ(game.find("game screen"), std::static_pointer_cast<BaseControl>(game.application().game_screen()));
    EXPECT_FALSE(game.find("panel/c"));
    EXPECT_FALSE(game.find("x"));
    EXPECT_FALSE(game.find("panel/b/x/x"));
    EXPECT_EQ(game.describe(second_x.get()), "panel/b/x");
}

// A click that could not reach its target fails the test and says why,
// naming what would take the click instead.
TEST(GameHarness, AClickThatCannotReachItsTargetNamesTheReason)
{
    struct Case
    {
        const char* name;
        const char* path;
        std::function<void(GameHarness&, kq::base_game::OkDialogScreen&)> arrange;
        const char* reason;
    };
    const Case cases[] = {
        {"covered", "Ok Dialog/ok -n",
         [](GameHarness& game, kq::base_game::OkDialogScreen&) {
             auto cover = std::make_shared<ProbeScreen>(context_of(game), "cover");
             add_child(*cover, "curtain", 0, 0, 1024, 768);
             push(game, cover);
         },
         "is covered at (184, 222): \"cover/curtain\" would take the click."},
        {"covered by the screen itself", "Ok Dialog/ok -n",
         [](GameHarness& game, kq::base_game::OkDialogScreen&) {
             push(game, std::make_shared<ProbeScreen>(context_of(game), "cover"));
         },
         "\"cover\" would take the click."},
        {"hidden", "Ok Dialog/ok -n",
         [](GameHarness& game, kq::base_game::OkDialogScreen&) { game.find("Ok Dialog/ok -n")->m_visible = false; },
         "cannot be clicked: it is hidden."},
        {"disabled screen", "Ok Dialog/ok -n",
         [](GameHarness&, kq::base_game::OkDialogScreen& dialog) { dialog.disable(); },
         "cannot be clicked: \"Ok Dialog\" is disabled."},
        {"missing", "Ok Dialog/ok -b", [](GameHarness&, kq::base_game::OkDialogScreen&) {},
         "click: no control \"Ok Dialog/ok -b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(no_splash()));
        auto dialog =
            std::make_shared<kq::base_game::OkDialogScreen>(context_of(game), "dialog_ok", 320.0f, 200.0f);
        dialog->set_position(80, 90);
        dialog->set_size(320, 200);
        push(game, dialog);
        game.settle();
        c.arrange(game, *dialog);
        game.step();
        bool clicked = true;
        const Names failures = failures_of([&] { clicked = game.click(c.path); });
        EXPECT_FALSE(clicked);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_THAT(failures[0], ::testing::HasSubstr(c.reason));
        EXPECT_TRUE(game.take_sounds().empty());
    }
}

// Pointer, keys, typed text and the window's events reach the game through
// the window's devices and its input listener.
TEST(GameHarness, InputReachesTheGameThroughTheWindowsDevices)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(no_splash()));
    auto probe = std::make_shared<ProbeScreen>(context_of(game), "probe");
    push(game, probe);
    context_of(game)->set_focus(probe.get());
    game.step();
    probe->m_heard.clear();

    game.click_at(300, 200);
    game.key(ui::uim_escape);
    game.key(ui::uim_shift_tab);
    game.type(L"h\u00e9\t");
    game.deactivate();
    game.activate();
    EXPECT_EQ(probe->m_heard, (Names{"cursor 0 (300,200) 0", "cursor 1 (300,200) 0", "command 21", "command 18",
                                     "symbol 104", "symbol 233", "command 20", "command 19"}));
    EXPECT_TRUE(game.application().is_running());
    game.close_window();
    EXPECT_FALSE(game.application().is_running());
}

// A job under a held runner waits for the test while frames go on; released,
// it runs as on a new thread, keeping the main thread's random sequence.
TEST(GameHarness, AHeldJobRunsOnlyWhenReleased)
{
    const auto runner = std::make_shared<kq::test_support::HeldJobRunner>();
    GameHarness::Settings settings = no_splash();
    settings.seed = 99;
    settings.job_runner = runner;
    GameHarness game;
    ASSERT_TRUE(game.start(settings));
    ASSERT_EQ(game.application().job_runner(), runner);

    kq::csrand(1);
    const int first_of_a_new_thread = kq::crand();
    kq::csrand(99);
    const int main_draw = kq::crand();
    kq::csrand(99);

    int drawn = -1;
    runner->start([&drawn] { drawn = kq::crand(); });
    game.run_for(0.2);
    EXPECT_EQ(drawn, -1);
    EXPECT_TRUE(runner->is_held());
    runner->run_held();
    EXPECT_EQ(drawn, first_of_a_new_thread);
    EXPECT_FALSE(runner->is_held());
    EXPECT_EQ(kq::crand(), main_draw);

    std::thread::id ran_on;
    runner->start([&ran_on] { ran_on = std::this_thread::get_id(); });
    game.step();
    EXPECT_EQ(ran_on, std::thread::id());
    runner->run_held_on_thread();
    EXPECT_NE(ran_on, std::thread::id());
    EXPECT_NE(ran_on, std::this_thread::get_id());

    // A start or a wait lets a held job end first, as a thread's join would.
    Names order;
    runner->start([&order] { order.push_back("first"); });
    runner->start([&order] { order.push_back("second"); });
    EXPECT_EQ(order, Names{"first"});
    runner->wait();
    EXPECT_EQ(order, (Names{"first", "second"}));
    EXPECT_EQ(runner->started(), 4);
}

// By default jobs run inside start, from a new thread's random state.
TEST(GameHarness, InlineJobsRunAtOnceFromANewThreadsRandomState)
{
    GameHarness game;
    ASSERT_TRUE(game.start(no_splash()));
    auto& runner = *game.application().job_runner();
    ASSERT_TRUE(dynamic_cast<kq::test_support::InlineJobRunner*>(&runner));
    kq::csrand(1);
    const int first_of_a_new_thread = kq::crand();
    kq::csrand(5);
    const int main_draw = kq::crand();
    kq::csrand(5);
    int drawn = -1;
    runner.start([&drawn] { drawn = kq::crand(); });
    EXPECT_EQ(drawn, first_of_a_new_thread);
    EXPECT_FALSE(runner.is_held());
    EXPECT_EQ(kq::crand(), main_draw);
}

// The music worker's passes fall every 50 ms of the harness's time.
TEST(GameHarness, MusicMovesInPassesOf50msOfTheHarnessesTime)
{
    GameHarness game;
    ASSERT_TRUE(game.start(no_splash()));
    EXPECT_TRUE(game.music().empty());
    const auto sound = kq::base_game::find_streamed_sound_2d("music_22050_stereo.ogg");
    ASSERT_TRUE(sound);
    const auto theme = std::make_shared<kq::base_game::SimpleMusicTheme>(sound, true);
    auto& music = kq::base_game::MusicThemeManager::instance();
    EXPECT_FALSE(music.is_running());
    music.push_theme(theme);
    music.push_theme(std::make_shared<kq::base_game::SimpleMusicTheme>(nullptr, true));
    EXPECT_EQ(game.music(), (Names{"(silent)", "music_22050_stereo.ogg"}));
    music.pop_theme();

    game.step();
    game.step();
    EXPECT_EQ(theme->m_level, 0.0f);
    game.step();
    EXPECT_FLOAT_EQ(theme->m_level, 0.05f);
    game.run_for(1.0);
    EXPECT_EQ(theme->m_level, 1.0f);
    EXPECT_FLOAT_EQ(sound->volume(), 1.0f);
}

// A picture that differs fails the test with its first differing pixel and
// leaves both pictures in the build's test output.
TEST(GameHarness, ADifferingFrameIsReportedAndLeftToLookAt)
{
    GameHarness game;
    ASSERT_TRUE(game.start(no_splash()));
    game.step();
    Picture expected = game.capture_frame();
    game.expect_same_picture(expected, "same");
    expected.m_pixels[size_t(5) * expected.m_width + 7] = 0xFF102030u;
    const Names failures = failures_of([&] { game.expect_same_picture(expected, "changed"); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], ::testing::HasSubstr("changed differs at (7, 5): ff000000 vs ff102030"));
    const std::string base = kq::test_support::test_output_folder()
                             + "/GameHarness.ADifferingFrameIsReportedAndLeftToLookAt.changed";
    for (const char* kind : {".actual.png", ".expected.png"}) {
        EXPECT_THAT(failures[0], ::testing::HasSubstr(base + kind));
        EXPECT_TRUE(boost::filesystem::is_regular_file(base + kind)) << kind;
        boost::filesystem::remove(base + kind);
    }
}

// Settling plays a screen change out, then gives the new top one more frame.
TEST(GameHarness, SettlingWaitsOutAScreenChange)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(no_splash()));
    auto probe = std::make_shared<ProbeScreen>(context_of(game), "probe");
    game.screens_manager().push_screen(probe, kq::base_game::sat_slide, false);
    EXPECT_TRUE(game.screens_manager().is_changing());
    EXPECT_FALSE(probe->m_is_active);
    const int64_t before = game.elapsed_milliseconds();
    ASSERT_TRUE(game.settle());
    EXPECT_FALSE(game.screens_manager().is_changing());
    EXPECT_TRUE(probe->m_is_active);
    EXPECT_GT(game.elapsed_milliseconds() - before, 100);
    EXPECT_EQ(game.screens(), (Names{"probe", "Main Menu", "game screen"}));
}
