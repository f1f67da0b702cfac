/*
 * Stretches a region of the atlas over a size as a 6 x 6 vertex grid, or 5 x 5 cells. The borders
 * keep their texture size, the bands between border and centre stretch, and the centre keeps its
 * texture size. The constructor does not build the grid, so nothing is drawn until the first
 * rebuild. A change of size or position also needs a rebuild, since render only submits the last
 * grid.
 */
#include "kq/user_interface/StretchRectanglePrimitive.h"

#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

namespace kq::user_interface {

StretchRectanglePrimitive::StretchRectanglePrimitive(
    const std::shared_ptr<render_system::RenderContext>& render_context,
    const mathematics::Vector2<float>& texture_origin, const mathematics::Vector2<float>& texture_size,
    const mathematics::Vector2<float>& border, const mathematics::Vector2<float>& centre)
    : m_material_instance(create_ui_material_instance(render_context))
    , m_primitive(render_context->device().get())
    , m_texture_origin(texture_origin)
    , m_texture_size(texture_size)
    , m_border(border)
    , m_centre(centre)
{
}

StretchRectanglePrimitive::~StretchRectanglePrimitive() = default;

void StretchRectanglePrimitive::rebuild()
{
    const float w = m_size.x;
    const float h = m_size.y;
    // Example with the slider track's values: width 100, border 13 and centre 0 give xs 0, 13, 50,
    // 50, 87, 100. A texture width of 27 gives us 0, 13, 13.5, 13.5, 14, 27, so a zero centre
    // leaves the middle column with no width.
    const float xs[6] = {0, m_border.x, (w - m_centre.x) / 2, (w + m_centre.x) / 2, w - m_border.x, w};
    const float ys[6] = {0, m_border.y, (h - m_centre.y) / 2, (h + m_centre.y) / 2, h - m_border.y, h};
    const float tw = m_texture_size.x;
    const float th = m_texture_size.y;
    const float us[6] = {0, m_border.x, (tw - m_centre.x) / 2, (tw + m_centre.x) / 2, tw - m_border.x, tw};
    const float vs[6] = {0, m_border.y, (th - m_centre.y) / 2, (th + m_centre.y) / 2, th - m_border.y, th};

    auto& vertices = m_primitive.vertices;
    vertices.clear();
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            // Vertices are stored row by row, so grid point (r, c) has index 6 * r + c, which the
            // index loop below relies on.
            vertices.push_back(make_textured_vertex(xs[c] + m_x - 0.5f, ys[r] + m_y - 0.5f, 0,
                                                    (m_texture_origin.x + us[c]) / ui_atlas_size,
                                                    (m_texture_origin.y + vs[r]) / ui_atlas_size, 1, 1, 1, 1));
        }
    }
    auto& indices = m_primitive.indices;
    indices.clear();
    for (uint16_t c = 0; c < 5; ++c) {
        for (uint16_t r = 0; r < 5; ++r) {
            // For cell (r, c), i is the top-left corner, i + 1 the top-right, i + 7 the
            // bottom-right and i + 6 the bottom-left. The 25 cells make 150 indices.
            const uint16_t i = uint16_t(6 * r + c);
            indices.insert(indices.end(), {i, uint16_t(i + 1), uint16_t(i + 7), i, uint16_t(i + 7), uint16_t(i + 6)});
        }
    }
}

void StretchRectanglePrimitive::render(render_system::RenderParameters& parameters)
{
    m_material_instance->render(parameters, m_primitive);
}

} // namespace kq::user_interface
