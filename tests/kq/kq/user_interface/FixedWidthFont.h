#pragma once

#include <map>
#include <memory>

#include "kq/render_system/TrueTypeFont.h"

namespace kq::user_interface::testing {

// A font whose characters are all `width` pixels wide, except those given
// widths of their own; the space advances by the same width.
inline std::shared_ptr<render_system::TrueTypeFont> make_fixed_width_font(
    float width, const std::map<wchar_t, float>& exceptions = {}, float height = 20.0f)
{
    auto font = std::make_shared<render_system::TrueTypeFont>();
    render_system::TrueTypeGlyph glyph;
    glyph.m_original_width = width;
    glyph.m_size_on_texture = {width, height};
    // The lowest code: every character the font lacks measures as this one.
    font->m_glyphs[1] = glyph;
    for (const auto& entry : exceptions) {
        glyph.m_original_width = entry.second;
        font->m_glyphs[uint16_t(entry.first)] = glyph;
    }
    font->m_space_width = exceptions.count(L' ') ? exceptions.at(L' ') : width;
    font->m_height = height;
    return font;
}

} // namespace kq::user_interface::testing
