#pragma once

#include <memory>

#include "kq/graphics/DynamicPrimitive.h"
#include "kq/mathematics/Vector2.h"
#include "kq/user_interface/BaseButtonControlRenderable.h"
#include "kq/user_interface/TexturedVertex.h"

namespace kq::graphics {
class DeviceTexture;
}
namespace kq::render_system {
class MaterialInstance;
class RenderContext;
} // namespace kq::render_system

namespace kq::base_game {

// A layer's picture: an area of its texture stretched over the control's
// rectangle, drawn with the toolkit's material and the control's colours.
class MaskedControlRenderable : public user_interface::BaseButtonControlRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    MaskedControlRenderable(const mathematics::Vector2<float>& texture_origin,
                            const std::shared_ptr<render_system::RenderContext>& render_context,
                            const mathematics::Vector2<float>& texture_size,
                            const std::shared_ptr<graphics::DeviceTexture>& texture);
    ~MaskedControlRenderable() override;

    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;
    void render(render_system::RenderParameters& parameters) override;
    uint32_t render_pass() const override;
    void on_attached() override;
    void on_control_size_changed() override;
    void on_control_color_changed() override;

    // The quad for the owner's anchor corner and size, with half-texel
    // texture coordinates; without an owner a quad of size 0.
    void rebuild_geometry();

    const std::shared_ptr<render_system::MaterialInstance>& material_instance() const { return m_material_instance; }
    const graphics::DynamicPrimitive<user_interface::TexturedVertex>& primitive() const { return m_primitive; }

protected:
    // Its own material instance, an empty quad; the new owner rebuilds it.
    MaskedControlRenderable(const MaskedControlRenderable& other);

private:
    void hand_over_colors();

    std::shared_ptr<render_system::MaterialInstance> m_material_instance;
    graphics::DynamicPrimitive<user_interface::TexturedVertex> m_primitive;
    mathematics::Vector2<float> m_texture_origin;
    mathematics::Vector2<float> m_texture_size;
};

} // namespace kq::base_game
