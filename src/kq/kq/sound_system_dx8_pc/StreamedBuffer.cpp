/*
 * Decodes a PCM stream chunk by chunk for SoundPlayback's ring, cycling through decode buffers 0
 * to 2 so that data points at the chunk read last. prepare sizes a chunk as a share of three
 * seconds of audio and reads the first chunk. next_chunk reads on until the total bytes are
 * decoded. wrap_around rewinds the loader and reads the start of the data again into the current
 * buffer.
 */
#include "kq/sound_system_dx8_pc/StreamedBuffer.h"

#include <algorithm>

#include "kq/Exception.h"

namespace kq::sound_system_dx8_pc {

StreamedBuffer::StreamedBuffer(std::shared_ptr<std::istream> stream, uint32_t chunk_count)
    : BaseBuffer(std::move(stream))
    , m_chunk_size(0)
    , m_chunk_count(chunk_count)
    , m_current_index(0)
{
}

void StreamedBuffer::prepare()
{
    m_decoded_bytes = 0;
    // Only PCM with a nonzero frame size and at least one chunk can be split into chunks.
    if (m_format.m_format_tag != wave_format_pcm || m_format.m_block_align == 0 || m_chunk_count == 0) {
        KQ_THROW_UNREACHABLE("unknown sound stream format");
    }
    // The loaders accept only rates and frame sizes a buffer can play, so
    // this stays far below 32 bits.
    const uint64_t size = static_cast<uint64_t>(m_format.m_block_align) * m_format.m_samples_per_second * 3 /
                          m_chunk_count;
    // Rounded down to whole frames, so every chunk ends on a frame boundary.
    m_chunk_size = static_cast<uint32_t>(size - size % m_format.m_block_align);
    if (m_chunk_size == 0) {
        KQ_THROW_UNREACHABLE("unknown sound stream format");
    }
    for (std::vector<uint8_t>& buffer : m_decode_buffers) {
        buffer.assign(m_chunk_size, 0);
    }
    // Reads the first chunk so data and current_bytes are valid once prepare returns.
    next_chunk();
}

void StreamedBuffer::release()
{
}

void StreamedBuffer::next_chunk()
{
    if (m_decoded_bytes >= m_total_bytes) {
        return;
    }
    // The index advances before the read, so the first chunk lands in buffer 1.
    m_current_index = static_cast<uint8_t>((m_current_index + 1) % 3);
    const uint32_t wanted = std::min(m_chunk_size, m_total_bytes - m_decoded_bytes);
    uint32_t delivered = 0;
    m_loader->read(m_decode_buffers[m_current_index].data(), wanted, delivered);
    // A short delivery leaves decoded bytes below the total; SoundPlayback::next_data treats a
    // chunk that adds nothing as the end.
    m_current_bytes = std::min(delivered, wanted);
    m_decoded_bytes += m_current_bytes;
}

void StreamedBuffer::rewind()
{
    m_loader->rewind();
    m_decoded_bytes = 0;
    m_current_bytes = 0;
    m_current_index = 0;
}

const uint8_t* StreamedBuffer::data() const
{
    return m_decode_buffers[m_current_index].data();
}

void StreamedBuffer::allocate()
{
}

void StreamedBuffer::wrap_around(uint32_t count)
{
    m_loader->rewind();
    const uint32_t wanted = std::min(count, m_chunk_size);
    uint32_t delivered = 0;
    m_loader->read(m_decode_buffers[m_current_index].data(), wanted, delivered);
    m_current_bytes = std::min(delivered, wanted);
    // The decoded count restarts at what was just read, so next_chunk continues from there.
    m_decoded_bytes = m_current_bytes;
}

} // namespace kq::sound_system_dx8_pc
