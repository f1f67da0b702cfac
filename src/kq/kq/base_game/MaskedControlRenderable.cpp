/*
 * Draws a masked control as one textured quad through a UI material instance. It keeps the texture
 * region to show, as an origin and a size in pixels, and rebuilds the four vertices from the
 * owning control's anchor offset and size when attached and whenever that size changes. Colours
 * are copied from the control's world colours on attach and on each colour change. The copy
 * constructor takes a clone of the material instance instead of sharing it, and starts an empty
 * primitive on the same device that rebuild_geometry fills.
 */
#include "kq/base_game/MaskedControlRenderable.h"

#include "kq/graphics/DeviceTexture.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(MaskedControlRenderable)

MaskedControlRenderable::MaskedControlRenderable(const mathematics::Vector2<float>& texture_origin,
                                                 const std::shared_ptr<render_system::RenderContext>& render_context,
                                                 const mathematics::Vector2<float>& texture_size,
                                                 const std::shared_ptr<graphics::DeviceTexture>& texture)
    : m_material_instance(user_interface::create_ui_material_instance(render_context))
    , m_primitive(render_context->device().get())
    , m_texture_origin(texture_origin)
    , m_texture_size(texture_size)
{
    // Slot 0 holds the layer texture; rebuild_geometry reads its size back from this slot.
    m_material_instance->context->textures[0] = texture;
}

MaskedControlRenderable::MaskedControlRenderable(const MaskedControlRenderable& other)
    : BaseButtonControlRenderable(other)
    , m_material_instance(other.m_material_instance->clone())
    , m_primitive(other.m_primitive.device())
    , m_texture_origin(other.m_texture_origin)
    , m_texture_size(other.m_texture_size)
{
}

MaskedControlRenderable::~MaskedControlRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> MaskedControlRenderable::on_clone() const
{
    return std::shared_ptr<MaskedControlRenderable>(new MaskedControlRenderable(*this));
}

void MaskedControlRenderable::render(render_system::RenderParameters& parameters)
{
    m_material_instance->render(parameters, m_primitive);
}

uint32_t MaskedControlRenderable::render_pass() const
{
    // The pass is that of the material's first pass.
    return user_interface::first_pass_id(*m_material_instance);
}

void MaskedControlRenderable::on_attached()
{
    hand_over_colors();
    rebuild_geometry();
}

void MaskedControlRenderable::on_control_size_changed()
{
    rebuild_geometry();
}

void MaskedControlRenderable::on_control_color_changed()
{
    hand_over_colors();
}

void MaskedControlRenderable::hand_over_colors()
{
    // Without an owner the colours stay as they were.
    if (const user_interface::BaseControl* control = owner()) {
        m_material_instance->context->color = control->world_color();
        m_material_instance->context->additive_color = control->world_additive_color();
    }
}

void MaskedControlRenderable::rebuild_geometry()
{
    const user_interface::BaseControl* control = owner();
    // Without an owner the quad collapses to zero size at the origin.
    const mathematics::Vector2<float> corner = control ? control->anchor_offset() : mathematics::Vector2<float>();
    const float w = control ? control->m_width : 0.0f;
    const float h = control ? control->m_height : 0.0f;
    const std::shared_ptr<graphics::DeviceTexture>& texture = m_material_instance->context->textures[0];
    // A missing or zero-sized texture uses 1 so the texture coordinates never divide by zero.
    const float tw = texture && texture->width() > 0 ? float(texture->width()) : 1.0f;
    const float th = texture && texture->height() > 0 ? float(texture->height()) : 1.0f;
    // Half a texel in, so each pixel is sampled at its centre.
    const auto u = [tw](float x) { return x / tw + 0.5f / tw; };
    const auto v = [th](float y) { return y / th + 0.5f / th; };
    // For a texture 256 wide, an origin x of 0 and a width of 64, u runs from 0.5/256 ≈ 0.00195 to
    // 64.5/256 ≈ 0.252.
    const float ox = m_texture_origin.x;
    const float oy = m_texture_origin.y;
    const float sw = m_texture_size.x;
    const float sh = m_texture_size.y;
    const float ax = corner.x;
    const float ay = corner.y;

    auto& vertices = m_primitive.vertices;
    // Cleared so each rebuild replaces the quad rather than adding to it.
    vertices.clear();
    // The corners run from the anchor, down by h, across by w, then back up; the vertex colours
    // are white, so the material's colours alone tint the quad.
    vertices.push_back(user_interface::make_textured_vertex(ax, ay, 0, u(ox), v(oy), 1, 1, 1, 1));
    vertices.push_back(user_interface::make_textured_vertex(ax, ay + h, 0, u(ox), v(oy + sh), 1, 1, 1, 1));
    vertices.push_back(user_interface::make_textured_vertex(ax + w, ay + h, 0, u(ox + sw), v(oy + sh), 1, 1, 1, 1));
    vertices.push_back(user_interface::make_textured_vertex(ax + w, ay, 0, u(ox + sw), v(oy), 1, 1, 1, 1));
    // Two triangles sharing the diagonal from vertex 0 to vertex 2.
    m_primitive.indices = {0, 1, 2, 0, 2, 3};
}

} // namespace kq::base_game
