#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/CompleteChapterScreen.h"
#include "ho_game/menus/CompleteLevelScreen.h"
#include "ho_game/menus/LevelRecordScreen.h"
#include "ho_game/menus/TimeIsUpScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/ClickDialogScreen.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/user_interface_pc/Window.h"
#include "support/FakeSound2D.h"
#include "support/GameHarness.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

namespace {

using kq::base_game::BaseMusicTheme;
using kq::base_game::ClickDialogScreen;
using kq::base_game::MusicThemeManager;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;
using Dialog = std::shared_ptr<ClickDialogScreen>;
using DialogMaker = std::function<Dialog(kq::user_interface::UserInterfaceContext*)>;

// A returning player, so the main menu opens no new-profile screen.
GameHarness::Settings no_splash()
{
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    return settings;
}

// Started, with the game's own start-up over (the intro and its music too),
// so the dialogs come over the main menu.
kq::user_interface::UserInterfaceContext* context_of(const GameHarness& game)
{
    return game.window().user_interface_context().get();
}

// Pushed with a fade over the top screen and sized like it, as the levels
// and the chapter map open them; the closes are counted.
struct OpenDialog
{
    OpenDialog(GameHarness& game, const Dialog& made)
        : dialog(made)
    {
        dialog->set_size(1024, 768);
        dialog->m_on_click = [this] { ++closes; };
        game.screens_manager().push_screen(dialog, kq::base_game::sat_fade, false);
    }

    bool on_top(const GameHarness& game) const
    {
        return game.screens_manager().screens().front().screen == dialog;
    }

    Dialog dialog;
    int closes = 0;
};

std::shared_ptr<BaseMusicTheme> top_theme()
{
    const MusicThemeManager::Themes themes = MusicThemeManager::instance().themes();
    return themes.empty() ? nullptr : themes.back();
}

// A level's music over whatever the start-up left playing, faded in.
std::shared_ptr<BaseMusicTheme> play_level_music(GameHarness& game)
{
    auto theme = std::make_shared<kq::base_game::SimpleMusicTheme>(
        kq::base_game::find_streamed_sound_2d("music_22050_stereo.ogg"), true);
    MusicThemeManager::instance().push_theme(theme);
    game.run_for(1.2);
    EXPECT_FLOAT_EQ(theme->m_level, 1.0f);
    return theme;
}

// The win tune comes in over the level music and goes at the click; the
// second click of a player who clicks twice reaches nothing.
void expect_win_tune(GameHarness& game, const Dialog& made, const std::shared_ptr<BaseMusicTheme>& level_music,
                     const std::string& tune)
{
    const Names before = game.music();
    OpenDialog open(game, made);
    Names with_tune = before;
    with_tune.insert(with_tune.begin(), tune);
    EXPECT_EQ(game.music(), with_tune);
    const std::shared_ptr<BaseMusicTheme> win = top_theme();
    EXPECT_FLOAT_EQ(win->m_level, 0.0f);

    // Each music pass moves both by 0.05: the tune up from silence, the level music down.
    float last_win = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
        game.step(0.05);
        EXPECT_GT(win->m_level, last_win);
        EXPECT_NEAR(win->m_level + level_music->m_level, 1.0f, 1e-4f);
        last_win = win->m_level;
    }
    // A click while the dialog comes in is lost.
    ASSERT_TRUE(game.screens_manager().is_changing());
    game.click_at(512, 384);
    EXPECT_EQ(open.closes, 0);
    game.settle();
    game.run_for(1.0);
    EXPECT_TRUE(open.on_top(game));
    EXPECT_FLOAT_EQ(win->m_level, 1.0f);
    EXPECT_FLOAT_EQ(level_music->m_level, 0.0f);

    game.click_at(700, 100);
    EXPECT_EQ(open.closes, 1);
    EXPECT_FALSE(open.on_top(game));
    EXPECT_EQ(game.music(), before);
    const MusicThemeManager::Themes fading = MusicThemeManager::instance().fading_themes();
    ASSERT_EQ(fading.size(), 1u);
    EXPECT_EQ(fading.front(), win);
    game.click_at(700, 100);
    EXPECT_EQ(open.closes, 1);

    game.settle();
    game.run_for(1.1);
    EXPECT_FLOAT_EQ(level_music->m_level, 1.0f);
    EXPECT_TRUE(MusicThemeManager::instance().fading_themes().empty());
    EXPECT_EQ(game.music(), before);
}

} // namespace

TEST(OutcomeDialogs, TheCompletionDialogsPlayTheWinTuneOverTheMusicWhileShown)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(no_splash()));
    const auto level_music = play_level_music(game);

    const struct {
        const char* name;
        DialogMaker make;
    } dialogs[] = {
        {"level complete",
         [](auto* context) { return std::make_shared<kq::ho_game::CompleteLevelScreen>(context, 1024, 768); }},
        {"chapter complete",
         [](auto* context) { return std::make_shared<kq::ho_game::CompleteChapterScreen>(context, 1024, 768); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        expect_win_tune(game, d.make(context_of(game)), level_music, "win_theme.ogg");
    }

    // Without the tune's file the dialog still loads, and a silent theme
    // takes the tune's place (the real sound context would raise "Sound
    // resource not found", as this one does).
    SCOPED_TRACE("no tune");
    const auto manager = kq::resource_manager::ResourceContextManager::current();
    manager->uncache(kq::resource_manager::ResourceID("rt_streamed_sound_2d", "win_theme.ogg", 0));
    manager->contexts()["rt_streamed_sound_2d"] = std::make_shared<kq::test::FakeSoundContext>(
        std::make_shared<kq::resource_manager::testing::FakeResourceStreamManager>(),
        std::make_shared<kq::test::SoundLog>());
    Dialog silent;
    ASSERT_NO_THROW(silent = std::make_shared<kq::ho_game::CompleteLevelScreen>(context_of(game), 1024, 768));
    expect_win_tune(game, silent, level_music, "(silent)");
}

TEST(OutcomeDialogs, TimeUpAndRecordDialogsLeaveTheMusicAlone)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(no_splash()));
    const auto level_music = play_level_music(game);
    const Names before = game.music();

    const struct {
        const char* name;
        DialogMaker make;
    } dialogs[] = {
        {"time up", [](auto* context) { return std::make_shared<kq::ho_game::TimeIsUpScreen>(context, 1024, 768); }},
        {"record",
         [](auto* context) {
             return std::make_shared<kq::ho_game::LevelRecordScreen>(context, 1024, 768, 75.9f, true);
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        OpenDialog open(game, d.make(context_of(game)));
        game.click_at(512, 384);
        game.settle();
        EXPECT_TRUE(open.on_top(game));
        EXPECT_EQ(open.closes, 0);
        EXPECT_EQ(game.music(), before);
        game.click_at(512, 384);
        EXPECT_EQ(open.closes, 1);
        game.settle();
        EXPECT_EQ(game.music(), before);
        EXPECT_FLOAT_EQ(level_music->m_level, 1.0f);
        EXPECT_TRUE(MusicThemeManager::instance().fading_themes().empty());
    }
}

// Every outcome dialog closes on a click anywhere: each says what happened
// and that a click goes on, in lines that stand inside its frame, cover no
// other layer and are drawn in ink on the screen.
TEST(OutcomeDialogs, EachDialogSaysWhatHappenedAndThatAClickGoesOn)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(no_splash()));
    const struct {
        const char* name;
        DialogMaker make;
    } dialogs[] = {
        {"level complete",
         [](auto* context) { return std::make_shared<kq::ho_game::CompleteLevelScreen>(context, 1024, 768); }},
        {"chapter complete",
         [](auto* context) { return std::make_shared<kq::ho_game::CompleteChapterScreen>(context, 1024, 768); }},
        {"time up", [](auto* context) { return std::make_shared<kq::ho_game::TimeIsUpScreen>(context, 1024, 768); }},
        {"record",
         [](auto* context) {
             return std::make_shared<kq::ho_game::LevelRecordScreen>(context, 1024, 768, 75.9f, true);
         }},
        {"no record",
         [](auto* context) {
             return std::make_shared<kq::ho_game::LevelRecordScreen>(context, 1024, 768, 75.9f, false);
         }},
    };
    struct Box
    {
        float left, top, right, bottom;
    };
    const auto box_of = [](const kq::user_interface::BaseControl& layer) {
        const float x = layer.local_transform().e41;
        const float y = layer.local_transform().e42;
        return Box{x, y, x + layer.m_width, y + layer.m_height};
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        OpenDialog open(game, d.make(context_of(game)));
        game.settle();
        ASSERT_TRUE(open.on_top(game));
        const auto& layers = *open.dialog->layered_controls();
        ASSERT_TRUE(layers.find("frame"));
        const Box frame = box_of(*layers.find("frame"));
        const kq::test_support::Picture shot = game.capture_frame();
        for (const char* line : {"message", "go_on"}) {
            SCOPED_TRACE(line);
            const auto layer = layers.find(line);
            ASSERT_TRUE(layer);
            EXPECT_TRUE(layer->m_visible);
            const Box at = box_of(*layer);
            EXPECT_TRUE(at.left >= frame.left && at.top >= frame.top && at.right <= frame.right &&
                        at.bottom <= frame.bottom);
            for (const auto& other : layers.items()) {
                if (other == layer || !other->m_visible || other->m_name == "frame") {
                    continue;
                }
                const Box b = box_of(*other);
                EXPECT_TRUE(at.right <= b.left || b.right <= at.left || at.bottom <= b.top || b.bottom <= at.top)
                    << other->m_name;
            }
            int ink = 0;
            for (uint32_t y = uint32_t(at.top); y < uint32_t(at.bottom); ++y) {
                for (uint32_t x = uint32_t(at.left); x < uint32_t(at.right); ++x) {
                    const uint32_t pixel = shot.at(x, y);
                    ink += ((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu) < 300u ? 1 : 0;
                }
            }
            EXPECT_GT(ink, 100);
        }
        game.click_at(512, 384);
        game.settle();
        EXPECT_FALSE(open.on_top(game));
    }
}
