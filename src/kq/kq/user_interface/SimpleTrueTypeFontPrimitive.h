#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/graphics/DynamicPrimitive.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderContext.h"
#include "kq/render_system/TextVertex.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/user_interface/BasePrimitive.h"

namespace kq::render_system {
class RenderParameters;
}

namespace kq::user_interface {

// One line of text in one TrueType font, drawn with the material
// "default_font.rm" and the font's texture. The glyph quads are rebuilt at
// every draw, so text and alignment written by the owner show at once; the
// position fields are not used.
class SimpleTrueTypeFontPrimitive : public BasePrimitive
{
public:
    // Asks the current fonts manager for the font and its texture on the
    // render context's device; the engine exception without a fonts manager.
    SimpleTrueTypeFontPrimitive(const render_system::RenderContext& render_context, const std::string& face,
                                int32_t size, uint32_t style);

    // A copy that shares the font and the material, owns a copy of the
    // material instance and starts with empty vertices on the same device.
    std::shared_ptr<SimpleTrueTypeFontPrimitive> clone() const;

    // The geometry is built by draw_text.
    void rebuild() override {}

    // Snaps each glyph's quad to whole pixels above the line the cells stand
    // on; the pen keeps its fraction. The space moves the pen without a quad.
    // Glyphs past render_system::max_text_glyphs get no quad, so the draw
    // shows whole glyphs only.
    void draw_text(render_system::RenderParameters& parameters, const std::wstring& text, float width, float height,
                   uint32_t alignment);

    const std::shared_ptr<render_system::TrueTypeFont>& font() const { return m_font; }
    const std::shared_ptr<render_system::MaterialInstance>& material_instance() const { return m_material_instance; }
    const graphics::DynamicPrimitive<render_system::TextVertex>& text_vertices() const { return m_text_vertices; }

private:
    SimpleTrueTypeFontPrimitive(const SimpleTrueTypeFontPrimitive& other);
    SimpleTrueTypeFontPrimitive& operator=(const SimpleTrueTypeFontPrimitive&) = delete;

    std::shared_ptr<render_system::TrueTypeFont> m_font;
    std::shared_ptr<render_system::MaterialInstance> m_material_instance;
    graphics::DynamicPrimitive<render_system::TextVertex> m_text_vertices;
};

} // namespace kq::user_interface
