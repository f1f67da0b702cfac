#pragma once

#include <memory>

#include "kq/image/Image.h"
#include "kq/render_system/TrueTypeFont.h"

namespace kq::base_game {

// A font rendered in memory: its description (without an id) and its
// texture, stored for the PNG writer.
struct RasterizedFont
{
    std::shared_ptr<render_system::TrueTypeFont> font;
    image::Image texture;
};

} // namespace kq::base_game
