/*
 * Tests WinKeyboardInputDevice, which has no inputs and posts each pushed UTF-16 unit once, as a
 * symbol event, on the next update. A second test runs a frame that combines it with the key and
 * mouse devices.
 */
#include <gtest/gtest.h>

#include "DeviceTestSupport.h"
#include "FakeKeyStateSource.h"
#include "kq/input_system_pc/DXKeyboardInputDevice.h"
#include "kq/input_system_pc/WinKeyboardInputDevice.h"
#include "kq/input_system_pc/WinMouseInputDevice.h"

using namespace kq::input_system_pc;
using namespace kq::input_system_pc::testing;

TEST(CharacterKeyboard, PostsCharactersOnceInTheOrderTyped)
{
    ListeningInputSystem input;
    auto characters = std::make_shared<WinKeyboardInputDevice>();
    input.system.add_device(characters);
    EXPECT_TRUE(characters->is_enabled());
    EXPECT_TRUE(characters->inputs().empty());
    // A repeated unit is posted again: characters are queued, not compared with a last value.
    for (uint16_t unit : {0x41, 0x20AC, 0x41}) {
        characters->push(unit);
    }
    input.system.update_devices();
    EXPECT_EQ(input.take(), (Log{"heard symbol 65", "heard symbol 8364", "heard symbol 65"}));
    input.system.update_devices();
    // The queue was drained, so a second update posts nothing.
    EXPECT_EQ(input.take(), Log{});
}

// The window adds the devices in this order, so a frame reports keys, then
// the mouse, then characters, however the input arrived.
TEST(InputFrame, KeysThenMouseThenCharacters)
{
    ListeningInputSystem input;
    auto source = std::make_shared<FakeKeyStateSource>();
    auto keyboard = std::make_shared<DXKeyboardInputDevice>(source);
    auto mouse = std::make_shared<WinMouseInputDevice>();
    auto characters = std::make_shared<WinKeyboardInputDevice>();
    input.system.add_device(keyboard);
    input.system.add_device(mouse);
    input.system.add_device(characters);
    // The keyboard's attach report from this first update is taken and dropped.
    input.system.update_devices();
    input.take();

    // The input arrives in the opposite order to the log, so the log order comes from the order in
    // which the devices are updated.
    characters->push('a');
    mouse->push(1, 1);
    source->hold({30});
    input.system.update_devices();
    EXPECT_EQ(input.take(), (Log{"heard 4 0 30 128", "heard 4 1 30 128", "heard 7 0 1 1", "heard 7 1 1 1",
                                 "heard symbol 97"}));
}
