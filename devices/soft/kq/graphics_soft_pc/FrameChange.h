#pragma once

#include <cstddef>
#include <cstdint>

#include "kq/graphics_soft_pc/ClipRect.h"
#include "kq/graphics_soft_pc/FrameCommand.h"

namespace kq::graphics_soft_pc {

// Whether two recorded commands draw the same pixels over the same target:
// every field the rasteriser reads is equal, and their textures are the same
// texel buffers (published buffers never change, so the same buffer held by
// both means the same texels).
bool same_command(const FrameCommand& a, const FrameCommand& b);

// The pixels of a width x height target a command may write (a little
// wider than its triangles' corners, never beyond its clip rectangle).
ClipRect command_bounds(const FrameCommand& command, uint32_t width, uint32_t height);

// Where drawing `count` commands can give other pixels than drawing as many
// others over the same target, command for command: the bounds of each pair
// that differs, both old and new, joined in one rectangle (empty when every
// pair is alike).
ClipRect changed_area(const FrameCommand* now, const FrameCommand* before, size_t count, uint32_t width,
                      uint32_t height);

} // namespace kq::graphics_soft_pc
