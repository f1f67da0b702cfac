/*
 * Draws one cell of an atlas grid as a quad stretched over the owner's control. Its geometry
 * changes only in rebuild_geometry, which on_control_size_changed calls. set_image_index only
 * stores the index, so an owner has to call rebuild_geometry after it. A clone has its own
 * material instance and an empty primitive, so it draws nothing until it is rebuilt.
 */
#include "kq/user_interface/SimpleImageSetRenderable.h"

#include <algorithm>

#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(SimpleImageSetRenderable)

SimpleImageSetRenderable::SimpleImageSetRenderable(const std::shared_ptr<render_system::RenderContext>& render_context,
                                                   const mathematics::Vector2<float>& image_origin,
                                                   const mathematics::Vector2<float>& image_size,
                                                   uint32_t images_per_row)
    : m_material_instance(create_ui_material_instance(render_context))
    , m_primitive(render_context->device().get())
    , m_image_origin(image_origin)
    , m_image_size(image_size)
    , m_images_per_row(images_per_row)
{
}

SimpleImageSetRenderable::SimpleImageSetRenderable(const SimpleImageSetRenderable& other)
    : BaseButtonControlRenderable(other)
    , m_material_instance(other.m_material_instance->clone())
    , m_primitive(other.m_primitive.device())
    , m_image_origin(other.m_image_origin)
    , m_image_size(other.m_image_size)
    , m_images_per_row(other.m_images_per_row)
    , m_image_index(other.m_image_index)
{
}

SimpleImageSetRenderable::~SimpleImageSetRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> SimpleImageSetRenderable::on_clone() const
{
    // The copy constructor is protected, which std::make_shared cannot reach, so the object is
    // made with new inside the member.
    return std::shared_ptr<SimpleImageSetRenderable>(new SimpleImageSetRenderable(*this));
}

void SimpleImageSetRenderable::render(render_system::RenderParameters& parameters)
{
    m_material_instance->render(parameters, m_primitive);
}

uint32_t SimpleImageSetRenderable::render_pass() const
{
    // The pass comes from the material instance rather than a fixed number, so a clone with a
    // changed material still reports its own first pass.
    return first_pass_id(*m_material_instance);
}

void SimpleImageSetRenderable::on_control_size_changed()
{
    // With no owner the previous control size is kept, but the geometry is still rebuilt from it.
    if (const BaseControl* control = owner()) {
        m_control_size = mathematics::Vector2<float>(control->m_width, control->m_height);
    }
    rebuild_geometry();
}

void SimpleImageSetRenderable::rebuild_geometry()
{
    // A grid of no columns has every image in its first column.
    const uint32_t per_row = std::max<uint32_t>(m_images_per_row, 1);
    const uint32_t index = uint32_t(m_image_index);
    // Example: four images per row, index 6 and 32 x 32 images at origin (0, 64) give column 2 and
    // row 1, so tx = 64 and ty = 96.
    const float tx = m_image_origin.x + float(index % per_row) * m_image_size.x;
    const float ty = m_image_origin.y + float(index / per_row) * m_image_size.y;
    // The UVs divide by ui_atlas_size rather than by the bound texture's size, so the grid only
    // lines up with a texture of the atlas size.
    const float u0 = tx / ui_atlas_size;
    const float v0 = ty / ui_atlas_size;
    const float u1 = (tx + m_image_size.x) / ui_atlas_size;
    const float v1 = (ty + m_image_size.y) / ui_atlas_size;
    // The left and top edges stay at -0.5 while the right and bottom follow the control, so the
    // image always fills the control's local rectangle, stretched as needed.
    const float right = m_control_size.x - 0.5f;
    const float bottom = m_control_size.y - 0.5f;

    auto& vertices = m_primitive.vertices;
    vertices.clear();
    // The corners go top-left, top-right, bottom-right, bottom-left, the reverse turn from
    // RectanglePrimitive, with the same six indices.
    vertices.push_back(make_textured_vertex(-0.5f, -0.5f, 0, u0, v0, 1, 1, 1, 1));
    vertices.push_back(make_textured_vertex(right, -0.5f, 0, u1, v0, 1, 1, 1, 1));
    vertices.push_back(make_textured_vertex(right, bottom, 0, u1, v1, 1, 1, 1, 1));
    vertices.push_back(make_textured_vertex(-0.5f, bottom, 0, u0, v1, 1, 1, 1, 1));
    m_primitive.indices.assign({0, 1, 2, 0, 2, 3});
}

} // namespace kq::user_interface
