/*
 * A button control that owns an optional animation instance and advances it each frame; clone()
 * gives the copy an instance of its own, so two controls never step the same playing state.
 */
#include "kq/base_game/AnimatedControl.h"

#include "kq/base_game/AnimationInstance.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(AnimatedControl)

AnimatedControl::AnimatedControl(const std::string& name, user_interface::UserInterfaceContext* context)
    : BaseButtonControl(name, context)
{
}

AnimatedControl::AnimatedControl(const AnimatedControl& other)
    : BaseButtonControl(other)
    , m_animation(other.m_animation ? std::make_shared<AnimationInstance>(*other.m_animation) : nullptr)
{
}

AnimatedControl::~AnimatedControl() = default;

user_interface::BaseControl::ControlPtr AnimatedControl::clone() const
{
    return ControlPtr(new AnimatedControl(*this));
}

void AnimatedControl::update(float dt)
{
    // The instance's completion function may replace or drop it.
    if (const std::shared_ptr<AnimationInstance> animation = m_animation) {
        animation->update(dt);
    }
}

} // namespace kq::base_game
