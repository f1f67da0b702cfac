#pragma once

#include <cstdint>
#include <istream>
#include <memory>

#include "kq/sound_system_dx8_pc/WaveFormat.h"

namespace kq::sound_system_dx8_pc {

// Turns a sound's stream into PCM: open reads the header (or opens the
// decoder) from the stream's start, read delivers PCM from the current
// position, rewind goes back to the first PCM byte. Calls on one loader are
// serialised by its sound.
class BaseLoader
{
public:
    explicit BaseLoader(std::shared_ptr<std::istream> stream);
    virtual ~BaseLoader();

    BaseLoader(const BaseLoader&) = delete;
    BaseLoader& operator=(const BaseLoader&) = delete;

    // Throws "unknown sound stream format" for what no sound buffer can play.
    virtual void open() = 0;
    virtual void close() = 0;
    // Up to count bytes; delivered tells how many came.
    virtual void read(uint8_t* destination, uint32_t count, uint32_t& delivered) = 0;
    virtual void read_extra(uint8_t* destination) = 0;
    virtual void rewind() = 0;

    uint32_t data_size() const { return m_data_size; }
    uint32_t extra_size() const { return m_extra_size; }
    const WaveFormat& format() const { return m_format; }
    float duration() const { return m_duration; }

protected:
    // Seconds of data_size bytes; 0 for a format without a byte rate.
    void set_duration_from_size();

    std::shared_ptr<std::istream> m_stream;
    uint32_t m_data_size;
    uint32_t m_extra_size;
    WaveFormat m_format;
    float m_duration;
};

} // namespace kq::sound_system_dx8_pc
