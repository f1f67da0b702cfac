/*
 * Plays one scene sound source, either as a single endless loop or as random sounds separated by
 * random pauses. schedule_next chooses between the two and sets the countdowns, and update runs
 * the countdowns down, starts the next sound and sets its position and volume from the listener.
 * Only one sound is current at a time; stop ends it and makes update do nothing from then on.
 */
#include "ho_game/levels/SoundSource.h"

#include <cmath>
#include <utility>

#include "kq/CRandom.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/RandomIndex.h"
#include "kq/sound_system/BaseSound3D.h"
#include "kq/user_interface/BaseControl.h"

namespace kq::ho_game {

namespace {

// Pauses this short make a single sound a loop.
constexpr float loop_pause = 0.00001f;

} // namespace

SoundSource::SoundSource(const mathematics::Vector3<float>& position, Sounds sounds,
                         const std::shared_ptr<user_interface::BaseControl>& host_layer, float min_distance,
                         float max_distance, float min_pause, float max_pause)
    : m_sounds(std::move(sounds))
    , m_position(position)
    , m_min_distance(min_distance)
    , m_max_distance(max_distance)
    , m_min_pause(min_pause)
    , m_max_pause(max_pause)
{
    if (host_layer) {
        // The host's local x plus half its width puts the source at the host's horizontal centre.
        // The name is kept so the container's stop_host can find the source.
        m_position.x += host_layer->local_transform().e41 + host_layer->m_width / 2.0f;
        m_host_name = host_layer->m_name;
    }
    // Scheduling in the constructor means a looping source starts playing at once.
    schedule_next();
}

SoundSource::~SoundSource()
{
    if (m_current_sound) {
        // A source going away stops whatever it is playing.
        m_current_sound->stop();
    }
}

void SoundSource::start(const std::shared_ptr<sound_system::BaseSound3D>& sound, bool looped)
{
    m_current_sound = sound;
    sound->set_min_distance(m_min_distance);
    sound->set_max_distance(m_max_distance);
    // The volume starts at zero; the next update sets the distance-based level.
    sound->set_volume(0.0f);
    sound->play(looped);
}

void SoundSource::schedule_next()
{
    // The loop case needs exactly one sound and both pause bounds at or below loop_pause. Both
    // timers are set to -1, so update never schedules again and the sound loops until stopped.
    if (m_sounds.size() == 1 && m_min_pause <= loop_pause && m_max_pause <= loop_pause) {
        m_pause_left = -1.0f;
        m_play_left = -1.0f;
        start(m_sounds.front(), true);
        return;
    }
    // crand() % 10001 / 10000 gives a fraction from 0 to 1 in steps of 1/10000. With pauses of 2
    // and 6 and a draw of 5000, the pause is 2 + 0.5 × 4 = 4 seconds.
    m_pause_left = m_min_pause + float(crand() % 10001) / 10000.0f * (m_max_pause - m_min_pause);
    m_play_left = -1.0f;
    // The finished sound is released; none is current during the pause.
    m_current_sound = nullptr;
}

void SoundSource::stop()
{
    if (m_current_sound) {
        m_current_sound->stop();
    }
    m_is_active = false;
}

void SoundSource::update(float dt, float volume, const mathematics::Vector2<float>& pan_offset)
{
    // A source whose files are all missing has nothing to play.
    if (!m_is_active || m_sounds.empty()) {
        return;
    }
    // A negative timer means that phase is not running. A pause that ends starts a random sound
    // and its play countdown in the same frame.
    if (m_pause_left >= 0.0f) {
        m_pause_left -= dt;
        if (m_pause_left <= 0.0f) {
            const int index = base_game::random_index(int(m_sounds.size()));
            start(m_sounds[size_t(index)], false);
            // The play countdown is the chosen sound's full length, and the same frame already
            // takes dt off it below.
            m_play_left = m_current_sound->duration();
            m_pause_left = -1.0f;
        }
    }
    if (m_play_left >= 0.0f) {
        m_play_left -= dt;
        if (m_play_left <= 0.0f) {
            schedule_next();
        }
    }
    if (!m_current_sound) {
        return;
    }
    // The pan's y is not applied: the listener hears left and right only.
    const mathematics::Vector3<float> relative(m_position.x - listener_x + pan_offset.x, m_position.y, m_position.z);
    m_current_sound->set_position(relative);
    const float distance = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    const float min_distance = m_current_sound->min_distance();
    const float max_distance = m_current_sound->max_distance();
    float attenuation = 0.0f;
    // Volume falls linearly between the two distances. With min 100, max 500 and distance 300 it
    // is 1 − 200/400 = 0.5; at 500 or more it is 0, and at 100 or less it is 1.
    if (max_distance <= distance) {
        attenuation = 0.0f;
    } else if (min_distance >= distance) {
        attenuation = 1.0f;
    } else {
        attenuation = 1.0f - (distance - min_distance) / (max_distance - min_distance);
    }
    // The final level multiplies distance, the container's fade volume and the game's effects
    // volume.
    m_current_sound->set_volume(attenuation * volume * base_game::effects_volume());
}

} // namespace kq::ho_game
