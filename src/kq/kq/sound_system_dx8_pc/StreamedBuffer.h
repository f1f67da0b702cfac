#pragma once

#include <array>

#include "kq/sound_system_dx8_pc/BaseBuffer.h"

namespace kq::sound_system_dx8_pc {

// Decodes a sound a chunk at a time into three rotating decode buffers, for
// music and long sounds that play from a ring of chunk_count chunks; the
// chunk handed out last stays intact while the next one is decoded.
class StreamedBuffer : public BaseBuffer
{
public:
    StreamedBuffer(std::shared_ptr<std::istream> stream, uint32_t chunk_count);

    // Sizes the chunks (the ring holds three seconds) and decodes the first.
    void prepare() override;
    void release() override;
    // Decodes the next chunk into the next decode buffer; at the end of the
    // data the last chunk stays current.
    void next_chunk() override;
    void rewind() override;
    const uint8_t* data() const override;
    void allocate() override;

    // Starts the sound over inside the current decode buffer, reading up to
    // count bytes (never more than a chunk).
    void wrap_around(uint32_t count);

    uint32_t chunk_size() const { return m_chunk_size; }
    uint32_t chunk_count() const { return m_chunk_count; }
    uint8_t current_index() const { return m_current_index; }

private:
    uint32_t m_chunk_size;
    uint32_t m_chunk_count;
    std::array<std::vector<uint8_t>, 3> m_decode_buffers;
    uint8_t m_current_index;
};

} // namespace kq::sound_system_dx8_pc
