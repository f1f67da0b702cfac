/*
 * Serves one stored entry as a read-only stream. fill loads a window of the entry from either the
 * archive stream or the shared ArchiveFile, and underflow and xsgetn step from window to window.
 * The seek overrides turn entry-relative positions into archive positions, reusing the window when
 * the target lies inside it. A short archive read sets m_archive_ended, and the next read that
 * needs more bytes then throws.
 */
#include "kq/file_system_pc/zip/ZipBuffer.h"

#include <algorithm>
#include <cstring>

#include "kq/Exception.h"

namespace kq::file_system_pc::zip {

ZipBuffer::ZipBuffer(const std::shared_ptr<std::istream>& archive, uint64_t entry_start, uint32_t entry_size)
    : m_archive(archive)
    , m_entry_start(entry_start)
    , m_entry_end(entry_start + entry_size)
{
    // Loading the first window here means the first read already finds bytes in the get area.
    fill(m_entry_start);
}

ZipBuffer::ZipBuffer(const std::shared_ptr<ArchiveFile>& archive, uint64_t entry_start, uint32_t entry_size)
    : m_file(archive)
    , m_entry_start(entry_start)
    , m_entry_end(entry_start + entry_size)
{
    fill(m_entry_start);
}

ZipBuffer::~ZipBuffer() = default;

void ZipBuffer::fill(uint64_t position)
{
    // position may equal m_entry_end, which gives an empty window at the end; anything outside the
    // entry throws.
    if (position < m_entry_start || position > m_entry_end) {
        KQ_THROW_UNREACHABLE("over the line");
    }
    const uint64_t wanted = std::min(window_bytes, m_entry_end - position);
    if (!m_window) {
        // No larger than the entry: most are far smaller than a window.
        m_window_capacity = std::max<uint64_t>(std::min(window_bytes, m_entry_end - m_entry_start), 1);
        m_window.reset(new char[m_window_capacity]);
    }
    // At the entry's end nothing is read, and the get area is left empty.
    const uint64_t got = wanted != 0 ? read_archive(position, m_window.get(), wanted) : 0;
    m_window_start = position;
    m_window_length = got;
    m_archive_ended = got < wanted;
    m_position = position;
    setg(m_window.get(), m_window.get(), m_window.get() + got);
}

void ZipBuffer::empty_window_at(uint64_t position)
{
    m_window_start = position;
    m_window_length = 0;
    m_position = position;
    setg(m_window.get(), m_window.get(), m_window.get());
}

uint64_t ZipBuffer::read_archive(uint64_t position, char* buffer, uint64_t count)
{
    if (m_file) {
        return m_file->read_at(position, buffer, count);
    }
    // An earlier short read leaves eof and fail set, which would make seekg fail, so the flags are
    // cleared before every seek.
    m_archive->clear();
    m_archive->seekg(static_cast<std::streamoff>(position));
    if (!*m_archive) {
        return 0;
    }
    m_archive->read(buffer, static_cast<std::streamsize>(count));
    return static_cast<uint64_t>(m_archive->gcount());
}

std::streambuf* ZipBuffer::setbuf(char_type*, std::streamsize)
{
    KQ_THROW_NOT_IMPLEMENTED();
}

ZipBuffer::pos_type ZipBuffer::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode)
{
    uint64_t base = 0;
    switch (direction) {
    case std::ios_base::beg:
        base = m_entry_start;
        break;
    case std::ios_base::end:
        base = m_entry_end;
        break;
    case std::ios_base::cur:
        if (offset == 0) {
            // tellg lands here; answering from the get pointer avoids a refill.
            return pos_type(static_cast<off_type>(read_position() - m_entry_start));
        }
        base = read_position();
        break;
    default:
        KQ_THROW_UNREACHABLE("wtf?");
    }
    int64_t target = 0;
    // Example: for an entry at archive position 100, seekg(10) gives 100 + 10 = 110 and reports
    // 10. A negative sum throws here; a target before the entry or past its end throws in fill.
    if (__builtin_add_overflow(static_cast<int64_t>(base), static_cast<int64_t>(offset), &target) || target < 0) {
        KQ_THROW_UNREACHABLE("over the line");
    }
    return seek_to(static_cast<uint64_t>(target));
}

ZipBuffer::pos_type ZipBuffer::seekpos(pos_type position, std::ios_base::openmode mode)
{
    return seekoff(off_type(position), std::ios_base::beg, mode);
}

ZipBuffer::pos_type ZipBuffer::seek_to(uint64_t target)
{
    // A target equal to the window's end keeps the window with the get area used up, so the next
    // read refills from there.
    if (target < m_window_start || target > window_end()) {
        fill(target);
    } else {
        setg(eback(), eback() + (target - m_window_start), egptr());
        m_position = target;
    }
    return pos_type(static_cast<off_type>(m_position - m_entry_start));
}

std::streamsize ZipBuffer::showmanyc()
{
    // Called with the get area used up: what the entry still holds after it.
    if (m_archive_ended || window_end() >= m_entry_end) {
        return -1;
    }
    // Example: a window ending at 400 in an entry ending at 1000 reports 600 more bytes.
    return static_cast<std::streamsize>(m_entry_end - window_end());
}

std::streamsize ZipBuffer::xsgetn(char_type* buffer, std::streamsize count)
{
    // Block reads (istream::read) come here; copy window by window.
    std::streamsize copied = 0;
    while (copied < count) {
        if (gptr() == egptr()) {
            // Hand over what lies before the archive's end first; the next read fails.
            if (m_archive_ended && copied > 0) {
                break;
            }
            const uint64_t position = window_end();
            const uint64_t wanted = std::min<uint64_t>(uint64_t(count - copied), m_entry_end - position);
            // Example: a 1 MiB request at a window's end goes into the caller's buffer in one
            // archive read; smaller requests go through underflow and the window.
            if (!m_archive_ended && wanted >= window_bytes) {
                // Straight into the caller's buffer, not through the window.
                const uint64_t got = read_archive(position, buffer + copied, wanted);
                copied += static_cast<std::streamsize>(got);
                // The window restarts empty after the bytes just read, so window_end and later
                // seeks stay right.
                empty_window_at(position + got);
                m_archive_ended = got < wanted;
                if (m_archive_ended && copied == 0) {
                    KQ_THROW_UNREACHABLE("the archive ends inside the entry");
                }
                continue;
            }
            if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
                break;
            }
        }
        const std::streamsize part = std::min<std::streamsize>(egptr() - gptr(), count - copied);
        std::memcpy(buffer + copied, gptr(), static_cast<std::size_t>(part));
        // part is never more than the window's capacity (256 KiB), so the cast to int keeps its
        // value.
        gbump(static_cast<int>(part));
        copied += part;
    }
    return copied;
}

ZipBuffer::int_type ZipBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (m_archive_ended) {
        KQ_THROW_UNREACHABLE("the archive ends inside the entry");
    }
    if (window_end() >= m_entry_end) {
        return traits_type::eof();
    }
    // The next window starts where this one ended; an empty result means the archive ended before
    // the entry did.
    fill(window_end());
    if (gptr() == egptr()) {
        KQ_THROW_UNREACHABLE("the archive ends inside the entry");
    }
    return traits_type::to_int_type(*gptr());
}

ZipBuffer::int_type ZipBuffer::pbackfail(int_type)
{
    // No putting back across a window start.
    return traits_type::eof();
}

std::streamsize ZipBuffer::xsputn(const char_type*, std::streamsize)
{
    // The buffer is read-only, so every write throws.
    KQ_THROW_NOT_IMPLEMENTED();
}

ZipBuffer::int_type ZipBuffer::overflow(int_type)
{
    KQ_THROW_NOT_IMPLEMENTED();
}

} // namespace kq::file_system_pc::zip
