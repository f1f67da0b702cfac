#pragma once

#include <cstdint>
#include <memory>

namespace kq::sound_system_dx8_pc {

class Mixer;

// Where a mixer's frames go and what moves its cursors: the audio device,
// the clock, or a test.
class BaseAudioOutput
{
public:
    virtual ~BaseAudioOutput() = default;

    // Output frames per second.
    virtual uint32_t frequency() const = 0;
    // Starts pulling the mixer; false when this output cannot run.
    virtual bool start(const std::shared_ptr<Mixer>& mixer) = 0;
    // Once it returns, the output never touches the mixer again.
    virtual void stop() = 0;
};

} // namespace kq::sound_system_dx8_pc
