/*
 * Checks WindowEventTranslator, which turns SDL events into an action for the window and, for
 * focus changes, a user-interface message type. Each case feeds a sequence of events to a fresh
 * translator bound to one window ID and compares every result with its expected action and message
 * type. The cases show that the translator tracks the active state and reports only its changes,
 * ignores other windows, and passes every other event as no action.
 */
#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "kq/user_interface_pc/WindowEventTranslator.h"

using kq::user_interface_pc::WindowEventTranslator;
using Action = WindowEventTranslator::Action;

namespace {

// Two arbitrary distinct IDs: events of other_window must be ignored.
constexpr uint32_t our_window = 7;
constexpr uint32_t other_window = 8;

// A zeroed window event of the given kind for the given window.
SDL_Event window_event(uint32_t window, uint8_t what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = what;
    return event;
}

SDL_Event of_type(uint32_t type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

// An action with the user-interface message type it carries, 0 when there is none.
struct Expected
{
    Action action;
    int32_t message_type;
};

const Expected nothing{Action::none, 0};
// The message types the translator is expected to give for activation and deactivation.
const Expected activated{Action::user_interface_message, 19};
const Expected deactivated{Action::user_interface_message, 20};
const Expected close_request{Action::close_request, 0};
const Expected system_quit{Action::system_quit_request, 0};

struct TranslationCase
{
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Expected> expected;
};

} // namespace

TEST(WindowEventTranslatorTest, TranslatesEventSequences)
{
    // Minimising and restoring report nothing themselves; only the focus changes do.
    const TranslationCase cases[] = {
        {"the focus at creation is no activation",
         {window_event(our_window, SDL_WINDOWEVENT_SHOWN), window_event(our_window, SDL_WINDOWEVENT_FOCUS_GAINED)},
         {nothing, nothing}},
        {"deactivation, then activation",
         {window_event(our_window, SDL_WINDOWEVENT_FOCUS_LOST), window_event(our_window, SDL_WINDOWEVENT_FOCUS_GAINED)},
         {deactivated, activated}},
        {"each change reported once",
         {window_event(our_window, SDL_WINDOWEVENT_FOCUS_LOST), window_event(our_window, SDL_WINDOWEVENT_FOCUS_LOST),
          window_event(our_window, SDL_WINDOWEVENT_FOCUS_GAINED),
          window_event(our_window, SDL_WINDOWEVENT_FOCUS_GAINED)},
         {deactivated, nothing, activated, nothing}},
        {"deactivation while minimised",
         {window_event(our_window, SDL_WINDOWEVENT_MINIMIZED), window_event(our_window, SDL_WINDOWEVENT_FOCUS_LOST),
          window_event(our_window, SDL_WINDOWEVENT_RESTORED), window_event(our_window, SDL_WINDOWEVENT_FOCUS_GAINED)},
         {nothing, deactivated, nothing, activated}},
        {"the close button", {window_event(our_window, SDL_WINDOWEVENT_CLOSE)}, {close_request}},
        {"a quit request of the system (SIGINT, SIGTERM)", {of_type(SDL_QUIT)}, {system_quit}},
        {"another window's events are not ours",
         {window_event(other_window, SDL_WINDOWEVENT_CLOSE), window_event(other_window, SDL_WINDOWEVENT_FOCUS_LOST),
          window_event(our_window, SDL_WINDOWEVENT_FOCUS_LOST)},
         {nothing, nothing, deactivated}},
        {"input and other events pass", {of_type(SDL_MOUSEMOTION), of_type(SDL_KEYDOWN), of_type(SDL_TEXTINPUT)},
         {nothing, nothing, nothing}},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the table: a case with unequal lists would otherwise read past its expectations.
        ASSERT_EQ(c.events.size(), c.expected.size());
        // A fresh translator per case keeps one case's focus state out of the next; it starts as
        // active, so the first focus gain reports nothing.
        WindowEventTranslator translator(our_window);
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const WindowEventTranslator::Result result = translator.translate(c.events[i]);
            EXPECT_EQ(result.action, c.expected[i].action) << "event " << i;
            EXPECT_EQ(result.message_type, c.expected[i].message_type) << "event " << i;
        }
    }
}
