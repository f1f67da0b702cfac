#pragma once

#include <cstdint>
#include <memory>

namespace kq::render_system {
class MaterialInstance;
class RenderContext;
} // namespace kq::render_system

namespace kq::user_interface {

// The material every toolkit quad draws with and the 256 x 256 atlas its
// images are cut from.
constexpr const char* ui_material_name = "ui_textured_2d.rm";
constexpr const char* ui_atlas_name = "user_interface.png";
constexpr float ui_atlas_size = 256.0f;

// A new instance of the toolkit's material with the atlas in channel 0, both
// asked from the current resource context manager for the render context's
// device; each renderable and primitive makes its own, so each has its own
// colours. A render context without a device throws the engine exception.
std::shared_ptr<render_system::MaterialInstance> create_ui_material_instance(
    const std::shared_ptr<render_system::RenderContext>& render_context);

// The RenderPassId bit of the first pass of the instance's first effect, 0
// when it has none.
uint32_t first_pass_id(const render_system::MaterialInstance& instance);

} // namespace kq::user_interface
