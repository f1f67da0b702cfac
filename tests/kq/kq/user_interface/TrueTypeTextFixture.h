#pragma once

// A font of four hand-made glyphs handed out by a fixed fonts manager, the
// material "default_font.rm" with two passes, a recording device: what the
// text primitive, renderable and control are tested with.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kq/kq/render_system/RenderSystemFixture.h"
#include "kq/render_system/BaseFontsManager.h"
#include "kq/render_system/RenderContext.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/user_interface/SimpleTrueTypeFontPrimitive.h"

namespace kq::user_interface::testing {

using kq::render_system::TrueTypeFont;
using kq::render_system::TrueTypeGlyph;

// Hands out one font and the "small.png" texture, whatever is asked for.
class FixedFontsManager : public kq::render_system::BaseFontsManager
{
public:
    std::shared_ptr<TrueTypeFont> true_type_font(const std::string& face, int32_t size, uint32_t style) override
    {
        m_requests.push_back(face + " " + std::to_string(size) + " " + std::to_string(style));
        return m_font;
    }

    std::shared_ptr<kq::graphics::DeviceTexture> font_texture(const std::string& face, int32_t size, uint32_t style,
                                                              uint8_t device_index) override
    {
        m_requests.push_back("texture " + face + " " + std::to_string(size) + " " + std::to_string(style) + " "
                             + std::to_string(device_index));
        return m_texture;
    }

    std::shared_ptr<TrueTypeFont> m_font = std::make_shared<TrueTypeFont>();
    std::shared_ptr<kq::graphics::DeviceTexture> m_texture;
    std::vector<std::string> m_requests;
};

class TrueTypeTextFixture : public render_system_fixture::RenderSystemFixture
{
protected:
    void SetUp() override
    {
        RenderSystemFixture::SetUp();
        kq::render_system::Effect effect;
        effect.m_passes = {ui_pass(), ui_pass()};
        store_effect("default_font.fx", effect);
        kq::render_system::Material material;
        material.effects["ui"] = get<kq::render_system::Effect>("rt_effect", "default_font.fx");
        store_material("default_font.rm", material);

        // 'a' advances 7.5 in a 9 x 24 cell, 'b' 10.2 in a 6 x 24 cell, the tab (the
        // lowest) 4; the space 3.25; lines 20 high.
        TrueTypeFont& font = *m_fonts->m_font;
        font.m_glyphs[u'a'] = glyph(7.5f, 9, 24, 0.25f);
        font.m_glyphs[u'b'] = glyph(10.2f, 6, 24, 0.5f);
        font.m_glyphs[u'\t'] = glyph(4.0f, 3, 24, 0.75f);
        font.m_glyphs[u' '] = glyph(50.0f, 30, 24, 0.0f);
        font.m_height = 20.0f;
        font.m_space_width = 3.25f;
        m_fonts->m_texture = texture("small.png");
        kq::render_system::BaseFontsManager::set_current(m_fonts);
    }

    void TearDown() override
    {
        kq::render_system::BaseFontsManager::set_current(nullptr);
        RenderSystemFixture::TearDown();
    }

    static TrueTypeGlyph glyph(float advance, float width, float height, float u)
    {
        TrueTypeGlyph result;
        result.m_texture_top_left = {u, 0.125f};
        result.m_texture_bottom_right = {u + 0.0625f, 0.25f};
        result.m_size_on_texture = {width, height};
        result.m_original_width = advance;
        return result;
    }

    // The x of each quad's first vertex.
    static std::vector<float> quad_lefts(const SimpleTrueTypeFontPrimitive& primitive)
    {
        return quad_lefts(primitive.text_vertices().vertices);
    }

    static std::vector<float> quad_lefts(const std::vector<kq::render_system::TextVertex>& vertices)
    {
        std::vector<float> lefts;
        for (size_t i = 0; i < vertices.size(); i += 4) {
            lefts.push_back(vertices[i].x);
        }
        return lefts;
    }

    std::shared_ptr<FixedFontsManager> m_fonts = std::make_shared<FixedFontsManager>();
    std::shared_ptr<kq::render_system::RenderContext> m_shared_render_context =
        std::make_shared<kq::render_system::RenderContext>(m_render_context.device());
};

} // namespace kq::user_interface::testing
