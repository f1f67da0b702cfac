#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>

#include "kq/file_system_pc/zip/ArchiveFile.h"

namespace kq::file_system_pc::zip {

// Read-only buffer over one stored entry of an archive: the get area shows a
// window of at most 256 KiB of the entry, refilled from the archive (a
// stream of its own, or the file shared by all entries' buffers) as it is
// read; block reads of a window or more go straight into the caller's buffer.
// Positions are entry-relative to callers and archive positions inside.
// When the archive ends inside the entry, the bytes before that point are
// delivered and the read past it fails (the stream's bad state).
class ZipBuffer : public std::streambuf
{
public:
    static constexpr uint64_t window_bytes = 0x40000;

    ZipBuffer(const std::shared_ptr<std::istream>& archive, uint64_t entry_start, uint32_t entry_size);
    ZipBuffer(const std::shared_ptr<ArchiveFile>& archive, uint64_t entry_start, uint32_t entry_size);
    ~ZipBuffer() override;

protected:
    std::streambuf* setbuf(char_type* buffer, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode mode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;
    std::streamsize showmanyc() override;
    std::streamsize xsgetn(char_type* buffer, std::streamsize count) override;
    int_type underflow() override;
    int_type pbackfail(int_type character) override;
    std::streamsize xsputn(const char_type* data, std::streamsize count) override;
    int_type overflow(int_type character) override;

private:
    void fill(uint64_t position);
    uint64_t read_archive(uint64_t position, char* buffer, uint64_t count);
    // An empty get area at `position`.
    void empty_window_at(uint64_t position);
    pos_type seek_to(uint64_t target);
    uint64_t read_position() const { return m_window_start + static_cast<uint64_t>(gptr() - eback()); }
    uint64_t window_end() const { return m_window_start + m_window_length; }

    std::shared_ptr<std::istream> m_archive;
    std::shared_ptr<ArchiveFile> m_file;
    // Allocated at the first fill, never cleared: every byte shown is read first.
    std::unique_ptr<char[]> m_window;
    uint64_t m_window_capacity = 0;
    uint64_t m_entry_start;
    uint64_t m_entry_end;
    uint64_t m_position = 0;
    // Entry bytes actually in the window; fewer than asked for when the archive ended.
    uint64_t m_window_length = 0;
    uint64_t m_window_start = 0;
    bool m_archive_ended = false;
};

} // namespace kq::file_system_pc::zip
