/*
 * Turns a face into a font description and its glyph texture, then stores the pair through the
 * resource system. rasterize_font opens the face, copies its line metrics, renders each UTF-16
 * unit of the glyph list, lets GlyphLayout place the boxes and composes one texture from the
 * surfaces. rasterize_true_type_font checks the name and finds the font context before rendering,
 * encodes the texture as PNG in memory and writes it. Only after a successful write does it hand
 * the description to the context; after a failed write it returns the description with the PNG
 * bytes.
 */
#include "kq/base_game/FontRasterization.h"

#include <sstream>
#include <vector>

#include "kq/Exception.h"
#include "kq/render_system/GlyphLayout.h"
#include "kq/render_system/RenderResourceTypes.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceNameValidation.h"
#include "kq/system_tools/Utf16.h"

namespace kq::base_game {

using render_system::GlyphBox;
using render_system::GlyphLayout;
using render_system::GlyphSurface;
using render_system::TrueTypeFont;
using resource_manager::ResourceID;

std::wstring read_glyph_list(std::wistream& stream)
{
    // Unit by unit: the stream ends quietly at a trailing odd byte, where the
    // buffer's own iterator would raise.
    std::wstring glyphs;
    wchar_t unit = 0;
    while (stream.get(unit)) {
        glyphs.push_back(unit);
    }
    return glyphs;
}

RasterizedFont rasterize_font(BaseFontRasterizer& rasterizer, const std::wstring& glyphs, const std::string& face,
                              int32_t size, uint32_t style)
{
    // The face stays open until the function returns, so every render call below uses the same
    // size and style.
    const std::unique_ptr<BaseRasterizerFace> opened = rasterizer.open(face, size, style);
    RasterizedFont result;
    result.font = std::make_shared<TrueTypeFont>();
    const FontMetrics metrics = opened->metrics();
    result.font->m_height = metrics.height;
    result.font->m_ascent = metrics.ascent;
    result.font->m_descent = metrics.descent;
    result.font->m_line_spacing = metrics.line_spacing;
    result.font->m_space_width = metrics.space_width;

    std::vector<uint16_t> units;
    std::vector<GlyphBox> boxes;
    std::vector<GlyphSurface> surfaces;
    // The three vectors are filled in step: index i of units, boxes and surfaces describes the
    // same glyph.
    system_tools::for_each_utf16_unit(glyphs, [&](uint16_t unit) {
        RenderedGlyph rendered = opened->render(unit);
        units.push_back(unit);
        boxes.push_back(rendered.box);
        surfaces.push_back(std::move(rendered.surface));
    });

    const GlyphLayout layout = GlyphLayout::choose(boxes);
    if (layout.empty()) {
        KQ_THROW_UNREACHABLE("Font " + render_system::true_type_font_file_name(face, size, style)
                             + ": its glyphs do not fit into a 1024 x 1024 texture");
    }
    result.texture = layout.texture(surfaces);
    for (size_t i = 0; i < units.size(); ++i) {
        // Placement i is paired with units[i], so this loop depends on placements() keeping the
        // order of the boxes given to choose.
        result.font->m_glyphs[units[i]] = layout.placements()[i].glyph;
    }
    return result;
}

std::optional<UnwrittenFont> rasterize_true_type_font(BaseFontRasterizer& rasterizer, const std::wstring& glyphs,
                                                      const std::string& face, int32_t size, uint32_t style)
{
    const std::string name = render_system::true_type_font_file_name(face, size, style);
    const std::string texture_name = render_system::font_texture_file_name(face, size, style);
    if (!resource_manager::is_valid_resource_name(name)) {
        KQ_THROW_UNREACHABLE("Font name refused: " + name);
    }
    // With no current manager the context stays null, so both cases end in the same exception
    // before any rendering is done.
    const auto manager = resource_manager::ResourceContextManager::current();
    const auto context = manager ? manager->contexts().find(render_system::rt_true_type_font()) : nullptr;
    if (!context) {
        KQ_THROW_UNREACHABLE("No resource context stores the font " + name);
    }

    RasterizedFont rendered = rasterize_font(rasterizer, glyphs, face, size, style);
    rendered.font->set_id(ResourceID(render_system::rt_true_type_font(), name, 0));
    std::ostringstream png;
    // Encoded before any write, so the same bytes serve either the texture file or the in-memory
    // fallback.
    image::Image::save(png, rendered.texture);

    // The texture first: a description is never stored without it.
    bool written = false;
    if (const std::shared_ptr<std::ostream> stream =
            manager->stream_manager()->open_output(ResourceID(render_system::rt_font_texture(), texture_name, 0))) {
        const std::string bytes = png.str();
        stream->write(bytes.data(), std::streamsize(bytes.size()));
        stream->flush();
        // Tested after the flush, so a failure while pushing the bytes out still counts as
        // unwritten; a stream that cannot be opened also leaves written false.
        written = !stream->fail();
    }
    if (!written) {
        return UnwrittenFont{rendered.font, png.str()};
    }
    // A description that cannot be written stays cached for this run.
    context->store_resource(rendered.font);
    return std::nullopt;
}

} // namespace kq::base_game
