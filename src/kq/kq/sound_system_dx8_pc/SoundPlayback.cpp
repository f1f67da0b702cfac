/*
 * Creates and drives the mixer voices of one sound. create loads the data into a MemoryBuffer or a
 * StreamedBuffer and makes voice 0 from a buffer description, duplicating it for the other voices.
 * It then copies the whole wave in or fills the streaming ring. play rotates through the voices in
 * turn. For streamed sounds, update follows the play cursor, refills the chunks it has left
 * through write_stream and next_data, counts played bytes, and stops the sound once its data has
 * played out. stop rewinds, and a streamed sound is then created again from the same stream and
 * mixer.
 */
#include "kq/sound_system_dx8_pc/SoundPlayback.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kq/Exception.h"
#include "kq/sound_system_dx8_pc/MemoryBuffer.h"
#include "kq/sound_system_dx8_pc/Mixer.h"
#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/SoundBufferDescription.h"
#include "kq/sound_system_dx8_pc/StreamedBuffer.h"

namespace kq::sound_system_dx8_pc {

namespace {

// Streamed buffers also report the play position; 3D buffers trade pan (and frequency) for 3D
// control and mute at their maximum distance.
constexpr uint32_t flags_2d_streamed =
    sbc_get_current_position_2 | sbc_ctrl_volume | sbc_ctrl_pan | sbc_ctrl_frequency;
constexpr uint32_t flags_2d_memory = sbc_ctrl_volume | sbc_ctrl_pan;
constexpr uint32_t flags_3d_streamed =
    sbc_mute_3d_at_max_distance | sbc_get_current_position_2 | sbc_ctrl_volume | sbc_ctrl_3d;
constexpr uint32_t flags_3d_memory = sbc_mute_3d_at_max_distance | sbc_ctrl_volume | sbc_ctrl_3d;

static_assert(flags_2d_streamed == 0x100E0 && flags_2d_memory == 0xC0);
static_assert(flags_3d_streamed == 0x30090 && flags_3d_memory == 0x20090);

} // namespace

SoundPlayback::SoundPlayback(const char* source_file, int32_t voice_count, bool is_3d)
    : m_source_file(source_file)
    , m_voice_count(voice_count)
    , m_is_3d(is_3d)
    , m_streamed(false)
{
    // State starts zeroed so the accessors hold defined values before any create.
    reset_state();
}

SoundPlayback::~SoundPlayback()
{
    release_voices();
}

void SoundPlayback::fail(const char* text) const
{
    throw_unreachable(m_source_file, __LINE__, text);
}

void SoundPlayback::release_voices()
{
    // Removing a voice from the mixer stops it.
    m_buffer_3d.reset();
    m_voices.clear();
}

void SoundPlayback::reset_state()
{
    m_next_voice = 0;
    m_last_play_position = 0;
    m_played_bytes = 0;
    m_write_offset = 0;
    m_ring_size = 0;
    m_chunk_size = 0;
    m_play_chunk = 0;
    m_last_refilled_chunk = 0;
    m_ended = false;
    m_finished = false;
    m_consumed = 0;
    m_data_ran_out = false;
    m_fill_depends_on_loop = false;
    m_fill_looped = false;
    m_started = false;
}

void SoundPlayback::create(const std::shared_ptr<Mixer>& mixer, const std::shared_ptr<std::istream>& stream,
                           bool streamed, bool looped)
{
    // Any earlier voices go first, so a repeated create starts from scratch.
    release_voices();
    m_stream = stream;
    m_streamed = streamed;
    m_mixer = mixer;
    reset_state();
    // Without a mixer the stream is kept but no voices are made.
    if (!m_mixer) {
        return;
    }

    std::vector<std::shared_ptr<MixerBuffer>> voices;
    try {
        // A count below 1 is reported as out of memory, the same as a failed resize.
        if (m_voice_count < 1) {
            throw std::bad_alloc();
        }
        voices.resize(static_cast<size_t>(m_voice_count));
    } catch (const std::bad_alloc&) {
        fail("out of memory");
    }
    // The ring is written through voice 0 alone, so a streamed sound takes exactly one voice.
    if (streamed && m_voice_count > 1) {
        fail("streamed buffer must be 1");
    }

    std::shared_ptr<StreamedBuffer> streamed_buffer;
    if (streamed) {
        streamed_buffer = std::make_shared<StreamedBuffer>(stream, ring_chunks);
        m_buffer = streamed_buffer;
    } else {
        m_buffer = std::make_shared<MemoryBuffer>(stream);
    }
    m_buffer->load();
    if (m_buffer->total_bytes() == 0) {
        fail("wave is blank");
    }

    SoundBufferDescription description;
    if (streamed) {
        m_chunk_size = streamed_buffer->chunk_size();
        // For example, a 132300-byte chunk gives a ring of 529200 bytes.
        m_ring_size = ring_chunks * m_chunk_size;
        description.m_flags = m_is_3d ? flags_3d_streamed : flags_2d_streamed;
    } else {
        m_ring_size = m_buffer->current_bytes();
        description.m_flags = m_is_3d ? flags_3d_memory : flags_2d_memory;
    }
    description.m_bytes = m_ring_size;
    description.m_format = m_buffer->format();

    voices[0] = m_mixer->create_buffer(description);
    if (!voices[0]) {
        fail("CreateSoundBuffer or buffer too small");
    }
    for (size_t i = 1; i < voices.size(); ++i) {
        voices[i] = voices[0]->duplicate();
        if (!voices[i]) {
            fail("DuplicateSoundBuffer");
        }
    }

    // The voices are stored before any writing so that the catch below can release them.
    m_voices = std::move(voices);
    try {
        if (streamed) {
            fill_ring(looped);
        } else {
            uint8_t* region = nullptr;
            uint32_t region_bytes = 0;
            if (!m_voices[0]->lock(0, m_ring_size, &region, &region_bytes, nullptr, nullptr)) {
                fail("Lock");
            }
            // Copies no more than the locked region and no more than the loaded bytes.
            std::memcpy(region, m_buffer->data(), std::min(region_bytes, m_buffer->current_bytes()));
            m_voices[0]->unlock(region, region_bytes, nullptr, 0);
        }
        for (const std::shared_ptr<MixerBuffer>& voice : m_voices) {
            voice->set_current_position(0);
        }
        if (m_is_3d) {
            if (!m_voices[0]->supports_3d()) {
                fail("QueryInterface");
            }
            // Voice 0 doubles as the 3D voice; the other voices get no 3D settings.
            m_buffer_3d = m_voices[0];
            m_buffer_3d->set_3d_mode(sound_3d_mode_normal);
        }
    } catch (...) {
        release_voices();
        throw;
    }
}

void SoundPlayback::fill_ring(bool looped)
{
    uint8_t* region = nullptr;
    uint32_t region_bytes = 0;
    if (!m_voices[0]->lock(0, m_ring_size, &region, &region_bytes, nullptr, nullptr)) {
        fail("Lock");
    }
    m_data_ran_out = false;
    write_stream(region, region_bytes, looped);
    m_voices[0]->unlock(region, region_bytes, nullptr, 0);
    // The whole ring has been written, so the offset wraps to 0. Marking chunk 3 as refilled makes
    // an update with the cursor in chunk 0 do nothing.
    m_write_offset = 0;
    m_last_refilled_chunk = static_cast<int32_t>(ring_chunks) - 1;
    // Records whether this fill reached the end of the data, and under which looped flag, so play
    // can fill again if the flag differs.
    m_fill_depends_on_loop = m_data_ran_out;
    m_fill_looped = looped;
}

bool SoundPlayback::next_data(bool looped)
{
    StreamedBuffer& buffer = static_cast<StreamedBuffer&>(*m_buffer);
    const uint32_t decoded = buffer.decoded_bytes();
    if (decoded < buffer.total_bytes()) {
        buffer.next_chunk();
        // Only new bytes count as progress; a chunk that adds nothing is treated as the end.
        if (buffer.decoded_bytes() > decoded) {
            m_consumed = 0;
            return true;
        }
        // The loader delivered less than its header promised: the data ends here.
    }
    m_data_ran_out = true;
    if (!looped) {
        return false;
    }
    // A looped sound rewinds and reads up to one chunk; if that gives nothing, false ends the
    // sound.
    buffer.wrap_around(m_chunk_size);
    m_consumed = 0;
    return buffer.current_bytes() > 0;
}

void SoundPlayback::write_stream(uint8_t* destination, uint32_t count, bool looped)
{
    // Silence is 0x80 for unsigned 8-bit samples and 0 for signed 16-bit samples.
    const uint8_t silence = m_buffer->format().m_bits_per_sample == 8 ? 0x80 : 0x00;
    uint32_t filled = 0;
    while (filled < count) {
        if (m_ended) {
            std::memset(destination + filled, silence, count - filled);
            return;
        }
        // Once the current chunk is used up, the next one is fetched. If there is none, ended is
        // set and the next pass fills the rest with silence.
        if (m_consumed >= m_buffer->current_bytes() && !next_data(looped)) {
            m_ended = true;
            continue;
        }
        // Copies whichever is smaller: what remains of the chunk or what remains of the
        // destination.
        const uint32_t bytes = std::min(m_buffer->current_bytes() - m_consumed, count - filled);
        std::memcpy(destination + filled, m_buffer->data() + m_consumed, bytes);
        filled += bytes;
        m_consumed += bytes;
    }
}

void SoundPlayback::play(bool looped)
{
    if (m_voices.empty()) {
        return;
    }
    if (m_streamed && !m_started && m_fill_depends_on_loop && m_fill_looped != looped) {
        // Fill again now that the first play tells whether the sound loops.
        m_buffer->restart();
        m_consumed = 0;
        m_ended = false;
        fill_ring(looped);
    }
    // Streamed voices always loop the ring; a one-shot streamed sound is stopped by update
    // instead.
    const uint32_t flags = looped || m_streamed ? sbp_looping : 0;
    // The turn advances only when play succeeds. With 3 voices it goes 0, 1, 2, 0.
    if (m_voices[static_cast<size_t>(m_next_voice)]->play(flags)) {
        m_next_voice = (m_next_voice + 1) % m_voice_count;
    }
    m_started = true;
}

void SoundPlayback::stop(bool looped)
{
    if (m_voices.empty()) {
        return;
    }
    for (const std::shared_ptr<MixerBuffer>& voice : m_voices) {
        if (!voice->stop()) {
            fail("error on stop");
        }
        voice->set_current_position(0);
    }
    m_buffer->restart();
    if (m_streamed) {
        // Rebuilds voices, ring and state from the same stream and mixer, which also clears
        // m_started.
        create(m_mixer, m_stream, true, looped);
    }
}

void SoundPlayback::pause()
{
    if (m_voices.empty()) {
        return;
    }
    // Steps the turn back one so the next play uses the voice played last. With 3 voices, 0
    // becomes 2.
    m_next_voice = m_next_voice == 0 ? m_voice_count - 1 : m_next_voice - 1;
    for (const std::shared_ptr<MixerBuffer>& voice : m_voices) {
        if (!voice->stop()) {
            fail("error on stop");
        }
    }
}

void SoundPlayback::update(bool looped)
{
    if (!m_streamed || m_voices.empty()) {
        return;
    }
    uint32_t position = 0;
    if (!m_voices[0]->get_current_position(&position, nullptr)) {
        fail("GetCurrentPosition");
    }
    // For example, with 132300-byte chunks, position 300000 is in chunk 2, so chunk 1 is the one
    // just left.
    m_play_chunk = position / m_chunk_size;
    const int32_t chunk = m_play_chunk == 0 ? static_cast<int32_t>(ring_chunks) - 1
                                            : static_cast<int32_t>(m_play_chunk) - 1;
    // Nothing to do while the chunk behind the cursor is the last one refilled.
    if (chunk == m_last_refilled_chunk) {
        return;
    }
    // The write offset trails the cursor by one chunk; an update that comes
    // late refills every chunk the cursor has left, never the one it plays.
    while (m_write_offset / m_chunk_size != m_play_chunk) {
        refill_chunk(looped);
    }
    count_played_bytes();
    // Finished once the end has been written and more bytes than the data holds have played.
    if (m_ended && m_buffer->total_bytes() < m_played_bytes) {
        m_finished = true;
    }
    if (m_finished) {
        stop(looped);
        return;
    }
    m_last_refilled_chunk = chunk;
}

void SoundPlayback::refill_chunk(bool looped)
{
    uint8_t* region = nullptr;
    uint32_t region_bytes = 0;
    if (!m_voices[0]->lock(m_write_offset, m_chunk_size, &region, &region_bytes, nullptr, nullptr)) {
        fail("Lock");
    }
    // The offset advances by what the lock gave and wraps at the end of the ring.
    m_write_offset = (m_write_offset + region_bytes) % m_ring_size;
    write_stream(region, region_bytes, looped);
    m_voices[0]->unlock(region, region_bytes, nullptr, 0);
}

void SoundPlayback::count_played_bytes()
{
    uint32_t position = 0;
    if (!m_voices[0]->get_current_position(&position, nullptr)) {
        fail("GetCurrentPosition");
    }
    // On a wrap the ring size is added. With a ring of 529200, last position 520000 and position
    // 5000, the advance is 14200.
    const uint32_t advance = position >= m_last_play_position ? position - m_last_play_position
                                                              : m_ring_size + position - m_last_play_position;
    m_played_bytes += advance;
    m_last_play_position = position;
}

float SoundPlayback::duration() const
{
    // 0 before any create.
    return m_buffer ? m_buffer->duration() : 0.0f;
}

} // namespace kq::sound_system_dx8_pc
