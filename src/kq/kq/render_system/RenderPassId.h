#pragma once

#include <cstdint>
#include <string>

namespace kq::render_system {

// The kind of pass an effect pass draws in: one bit per kind, 0 for none.
enum RenderPassId : uint32_t
{
    rpi_undef = 0,
    rpi_mrt = 1,
    rpi_mrt_light = 2,
    rpi_decal = 4,
    rpi_transparency = 8,
    rpi_ui = 16,
};

// "undef", "mrt", "mrt_light", "decal", "transparency" or "ui"; any other
// value throws the engine exception.
std::string to_string(RenderPassId id);
// The reverse, case-sensitive; an unknown name throws the engine exception.
RenderPassId render_pass_id_from_string(const std::string& name);

} // namespace kq::render_system
