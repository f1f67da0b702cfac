/*
 * Tests DXKeyboardInputDevice reading a FakeKeyStateSource. Each update compares the source's key
 * states with the device's values and posts changed, plus pressed or released, for every key that
 * differs, using 128 for down and 0 for up. The fixture adds the keyboard and consumes the attach
 * event from the first update, and poll updates and returns what the listener heard.
 */
#include <gtest/gtest.h>

#include "DeviceTestSupport.h"
#include "FakeKeyStateSource.h"
#include "kq/input_system_pc/DXKeyboardInputDevice.h"

using namespace kq::input_system_pc;
using namespace kq::input_system_pc::testing;

namespace {

class Keyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_input.system.add_device(m_keyboard);
        m_keyboard->update();
        // Kind 3 on input 0 is the attach report, posted only by this first update.
        EXPECT_EQ(m_input.take(), Log{"heard 4 3 0 0"}) << "the first update finds the keyboard attached";
    }

    Log poll()
    {
        m_keyboard->update();
        return m_input.take();
    }

    ListeningInputSystem m_input;
    std::shared_ptr<FakeKeyStateSource> m_source = std::make_shared<FakeKeyStateSource>();
    std::shared_ptr<DXKeyboardInputDevice> m_keyboard = std::make_shared<DXKeyboardInputDevice>(m_source);
};

} // namespace

TEST_F(Keyboard, ReportsEachChangeBetweenPollsWithItsValue)
{
    m_source->hold({28});
    EXPECT_EQ(poll(), (Log{"heard 4 0 28 128", "heard 4 1 28 128"}));
    EXPECT_EQ(m_keyboard->find_input(28)->value(), 128);
    // The value is unchanged, so nothing new is posted.
    EXPECT_EQ(poll(), Log{}) << "a held key is reported once";

    // Several at once, in ascending key code order.
    m_source->release({28});
    m_source->hold({203, 1});
    // Codes 1, 28 and 203 come out in ascending order, whatever order they were held or released
    // in.
    EXPECT_EQ(poll(), (Log{"heard 4 0 1 128", "heard 4 1 1 128", "heard 4 0 28 0", "heard 4 2 28 0",
                           "heard 4 0 203 128", "heard 4 1 203 128"}));
    EXPECT_TRUE(m_keyboard->is_attached());
}

TEST_F(Keyboard, AKeyPressedAndReleasedBetweenPollsIsNeverSeen)
{
    m_source->hold({14});
    // Only the state at poll time is compared, so a press and release in between leave no trace.
    m_source->release({14});
    EXPECT_EQ(poll(), Log{});
}

TEST_F(Keyboard, WithoutFocusNothingIsReadAndAReleaseComesWhenFocusReturns)
{
    m_source->hold({42});
    poll();
    m_source->m_focus = false;
    m_source->release({42});
    m_source->hold({211});
    EXPECT_EQ(poll(), Log{});
    // Without focus the source is not read, so input 42 still holds 128.
    EXPECT_EQ(m_keyboard->find_input(42)->value(), 128);

    m_source->release({211});
    m_source->m_focus = true;
    // Once focus returns, 42 is up and reported released. 211 went down and up while unfocused, so
    // it is never seen.
    EXPECT_EQ(poll(), (Log{"heard 4 0 42 0", "heard 4 2 42 0"}));
}

TEST(KeyboardWithoutSource, StaysSilent)
{
    ListeningInputSystem input;
    auto keyboard = std::make_shared<DXKeyboardInputDevice>(nullptr);
    input.system.add_device(keyboard);
    input.system.update_devices();
    EXPECT_EQ(input.take(), Log{});
    EXPECT_FALSE(keyboard->is_attached());
    // Even without a source all 256 key inputs exist, but nothing is attached or posted.
    EXPECT_EQ(keyboard->inputs().size(), 256u);
}
