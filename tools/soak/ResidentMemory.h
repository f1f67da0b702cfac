#pragma once

#include <cstdint>

namespace kq::soak {

// The process's resident set in bytes, as the kernel counts it; 0 when it cannot be read.
class ResidentMemory
{
public:
    static uint64_t bytes();
};

} // namespace kq::soak
