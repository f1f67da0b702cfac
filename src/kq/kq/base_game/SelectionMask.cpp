/*
 * Reads and writes the one-bit mask resource and answers pixel queries on it. load parses the
 * five-byte header and checks the stream's length when it can. It reads the bits in pieces and
 * commits width, height, flag and bits only once all have arrived. save writes the same layout
 * back. is_set clamps points into the mask, while set ignores points outside it.
 */
#include "kq/base_game/SelectionMask.h"

#include <algorithm>

#include "kq/Exception.h"
#include "kq/ExceptionArgument.h"
#include "kq/ExceptionMessage.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(SelectionMask)

namespace {

// The flag byte, then width and height as two bytes each.
constexpr uint32_t header_bytes = 5;

// wanted is the whole byte count the header implies, reported with the mask's name.
[[noreturn]] void throw_short(const resource_manager::BaseResource& mask, uint32_t wanted)
{
    throw Exception(ExceptionMessage("The selection mask {0} is shorter than its header says ({1} bytes)",
                                     ExceptionArgument::text(mask.id().m_name),
                                     ExceptionArgument::number(wanted)));
}

// The bytes left from the read position, or -1 for a stream that cannot seek.
std::streamoff bytes_left(std::istream& stream)
{
    const std::istream::pos_type position = stream.tellg();
    if (position == std::istream::pos_type(-1)) {
        return -1;
    }
    // Measuring the end moves the read position, so it is restored before returning.
    stream.seekg(0, std::ios_base::end);
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(position);
    // A failed seek leaves the stream in an error state; clearing it and seeking back lets the
    // caller still read, with -1 meaning the length is unknown rather than short.
    if (end == std::istream::pos_type(-1) || !stream) {
        stream.clear();
        stream.seekg(position);
        return -1;
    }
    return end - position;
}

} // namespace

SelectionMask::SelectionMask()
    : SelectionMask(0, 0, false)
{
}

// An all-set mask keeps an empty bit vector.
SelectionMask::SelectionMask(int32_t width, int32_t height, bool all_set)
    : m_width(width)
    , m_height(height)
    , m_all_set(all_set)
{
    if (!all_set) {
        m_bits.assign(bit_bytes(width, height), 0);
    }
}

SelectionMask::~SelectionMask() = default;

// For example, 10 by 3 is 30 bits, so 30 / 8 + 1 = 4 bytes; 16 by 1 gives 3 bytes, one to spare.
// Sizes read from a file are at most 65535, so the product fits in 32 bits.
uint32_t SelectionMask::bit_bytes(int32_t width, int32_t height)
{
    return static_cast<uint32_t>(width) * static_cast<uint32_t>(height) / 8u + 1u;
}

void SelectionMask::load(std::istream& stream)
{
    uint8_t header[header_bytes];
    stream.read(reinterpret_cast<char*>(header), header_bytes);
    if (static_cast<uint32_t>(stream.gcount()) != header_bytes) {
        throw_short(*this, header_bytes);
    }
    const bool all_set = header[0] != 0;
    // Little-endian: bytes 0x20 then 0x01 give 288.
    const int32_t width = header[1] | (header[2] << 8);
    const int32_t height = header[3] | (header[4] << 8);
    std::vector<uint8_t> bits;
    if (!all_set) {
        const uint32_t count = bit_bytes(width, height);
        const std::streamoff left = bytes_left(stream);
        // When the length is known, a short file is rejected before any byte is allocated; a left
        // of -1 skips the check.
        if (left >= 0 && left < static_cast<std::streamoff>(count)) {
            throw_short(*this, header_bytes + count);
        }
        // A stream that cannot tell its length is read in pieces, so the
        // vector grows only with bytes that arrived.
        constexpr uint32_t piece = 64 * 1024;
        // With count 150000 the pieces are 65536, 65536 and 18928 bytes.
        while (bits.size() < count) {
            const std::size_t start = bits.size();
            bits.resize(start + std::min<uint32_t>(piece, count - static_cast<uint32_t>(start)));
            stream.read(reinterpret_cast<char*>(bits.data() + start), static_cast<std::streamsize>(bits.size() - start));
            if (static_cast<std::size_t>(stream.gcount()) != bits.size() - start) {
                throw_short(*this, header_bytes + count);
            }
        }
    }
    // Members change only after every read succeeded, so a throw leaves the previous mask as it
    // was.
    m_width = width;
    m_height = height;
    m_all_set = all_set;
    m_bits.swap(bits);
}

void SelectionMask::save(std::ostream& stream)
{
    // Only the low 16 bits of each size are written, the same two bytes load reads.
    const uint8_t header[header_bytes] = {
        static_cast<uint8_t>(m_all_set ? 1 : 0), static_cast<uint8_t>(m_width & 0xff),
        static_cast<uint8_t>((m_width >> 8) & 0xff), static_cast<uint8_t>(m_height & 0xff),
        static_cast<uint8_t>((m_height >> 8) & 0xff)};
    stream.write(reinterpret_cast<const char*>(header), header_bytes);
    // An all-set mask is the header alone.
    if (!m_all_set) {
        stream.write(reinterpret_cast<const char*>(m_bits.data()), static_cast<std::streamsize>(m_bits.size()));
    }
}

bool SelectionMask::is_set(int32_t x, int32_t y) const
{
    if (m_all_set) {
        return true;
    }
    // Clamping into an empty mask would index before the bits.
    if (m_width <= 0 || m_height <= 0) {
        return false;
    }
    // A point at x = -5 reads column 0 and one past the right edge reads column width - 1, so edge
    // pixels answer for points outside.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    // Row-major bit index: in a width-10 mask, (3, 2) is bit 23, which is byte 2, bit 7.
    const uint32_t n = static_cast<uint32_t>(y) * static_cast<uint32_t>(m_width) + static_cast<uint32_t>(x);
    return (m_bits[n / 8] & (1u << (n % 8))) != 0;
}

void SelectionMask::set(int32_t x, int32_t y, bool value)
{
    // Unlike is_set, there is no clamping here; an all-set mask has no bits to change.
    if (m_all_set || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    const uint32_t n = static_cast<uint32_t>(y) * static_cast<uint32_t>(m_width) + static_cast<uint32_t>(x);
    if (value) {
        m_bits[n / 8] = static_cast<uint8_t>(m_bits[n / 8] | (1u << (n % 8)));
    } else {
        m_bits[n / 8] = static_cast<uint8_t>(m_bits[n / 8] & ~(1u << (n % 8)));
    }
}

} // namespace kq::base_game
