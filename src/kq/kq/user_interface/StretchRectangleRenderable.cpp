/*
 * Cuts an atlas rectangle into a nine-patch with one border width and stretches it over the owning
 * control as a 4 x 4 grid of vertices. Attaching and size changes rebuild the whole grid; colour
 * changes only copy the owner's world colours into the material context. Drawing hands the
 * primitive to the material instance, and the render pass is that material's first pass. A copy
 * clones the material instance and starts with an empty primitive on the same device.
 */
#include "kq/user_interface/StretchRectangleRenderable.h"

#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(StretchRectangleRenderable)

StretchRectangleRenderable::StretchRectangleRenderable(
    const std::shared_ptr<render_system::RenderContext>& render_context,
    const mathematics::Vector2<float>& texture_origin, const mathematics::Vector2<float>& texture_size, float border)
    : m_material_instance(create_ui_material_instance(render_context))
    , m_primitive(render_context->device().get())
    , m_texture_origin(texture_origin)
    , m_texture_size(texture_size)
    , m_border(border)
{
}

StretchRectangleRenderable::StretchRectangleRenderable(const StretchRectangleRenderable& other)
    : BaseButtonControlRenderable(other)
    , m_material_instance(other.m_material_instance->clone())
    , m_primitive(other.m_primitive.device())
    , m_texture_origin(other.m_texture_origin)
    , m_texture_size(other.m_texture_size)
    , m_border(other.m_border)
    , m_tint(other.m_tint)
{
}

StretchRectangleRenderable::~StretchRectangleRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> StretchRectangleRenderable::on_clone() const
{
    return std::shared_ptr<StretchRectangleRenderable>(new StretchRectangleRenderable(*this));
}

void StretchRectangleRenderable::render(render_system::RenderParameters& parameters)
{
    m_material_instance->render(parameters, m_primitive);
}

uint32_t StretchRectangleRenderable::render_pass() const
{
    return first_pass_id(*m_material_instance);
}

void StretchRectangleRenderable::on_attached()
{
    rebuild_geometry();
}

void StretchRectangleRenderable::on_control_size_changed()
{
    rebuild_geometry();
}

void StretchRectangleRenderable::on_control_color_changed()
{
    hand_over_colors();
}

// Without an owner the context keeps whatever colours it last had.
void StretchRectangleRenderable::hand_over_colors()
{
    if (const BaseControl* control = owner()) {
        m_material_instance->context->additive_color = control->world_additive_color();
        m_material_instance->context->color = control->world_color();
    }
}

void StretchRectangleRenderable::rebuild_geometry()
{
    hand_over_colors();
    const BaseControl* control = owner();
    const float w = control ? control->m_width : 0.0f;
    const float h = control ? control->m_height : 0.0f;
    const float b = m_border;
    // Column edges in local pixels, offset by -0.5. For w = 100 and b = 8 they are {-0.5, 7.5,
    // 91.5, 99.5}, so the corner columns stay 8 px wide and only the middle one (84 px) follows
    // the width. When w < 2b the two inner edges cross.
    const float xs[4] = {-0.5f, b - 0.5f, w - b - 0.5f, w - 0.5f};
    const float ys[4] = {-0.5f, b - 0.5f, h - b - 0.5f, h - 0.5f};
    const float ox = m_texture_origin.x;
    const float oy = m_texture_origin.y;
    // Texture edges in atlas pixels; the vertex loop divides them by ui_atlas_size. Origin x 32,
    // width 24 and b = 8 give {32, 40, 48, 56}.
    const float us[4] = {ox, ox + b, ox + m_texture_size.x - b, ox + m_texture_size.x};
    const float vs[4] = {oy, oy + b, oy + m_texture_size.y - b, oy + m_texture_size.y};

    auto& vertices = m_primitive.vertices;
    vertices.clear();
    // Row-major, so the vertex at row r and column c has index 4r + c, which the index loop relies
    // on.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            vertices.push_back(make_textured_vertex(xs[c], ys[r], 0, us[c] / ui_atlas_size, vs[r] / ui_atlas_size,
                                                    m_tint.r, m_tint.g, m_tint.b, m_tint.a));
        }
    }
    auto& indices = m_primitive.indices;
    indices.clear();
    // The cell whose top-left vertex is i = 4r + c uses i + 1 to its right, i + 4 below and i + 5
    // diagonally, and splits into two triangles. That gives 9 cells and 54 indices; the loop order
    // only changes the order of the cells.
    for (uint16_t c = 0; c < 3; ++c) {
        for (uint16_t r = 0; r < 3; ++r) {
            const uint16_t i = uint16_t(4 * r + c);
            indices.insert(indices.end(), {i, uint16_t(i + 1), uint16_t(i + 5), i, uint16_t(i + 5), uint16_t(i + 4)});
        }
    }
}

} // namespace kq::user_interface
