#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

namespace kq::resource_manager {

// The byte length of a stream; the stream's position is left where it was.
// A stream already failed reports all bits set.
uint32_t stream_length(std::istream& stream);
uint32_t stream_length(std::ostream& stream);
// The whole 64-bit length, for the size caps: a file past 4 GiB must not
// pass as its low 32 bits. A stream whose end cannot be found reports all
// bits set.
uint64_t stream_size(std::istream& stream);

} // namespace kq::resource_manager
