#include "kq/base_game/MoveControlModifier.h"

#include <cmath>
#include <utility>

#include "kq/user_interface/BaseControl.h"

namespace kq::base_game {

MoveControlModifier::MoveControlModifier(user_interface::BaseControl* control,
                                         const mathematics::Vector2<float>& target,
                                         std::function<void()> on_finished, float duration)
    : m_duration(duration)
    , m_start(control->local_transform().e41, control->local_transform().e42)
    , m_target(target)
    , m_control(control)
    , m_on_finished(std::move(on_finished))
{
}

void MoveControlModifier::update(float dt)
{
    if (!m_is_active) {
        return;
    }
    user_interface::BaseControl* const control = m_control;
    // A move of no duration (the control already on its target) has no curve to follow.
    if (m_duration <= 0.0f) {
        control->set_position(static_cast<float>(static_cast<int32_t>(m_target.x)),
                              static_cast<float>(static_cast<int32_t>(m_target.y)));
        m_is_active = false;
        if (m_on_finished) {
            m_on_finished();
        }
        return;
    }

    m_elapsed += dt;
    const bool finished = m_elapsed > m_duration;
    if (finished) {
        m_elapsed = m_duration;
        m_is_active = false;
    }
    const float k = 0.5f - 0.5f * std::cos(3.14159265f * m_elapsed / m_duration);
    const float x = static_cast<float>(static_cast<int32_t>(m_start.x + (m_target.x - m_start.x) * k));
    const float y = static_cast<float>(static_cast<int32_t>(m_start.y + (m_target.y - m_start.y) * k));
    // The owner may drop the modifier in the completion function; the last step lands after it.
    if (finished && m_on_finished) {
        const std::function<void()> on_finished = m_on_finished;
        on_finished();
    }
    control->set_position(x, y);
}

} // namespace kq::base_game
