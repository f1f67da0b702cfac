/*
 * Forwards each theme operation to its one sound and does nothing when there is none. The sound's
 * volume is the product of the inherited m_level and m_volume.
 */
#include "kq/base_game/SimpleMusicTheme.h"

#include <utility>

#include "kq/sound_system/BaseSound2D.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(SimpleMusicTheme)

SimpleMusicTheme::SimpleMusicTheme(std::shared_ptr<sound_system::BaseSound2D> sound, bool looped)
    : m_sound(std::move(sound))
    , m_is_looped(looped)
{
}

void SimpleMusicTheme::apply_volume()
{
    if (m_sound) {
        // For example, level 0.5 and volume 0.8 set 0.4.
        m_sound->set_volume(m_level * m_volume);
    }
}

void SimpleMusicTheme::update(float /*dt*/)
{
    if (m_sound) {
        m_sound->update();
    }
}

void SimpleMusicTheme::play()
{
    if (m_sound) {
        m_sound->play(m_is_looped);
    }
}

void SimpleMusicTheme::stop()
{
    if (m_sound) {
        m_sound->stop();
    }
}

void SimpleMusicTheme::on_fade_in()
{
    // The volume is applied after play, to the sound now playing.
    play();
    apply_volume();
}

float SimpleMusicTheme::duration()
{
    return m_sound ? m_sound->duration() : 1.0f;
}

BaseMusicTheme::Sounds SimpleMusicTheme::sounds() const
{
    // Without a sound the list is empty.
    return m_sound ? Sounds{m_sound} : Sounds{};
}

} // namespace kq::base_game
