/*
 * Tests the pause screen that show_pause_screen puts over a level. The fixture registers the
 * level-desc and selection-mask resource contexts, then pushes a recording level onto a recording
 * screens manager. That manager only finishes a push or pop transition when a test calls
 * push_finished or pop_finished. Each test marks the game window inactive, shows the pause, and
 * checks one of three things: the screen stack and activity as the window returns, that input is
 * ignored while it is away, or that the pause layout is loaded and dropped each time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/PauseScreen.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/kq/base_game/ScreenTestSupport.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/resource_manager/ResourceID.h"
#include "kq/user_interface/UserInterfaceMessage.h"

using kq::base_game::BaseScreenControl;
using kq::base_game::testing::RecordingScreen;
using kq::base_game::testing::RecordingScreensManager;
using kq::ho_game::GameScreen;
using kq::ho_game::PauseScreen;
using kq::resource_manager::ResourceID;
using kq::user_interface::UserInterfaceMessage;

namespace {

// A level over the game screen on a screens manager whose transitions the
// test completes, with the generated layouts.
class PauseScreenTest : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    PauseScreenTest()
    {
        const auto& streams = m_data.manager()->stream_manager();
        auto& contexts = m_data.manager()->contexts();
        contexts["rt_level_desc"] = std::make_shared<kq::base_game::LevelDescResourceContext>(streams);
        contexts["rt_selection_mask"] = std::make_shared<kq::base_game::SelectionMaskResourceContext>(streams);
        // Pushed with sat_none and no further step, so the level is on the stack before any pause
        // is shown over it.
        m_manager->push_screen(m_level, kq::base_game::sat_none, false);
    }

    // The front entry of screens() is the topmost screen, so the tests compare it with the pause
    // or the level.
    std::shared_ptr<BaseScreenControl> top() const { return m_manager->screens().front().screen; }

    bool cached(const char* type, const char* name) const
    {
        // Index 0 names the plain resource. The context that owns the ID answers whether it is
        // currently held.
        const ResourceID id(type, name, 0);
        return m_data.manager()->context_for(id)->is_cached(id);
    }

    size_t pause_segments() const
    {
        size_t count = 0;
        // Each load of the pause layout ends one segment named "pause". The count therefore rises
        // by one per pause shown.
        for (const auto& segment : m_data.manager()->finished_segments()) {
            count += segment.name == "pause" ? 1 : 0;
        }
        return count;
    }

    kq::user_interface::testing::FakeCursorSystem m_cursors;
    kq::user_interface::UserInterfaceContext m_context{m_render_context, m_cursors};
    kq::user_interface::testing::Log m_log;
    std::shared_ptr<GameScreen> m_game = std::make_shared<GameScreen>(&m_context, 1024.0f, 768.0f);
    std::shared_ptr<RecordingScreensManager> m_manager =
        std::make_shared<RecordingScreensManager>(&m_context, m_game, &m_log);
    std::shared_ptr<RecordingScreen> m_level = std::make_shared<RecordingScreen>("level", &m_context, &m_log);
};

} // namespace

TEST_F(PauseScreenTest, AWindowBackDuringTheFadeInStillSeesTheWholeFadeThenThePauseGoes)
{
    m_game->m_is_window_inactive = true;
    kq::ho_game::show_pause_screen(*m_level, *m_game);
    ASSERT_EQ(m_manager->screens().size(), 3u);
    const auto pause = top();
    EXPECT_EQ(pause->m_name, "Pause Screen");
    EXPECT_EQ(m_manager->screens().front().type, kq::base_game::sat_fade);
    EXPECT_EQ(m_manager->children().back(), pause);
    EXPECT_EQ(pause->m_width, 1024.0f);
    EXPECT_EQ(pause->m_height, 768.0f);
    EXPECT_FALSE(m_level->m_is_active);

    // The window comes back while the fade-in is still running. The pause must stay until that
    // transition ends.
    m_game->m_is_window_inactive = false;
    pause->update(0.02f);
    EXPECT_EQ(top(), pause);

    // With the fade-in complete, the next update sees the window active and starts the pop.
    m_manager->push_finished();
    EXPECT_EQ(top(), pause);
    m_log.clear();
    pause->update(0.0f);
    EXPECT_EQ(top(), m_level);
    // Clearing the log just before makes the pop request the first entry.
    EXPECT_EQ(m_log.front(), "manager.start_pop 2");
    // Gone once; the next updates of the going screen do nothing more.
    pause->update(0.0f);
    EXPECT_EQ(m_manager->screens().size(), 2u);
    // The level is active again only after the pop transition is completed.
    m_manager->pop_finished();
    EXPECT_TRUE(m_level->m_is_active);
}

TEST_F(PauseScreenTest, ClicksAndEscapeChangeNothingWhileTheWindowIsAway)
{
    m_game->m_is_window_inactive = true;
    kq::ho_game::show_pause_screen(*m_level, *m_game);
    m_manager->push_finished();
    const auto pause = top();
    for (const auto& layer : pause->children()) {
        EXPECT_FALSE(layer->m_enabled) << layer->m_name;
        EXPECT_TRUE(layer->m_visible) << layer->m_name;
    }
    // Five frames of clicks at a point on the screen, escape and tree updates. The pause's layers
    // are all disabled, so none of this may move the stack or wake the level.
    for (int frame = 0; frame < 5; ++frame) {
        for (const int type : {kq::user_interface::uim_cursor_move, kq::user_interface::uim_left_button_down,
                               kq::user_interface::uim_left_button_up}) {
            m_manager->route_cursor_message(UserInterfaceMessage(type, 500, 400), kq::user_interface::cs_inside);
        }
        m_manager->route_command_message(UserInterfaceMessage(kq::user_interface::uim_escape));
        // Not the game screen, whose update would start the game.
        m_level->update_tree(0.02f);
        pause->update_tree(0.02f);
    }
    EXPECT_EQ(top(), pause);
    EXPECT_FALSE(m_manager->is_changing());
    EXPECT_FALSE(m_level->m_is_active);
    EXPECT_FALSE(m_level->m_enabled);
}

TEST_F(PauseScreenTest, EveryPauseLoadsItsLayoutAgainAndDropsItWhenItGoes)
{
    EXPECT_FALSE(cached("rt_level_desc", "pause"));
    for (size_t pause_number = 1; pause_number <= 2; ++pause_number) {
        SCOPED_TRACE(pause_number);
        m_game->m_is_window_inactive = true;
        kq::ho_game::show_pause_screen(*m_level, *m_game);
        EXPECT_EQ(pause_segments(), pause_number);
        EXPECT_TRUE(cached("rt_level_desc", "pause"));
        EXPECT_TRUE(cached("rt_texture", "pause.png"));

        m_manager->push_finished();
        m_game->m_is_window_inactive = false;
        // Held weakly so the test owns nothing. Its expiry after the pop shows the manager let the
        // pause go.
        std::weak_ptr<BaseScreenControl> pause = top();
        pause.lock()->update(0.0f);
        m_manager->pop_finished();
        EXPECT_TRUE(pause.expired());
        EXPECT_FALSE(cached("rt_level_desc", "pause"));
        EXPECT_FALSE(cached("rt_texture", "pause.png"));
    }
}
