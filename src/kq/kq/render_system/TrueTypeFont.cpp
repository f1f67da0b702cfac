/*
 * A pre-rendered font resource. load and save move the whole object through an XML archive. glyph
 * maps each UTF-16 code unit to its cell, with a fallback. text_width sums the advances it gets
 * through glyph. The free functions derive the description and texture file names from a font
 * request.
 */
#include "kq/render_system/TrueTypeFont.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/render_system/FontStyle.h"
#include "kq/resource_manager/ResourceArchive.h"
#include "kq/system_tools/Utf16.h"

namespace kq::render_system {

KQ_TYPE_ID_DEFINE(TrueTypeFont)

namespace {

// The suffixes are appended in a fixed order, so one request always gives one name. For example,
// ("mono", 12, 6) gives "mono_12_bold_italic".
std::string base_name(const std::string& face, int32_t size, uint32_t style)
{
    std::string name = face + "_" + std::to_string(size);
    if ((style & fs_regular) != 0) {
        name += "_regular";
    }
    if ((style & fs_bold) != 0) {
        name += "_bold";
    }
    if ((style & fs_italic) != 0) {
        name += "_italic";
    }
    return name;
}

} // namespace

void TrueTypeFont::load(std::istream& stream)
{
    resource_manager::read_this<boost::archive::xml_iarchive>(*this, stream);
}

void TrueTypeFont::save(std::ostream& stream)
{
    resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
}

const TrueTypeGlyph& TrueTypeFont::glyph(uint16_t code_unit) const
{
    const auto found = m_glyphs.find(code_unit);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    // The fallback is the first map entry, which is the lowest code unit because std::map is
    // ordered by key.
    if (!m_glyphs.empty()) {
        return m_glyphs.begin()->second;
    }
    // This is a function-local static, so the returned reference stays valid after the call.
    static const TrueTypeGlyph empty;
    return empty;
}

float TrueTypeFont::text_width(const std::wstring& text) const
{
    float width = 0.0f;
    system_tools::for_each_utf16_unit(
        text, [&](uint16_t unit) { width += unit == 32 ? m_space_width : glyph(unit).m_original_width; });
    // An empty string gives 0.
    return width;
}

std::string true_type_font_file_name(const std::string& face, int32_t size, uint32_t style)
{
    return base_name(face, size, style) + ".ttfd";
}

std::string font_texture_file_name(const std::string& face, int32_t size, uint32_t style)
{
    return base_name(face, size, style) + ".png";
}

} // namespace kq::render_system
