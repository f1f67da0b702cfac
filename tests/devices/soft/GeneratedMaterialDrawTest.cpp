#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LoadedSoftDevice.h"
#include "SoftDeviceFixture.h"
#include "support/GeneratedRenderData.h"
#include "kq/graphics/DynamicPrimitive.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/MaterialResourceContext.h"
#include "kq/render_system/RenderContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/render_system/TextVertex.h"

namespace {

using namespace kq::graphics;
using kq::render_system::TextVertex;
using kq::test_support::argb;
using kq::test_support::blended;
using kq::test_support::first_difference;
using kq::test_support::Picture;

constexpr uint32_t material_frame_width = 32;
constexpr uint32_t material_frame_height = 28;
constexpr uint32_t material_background = 0xFF204060u;

// sample_pattern.png as the generator writes it: texel (i, j) is
// (32i, 64j, 255 - 32i) with alpha 255 - 7(i + 8j).
uint32_t pattern_texel(uint32_t i, uint32_t j)
{
    return argb(32 * i, 64 * j, 255 - 32 * i, 255 - 7 * (i + 8 * j));
}

} // namespace

// The generated user-interface material drawn by the software device, loaded
// by path as the program loads it: the pattern texture 1:1 at the control's
// world position, green taken out by the material colour, blended over the
// background with its alpha and clipped by the scissor rectangle.
TEST(GeneratedMaterialDraw, UserInterfaceMaterialGivesTheExpectedPixels)
{
    kq::test_support::GeneratedRenderData data;
    const kq::test_support::LoadedSoftDevice loaded(material_frame_width, material_frame_height);
    const std::shared_ptr<GraphicsDevice>& device = loaded.device();
    kq::graphics_soft_pc::SoftGraphicsDevice* soft = &loaded.soft();

    const uint8_t device_index = device->m_registry_index;
    kq::render_system::MaterialInstance instance(kq::render_system::get_material("ui_textured_2d.rm", device_index));
    ASSERT_TRUE(instance.material);
    instance.context->textures[0] = get_texture("sample_pattern.png", device_index);
    ASSERT_TRUE(instance.context->textures[0]);
    instance.context->color = kq::image::Color4<float>(1.0f, 0.0f, 1.0f, 1.0f);

    // An 8x4 quad in the control's pixels, texel centres on pixel centres.
    DynamicPrimitive<TextVertex> quad(device.get());
    const float corners[4][4] = {{-0.5f, -0.5f, 0, 0}, {7.5f, -0.5f, 1, 0}, {-0.5f, 3.5f, 0, 1}, {7.5f, 3.5f, 1, 1}};
    for (const auto& c : corners) {
        quad.vertices.push_back(kq::render_system::make_text_vertex(c[0], c[1], 0, c[2], c[3], 1, 1, 1, 1));
    }
    quad.indices = {0, 1, 2, 2, 1, 3};

    kq::render_system::RenderContext render_context(device);
    kq::render_system::RenderParameters parameters;
    parameters.m_render_context = &render_context;
    parameters.set_world(kq::mathematics::Matrix4x4<float>(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1));

    device->m_color[0] = float(material_background & 0xFF) / 255.0f;
    device->m_color[1] = float((material_background >> 8) & 0xFF) / 255.0f;
    device->m_color[2] = float((material_background >> 16) & 0xFF) / 255.0f;
    device->m_color[3] = 1.0f;
    device->clear(cf_target | cf_z_buffer | cf_stencil, 1.0f, 0);
    device->begin_scene();
    device->set_scissor_rect(12, 0, int32_t(material_frame_width), 22);
    instance.render(parameters, quad);
    device->end_scene();
    device->present();
    const auto& frame = soft->presented_frame();
    const Picture drawn{frame.width(), frame.height(), frame.pixels()};

    Picture expected{material_frame_width, material_frame_height,
                     std::vector<uint32_t>(material_frame_width * material_frame_height, material_background)};
    for (uint32_t y = 20; y < 22; ++y) {
        for (uint32_t x = 12; x < 18; ++x) {
            const uint32_t texel = pattern_texel(x - 10, y - 20) & 0xFFFF00FFu;
            expected.m_pixels[size_t(y) * material_frame_width + x] = blended(texel, material_background);
        }
    }
    EXPECT_EQ(first_difference(drawn, expected), "");
}
