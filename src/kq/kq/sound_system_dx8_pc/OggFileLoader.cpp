/*
 * Decodes an Ogg Vorbis stream into 16-bit PCM for the BaseLoader interface. Open reads the
 * headers and derives a WaveFormat and the total decoded size, read pulls whole frames from
 * ov_read, and rewind seeks back to time 0. Every vorbisfile call, including ov_clear in close,
 * runs under ogg_decoder_mutex. m_open records whether m_file holds an opened decoder, so read and
 * rewind do nothing before a successful open or after close.
 */
#include "kq/sound_system_dx8_pc/OggFileLoader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "kq/Exception.h"
#include "kq/sound_system_dx8_pc/OggCallbacks.h"
#include "kq/sound_system_dx8_pc/PlayableFormat.h"

namespace kq::sound_system_dx8_pc {

OggFileLoader::OggFileLoader(std::shared_ptr<std::istream> stream)
    : BaseLoader(std::move(stream))
    , m_file(std::make_shared<OggVorbis_File>())
    , m_open(false)
    , m_decoder_errors(0)
{
    // Zeroed so that ov_clear, which the destructor runs even when open never succeeded, finds an
    // empty structure.
    std::memset(m_file.get(), 0, sizeof(OggVorbis_File));
}

OggFileLoader::~OggFileLoader()
{
    close();
}

void OggFileLoader::open()
{
    std::lock_guard<std::mutex> lock(ogg_decoder_mutex);
    // Reopening first clears the previous decoder so its state is released.
    if (m_open) {
        ov_clear(m_file.get());
        m_open = false;
    }
    // The sniffer's probe accepted the stream, but it can still be refused
    // here (a stream that changed, or a probe that read past a defect).
    if (ogg_open_stream(m_file.get(), *m_stream) != 0) {
        KQ_THROW_UNREACHABLE("unknown sound stream format");
    }
    m_open = true;
    m_decoder_errors = 0;
    const vorbis_info* info = ov_info(m_file.get(), -1);
    // Reset first: a stream with no channels or rate keeps the default format, which then goes
    // through the same playability check.
    m_format = WaveFormat();
    if (info != nullptr && info->channels > 0 && info->rate > 0) {
        m_format.m_format_tag = wave_format_pcm;
        m_format.m_channels = static_cast<uint16_t>(std::min(info->channels, 0xFFFF));
        m_format.m_samples_per_second = static_cast<uint32_t>(std::min<long>(info->rate, 0x7FFFFFFF));
        // With 2 channels at 44100 Hz, the block align is 4 and the rate is 176400 bytes a second.
        m_format.m_average_bytes_per_second = m_format.m_channels * 2u * m_format.m_samples_per_second;
        m_format.m_block_align = static_cast<uint16_t>(m_format.m_channels * 2);
        m_format.m_bits_per_sample = 16;
        m_format.m_extra_size = 4;
    }
    // The check runs on a copy without the 4 extra bytes kept in m_format.
    WaveFormat pcm = m_format;
    pcm.m_extra_size = 0;
    if (!is_playable_pcm(pcm)) {
        ov_clear(m_file.get());
        m_open = false;
        KQ_THROW_UNREACHABLE("unknown sound stream format");
    }
    const ogg_int64_t frames = ov_pcm_total(m_file.get(), -1);
    // For example, 441000 stereo frames make 1764000 bytes. A negative total from the decoder
    // gives a size of 0.
    m_data_size = frames > 0 ? static_cast<uint32_t>(static_cast<uint64_t>(frames) * m_format.m_block_align) : 0;
    set_duration_from_size();
}

void OggFileLoader::close()
{
    std::lock_guard<std::mutex> lock(ogg_decoder_mutex);
    ov_clear(m_file.get());
    m_open = false;
}

void OggFileLoader::read(uint8_t* destination, uint32_t count, uint32_t& delivered)
{
    delivered = 0;
    if (count == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(ogg_decoder_mutex);
    if (!m_open) {
        return;
    }
    // The decoder answers a room of less than one frame with an error: such
    // a room ends the read instead.
    const uint32_t frame = m_format.m_block_align;
    int errors = 0;
    int section = 0;
    while (count - delivered >= frame) {
        const uint32_t room = std::min<uint32_t>(count - delivered, INT_MAX);
        // Only whole frames are asked for: with a block align of 4 and 10 bytes of room, 8 are
        // requested.
        const uint32_t wanted = room - room % frame;
        const long result = ov_read(m_file.get(), reinterpret_cast<char*>(destination + delivered),
                                    static_cast<int>(wanted), 0, 2, 1, &section);
        if (result == 0) {
            break;
        }
        if (result < 0) {
            // A hole in the data is skipped; an error that lasts ends the data.
            ++m_decoder_errors;
            if (++errors >= max_decoder_errors) {
                break;
            }
            continue;
        }
        // A good read resets the run, so only consecutive failures end the read.
        errors = 0;
        delivered += static_cast<uint32_t>(result);
    }
}

void OggFileLoader::read_extra(uint8_t* /*destination*/)
{
}

void OggFileLoader::rewind()
{
    std::lock_guard<std::mutex> lock(ogg_decoder_mutex);
    if (m_open) {
        // The seek's result is not checked.
        ov_time_seek(m_file.get(), 0.0);
    }
}

} // namespace kq::sound_system_dx8_pc
