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

// A nine-patch of the atlas with a fixed centre piece: the borders and the
// centre keep their pixel size, the centre stays in the middle, and the two
// spans between border and centre stretch. A centre of (0, 0) is a plain
// nine-patch whose middle is split in two halves.
class StretchRectanglePrimitive : public BasePrimitive
{
public:
    // Size (0, 0); the owner sets the size and rebuilds.
    StretchRectanglePrimitive(const std::shared_ptr<render_system::RenderContext>& render_context,
                              const mathematics::Vector2<float>& texture_origin,
                              const mathematics::Vector2<float>& texture_size, const mathematics::Vector2<float>& border,
                              const mathematics::Vector2<float>& centre);
    ~StretchRectanglePrimitive() override;
    StretchRectanglePrimitive(const StretchRectanglePrimitive&) = delete;
    StretchRectanglePrimitive& operator=(const StretchRectanglePrimitive&) = delete;

    void rebuild() override;
    void render(render_system::RenderParameters& parameters);

    void set_size(float width, float height) { m_size = mathematics::Vector2<float>(width, height); }
    const mathematics::Vector2<float>& size() const { return m_size; }

    const std::shared_ptr<render_system::MaterialInstance>& material_instance() const { return m_material_instance; }
    const graphics::DynamicPrimitive<TexturedVertex>& primitive() const { return m_primitive; }

private:
    std::shared_ptr<render_system::MaterialInstance> m_material_instance;
    graphics::DynamicPrimitive<TexturedVertex> m_primitive;
    mathematics::Vector2<float> m_texture_origin;
    mathematics::Vector2<float> m_size;
    mathematics::Vector2<float> m_texture_size;
    mathematics::Vector2<float> m_border;
    mathematics::Vector2<float> m_centre;
};

} // namespace kq::user_interface
