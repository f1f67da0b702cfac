#pragma once

#include "kq/sound_system_dx8_pc/BaseBuffer.h"

namespace kq::sound_system_dx8_pc {

// The whole sound decoded once, for sounds played from one buffer of their
// full length.
class MemoryBuffer : public BaseBuffer
{
public:
    explicit MemoryBuffer(std::shared_ptr<std::istream> stream);

    // Decodes the whole sound; what the loader delivers becomes the total. A
    // claimed size above what a mixer buffer holds is refused before decoding.
    void prepare() override;
    void release() override;
    void next_chunk() override;
    void rewind() override;
    const uint8_t* data() const override;
    void allocate() override;

private:
    std::vector<uint8_t> m_data;
};

} // namespace kq::sound_system_dx8_pc
