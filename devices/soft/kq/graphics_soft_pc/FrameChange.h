#pragma once

#include <cstddef>
#include <cstdint>

#include "kq/graphics_soft_pc/ChangedRegion.h"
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

// Where drawing the commands `now` can give other pixels than drawing the
// commands `before` over the same target. Commands are paired in order from
// the first and, when the counts differ, also from the last back (a command
// added or dropped in between leaves the later ones paired). A pair that
// differs adds both commands' bounds; a command left without a pair, its own.
ChangedRegion changed_region(const FrameCommand* now, size_t now_count, const FrameCommand* before,
                             size_t before_count, uint32_t width, uint32_t height);

} // namespace kq::graphics_soft_pc
