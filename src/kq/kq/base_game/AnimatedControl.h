#pragma once

#include <memory>
#include <string>

#include "kq/user_interface/BaseButtonControl.h"

namespace kq::base_game {

class AnimationInstance;

// A button control that advances an animation instance of its own every
// frame; the base of screens, the screens manager and the game's controls.
class AnimatedControl : public user_interface::BaseButtonControl
{
    KQ_TYPE_ID_DECLARE()

public:
    AnimatedControl(const std::string& name, user_interface::UserInterfaceContext* context);
    ~AnimatedControl() override;

    // The button part as a copy makes it, and a copy of the instance without
    // its bindings.
    ControlPtr clone() const override;
    void update(float dt) override;

    // Empty after construction.
    std::shared_ptr<AnimationInstance> m_animation;

protected:
    AnimatedControl(const AnimatedControl& other);
};

} // namespace kq::base_game
