#pragma once

#include <memory>
#include <string>

#include "kq/render_system/TrueTypeFont.h"

namespace kq::base_game {

// A font rendered in a run whose texture could not be written: it serves
// that run from memory, and its description is not stored.
struct UnwrittenFont
{
    // With its id.
    std::shared_ptr<render_system::TrueTypeFont> font;
    // The PNG file the texture would have been.
    std::string texture_png;
};

} // namespace kq::base_game
