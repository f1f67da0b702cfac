#include "kq/sound_system_dx8_pc/MemoryBuffer.h"

#include <algorithm>

#include "kq/Exception.h"
#include "kq/sound_system_dx8_pc/SoundBufferDescription.h"

namespace kq::sound_system_dx8_pc {

namespace {

// The decoded data grows by at most this much per read, so a header that
// claims more than the stream holds never becomes one huge allocation.
constexpr uint32_t read_piece = 1u << 20;

} // namespace

MemoryBuffer::MemoryBuffer(std::shared_ptr<std::istream> stream)
    : BaseBuffer(std::move(stream))
{
}

void MemoryBuffer::prepare()
{
    m_data.clear();
    // The mixer refuses a sound this large anyway; a header's claim (up to
    // 4 GiB for an Ogg stream) must not be decoded first only to learn that.
    if (m_total_bytes > sound_buffer_max_bytes) {
        KQ_THROW_UNREACHABLE("CreateSoundBuffer or buffer too small");
    }
    uint32_t delivered_total = 0;
    while (delivered_total < m_total_bytes) {
        const uint32_t piece = std::min(read_piece, m_total_bytes - delivered_total);
        m_data.resize(static_cast<size_t>(delivered_total) + piece);
        uint32_t delivered = 0;
        m_loader->read(m_data.data() + delivered_total, piece, delivered);
        delivered_total += std::min(delivered, piece);
        if (delivered < piece) {
            break;
        }
    }
    m_total_bytes = delivered_total;
    allocate();
    m_current_bytes = delivered_total;
    m_decoded_bytes = delivered_total;
}

void MemoryBuffer::release()
{
    m_data.clear();
    m_data.shrink_to_fit();
}

void MemoryBuffer::next_chunk()
{
}

void MemoryBuffer::rewind()
{
}

const uint8_t* MemoryBuffer::data() const
{
    return m_data.data();
}

void MemoryBuffer::allocate()
{
    m_data.resize(m_total_bytes);
    m_data.shrink_to_fit();
}

} // namespace kq::sound_system_dx8_pc
