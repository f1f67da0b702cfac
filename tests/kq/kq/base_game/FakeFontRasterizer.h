/*
 * Fake rasterizer for tests. open counts every call and returns a Face whose height is the
 * requested size. The face's metrics and its glyphs' sizes and pixels follow from that size and
 * the code unit alone. Code using it can therefore be checked against numbers worked out by hand.
 */
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "kq/base_game/BaseFontRasterizer.h"
#include "kq/render_system/GlyphLayout.h"

namespace kq::base_game::testing {

// Faces whose character c measures (4 + c % 3) x height, advances 0.5 more
// and covers its box's first row with c; counts every face opened.
class FakeFontRasterizer : public BaseFontRasterizer
{
public:
    class Face : public BaseRasterizerFace
    {
    public:
        explicit Face(float height)
            : m_height(height)
        {
        }

        // For size 12: height and line spacing 12.5, ascent 10, descent 2.5 and space width 3.25.
        FontMetrics metrics() const override
        {
            FontMetrics metrics;
            metrics.height = m_height + 0.5f;
            metrics.ascent = m_height - 2.0f;
            metrics.descent = 2.5f;
            metrics.line_spacing = m_height + 0.5f;
            metrics.space_width = 3.25f;
            return metrics;
        }

        RenderedGlyph render(uint16_t code_unit) override
        {
            RenderedGlyph glyph;
            // Code unit 65 gives 65 % 3 = 2, so the width is 6 and the advance 6.5.
            glyph.box.width = float(4 + code_unit % 3);
            glyph.box.height = m_height;
            glyph.box.advance = glyph.box.width + 0.5f;
            glyph.surface = render_system::GlyphSurface(render_system::GlyphLayout::block_columns(glyph.box),
                                                        render_system::GlyphLayout::block_rows(glyph.box));
            // Marks columns 1 to the width on row 1 with the code unit's low byte, so unit 300
            // stores 44.
            for (int32_t x = 1; x <= int32_t(glyph.box.width); ++x) {
                glyph.surface.set(x, 1, uint8_t(code_unit));
            }
            return glyph;
        }

    private:
        float m_height;
    };

    std::unique_ptr<BaseRasterizerFace> open(const std::string& face, int32_t size, uint32_t /*style*/) override
    {
        ++m_opens;
        m_last_face = face;
        return std::make_unique<Face>(float(size));
    }

    // Atomic, so increments from concurrent open calls are not lost; m_last_face has no such
    // guard.
    std::atomic<int> m_opens{0};
    std::string m_last_face;
};

} // namespace kq::base_game::testing
