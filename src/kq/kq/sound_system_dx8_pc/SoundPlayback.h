#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

namespace kq::sound_system_dx8_pc {

class BaseBuffer;
class Mixer;
class MixerBuffer;

// The voices, buffer and streaming state of one 2D or 3D sound. Every call
// comes from its sound with the sound's own lock held.
//
// A streamed sound plays a looping ring of four chunks; update refills the
// chunks the play cursor has left, one chunk behind it. At the end of the
// data a looped sound starts over inside the same chunk; a one-shot sound
// writes silence and, once the cursor has passed all its data, is stopped
// and created again.
class SoundPlayback
{
public:
    static constexpr uint32_t ring_chunks = 4;

    // source_file names the sound class in its errors.
    SoundPlayback(const char* source_file, int32_t voice_count, bool is_3d);
    ~SoundPlayback();

    SoundPlayback(const SoundPlayback&) = delete;
    SoundPlayback& operator=(const SoundPlayback&) = delete;

    // Without a mixer the sound has no voices and every operation does nothing.
    void create(const std::shared_ptr<Mixer>& mixer, const std::shared_ptr<std::istream>& stream, bool streamed,
                bool looped);
    void play(bool looped);
    // Stops and rewinds every voice; a streamed sound is created again.
    void stop(bool looped);
    void pause();
    void update(bool looped);
    float duration() const;

    bool has_voices() const { return !m_voices.empty(); }
    // Voice 0 receives volume, pan and (for 3D) the emitter; null without voices.
    MixerBuffer* first_voice() const { return m_voices.empty() ? nullptr : m_voices.front().get(); }
    MixerBuffer* voice_3d() const { return m_buffer_3d.get(); }
    const std::vector<std::shared_ptr<MixerBuffer>>& voices() const { return m_voices; }
    const std::shared_ptr<BaseBuffer>& buffer() const { return m_buffer; }

    uint32_t chunk_size() const { return m_chunk_size; }
    uint32_t ring_size() const { return m_ring_size; }
    uint32_t write_offset() const { return m_write_offset; }
    int32_t last_refilled_chunk() const { return m_last_refilled_chunk; }
    uint32_t played_bytes() const { return m_played_bytes; }
    int32_t next_voice() const { return m_next_voice; }
    bool is_ended() const { return m_ended; }
    bool is_finished() const { return m_finished; }

private:
    void release_voices();
    void reset_state();
    // Writes the whole ring from the start of the data.
    void fill_ring(bool looped);
    // Writes count bytes of the sound at destination, applying the end-of-data
    // rule: a looped sound starts over, a one-shot sound ends in silence.
    void write_stream(uint8_t* destination, uint32_t count, bool looped);
    // Makes the next bytes current; false at the end of the data.
    bool next_data(bool looped);
    void refill_chunk(bool looped);
    void count_played_bytes();
    [[noreturn]] void fail(const char* text) const;

    const char* m_source_file;
    int32_t m_voice_count;
    bool m_is_3d;

    std::shared_ptr<Mixer> m_mixer;
    std::shared_ptr<std::istream> m_stream;
    bool m_streamed;
    int32_t m_next_voice;
    uint32_t m_last_play_position;
    uint32_t m_played_bytes;
    bool m_ended;
    uint32_t m_write_offset;
    uint32_t m_ring_size;
    std::vector<std::shared_ptr<MixerBuffer>> m_voices;
    std::shared_ptr<BaseBuffer> m_buffer;
    std::shared_ptr<MixerBuffer> m_buffer_3d;
    uint32_t m_chunk_size;
    uint32_t m_play_chunk;
    int32_t m_last_refilled_chunk;
    bool m_finished;

    // Bytes of the buffer's current chunk already written to the ring.
    uint32_t m_consumed;
    // Set when the data ran out (ended or started over) during a write.
    bool m_data_ran_out;
    // The ring was filled before the looped flag of the first play was
    // known, and the data ran out inside it: the fill depends on that flag.
    bool m_fill_depends_on_loop;
    bool m_fill_looped;
    // Played since create.
    bool m_started;
};

} // namespace kq::sound_system_dx8_pc
