#pragma once

#include <functional>

#include "kq/mathematics/Vector2.h"

namespace kq::user_interface {
class BaseControl;
}

namespace kq::base_game {

// Glides a control to a target with an ease-in, ease-out curve; held and
// advanced by its owner. The control ends on the target.
class MoveControlModifier
{
public:
    MoveControlModifier(user_interface::BaseControl* control, const mathematics::Vector2<float>& target,
                        std::function<void()> on_finished, float duration);

    void update(float dt);

    bool m_is_active = true;
    float m_duration;
    float m_elapsed = 0.0f;
    mathematics::Vector2<float> m_start;
    mathematics::Vector2<float> m_target;
    // Not owned.
    user_interface::BaseControl* m_control;
    std::function<void()> m_on_finished;
};

} // namespace kq::base_game
