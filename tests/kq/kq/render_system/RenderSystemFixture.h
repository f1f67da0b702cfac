/*
 * SetUp points the device at 800 by 600, registers it and makes its registry current. It maps each
 * resource type name to a context reading from m_streams, makes the manager current and stores the
 * shader and texture files that everything else loads. get builds a resource id with last field 0
 * and casts the result. ui_pass, store_effect and store_material let tests write resources as
 * files that the manager then loads. TearDown clears both current pointers, manager first, so no
 * test leaves them pointing into a destroyed fixture.
 */
#pragma once

// A recording device in slot 0 of the device registry and a resource
// context manager over files in memory, with the contexts of shaders,
// textures, effects, materials and bitmap fonts; helpers that build effects
// and materials in code and store them as files through their own save.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/RecordingGraphicsDevice.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/ShaderResourceContext.h"
#include "kq/graphics/StateNameTable.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/kq/graphics/TextureFiles.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/render_system/Effect.h"
#include "kq/render_system/EffectResourceContext.h"
#include "kq/render_system/EffectSemanticRegistry.h"
#include "kq/render_system/FontResourceContext.h"
#include "kq/render_system/Material.h"
#include "kq/render_system/MaterialResourceContext.h"
#include "kq/render_system/RenderContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace render_system_fixture {

using kq::resource_manager::ResourceID;

inline std::shared_ptr<kq::render_system::BaseEffectSemantic> semantic(const char* name)
{
    // Looks the semantic up by name in the process-wide registry.
    return kq::render_system::EffectSemanticRegistry::instance().find(kq::low_level_logic::NamedId(name));
}

inline kq::graphics::ShaderState render_state(const char* state, const char* value)
{
    // Turns state and value names into the numeric ids a ShaderState holds, through the
    // render-state name tables.
    return {kq::graphics::StateNameTable::render_states().id_of(state),
            kq::graphics::StateNameTable::render_state_values().id_of(value)};
}

inline kq::graphics::SamplerState sampler_state(const char* state, const char* value)
{
    return {kq::graphics::StateNameTable::sampler_states().id_of(state),
            kq::graphics::StateNameTable::sampler_state_values().id_of(value)};
}

// The text with the first "from" in it replaced by "to"; a missing "from" fails the test.
inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // A missing "from" marks the test failed but still returns the text unchanged, so the caller
    // keeps running.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class RenderSystemFixture : public ::testing::Test
{
protected:
    // The two shader files SetUp stores, in the text form the shader context reads; their program
    // lines name transform_2d and modulate_add.
    static constexpr const char* vertex_file = "kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 5\n";
    static constexpr const char* pixel_file = "kq_shader 1\nstage pixel\nprogram modulate_add\nregisters 4\n";

    void SetUp() override
    {
        m_device.m_width = 800;
        m_device.m_height = 600;
        m_registry->add_device(&m_device);
        kq::graphics::GraphicsDeviceContext::set_current(m_registry);

        auto& contexts = m_manager->contexts();
        // One shader context serves both the vertex and the pixel type name; the font context
        // below likewise serves fonts and their character tables.
        const auto shaders = std::make_shared<kq::graphics::ShaderResourceContext>(m_streams);
        contexts["rt_pixel_shader"] = shaders;
        contexts["rt_vertex_shader"] = shaders;
        contexts["rt_texture"] = std::make_shared<kq::graphics::TextureResourceContext>(m_streams);
        contexts["rt_effect"] = std::make_shared<kq::render_system::EffectResourceContext>(m_streams);
        contexts["rt_material"] = std::make_shared<kq::render_system::MaterialResourceContext>(m_streams);
        const auto fonts = std::make_shared<kq::render_system::FontResourceContext>(m_streams);
        contexts["rt_font"] = fonts;
        contexts["rt_font_implementation"] = fonts;
        // The manager is made current only after all its contexts are in place.
        kq::resource_manager::ResourceContextManager::set_current(m_manager);

        m_streams->put("rt_vertex_shader", "transform_2d.vsh", vertex_file);
        m_streams->put("rt_pixel_shader", "modulate_add.psh", pixel_file);
        // A plain 512 by 256 white texture and a 4 by 2 colored one.
        m_streams->put("rt_texture", "atlas.png", texture_files::flat_png(512, 256, 255, 255, 255));
        m_streams->put("rt_texture", "small.png", texture_files::flat_png(4, 2, 10, 20, 30));
    }

    void TearDown() override
    {
        kq::resource_manager::ResourceContextManager::set_current(nullptr);
        kq::graphics::GraphicsDeviceContext::set_current(nullptr);
    }

    template <class T>
    std::shared_ptr<T> get(const char* type, const std::string& name)
    {
        // dynamic_pointer_cast yields null for a resource of another type, so a type mismatch
        // returns null, while errors from get_resource, such as a missing file, still throw.
        return std::dynamic_pointer_cast<T>(m_manager->get_resource(ResourceID(type, name, 0)));
    }

    std::shared_ptr<kq::graphics::DeviceShader> vertex_shader()
    {
        return get<kq::graphics::DeviceShader>("rt_vertex_shader", "transform_2d.vsh");
    }

    std::shared_ptr<kq::graphics::DeviceShader> pixel_shader()
    {
        return get<kq::graphics::DeviceShader>("rt_pixel_shader", "modulate_add.psh");
    }

    std::shared_ptr<kq::graphics::DeviceTexture> texture(const std::string& name)
    {
        return get<kq::graphics::DeviceTexture>("rt_texture", name);
    }

    // A user-interface pass: sampler 0 reads channel `channel` with clamped
    // addressing, blending on, the 2D vertex program fed by "wts" and "ivds",
    // the pixel program by "ms".
    kq::render_system::EffectPass ui_pass(int32_t channel = 0)
    {
        kq::render_system::EffectPass pass;
        kq::render_system::Sampler sampler;
        sampler.m_sampler_index = 0;
        sampler.m_channel = channel;
        sampler.m_states = {sampler_state("adderss_u", "address_clamp"), sampler_state("adderss_v", "address_clamp")};
        pass.m_samplers.push_back(sampler);
        pass.m_shader_states = {render_state("alpha_blend_enable", "true"),
                                render_state("source_blend", "blend_source_alpha")};
        kq::render_system::ShaderWithSemantics vertex;
        vertex.m_shader = vertex_shader();
        // The vertex program gets "wts" at register 0 and "ivds" at 4; the pixel program gets "ms"
        // at 0.
        vertex.m_effect_semantics = {{0, semantic("wts")}, {4, semantic("ivds")}};
        kq::render_system::ShaderWithSemantics pixel;
        pixel.m_shader = pixel_shader();
        pixel.m_effect_semantics = {{0, semantic("ms")}};
        pass.m_shaders = {vertex, pixel};
        pass.m_id = kq::render_system::rpi_ui;
        return pass;
    }

    // Saves the effect under its own name and returns the file's text.
    std::string store_effect(const std::string& name, kq::render_system::Effect& effect)
    {
        // The id is set before saving, and the file is put under the same name, so
        // get<Effect>("rt_effect", name) later finds it.
        effect.set_id(ResourceID("rt_effect", name, 0));
        std::ostringstream out;
        effect.save(out);
        m_streams->put("rt_effect", name, out.str());
        return out.str();
    }

    std::string store_material(const std::string& name, kq::render_system::Material& material)
    {
        // Same scheme as store_effect, under the rt_material type.
        material.set_id(ResourceID("rt_material", name, 0));
        std::ostringstream out;
        material.save(out);
        m_streams->put("rt_material", name, out.str());
        return out.str();
    }

    // Parameters drawing with the recording device.
    kq::render_system::RenderParameters parameters()
    {
        kq::render_system::RenderParameters result;
        // Points at the fixture's render context, so the parameters must not outlive the fixture.
        result.m_render_context = &m_render_context;
        return result;
    }

    kq::test_support::RecordingGraphicsDevice m_device; // slot 0, never owned by the registry
    std::shared_ptr<kq::graphics::GraphicsDeviceContext> m_registry =
        std::make_shared<kq::graphics::GraphicsDeviceContext>();
    std::shared_ptr<kq::resource_manager::testing::FakeResourceStreamManager> m_streams =
        std::make_shared<kq::resource_manager::testing::FakeResourceStreamManager>();
    // Members are initialized in declaration order; m_streams is declared above, so it already
    // exists when this initializer passes it on. Moving it below would hand the manager a
    // not-yet-constructed pointer.
    std::shared_ptr<kq::resource_manager::ResourceContextManager> m_manager =
        std::make_shared<kq::resource_manager::ResourceContextManager>(m_streams);
    // The no-op deleter lets the render context hold the device as a shared pointer while the
    // fixture member keeps ownership; m_device is declared earlier, so it exists by then.
    kq::render_system::RenderContext m_render_context{
        std::shared_ptr<kq::graphics::GraphicsDevice>(&m_device, [](kq::graphics::GraphicsDevice*) {})};
};

} // namespace render_system_fixture
