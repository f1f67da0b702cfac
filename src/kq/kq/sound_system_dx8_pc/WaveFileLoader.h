#pragma once

#include "kq/sound_system_dx8_pc/BaseLoader.h"

namespace kq::sound_system_dx8_pc {

// RIFF/WAVE files of 8- or 16-bit PCM, mono or stereo. The chunks are walked
// (a file may carry others around "fmt " and "data"), and the data size is
// what the stream really holds, never more than its chunk claims.
class WaveFileLoader : public BaseLoader
{
public:
    explicit WaveFileLoader(std::shared_ptr<std::istream> stream);

    void open() override;
    void close() override;
    void read(uint8_t* destination, uint32_t count, uint32_t& delivered) override;
    void read_extra(uint8_t* destination) override;
    void rewind() override;

    uint32_t data_start() const { return m_data_start; }

private:
    // Reads the format chunk's first 16 bytes into m_format.
    bool read_format(uint32_t chunk_size);

    uint32_t m_data_start;
    // Bytes delivered since the data start.
    uint32_t m_read_offset;
};

} // namespace kq::sound_system_dx8_pc
