/*
 * Checks that kq::render_system::get_material returns both built-in user-interface materials, and
 * that each has one "ui" pass whose render states, sampler states and shader bindings match fixed
 * lists in order. The fixture gives each test a fresh device context holding a recording device
 * and makes it current. TearDown sets the current context back to null. program_of finds which
 * program a loaded shader came from by casting it to the recording device's shader type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/GeneratedRenderData.h"
#include "support/RecordingGraphicsDevice.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/StateCodes.h"
#include "kq/render_system/Material.h"
#include "kq/render_system/MaterialResourceContext.h"

using namespace kq::graphics;
using kq::render_system::EffectPass;
using kq::render_system::Material;
using kq::test_support::RecordingGraphicsDevice;
using kq::test_support::RecordingShader;

namespace {

class GeneratedEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device is added before the context is made current, so the registry already holds it
        // when a test loads materials.
        m_registry->add_device(&m_device);
        GraphicsDeviceContext::set_current(m_registry);
    }

    // Clears the current context so no later code reaches this registry, which holds a pointer to
    // the member device, after the fixture is destroyed.
    void TearDown() override { GraphicsDeviceContext::set_current(nullptr); }

    // Declared first, so it is constructed before the device and registry and destroyed after
    // them.
    kq::test_support::GeneratedRenderData m_data;
    RecordingGraphicsDevice m_device;
    std::shared_ptr<GraphicsDeviceContext> m_registry = std::make_shared<GraphicsDeviceContext>();
};

std::string program_of(const std::shared_ptr<DeviceShader>& shader)
{
    // Callers pass only shaders made by the recording device; the cast result is used directly,
    // and its file's m_program names the program.
    return std::dynamic_pointer_cast<RecordingShader>(shader)->file().m_program;
}

} // namespace

// The toolkit's and the text's materials: one "ui" pass that clips, blends
// with source alpha, culls nothing and leaves depth off, channel 0 on
// sampler 0, and the two built-in programs fed at their registers.
TEST_F(GeneratedEffects, UserInterfaceMaterialsLoadWithTheirPass)
{
    // Both materials must match the same expectations; SCOPED_TRACE tags any failure with the file
    // name being checked.
    for (const char* name : {"ui_textured_2d.rm", "default_font.rm"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<Material> material = kq::render_system::get_material(name, 0);
        ASSERT_TRUE(material);
        ASSERT_TRUE(material->first_effect());
        ASSERT_EQ(material->first_effect()->m_passes.size(), 1u);
        const EffectPass& pass = material->first_effect()->m_passes[0];
        EXPECT_EQ(pass.m_id, kq::render_system::rpi_ui);

        // States become (state, value) pairs compared as a whole vector, so the expectation also
        // fixes the order in which the pass stores them.
        std::vector<std::pair<int32_t, int32_t>> states;
        for (const ShaderState& state : pass.m_shader_states) {
            states.emplace_back(state.m_state, state.m_value);
        }
        EXPECT_EQ(states, (std::vector<std::pair<int32_t, int32_t>>{
                              {rsi_scissor_test_enable, rsv_true},
                              {rsi_alpha_blend_enable, rsv_true},
                              {rsi_source_blend, rsv_blend_source_alpha},
                              {rsi_destination_blend, rsv_blend_inverse_source_alpha},
                              {rsi_cull_mode, rsv_cull_mode_none},
                              {rsi_z_enable, rsv_false},
                          }));

        ASSERT_EQ(pass.m_samplers.size(), 1u);
        EXPECT_EQ(pass.m_samplers[0].m_channel, 0);
        EXPECT_EQ(pass.m_samplers[0].m_sampler_index, 0u);
        // Same pairing for the sampler, so the five sampler states are checked in order as well.
        std::vector<std::pair<int32_t, int32_t>> sampler_states;
        for (const SamplerState& state : pass.m_samplers[0].m_states) {
            sampler_states.emplace_back(state.m_state, state.m_value);
        }
        EXPECT_EQ(sampler_states, (std::vector<std::pair<int32_t, int32_t>>{
                                      {ssi_address_u, ssv_address_clamp},
                                      {ssi_address_v, ssv_address_clamp},
                                      {ssi_mag_filter, ssv_filter_linear},
                                      {ssi_min_filter, ssv_filter_linear},
                                      {ssi_mip_filter, ssv_filter_none},
                                  }));

        ASSERT_EQ(pass.m_shaders.size(), 2u);
        EXPECT_EQ(program_of(pass.m_shaders[0].m_shader), "transform_2d");
        EXPECT_EQ(program_of(pass.m_shaders[1].m_shader), "modulate_add");
        // Each binding reads "name@register": "ivds" bound at constant 4 of the vertex program
        // gives "ivds@4". The vertex shader's entries come before the pixel shader's because
        // m_shaders is walked in order.
        std::vector<std::string> bindings;
        for (const auto& shader : pass.m_shaders) {
            for (const auto& semantic : shader.m_effect_semantics) {
                bindings.push_back(semantic.m_semantic->name().name() + "@" + std::to_string(semantic.m_constant_index));
            }
        }
        EXPECT_EQ(bindings, (std::vector<std::string>{"wts@0", "ivds@4", "ms@0"}));
    }
}
