/*
 * Drives two 2D sounds as one music theme. Play, stop, update and volume each go to every sound
 * that sounds() lists, and that list is empty without the first sound, so then each call does
 * nothing.
 */
#include "kq/base_game/PairMusicTheme.h"

#include <algorithm>
#include <utility>

#include "kq/sound_system/BaseSound2D.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(PairMusicTheme)

PairMusicTheme::PairMusicTheme(std::shared_ptr<sound_system::BaseSound2D> first,
                               std::shared_ptr<sound_system::BaseSound2D> second)
    : m_first(std::move(first))
    , m_second(std::move(second))
{
}

void PairMusicTheme::apply_volume()
{
    for (const auto& sound : sounds()) {
        // Each sound gets the same product of theme level and volume; for example, a level of 0.5
        // and a volume of 0.8 give each sound 0.4.
        sound->set_volume(m_level * m_volume);
    }
}

void PairMusicTheme::update(float /*dt*/)
{
    for (const auto& sound : sounds()) {
        sound->update();
    }
}

void PairMusicTheme::play()
{
    for (const auto& sound : sounds()) {
        sound->play(m_is_looped);
    }
}

void PairMusicTheme::stop()
{
    for (const auto& sound : sounds()) {
        sound->stop();
    }
}

void PairMusicTheme::on_fade_in()
{
    // Starts the listed sounds first, then gives them the theme's current level.
    play();
    apply_volume();
}

float PairMusicTheme::duration()
{
    if (!m_first) {
        // Without the first sound the theme lasts 1 s, even when a second sound is set.
        return 1.0f;
    }
    float longest = 0.0f;
    for (const auto& sound : sounds()) {
        longest = std::max(longest, sound->duration());
    }
    return longest;
}

BaseMusicTheme::Sounds PairMusicTheme::sounds() const
{
    if (!m_first) {
        return {};
    }
    // A second sound whose file is missing is left out rather than used.
    return m_second ? Sounds{m_first, m_second} : Sounds{m_first};
}

} // namespace kq::base_game
