#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kq/mathematics/Vector2.h"

namespace kq::user_interface {
class BaseControl;
}

namespace kq::base_game {

class Animation;
class HierarchyAnimationTrack;

// One playing of a layered animation: its time, direction, speed, start
// delay and stop time, and the controls bound to its tracks by name. Every
// update while it plays poses the bound controls, plays the sounds the time
// passes and, at its limit, stops and calls m_on_finished. Screens, dialogs
// and levels set the playing fields directly. Main thread only.
class AnimationInstance
{
public:
    using ControlRef = std::weak_ptr<user_interface::BaseControl>;
    using TrackPtr = std::shared_ptr<HierarchyAnimationTrack>;
    // One track per control, the controls ordered by their owner.
    using Bindings = std::map<ControlRef, TrackPtr, std::owner_less<ControlRef>>;

    // An instance of no animation plays as one without tracks or markers.
    explicit AnimationInstance(std::shared_ptr<Animation> animation);
    // The playing state and the animation, without bindings or completion
    // function (a cloned control binds its own).
    AnimationInstance(const AnimationInstance& other);
    AnimationInstance& operator=(const AnimationInstance&) = delete;
    ~AnimationInstance();

    // Binds the control to the track of that name (Animation::find_track),
    // replacing its earlier track; nothing when there is no such track.
    void bind(const std::string& track_name, const std::shared_ptr<user_interface::BaseControl>& control);
    // Removes the bindings of every track whose own name (not the full name) it is.
    void unbind(const std::string& track_name);
    void clear_bindings();

    // From time 0.
    void play();
    // From where it stands, in its direction, to the marker (to the end, or 0
    // backwards, when the animation has no such marker).
    void play_to_marker(const std::string& marker);
    // From time 0 after a start delay drawn between min and max seconds.
    void play_with_random_delay(float min, float max);
    // From the marker to the end after a start delay drawn between min and max.
    void play_from_marker_with_random_delay(const std::string& marker, float min, float max);

    void update(float dt);
    // Poses every bound control at the playing time (m_time when negative);
    // nothing else changes and no sound plays.
    void apply(float time);

    std::shared_ptr<Animation> m_animation;
    Bindings m_bindings;
    // Called once per stop; it may start the instance again.
    std::function<void()> m_on_finished;
    // HierarchyAnimationTrack::Channel bits.
    int32_t m_channels = 49;
    float m_speed = 1.0f;
    // The playing time to stop at; negative: the end forwards, 0 backwards.
    float m_stop_time = -1.0f;
    // Playing time, delays included.
    float m_time = 0.0f;
    // Seconds to wait, while playing, before the time moves.
    float m_start_delay = 0.0f;
    bool m_is_playing = false;
    bool m_is_reversed = false;
    // Added to the position a track gives a control.
    mathematics::Vector2<float> m_offset;

private:
    float duration() const;
    float marker_time(const std::string& marker) const;
    float to_track_time(float playing_time) const;
    // min + r * (max - min), r one of 0, 0.0001, ... 1 from the thread's C generator.
    static float random_delay(float min, float max);
};

} // namespace kq::base_game
