#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kq::sound_system {
class BaseSound2D;
}

namespace kq::base_game {

// The process-wide effect-sound volume (0 to 1, 1 at first use); every effect
// sound plays at it. Main thread only.
float& effects_volume();

// A volume as the sliders show it: clamped to [0, 1], and 1 for a value
// that is not a number (volumes come from a file the player can edit).
float volume_in_range(float volume);

// Plays the effect sound of that name once: the one cached sound object is
// stopped, rewound and played again, so two quick calls restart it rather
// than play two voices. Empty when the data has no such sound.
std::shared_ptr<sound_system::BaseSound2D> play_sound(float volume, const std::string& name);

// Tests: told of every play_sound call, with whether the sound was found,
// before it plays. Main thread only; an empty observer ends the reports.
using PlaySoundObserver = std::function<void(const std::string& name, float volume, bool found)>;
void set_play_sound_observer(PlaySoundObserver observer);

// The effect sound ("rt_sound_2d") or music ("rt_streamed_sound_2d") of that
// name on device 0, or empty when its file is missing: a missing sound is a
// silent effect or theme. Every other failure passes through.
std::shared_ptr<sound_system::BaseSound2D> find_sound_2d(const std::string& name);
std::shared_ptr<sound_system::BaseSound2D> find_streamed_sound_2d(const std::string& name);

} // namespace kq::base_game
