/*
 * Finds stream lengths by seeking the stream buffer to its end, reading the position and seeking
 * back to where it was. Two functions keep 32 bits and one keeps the full 64-bit length. For a 5
 * GiB file (5368709120 bytes) stream_length gives the low 32 bits, 1073741824, while stream_size
 * gives 5368709120.
 */
#include "kq/resource_manager/StreamLength.h"

namespace kq::resource_manager {

uint32_t stream_length(std::istream& stream)
{
    const std::istream::pos_type position = stream.tellg();
    if (stream.good() && stream.rdbuf() != nullptr) {
        // The buffer is seeked directly rather than through seekg; a stream that is not good skips
        // the seek.
        stream.rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    }
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(position, std::ios_base::beg);
    // A failed tellg gives -1, which the cast turns into UINT32_MAX.
    return static_cast<uint32_t>(static_cast<std::streamoff>(end));
}

uint64_t stream_size(std::istream& stream)
{
    const std::istream::pos_type position = stream.tellg();
    if (stream.good() && stream.rdbuf() != nullptr) {
        stream.rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    }
    const std::streamoff end = stream.tellg();
    stream.seekg(position, std::ios_base::beg);
    // A negative end (-1 from a failed tellg) becomes UINT64_MAX, and the cap checks treat that as
    // too large.
    return end < 0 ? UINT64_MAX : static_cast<uint64_t>(end);
}

uint32_t stream_length(std::ostream& stream)
{
    const std::ostream::pos_type position = stream.tellp();
    if (stream.good() && stream.rdbuf() != nullptr) {
        stream.rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::out);
    }
    const std::ostream::pos_type end = stream.tellp();
    stream.seekp(position, std::ios_base::beg);
    return static_cast<uint32_t>(static_cast<std::streamoff>(end));
}

} // namespace kq::resource_manager
