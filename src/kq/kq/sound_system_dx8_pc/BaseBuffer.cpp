/*
 * load picks a WAVE or Ogg loader by sniffing the stream and rewinds the stream for the loader's
 * open. It then copies any extra format bytes, records where PCM data begins, and takes size and
 * format from the loader before calling the subclass's prepare. restart returns the stream to that
 * recorded start and lets the subclass rewind.
 */
#include "kq/sound_system_dx8_pc/BaseBuffer.h"

#include "kq/Exception.h"
#include "kq/sound_system_dx8_pc/OggFileLoader.h"
#include "kq/sound_system_dx8_pc/SoundStreamFormat.h"
#include "kq/sound_system_dx8_pc/WaveFileLoader.h"

namespace kq::sound_system_dx8_pc {

BaseBuffer::BaseBuffer(std::shared_ptr<std::istream> stream)
    : m_stream(std::move(stream))
    , m_total_bytes(0)
    , m_extra_size(0)
    , m_current_bytes(0)
    , m_decoded_bytes(0)
    , m_data_start(0)
{
}

BaseBuffer::~BaseBuffer() = default;

void BaseBuffer::load()
{
    switch (sniff_sound_format(*m_stream)) {
    case ssf_riff_wave:
        m_loader = std::make_shared<WaveFileLoader>(m_stream);
        break;
    case ssf_ogg_vorbis:
        m_loader = std::make_shared<OggFileLoader>(m_stream);
        break;
    default:
        KQ_THROW_UNREACHABLE("unknown sound stream format");
    }
    // Sniffing moves the read position, and open reads the header from the stream's start.
    m_stream->seekg(0, std::ios::beg);
    m_loader->open();
    m_extra_size = m_loader->extra_size();
    if (m_extra_size != 0) {
        m_extra_data.assign(m_extra_size, 0);
        m_loader->read_extra(m_extra_data.data());
    }
    // Right after open the position is the first PCM byte; a failed tellg (-1) is stored as 0.
    const std::streamoff data_start = m_stream->tellg();
    m_data_start = data_start > 0 ? static_cast<int32_t>(data_start) : 0;
    // The data size is the header's claim (an Ogg stream's last granule
    // position): each buffer allocates only what it really decodes.
    m_total_bytes = m_loader->data_size();
    m_format = m_loader->format();
    prepare();
}

void BaseBuffer::restart()
{
    // clear drops the eof and fail bits left by reading to the end; without it the seekg would not
    // take effect.
    m_stream->clear();
    m_stream->seekg(m_data_start, std::ios::beg);
    rewind();
}

float BaseBuffer::duration() const
{
    return m_loader ? m_loader->duration() : 0.0f;
}

} // namespace kq::sound_system_dx8_pc
