/*
 * Builds the single drawing pass shared by the user interface and text, and saves it as shader,
 * effect and material entries of the main archive. add_effects writes both shader files first,
 * because the pass holds references to them. ui_pass then fills in render and sampler states by
 * name, binds semantics to registers, and has the bindings and the sampler check themselves; any
 * unknown name throws. add_effect_and_material saves the same pass under two base names, each
 * effect wrapped in a material under the "ui" key.
 */
#include "EffectData.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "ResourceData.h"
#include "ShaderReference.h"
#include "kq/graphics/ShaderFile.h"
#include "kq/graphics/ShaderPrograms.h"
#include "kq/graphics/StateNameTable.h"
#include "kq/render_system/Effect.h"
#include "kq/render_system/EffectSemanticRegistry.h"
#include "kq/render_system/Material.h"

namespace kq::data_generator {

namespace {

using graphics::StateNameTable;
using resource_manager::ResourceID;

// An unknown name would load as id 0 without a word, so every name must be
// one of its table's.
int32_t checked_id(const StateNameTable& table, const std::string& name)
{
    const int32_t id = table.id_of(name);
    // A round trip through both directions of the table: a name that comes back different was not
    // in the table.
    if (table.name_of(id) != name) {
        throw std::runtime_error("\"" + name + "\" is not a state or value name");
    }
    return id;
}

graphics::ShaderState render_state(const std::string& state, const std::string& value)
{
    return {checked_id(StateNameTable::render_states(), state),
            checked_id(StateNameTable::render_state_values(), value)};
}

graphics::SamplerState sampler_state(const std::string& state, const std::string& value)
{
    return {checked_id(StateNameTable::sampler_states(), state),
            checked_id(StateNameTable::sampler_state_values(), value)};
}

render_system::SemanticWithConstantIndex semantic(const char* name, uint32_t first_register)
{
    // Semantics are looked up by name in the engine's registry; an empty result throws instead of
    // binding nothing.
    auto found = render_system::EffectSemanticRegistry::instance().find(low_level_logic::NamedId(name));
    if (!found) {
        throw std::runtime_error(std::string("no semantic \"") + name + "\"");
    }
    return {int32_t(first_register), found};
}

// Writes the shader file and returns a reference to it for the effects.
std::shared_ptr<ShaderReference> add_shader(DataSet& data, const char* type, const std::string& name,
                                            graphics::ShaderStage stage, const char* program, uint32_t registers)
{
    // A short text file, for example "kq_shader 1\nstage vertex\nprogram ...\nregisters N\n", with
    // the program and register count from the engine's shader program table.
    const std::string text = std::string("kq_shader 1\nstage ") + (stage == graphics::shs_vertex ? "vertex" : "pixel")
                             + "\nprogram " + program + "\nregisters " + std::to_string(registers) + "\n";
    std::istringstream check(text);
    // The text goes through the engine's parser before it is stored; the parsed result is not
    // kept.
    graphics::ShaderFile::parse(check, stage);
    data.add_archive_entry(main_archive, "shaders/" + name, text);
    // Effects refer to the shader by type and file name only, with the stage and register count
    // kept alongside.
    return std::make_shared<ShaderReference>(ResourceID(type, name, 0), stage, registers);
}

// The pass every user-interface drawable uses: without scissor and blending
// on, clipping and transparency would silently do nothing.
render_system::EffectPass ui_pass(const std::shared_ptr<ShaderReference>& vertex,
                                  const std::shared_ptr<ShaderReference>& pixel)
{
    render_system::EffectPass pass;
    // With culling and the depth test off, 2D quads draw whatever their winding and in the order
    // they are submitted.
    pass.m_shader_states = {
        render_state("scissor_test_enable", "true"),
        render_state("alpha_blend_enable", "true"),
        render_state("source_blend", "blend_source_alpha"),
        render_state("destination_blend", "blend_inverse_source_alpha"),
        render_state("cull_mode", "cull_mode_none"),
        render_state("z_enable", "false"),
    };

    render_system::ShaderWithSemantics vertex_binding;
    vertex_binding.m_shader = vertex;
    vertex_binding.m_effect_semantics = {semantic("wts", graphics::sp_transform_2d_world_register),
                                         semantic("ivds", graphics::sp_transform_2d_viewport_register)};
    render_system::ShaderWithSemantics pixel_binding;
    pixel_binding.m_shader = pixel;
    pixel_binding.m_effect_semantics = {semantic("ms", graphics::sp_modulate_add_material_register)};
    pass.m_shaders = {vertex_binding, pixel_binding};
    // Each binding checks its registers only after both the shader and its semantics are set.
    for (const auto& binding : pass.m_shaders) {
        binding.check_registers();
    }

    render_system::Sampler sampler;
    sampler.m_sampler_index = 0;
    sampler.m_channel = 0;
    // Clamped addressing keeps linear filtering at a texture's edge from sampling the opposite
    // edge; no mip filter means only the top level is used.
    sampler.m_states = {
        sampler_state("adderss_u", "address_clamp"), sampler_state("adderss_v", "address_clamp"),
        sampler_state("mag_filter", "filter_linear"), sampler_state("min_filter", "filter_linear"),
        sampler_state("mip_filter", "filter_none"),
    };
    sampler.check();
    pass.m_samplers = {sampler};
    pass.m_id = render_system::rpi_ui;
    return pass;
}

// The effect and the material of the same base name.
void add_effect_and_material(DataSet& data, const std::string& base, const render_system::EffectPass& pass)
{
    auto effect = std::make_shared<render_system::Effect>();
    effect->set_id(ResourceID("rt_effect", base + ".fx", 0));
    effect->m_passes = {pass};
    std::ostringstream effect_file;
    effect->save(effect_file);
    // The entry path comes from the effect's id, for example "effects/ui_textured_2d.fx".
    data.add_archive_entry(main_archive, "effects/" + effect->id().m_name, effect_file.str());

    render_system::Material material;
    material.set_id(ResourceID("rt_material", base + ".rm", 0));
    // The material holds the same effect object that was just saved, under the key "ui".
    material.effects["ui"] = effect;
    std::ostringstream material_file;
    material.save(material_file);
    data.add_archive_entry(main_archive, "materials/" + material.id().m_name, material_file.str());
}

} // namespace

void add_effects(DataSet& data)
{
    const auto vertex = add_shader(data, "rt_vertex_shader", "transform_2d.vsh", graphics::shs_vertex,
                                   graphics::sp_transform_2d, graphics::sp_transform_2d_registers);
    const auto pixel = add_shader(data, "rt_pixel_shader", "modulate_add.psh", graphics::shs_pixel,
                                  graphics::sp_modulate_add, graphics::sp_modulate_add_registers);
    const render_system::EffectPass pass = ui_pass(vertex, pixel);
    add_effect_and_material(data, "ui_textured_2d", pass);
    // The text effect is a copy of the same pass, so both materials draw identically.
    add_effect_and_material(data, "default_font", pass);
}

} // namespace kq::data_generator
