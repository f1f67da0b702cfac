/*
 * Drives the options screen through clicks and keys to check how each checkbox and slider changes
 * the display, the cursors, the volumes and the help flag. It checks these while the screen is
 * open and again after it is closed by its button or by escape, from the main menu or from a
 * level. Further tests check that escape and a click in one frame close it once, that the close
 * click is silent at effects volume zero, and that settings written at shutdown come back on the
 * next start, clamped to the sliders' range. Helpers turn control positions into window clicks and
 * measure the mixed audio's peak.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "OptionsProfilesGame.h"
#include "ho_game/menus/OptionsScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/BaseMusicTheme.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/input_system_pc/WinMouseInputDevice.h"
#include "kq/kq/input_system_pc/FakeKeyStateSource.h"
#include "kq/render_system/RenderContext.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"
#include "kq/user_interface/CheckboxControl.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/SimpleSliderControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "kq/user_interface_pc/Window.h"
#include "support/StandInLevelScreen.h"

namespace {

using kq::base_game::MusicThemeManager;
using kq::ho_game::OptionsScreen;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::menu_settings;
using kq::test_support::top_as;

// Where the screen's controls stand (window pixels at 1024 x 768).
constexpr int32_t box_x = 685;
// The three checkboxes share box_x; each y is the row that a click at box_x toggles.
constexpr int32_t fullscreen_y = 359;
constexpr int32_t help_y = 410;
constexpr int32_t cursors_y = 461;
// A slider's value runs over slider_width - 32 = 289 pixels, from slider_left + 16 to slider_left
// + slider_width - 16, and clicks outside that span clamp to 0 or 1. For example, x 525 gives (525
// - 364 - 16) / 289 = 145 / 289.
constexpr int32_t slider_left = 364;
constexpr int32_t slider_width = 321;
constexpr int32_t sfx_y = 232;
constexpr int32_t music_y = 317;

std::shared_ptr<kq::base_game::OptionsFile> config()
{
    // Looked up again on each call, so a test always reads the "config" values currently held in
    // the shared cache.
    return kq::base_game::options_file(kq::base_game::options_cache(), "config");
}

kq::graphics::GraphicsDevice& device(const GameHarness& game)
{
    // The device's m_fullscreen flag is what these tests read as the display's state.
    return *game.game_screen().context()->render_context()->device();
}

bool uses_system_cursors(const GameHarness& game)
{
    return game.game_screen().context()->cursor_manager()->uses_system_cursors();
}

// Opens the options from the screen on top through its button, at rest.
OptionsScreen* open_options(GameHarness& game, const std::string& button)
{
    // A failed click or a screen that never settles gives null. A top screen that is not the
    // options also gives null, with a failure recorded.
    if (!game.click(button) || !game.settle()) {
        return nullptr;
    }
    OptionsScreen* options = top_as<OptionsScreen>(game);
    EXPECT_TRUE(options) << "screens: " << ::testing::PrintToString(game.screens());
    return options;
}

void close_options(GameHarness& game, bool by_escape)
{
    if (by_escape) {
        game.key(kq::user_interface::uim_escape);
    } else {
        // EXPECT rather than ASSERT, because a helper returning void cannot stop the test; the
        // settle check still runs.
        EXPECT_TRUE(game.click("Options/close -b"));
    }
    EXPECT_TRUE(game.settle());
}

// The mixed frames of the sounds started in the last step.
float peak_of_next_frames(GameHarness& game)
{
    // Mixes 4096 frames from the harness's audio output and keeps the largest absolute sample, so
    // 0 means complete silence.
    const std::vector<float> frames = game.audio().render(4096);
    float peak = 0.0f;
    for (const float sample : frames) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

} // namespace

// Every way of leaving the options, by the close button and by escape, from
// the main menu: what the display, the options, the cursors, the volumes and
// the help flag are afterwards. The screen is built from what is in force.
TEST(Options, EachChangeAppliesAsItShouldByCloseAndByEscape)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    kq::ho_game::GameScreen& screen = game.game_screen();
    // The application's own switch, on the software device: on, then off again.
    for (const bool on : {true, false}) {
        ASSERT_TRUE(open_options(game, "Main Menu/options -n"));
        game.click_at(box_x, fullscreen_y);
        close_options(game, false);
        // On the software device the application's own switch follows the box: the first pass
        // turns full screen on and the second turns it off.
        EXPECT_EQ(device(game).m_fullscreen, on);
        EXPECT_EQ(config()->bool_parameter("graphics.fullscreen", false)->m_value, on);
    }

    std::vector<bool> switches;
    bool switch_succeeds = true;
    // From here on the switch is replaced. It records each request and turns the display full
    // screen only when the current case lets the switch succeed, so a failed switch can be
    // simulated.
    screen.m_switch_fullscreen_callback = [&](bool fullscreen) {
        switches.push_back(fullscreen);
        device(game).m_fullscreen = fullscreen && switch_succeeds;
    };

    struct Case
    {
        const char* name;
        std::function<void()> act;
        bool switch_succeeds;
        std::vector<bool> switches;
        // The stored option before is true while the display is windowed: untouched, it stays.
        bool fullscreen_option;
        bool fullscreen;
        bool custom_cursors;
        float sfx;
        float music;
        bool help;
    };
    // The game is captured by reference and y by value, so each returned closure clicks its own
    // row.
    const auto click_box = [&](int32_t y) { return [&game, y] { game.click_at(box_x, y); }; };
    const auto click_sliders = [&](int32_t sfx_x, int32_t music_x) {
        // Effects are clicked first, then music, each once at the given x.
        return [&game, sfx_x, music_x] {
            game.click_at(sfx_x, sfx_y);
            game.click_at(music_x, music_y);
        };
    };
    // x 525 traced through the slider's span gives (525 - 364 - 16) / 289 = 145 / 289, about
    // 0.502.
    const float middle = float(525 - slider_left - 16) / float(slider_width - 32);
    // Fields in order: name, action, switch outcome, expected switch requests, stored option,
    // display state, custom cursors, effects volume, music volume, help flag. In "sliders inside",
    // music at slider_left + 3 lies left of the 16-pixel inset and clamps to 0.
    const Case cases[] = {
        {"close at once", [] {}, true, {}, true, false, true, 0.5f, 0.5f, true},
        {"full screen, switch succeeds", click_box(fullscreen_y), true, {true}, true, true, true, 0.5f, 0.5f, true},
        {"full screen, switch fails", click_box(fullscreen_y), false, {true}, false, false, true, 0.5f, 0.5f, true},
        {"full screen ticked and unticked",
         [&] {
             game.click_at(box_x, fullscreen_y);
             game.click_at(box_x, fullscreen_y);
         },
         true, {}, true, false, true, 0.5f, 0.5f, true},
        {"cursors unticked", click_box(cursors_y), true, {}, true, false, false, 0.5f, 0.5f, true},
        // 16 pixels from either end give the end's value.
        {"sliders at their ends", click_sliders(slider_left + 16, slider_left + slider_width - 16), true, {}, true,
         false, true, 0.0f, 1.0f, true},
        {"sliders inside", click_sliders(525, slider_left + 3), true, {}, true, false, true, middle, 0.0f, true},
        {"help unticked", click_box(help_y), true, {}, true, false, true, 0.5f, 0.5f, false},
    };
    // Every case runs once for each way of closing, and the expectations are the same either way.
    for (const bool by_escape : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (by_escape ? ", escape" : ", close"));
            // The state is reset before each case: windowed display, stored option true, custom
            // cursors, both volumes at 0.5 and help on. The mismatch between the display and the
            // stored option shows which one the screen reads.
            device(game).m_fullscreen = false;
            switches.clear();
            switch_succeeds = c.switch_succeeds;
            config()->bool_parameter("graphics.fullscreen", false)->m_value = true;
            game.game_screen().context()->set_custom_cursors(true);
            kq::base_game::effects_volume() = 0.5f;
            MusicThemeManager::instance().set_volume(0.5f);
            screen.m_need_help_screen = true;

            OptionsScreen* options = open_options(game, "Main Menu/options -n");
            ASSERT_TRUE(options);
            // The full-screen box follows the windowed device, not the stored option, which is
            // true.
            EXPECT_FALSE(options->fullscreen_box()->checked());
            EXPECT_TRUE(options->help_box()->checked());
            EXPECT_TRUE(options->custom_cursors_box()->checked());
            EXPECT_FLOAT_EQ(options->sfx_slider()->value(), 0.5f);
            EXPECT_FLOAT_EQ(options->music_slider()->value(), 0.5f);
            // Earlier sounds are drained so that the check after closing sees only the close
            // click.
            game.take_sounds();
            c.act();
            // Live: volumes and cursors before the screen closes.
            EXPECT_NEAR(kq::base_game::effects_volume(), c.sfx, 1e-6f);
            EXPECT_NEAR(MusicThemeManager::instance().volume(), c.music, 1e-6f);
            for (const auto& theme : MusicThemeManager::instance().themes()) {
                EXPECT_NEAR(theme->m_volume, c.music, 1e-6f);
            }
            EXPECT_EQ(uses_system_cursors(game), !c.custom_cursors);
            // No switch is requested while the screen is open. It is requested only on closing,
            // and so is the help flag's change.
            EXPECT_TRUE(switches.empty());
            EXPECT_EQ(screen.m_need_help_screen, true);

            close_options(game, by_escape);
            EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
            // Closing by button and by escape each give the same single click sound.
            EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
            EXPECT_EQ(switches, c.switches);
            EXPECT_EQ(device(game).m_fullscreen, c.fullscreen);
            // After a failed switch the stored option is false. It stays true when the box was
            // never ticked, or was ticked and then unticked.
            EXPECT_EQ(config()->bool_parameter("graphics.fullscreen", false)->m_value, c.fullscreen_option);
            EXPECT_EQ(config()->bool_parameter("system.custom_cursors", true)->m_value, c.custom_cursors);
            EXPECT_NEAR(config()->float_parameter("sound.sfx_volume", 1.0f)->m_value, c.sfx, 1e-6f);
            EXPECT_NEAR(config()->float_parameter("sound.music_volume", 1.0f)->m_value, c.music, 1e-6f);
            EXPECT_EQ(screen.m_need_help_screen, c.help);
            EXPECT_EQ(uses_system_cursors(game), !c.custom_cursors);
        }
    }
}

// Unticking the cursor box shows the system arrow at once and asks for the
// default cursor again; the box shows the mode in force when reopened.
TEST(Options, TheCursorBoxSwitchesAtOnce)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    ASSERT_FALSE(uses_system_cursors(game));
    ASSERT_TRUE(open_options(game, "Main Menu/options -n"));
    // y 200 lies above the effects slider. With custom cursors on, the harness reports
    // default.cur.
    game.click_at(box_x, 200);
    EXPECT_EQ(game.cursor(), "default.cur");
    // After the box is unticked, the harness still reports default.cur, now shown as the system
    // arrow.
    game.click_at(box_x, cursors_y);
    EXPECT_TRUE(uses_system_cursors(game));
    EXPECT_EQ(game.cursor(), "default.cur");
    close_options(game, false);
    OptionsScreen* options = open_options(game, "Main Menu/options -n");
    ASSERT_TRUE(options);
    // The reopened screen reads the mode in force, so the box comes up unticked.
    EXPECT_FALSE(options->custom_cursors_box()->checked());
}

// Escape and a click on close in one frame apply once: one click sound, one pop.
TEST(Options, EscapeAndAClickInOneFrameApplyOnce)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    ASSERT_TRUE(open_options(game, "Main Menu/options -n"));
    ASSERT_TRUE(game.hover("Options/close -b"));
    game.take_sounds();
    // The button goes down in one step. Escape is then held in the same step that releases the
    // button, so both ways of closing fire in one frame.
    game.window().mouse_device()->push(kq::input_system_pc::WinMouseInputDevice::left_button, 1);
    game.step();
    // Escape's key code.
    game.keys().hold({1});
    game.window().mouse_device()->push(kq::input_system_pc::WinMouseInputDevice::left_button, 0);
    game.step();
    game.keys().release({1});
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
}

// The close click at effects volume 0 is silent in the mixer; at 0.01 it
// plays, some 50 dB below full volume. The music is at 0, silent too.
TEST(Options, TheCloseClickIsSilentAtEffectsVolumeZero)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    // Each call sets effects to the given x and music to 0, then returns the peak of the frames
    // mixed right after the close click.
    const auto close_at = [&](int32_t sfx_x) {
        EXPECT_TRUE(open_options(game, "Main Menu/options -n"));
        game.click_at(sfx_x, sfx_y);
        game.click_at(slider_left, music_y);
        // The opening click, at the previous volume, is over within a second.
        game.audio().render(44100);
        EXPECT_EQ(peak_of_next_frames(game), 0.0f) << "music at 0 is silent";
        EXPECT_TRUE(game.click("Options/close -b"));
        const float peak = peak_of_next_frames(game);
        EXPECT_TRUE(game.settle());
        return peak;
    };
    // slider_left is left of the 16-pixel inset, so effects clamp to exactly 0.
    EXPECT_EQ(close_at(slider_left), 0.0f);
    EXPECT_FLOAT_EQ(kq::base_game::effects_volume(), 0.0f);
    // One pixel inside the right edge is past the inset, so this is full volume.
    const float full = close_at(slider_left + slider_width - 1);
    ASSERT_GT(full, 0.0f);
    // 3 pixels in: 3 / 289 of the way, about 0.01.
    const float quiet = close_at(slider_left + 16 + 3);
    EXPECT_NEAR(kq::base_game::effects_volume(), 0.0104f, 1e-4f);
    EXPECT_GT(quiet, 0.0f);
    // The ratio of the two peaks in decibels. The expected -49.5 is not the roughly -40 dB that a
    // linear gain of 0.0104 would give.
    const float decibels = 20.0f * std::log10(quiet / full);
    EXPECT_NEAR(decibels, -49.5f, 1.0f);
}

// From a level: unticking help clears the flag on closing, and the
// player's profile keeps it from the next save on.
TEST(Options, FromALevelTheHelpFlagTravelsWithTheProfile)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    kq::ho_game::GameScreen& screen = game.game_screen();
    auto level = std::make_shared<kq::test_support::StandInLevelScreen>(screen.context(), "level_1", "HOLevel", "key_1",
                                                                        &screen);
    level->build_scene(nullptr);
    game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
    ASSERT_TRUE(game.settle());
    for (const bool by_escape : {false, true}) {
        SCOPED_TRACE(by_escape ? "escape" : "close");
        screen.m_need_help_screen = true;
        ASSERT_TRUE(open_options(game, "level_1/options -n"));
        EXPECT_TRUE(top_as<OptionsScreen>(game)->help_box()->checked());
        game.click_at(box_x, help_y);
        // The flag is unchanged while the screen is open; only closing clears it.
        EXPECT_TRUE(screen.m_need_help_screen);
        game.take_sounds();
        close_options(game, by_escape);
        EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
        EXPECT_EQ(game.screens().front(), "level_1");
        EXPECT_FALSE(screen.m_need_help_screen);
    }

    // Saves the profiles, then sets the flag back to true. Selecting profile 0 clears it again,
    // which shows the saved profile carries the cleared flag.
    screen.save_profiles();
    game.screens_manager().pop_screen();
    ASSERT_TRUE(game.settle());
    screen.m_need_help_screen = true;
    kq::base_game::ProfilesManagerProvider::current()->manager()->select_profile(0);
    EXPECT_FALSE(screen.m_need_help_screen);
}

// Changed settings are kept: shutdown writes the four keys into
// "config.dat", and the next start runs with them.
TEST(Options, SettingsAreKeptForTheNextStart)
{
    std::vector<GameHarness::OptionOverride> kept;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
        ASSERT_TRUE(open_options(game, "Main Menu/options -n"));
        game.click_at(box_x, cursors_y);
        game.click_at(slider_left + 16 + 3, sfx_y);
        game.click_at(525, music_y);
        close_options(game, false);
        // Closing the window stops the run loop. Shutdown is then called by hand so that
        // "config.dat" is written while the folder still exists.
        game.close_window();
        ASSERT_FALSE(game.application().is_running());
        // What the application does as it ends; the harness removes the folder after.
        game.application().shutdown();
        std::istringstream lines(kq::test_support::read_bytes(game.user_folder() + "/config.dat"));
        std::map<std::string, std::string> values;
        // Each key=value line is kept twice: in a map for the checks below, and as overrides for
        // the second start.
        for (std::string line; std::getline(lines, line);) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos) {
                values[line.substr(0, equals)] = line.substr(equals + 1);
                kept.push_back({"config", line.substr(0, equals), line.substr(equals + 1)});
            }
        }
        EXPECT_EQ(values["graphics.fullscreen"], "false");
        EXPECT_EQ(values["system.custom_cursors"], "false");
        // The effects click, 3 pixels past the inset, gives 3 / 289; music at x 525 gives 145 /
        // 289.
        EXPECT_NEAR(std::stof(values["sound.sfx_volume"]), 3.0f / 289.0f, 1e-5f);
        EXPECT_NEAR(std::stof(values["sound.music_volume"]), 145.0f / 289.0f, 1e-5f);
    }
    GameHarness game;
    GameHarness::Settings settings = menu_settings();
    // The options are replaced wholesale, so the second start runs only with what "config.dat"
    // held.
    settings.options = kept;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    EXPECT_TRUE(uses_system_cursors(game));
    EXPECT_NEAR(kq::base_game::effects_volume(), 3.0f / 289.0f, 1e-5f);
    EXPECT_NEAR(MusicThemeManager::instance().volume(), 145.0f / 289.0f, 1e-5f);
    EXPECT_FALSE(device(game).m_fullscreen);
}

// Volumes from an edited file outside [0, 1] play, show and are written
// back as the sliders can hold them; not a number is full volume.
TEST(Options, VolumesOutsideTheRangeAreClampedAtStartAndOnClosing)
{
    const struct {
        const char* sfx;
        const char* music;
        float sfx_volume;
        float music_volume;
    } cases[] = {{"-1", "2", 0.0f, 1.0f}, {"nan", "-1", 1.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sfx) + ", " + c.music);
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(
            menu_settings(L"Ann", {{"config", "sound.sfx_volume", c.sfx}, {"config", "sound.music_volume", c.music}})));
        EXPECT_EQ(kq::base_game::effects_volume(), c.sfx_volume);
        EXPECT_EQ(MusicThemeManager::instance().volume(), c.music_volume);
        OptionsScreen* options = open_options(game, "Main Menu/options -n");
        ASSERT_TRUE(options);
        EXPECT_EQ(options->sfx_slider()->value(), c.sfx_volume);
        EXPECT_EQ(options->music_slider()->value(), c.music_volume);
        // Closed by escape, which writes the clamped values back to the file's options.
        close_options(game, true);
        EXPECT_EQ(config()->float_parameter("sound.sfx_volume", 1.0f)->m_value, c.sfx_volume);
        EXPECT_EQ(config()->float_parameter("sound.music_volume", 1.0f)->m_value, c.music_volume);
    }
}
