/*
 * Tests the effect semantics: the global registry holding six named semantics, what each writes
 * into a 32-register shader, and what "ms" and "wts" do on a fixed-function device. Before each
 * case fresh_binding gives a newly loaded shader, a default material context and new render
 * parameters that point at that context, and clears the device log. apply looks a semantic up by
 * name and applies it at a first register with the fixture's parameters and binding. Results are
 * read back from the recording shader's registers and from the device's call log.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RenderSystemFixture.h"
#include "kq/render_system/EffectSemanticKeys.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/render_system/MaterialSemantic.h"
#include "kq/render_system/ShaderWithSemantics.h"

using kq::image::Color4;
using kq::mathematics::Matrix4x4;
using kq::render_system::BaseEffectSemantic;
using kq::render_system::EffectSemanticRegistry;
using kq::render_system::MaterialContext;
using kq::render_system::RenderParameters;
using kq::render_system::ShaderWithSemantics;
using kq::resource_manager::ResourceID;
using render_system_fixture::RenderSystemFixture;
using render_system_fixture::semantic;

namespace {

using Registers = std::map<uint32_t, std::array<float, 4>>;

// Elements first to first+15 in row order, so a register's contents show which matrix and which
// row landed there.
Matrix4x4<float> counting_matrix(float first)
{
    return Matrix4x4<float>(first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7,
                            first + 8, first + 9, first + 10, first + 11, first + 12, first + 13, first + 14,
                            first + 15);
}

// Expected registers for a counting matrix, row k in register first_register + k: matrix_rows(4,
// 1) gives register 4 {1, 2, 3, 4} up to register 7 {13, 14, 15, 16}.
Registers matrix_rows(uint32_t first_register, float first)
{
    Registers rows;
    for (uint32_t row = 0; row < 4; ++row) {
        const float r = first + 4.0f * float(row);
        rows[first_register + row] = {r, r + 1, r + 2, r + 3};
    }
    return rows;
}

class EffectSemanticsTest : public RenderSystemFixture
{
protected:
    void SetUp() override
    {
        RenderSystemFixture::SetUp();
        // A shader file declaring 32 registers; it must be stored before fresh_binding loads it.
        m_streams->put("rt_pixel_shader", "wide.psh", "kq_shader 1\nstage pixel\nprogram modulate_add\nregisters 32\n");
        fresh_binding();
    }

    // A new shader of 32 registers, a default context and new parameters.
    void fresh_binding()
    {
        const ResourceID wide("rt_pixel_shader", "wide.psh", 0);
        // Dropping it from the cache makes the get below load a new shader, so registers written
        // by the previous case cannot show up in the next.
        m_manager->uncache(wide);
        m_binding.m_shader = get<kq::graphics::DeviceShader>("rt_pixel_shader", "wide.psh");
        m_context = std::make_shared<MaterialContext>();
        m_parameters = parameters();
        // The semantics read the material context through the parameters, so this must be the same
        // object the m_prepare lambdas write through m_context.
        m_parameters.m_material_context = m_context;
        // Clearing here leaves only the calls made by the case in the log.
        m_device.clear_calls();
    }

    void apply(const char* name, int32_t first_register)
    {
        semantic(name)->apply(first_register, m_parameters, m_binding);
    }

    ShaderWithSemantics m_binding;
    // Replaced by fresh_binding; lambdas capture this and reach the current context through it.
    std::shared_ptr<MaterialContext> m_context = std::make_shared<MaterialContext>();
    RenderParameters m_parameters;
};

} // namespace

TEST(EffectSemanticRegistry, HoldsTheSixSemanticsOnceUnderTheFirstNamedIds)
{
    const char* names[] = {"ms", "sis", "arps", "wts", "ivds", "sts"};
    // Exactly six, each under the one-based position of its name in names: "ms" is 1 and "sts" is
    // 6.
    EXPECT_EQ(EffectSemanticRegistry::instance().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const auto found = semantic(names[i]);
        ASSERT_TRUE(found) << names[i];
        EXPECT_EQ(found->name().name(), names[i]);
        EXPECT_EQ(found->name().id(), i + 1) << names[i];
        // Bindings share the one instance; cloning hands it back.
        EXPECT_EQ(semantic(names[i]), found);
        EXPECT_EQ(found->clone(found), found);
    }
    // Names are matched case-sensitively.
    EXPECT_FALSE(semantic("MS"));

    // In a separate registry a second semantic with the same name is ignored: the size stays 1 and
    // find still returns the first.
    EffectSemanticRegistry registry;
    const auto first = std::make_shared<kq::render_system::MaterialSemantic>();
    registry.add(first);
    registry.add(std::make_shared<kq::render_system::MaterialSemantic>());
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.find("ms"), first);
}

// What each semantic writes on a shader device, register by register.
TEST_F(EffectSemanticsTest, RegisterLayouts)
{
    // m_prepare runs after fresh_binding; registers missing from m_expected must read zero, and
    // m_highest is the expected highest_register.
    struct Case
    {
        const char* m_name;
        int32_t m_first_register;
        std::function<void()> m_prepare;
        Registers m_expected;
        uint32_t m_highest;
    };
    // The default context gives "ms" two registers of ones and two of zeros. "ivds" writes the
    // 800x600 viewport and its reciprocals. "sis" writes the width and height of channel 0's
    // texture and half their reciprocals: 512x256 gives 0.5/512 = 0.0009765625 and 0.5/256 =
    // 0.001953125. "arps" writes nothing. "wts" writes only the world's rows, not multiplied by
    // the projection. "sts" writes only texture matrix 0.
    const std::vector<Case> cases = {
        {"ms", 10, [] {},
         {{10, {1, 1, 1, 1}}, {11, {1, 1, 1, 1}}, {12, {0, 0, 0, 0}}, {13, {0, 0, 0, 0}}}, 13},
        {"ms", 0,
         [this] {
             m_context->color = Color4<float>(0.1f, 0.2f, 0.3f, 0.4f);
             m_context->secondary_color = Color4<float>(0.5f, 0.6f, 0.7f, 0.8f);
             m_context->secondary_additive_color = Color4<float>(0.9f, 1.0f, 1.1f, 1.2f);
             m_context->additive_color = Color4<float>(1.3f, 1.4f, 1.5f, 1.6f);
         },
         {{0, {0.1f, 0.2f, 0.3f, 0.4f}},
          {1, {0.5f, 0.6f, 0.7f, 0.8f}},
          {2, {0.9f, 1.0f, 1.1f, 1.2f}},
          {3, {1.3f, 1.4f, 1.5f, 1.6f}}},
         3},
        {"ivds", 2, [] {}, {{2, {800, 600, 0.00125f, 1.0f / 600}}}, 2},
        {"sis", 1,
         [this] { m_context->textures[0] = texture("atlas.png"); },
         {{1, {512, 256, 0.0009765625f, 0.001953125f}}}, 1},
        // No texture in channel 0: zeros instead of a null dereference.
        {"sis", 1,
         [this] { m_context->textures[1] = texture("atlas.png"); },
         {{1, {0, 0, 0, 0}}}, 1},
        {"arps", 5, [] {}, {}, 0},
        {"wts", 4,
         [this] {
             m_parameters.set_world(counting_matrix(1));
             m_parameters.m_projection = counting_matrix(100);
         },
         matrix_rows(4, 1), 7},
        {"sts", 8,
         [this] {
             m_context->texture_matrices[0] = counting_matrix(20);
             m_context->texture_matrices[1] = counting_matrix(40);
         },
         matrix_rows(8, 20), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_name) + " at " + std::to_string(c.m_first_register));
        fresh_binding();
        c.m_prepare();
        const auto& shader = *m_binding.m_shader;
        apply(c.m_name, c.m_first_register);
        // All 32 registers are checked, so a write outside the expected range fails too.
        for (uint32_t index = 0; index < 32; ++index) {
            const auto expected = c.m_expected.find(index);
            const std::array<float, 4> want =
                expected != c.m_expected.end() ? expected->second : std::array<float, 4>{0, 0, 0, 0};
            const std::array<float, 4> got = shader.constant(index);
            for (int k = 0; k < 4; ++k) {
                EXPECT_FLOAT_EQ(got[size_t(k)], want[size_t(k)]) << "register " << index << " component " << k;
            }
        }
        EXPECT_EQ(shader.highest_register(), c.m_highest);
        // Zeros written explicitly would pass the register check, so an empty expectation also
        // needs the shader to hold no constants at all.
        if (c.m_expected.empty()) {
            EXPECT_TRUE(shader.constants().empty());
        }
        // A shader device gets no state from the semantics, only the shader's registers.
        for (const std::string& call : m_device.calls_starting_with("set_")) {
            // rfind at position 0 is a prefix test: every set_ call must be set_constant.
            EXPECT_EQ(call.rfind("set_constant(", 0), 0u) << call;
        }
    }
}

// On a fixed-function device "ms" sets render states, the material, the texture factor and sampler
// states for two stages in this exact order. The context's color goes into the material's second
// slot, secondary_color into its third, and additive_color becomes the texture factor.
TEST_F(EffectSemanticsTest, MaterialSetsUpTheFixedFunctionModelInOrder)
{
    m_device.set_fixed_function(true);
    m_context->color = Color4<float>(0.25f, 0.5f, 0.75f, 1.0f);
    m_context->secondary_color = Color4<float>(0.125f, 0.25f, 0.375f, 0.5f);
    m_context->additive_color = Color4<float>(0.0625f, 0.0f, 0.5f, 0.25f);
    // Clearing after the setup calls leaves only what "ms" itself logs.
    m_device.clear_calls();
    apply("ms", 10);
    EXPECT_EQ(m_device.calls(), (std::vector<std::string>{
                                    "set_render_state(20, 1)",
                                    "set_render_state(23, 34)",
                                    "set_render_state(21, 0)",
                                    "set_render_state(22, 0)",
                                    "set_render_state(24, 35)",
                                    "set_material((1, 1, 1, 1), (0.25, 0.5, 0.75, 1), (0.125, 0.25, 0.375, 0.5))",
                                    "set_texture_factor((0.0625, 0, 0.5, 0.25))",
                                    "set_sampler_state(0, 13, 15)",
                                    "set_sampler_state(0, 8, 11)",
                                    "set_sampler_state(0, 9, 9)",
                                    "set_sampler_state(0, 14, 15)",
                                    "set_sampler_state(0, 11, 11)",
                                    "set_sampler_state(0, 12, 9)",
                                    "set_sampler_state(1, 13, 14)",
                                    "set_sampler_state(1, 8, 13)",
                                    "set_sampler_state(1, 9, 12)",
                                    "set_sampler_state(1, 14, 14)",
                                    "set_sampler_state(1, 11, 13)",
                                    "set_sampler_state(1, 12, 12)",
                                }));
    // Nothing is written to the shader's registers on this device.
    EXPECT_TRUE(m_binding.m_shader->constants().empty());
}

TEST_F(EffectSemanticsTest, WorldTransformOnAFixedFunctionDeviceIsWorldTimesProjection)
{
    m_device.set_fixed_function(true);
    m_parameters.m_projection = Matrix4x4<float>(2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1);

    // A control at the origin with the identity world: the projection itself.
    m_device.clear_calls();
    // The world is still the identity from the fresh parameters, so the product equals the
    // projection, and applying it clears the world-projection dirty bit.
    apply("wts", 0);
    EXPECT_EQ(m_device.calls(),
              (std::vector<std::string>{"set_world_transform(2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1)"}));
    EXPECT_EQ(m_parameters.m_dirty_flags & RenderParameters::dirty_world_projection, 0u);

    // A clean bit keeps the cached product; a new world sets it again.
    m_parameters.m_world = Matrix4x4<float>(3.0f);
    m_device.clear_calls();
    apply("wts", 0);
    EXPECT_EQ(m_device.calls()[0], "set_world_transform(2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1)");
    // set_world sets both low dirty bits.
    m_parameters.set_world(Matrix4x4<float>(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1));
    EXPECT_EQ(m_parameters.m_dirty_flags & 3u, 3u);
    m_device.clear_calls();
    apply("wts", 0);
    // The world's fourth row (10, 20, 0, 1) times the projection gives 10*(2, 0, 0, 0) + 20*(0,
    // -2, 0, 0) + (-1, 1, 0, 1) = (19, -39, 0, 1).
    EXPECT_EQ(m_device.calls()[0], "set_world_transform(2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1, 0, 19, -39, 0, 1)");
    EXPECT_TRUE(m_binding.m_shader->constants().empty());

    // The viewport and texture sizes reach the registers on every device.
    m_context->textures[0] = texture("small.png");
    apply("ivds", 0);
    apply("sis", 1);
    EXPECT_EQ(m_binding.m_shader->constant(0), (std::array<float, 4>{800, 600, 0.00125f, 1.0f / 600}));
    // small.png is 4x2: 0.5/4 = 0.125 and 0.5/2 = 0.25.
    EXPECT_EQ(m_binding.m_shader->constant(1), (std::array<float, 4>{4, 2, 0.125f, 0.25f}));
}
