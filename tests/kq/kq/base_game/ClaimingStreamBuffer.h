#pragma once

#include <algorithm>
#include <cstdint>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace kq::test {

// A source that reports one size when asked for its end and gives another
// number of bytes (`head`, then `fill`), counting what it gives: a reader's
// size cap must hold on the bytes it reads, and a refusal by size must read
// nothing.
class ClaimingStreamBuffer : public std::streambuf
{
public:
    ClaimingStreamBuffer(uint64_t claimed, uint64_t given, char fill = 'a', std::string head = {})
        : m_claimed(claimed)
        , m_given(given)
        , m_fill(fill)
        , m_head(std::move(head))
        , m_piece(4096)
    {
    }

    // The bytes the reader took (what it left in the buffer not counted).
    uint64_t bytes_given() const { return m_handed - static_cast<uint64_t>(egptr() - gptr()); }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        const std::streamsize count = give(m_piece.data(), static_cast<std::streamsize>(m_piece.size()));
        if (count == 0) {
            return traits_type::eof();
        }
        setg(m_piece.data(), m_piece.data(), m_piece.data() + count);
        return traits_type::to_int_type(*gptr());
    }

    // Exactly what is asked for, so a reader asking for little takes little.
    std::streamsize xsgetn(char* out, std::streamsize count) override
    {
        std::streamsize done = std::min<std::streamsize>(count, egptr() - gptr());
        std::copy(gptr(), gptr() + done, out);
        gbump(static_cast<int>(done));
        while (done < count) {
            const std::streamsize piece = give(out + done, count - done);
            if (piece == 0) {
                break;
            }
            done += piece;
        }
        return done;
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) override
    {
        const uint64_t here = m_end - static_cast<uint64_t>(egptr() - gptr());
        if (direction == std::ios_base::cur && offset == 0) {
            return pos_type(off_type(here));
        }
        const uint64_t base = direction == std::ios_base::beg ? 0 : direction == std::ios_base::end ? m_claimed : here;
        return seekpos(pos_type(off_type(base) + offset), std::ios_base::in);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode) override
    {
        if (off_type(position) < 0) {
            return pos_type(off_type(-1));
        }
        setg(nullptr, nullptr, nullptr);
        m_end = static_cast<uint64_t>(off_type(position));
        return position;
    }

private:
    // The next bytes of the source into `out`.
    std::streamsize give(char* out, std::streamsize wanted)
    {
        const std::streamsize count = static_cast<std::streamsize>(
            std::min<uint64_t>(static_cast<uint64_t>(wanted), m_given - m_handed));
        const size_t from_head =
            m_handed < m_head.size() ? std::min(m_head.size() - size_t(m_handed), size_t(count)) : 0;
        if (from_head > 0) {
            std::copy_n(m_head.data() + m_handed, from_head, out);
        }
        std::fill_n(out + from_head, size_t(count) - from_head, m_fill);
        m_handed += static_cast<uint64_t>(count);
        m_end += static_cast<uint64_t>(count);
        return count;
    }

    uint64_t m_claimed;
    uint64_t m_given;
    char m_fill;
    std::string m_head;
    uint64_t m_handed = 0;
    // The position just past what was handed out.
    uint64_t m_end = 0;
    std::vector<char> m_piece;
};

} // namespace kq::test
