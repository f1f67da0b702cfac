#pragma once

#include <cstdint>
#include <memory>

#include "kq/input_system/InputEventListener.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::input_system {
class InputContext;
}

namespace kq::user_interface {
class MessageRepeaterController;
class UserInterfaceContext;
} // namespace kq::user_interface

namespace kq::user_interface_pc {

// Turns the window's input events into user-interface messages and hands
// them at once to the context's dispatcher: mouse moves and buttons as cursor
// messages (keeping the context's cursor), editing and navigation keys as
// commands, held ones repeated by its own key repeater, typed characters as
// symbols. Shift and Ctrl set the context's modifier flags. Main thread only.
class WindowsUserInterfaceInputEventListener : public input_system::InputEventListener
{
public:
    // The repeater joins the context's controllers; the context outlives the listener.
    explicit WindowsUserInterfaceInputEventListener(user_interface::UserInterfaceContext* context);
    ~WindowsUserInterfaceInputEventListener() override;

    WindowsUserInterfaceInputEventListener(const WindowsUserInterfaceInputEventListener&) = delete;
    WindowsUserInterfaceInputEventListener& operator=(const WindowsUserInterfaceInputEventListener&) = delete;

    void on_input_event(const input_system::InputEvent& event) override;
    void on_symbol_event(uint16_t unit) override;

    // Subtracted from the mouse axes: the window's position.
    void set_cursor_offset(int32_t x, int32_t y);
    int32_t cursor_offset_x() const { return m_cursor_offset_x; }
    int32_t cursor_offset_y() const { return m_cursor_offset_y; }

    // Ends whatever key repeats.
    void stop_key_repeat();
    const std::shared_ptr<user_interface::MessageRepeaterController>& repeater() const { return m_repeater; }

    // The mouse axes' changes and both buttons' presses and releases.
    static void subscribe_mouse_inputs(const std::shared_ptr<WindowsUserInterfaceInputEventListener>& listener,
                                       input_system::InputContext& context);
    // The command keys, Shift and Ctrl (pressed and released), and the
    // characters of the character keyboard.
    static void register_ui_key_events(const std::shared_ptr<WindowsUserInterfaceInputEventListener>& listener,
                                       input_system::InputContext& context);

    // The character a key types, plain or with Shift; 0 for none.
    static uint16_t key_character(int32_t key_code, bool shifted);

private:
    void on_mouse_event(const input_system::InputEvent& event);
    void on_key_event(const input_system::InputEvent& event);
    bool on_modifier_key(int32_t key_code, bool pressed);
    void dispatch(const user_interface::UserInterfaceMessage& message);

    user_interface::UserInterfaceContext* m_context;
    int32_t m_cursor_offset_x = 0;
    int32_t m_cursor_offset_y = 0;
    bool m_left_shift = false;
    bool m_right_shift = false;
    bool m_left_control = false;
    bool m_right_control = false;
    bool m_left_alt = false;
    bool m_right_alt = false;
    std::shared_ptr<user_interface::MessageRepeaterController> m_repeater;
};

} // namespace kq::user_interface_pc
