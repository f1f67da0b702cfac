#include <dlfcn.h>

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SoftDeviceFixture.h"
#include "support/GeneratedRenderData.h"
#include "kq/base_game/FontsManager.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/image/Image.h"
#include "kq/render_system/RenderContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/user_interface/SimpleTrueTypeFontPrimitive.h"
#include "kq/user_interface/TextOrigin.h"

namespace {

using namespace kq::graphics;
using kq::test_support::argb;
using kq::test_support::first_difference;
using kq::test_support::Picture;
using kq::test_support::product;

constexpr uint32_t frame_width = 176;
constexpr uint32_t frame_height = 52;
constexpr uint32_t background = 0xFF30507Au;

// source x alpha + destination x (1 - alpha), channel by channel.
uint32_t blended(uint32_t source, uint32_t destination)
{
    const uint32_t a = source >> 24;
    uint32_t result = 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const uint32_t value =
            product((source >> shift) & 0xFF, a) + product((destination >> shift) & 0xFF, 255 - a);
        result |= std::min(255u, value) << shift;
    }
    return result;
}

// The software device loaded by path as the program loads it, in slot 0.
class SoftDevice
{
public:
    SoftDevice()
    {
        void* library = dlopen(KQ_SOFT_DEVICE_PATH, RTLD_NOW | RTLD_NODELETE);
        EXPECT_NE(library, nullptr) << dlerror();
        const auto create =
            reinterpret_cast<CreateGraphicsDeviceFunction>(dlsym(library, create_graphics_device_entry));
        m_device.reset(create(m_registry.get()));
        GraphicsDeviceSettings settings;
        settings.m_width = int32_t(frame_width);
        settings.m_height = int32_t(frame_height);
        EXPECT_TRUE(m_device->initialize(settings));
        m_registry->add_device(m_device.get());
        GraphicsDeviceContext::set_current(m_registry);
    }

    ~SoftDevice()
    {
        GraphicsDeviceContext::set_current(nullptr);
        m_registry->remove_device(m_device.get());
        m_device->release();
    }

    SoftDevice(const SoftDevice&) = delete;
    SoftDevice& operator=(const SoftDevice&) = delete;

    const std::shared_ptr<GraphicsDevice>& device() const { return m_device; }
    kq::graphics_soft_pc::SoftGraphicsDevice& soft() const
    {
        return dynamic_cast<kq::graphics_soft_pc::SoftGraphicsDevice&>(*m_device);
    }

private:
    std::shared_ptr<GraphicsDeviceContext> m_registry = std::make_shared<GraphicsDeviceContext>();
    std::shared_ptr<GraphicsDevice> m_device;
};

} // namespace

// A line of the generated DejaVu font ("courier" 18 bold) drawn by the
// software device: every glyph's cell copied 1:1 from the font texture,
// snapped to whole pixels, blended over the frame in text order.
TEST(TextDraw, GeneratedFontGivesTheExpectedPixels)
{
    kq::test_support::GeneratedRenderData data;
    auto& contexts = data.manager()->contexts();
    contexts["rt_true_type_font"] =
        std::make_shared<kq::render_system::TrueTypeFontResourceContext>(data.manager()->stream_manager());
    contexts["rt_font_texture"] = contexts.find(kq::low_level_logic::NamedId("rt_texture"));
    kq::render_system::BaseFontsManager::set_current(std::make_shared<kq::base_game::FontsManager>());

    {
        SoftDevice soft;
        auto render_context = std::make_shared<kq::render_system::RenderContext>(soft.device());
        kq::user_interface::SimpleTrueTypeFontPrimitive primitive(*render_context, "courier", 18, 2);
        const kq::render_system::TrueTypeFont& font = *primitive.font();

        const std::wstring text = L"Tova Merel 42!";
        const float box_width = 160;
        const float box_height = 40;
        const uint32_t alignment = 0x12;
        const int32_t offset_x = 6;
        const int32_t offset_y = 4;

        kq::render_system::RenderParameters parameters;
        parameters.m_render_context = render_context.get();
        parameters.set_world(
            kq::mathematics::Matrix4x4<float>(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(offset_x), float(offset_y), 0, 1));
        GraphicsDevice& device = *soft.device();
        device.m_color[0] = float(background & 0xFF) / 255.0f;
        device.m_color[1] = float((background >> 8) & 0xFF) / 255.0f;
        device.m_color[2] = float((background >> 16) & 0xFF) / 255.0f;
        device.m_color[3] = 1.0f;
        device.clear(cf_target | cf_z_buffer | cf_stencil, 1.0f, 0);
        device.begin_scene();
        device.set_scissor_rect(0, 0, int32_t(frame_width), int32_t(frame_height));
        primitive.draw_text(parameters, text, box_width, box_height, alignment);
        device.end_scene();
        device.present();
        const auto& frame = soft.soft().presented_frame();
        const Picture drawn{frame.width(), frame.height(), frame.pixels()};

        // The font texture as the generator wrote it.
        const auto png = kq::file_system::FileSystemManager::instance().open_input(L"zip://fonts/courier_18_bold.png");
        ASSERT_TRUE(png);
        kq::image::Image texture;
        kq::image::Image::load(*png, kq::image::it_png, texture);
        const auto texel = [&](int32_t x, int32_t y) {
            const uint8_t* p = texture.pixels().data() + (size_t(y) * size_t(texture.width()) + size_t(x)) * 4;
            return argb(p[0], p[1], p[2], p[3]);
        };

        Picture expected{frame_width, frame_height, std::vector<uint32_t>(frame_width * frame_height, background)};
        const auto origin = kq::user_interface::text_origin(alignment, text, font, 0, box_width, box_height);
        float pen = origin.x;
        int32_t inked = 0;
        for (const wchar_t c : text) {
            if (c == L' ') {
                pen += font.m_space_width;
                continue;
            }
            const auto& glyph = font.glyph(uint16_t(c));
            const int32_t left = int32_t(std::ceil(pen)) + offset_x;
            const int32_t bottom = int32_t(std::ceil(origin.y)) + offset_y;
            const int32_t w = int32_t(glyph.m_size_on_texture.width);
            const int32_t h = int32_t(glyph.m_size_on_texture.height);
            const int32_t tx = int32_t(std::lround(glyph.m_texture_top_left.x * float(texture.width()) - 0.5f));
            const int32_t ty = int32_t(std::lround(glyph.m_texture_top_left.y * float(texture.height()) - 0.5f));
            for (int32_t n = 0; n < h; ++n) {
                for (int32_t i = 0; i < w; ++i) {
                    const uint32_t source = texel(tx + i, ty + n);
                    inked += (source >> 24) > 128 ? 1 : 0;
                    uint32_t& pixel = expected.m_pixels[size_t(bottom - h + n) * frame_width + size_t(left + i)];
                    pixel = blended(source, pixel);
                }
            }
            pen += glyph.m_original_width;
        }
        EXPECT_GT(inked, 100); // the glyphs are there to see
        EXPECT_EQ(first_difference(drawn, expected), "");
    }
    kq::render_system::BaseFontsManager::set_current(nullptr);
}
