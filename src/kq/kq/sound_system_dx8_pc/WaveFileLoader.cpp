/*
 * Reads a RIFF/WAVE stream. open checks the header, then walks the chunks from the stream's
 * current position to find the format and the sample data, and leaves the stream at the first
 * sample byte. read then hands out sample bytes, never past the data's end, and counts them in
 * m_read_offset. rewind seeks back to the data start and zeroes that count. The stream shared with
 * the base loader holds the only read position, so read_format must run while the stream sits at
 * the format chunk's body.
 */
#include "kq/sound_system_dx8_pc/WaveFileLoader.h"

#include <algorithm>
#include <cstring>

#include "kq/Exception.h"
#include "kq/sound_system_dx8_pc/PlayableFormat.h"

namespace kq::sound_system_dx8_pc {

namespace {

// Little-endian: the bytes 0x10 0x00 give 16.
uint16_t le16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t le32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// True only when all count bytes arrived; a short read leaves the stream's eof and fail flags set.
bool read_exactly(std::istream& stream, uint8_t* destination, size_t count)
{
    stream.read(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(count));
    return static_cast<size_t>(stream.gcount()) == count;
}

[[noreturn]] void unknown_format()
{
    KQ_THROW_UNREACHABLE("unknown sound stream format");
}

} // namespace

WaveFileLoader::WaveFileLoader(std::shared_ptr<std::istream> stream)
    : BaseLoader(std::move(stream))
    , m_data_start(0)
    , m_read_offset(0)
{
}

void WaveFileLoader::open()
{
    std::istream& in = *m_stream;
    // The length comes from seeking to the end and back, so the header may start anywhere in the
    // stream; all positions below are absolute.
    const std::streamoff start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    // Clears any flag the seek to the end left, so the seek back to the start can succeed.
    in.clear();
    in.seekg(start, std::ios::beg);
    if (start < 0 || end < start) {
        unknown_format();
    }

    uint8_t header[12];
    if (!read_exactly(in, header, sizeof(header)) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        unknown_format();
    }

    bool has_format = false;
    bool has_data = false;
    // Chunks begin after the 12-byte RIFF header.
    std::streamoff position = start + 12;
    uint8_t chunk[8];
    // A chunk header needs 8 bytes; the walk ends when fewer are left or when a read comes up
    // short.
    while (position + 8 <= end) {
        // A short read earlier sets the fail flag, which would make this seek do nothing.
        in.clear();
        in.seekg(position, std::ios::beg);
        if (!read_exactly(in, chunk, sizeof(chunk))) {
            break;
        }
        const uint32_t size = le32(chunk + 4);
        const std::streamoff body = position + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The stream sits at the chunk body, which read_format reads from; a later format
            // chunk is read again and overwrites the earlier one.
            if (!read_format(size)) {
                unknown_format();
            }
            has_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Samples cannot be sized without a format, so a data chunk before the format chunk is
            // rejected.
            if (!has_format) {
                unknown_format();
            }
            const std::streamoff available = end - body;
            m_data_start = static_cast<uint32_t>(body);
            // A chunk that claims more than the stream holds is cut: 1000 bytes claimed with 600
            // left gives 600.
            m_data_size = static_cast<uint32_t>(std::min<std::streamoff>(size, available));
            has_data = true;
            break;
        }
        // Chunks are padded to an even size.
        position = body + static_cast<std::streamoff>(size) + (size & 1);
    }
    if (!has_format) {
        unknown_format();
    }
    if (!has_data) {
        // A format without samples: the sound reports it as blank.
        m_data_start = static_cast<uint32_t>(end);
        m_data_size = 0;
    }
    // Whole sample frames only.
    m_data_size -= m_data_size % m_format.m_block_align;
    m_extra_size = 0;
    set_duration_from_size();
    // Leaves the stream at the first sample byte for read.
    rewind();
}

bool WaveFileLoader::read_format(uint32_t chunk_size)
{
    uint8_t bytes[16];
    // Only the 16 PCM bytes are read; a longer chunk's tail is passed over by the walk, which
    // advances by the chunk's stated size.
    if (chunk_size < sizeof(bytes) || !read_exactly(*m_stream, bytes, sizeof(bytes))) {
        return false;
    }
    m_format.m_format_tag = le16(bytes);
    m_format.m_channels = le16(bytes + 2);
    m_format.m_samples_per_second = le32(bytes + 4);
    // Bytes 8 to 11 hold the header's byte rate, which is recomputed below.
    m_format.m_block_align = le16(bytes + 12);
    m_format.m_bits_per_sample = le16(bytes + 14);
    m_format.m_extra_size = 0;
    if (!is_playable_pcm(m_format)) {
        return false;
    }
    // PCM defines the byte rate; a header that says otherwise is not trusted.
    m_format.m_average_bytes_per_second = m_format.m_samples_per_second * m_format.m_block_align;
    return true;
}

void WaveFileLoader::close()
{
}

void WaveFileLoader::read(uint8_t* destination, uint32_t count, uint32_t& delivered)
{
    delivered = 0;
    std::istream& in = *m_stream;
    in.clear();
    // What is left of the data caps the request: with 1000 bytes of data, 900 already read and a
    // count of 256, 100 are read. The inner min keeps an offset past the end from wrapping.
    const uint32_t wanted = std::min(count, m_data_size - std::min(m_read_offset, m_data_size));
    if (wanted == 0) {
        return;
    }
    in.read(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(wanted));
    // A stream shorter than its data chunk can deliver fewer bytes than wanted.
    delivered = static_cast<uint32_t>(in.gcount());
    m_read_offset += delivered;
}

void WaveFileLoader::read_extra(uint8_t* /*destination*/)
{
}

void WaveFileLoader::rewind()
{
    // Clears the flags a short read left, so the seek takes effect.
    m_stream->clear();
    m_stream->seekg(static_cast<std::streamoff>(m_data_start), std::ios::beg);
    m_read_offset = 0;
}

} // namespace kq::sound_system_dx8_pc
