#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/low_level_logic/NamedId.h"

namespace kq::graphics {
class DeviceTexture;
}

namespace kq::render_system {

class TrueTypeFont;

// The resource types of the render system, made on first use.
const low_level_logic::NamedId& rt_effect();
const low_level_logic::NamedId& rt_material();
const low_level_logic::NamedId& rt_font();
const low_level_logic::NamedId& rt_font_texture();
const low_level_logic::NamedId& rt_true_type_font();
const low_level_logic::NamedId& rt_font_implementation();

// The font texture ("rt_font_texture", name, device index) from the current
// resource context manager, loaded on first use; empty when there is none.
std::shared_ptr<graphics::DeviceTexture> get_font_texture_resource(const std::string& name, uint8_t device_index);

// The font description ("rt_true_type_font", name, device 0), cached or
// loaded; empty when there is none.
std::shared_ptr<TrueTypeFont> get_true_type_font_resource(const std::string& name);

} // namespace kq::render_system
