/*
 * Drives one playing of a shared Animation. Controls bind to tracks by name; each update moves
 * m_time by speed times the frame step once any start delay is spent, clamps it at the limit,
 * poses the live bound controls, plays the sounds passed and, at the limit, stops and calls the
 * completion function. Playing times go through the animation's delays to become track times, and
 * a missing animation acts as an empty one.
 */
#include "kq/base_game/AnimationInstance.h"

#include <utility>

#include "kq/CRandom.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/user_interface/BaseControl.h"

namespace kq::base_game {

AnimationInstance::AnimationInstance(std::shared_ptr<Animation> animation)
    : m_animation(std::move(animation))
{
}

AnimationInstance::AnimationInstance(const AnimationInstance& other)
    : m_animation(other.m_animation)
    , m_channels(other.m_channels)
    , m_speed(other.m_speed)
    , m_stop_time(other.m_stop_time)
    , m_time(other.m_time)
    , m_start_delay(other.m_start_delay)
    , m_is_playing(other.m_is_playing)
    , m_is_reversed(other.m_is_reversed)
    , m_offset(other.m_offset)
{
}

AnimationInstance::~AnimationInstance() = default;

void AnimationInstance::bind(const std::string& track_name, const std::shared_ptr<user_interface::BaseControl>& control)
{
    if (!m_animation || !control) {
        return;
    }
    if (TrackPtr track = m_animation->find_track(track_name)) {
        m_bindings[control] = std::move(track);
    }
}

void AnimationInstance::unbind(const std::string& track_name)
{
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        if (it->second->m_name == track_name) {
            it = m_bindings.erase(it);
        } else {
            ++it;
        }
    }
}

void AnimationInstance::clear_bindings()
{
    m_bindings.clear();
}

void AnimationInstance::play()
{
    m_time = 0.0f;
    m_is_playing = true;
}

void AnimationInstance::play_to_marker(const std::string& marker)
{
    // Direction is left as it is: a marker behind the time in that direction makes the next update
    // clamp to it at once and finish.
    m_stop_time = m_animation && m_animation->has_marker(marker) ? m_animation->marker_time(marker) : -1.0f;
    m_is_playing = true;
}

void AnimationInstance::play_with_random_delay(float min, float max)
{
    m_time = 0.0f;
    m_is_playing = true;
    m_start_delay = random_delay(min, max);
}

void AnimationInstance::play_from_marker_with_random_delay(const std::string& marker, float min, float max)
{
    m_start_delay = random_delay(min, max);
    m_time = marker_time(marker);
    m_is_playing = true;
    // Clears any stop time set by play_to_marker, so it runs to the end, or to 0 when reversed.
    m_stop_time = -1.0f;
}

void AnimationInstance::update(float dt)
{
    if (!m_is_playing) {
        return;
    }
    float step = dt;
    // With 0.05 s of delay left and dt 0.1, the delay becomes -0.05 and only the 0.05 left over
    // moves the time; while the delay stays positive the step is 0.
    if (m_start_delay > 0.0f) {
        m_start_delay -= dt;
        step = m_start_delay < 0.0f ? -m_start_delay : 0.0f;
    }
    const float previous = m_time;

    // The limit is compared strictly: a time that stands on it goes on
    // playing until a step takes it past.
    bool finished = false;
    if (!m_is_reversed) {
        m_time += m_speed * step;
        const float limit = m_stop_time < 0.0f ? duration() : m_stop_time;
        if (m_time > limit) {
            m_time = limit;
            finished = true;
        }
    } else {
        m_time -= m_speed * step;
        const float limit = m_stop_time < 0.0f ? 0.0f : m_stop_time;
        if (m_time < limit) {
            m_time = limit;
            finished = true;
        }
    }

    // Poses every frame, even when the time stood still during a start delay, so the controls hold
    // the current pose.
    apply(-1.0f);

    // Sounds play only as the time moves forwards; those at the start play
    // on the first step away from time 0.
    if (m_start_delay <= 0.0f && m_time > previous && m_animation) {
        // Both ends are in track time, so a stretch spent within one delay maps to an empty window
        // and plays nothing.
        const float from = previous > 0.0f ? to_track_time(previous) : -1.0f;
        m_animation->play_sounds(from, to_track_time(m_time));
    }

    if (finished) {
        // Cleared before the call, so a restart made by the function is kept.
        m_is_playing = false;
        if (m_on_finished) {
            // The function may replace itself.
            const std::function<void()> on_finished = m_on_finished;
            on_finished();
        }
    }
}

void AnimationInstance::apply(float time)
{
    // A negative argument means the current time; update poses through apply(-1).
    const float track_time = to_track_time(time < 0.0f ? m_time : time);
    // Controls destroyed while bound are skipped; their bindings stay.
    for (const auto& [control_ref, track] : m_bindings) {
        if (const std::shared_ptr<user_interface::BaseControl> control = control_ref.lock()) {
            track->apply(*control, track_time, m_channels, m_offset.x, m_offset.y);
        }
    }
}

float AnimationInstance::duration() const
{
    return m_animation ? m_animation->duration() : 0.0f;
}

float AnimationInstance::marker_time(const std::string& marker) const
{
    return m_animation ? m_animation->marker_time(marker) : 0.0f;
}

float AnimationInstance::to_track_time(float playing_time) const
{
    return m_animation ? m_animation->to_track_time(playing_time) : playing_time;
}

float AnimationInstance::random_delay(float min, float max)
{
    // crand() % 10001 is 0 to 10000, so r runs from 0 to 1 in steps of 0.0001; min 0.5, max 1.5
    // and r 0.25 give 0.75.
    const float r = static_cast<float>(crand() % 10001) / 10000.0f;
    return min + r * (max - min);
}

} // namespace kq::base_game
