#pragma once

#include <cstdint>
#include <memory>

#include "kq/mathematics/Vector3.h"
#include "kq/sound_system_dx8_pc/MixerVoice.h"

namespace kq::sound_system_dx8_pc {

class Mixer;

// One sound buffer of the mixer, a voice: its PCM bytes with a free-running
// play cursor (bytes from the start), its volume and pan or, for a 3D
// buffer, its emitter. Operations answer false where the platform's buffer
// would fail. Releasing the last handle removes the voice from the mixer,
// which stops it.
class MixerBuffer : public std::enable_shared_from_this<MixerBuffer>
{
public:
    MixerBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<MixerVoice> voice);
    ~MixerBuffer();

    MixerBuffer(const MixerBuffer&) = delete;
    MixerBuffer& operator=(const MixerBuffer&) = delete;

    // A new buffer over the same bytes, stopped at the start.
    std::shared_ptr<MixerBuffer> duplicate();

    // flags: sbp_looping or 0. Playing again continues from the cursor.
    bool play(uint32_t flags);
    // Keeps the cursor.
    bool stop();
    bool set_current_position(uint32_t position);
    // The write cursor is the play cursor: the mixer reads the bytes at the
    // moment it mixes them.
    bool get_current_position(uint32_t* play, uint32_t* write);
    // Pointers into the ring: offset to its end, then from its start when the
    // region wraps and a second region is asked for (otherwise the first is cut
    // at the end).
    bool lock(uint32_t offset, uint32_t bytes, uint8_t** first, uint32_t* first_bytes, uint8_t** second,
              uint32_t* second_bytes);
    bool unlock(uint8_t* first, uint32_t first_bytes, uint8_t* second, uint32_t second_bytes);
    bool set_volume(int32_t volume);
    bool get_volume(int32_t* volume);
    bool set_pan(int32_t pan);
    bool get_pan(int32_t* pan);

    bool is_playing();
    uint32_t bytes() const;
    uint32_t flags() const;

    // 3D: only buffers made with sbc_ctrl_3d.
    bool supports_3d() const;
    bool set_3d_mode(uint32_t mode);
    bool set_3d_position(float x, float y, float z);
    bool set_3d_velocity(float x, float y, float z);
    bool set_min_distance(float distance);
    bool set_max_distance(float distance);
    bool set_cone_angles(uint32_t inside, uint32_t outside);
    bool set_cone_orientation(float x, float y, float z);
    bool set_cone_outside_volume(int32_t volume);
    mathematics::Vector3<float> position_3d();
    float min_distance();
    float max_distance();

private:
    std::shared_ptr<Mixer> m_mixer;
    std::shared_ptr<MixerVoice> m_voice;
};

} // namespace kq::sound_system_dx8_pc
