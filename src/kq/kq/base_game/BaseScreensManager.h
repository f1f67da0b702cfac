#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/ScreenEntry.h"

namespace kq::base_game {

class BaseScreenControl;

// The stack of screens, which are also its children. A change does its
// bookkeeping (stack, children, input, notifications) at once and leaves
// the animation to the start_*_transition operations; a subclass calls the
// matching *_finished when its transition is over. In the base a change with
// a transition waits for somebody to call the completion.
//
// A change started while another is still under way first completes the
// pending one, so the two never act on each other's screens. Every change
// resets the frame limiter: the next frame's time step is 0. Main thread only.
//
// Screens that stay on top (BaseScreenControl::m_stays_on_top) keep their
// place over any later push or replace: such a change is made at once,
// without transition, beneath them, and its new screen waits there
// attached and switched off until they are popped. A pop still takes the top.
class BaseScreensManager : public AnimatedControl
{
public:
    // Pushes the first screen without transition.
    BaseScreensManager(const std::string& name, user_interface::UserInterfaceContext* context,
                       const std::shared_ptr<BaseScreenControl>& first_screen);
    ~BaseScreensManager() override;

    BaseScreensManager(const BaseScreensManager&) = delete;

    // Called once by the owner after construction.
    virtual void init_transitions() {}

    void push_screen(const std::shared_ptr<BaseScreenControl>& screen, ScreenAnimationType type,
                     bool bring_old_to_front);
    // Plays the type the top screen was pushed with. Needs two screens on the
    // stack: the engine exception otherwise.
    void pop_screen();
    void replace_screen(const std::shared_ptr<BaseScreenControl>& screen, ScreenAnimationType type,
                        bool bring_old_to_front);

    // Completions of the change under way; nothing unless a change of that kind is.
    void push_finished();
    void pop_finished();
    void replace_finished();

    bool is_changing() const { return m_change != change_none; }
    const std::vector<ScreenEntry>& screens() const { return m_screens; }

protected:
    virtual void start_push_transition(ScreenAnimationType /*type*/) {}
    virtual void start_pop_transition(ScreenAnimationType /*type*/) {}
    virtual void start_replace_transition(ScreenAnimationType /*type*/) {}
    virtual void on_push_finished() {}
    virtual void on_pop_finished() {}
    virtual void on_replace_finished() {}

    // The screen going out or being covered by the change under way.
    std::shared_ptr<BaseScreenControl> m_outgoing;
    // The screen coming in; it stays set after a push without transition.
    std::shared_ptr<BaseScreenControl> m_incoming;
    // Index 0 is the top.
    std::vector<ScreenEntry> m_screens;

private:
    enum Change
    {
        change_none,
        change_push,
        change_pop,
        change_replace,
    };

    void finish_pending_change();
    // How many screens on top stay there over the incoming one; 0 when none
    // do or nothing lies beneath them.
    size_t covering_screens(const BaseScreenControl& incoming) const;
    // The stack's entry is in place: the screen joins beneath the covering screens.
    void come_in_beneath(const std::shared_ptr<BaseScreenControl>& screen, size_t covers);
    // Takes the outgoing screen out of the children when the change removed it.
    void finish_change(bool remove_outgoing);
    void attach_and_begin_showing(const std::shared_ptr<BaseScreenControl>& screen);

    Change m_change = change_none;
};

} // namespace kq::base_game
