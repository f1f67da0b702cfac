/*
 * A stream buffer that refills its get area from the source in pieces of at most 64 KiB, never
 * asking for more than the bytes left under the limit, and counting every byte taken.
 */
#include "kq/input_output/CappedInputBuffer.h"

#include <algorithm>

namespace kq::input_output {

namespace {

constexpr size_t piece_bytes = 64 * 1024;

} // namespace

CappedInputBuffer::CappedInputBuffer(std::streambuf* source, uint64_t limit)
    : m_source(source)
    , m_left(limit)
    , m_read(0)
{
}

CappedInputBuffer::int_type CappedInputBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (m_source == nullptr || m_left == 0) {
        return traits_type::eof();
    }
    if (m_piece.empty()) {
        m_piece.resize(piece_bytes);
    }
    // With 10 bytes left under the limit only 10 are requested, so the source is never read past
    // the cap.
    const std::streamsize wanted = static_cast<std::streamsize>(std::min<uint64_t>(m_left, m_piece.size()));
    const std::streamsize got = m_source->sgetn(m_piece.data(), wanted);
    if (got <= 0) {
        return traits_type::eof();
    }
    m_left -= static_cast<uint64_t>(got);
    m_read += static_cast<uint64_t>(got);
    setg(m_piece.data(), m_piece.data(), m_piece.data() + got);
    return traits_type::to_int_type(*gptr());
}

} // namespace kq::input_output
