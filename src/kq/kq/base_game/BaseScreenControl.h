#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/TimedAction.h"

namespace kq::base_game {

class AnimationInstance;
class BaseScreensManager;

// A screen on the screens manager's stack: told when it is attached, shown,
// hidden and detached; runs timed actions and named animations every frame,
// active or not; keeps deferred actions until it is next activated.
//
// The action lists may be filled from loading threads, so they have a lock
// of their own, held only to append, to count down and take out, and to move
// the deferred entries: no action runs under it, so an action may add
// actions to any screen. Everything else is main thread only.
class BaseScreenControl : public AnimatedControl
{
    KQ_TYPE_ID_DECLARE()

public:
    BaseScreenControl(const std::string& name, user_interface::UserInterfaceContext* context);
    ~BaseScreenControl() override;

    BaseScreenControl(const BaseScreenControl&) = delete;

    void update(float dt) override;

    virtual void on_attach(BaseScreensManager* /*manager*/) {}
    virtual void on_detach() {}
    virtual void on_show_begin() {}
    virtual void on_show_end() {}
    virtual void on_hide_begin() {}
    virtual void on_hide_end() {}

    // Runs once the delay has run out, counted by the updates from the next one on.
    void add_action(const std::shared_ptr<BaseGameAction>& action, float delay);
    // Joins the running list with its delay at the next activate, even when
    // the screen is active now.
    void add_deferred_action(const std::shared_ptr<BaseGameAction>& action, float delay);
    // Input on and active again, the deferred actions running, then on_show_end.
    void activate();

    // Replaces an instance stored under the same name.
    void add_animation(const std::string& name, const std::shared_ptr<AnimationInstance>& instance);
    // Empty when no instance has the name.
    std::shared_ptr<AnimationInstance> find_animation(const std::string& name) const;
    // Takes the control out of every named animation, so none of them poses,
    // moves or shows it again.
    void unbind_from_animations(const std::shared_ptr<user_interface::BaseControl>& control);

    // Completion functions for looping decoration. They take the instance by
    // plain pointer so that an instance holding them does not own itself.
    // From time 0 after a delay drawn between min and max seconds.
    void restart_animation_after_random_delay(AnimationInstance* instance, float min, float max);
    // From the marker to the end after a delay drawn between min and max seconds.
    void restart_animation_at_marker_after_random_delay(AnimationInstance* instance, const std::string& marker,
                                                        float min, float max);

    // The saved part of a screen: nothing of its own; saved screens add their fields after it.
    template <class Archive>
    void serialize(Archive& /*archive*/, unsigned int /*version*/)
    {
    }

    // Set while the screen is on a manager's stack; not owned.
    BaseScreensManager* m_manager = nullptr;
    // Finished coming in and not going out or covered.
    bool m_is_active = true;
    // Once on top, it stays there until it is popped: the screens manager
    // makes every later change beneath it (a notice that must be answered).
    // Pushed with a transition, so that what it covers is hidden first.
    bool m_stays_on_top = false;

private:
    mutable std::mutex m_actions_mutex;
    std::vector<TimedAction> m_actions;
    std::vector<TimedAction> m_deferred_actions;
    std::map<std::string, std::shared_ptr<AnimationInstance>> m_animations;
};

} // namespace kq::base_game
