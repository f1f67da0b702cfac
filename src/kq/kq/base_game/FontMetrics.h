#pragma once

namespace kq::base_game {

// The line metrics of a face at one pixel size, in pixels.
struct FontMetrics
{
    float height = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float line_spacing = 0.0f;
    float space_width = 0.0f;
};

} // namespace kq::base_game
