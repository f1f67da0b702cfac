#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

namespace kq::resource_manager {

// The byte length of a stream; the stream's position is left where it was.
// A stream already failed reports all bits set.
uint32_t stream_length(std::istream& stream);
uint32_t stream_length(std::ostream& stream);

} // namespace kq::resource_manager
