#pragma once

#include <cstdint>
#include <streambuf>
#include <vector>

namespace kq::input_output {

// Reads another stream buffer (not owned) but takes at most `limit` bytes
// from it, counting them: a size cap then holds on the bytes actually read,
// whatever size the source reported (a device reports none, a file may grow).
// A reader with a cap reads through a limit one past it, and a count past
// the cap means the source was too large.
class CappedInputBuffer : public std::streambuf
{
public:
    CappedInputBuffer(std::streambuf* source, uint64_t limit);

    // The bytes taken from the source so far, read-ahead included.
    uint64_t bytes_read() const { return m_read; }

protected:
    int_type underflow() override;

private:
    std::streambuf* m_source;
    uint64_t m_left;
    uint64_t m_read;
    std::vector<char> m_piece;
};

} // namespace kq::input_output
