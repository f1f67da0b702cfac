#pragma once

#include <cstdint>

#include "kq/base_game/FontMetrics.h"
#include "kq/base_game/RenderedGlyph.h"

namespace kq::base_game {

// A face opened at one pixel size and style by a BaseFontRasterizer. Used by
// one thread at a time.
class BaseRasterizerFace
{
public:
    virtual ~BaseRasterizerFace() = default;

    virtual FontMetrics metrics() const = 0;
    // A character that cannot be drawn gives an empty box and surface.
    virtual RenderedGlyph render(uint16_t code_unit) = 0;
};

} // namespace kq::base_game
