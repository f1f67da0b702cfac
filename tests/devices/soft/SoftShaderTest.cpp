/*
 * Checks the software device's shader loading, and that its built-in programs transform_2d and
 * modulate_add, fed the registers shown here, draw the same picture as the fixed-function material
 * set-up. Shader text is parsed through loaded, and draw_geometry draws the same three quads under
 * either set-up. draw_fixed_function and draw_programmable each wrap draw_geometry in one frame on
 * their own fixture and return the picture. Further tests check that m_fixed_function makes the
 * device ignore active shaders, and that a shader never loaded leaves drawing to the fixed
 * function.
 */
#include <sstream>

#include "SoftDeviceFixture.h"
#include "kq/Exception.h"
#include "kq/graphics/FixedFunction.h"
#include "kq/graphics/ShaderPrograms.h"

namespace {

using namespace kq::graphics;
using kq::mathematics::Matrix4x4;
using kq::test_support::argb;
using kq::test_support::first_difference;
using kq::test_support::Picture;
using kq::test_support::product;
using kq::test_support::SoftDeviceFixture;
using kq::test_support::Vertex;

// Parses shader text from a string; the tests expect load to throw kq::Exception on text the
// device refuses.
void loaded(DeviceShader* shader, const std::string& text)
{
    std::istringstream stream(text);
    shader->load(stream);
}

TEST(SoftShaderTest, LoadsOnlyProgramsItHasWithTheRegistersTheyRead)
{
    SoftDeviceFixture f;
    auto vertex = f.device().create_vertex_shader();
    auto pixel = f.device().create_pixel_shader();
    // More registers than a program reads are accepted: 8 for transform_2d, which loads with 5
    // elsewhere.
    EXPECT_NO_THROW(loaded(vertex.get(), "kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 8\n"));
    EXPECT_NO_THROW(loaded(pixel.get(), "kq_shader 1\nstage pixel\nprogram modulate_add\nregisters 4\n"));
    // Refused, in order: a pixel program on a vertex shader, a vertex program on a pixel shader,
    // an unknown program, transform_2d with 4 registers, a stage line that does not match the
    // shader, and version 2.
    const std::vector<std::pair<DeviceShader*, std::string>> refused = {
        {vertex.get(), "kq_shader 1\nstage vertex\nprogram modulate_add\nregisters 4\n"},
        {pixel.get(), "kq_shader 1\nstage pixel\nprogram transform_2d\nregisters 5\n"},
        {pixel.get(), "kq_shader 1\nstage pixel\nprogram bloom\nregisters 4\n"},
        {vertex.get(), "kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 4\n"},
        {vertex.get(), "kq_shader 1\nstage pixel\nprogram modulate_add\nregisters 4\n"},
        {pixel.get(), "kq_shader 2\nstage pixel\nprogram modulate_add\nregisters 4\n"},
    };
    for (const auto& entry : refused) {
        EXPECT_THROW(loaded(entry.first, entry.second), kq::Exception) << entry.second;
    }
}

// One case: a world matrix, a colour multiplied into the texels, and a colour added after that.
struct Scene
{
    Matrix4x4<float> m_world;
    kq::image::Color4<float> m_color;
    kq::image::Color4<float> m_additive;
};

// Draws the same textured geometry twice per frame: once as an
// axis-aligned quad, once turned, with vertex colours that differ.
void draw_geometry(SoftDeviceFixture& f, const std::shared_ptr<DeviceTexture>& texture)
{
    f.device().set_texture(texture, 0);
    f.filter(ssv_filter_linear);
    f.blend(rsv_blend_source_alpha, rsv_blend_inverse_source_alpha);
    // Before the world transform this quad covers pixels 0 to 15 by 0 to 11, one pixel per texel
    // of the 16 x 12 texture.
    f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 15.5f, 11.5f, 0, 0, 1, 1, 0xFFFFFFFFu));
    f.draw_quad(SoftDeviceFixture::quad(2.5f, 14.5f, 18.5f, 26.5f, 0, 0, 1, 1, 0xC080FF40u));
    std::vector<Vertex> turned = SoftDeviceFixture::quad(20.5f, 2.5f, 36.5f, 14.5f, 0, 0, 1, 1, 0xFFFFFFFFu);
    // One corner moved 4 pixels across, so the third quad is no longer a rectangle.
    turned[1].x += 4.0f;
    turned[3].color = kq::test_support::vertex_color(0x80FF0000u);
    f.draw_quad(turned);
}

// The material semantic's fixed-function set-up and "wts" on a fixed-function device.
Picture draw_fixed_function(SoftDeviceFixture& f, const Scene& scene, const std::shared_ptr<DeviceTexture>& texture)
{
    f.begin(0xFF305070u);
    const auto projection = SoftDeviceFixture::pixel_projection(f.device().m_width, f.device().m_height);
    // The fixed-function path gets world and pixel projection as one matrix; the programmable path
    // below gets the world matrix alone plus the viewport size.
    f.device().set_world_transform(Matrix4x4<float>::multiply(scene.m_world, projection));
    for (const auto& setting : fixed_function_material_render_states) {
        f.device().set_render_state(setting.m_state, setting.m_value);
    }
    f.device().set_material(kq::image::Color4<float>(1, 1, 1, 1), scene.m_color, kq::image::Color4<float>(1, 1, 1, 1));
    // The additive colour reaches the fixed function as the texture factor.
    f.device().set_texture_factor(scene.m_additive);
    for (const auto& setting : fixed_function_material_stage_0) {
        f.device().set_sampler_state(0, setting.m_state, setting.m_value);
    }
    for (const auto& setting : fixed_function_material_stage_1) {
        f.device().set_sampler_state(1, setting.m_state, setting.m_value);
    }
    draw_geometry(f, texture);
    return f.end();
}

// The built-in programs with the registers "wts", "ivds" and "ms" write.
Picture draw_programmable(SoftDeviceFixture& f, const Scene& scene, const std::shared_ptr<DeviceTexture>& texture)
{
    // The shaders live until this function returns, which is after f.end() has finished the frame.
    auto vertex = f.device().create_vertex_shader();
    auto pixel = f.device().create_pixel_shader();
    loaded(vertex.get(), "kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 5\n");
    loaded(pixel.get(), "kq_shader 1\nstage pixel\nprogram modulate_add\nregisters 4\n");
    f.begin(0xFF305070u);
    const Matrix4x4<float>& w = scene.m_world;
    // The four rows of the world matrix, one per register, starting at
    // sp_transform_2d_world_register.
    vertex->set_constant(sp_transform_2d_world_register + 0, w.e11, w.e12, w.e13, w.e14);
    vertex->set_constant(sp_transform_2d_world_register + 1, w.e21, w.e22, w.e23, w.e24);
    vertex->set_constant(sp_transform_2d_world_register + 2, w.e31, w.e32, w.e33, w.e34);
    vertex->set_constant(sp_transform_2d_world_register + 3, w.e41, w.e42, w.e43, w.e44);
    const float width = float(f.device().m_width);
    const float height = float(f.device().m_height);
    // Size and reciprocal size in one register, in place of the projection that the fixed path
    // multiplies in.
    vertex->set_constant(sp_transform_2d_viewport_register, width, height, 1.0f / width, 1.0f / height);
    const auto& c = scene.m_color;
    const auto& a = scene.m_additive;
    // Four pixel registers in turn: the scene colour, ones, zeros and the additive colour.
    pixel->set_constant(sp_modulate_add_material_register + 0, c.r, c.g, c.b, c.a);
    pixel->set_constant(sp_modulate_add_material_register + 1, 1, 1, 1, 1);
    pixel->set_constant(sp_modulate_add_material_register + 2, 0, 0, 0, 0);
    pixel->set_constant(sp_modulate_add_material_register + 3, a.r, a.g, a.b, a.a);
    // Activated after begin, so draw_geometry's draws use them.
    vertex->activate();
    pixel->activate();
    draw_geometry(f, texture);
    return f.end();
}

TEST(SoftShaderTest, ProgramsDrawWhatTheFixedFunctionSetUpDraws)
{
    // Identity with plain white; a translation by (7, 5) with a tinted colour and an additive; and
    // a scale with shear plus a translation.
    const std::vector<Scene> scenes = {
        {Matrix4x4<float>(1.0f), kq::image::Color4<float>(1, 1, 1, 1), kq::image::Color4<float>(0, 0, 0, 0)},
        {Matrix4x4<float>(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 5, 0, 1), kq::image::Color4<float>(0.8f, 0.5f, 1, 0.9f),
         kq::image::Color4<float>(0.1f, 0, 0.2f, 0)},
        {Matrix4x4<float>(1.5f, 0.2f, 0, 0, -0.1f, 1.25f, 0, 0, 0, 0, 1, 0, 3.25f, 1.5f, 0, 1),
         kq::image::Color4<float>(0.3f, 0.9f, 0.6f, 1), kq::image::Color4<float>(0, 0.25f, 0, 0.1f)},
    };
    const auto texels = SoftDeviceFixture::random_texels(16, 12, 1);
    for (size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE("scene " + std::to_string(i));
        SoftDeviceFixture fixed(48, 32);
        SoftDeviceFixture programmable(48, 32);
        // Both fixtures get the same texels, so any difference comes from the two set-ups.
        const Picture expected = draw_fixed_function(fixed, scenes[i], fixed.texture(16, 12, texels));
        const Picture actual = draw_programmable(programmable, scenes[i], programmable.texture(16, 12, texels));
        EXPECT_EQ(first_difference(actual, expected), "");
        // Scene 1 is also checked against the arithmetic: its translation puts texel (0, 0) of the
        // first quad on pixel (7, 5), and no other quad reaches there.
        if (i == 1) {
            // Texel x colour + additive, blended over the clear colour.
            const uint32_t t = texels[0];
            // One channel: the texel times the colour scaled to 0..255 through product, plus the
            // additive scaled to 0..255, capped at 255.
            const auto channel = [](uint32_t texel, float color, float additive, uint32_t shift) {
                return std::min(255u, product((texel >> shift) & 0xFF, uint32_t(color * 255.0f + 0.5f))
                                          + uint32_t(additive * 255.0f + 0.5f));
            };
            const uint32_t s = argb(channel(t, 0.8f, 0.1f, 16), channel(t, 0.5f, 0.0f, 8), channel(t, 1.0f, 0.2f, 0),
                                    channel(t, 0.9f, 0.0f, 24));
            // Source-alpha blend of s over the clear colour d, with the alpha taken from the top
            // byte of s.
            const uint32_t sa = s >> 24;
            const uint32_t d = 0xFF305070u;
            const auto mix = [&](uint32_t shift) {
                return std::min(255u, product((s >> shift) & 0xFF, sa) + product((d >> shift) & 0xFF, 255 - sa));
            };
            // The blended pixel is expected to be opaque.
            EXPECT_EQ(actual.at(7, 5), argb(mix(16), mix(8), mix(0), 255));
        }
    }
}

TEST(SoftShaderTest, FixedFunctionFlagIgnoresActiveShaders)
{
    // A translation by (2, 3), with red at half and blue added at half.
    const Scene scene{Matrix4x4<float>(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 0, 1),
                      kq::image::Color4<float>(0.5f, 1, 1, 1), kq::image::Color4<float>(0, 0, 0.5f, 0)};
    const auto texels = SoftDeviceFixture::random_texels(16, 12, 0);
    SoftDeviceFixture reference(48, 32);
    const Picture expected = draw_fixed_function(reference, scene, reference.texture(16, 12, texels));

    SoftDeviceFixture f(48, 32);
    auto texture = f.texture(16, 12, texels);
    auto vertex = f.device().create_vertex_shader();
    loaded(vertex.get(), "kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 5\n");
    vertex->activate(); // all registers zero: would draw nothing
    // Set after activation: the flag alone makes the device draw as the reference does.
    f.device().m_fixed_function = true;
    EXPECT_EQ(first_difference(draw_fixed_function(f, scene, texture), expected), "");
}

TEST(SoftShaderTest, AShaderThatLoadedNothingLeavesItsStageToTheFixedFunction)
{
    SoftDeviceFixture f;
    // Created and activated, but never loaded.
    auto pixel = f.device().create_pixel_shader();
    pixel->activate();
    f.begin(0xFF000000u);
    f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 1, 1, 0xFF336699u));
    // The quad keeps its vertex colour exactly, as it would with no shader.
    EXPECT_EQ(f.end().at(1, 1), 0xFF336699u);
}

} // namespace
