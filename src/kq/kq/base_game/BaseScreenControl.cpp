/*
 * Runs a screen's per-frame work and keeps its two action lists and its named animations. update
 * first advances the inherited animation. It then counts down the timed actions and runs the due
 * ones outside the lock, and last steps each named animation. activate moves the deferred actions
 * into the running list, and the map holds one animation instance per name.
 */
#include "kq/base_game/BaseScreenControl.h"

#include "kq/base_game/AnimationInstance.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(BaseScreenControl)

BaseScreenControl::BaseScreenControl(const std::string& name, user_interface::UserInterfaceContext* context)
    : AnimatedControl(name, context)
{
    m_clip_children = true;
}

BaseScreenControl::~BaseScreenControl()
{
    // Instances held elsewhere must not reach back into the screen's controls
    // or into the screen through their completion functions.
    for (auto& [name, instance] : m_animations) {
        if (instance) {
            instance->clear_bindings();
            instance->m_on_finished = nullptr;
        }
    }
}

void BaseScreenControl::update(float dt)
{
    AnimatedControl::update(dt);

    std::vector<TimedAction> due;
    {
        std::lock_guard<std::mutex> lock(m_actions_mutex);
        std::vector<TimedAction> waiting;
        for (TimedAction& entry : m_actions) {
            // Each update takes dt off every waiting delay. A delay of 0.5 with dt 0.3 leaves 0.2;
            // the next such update takes it to -0.1, and the action runs.
            entry.delay -= dt;
            (entry.delay <= 0.0f ? due : waiting).push_back(std::move(entry));
        }
        m_actions = std::move(waiting);
    }
    // These run after the lock is dropped, so an action that adds actions puts them in the new
    // running list, where they wait for the next update.
    for (TimedAction& entry : due) {
        entry.action->execute();
        // The action is released at once, so whatever it holds is let go before the animations are
        // stepped.
        entry.action.reset();
    }

    // A completion function may add or replace named animations.
    std::vector<std::shared_ptr<AnimationInstance>> animations;
    animations.reserve(m_animations.size());
    for (const auto& [name, instance] : m_animations) {
        animations.push_back(instance);
    }
    // Stepping the copies keeps an instance that is replaced during this loop alive until its own
    // step returns.
    for (const std::shared_ptr<AnimationInstance>& instance : animations) {
        if (instance) {
            instance->update(dt);
        }
    }
}

void BaseScreenControl::add_action(const std::shared_ptr<BaseGameAction>& action, float delay)
{
    std::lock_guard<std::mutex> lock(m_actions_mutex);
    m_actions.push_back({delay, action});
}

void BaseScreenControl::add_deferred_action(const std::shared_ptr<BaseGameAction>& action, float delay)
{
    std::lock_guard<std::mutex> lock(m_actions_mutex);
    m_deferred_actions.push_back({delay, action});
}

void BaseScreenControl::activate()
{
    m_is_active = true;
    m_enabled = true;
    {
        std::lock_guard<std::mutex> lock(m_actions_mutex);
        for (TimedAction& entry : m_deferred_actions) {
            m_actions.push_back(std::move(entry));
        }
        m_deferred_actions.clear();
    }
    // Called after the lock is released, so the hook may add actions.
    on_show_end();
}

void BaseScreenControl::add_animation(const std::string& name, const std::shared_ptr<AnimationInstance>& instance)
{
    m_animations[name] = instance;
}

std::shared_ptr<AnimationInstance> BaseScreenControl::find_animation(const std::string& name) const
{
    const auto found = m_animations.find(name);
    return found == m_animations.end() ? nullptr : found->second;
}

void BaseScreenControl::unbind_from_animations(const std::shared_ptr<user_interface::BaseControl>& control)
{
    const AnimationInstance::ControlRef bound = control;
    for (const auto& entry : m_animations) {
        if (entry.second) {
            entry.second->m_bindings.erase(bound);
        }
    }
}

void BaseScreenControl::restart_animation_after_random_delay(AnimationInstance* instance, float min, float max)
{
    instance->play_with_random_delay(min, max);
}

void BaseScreenControl::restart_animation_at_marker_after_random_delay(AnimationInstance* instance,
                                                                       const std::string& marker, float min,
                                                                       float max)
{
    instance->play_from_marker_with_random_delay(marker, min, max);
}

} // namespace kq::base_game
