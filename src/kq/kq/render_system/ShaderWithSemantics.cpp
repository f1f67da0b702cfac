/*
 * Loads and checks a shader binding. find_shader resolves the saved id through the current
 * resource context manager. check_registers then tests every semantic's register range against the
 * count the shader declares, so a mismatched archive throws at load. shader_id guards saving.
 */
#include "kq/render_system/ShaderWithSemantics.h"

#include <string>

#include "kq/Exception.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::render_system {

void ShaderWithSemantics::check_registers() const
{
    if (!m_shader) {
        KQ_THROW_UNREACHABLE("ShaderWithSemantics: no shader");
    }
    // The arithmetic is 64-bit, so first + count cannot overflow even for the largest int32 index.
    const int64_t declared = m_shader->declared_registers();
    for (const SemanticWithConstantIndex& binding : m_effect_semantics) {
        const int64_t first = binding.m_constant_index;
        // A binding with no semantic counts as zero registers, so only its start index is tested.
        const int64_t count = binding.m_semantic ? binding.m_semantic->register_count() : 0;
        // For example, with 8 declared registers, a 4-register semantic at index 4 fits (4 + 4 =
        // 8) but one at index 5 does not (9 > 8).
        if (first < 0 || first + count > declared) {
            KQ_THROW_UNREACHABLE("semantic \"" + (binding.m_semantic ? binding.m_semantic->name().name() : "")
                                 + "\" at register " + std::to_string(first) + " outside the "
                                 + std::to_string(declared) + " registers of " + m_shader->id().m_name);
        }
    }
}

const resource_manager::ResourceID& ShaderWithSemantics::shader_id() const
{
    if (!m_shader) {
        KQ_THROW_UNREACHABLE("ShaderWithSemantics: no shader to write");
    }
    return m_shader->id();
}

std::shared_ptr<graphics::DeviceShader> ShaderWithSemantics::find_shader(const resource_manager::ResourceID& id)
{
    std::shared_ptr<graphics::DeviceShader> shader;
    // With no current manager the shader stays null, and the same exception below is thrown.
    if (const auto manager = resource_manager::ResourceContextManager::current()) {
        // dynamic_pointer_cast yields null when the id names a resource that is not a
        // DeviceShader, so that case also throws.
        shader = std::dynamic_pointer_cast<graphics::DeviceShader>(manager->get_resource(id));
    }
    if (!shader) {
        KQ_THROW_UNREACHABLE("no shader \"" + id.m_name + "\" of type \"" + id.type().name() + "\"");
    }
    return shader;
}

} // namespace kq::render_system
