#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "RealFrame.h"

namespace kq::graphics_soft_pc {
struct FrameCommand;
class TexelBuffer;
} // namespace kq::graphics_soft_pc

// Turns the commands the software device is about to rasterise into a
// RealFrame (as its frame observer), copying each texture once.
class FrameRecorder
{
public:
    void record(const kq::graphics_soft_pc::FrameCommand* commands, size_t count);
    // The frame recorded so far, named; the recorder starts afresh.
    RealFrame take(const std::string& name);

private:
    int32_t texture_index(const kq::graphics_soft_pc::TexelBuffer* texels);

    RealFrame m_frame;
    std::map<const kq::graphics_soft_pc::TexelBuffer*, int32_t> m_texture_indices;
};
