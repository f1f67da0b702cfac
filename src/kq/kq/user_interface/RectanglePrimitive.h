#pragma once

#include <memory>

#include "kq/graphics/DynamicPrimitive.h"
#include "kq/mathematics/Vector2.h"
#include "kq/user_interface/BasePrimitive.h"
#include "kq/user_interface/TexturedVertex.h"

namespace kq::render_system {
class MaterialInstance;
class RenderContext;
class RenderParameters;
} // namespace kq::render_system

namespace kq::user_interface {

// One quad cut 1:1 from the atlas: the size is in screen and atlas pixels
// alike. Unlike the other toolkit quads it divides by the real size of the
// texture in channel 0, so it also serves other textures bound there.
class RectanglePrimitive : public BasePrimitive
{
public:
    // Built at once.
    RectanglePrimitive(const std::shared_ptr<render_system::RenderContext>& render_context,
                       const mathematics::Vector2<float>& texture_origin, const mathematics::Vector2<float>& size);
    ~RectanglePrimitive() override;
    RectanglePrimitive(const RectanglePrimitive&) = delete;
    RectanglePrimitive& operator=(const RectanglePrimitive&) = delete;

    void rebuild() override;
    // Draws the quad with the primitive's own material instance.
    void render(render_system::RenderParameters& parameters);

    const std::shared_ptr<render_system::MaterialInstance>& material_instance() const { return m_material_instance; }
    const graphics::DynamicPrimitive<TexturedVertex>& primitive() const { return m_primitive; }
    const mathematics::Vector2<float>& texture_origin() const { return m_texture_origin; }
    const mathematics::Vector2<float>& size() const { return m_size; }

private:
    std::shared_ptr<render_system::MaterialInstance> m_material_instance;
    graphics::DynamicPrimitive<TexturedVertex> m_primitive;
    mathematics::Vector2<float> m_texture_origin;
    mathematics::Vector2<float> m_size;
};

} // namespace kq::user_interface
