#pragma once

#include <cstdint>
#include <optional>

namespace kq::test_support {

// The process's resident set in bytes, as the kernel counts it; 0 when it cannot be read.
class ResidentMemory
{
public:
    static uint64_t bytes();
    // What the program holds allocated: in use in every arena and blocks
    // mapped on their own, with the pixel blocks the software device maps
    // outside the heap.
    static uint64_t heap_bytes();
    // The device's own pixel blocks; none when the software device is not loaded.
    static std::optional<uint64_t> device_pixel_bytes();
};

} // namespace kq::test_support
