#pragma once

#include <cstdint>

namespace kq::soak {

// The process's resident set in bytes, as the kernel counts it; 0 when it cannot be read.
class ResidentMemory
{
public:
    static uint64_t bytes();
    // What the program holds allocated on the heap: in use in every arena, and blocks mapped on their own.
    static uint64_t heap_bytes();
};

} // namespace kq::soak
