#pragma once

#include <cstdint>
#include <memory>

#include "kq/graphics/DynamicPrimitive.h"
#include "kq/mathematics/Vector2.h"
#include "kq/user_interface/BaseButtonControlRenderable.h"
#include "kq/user_interface/TexturedVertex.h"

namespace kq::render_system {
class MaterialInstance;
class RenderContext;
} // namespace kq::render_system

namespace kq::user_interface {

// One image of a grid of equal images in the atlas, stretched over the
// control. Owners pick the image by its index (row by row) and rebuild. It
// draws with the material's own colours: the control's colours play no part.
class SimpleImageSetRenderable : public BaseButtonControlRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    SimpleImageSetRenderable(const std::shared_ptr<render_system::RenderContext>& render_context,
                             const mathematics::Vector2<float>& image_origin,
                             const mathematics::Vector2<float>& image_size, uint32_t images_per_row);
    ~SimpleImageSetRenderable() override;

    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;
    void render(render_system::RenderParameters& parameters) override;
    uint32_t render_pass() const override;
    // Takes the owner's size and rebuilds.
    void on_control_size_changed() override;

    void rebuild_geometry();
    void set_image_index(int32_t index) { m_image_index = index; }
    int32_t image_index() const { return m_image_index; }

    const std::shared_ptr<render_system::MaterialInstance>& material_instance() const { return m_material_instance; }
    const graphics::DynamicPrimitive<TexturedVertex>& primitive() const { return m_primitive; }

protected:
    // A deep copy: its own material instance, an empty primitive on the same
    // device, no owner and no control size until its owner tells it.
    SimpleImageSetRenderable(const SimpleImageSetRenderable& other);

private:
    std::shared_ptr<render_system::MaterialInstance> m_material_instance;
    graphics::DynamicPrimitive<TexturedVertex> m_primitive;
    mathematics::Vector2<float> m_image_origin;
    mathematics::Vector2<float> m_image_size;
    uint32_t m_images_per_row;
    int32_t m_image_index = 0;
    mathematics::Vector2<float> m_control_size;
};

} // namespace kq::user_interface
