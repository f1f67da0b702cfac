/*
 * Turns mouse and keyboard input events into user-interface messages on the context's dispatcher.
 * It keeps the context's Shift and Control flags and drives a repeat controller for held keys. One
 * call to subscribe_mouse_inputs subscribes everything, since it also calls
 * register_ui_key_events. on_input_event then routes mouse events to cursor and button messages,
 * and scan-code keyboard events to modifier tracking, command keys or characters. Symbols are
 * dispatched through on_symbol_event. The repeater is shared with the context's controller list,
 * and this class starts and stops it per held key.
 */
#include "kq/user_interface_pc/WindowsUserInterfaceInputEventListener.h"

#include <string_view>

#include "kq/input_system/InputContext.h"
#include "kq/input_system/InputDeviceType.h"
#include "kq/input_system/InputEventKind.h"
#include "kq/input_system_pc/WinMouseInputDevice.h"
#include "kq/user_interface/MessageDispatcher.h"
#include "kq/user_interface/MessageRepeaterController.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface_pc {

using input_system::InputEvent;
using input_system::InputKey;
using input_system_pc::WinMouseInputDevice;
using user_interface::UserInterfaceMessage;
namespace ui = user_interface;

namespace {

// Key codes of the keyboard device.
enum KeyCode : int32_t
{
    kc_escape = 1,
    kc_backspace = 14,
    kc_tab = 15,
    kc_return = 28,
    kc_left_control = 29,
    kc_left_shift = 42,
    kc_right_shift = 54,
    kc_left_alt = 56,
    kc_right_control = 157,
    kc_right_alt = 184,
    kc_home = 199,
    kc_up = 200,
    kc_left = 203,
    kc_right = 205,
    kc_end = 207,
    kc_down = 208,
    kc_delete = 211,
};

// A command key: its scan code, the message it sends, and whether holding it repeats that message.
struct CommandKey
{
    int32_t key_code;
    int32_t message_type;
    bool repeats;
};

// In the order they are subscribed.
const CommandKey command_keys[] = {
    {kc_backspace, ui::uim_backspace, true}, {kc_delete, ui::uim_delete, true}, {kc_escape, ui::uim_escape, false},
    {kc_return, ui::uim_return, true},       {kc_tab, ui::uim_tab, false},      {kc_left, ui::uim_left, true},
    {kc_right, ui::uim_right, true},         {kc_up, ui::uim_up, true},         {kc_down, ui::uim_down, true},
    {kc_home, ui::uim_home, false},          {kc_end, ui::uim_end, false},
};

// Without them the context's modifier flags would never be set: selecting
// with Shift in an edit box and Shift+Tab depend on them.
const int32_t modifier_keys[] = {kc_left_shift, kc_right_shift, kc_left_control, kc_right_control};

// A linear search; null means the code is not a command key.
const CommandKey* find_command_key(int32_t key_code)
{
    for (const CommandKey& key : command_keys) {
        if (key.key_code == key_code) {
            return &key;
        }
    }
    return nullptr;
}

// Rounds by adding 0.5 and truncating, so 3.5 gives 4 and 3.4 gives 3. Truncation goes toward
// zero, so -0.7 gives 0.
int32_t round_cursor(float value)
{
    return static_cast<int32_t>(value + 0.5f);
}

} // namespace

WindowsUserInterfaceInputEventListener::WindowsUserInterfaceInputEventListener(ui::UserInterfaceContext* context)
    : m_context(context)
    , m_repeater(std::make_shared<ui::MessageRepeaterController>(context))
{
    // With no context the repeater is made but joins no controller list, and on_input_event
    // ignores every event.
    if (m_context) {
        m_context->controllers().push_back(m_repeater);
    }
}

WindowsUserInterfaceInputEventListener::~WindowsUserInterfaceInputEventListener()
{
    // The context's controller list can still hold the repeater after this listener is gone, so
    // the repeater is marked finished rather than removed.
    m_repeater->m_finished = true;
}

void WindowsUserInterfaceInputEventListener::set_cursor_offset(int32_t x, int32_t y)
{
    m_cursor_offset_x = x;
    m_cursor_offset_y = y;
}

void WindowsUserInterfaceInputEventListener::stop_key_repeat()
{
    m_repeater->clear();
}

void WindowsUserInterfaceInputEventListener::subscribe_mouse_inputs(
    const std::shared_ptr<WindowsUserInterfaceInputEventListener>& listener, input_system::InputContext& context)
{
    const int32_t mouse = input_system::idt_win_mouse;
    context.subscribe(InputKey{mouse, input_system::iek_changed, WinMouseInputDevice::x_axis}, listener);
    context.subscribe(InputKey{mouse, input_system::iek_changed, WinMouseInputDevice::y_axis}, listener);
    // Mouse axes are subscribed only for changes, and only the left and right buttons are
    // subscribed for press and release.
    for (const int32_t kind : {input_system::iek_pressed, input_system::iek_released}) {
        context.subscribe(InputKey{mouse, kind, WinMouseInputDevice::left_button}, listener);
        context.subscribe(InputKey{mouse, kind, WinMouseInputDevice::right_button}, listener);
    }
    register_ui_key_events(listener, context);
}

void WindowsUserInterfaceInputEventListener::register_ui_key_events(
    const std::shared_ptr<WindowsUserInterfaceInputEventListener>& listener, input_system::InputContext& context)
{
    const int32_t keyboard = input_system::idt_dx_keyboard;
    // Both press and release are subscribed for every command key, because the release is what
    // stops a repeat.
    for (const CommandKey& key : command_keys) {
        context.subscribe(InputKey{keyboard, input_system::iek_pressed, key.key_code}, listener);
        context.subscribe(InputKey{keyboard, input_system::iek_released, key.key_code}, listener);
    }
    // Modifiers need releases too: otherwise the context's Shift and Control flags would stay set
    // once pressed.
    for (const int32_t key_code : modifier_keys) {
        context.subscribe(InputKey{keyboard, input_system::iek_pressed, key_code}, listener);
        context.subscribe(InputKey{keyboard, input_system::iek_released, key_code}, listener);
    }
    // Symbols come from the character keyboard, a different device type from the scan-code
    // keyboard subscribed above.
    context.subscribe_symbols(input_system::idt_win_keyboard, listener);
}

void WindowsUserInterfaceInputEventListener::on_input_event(const InputEvent& event)
{
    if (!m_context) {
        return;
    }
    // Events of any other device type are ignored here.
    if (event.key.device_type == input_system::idt_win_mouse) {
        on_mouse_event(event);
    } else if (event.key.device_type == input_system::idt_dx_keyboard) {
        on_key_event(event);
    }
}

void WindowsUserInterfaceInputEventListener::on_mouse_event(const InputEvent& event)
{
    // Button messages carry the current cursor, rounded, not a value from the event.
    const int32_t x0 = round_cursor(m_context->m_cursor_x);
    const int32_t y0 = round_cursor(m_context->m_cursor_y);
    const int32_t kind = event.key.kind;
    const int32_t input = event.key.input_id;
    if (kind == input_system::iek_changed) {
        int32_t x = x0;
        int32_t y = y0;
        // The pointer takes the raw value, and the cursor takes the value minus the offset set by
        // set_cursor_offset. With an x offset of 8, a value of 100 gives pointer 100 and cursor
        // 92. Each axis event changes one coordinate, keeps the other at its rounded current
        // value, and sends one cursor-move message.
        if (input == WinMouseInputDevice::x_axis) {
            m_context->m_pointer_x = static_cast<float>(event.value);
            x = event.value - m_cursor_offset_x;
        } else if (input == WinMouseInputDevice::y_axis) {
            m_context->m_pointer_y = static_cast<float>(event.value);
            y = event.value - m_cursor_offset_y;
        } else {
            // A changed event for any other input sends nothing and leaves the cursor unchanged.
            return;
        }
        m_context->m_cursor_x = static_cast<float>(x);
        m_context->m_cursor_y = static_cast<float>(y);
        dispatch(UserInterfaceMessage(ui::uim_cursor_move, x, y));
        return;
    }
    const bool pressed = kind == input_system::iek_pressed;
    // Kinds other than pressed and released are dropped.
    if (!pressed && kind != input_system::iek_released) {
        return;
    }
    if (input == WinMouseInputDevice::left_button) {
        dispatch(UserInterfaceMessage(pressed ? ui::uim_left_button_down : ui::uim_left_button_up, x0, y0));
    } else if (input == WinMouseInputDevice::right_button) {
        dispatch(UserInterfaceMessage(pressed ? ui::uim_right_button_down : ui::uim_right_button_up, x0, y0));
    }
}

void WindowsUserInterfaceInputEventListener::on_key_event(const InputEvent& event)
{
    const bool pressed = event.key.kind == input_system::iek_pressed;
    if (!pressed && event.key.kind != input_system::iek_released) {
        return;
    }
    const int32_t key_code = event.key.input_id;
    // Modifier keys stop here and never become messages themselves.
    if (on_modifier_key(key_code, pressed)) {
        return;
    }
    if (const CommandKey* key = find_command_key(key_code)) {
        int32_t type = key->message_type;
        // Tab with either Shift held becomes Shift+Tab. Tab does not repeat, so its release has no
        // repeat to stop.
        if (type == ui::uim_tab && (m_left_shift || m_right_shift)) {
            type = ui::uim_shift_tab;
        }
        const UserInterfaceMessage message(type);
        // A repeating key sends its message at once on press and hands the same message to the
        // repeater; its release stops the repeater for that message. A non-repeating key sends
        // only on press, and its release does nothing.
        if (pressed) {
            dispatch(message);
            if (key->repeats) {
                m_repeater->start(message);
            }
        } else if (key->repeats) {
            m_repeater->stop(message);
        }
        return;
    }
    // Any other key is looked up as a character with the current Shift state; 0 means the code is
    // in no row of the table.
    const uint16_t character = key_character(key_code, m_left_shift || m_right_shift);
    if (character == 0) {
        return;
    }
    const UserInterfaceMessage message(ui::uim_symbol, character);
    if (pressed) {
        dispatch(message);
        // Character keys always repeat while held.
        m_repeater->start(message);
    } else {
        m_repeater->stop(message);
    }
}

bool WindowsUserInterfaceInputEventListener::on_modifier_key(int32_t key_code, bool pressed)
{
    // Returns true for the six modifier codes. Shift and Control set the context flag to the OR of
    // both sides, so releasing one Shift while the other is held keeps m_shift true. Alt is only
    // recorded here and never reaches the context.
    switch (key_code) {
    case kc_left_shift:
        m_left_shift = pressed;
        m_context->m_shift = m_left_shift || m_right_shift;
        return true;
    case kc_right_shift:
        m_right_shift = pressed;
        m_context->m_shift = m_left_shift || m_right_shift;
        return true;
    case kc_left_control:
        m_left_control = pressed;
        m_context->m_control = m_left_control || m_right_control;
        return true;
    case kc_right_control:
        m_right_control = pressed;
        m_context->m_control = m_left_control || m_right_control;
        return true;
    case kc_left_alt:
        m_left_alt = pressed;
        return true;
    case kc_right_alt:
        m_right_alt = pressed;
        return true;
    default:
        return false;
    }
}

void WindowsUserInterfaceInputEventListener::on_symbol_event(uint16_t unit)
{
    if (m_context) {
        dispatch(UserInterfaceMessage(ui::uim_symbol, unit));
    }
}

void WindowsUserInterfaceInputEventListener::dispatch(const UserInterfaceMessage& message)
{
    // Callers check m_context before this; this method does not.
    m_context->dispatcher().dispatch(message);
}

// Maps a scan code to a character from rows of consecutive codes. Code 16 gives 'q', or 'Q' when
// shifted, code 2 gives '1' either way, and 57 gives a space. A code outside every row gives 0.
uint16_t WindowsUserInterfaceInputEventListener::key_character(int32_t key_code, bool shifted)
{
    struct KeyRange
    {
        int32_t first;
        const char* plain;
        const char* shifted;
    };
    static const KeyRange ranges[] = {
        {2, "1234567890", "1234567890"}, {16, "qwertyuiop", "QWERTYUIOP"}, {30, "asdfghjkl;", "ASDFGHJKL:"},
        {44, "zxcvbnm,.", "ZXCVBNM<>"},  {57, " ", " "},
    };
    for (const KeyRange& range : ranges) {
        const std::string_view row = shifted ? range.shifted : range.plain;
        // Each row is bounded by its own length. The row starting at 44 has nine characters, so it
        // covers codes 44 to 52.
        if (key_code >= range.first && key_code < range.first + static_cast<int32_t>(row.size())) {
            return static_cast<uint16_t>(row[key_code - range.first]);
        }
    }
    return 0;
}

} // namespace kq::user_interface_pc
