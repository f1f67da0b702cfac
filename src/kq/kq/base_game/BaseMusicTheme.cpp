/*
 * Steps a theme's fade each frame and gives empty defaults for the streaming and fade hooks.
 */
#include "kq/base_game/BaseMusicTheme.h"

#include <algorithm>

namespace kq::base_game {

BaseMusicTheme::~BaseMusicTheme() = default;

void BaseMusicTheme::update(float /*dt*/)
{
}

void BaseMusicTheme::on_fade_in()
{
}

void BaseMusicTheme::on_fade_out()
{
}

void BaseMusicTheme::update_fade(float dt)
{
    if (m_is_fading_in) {
        if (m_level < 1.0f) {
            m_level = std::min(m_level + dt, 1.0f);
            apply_volume();
        }
    } else if (m_level > 0.0f) {
        // For example, level 0.1 with dt 0.25 gives -0.15, so the theme stops and rewinds, then
        // sits at 0.
        m_level -= dt;
        if (m_level < 0.0f) {
            stop();
            m_level = 0.0f;
        }
        apply_volume();
    }
    update(dt);
}

} // namespace kq::base_game
