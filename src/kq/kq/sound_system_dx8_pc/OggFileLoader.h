#pragma once

#include <memory>

#include "kq/sound_system_dx8_pc/BaseLoader.h"

struct OggVorbis_File;

namespace kq::sound_system_dx8_pc {

// Ogg Vorbis through vorbisfile, as 16-bit little-endian PCM. Every decoder
// call holds ogg_decoder_mutex.
class OggFileLoader : public BaseLoader
{
public:
    explicit OggFileLoader(std::shared_ptr<std::istream> stream);
    ~OggFileLoader() override;

    void open() override;
    void close() override;
    void read(uint8_t* destination, uint32_t count, uint32_t& delivered) override;
    void read_extra(uint8_t* destination) override;
    void rewind() override;

    // Negative results of the decoder in a row after which a read treats the
    // stream as ended: a lasting error would otherwise never end the read.
    static constexpr int max_decoder_errors = 32;

    // Negative results of the decoder since open: holes and lasting errors.
    uint32_t decoder_errors() const { return m_decoder_errors; }

private:
    std::shared_ptr<OggVorbis_File> m_file;
    bool m_open;
    uint32_t m_decoder_errors;
};

} // namespace kq::sound_system_dx8_pc
