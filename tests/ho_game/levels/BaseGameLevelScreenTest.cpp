#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/BaseGameLevelScreen.h"
#include "kq/base_game/Parameter.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"

using kq::ho_game::BaseGameLevelScreen;
using kq::ho_game::GameScreen;
using kq::user_interface::BaseControl;
using kq::user_interface::testing::Log;

namespace {

class RecordingGameScreen : public GameScreen
{
public:
    using GameScreen::GameScreen;
    void finish_level(const std::string& level_name) override { m_finished.push_back(level_name); }
    std::vector<std::string> m_finished;
};

// A level family that adds nothing but its class.
class PlainLevel : public BaseGameLevelScreen
{
public:
    using BaseGameLevelScreen::BaseGameLevelScreen;
};

class BaseGameLevelScreenTest : public ::testing::Test
{
protected:
    BaseGameLevelScreenTest() { m_cursors.m_calls.clear(); }

    std::shared_ptr<BaseGameLevelScreen> make_level()
    {
        return std::make_shared<BaseGameLevelScreen>(&m_context, "kitchen", "kitchen_day", m_game.get());
    }

    // An animated cursor active in place of the system pointer.
    std::shared_ptr<BaseControl> use_cursor_control()
    {
        auto hand = std::make_shared<BaseControl>("hand", &m_context);
        m_context.cursor_manager()->register_cursor_control("hand", hand);
        m_context.cursor_manager()->set_cursor("hand");
        return hand;
    }

    // The pointer's state after the calls so far: the last switch wins.
    bool pointer_shown() const
    {
        for (auto it = m_cursors.m_calls.rbegin(); it != m_cursors.m_calls.rend(); ++it) {
            if (*it == "show" || *it == "hide") {
                return *it == "show";
            }
        }
        return true;
    }

    kq::user_interface::testing::FakeCursorSystem m_cursors;
    kq::user_interface::UserInterfaceContext m_context{nullptr, m_cursors};
    std::shared_ptr<RecordingGameScreen> m_game = std::make_shared<RecordingGameScreen>(&m_context, 1024.0f, 768.0f);
};

} // namespace

TEST_F(BaseGameLevelScreenTest, TakesTheGameScreensSizeAndAnswersAsAnEmptyLevel)
{
    const auto level = make_level();
    EXPECT_EQ(level->m_name, "kitchen");
    EXPECT_EQ(level->m_level_key, "kitchen_day");
    EXPECT_EQ(level->m_game_screen, m_game.get());
    EXPECT_EQ(level->m_width, 1024.0f);
    EXPECT_EQ(level->m_height, 768.0f);
    EXPECT_FALSE(level->m_is_scene_built);
    EXPECT_FALSE(level->m_is_done);

    // The base builds and restores nothing, counts nothing and saves nothing.
    level->build_scene(nullptr);
    level->load_state(std::make_shared<kq::base_game::Parameter>());
    EXPECT_EQ(level->remaining_items_count(), 0);
    EXPECT_FALSE(level->save_state());
    EXPECT_TRUE(level->children().empty());

    level->report_finished();
    level->report_finished();
    EXPECT_EQ(m_game->m_finished, (std::vector<std::string>{"kitchen", "kitchen"}));
}

TEST_F(BaseGameLevelScreenTest, HasAClassIdOfItsOwnThatFamiliesWithoutOneAnswer)
{
    const auto level = make_level();
    EXPECT_EQ(level->type_id(), BaseGameLevelScreen::static_type_id());
    EXPECT_NE(BaseGameLevelScreen::static_type_id(), kq::base_game::BaseScreenControl::static_type_id());
    EXPECT_NE(BaseGameLevelScreen::static_type_id(), m_game->type_id());
    const PlainLevel plain(&m_context, "hall", "hall", m_game.get());
    EXPECT_EQ(plain.type_id(), BaseGameLevelScreen::static_type_id());
}

// No pointer while the level slides in; at the end of the slide the pointer,
// or the animated cursor in its place, comes back and "pointer.cur" is
// selected (a system cursor here: the arrow, shown).
TEST_F(BaseGameLevelScreenTest, HidesThePointerWhileSlidingIn)
{
    struct Case
    {
        const char* name;
        bool cursor_control;
        Log at_begin;
        Log at_end;
    };
    const Case cases[] = {
        {"system pointer", false, {"hide"}, {"show", "set arrow", "show"}},
        {"animated cursor", true, {"hide"}, {"hide", "set arrow", "show"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto level = make_level();
        const std::shared_ptr<BaseControl> hand = c.cursor_control ? use_cursor_control() : nullptr;
        m_cursors.m_calls.clear();

        level->on_show_begin();
        EXPECT_EQ(m_cursors.m_calls, c.at_begin);
        if (hand) {
            EXPECT_FALSE(hand->m_visible);
        }

        m_cursors.m_calls.clear();
        level->on_show_end();
        EXPECT_EQ(m_cursors.m_calls, c.at_end);
        if (hand) {
            EXPECT_TRUE(hand->m_visible);
        }
        EXPECT_EQ(m_cursors.name_of(m_context.cursor_manager()->current_cursor()), "arrow");
    }
}

// The pointer is switched, never counted: however often levels were shown
// with the animated cursor, each show ends with the pointer back once it is
// turned off.
TEST_F(BaseGameLevelScreenTest, RepeatedShowsLeaveNoHiddenDepth)
{
    const auto level = make_level();
    for (int show = 0; show < 4; ++show) {
        SCOPED_TRACE(show);
        const std::shared_ptr<BaseControl> hand = show < 3 ? use_cursor_control() : nullptr;
        level->on_show_begin();
        EXPECT_FALSE(pointer_shown());
        level->on_show_end();
        if (hand) {
            EXPECT_TRUE(hand->m_visible);
        }
        EXPECT_TRUE(pointer_shown());
    }
    m_context.set_custom_cursors(false);
    EXPECT_TRUE(pointer_shown());
    level->on_show_begin();
    EXPECT_FALSE(pointer_shown());
    level->on_show_end();
    EXPECT_TRUE(pointer_shown());
}
