/*
 * Tests effects and their passes as loaded through the resource manager and applied to a recording
 * device. A pass binds its textures and sampler states, then its render states, then for each
 * shader binding writes the semantics' registers before activating the shader, and finally draws
 * the primitive. Further tests cover several passes rendered through a material instance, a pass
 * without shaders, the stored file's layout and unchanged saving, pass id names, and broken files
 * being refused at load without leaving a cache entry.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RenderSystemFixture.h"
#include "kq/Exception.h"
#include "kq/graphics/DynamicPrimitive.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderPassId.h"
#include "kq/render_system/TextVertex.h"

using kq::graphics::DynamicPrimitive;
using kq::render_system::Effect;
using kq::render_system::EffectPass;
using kq::render_system::MaterialContext;
using kq::render_system::RenderPassId;
using kq::render_system::TextVertex;
using kq::test_support::RecordingShader;
using kq::test_support::RecordingTexture;
using kq::resource_manager::ResourceID;
using render_system_fixture::render_state;
using render_system_fixture::replaced;
using render_system_fixture::RenderSystemFixture;

namespace {

// A quad: four vertices, two triangles.
void fill_quad(DynamicPrimitive<TextVertex>& primitive)
{
    // Positions (i % 2, i / 2) give (0, 0), (1, 0), (0, 1), (1, 1); the indices form two triangles
    // sharing the edge from vertex 1 to vertex 2.
    for (int i = 0; i < 4; ++i) {
        primitive.vertices.push_back(kq::render_system::make_text_vertex(float(i % 2), float(i / 2), 0.0f, 0.0f,
                                                                         0.0f, 1.0f, 1.0f, 1.0f, 1.0f));
    }
    primitive.indices = {0, 1, 2, 2, 1, 3};
}

std::string name_of(const std::shared_ptr<kq::graphics::DeviceShader>& shader)
{
    // The recording shader's name is how the device log refers to it, so expected call strings can
    // be built from it.
    return std::dynamic_pointer_cast<RecordingShader>(shader)->name();
}

class EffectTest : public RenderSystemFixture
{
protected:
    // The effect stored as "ui.fx", loaded back through the manager.
    std::shared_ptr<Effect> stored_ui_effect(size_t passes = 1)
    {
        Effect effect;
        for (size_t i = 0; i < passes; ++i) {
            // Each pass is a separate copy of ui_pass.
            effect.m_passes.push_back(ui_pass());
        }
        // The stored text is kept for tests that inspect or edit the file.
        m_ui_text = store_effect("ui.fx", effect);
        // Loading back through the manager means the tests see what the file produced, not the
        // in-memory effect.
        return get<Effect>("rt_effect", "ui.fx");
    }

    std::string m_ui_text;
};

} // namespace

TEST_F(EffectTest, SavedEffectLoadsBackAndAppliesSamplersStatesSemanticsThenDraws)
{
    const std::shared_ptr<Effect> effect = stored_ui_effect();
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->m_passes.size(), 1u);
    const EffectPass& pass = effect->m_passes[0];
    EXPECT_EQ(pass.m_id, kq::render_system::rpi_ui);
    ASSERT_EQ(pass.m_shaders.size(), 2u);
    // The bindings hold the cached shaders and the registry's semantics.
    EXPECT_EQ(pass.m_shaders[0].m_shader, vertex_shader());
    EXPECT_EQ(pass.m_shaders[1].m_effect_semantics[0].m_semantic, render_system_fixture::semantic("ms"));

    auto context = std::make_shared<MaterialContext>();
    context->textures[0] = texture("atlas.png");
    DynamicPrimitive<TextVertex> primitive(&m_device);
    fill_quad(primitive);
    auto parameters = this->parameters();
    parameters.m_material_context = context;
    parameters.m_primitive = &primitive;

    m_device.clear_calls();
    // Expected: the vertex shader's registers 0 to 3 hold the identity world from "wts" and
    // register 4 the viewport from "ivds"; the pixel shader's registers 0 to 3 come from "ms" with
    // a default context; the quad is drawn as 2 triangles over 4 vertices.
    pass.apply(parameters);
    const std::string atlas = std::dynamic_pointer_cast<RecordingTexture>(context->textures[0])->name();
    const std::string vertex = name_of(vertex_shader());
    const std::string pixel = name_of(pixel_shader());
    // Each binding's semantics write its registers before its shader is
    // activated: a device takes the registers along when it binds the shader.
    EXPECT_EQ(m_device.calls(), (std::vector<std::string>{
                                    "set_texture(" + atlas + ", 0)",
                                    "set_sampler_state(0, 0, 2)",
                                    "set_sampler_state(0, 1, 2)",
                                    "set_render_state(5, 1)",
                                    "set_render_state(6, 17)",
                                    "set_constant(" + vertex + ", 0, 1, 0, 0, 0)",
                                    "set_constant(" + vertex + ", 1, 0, 1, 0, 0)",
                                    "set_constant(" + vertex + ", 2, 0, 0, 1, 0)",
                                    "set_constant(" + vertex + ", 3, 0, 0, 0, 1)",
                                    "set_constant(" + vertex + ", 4, 800, 600, 0.00125, 0.00166667)",
                                    "activate(" + vertex + ")",
                                    "set_constant(" + pixel + ", 0, 1, 1, 1, 1)",
                                    "set_constant(" + pixel + ", 1, 1, 1, 1, 1)",
                                    "set_constant(" + pixel + ", 2, 0, 0, 0, 0)",
                                    "set_constant(" + pixel + ", 3, 0, 0, 0, 0)",
                                    "activate(" + pixel + ")",
                                    "draw_indexed_user_primitives(0, 2, 4, indices, vertices, 0x821)",
                                }));
    // The log prints 1/600 rounded, but the register holds the full float.
    EXPECT_EQ(vertex_shader()->constant(4), (std::array<float, 4>{800, 600, 1.0f / 800, 1.0f / 600}));
    EXPECT_EQ(pixel_shader()->highest_register(), 3u);
}

TEST_F(EffectTest, EveryPassDrawsThePrimitiveOnceMore)
{
    Effect effect;
    // ui_pass(1) takes its texture from channel 1, which the instance's context leaves empty.
    effect.m_passes = {ui_pass(), ui_pass(1)};
    effect.m_passes[1].m_shader_states = {render_state("cull_mode", "cull_mode_none")};
    effect.m_passes[1].m_id = kq::render_system::rpi_transparency;
    store_effect("two.fx", effect);
    kq::render_system::Material material;
    material.effects["default"] = get<Effect>("rt_effect", "two.fx");
    store_material("two.rm", material);

    kq::render_system::MaterialInstance instance(get<kq::render_system::Material>("rt_material", "two.rm"));
    instance.context->textures[0] = texture("atlas.png");
    DynamicPrimitive<TextVertex> primitive(&m_device);
    fill_quad(primitive);
    auto parameters = this->parameters();
    m_device.clear_calls();
    // render draws the primitive once per pass and leaves the instance's context and the primitive
    // in the parameters.
    instance.render(parameters, primitive);

    EXPECT_EQ(m_device.calls_starting_with("draw_").size(), 2u);
    // Each pass with its own states; the second pass's channel 1 is empty.
    EXPECT_EQ(m_device.calls_starting_with("set_render_state(3, 10)").size(), 1u);
    EXPECT_EQ(m_device.calls_starting_with("set_texture(null, 0)").size(), 1u);
    EXPECT_EQ(parameters.m_material_context, instance.context);
    EXPECT_EQ(parameters.m_primitive, &primitive);
}

TEST_F(EffectTest, PassWithoutShadersSetsSamplersAndStatesAndDraws)
{
    // Channel 3 is empty in a fresh context, so the texture is bound as null.
    EffectPass pass = ui_pass(3);
    pass.m_shaders.clear();
    auto parameters = this->parameters();
    parameters.m_material_context = std::make_shared<MaterialContext>();
    DynamicPrimitive<TextVertex> primitive(&m_device);
    parameters.m_primitive = &primitive;
    m_device.clear_calls();
    // The empty primitive is still drawn, through the non-indexed call with a zero count and null
    // data.
    pass.apply(parameters);
    EXPECT_EQ(m_device.calls(), (std::vector<std::string>{
                                    "set_texture(null, 0)",
                                    "set_sampler_state(0, 0, 2)",
                                    "set_sampler_state(0, 1, 2)",
                                    "set_render_state(5, 1)",
                                    "set_render_state(6, 17)",
                                    "draw_user_primitives(0, 0, null, 0x821)",
                                }));
}

TEST_F(EffectTest, FileHoldsTheNamedElementsInOrderAndSavesBackUnchanged)
{
    const std::shared_ptr<Effect> effect = stored_ui_effect(2);
    // Expected elements in file order; the second "<pass" confirms the two passes follow one
    // another.
    const std::vector<std::string> in_order = {
        "<_this",          "<passes_count>2</passes_count>",
        "<pass",           "<Base",
        "<m_shader_states", "<state>alpha_blend_enable</state>",
        "<value>true</value>", "<shaders>2</shaders>",
        "<shader",         "<shader_id",
        "<m_name>transform_2d.vsh</m_name>", "<m_effect_semantics",
        "<m_constatnt_index>0</m_constatnt_index>", "<semantic_id",
        "<m_name>wts</m_name>", "<semantic",
        "<samplers>1</samplers>", "<sampler",
        "<m_states",       "<state>adderss_u</state>",
        "<value>address_clamp</value>", "<m_channel>0</m_channel>",
        "<m_sampler_index>0</m_sampler_index>", "<id_name>ui</id_name>",
        "<pass",
    };
    size_t at = 0;
    for (const std::string& element : in_order) {
        const size_t found = m_ui_text.find(element, at);
        ASSERT_NE(found, std::string::npos) << element << " after position " << at << " in\n" << m_ui_text;
        // Searching again from one past the last match requires each element to start after the
        // previous one.
        at = found + 1;
    }

    std::ostringstream again;
    effect->save(again);
    // Saving the loaded effect must reproduce the stored text exactly.
    EXPECT_EQ(again.str(), m_ui_text);
}

TEST_F(EffectTest, PassIdNames)
{
    const std::vector<std::pair<RenderPassId, std::string>> names = {
        {kq::render_system::rpi_undef, "undef"}, {kq::render_system::rpi_mrt, "mrt"},
        {kq::render_system::rpi_mrt_light, "mrt_light"}, {kq::render_system::rpi_decal, "decal"},
        {kq::render_system::rpi_transparency, "transparency"}, {kq::render_system::rpi_ui, "ui"},
    };
    for (const auto& entry : names) {
        EXPECT_EQ(kq::render_system::to_string(entry.first), entry.second);
        EXPECT_EQ(kq::render_system::render_pass_id_from_string(entry.second), entry.first);
    }
    // "ui" stands for 16.
    EXPECT_EQ(kq::render_system::render_pass_id_from_string("ui"), 16u);
    // Lookup by name is case-sensitive and throws for an unknown name.
    EXPECT_THROW(kq::render_system::render_pass_id_from_string("UI"), kq::Exception);
    // A value without a name throws rather than returning an empty string.
    EXPECT_THROW(kq::render_system::to_string(RenderPassId(3)), kq::Exception);
}

// Indices and names in effect files are checked when the effect loads.
TEST_F(EffectTest, BrokenIndicesAndNamesAreRefusedAtLoad)
{
    // Only the stored text is needed; each case edits one piece of it.
    stored_ui_effect();
    struct Case
    {
        const char* m_what;
        const char* m_from;
        const char* m_to;
    };
    const Case cases[] = {
        {"channel beyond the context", "<m_channel>0</m_channel>", "<m_channel>5</m_channel>"},
        {"negative channel", "<m_channel>0</m_channel>", "<m_channel>-1</m_channel>"},
        {"sampler the devices lack", "<m_sampler_index>0</m_sampler_index>", "<m_sampler_index>8</m_sampler_index>"},
        {"register beyond the shader's", "<m_constatnt_index>4</m_constatnt_index>",
         "<m_constatnt_index>5</m_constatnt_index>"},
        {"negative register", "<m_constatnt_index>4</m_constatnt_index>", "<m_constatnt_index>-1</m_constatnt_index>"},
        {"unregistered semantic", "<m_name>ivds</m_name>", "<m_name>ivdz</m_name>"},
        {"missing shader", "transform_2d.vsh", "missing.vsh"},
        {"pass id in capitals", "<id_name>ui</id_name>", "<id_name>UI</id_name>"},
    };
    for (const Case& broken : cases) {
        // replaced swaps one substring of the good file, so each case breaks exactly one thing.
        m_streams->put("rt_effect", "broken.fx", replaced(m_ui_text, broken.m_from, broken.m_to));
        EXPECT_THROW(get<Effect>("rt_effect", "broken.fx"), kq::Exception) << broken.m_what;
        // A failed load leaves no cache entry, so the same name can be stored and loaded again in
        // the next case.
        EXPECT_FALSE(m_manager->context_for(ResourceID("rt_effect", "broken.fx", 0))
                         ->is_cached(ResourceID("rt_effect", "broken.fx", 0)))
            << broken.m_what;
    }
    // A file that was never stored throws as well.
    EXPECT_THROW(get<Effect>("rt_effect", "absent.fx"), kq::Exception);
}
