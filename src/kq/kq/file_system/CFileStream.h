#pragma once

#include <cstdio>
#include <ios>
#include <istream>
#include <ostream>
#include <string>

#include <ext/stdio_filebuf.h>

#include "kq/file_system/FileSync.h"
#include "kq/system_tools/Utf8.h"

namespace kq::file_system {

// A standard stream of the given kind over a C stream that it opens with a
// wide path (UTF-8 at the OS boundary) and owns. The buffer reads and writes
// the C stream's descriptor directly. On destruction the buffer is closed
// first (an output stream writes out what it holds), then the C stream.
template <class Stream>
class CFileStream : public Stream
{
public:
    using char_type = typename Stream::char_type;

    CFileStream(const std::wstring& path, const char* mode, std::ios_base::openmode open_mode)
        : CFileStream(std::fopen(system_tools::to_utf8(path).c_str(), mode), open_mode)
    {
    }

    // Takes a C stream opened elsewhere (null: a failed open).
    CFileStream(std::FILE* file, std::ios_base::openmode open_mode)
        : Stream(nullptr)
        , m_file(file)
        , m_buffer(m_file, open_mode)
    {
        this->rdbuf(&m_buffer);
        if (m_file == nullptr) {
            this->setstate(std::ios_base::failbit);
        }
    }

    ~CFileStream() override
    {
        close_buffer();
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }

    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    bool is_open() const { return m_file != nullptr && m_buffer.is_open(); }

protected:
    // Flushes, syncs and closes, checking each step; the destructor's close
    // cannot report a failure, a save that must survive needs this.
    bool close_durably()
    {
        if (m_file == nullptr) {
            return false;
        }
        this->flush();
        bool written = !this->fail() && m_buffer.is_open();
        written = close_buffer() && written;
        written = sync_to_storage(m_file) && written;
        written = std::fclose(m_file) == 0 && written;
        m_file = nullptr;
        this->setstate(std::ios_base::failbit);
        return written;
    }

private:
    // A write that fails while a locale is imbued (an archive restoring the
    // stream's own) leaves the buffer without a converter, and its close then
    // throws std::bad_cast: that is a failed write like any other.
    bool close_buffer() noexcept
    {
        try {
            return m_buffer.close() != nullptr;
        } catch (...) {
            return false;
        }
    }

    std::FILE* m_file;
    __gnu_cxx::stdio_filebuf<char_type> m_buffer;
};

} // namespace kq::file_system
