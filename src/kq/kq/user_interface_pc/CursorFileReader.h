#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kq/user_interface_pc/CursorAnimation.h"

namespace kq::user_interface_pc {

// Reads cursor files: ".cur" (and ".ico") image directories with bitmap or
// PNG pictures, and ".ani" animations of them. The bytes come from data
// files, so every offset and size is checked and the results are capped;
// anything malformed raises the unreachable-point exception.
class CursorFileReader
{
public:
    static constexpr int32_t max_side = 256;
    static constexpr size_t max_frames = 64;
    static constexpr size_t max_steps = 1024;
    static constexpr size_t max_file_size = size_t(8) << 20;
    // A step shows for 1 jiffy to one minute.
    static constexpr uint32_t max_step_jiffies = 3600;

    // The kind is told by the bytes, not by a file name.
    static CursorAnimation read(const std::string& bytes);
};

} // namespace kq::user_interface_pc
