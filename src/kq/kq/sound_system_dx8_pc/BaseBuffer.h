#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

#include "kq/sound_system_dx8_pc/BaseLoader.h"
#include "kq/sound_system_dx8_pc/WaveFormat.h"

namespace kq::sound_system_dx8_pc {

// The PCM source of one sound: picks the loader its stream needs and hands
// out the sound's data, whole (MemoryBuffer) or a chunk at a time
// (StreamedBuffer). No lock: its sound serialises every call.
class BaseBuffer
{
public:
    explicit BaseBuffer(std::shared_ptr<std::istream> stream);
    virtual ~BaseBuffer();

    BaseBuffer(const BaseBuffer&) = delete;
    BaseBuffer& operator=(const BaseBuffer&) = delete;

    // Sniffs, opens and prepares; throws "unknown sound stream format".
    void load();
    // Back to the first PCM byte (a stopped sound starts over).
    void restart();

    virtual void prepare() = 0;
    virtual void release() = 0;
    virtual void next_chunk() = 0;
    virtual void rewind() = 0;
    // The current data block: current_bytes() valid bytes.
    virtual const uint8_t* data() const = 0;
    virtual void allocate() = 0;

    uint32_t total_bytes() const { return m_total_bytes; }
    uint32_t current_bytes() const { return m_current_bytes; }
    uint32_t decoded_bytes() const { return m_decoded_bytes; }
    const WaveFormat& format() const { return m_format; }
    const std::shared_ptr<BaseLoader>& loader() const { return m_loader; }
    // Seconds; 0 before load.
    float duration() const;

protected:
    std::shared_ptr<std::istream> m_stream;
    std::shared_ptr<BaseLoader> m_loader;
    uint32_t m_total_bytes;
    uint32_t m_extra_size;
    uint32_t m_current_bytes;
    uint32_t m_decoded_bytes;
    int32_t m_data_start;
    WaveFormat m_format;
    std::vector<uint8_t> m_extra_data;
};

} // namespace kq::sound_system_dx8_pc
