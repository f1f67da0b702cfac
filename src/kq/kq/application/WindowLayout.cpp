#include "kq/application/WindowLayout.h"

#include <algorithm>

namespace kq::application {

namespace {

// Up to 32 lines taller than the design area the picture keeps its own size
// and the extra lines become bars.
constexpr unsigned int unscaled_extra_height = 32;

float fitting_scale(int width, int height)
{
    return std::min(static_cast<float>(height) / WindowLayout::design_height,
                    static_cast<float>(width) / WindowLayout::design_width);
}

} // namespace

WindowLayout WindowLayout::compute(bool fullscreen, int width, int height)
{
    WindowLayout layout;
    layout.client_width = width;
    layout.client_height = height;
    if (!fullscreen) {
        layout.scale = height >= static_cast<int>(design_height) ? 1.0f : fitting_scale(width, height);
        layout.client = Area{0.0f, 0.0f, design_width, design_height};
        return layout;
    }

    // Taken as unsigned, a display lower than the design area also counts as
    // more than 32 lines away from it.
    const unsigned int extra_height = static_cast<unsigned int>(height) - static_cast<unsigned int>(design_height);
    layout.scale = extra_height > unscaled_extra_height ? fitting_scale(width, height) : 1.0f;

    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float x = (w - design_width * layout.scale) * 0.5f;
    const float y = (h - design_height * layout.scale) * 0.5f;
    layout.client = Area{x, y, w, h};
    layout.border_left = Area{0.0f, 0.0f, x, h};
    layout.border_right = Area{w - x, 0.0f, x, h};
    layout.border_top = Area{x, 0.0f, w - 2.0f * x, y};
    layout.border_bottom = Area{x, h - y, w - 2.0f * x, y};
    return layout;
}

} // namespace kq::application
