#include <gtest/gtest.h>

#include "UserInterfaceTestSupport.h"
#include "kq/user_interface/BaseCheckboxControl.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// A 50 x 50 check box at (100, 100) whose changes are logged.
class CheckboxToggle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_context.root()->set_size(640, 480);
        m_box = std::make_shared<BaseCheckboxControl>("box", &m_context);
        m_box->set_size(50, 50);
        m_box->set_position(100, 100);
        m_box->m_changed = [this](bool checked) { m_log.push_back(checked ? "checked" : "unchecked"); };
        m_box->m_release = [this] { m_log.push_back("release"); };
        m_box->m_click = [this] { m_log.push_back("click"); };
        m_context.root()->add_child(m_box);
    }

    void send(int32_t type, int32_t x, int32_t y)
    {
        m_context.dispatcher().dispatch(UserInterfaceMessage(type, x, y));
    }

    void click_inside()
    {
        send(uim_left_button_down, 110, 110);
        send(uim_left_button_up, 110, 110);
    }

    Log m_log;
    FakeCursorSystem m_cursors;
    UserInterfaceContext m_context{nullptr, m_cursors};
    std::shared_ptr<BaseCheckboxControl> m_box;
};

} // namespace

TEST_F(CheckboxToggle, EachClickTogglesAndTellsTheNewState)
{
    EXPECT_FALSE(m_box->checked());
    EXPECT_EQ(m_box->m_unchecked, 1);
    click_inside();
    EXPECT_TRUE(m_box->checked());
    EXPECT_EQ(m_box->m_unchecked, 0);
    click_inside();
    EXPECT_FALSE(m_box->checked());
    EXPECT_EQ(m_box->m_unchecked, 1);
    // The toggle replaces the button's release callback; the click still comes first.
    EXPECT_EQ(m_log, (Log{"click", "checked", "click", "unchecked"}));

    // Owners may write any nonzero value for unchecked.
    m_box->m_unchecked = 7;
    m_log.clear();
    click_inside();
    EXPECT_EQ(m_log, (Log{"click", "checked"}));
}

TEST_F(CheckboxToggle, NoToggleWhenTheCursorLeftOrTheBoxWasDisabled)
{
    // Press inside, leave, release outside.
    send(uim_left_button_down, 110, 110);
    send(uim_cursor_move, 300, 300);
    send(uim_left_button_up, 300, 300);
    EXPECT_FALSE(m_box->checked());

    // Disabling a pressed box ends its hover before its press.
    send(uim_left_button_down, 110, 110);
    ASSERT_TRUE(m_box->pressed());
    m_box->disable();
    EXPECT_FALSE(m_box->pressed());
    EXPECT_FALSE(m_box->checked());
    EXPECT_TRUE(m_log.empty());

    // Works without a changed callback.
    m_box->m_enabled = true;
    m_box->m_changed = nullptr;
    click_inside();
    EXPECT_TRUE(m_box->checked());
}
