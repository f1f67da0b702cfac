#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/PauseScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/image/Image.h"
#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/user_interface/BaseButtonControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "kq/user_interface_pc/Window.h"
#include "support/GameHarness.h"

using kq::base_game::BaseScreenControl;
using kq::test_support::GameHarness;
using kq::test_support::Picture;
using kq::test_support::crop;
using kq::test_support::texture_picture;

namespace {

// A level stand-in: one button over the design area that counts its clicks.
class LevelProbe : public BaseScreenControl
{
public:
    // The button fills the whole 1024x768 design area, so any click that got past the pause would
    // land on it and raise m_clicks.
    explicit LevelProbe(kq::user_interface::UserInterfaceContext* context)
        : BaseScreenControl("level", context)
    {
        set_size(1024, 768);
        auto button = std::make_shared<kq::user_interface::BaseButtonControl>("button", context);
        button->set_size(1024, 768);
        button->m_click = [this] { ++m_clicks; };
        add_child(button);
    }

    int m_clicks = 0;
};

// Asks the context that the current resource manager gives for the pause's level description
// whether that description is held in the cache.
bool pause_cached()
{
    const kq::resource_manager::ResourceID id("rt_level_desc", "pause", 0);
    return kq::resource_manager::ResourceContextManager::current()->context_for(id)->is_cached(id);
}

} // namespace

TEST(PauseScreenGame, ThePauseCoversTheGameUntilTheWindowIsBack)
{
    GameHarness game;
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    ASSERT_TRUE(game.start(settings));
    ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Main Menu"; }, 30.0));
    ASSERT_TRUE(game.settle());
    auto level = std::make_shared<LevelProbe>(game.window().user_interface_context().get());
    game.screens_manager().push_screen(level, kq::base_game::sat_none, false);
    // One step puts the level on top, pushed with no transition, before the pause is shown over
    // it.
    game.step();
    auto& manager = game.screens_manager();
    auto top = [&] { return manager.screens().front().screen; };

    // Away and back at once: the fade-in still plays out, then the pause goes
    // on its first update as the active top.
    game.deactivate();
    ASSERT_TRUE(game.game_screen().m_is_window_inactive);
    kq::ho_game::show_pause_screen(*level, game.game_screen());
    // A weak pointer lets the test later check that the pause was freed, without keeping it alive
    // itself.
    const std::weak_ptr<BaseScreenControl> first = top();
    EXPECT_EQ(first.lock()->m_name, "Pause Screen");
    game.activate();
    EXPECT_FALSE(game.game_screen().m_is_window_inactive);
    int fading_in = 0;
    int resting = 0;
    // Sorts frames into changing and resting while the first pause is on top; the 100-frame bound
    // ends the loop if the pause never leaves.
    for (int frame = 0; frame < 100 && top() == first.lock(); ++frame) {
        ++(manager.is_changing() ? fading_in : resting);
        game.step();
    }
    // 0.5 s of fade at 20 ms a frame, the first frame after the push at 0.
    EXPECT_GE(fading_in, 25);
    EXPECT_LE(resting, 1);
    EXPECT_EQ(top(), level);
    ASSERT_TRUE(game.settle());
    EXPECT_TRUE(level->m_is_active);
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(pause_cached());

    // Away for good: a click reaches nobody, and neither it nor escape moves the pause.
    game.deactivate();
    kq::ho_game::show_pause_screen(*level, game.game_screen());
    const std::weak_ptr<BaseScreenControl> second = top();
    ASSERT_TRUE(game.settle());
    // Unlike the first pause, this one settled while the window was away, so its description stays
    // cached.
    EXPECT_TRUE(pause_cached());
    game.click_at(512, 384);
    game.key(kq::user_interface::uim_escape);
    game.run_for(0.5);
    EXPECT_EQ(top(), second.lock());
    EXPECT_FALSE(manager.is_changing());
    EXPECT_EQ(level->m_clicks, 0);
    // One more step draws the frame that is compared with pause.png.
    game.step();
    game.expect_same_picture(texture_picture("pause.png"), "pause");

    game.activate();
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(top(), level);
    EXPECT_TRUE(level->m_is_active);
}
