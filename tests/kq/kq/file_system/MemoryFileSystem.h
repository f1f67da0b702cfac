#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "kq/file_system/BaseFileSystem.h"

namespace kq::test {

// Files in memory that record the calls made on them; output streams land in
// m_files when released. An output stream can be made to fail after a number
// of bytes, as a full disk does, to test what the writers do with that.
class MemoryFileSystem : public file_system::BaseFileSystem
{
public:
    static constexpr std::size_t never = std::numeric_limits<std::size_t>::max();

    std::shared_ptr<std::istream> open_input(const std::wstring& path) override
    {
        m_calls.push_back(L"open_input " + path);
        const auto found = m_files.find(path);
        if (found == m_files.end()) {
            return nullptr;
        }
        return std::make_shared<std::istringstream>(found->second);
    }

    std::shared_ptr<std::ostream> open_output(const std::wstring& path) override
    {
        m_calls.push_back(L"open_output " + path);
        if (m_refused_outputs.count(path) != 0) {
            return nullptr;
        }
        auto stream = new LimitedStream(m_fail_output_after);
        return std::shared_ptr<std::ostream>(stream, [this, path](std::ostream* s) {
            m_files[path] = static_cast<LimitedStream*>(s)->m_buffer.m_bytes;
            delete s;
        });
    }

    // A new file replaces whatever was at the path; refused as an output is.
    std::shared_ptr<std::ostream> open_new_output(const std::wstring& path) override
    {
        m_calls.push_back(L"open_new_output " + path);
        if (m_refused_outputs.count(path) != 0) {
            return nullptr;
        }
        m_files.erase(path);
        return open_output(path);
    }

    bool create_directory(const std::wstring&) override { return false; }
    bool remove_directory(const std::wstring&) override { return false; }

    bool copy_file(const std::wstring& from, const std::wstring& to, bool overwrite) override
    {
        m_calls.push_back(L"copy_file " + from + L" " + to + (overwrite ? L" 1" : L" 0"));
        return m_copy_answer;
    }

    bool replace_file(const std::wstring& from, const std::wstring& to) override
    {
        m_calls.push_back(L"replace_file " + from + L" " + to);
        const auto found = m_files.find(from);
        if (found == m_files.end()) {
            return false;
        }
        m_files[to] = found->second;
        m_files.erase(from);
        return true;
    }

    // All or nothing, as the disk's reserved write: the limit and a refusal keep the old bytes.
    bool overwrite_file(const std::wstring& path, const std::string& bytes) override
    {
        m_calls.push_back(L"overwrite_file " + path);
        if (m_refused_outputs.count(path) != 0 || bytes.size() > m_fail_output_after) {
            return false;
        }
        m_files[path] = bytes;
        return true;
    }

    bool remove_file(const std::wstring& path) override
    {
        m_calls.push_back(L"remove_file " + path);
        return m_files.erase(path) > 0;
    }

    bool exists(const std::wstring& path) override { return m_files.count(path) > 0; }

    bool last_write_time(const std::wstring& path, int64_t& time) override
    {
        m_calls.push_back(L"last_write_time " + path);
        if (!m_files.count(path)) {
            return false;
        }
        time = 1234;
        return true;
    }

    std::map<std::wstring, std::string> m_files;
    std::vector<std::wstring> m_calls;
    bool m_copy_answer = true;
    std::size_t m_fail_output_after = never;
    std::map<std::wstring, bool> m_refused_outputs;

private:
    // Accepts its limit of bytes, then fails every write.
    class LimitedBuffer : public std::streambuf
    {
    public:
        explicit LimitedBuffer(std::size_t limit) : m_limit(limit) {}

        std::string m_bytes;

    protected:
        int_type overflow(int_type c) override
        {
            if (traits_type::eq_int_type(c, traits_type::eof())) {
                return traits_type::not_eof(c);
            }
            if (m_bytes.size() >= m_limit) {
                return traits_type::eof();
            }
            m_bytes.push_back(traits_type::to_char_type(c));
            return c;
        }

        // Only the end can be reached, which is all a length needs.
        pos_type seekoff(off_type off, std::ios_base::seekdir direction, std::ios_base::openmode) override
        {
            const auto end = static_cast<off_type>(m_bytes.size());
            const off_type target = direction == std::ios_base::beg ? off : end + off;
            return target == end ? pos_type(end) : pos_type(off_type(-1));
        }

        pos_type seekpos(pos_type pos, std::ios_base::openmode) override
        {
            return pos == pos_type(static_cast<off_type>(m_bytes.size())) ? pos : pos_type(off_type(-1));
        }

    private:
        std::size_t m_limit;
    };

    class LimitedStream : public std::ostream
    {
    public:
        explicit LimitedStream(std::size_t limit) : std::ostream(nullptr), m_buffer(limit) { rdbuf(&m_buffer); }

        LimitedBuffer m_buffer;
    };
};

} // namespace kq::test
