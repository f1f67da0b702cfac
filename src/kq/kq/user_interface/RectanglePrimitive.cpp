/*
 * Builds and draws one textured quad cut from the texture bound to channel 0 of its own material
 * instance. Its size in screen pixels equals its size in texture pixels. The constructor fills the
 * vertices once, and rebuild alone reads the position, size and texture. A caller that moves the
 * primitive must therefore call rebuild again, because render only submits what rebuild last
 * wrote.
 */
#include "kq/user_interface/RectanglePrimitive.h"

#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

namespace kq::user_interface {

namespace {

// An empty channel or a texture of no size would divide by zero; the atlas
// size stands in.
float texture_extent(uint32_t extent)
{
    // A missing texture passes 0 here, so both the no-texture case and the zero-size case take the
    // same fallback.
    return extent > 0 ? float(extent) : ui_atlas_size;
}

} // namespace

RectanglePrimitive::RectanglePrimitive(const std::shared_ptr<render_system::RenderContext>& render_context,
                                       const mathematics::Vector2<float>& texture_origin,
                                       const mathematics::Vector2<float>& size)
    : m_material_instance(create_ui_material_instance(render_context))
    , m_primitive(render_context->device().get())
    , m_texture_origin(texture_origin)
    , m_size(size)
{
    // Without this the primitive would submit an empty vertex list until its first explicit
    // rebuild.
    rebuild();
}

RectanglePrimitive::~RectanglePrimitive() = default;

void RectanglePrimitive::rebuild()
{
    // The texture is looked up at each rebuild, so a texture bound to channel 0 later changes the
    // UVs only after the next rebuild.
    const auto& texture = m_material_instance->context->textures[0];
    const float tw = texture_extent(texture ? texture->width() : 0);
    const float th = texture_extent(texture ? texture->height() : 0);
    // Every corner is shifted half a pixel left and up, as in the other toolkit quads. For
    // example, m_x 10 and size.x 32 give left 9.5 and right 41.5.
    const float left = m_x - 0.5f;
    const float top = m_y - 0.5f;
    const float right = m_x + m_size.x - 0.5f;
    const float bottom = m_y + m_size.y - 0.5f;
    // Example: origin x 190, size x 32 and a texture 256 wide give u0 = 190/256 = 0.7421875 and u1
    // = 222/256 = 0.8671875.
    const float u0 = m_texture_origin.x / tw;
    const float v0 = m_texture_origin.y / th;
    const float u1 = (m_texture_origin.x + m_size.x) / tw;
    const float v1 = (m_texture_origin.y + m_size.y) / th;

    auto& vertices = m_primitive.vertices;
    vertices.clear();
    // The corners go top-left, bottom-left, bottom-right, top-right, and the indices 0,1,2 and
    // 0,2,3 split the quad along the top-left to bottom-right diagonal. The vertex colour stays
    // opaque white, so any tint comes from the material context.
    vertices.push_back(make_textured_vertex(left, top, 0, u0, v0, 1, 1, 1, 1));
    vertices.push_back(make_textured_vertex(left, bottom, 0, u0, v1, 1, 1, 1, 1));
    vertices.push_back(make_textured_vertex(right, bottom, 0, u1, v1, 1, 1, 1, 1));
    vertices.push_back(make_textured_vertex(right, top, 0, u1, v0, 1, 1, 1, 1));
    m_primitive.indices.assign({0, 1, 2, 0, 2, 3});
}

void RectanglePrimitive::render(render_system::RenderParameters& parameters)
{
    m_material_instance->render(parameters, m_primitive);
}

} // namespace kq::user_interface
