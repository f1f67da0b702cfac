#pragma once

#include <cstdint>

#include "kq/graphics_soft_pc/FrameCommand.h"

namespace kq::graphics_soft_pc {

// Whether a recorded command sets every pixel of a width x height target to
// a value that does not depend on what was there: a clear of the whole
// target, or one opaque rectangle over all of it (two triangles split along
// its diagonal, no scissor, no culling, written as it is or alpha-blended
// with alpha 255 at every pixel). What was drawn before it in the frame
// cannot show, so the rasteriser skips it.
bool covers_target(const FrameCommand& command, uint32_t width, uint32_t height);

} // namespace kq::graphics_soft_pc
