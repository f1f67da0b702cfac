#pragma once

#include <memory>

#include "kq/graphics/DynamicPrimitive.h"
#include "kq/image/Color4.h"
#include "kq/mathematics/Vector2.h"
#include "kq/user_interface/BaseButtonControlRenderable.h"
#include "kq/user_interface/TexturedVertex.h"

namespace kq::render_system {
class MaterialInstance;
class RenderContext;
} // namespace kq::render_system

namespace kq::user_interface {

// A frame cut from the atlas and stretched over its control as a nine-patch
// with the same border on all four sides: corners keep their pixel size,
// edges stretch along one axis, the middle along both. It takes the
// control's colours; the tint colours its vertices.
class StretchRectangleRenderable : public BaseButtonControlRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    StretchRectangleRenderable(const std::shared_ptr<render_system::RenderContext>& render_context,
                               const mathematics::Vector2<float>& texture_origin,
                               const mathematics::Vector2<float>& texture_size, float border);
    ~StretchRectangleRenderable() override;

    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;
    void render(render_system::RenderParameters& parameters) override;
    uint32_t render_pass() const override;
    void on_attached() override;
    void on_control_size_changed() override;
    void on_control_color_changed() override;

    // Hands the owner's colours to the material, then rebuilds the
    // geometry for the owner's size. Without an owner: size 0, no colours.
    void rebuild_geometry();

    // Takes effect at the next rebuild.
    void set_tint(const image::Color4<float>& tint) { m_tint = tint; }
    const image::Color4<float>& tint() const { return m_tint; }

    const std::shared_ptr<render_system::MaterialInstance>& material_instance() const { return m_material_instance; }
    const graphics::DynamicPrimitive<TexturedVertex>& primitive() const { return m_primitive; }

protected:
    // A deep copy: its own material instance, an empty primitive on the same
    // device, no owner; the new owner's make_clone rebuilds it.
    StretchRectangleRenderable(const StretchRectangleRenderable& other);

private:
    void hand_over_colors();

    std::shared_ptr<render_system::MaterialInstance> m_material_instance;
    graphics::DynamicPrimitive<TexturedVertex> m_primitive;
    mathematics::Vector2<float> m_texture_origin;
    mathematics::Vector2<float> m_texture_size;
    float m_border;
    image::Color4<float> m_tint = image::Color4<float>(1, 1, 1, 1);
};

} // namespace kq::user_interface
