/*
 * Drives a slider through the dispatcher with presses, moves and releases at local positions, then
 * checks its value and each value its changed callback reports. The fixture stores every callback
 * value in m_values. That lets the tests tell a change made by input from a change made through
 * set_value, which reports nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UserInterfaceTestSupport.h"
#include "kq/user_interface/BaseSliderControl.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// A slider 232 x 30 at (100, 100): its value runs over local x 16 to 216.
class SliderDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_context.root()->set_size(640, 480);
        m_slider = std::make_shared<BaseSliderControl>("slider", &m_context);
        m_slider->set_size(232, 30);
        m_slider->set_position(100, 100);
        m_slider->m_changed = [this](float value) { m_values.push_back(value); };
        m_context.root()->add_child(m_slider);
    }

    // Converts a local point to the screen by adding the slider's position of 100. The default
    // local y of 10 lies inside the 30-high control.
    void send(int32_t type, int32_t local_x, int32_t local_y = 10)
    {
        m_context.dispatcher().dispatch(UserInterfaceMessage(type, 100 + local_x, 100 + local_y));
    }

    FakeCursorSystem m_cursors;
    UserInterfaceContext m_context{nullptr, m_cursors};
    std::shared_ptr<BaseSliderControl> m_slider;
    std::vector<float> m_values;
};

} // namespace

TEST_F(SliderDrag, StartsAtPointThreeAndPressesSetTheValue)
{
    EXPECT_FLOAT_EQ(m_slider->value(), 0.3f);
    // Each x maps to (x - 16) / 200, clamped to [0, 1]: 116 gives 0.5 and 66 gives 0.25, while 2
    // and 230 lie beyond the margins and clamp to 0 and 1.
    const struct
    {
        int32_t x;
        float value;
    } cases[] = {{16, 0.0f}, {116, 0.5f}, {216, 1.0f}, {2, 0.0f}, {230, 1.0f}, {66, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        m_values.clear();
        send(uim_left_button_down, c.x);
        send(uim_left_button_up, c.x);
        EXPECT_FLOAT_EQ(m_slider->value(), c.value);
        // A press and a release at the same place report exactly one value, so the release adds no
        // second call.
        ASSERT_EQ(m_values.size(), 1u);
        EXPECT_FLOAT_EQ(m_values[0], c.value);
    }
}

TEST_F(SliderDrag, ADragUpdatesOnEveryMoveAlsoOutsideUntilRelease)
{
    send(uim_left_button_down, 116);
    send(uim_cursor_move, 66);
    // Once the press has captured the drag, moves far outside the control still count: local 300
    // clamps to 1 and -50 clamps to 0.
    send(uim_cursor_move, 300, 200);
    send(uim_cursor_move, -50, -40);
    EXPECT_EQ(m_values, (std::vector<float>{0.5f, 0.25f, 1.0f, 0.0f}));
    send(uim_left_button_up, -50, -40);
    send(uim_cursor_move, 116);
    EXPECT_EQ(m_values.size(), 4u);
    EXPECT_FLOAT_EQ(m_slider->value(), 0.0f);

    // Neither a move without a press, nor a press that starts elsewhere.
    send(uim_left_button_down, 400);
    // The press at local 400 lies right of the 232-wide control, so the move and the release over
    // it afterwards change nothing.
    send(uim_cursor_move, 116);
    send(uim_left_button_up, 116);
    EXPECT_EQ(m_values.size(), 4u);
}

TEST_F(SliderDrag, SetValueClampsAndCallsNobody)
{
    const struct
    {
        float in;
        float out;
    } cases[] = {{0.75f, 0.75f},
                 {-2.0f, 0.0f},
                 {3.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f},
                 {-std::numeric_limits<float>::infinity(), 0.0f}};
    for (const auto& c : cases) {
        m_slider->set_value(c.in);
        EXPECT_FLOAT_EQ(m_slider->value(), c.out) << c.in;
    }
    EXPECT_TRUE(m_values.empty());
}

// A slider no wider than its two margins divides by zero or a negative span;
// the value still lands in [0, 1].
TEST_F(SliderDrag, ANarrowSliderKeepsItsValueInRange)
{
    // Width 32 leaves a span of 32 - 2 * 16 = 0, and width 20 a span of -12. The x values fall on
    // both sides of the margins.
    for (const float width : {32.0f, 20.0f}) {
        m_slider->set_size(width, 30);
        for (const int32_t x : {0, 10, 16, 19}) {
            send(uim_left_button_down, x);
            send(uim_left_button_up, x);
            EXPECT_GE(m_slider->value(), 0.0f) << width << " " << x;
            EXPECT_LE(m_slider->value(), 1.0f) << width << " " << x;
        }
    }
}
