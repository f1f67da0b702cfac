/*
 * Tests for the Windows UI input listener, driven through a real input system with a fake
 * key-state keyboard, a mouse device and a character keyboard. Each test queues key, axis, button
 * or character input, runs one frame, and checks the messages logged by a single focused control.
 * It also checks the modifier flags and cursor fields left on the context, and the message the
 * listener's repeater holds. Subscriptions made in SetUp decide which inputs reach the listener at
 * all. One test calls the listener directly, so its character table is exercised without those
 * subscriptions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "kq/input_system/InputContext.h"
#include "kq/input_system/InputSystem.h"
#include "kq/input_system_pc/DXKeyboardInputDevice.h"
#include "kq/input_system_pc/WinKeyboardInputDevice.h"
#include "kq/input_system_pc/WinMouseInputDevice.h"
#include "kq/kq/input_system_pc/FakeKeyStateSource.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/user_interface/MessageRepeaterController.h"
#include "kq/user_interface_pc/WindowsUserInterfaceInputEventListener.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;
using kq::input_system::InputEvent;
using kq::input_system::InputKey;
using kq::input_system_pc::DXKeyboardInputDevice;
using kq::input_system_pc::WinKeyboardInputDevice;
using kq::input_system_pc::WinMouseInputDevice;
using kq::input_system_pc::testing::FakeKeyStateSource;
using kq::user_interface_pc::WindowsUserInterfaceInputEventListener;

namespace {

// A 640 x 480 window with one focused control over all of it, fed through
// the three devices in the window's order, with the window's subscriptions.
class InputListener : public ::testing::Test
{
protected:
    // The devices are added in the window's order: scan keyboard, mouse, then characters. This
    // sets the order in which one update delivers their events.
    void SetUp() override
    {
        m_context.root()->set_size(640, 480);
        m_pad = make_control("pad", &m_context, &m_log, 640, 480);
        m_context.root()->add_child(m_pad);
        m_context.set_focus(m_pad.get());
        m_input.add_device(m_keyboard);
        m_input.add_device(m_mouse);
        m_input.add_device(m_characters);
        const auto input_context = m_input.create_context(0);
        WindowsUserInterfaceInputEventListener::subscribe_mouse_inputs(m_listener, *input_context);
        // A first frame consumes whatever the devices report on their first update, so each test
        // starts from a quiet frame.
        frame();
    }

    // One frame of input; the messages that reached the pad (hovering aside).
    Log frame()
    {
        // Clearing first makes the returned log hold only this frame's messages.
        m_log.clear();
        m_input.update_devices();
        Log messages;
        std::copy_if(m_log.begin(), m_log.end(), std::back_inserter(messages), [](const std::string& entry) {
            // rfind with position 0 is a starts-with test; other entries, such as hover messages,
            // are dropped.
            return entry.rfind("pad.cursor", 0) == 0 || entry.rfind("pad.command", 0) == 0
                   || entry.rfind("pad.symbol", 0) == 0;
        });
        return messages;
    }

    // Returns -1 when the repeater holds no message; otherwise it returns the type of the held
    // message.
    int32_t repeating() const
    {
        const UserInterfaceMessage* current = m_listener->repeater()->current();
        return current ? current->type : -1;
    }

    Log m_log;
    FakeCursorSystem m_cursors;
    // Initialised from m_cursors, so it must be declared after it.
    UserInterfaceContext m_context{nullptr, m_cursors};
    std::shared_ptr<RecordingControl> m_pad;
    kq::input_system::InputSystem m_input;
    std::shared_ptr<FakeKeyStateSource> m_keys = std::make_shared<FakeKeyStateSource>();
    // Depends on m_keys, which is declared above it and therefore built first.
    std::shared_ptr<DXKeyboardInputDevice> m_keyboard = std::make_shared<DXKeyboardInputDevice>(m_keys);
    std::shared_ptr<WinMouseInputDevice> m_mouse = std::make_shared<WinMouseInputDevice>();
    std::shared_ptr<WinKeyboardInputDevice> m_characters = std::make_shared<WinKeyboardInputDevice>();
    // Declared last, so it is destroyed first, while the context it points to still exists.
    std::shared_ptr<WindowsUserInterfaceInputEventListener> m_listener =
        std::make_shared<WindowsUserInterfaceInputEventListener>(&m_context);
};

} // namespace

TEST_F(InputListener, CommandKeysSendTheirMessageOnceAndTheEditingOnesRepeat)
{
    struct KeyCase
    {
        int key_code;
        int32_t message;
        bool repeats;
    };
    // Keys marked true leave their message in the repeater after sending it once; the others leave
    // it empty.
    const KeyCase cases[] = {
        {1, uim_escape, false}, {14, uim_backspace, true}, {15, uim_tab, false}, {28, uim_return, true},
        {199, uim_home, false}, {200, uim_up, true},       {203, uim_left, true}, {205, uim_right, true},
        {207, uim_end, false},  {208, uim_down, true},     {211, uim_delete, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("key code " + std::to_string(c.key_code));
        m_keys->hold({c.key_code});
        EXPECT_EQ(frame(), Log{"pad.command " + std::to_string(c.message)});
        EXPECT_EQ(repeating(), c.repeats ? c.message : -1);
        // Holding a key past its press frame sends nothing more through input; any further copies
        // come only from the repeater's updates.
        EXPECT_EQ(frame(), Log{}) << "held: only the repeater sends it again";
        m_keys->release({c.key_code});
        EXPECT_EQ(frame(), Log{});
        EXPECT_EQ(repeating(), -1);
    }
}

TEST_F(InputListener, HeldCommandKeysRepeatThroughTheContextsControllers)
{
    m_keys->hold({14});
    frame();
    m_log.clear();
    // Two updates of 0.75 and 0.1 seconds each produce one repeat of key 14's command 9, giving
    // two log entries.
    m_context.update_controllers(0.75f);
    m_context.update_controllers(0.1f);
    EXPECT_EQ(m_log, (Log{"pad.command 9", "pad.command 9"}));
}

TEST_F(InputListener, ShiftAndCtrlSetTheContextsFlagsAndShiftTabIsTold)
{
    m_keys->hold({15});
    // Tab alone sends command 17; with Shift held, the same key sends 18.
    EXPECT_EQ(frame(), Log{"pad.command 17"});
    m_keys->release({15});
    frame();

    m_keys->hold({42});
    EXPECT_EQ(frame(), Log{}) << "a modifier sends nothing itself";
    EXPECT_TRUE(m_context.m_shift);
    m_keys->hold({15});
    EXPECT_EQ(frame(), Log{"pad.command 18"});
    m_keys->release({15});
    m_keys->hold({54});
    frame();
    m_keys->release({42});
    frame();
    // Two shift codes, 42 and 54, feed one flag, which stays set until both are up. The Ctrl pair,
    // 157 and 29, below behaves the same way.
    EXPECT_TRUE(m_context.m_shift) << "the right shift key is still held";
    m_keys->release({54});
    frame();
    EXPECT_FALSE(m_context.m_shift);

    EXPECT_FALSE(m_context.m_control);
    m_keys->hold({157});
    frame();
    EXPECT_TRUE(m_context.m_control);
    m_keys->hold({29});
    m_keys->release({157});
    frame();
    EXPECT_TRUE(m_context.m_control);
    m_keys->release({29});
    frame();
    EXPECT_FALSE(m_context.m_control);
}

TEST_F(InputListener, CharacterKeysAreNotHeardAsKeys)
{
    // With Shift held, only the character keyboard types.
    m_keys->hold({42, 30, 57, 2});
    // Codes 30, 57 and 2 are not among the listener's subscriptions, and Shift sends nothing
    // itself, so the frame is empty.
    EXPECT_EQ(frame(), Log{});
    m_characters->push('A');
    m_characters->push(0x20AC);
    // Characters arrive as symbol messages carrying their code in decimal: 'A' is 65 and 0x20AC is
    // 8364.
    EXPECT_EQ(frame(), (Log{"pad.symbol 65", "pad.symbol 8364"}));
    EXPECT_EQ(repeating(), -1) << "typed characters repeat through the system";
}

TEST_F(InputListener, ReturnHeldThenLeftSwitchesTheRepeater)
{
    m_keys->hold({28});
    frame();
    EXPECT_EQ(repeating(), uim_return);
    // Pressing a second repeating key replaces the repeater's message rather than queuing it.
    m_keys->hold({203});
    EXPECT_EQ(frame(), Log{"pad.command 11"});
    EXPECT_EQ(repeating(), uim_left);
    // Releasing a key that is no longer the repeater's message leaves the repeater alone. Only
    // releasing the current key clears it.
    m_keys->release({28});
    frame();
    EXPECT_EQ(repeating(), uim_left) << "releasing Return stops nothing";
    m_keys->release({203});
    frame();
    EXPECT_EQ(repeating(), -1);
}

TEST_F(InputListener, ADiagonalMoveIsTwoMovesXFirst)
{
    m_mouse->push(8, 100);
    m_mouse->push(9, 50);
    // An x and a y change in one frame yield two move messages, both of type 6. X comes first, so
    // the first one still has the old y of 0.
    EXPECT_EQ(frame(), (Log{"pad.cursor 6 0 (100,0)", "pad.cursor 6 0 (100,50)"}));
    EXPECT_EQ(m_context.m_cursor_x, 100.0f);
    EXPECT_EQ(m_context.m_cursor_y, 50.0f);

    // Buttons at the cursor.
    m_mouse->push(0, 1);
    m_mouse->push(0, 0);
    m_mouse->push(1, 1);
    m_mouse->push(1, 0);
    const Log buttons = frame();
    ASSERT_EQ(buttons.size(), 4u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Two press/release pairs give cursor messages 0 to 3 in push order, each at the position
        // the moves left.
        EXPECT_EQ(buttons[i].rfind("pad.cursor " + std::to_string(i) + " ", 0), 0u) << buttons[i];
        EXPECT_NE(buttons[i].find("(100,50)"), std::string::npos) << buttons[i];
    }
}

TEST_F(InputListener, TheCursorOffsetIsTakenFromTheAxes)
{
    m_listener->set_cursor_offset(10, 20);
    m_mouse->push(8, 110);
    m_mouse->push(9, 70);
    // The axes give the pointer position (110,70). The offset (10,20) is subtracted, giving cursor
    // (100,50), which is what the pad receives.
    EXPECT_EQ(frame(), (Log{"pad.cursor 6 0 (100,0)", "pad.cursor 6 0 (100,50)"}));
    EXPECT_EQ(m_context.m_cursor_x, 100.0f);
    EXPECT_EQ(m_context.m_cursor_y, 50.0f);
    EXPECT_EQ(m_context.m_pointer_x, 110.0f);
    EXPECT_EQ(m_context.m_pointer_y, 70.0f);
}

TEST_F(InputListener, ButtonsBeforeAnyMoveAreAtTheOriginAndTheCursorIsRounded)
{
    m_mouse->push(0, 1);
    // With no axis event yet, the cursor is still at the origin.
    EXPECT_EQ(frame(), Log{"pad.cursor 0 0 (0,0)"});
    m_mouse->push(0, 0);
    frame();

    struct RoundCase
    {
        float cursor;
        int32_t sent;
    };
    // The sent position rounds to nearest with halves going up, so 10.4 gives 10 and 10.5 gives
    // 11. A value of -0.4 sends 0.
    for (const RoundCase& c : {RoundCase{10.4f, 10}, RoundCase{10.5f, 11}, RoundCase{-0.4f, 0}}) {
        m_context.m_cursor_x = c.cursor;
        m_mouse->push(1, 1);
        m_mouse->push(1, 0);
        const Log sent = frame();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_NE(sent[0].find("(" + std::to_string(c.sent) + ",0)"), std::string::npos) << sent[0];
    }
}

TEST_F(InputListener, UnsubscribedKeysWouldTypeFromTheKeyTable)
{
    // Builds a device-4 key event, with kind 1 for press and 2 for release. Calling on_input_event
    // directly bypasses the context's subscriptions.
    auto key = [this](int32_t code, bool pressed) {
        InputEvent event;
        event.key = InputKey{4, pressed ? 1 : 2, code};
        event.input_id = code;
        event.value = pressed ? 128 : 0;
        m_log.clear();
        m_listener->on_input_event(event);
        return m_log;
    };
    EXPECT_EQ(key(16, true), Log{"pad.symbol 113"});
    // A typed key leaves uim_symbol in the repeater until its release.
    EXPECT_EQ(repeating(), uim_symbol);
    key(16, false);
    EXPECT_EQ(repeating(), -1);
    key(42, true);
    // A press of code 42 reaching the listener switches the table to its shifted column, so key 16
    // now sends 81 instead of 113.
    EXPECT_EQ(key(16, true), Log{"pad.symbol 81"});
    EXPECT_EQ(key(12, true), Log{}) << "a key without a character";

    struct TableCase
    {
        int32_t key_code;
        char plain;
        char shifted;
    };
    // Zero marks codes with no character. These include codes outside the table, such as 255, 256
    // and -1.
    const TableCase table[] = {{2, '1', '1'}, {11, '0', '0'}, {25, 'p', 'P'}, {30, 'a', 'A'}, {39, ';', ':'},
                               {44, 'z', 'Z'}, {50, 'm', 'M'}, {51, ',', '<'}, {52, '.', '>'}, {57, ' ', ' '},
                               {1, 0, 0},      {12, 0, 0},      {26, 0, 0},     {40, 0, 0},     {53, 0, 0},
                               {255, 0, 0},    {256, 0, 0},     {-1, 0, 0}};
    for (const TableCase& c : table) {
        EXPECT_EQ(WindowsUserInterfaceInputEventListener::key_character(c.key_code, false), c.plain) << c.key_code;
        EXPECT_EQ(WindowsUserInterfaceInputEventListener::key_character(c.key_code, true), c.shifted) << c.key_code;
    }
}

TEST_F(InputListener, SubscribesExactlyTheInputsItUses)
{
    kq::input_system::InputContext context;
    WindowsUserInterfaceInputEventListener::subscribe_mouse_inputs(m_listener, context);
    std::set<std::tuple<int32_t, int32_t, int32_t>> keys;
    for (const auto& [key, listeners] : context.event_listeners()) {
        EXPECT_EQ(listeners.size(), 1u);
        keys.insert({key.device_type, key.kind, key.input_id});
    }
    // Mouse subscriptions for device 7 are axes 8 and 9 under kind 0, and buttons 0 and 1 under
    // kinds 1 and 2.
    std::set<std::tuple<int32_t, int32_t, int32_t>> expected = {{7, 0, 8}, {7, 0, 9}, {7, 1, 0},
                                                                {7, 1, 1}, {7, 2, 0}, {7, 2, 1}};
    // Each listed key code is subscribed under both the press and the release kind, and under no
    // other kind.
    for (int32_t code : {14, 211, 1, 28, 15, 203, 205, 200, 208, 199, 207, 42, 54, 29, 157}) {
        expected.insert({4, 1, code});
        expected.insert({4, 2, code});
    }
    EXPECT_EQ(keys, expected);
    ASSERT_EQ(context.symbol_listeners().size(), 1u);
    // Characters arrive through a single symbol listener registered under 6.
    EXPECT_EQ(context.symbol_listeners().begin()->first, 6);
}

TEST(InputListenerLifetime, ItsRepeaterGoesWithIt)
{
    FakeCursorSystem cursors;
    UserInterfaceContext context{nullptr, cursors};
    auto listener = std::make_shared<WindowsUserInterfaceInputEventListener>(&context);
    const std::weak_ptr<MessageRepeaterController> repeater = listener->repeater();
    // Constructing the listener registers its repeater as the context's only controller.
    ASSERT_EQ(context.controllers().size(), 1u);
    EXPECT_EQ(context.controllers().back(), repeater.lock());
    listener.reset();
    // The context still owns the repeater after the listener is gone. It drops the repeater during
    // the next controller update.
    EXPECT_FALSE(repeater.expired()) << "the context lets it go at its next update";
    context.update_controllers(0.0f);
    EXPECT_TRUE(repeater.expired());
}
