/*
 * Wraps one MixerVoice as a handle with the platform buffer's operations. Each setter checks its
 * argument and the voice's control flags, then writes the voice under the mixer's lock, so the
 * audio thread's mix never sees a half-changed voice. The play cursor is kept in frames as 32.32
 * fixed point and converted to and from bytes through the format's block alignment. Duplicates
 * share the byte vector but get their own voice, and a voice is mixed until its handle's
 * destructor removes it.
 */
#include "kq/sound_system_dx8_pc/MixerBuffer.h"

#include <cmath>

#include "kq/sound_system_dx8_pc/Mixer.h"
#include "kq/sound_system_dx8_pc/SoundBufferDescription.h"

namespace kq::sound_system_dx8_pc {

MixerBuffer::MixerBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<MixerVoice> voice)
    : m_mixer(std::move(mixer))
    , m_voice(std::move(voice))
{
}

MixerBuffer::~MixerBuffer()
{
    // Removal happens under the mixer's lock, so once it returns the mix no longer reads this
    // voice.
    m_mixer->remove_voice(m_voice.get());
}

std::shared_ptr<MixerBuffer> MixerBuffer::duplicate()
{
    auto voice = std::make_shared<MixerVoice>();
    {
        // The copy is taken under the lock because the mix may be advancing the cursor at that
        // moment. The copied m_data pointer makes both voices share one byte vector.
        const auto guard = m_mixer->lock();
        *voice = *m_voice;
    }
    // These resets need no lock: the new voice is not in the mixer yet, so nothing else can read
    // it.
    voice->m_position = 0;
    voice->m_playing = false;
    voice->m_looping = false;
    // Added before the handle is made, so the handle's destructor always has a voice to remove.
    m_mixer->add_voice(voice);
    return std::make_shared<MixerBuffer>(m_mixer, voice);
}

bool MixerBuffer::play(uint32_t flags)
{
    const auto guard = m_mixer->lock();
    m_voice->m_playing = true;
    // Looping is set anew on every play, so play(0) on a looping voice turns looping off; the
    // cursor is not moved.
    m_voice->m_looping = (flags & sbp_looping) != 0;
    return true;
}

bool MixerBuffer::stop()
{
    const auto guard = m_mixer->lock();
    m_voice->m_playing = false;
    return true;
}

bool MixerBuffer::set_current_position(uint32_t position)
{
    const auto guard = m_mixer->lock();
    // The check is against the byte size, so a position inside the last partial frame is accepted.
    if (position >= m_voice->m_data->size()) {
        return false;
    }
    // Rounds down to a whole frame and puts the frame index in the upper 32 bits. With a block
    // align of 4, byte 10 becomes frame 2 (2 << 32) and reads back as byte 8.
    m_voice->m_position = static_cast<uint64_t>(position / m_voice->m_format.m_block_align) << 32;
    return true;
}

bool MixerBuffer::get_current_position(uint32_t* play, uint32_t* write)
{
    const auto guard = m_mixer->lock();
    // Drops the fraction of the 32.32 cursor, then converts whole frames back to bytes.
    const uint32_t position = static_cast<uint32_t>(m_voice->m_position >> 32) * m_voice->m_format.m_block_align;
    if (play != nullptr) {
        *play = position;
    }
    if (write != nullptr) {
        *write = position;
    }
    return true;
}

bool MixerBuffer::lock(uint32_t offset, uint32_t bytes, uint8_t** first, uint32_t* first_bytes, uint8_t** second,
                       uint32_t* second_bytes)
{
    // The ring never changes size, so the pointers stay valid while the
    // buffer lives; the lock protects nothing but the arguments' check.
    const uint32_t size = static_cast<uint32_t>(m_voice->m_data->size());
    // Offset plus bytes may run past the end; that is the wrap handled below. A region longer than
    // the ring, or one starting at or past its end, is refused.
    if (first == nullptr || first_bytes == nullptr || bytes == 0 || bytes > size || offset >= size) {
        return false;
    }
    uint8_t* data = m_voice->m_data->data();
    // With a size of 1000, offset 900 and 300 bytes give 100 bytes at 900 and, when a second
    // region is asked for, 200 bytes from the start.
    const uint32_t to_end = size - offset;
    *first = data + offset;
    *first_bytes = bytes < to_end ? bytes : to_end;
    if (second != nullptr && second_bytes != nullptr) {
        const uint32_t rest = bytes - *first_bytes;
        *second = rest != 0 ? data : nullptr;
        *second_bytes = rest;
    }
    return true;
}

bool MixerBuffer::unlock(uint8_t* first, uint32_t first_bytes, uint8_t* second, uint32_t second_bytes)
{
    // Nothing is copied back, since the caller wrote straight into the ring. The call only checks
    // that the first pointer is given and that each non-null region lies within the data.
    const uintptr_t begin = reinterpret_cast<uintptr_t>(m_voice->m_data->data());
    const uintptr_t end = begin + m_voice->m_data->size();
    const auto inside = [begin, end](const uint8_t* pointer, uint32_t bytes) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(pointer);
        // A pointer at the very end is allowed with zero bytes. Comparing bytes with end - at
        // avoids the overflow that at + bytes could reach.
        return pointer == nullptr || (at >= begin && at <= end && bytes <= end - at);
    };
    return first != nullptr && inside(first, first_bytes) && inside(second, second_bytes);
}

bool MixerBuffer::set_volume(int32_t volume)
{
    // A buffer made without sbc_ctrl_volume refuses both the set and the get. Flag and range are
    // checked before the lock is taken.
    if ((m_voice->m_flags & sbc_ctrl_volume) == 0 || volume < sound_volume_min || volume > sound_volume_max) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_volume = volume;
    return true;
}

bool MixerBuffer::get_volume(int32_t* volume)
{
    if ((m_voice->m_flags & sbc_ctrl_volume) == 0 || volume == nullptr) {
        return false;
    }
    const auto guard = m_mixer->lock();
    *volume = m_voice->m_volume;
    return true;
}

bool MixerBuffer::set_pan(int32_t pan)
{
    // The same rule with sbc_ctrl_pan and the pan range from left to right.
    if ((m_voice->m_flags & sbc_ctrl_pan) == 0 || pan < sound_pan_left || pan > sound_pan_right) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_pan = pan;
    return true;
}

bool MixerBuffer::get_pan(int32_t* pan)
{
    if ((m_voice->m_flags & sbc_ctrl_pan) == 0 || pan == nullptr) {
        return false;
    }
    const auto guard = m_mixer->lock();
    *pan = m_voice->m_pan;
    return true;
}

bool MixerBuffer::is_playing()
{
    const auto guard = m_mixer->lock();
    return m_voice->m_playing;
}

uint32_t MixerBuffer::bytes() const
{
    // Read without the lock: the ring never changes size.
    return static_cast<uint32_t>(m_voice->m_data->size());
}

uint32_t MixerBuffer::flags() const
{
    return m_voice->m_flags;
}

bool MixerBuffer::supports_3d() const
{
    return (m_voice->m_flags & sbc_ctrl_3d) != 0;
}

bool MixerBuffer::set_3d_mode(uint32_t mode)
{
    // Modes are accepted from 0 up to sound_3d_mode_disable.
    if (!supports_3d() || mode > sound_3d_mode_disable) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_3d_mode = mode;
    return true;
}

bool MixerBuffer::set_3d_position(float x, float y, float z)
{
    if (!supports_3d()) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_3d_position = mathematics::Vector3<float>(x, y, z);
    return true;
}

bool MixerBuffer::set_3d_velocity(float x, float y, float z)
{
    if (!supports_3d()) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_3d_velocity = mathematics::Vector3<float>(x, y, z);
    return true;
}

bool MixerBuffer::set_min_distance(float distance)
{
    // Written as !(distance >= 0) so that NaN fails too, while infinity is refused separately.
    // Zero is allowed here as a minimum but not as a maximum.
    if (!supports_3d() || !(distance >= 0.0f) || std::isinf(distance)) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_min_distance = distance;
    return true;
}

bool MixerBuffer::set_max_distance(float distance)
{
    if (!supports_3d() || !(distance > 0.0f) || std::isinf(distance)) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_max_distance = distance;
    return true;
}

bool MixerBuffer::set_cone_angles(uint32_t inside, uint32_t outside)
{
    // Angles in degrees from 0 to 360, with the inner cone no wider than the outer: 90 inside and
    // 45 outside is refused.
    if (!supports_3d() || inside > 360 || outside > 360 || inside > outside) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_cone_inside_angle = inside;
    m_voice->m_cone_outside_angle = outside;
    return true;
}

bool MixerBuffer::set_cone_orientation(float x, float y, float z)
{
    if (!supports_3d()) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_cone_orientation = mathematics::Vector3<float>(x, y, z);
    return true;
}

bool MixerBuffer::set_cone_outside_volume(int32_t volume)
{
    if (!supports_3d() || volume < sound_volume_min || volume > sound_volume_max) {
        return false;
    }
    const auto guard = m_mixer->lock();
    m_voice->m_cone_outside_volume = volume;
    return true;
}

mathematics::Vector3<float> MixerBuffer::position_3d()
{
    // Getters take the lock too, since the setters may write from another thread.
    const auto guard = m_mixer->lock();
    return m_voice->m_3d_position;
}

float MixerBuffer::min_distance()
{
    const auto guard = m_mixer->lock();
    return m_voice->m_min_distance;
}

float MixerBuffer::max_distance()
{
    const auto guard = m_mixer->lock();
    return m_voice->m_max_distance;
}

} // namespace kq::sound_system_dx8_pc
