#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/utility.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/render_system/TrueTypeGlyph.h"
#include "kq/resource_manager/BaseResource.h"

namespace kq::render_system {

// One face at one pixel size and style, rendered ahead of time into a
// texture ("rt_true_type_font", a ".ttfd" XML archive beside its ".png").
class TrueTypeFont : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    using GlyphMap = std::map<uint16_t, TrueTypeGlyph>;

    // A description the game writes stays far below a megabyte: a larger
    // file is not one of ours, and is not read whole.
    static constexpr uint64_t max_file_size = 16u * 1024u * 1024u;

    // Root "_this"; a damaged file raises the archive error.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    // The glyph of a UTF-16 code unit; a character the font lacks is the
    // lowest-coded glyph. A font without glyphs gives an empty cell.
    const TrueTypeGlyph& glyph(uint16_t code_unit) const;

    // The pen's travel over the text: the space advances by m_space_width
    // (whatever glyph the font holds for it), every other unit by its glyph's
    // advance. A character above U+FFFF is its two surrogate units.
    float text_width(const std::wstring& text) const;

    GlyphMap m_glyphs;
    // Line height in pixels: a top-aligned line's cells stand on this line.
    float m_height = 0.0f;
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_line_spacing = 0.0f;
    float m_space_width = 0.0f;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        archive& boost::serialization::make_nvp("m_glyphs", m_glyphs);
        archive& boost::serialization::make_nvp("m_height", m_height);
        archive& boost::serialization::make_nvp("m_ascent", m_ascent);
        archive& boost::serialization::make_nvp("m_descent", m_descent);
        archive& boost::serialization::make_nvp("m_line_spacing", m_line_spacing);
        archive& boost::serialization::make_nvp("m_space_width", m_space_width);
    }
};

// The files of a font request: face "_" size, then "_regular", "_bold" and
// "_italic" for the style bits 1, 2 and 4 that are set, then the extension.
std::string true_type_font_file_name(const std::string& face, int32_t size, uint32_t style);
std::string font_texture_file_name(const std::string& face, int32_t size, uint32_t style);

} // namespace kq::render_system
