/*
 * Builds and draws one line of text. The constructor fetches a TrueType font and its texture from
 * the current fonts manager and binds the texture to channel 0 of a fresh instance of the font
 * material. draw_text rebuilds every glyph quad from the font's metrics and draws them in the same
 * call, so the vertex buffers only hold the last call's text. The copy made for clone shares the
 * font but not the material instance.
 */
#include "kq/user_interface/SimpleTrueTypeFontPrimitive.h"

#include <cmath>

#include "kq/Exception.h"
#include "kq/render_system/BaseFontsManager.h"
#include "kq/render_system/MaterialResourceContext.h"
#include "kq/system_tools/Utf16.h"
#include "kq/user_interface/TextOrigin.h"

namespace kq::user_interface {

namespace {

render_system::BaseFontsManager& fonts_manager()
{
    const std::shared_ptr<render_system::BaseFontsManager> manager = render_system::BaseFontsManager::current();
    if (!manager) {
        // The manager is checked before use, so a missing one surfaces as the engine exception
        // rather than a null dereference.
        KQ_THROW_UNREACHABLE("SimpleTrueTypeFontPrimitive: no fonts manager");
    }
    return *manager;
}

} // namespace

SimpleTrueTypeFontPrimitive::SimpleTrueTypeFontPrimitive(const render_system::RenderContext& render_context,
                                                         const std::string& face, int32_t size, uint32_t style)
    : m_text_vertices(render_context.device().get())
{
    render_system::BaseFontsManager& fonts = fonts_manager();
    m_font = fonts.true_type_font(face, size, style);
    // A font the manager cannot supply also throws, naming the face.
    if (!m_font) {
        KQ_THROW_UNREACHABLE("SimpleTrueTypeFontPrimitive: no font " + face);
    }
    // The device's registry index selects the material and the font texture for that device, so
    // one face drawn on two devices gets two textures.
    const uint8_t device_index = render_context.device()->m_registry_index;
    m_material_instance =
        std::make_shared<render_system::MaterialInstance>(render_system::get_material("default_font.rm", device_index));
    m_material_instance->context->textures[0] = fonts.font_texture(face, size, style, device_index);
}

SimpleTrueTypeFontPrimitive::SimpleTrueTypeFontPrimitive(const SimpleTrueTypeFontPrimitive& other)
    : m_font(other.m_font)
    , m_material_instance(other.m_material_instance->clone())
    , m_text_vertices(other.m_text_vertices.device())
{
}

std::shared_ptr<SimpleTrueTypeFontPrimitive> SimpleTrueTypeFontPrimitive::clone() const
{
    // The copy constructor is private, which std::make_shared cannot reach, so the object is made
    // with new inside the member.
    return std::shared_ptr<SimpleTrueTypeFontPrimitive>(new SimpleTrueTypeFontPrimitive(*this));
}

void SimpleTrueTypeFontPrimitive::draw_text(render_system::RenderParameters& parameters, const std::wstring& text,
                                            float width, float height, uint32_t alignment)
{
    auto& vertices = m_text_vertices.vertices;
    auto& indices = m_text_vertices.indices;
    vertices.clear();
    indices.clear();

    // The pen starts where text_origin puts it for the alignment inside width by height; y is the
    // line the glyph cells stand on.
    const mathematics::Vector2<float> origin = text_origin(alignment, text, *m_font, 0, width, height);
    float x = origin.x;
    const float y = origin.y;
    system_tools::for_each_utf16_unit(text, [&](uint16_t unit) {
        // Code 32 is the space character: it only advances the pen by the font's space width.
        if (unit == 32) {
            x += m_font->m_space_width;
            return;
        }
        const render_system::TrueTypeGlyph& glyph = m_font->glyph(unit);
        // The glyphs already emitted are counted as vertices divided by the vertices per glyph. A
        // glyph over the cap gets no quad but still advances the pen below.
        if (vertices.size() / render_system::text_glyph_vertices < render_system::max_text_glyphs) {
            // Only the quad is rounded up: a pen at 10.3 draws at 11, while the next glyph still
            // starts from 10.3 plus the advance.
            const float gx = std::ceil(x);
            const float gy = std::ceil(y);
            const float w = glyph.m_size_on_texture.width;
            const float h = glyph.m_size_on_texture.height;
            const float left = glyph.m_texture_top_left.x;
            const float top = glyph.m_texture_top_left.y;
            const float right = glyph.m_texture_bottom_right.x;
            const float bottom = glyph.m_texture_bottom_right.y;
            // Each quad's indices are offset by the vertex count before it, so quads never share
            // vertices.
            const uint16_t base = uint16_t(vertices.size());
            // The quad spans from h above the baseline down to the baseline, with corners
            // top-left, top-right, bottom-right, bottom-left.
            vertices.push_back(render_system::make_text_vertex(gx, gy - h, 0, left, top, 1, 1, 1, 1));
            vertices.push_back(render_system::make_text_vertex(gx + w, gy - h, 0, right, top, 1, 1, 1, 1));
            vertices.push_back(render_system::make_text_vertex(gx + w, gy, 0, right, bottom, 1, 1, 1, 1));
            vertices.push_back(render_system::make_text_vertex(gx, gy, 0, left, bottom, 1, 1, 1, 1));
            for (const uint16_t offset : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(uint16_t(base + offset));
            }
        }
        // The pen moves by the glyph's original width, not its texture width, so the spacing
        // follows the font's metrics.
        x += glyph.m_original_width;
    });
    // The draw is submitted even when no quad was built, for example for empty text or text made
    // only of spaces.
    m_material_instance->render(parameters, m_text_vertices);
}

} // namespace kq::user_interface
