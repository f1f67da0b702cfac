#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LoadedSoftDevice.h"
#include "SoftDeviceFixture.h"
#include "support/GeneratedRenderData.h"
#include "kq/base_game/FontsManager.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/image/Image.h"
#include "kq/render_system/RenderContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/user_interface/SimpleUserInterfaceRenderer.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/TextOrigin.h"

namespace {

using namespace kq::graphics;
using kq::test_support::argb;
using kq::test_support::blended;
using kq::test_support::first_difference;
using kq::test_support::Picture;

constexpr uint32_t text_frame_width = 176;
constexpr uint32_t text_frame_height = 52;
constexpr uint32_t text_background = 0xFF30507Au;

// The font texture as the generator wrote it, and the expected look of one
// line laid over a picture from its texels: every glyph's cell 1:1, snapped
// to whole pixels, blended in text order.
class LineLayer
{
public:
    LineLayer(const std::wstring& name)
    {
        const auto png = kq::file_system::FileSystemManager::instance().open_input(L"zip://fonts/" + name);
        EXPECT_TRUE(png);
        if (png) {
            kq::image::Image::load(*png, kq::image::it_png, m_texture);
        }
    }

    // Texels times an opaque colour whose channels are 0 or 1 (so the
    // modulation is exact).
    int32_t lay(Picture& picture, const kq::render_system::TrueTypeFont& font, const kq::user_interface::TrueTypeTextControl& label,
                int32_t offset_x, int32_t offset_y, uint32_t color_mask) const
    {
        const auto origin =
            kq::user_interface::text_origin(label.alignment, label.text, font, 0, label.m_width, label.m_height);
        float pen = origin.x;
        int32_t inked = 0;
        for (const wchar_t c : label.text) {
            if (c == L' ') {
                pen += font.m_space_width;
                continue;
            }
            const auto& glyph = font.glyph(uint16_t(c));
            const int32_t left = int32_t(std::ceil(pen)) + offset_x;
            const int32_t bottom = int32_t(std::ceil(origin.y)) + offset_y;
            const int32_t w = int32_t(glyph.m_size_on_texture.width);
            const int32_t h = int32_t(glyph.m_size_on_texture.height);
            const int32_t tx = int32_t(std::lround(glyph.m_texture_top_left.x * float(m_texture.width()) - 0.5f));
            const int32_t ty = int32_t(std::lround(glyph.m_texture_top_left.y * float(m_texture.height()) - 0.5f));
            for (int32_t n = 0; n < h; ++n) {
                for (int32_t i = 0; i < w; ++i) {
                    const uint32_t source = texel(tx + i, ty + n) & color_mask;
                    inked += (source >> 24) > 128 ? 1 : 0;
                    uint32_t& pixel = picture.m_pixels[size_t(bottom - h + n) * text_frame_width + size_t(left + i)];
                    pixel = blended(source, pixel);
                }
            }
            pen += glyph.m_original_width;
        }
        return inked;
    }

private:
    uint32_t texel(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_texture.pixels().data() + (size_t(y) * size_t(m_texture.width()) + size_t(x)) * 4;
        return argb(p[0], p[1], p[2], p[3]);
    }

    kq::image::Image m_texture;
};

} // namespace

// Two labels of the generated DejaVu fonts drawn by the user-interface
// renderer on the software device: black text centred in its box, and white
// text at the bottom right of a box whose control was made regular and then
// set to a bold font. Each glyph's cell comes 1:1 from the font's texture.
TEST(TextDraw, LabelsOfTheGeneratedFontsGiveTheExpectedPixels)
{
    kq::test_support::GeneratedRenderData data;
    auto& contexts = data.manager()->contexts();
    contexts["rt_true_type_font"] =
        std::make_shared<kq::render_system::TrueTypeFontResourceContext>(data.manager()->stream_manager());
    contexts["rt_font_texture"] = contexts.find(kq::low_level_logic::NamedId("rt_texture"));
    kq::render_system::BaseFontsManager::set_current(
        std::make_shared<kq::base_game::FontsManager>(std::make_shared<kq::base_game_pc::FreeTypeFontRasterizer>()));

    {
        kq::test_support::LoadedSoftDevice soft(text_frame_width, text_frame_height);
        auto render_context = std::make_shared<kq::render_system::RenderContext>(soft.device());
        kq::user_interface::testing::FakeCursorSystem cursors;
        kq::user_interface::UserInterfaceContext context(render_context, cursors);
        kq::user_interface::SimpleUserInterfaceRenderer renderer(&context);
        context.root()->set_size(float(text_frame_width), float(text_frame_height));

        auto label = std::make_shared<kq::user_interface::TrueTypeTextControl>(&context, "label", "courier", 18, 2);
        label->text = L"Tova Merel 42!";
        label->alignment = 0x12;
        label->m_color = kq::image::Color4<float>(0, 0, 0, 1);
        label->set_position(6, 4);
        label->set_size(160, 40);
        context.root()->add_child(label);

        auto count = std::make_shared<kq::user_interface::TrueTypeTextControl>(&context, "count", "book antiqua", 26, 1);
        count->set_font("book antiqua", 20);
        count->text = L"x 3";
        count->alignment = 0x24;
        count->set_position(100, 20);
        count->set_size(70, 30);
        context.root()->add_child(count);

        GraphicsDevice& device = *soft.device();
        device.m_color[0] = float(text_background & 0xFF) / 255.0f;
        device.m_color[1] = float((text_background >> 8) & 0xFF) / 255.0f;
        device.m_color[2] = float((text_background >> 16) & 0xFF) / 255.0f;
        device.m_color[3] = 1.0f;
        device.clear(cf_target | cf_z_buffer | cf_stencil, 1.0f, 0);
        device.begin_scene();
        renderer.prepare();
        renderer.render(render_context.get());
        device.end_scene();
        device.present();
        const auto& frame = soft.soft().presented_frame();
        const Picture drawn{frame.width(), frame.height(), frame.pixels()};

        Picture expected{text_frame_width, text_frame_height,
                         std::vector<uint32_t>(text_frame_width * text_frame_height, text_background)};
        EXPECT_GT(LineLayer(L"courier_18_bold.png").lay(expected, *label->font, *label, 6, 4, 0xFF000000u), 100);
        EXPECT_GT(LineLayer(L"book antiqua_20_bold.png").lay(expected, *count->font, *count, 100, 20, 0xFFFFFFFFu), 20);
        EXPECT_EQ(first_difference(drawn, expected), "");
    }
    kq::render_system::BaseFontsManager::set_current(nullptr);
}
