#pragma once

#include <cstdint>

namespace kq::mathematics {

// What a key-frame track does before its first key and after its last one.
// Stored as a 32-bit integer; values outside the list can come from files.
enum class KeyTrackRepeatType : int32_t
{
    hold = 0,      // the end key's value stays
    loop = 1,      // the key range repeats
    ping_pong = 2, // the key range repeats backwards and forwards alternately
};

} // namespace kq::mathematics
