/*
 * Mixes the playing voices into interleaved stereo floats. Positions and steps are 32.32 fixed
 * point in source frames, so each output frame moves a voice by its sample rate over the output
 * rate. create_buffer checks a description, makes a voice filled with silence and registers it;
 * render zeroes, mixes and clamps under the mutex. With a clock set, lock first catches the voices
 * up to the elapsed clock time, so cursors move even without audio hardware. Gains come from a
 * volume in hundredths of a decibel, scaled by pan or by 3D distance and side placement against
 * the listener.
 */
#include "kq/sound_system_dx8_pc/Mixer.h"

#include <algorithm>
#include <cmath>

#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/PlayableFormat.h"

namespace kq::sound_system_dx8_pc {

namespace {

// One whole frame in the 32.32 positions; the low 32 bits hold the fraction.
constexpr uint64_t fraction_one = uint64_t(1) << 32;

float sample_at(const uint8_t* frame, uint16_t bits_per_sample, int channel)
{
    // 8-bit samples are unsigned around 128: 0 maps to -1.0, 128 to 0 and 255 to just under 1.
    if (bits_per_sample == 8) {
        return (static_cast<float>(frame[channel]) - 128.0f) * (1.0f / 128.0f);
    }
    // 16-bit samples are little-endian signed, two bytes per channel, scaled so that -32768 is
    // -1.0.
    const uint8_t* bytes = frame + channel * 2;
    const int16_t value = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    return static_cast<float>(value) * (1.0f / 32768.0f);
}

// The end-of-data rule shared by mixing and advancing: a looped voice wraps,
// a one-shot voice stops and returns to the start, so the next play starts
// from the beginning.
void settle(MixerVoice& voice)
{
    // end is the frame count moved into the integer part; a voice at or past it has run out.
    const uint64_t end = static_cast<uint64_t>(voice.m_frames) << 32;
    if (voice.m_position < end) {
        return;
    }
    if (voice.m_looping) {
        // The modulo keeps the fractional overshoot; for example, 100 frames and position 103.25
        // becomes 3.25.
        voice.m_position %= end;
    } else {
        voice.m_playing = false;
        voice.m_position = 0;
    }
}

void advance(MixerVoice& voice, uint64_t frames)
{
    const uint64_t end = static_cast<uint64_t>(voice.m_frames) << 32;
    // The 128-bit product keeps step times frames from overflowing when a clock catches up a long
    // gap at once.
    const unsigned __int128 moved = static_cast<unsigned __int128>(voice.m_step) * frames;
    const unsigned __int128 position = moved + voice.m_position;
    if (position >= end) {
        if (voice.m_looping) {
            voice.m_position = static_cast<uint64_t>(position % end);
        } else {
            voice.m_playing = false;
            voice.m_position = 0;
        }
        return;
    }
    voice.m_position = static_cast<uint64_t>(position);
}

void mix(MixerVoice& voice, float* output, uint32_t frames, float left_gain, float right_gain)
{
    const uint8_t* data = voice.m_data->data();
    const uint32_t count = voice.m_frames;
    const uint64_t end = static_cast<uint64_t>(count) << 32;
    const uint16_t align = voice.m_format.m_block_align;
    const uint16_t bits = voice.m_format.m_bits_per_sample;
    const bool stereo = voice.m_format.m_channels == 2;
    for (uint32_t i = 0; i < frames; ++i) {
        // Checked for every frame because a step can carry the position past the end mid-block; a
        // voice that stops leaves the rest of the output untouched.
        if (voice.m_position >= end) {
            settle(voice);
            if (!voice.m_playing) {
                return;
            }
        }
        // Linear interpolation between the frame at the integer part and the next frame, weighted
        // by the fraction.
        const uint32_t index = static_cast<uint32_t>(voice.m_position >> 32);
        const float fraction = static_cast<float>(voice.m_position & (fraction_one - 1)) * (1.0f / 4294967296.0f);
        uint32_t next = index + 1;
        // At the last frame a looped voice interpolates toward frame 0, while a one-shot voice
        // holds its last frame.
        if (next >= count) {
            next = voice.m_looping ? 0 : index;
        }
        const uint8_t* a = data + static_cast<size_t>(index) * align;
        const uint8_t* b = data + static_cast<size_t>(next) * align;
        const float left_a = sample_at(a, bits, 0);
        const float left_b = sample_at(b, bits, 0);
        const float left = left_a + (left_b - left_a) * fraction;
        // Mono feeds the same sample to both channels.
        float right = left;
        if (stereo) {
            const float right_a = sample_at(a, bits, 1);
            const float right_b = sample_at(b, bits, 1);
            right = right_a + (right_b - right_a) * fraction;
        }
        // The output is added to, not overwritten: render zeroed it first, and every voice
        // accumulates into it.
        output[2 * i] += left * left_gain;
        output[2 * i + 1] += right * right_gain;
        voice.m_position += voice.m_step;
    }
    // Settles a position that ran past the end on the final step, so the next render starts
    // wrapped or stopped.
    settle(voice);
}

float length(const mathematics::Vector3<float>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// A frequency of 0 becomes 1, so the step division and the clock conversion never divide by zero.
Mixer::Mixer(uint32_t frequency)
    : m_frequency(std::max<uint32_t>(frequency, 1))
    , m_listener(*this)
    , m_clock(nullptr)
    , m_clock_start(0)
    , m_clock_frames(0)
{
}

Mixer::~Mixer() = default;

std::shared_ptr<MixerBuffer> Mixer::create_buffer(const SoundBufferDescription& description)
{
    const WaveFormat& format = description.m_format;
    WaveFormat pcm = format;
    pcm.m_extra_size = 0;
    // The format is checked as plain PCM with its extra bytes ignored; the size must lie within
    // the buffer limits and hold at least one frame.
    if (!is_playable_pcm(pcm) || description.m_bytes < sound_buffer_min_bytes ||
        description.m_bytes > sound_buffer_max_bytes || description.m_bytes < format.m_block_align) {
        return nullptr;
    }
    // A 3D buffer must be mono and cannot also take pan control.
    if ((description.m_flags & sbc_ctrl_3d) != 0 &&
        (format.m_channels != 1 || (description.m_flags & sbc_ctrl_pan) != 0)) {
        return nullptr;
    }
    auto voice = std::make_shared<MixerVoice>();
    voice->m_data = std::make_shared<std::vector<uint8_t>>(description.m_bytes,
                                                           format.m_bits_per_sample == 8 ? 0x80 : 0);
    voice->m_format = format;
    voice->m_flags = description.m_flags;
    // Trailing bytes that do not fill a frame are never played; for example, 1001 bytes at block
    // align 4 give 250 frames.
    voice->m_frames = description.m_bytes / format.m_block_align;
    // Step in 32.32: 22050 Hz data on a 44100 Hz mixer gives 2^31, half a source frame per output
    // frame.
    voice->m_step = (static_cast<uint64_t>(format.m_samples_per_second) << 32) / m_frequency;
    voice->m_min_distance = sound_3d_default_min_distance;
    voice->m_max_distance = sound_3d_default_max_distance;
    add_voice(voice);
    return std::make_shared<MixerBuffer>(shared_from_this(), voice);
}

void Mixer::render(float* output, uint32_t frames)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (output != nullptr) {
        // A null output means advance only: the voices move and nothing is written.
        std::fill(output, output + static_cast<size_t>(frames) * 2, 0.0f);
    }
    mix_locked(output, frames);
    if (output != nullptr) {
        for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i) {
            // Clamped after all voices are summed, so the combined signal stays within -1 to 1.
            output[i] = std::clamp(output[i], -1.0f, 1.0f);
        }
    }
}

void Mixer::drive_by_clock(system_tools::BaseClock* clock)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Catches up under the old clock before switching, so time already elapsed is applied once.
    // The frame count then restarts at 0 from the new clock's current time.
    catch_up_locked();
    m_clock = clock;
    m_clock_start = clock != nullptr ? clock->now_microseconds() : 0;
    m_clock_frames = 0;
}

size_t Mixer::voice_count()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_voices.size();
}

// Catch-up runs on every lock, so any change made under it sees cursors that match the clock.
std::unique_lock<std::mutex> Mixer::lock()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    catch_up_locked();
    return guard;
}

float Mixer::volume_gain(int32_t volume)
{
    // 10^(v/2000) is the amplitude for v/100 dB; for example, -600 gives about 0.5. Anything at or
    // below the minimum is silence.
    if (volume <= sound_volume_min) {
        return 0.0f;
    }
    return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

void Mixer::add_voice(const std::shared_ptr<MixerVoice>& voice)
{
    // Locking first catches up the existing voices; catch-up walks only m_voices, so the new voice
    // gets no time from before it joined.
    const auto guard = lock();
    m_voices.push_back(voice);
}

void Mixer::remove_voice(const MixerVoice* voice)
{
    const auto guard = lock();
    // Matched by address; removing a voice that is not in the list changes nothing.
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [voice](const std::shared_ptr<MixerVoice>& entry) { return entry.get() == voice; }),
                   m_voices.end());
}

void Mixer::catch_up_locked()
{
    if (m_clock == nullptr) {
        return;
    }
    const int64_t elapsed = m_clock->now_microseconds() - m_clock_start;
    if (elapsed <= 0) {
        return;
    }
    // Frames since the clock start; for example, 250000 µs at 44100 Hz is 11025. The 128-bit
    // product keeps large elapsed times from overflowing.
    const uint64_t target = static_cast<uint64_t>(
        static_cast<unsigned __int128>(static_cast<uint64_t>(elapsed)) * m_frequency / 1000000u);
    // Only the frames beyond those already applied are advanced, so repeated calls within one
    // frame change nothing.
    if (target > m_clock_frames) {
        const uint64_t frames = target - m_clock_frames;
        m_clock_frames = target;
        for (const std::shared_ptr<MixerVoice>& voice : m_voices) {
            if (voice->m_playing) {
                advance(*voice, frames);
            }
        }
    }
}

void Mixer::mix_locked(float* output, uint32_t frames)
{
    for (const std::shared_ptr<MixerVoice>& voice : m_voices) {
        // Voices that are stopped or have no frames are skipped before any gain is computed.
        if (!voice->m_playing || voice->m_frames == 0) {
            continue;
        }
        if (output == nullptr) {
            advance(*voice, frames);
            continue;
        }
        float left = 0.0f;
        float right = 0.0f;
        gains_locked(*voice, left, right);
        mix(*voice, output, frames, left, right);
    }
}

void Mixer::gains_locked(const MixerVoice& voice, float& left, float& right) const
{
    // Volume 0 of the game's scale lands on -50 dB; a player at 0 expects silence.
    const float gain = voice.m_volume <= silent_volume ? 0.0f : volume_gain(voice.m_volume);
    left = gain;
    right = gain;
    // 3D positioning replaces pan whenever the buffer has 3D control and 3D is not disabled. In
    // normal mode the position is taken relative to the listener; any other mode uses it as given.
    if ((voice.m_flags & sbc_ctrl_3d) != 0 && voice.m_3d_mode != sound_3d_mode_disable) {
        mathematics::Vector3<float> relative = voice.m_3d_position;
        if (voice.m_3d_mode == sound_3d_mode_normal) {
            relative.x -= m_listener.m_position.x;
            relative.y -= m_listener.m_position.y;
            relative.z -= m_listener.m_position.z;
        }
        float distance = length(relative);
        // Beyond the max distance the voice is muted if its flags ask for that; otherwise it is
        // treated as sitting at the max distance.
        if (distance >= voice.m_max_distance) {
            if ((voice.m_flags & sbc_mute_3d_at_max_distance) != 0) {
                left = 0.0f;
                right = 0.0f;
                return;
            }
            distance = voice.m_max_distance;
        }
        float attenuation = 1.0f;
        // Inside the min distance there is no attenuation. Beyond it the gain is min/(min +
        // rolloff*(d-min)); for example, min 1, rolloff 1 and distance 4 give 0.25.
        if (distance > voice.m_min_distance) {
            const float denominator =
                voice.m_min_distance + m_listener.m_rolloff_factor * (distance - voice.m_min_distance);
            attenuation = denominator > 0.0f ? std::min(1.0f, voice.m_min_distance / denominator) : 1.0f;
        }
        // Left and right from the listener's right-hand axis (top x front).
        const mathematics::Vector3<float>& front = m_listener.m_front;
        const mathematics::Vector3<float>& top = m_listener.m_top;
        mathematics::Vector3<float> side(top.y * front.z - top.z * front.y, top.z * front.x - top.x * front.z,
                                         top.x * front.y - top.y * front.x);
        const float side_length = length(side);
        float placement = 0.0f;
        const float relative_length = length(relative);
        // placement is the cosine between the source direction and the listener's side axis: -1
        // and +1 are the two sides, and 0 means ahead, behind, or that either vector is zero.
        if (side_length > 0.0f && relative_length > 0.0f) {
            placement = (relative.x * side.x + relative.y * side.y + relative.z * side.z) /
                        (side_length * relative_length);
            placement = std::clamp(placement, -1.0f, 1.0f);
        }
        // At placement +1 the left gain becomes 0 and the right keeps full gain; at 0 both keep
        // full gain, since min caps each factor at 1.
        left *= attenuation * std::min(1.0f, 1.0f - placement);
        right *= attenuation * std::min(1.0f, 1.0f + placement);
        return;
    }
    // Pan attenuates the opposite channel by its magnitude.
    if (voice.m_pan < 0) {
        // Pan uses the same decibel scale: pan -1000 scales the right channel by about 0.316 and
        // leaves the left unchanged.
        right *= volume_gain(voice.m_pan);
    } else if (voice.m_pan > 0) {
        left *= volume_gain(-voice.m_pan);
    }
}

} // namespace kq::sound_system_dx8_pc
