/*
 * Keeps the single process-wide table of effect semantics, keyed by the string of each semantic's
 * name.
 */
#include "kq/render_system/EffectSemanticRegistry.h"

namespace kq::render_system {

EffectSemanticRegistry& EffectSemanticRegistry::instance()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initialisers always find it constructed.
    static EffectSemanticRegistry registry;
    return registry;
}

void EffectSemanticRegistry::add(const std::shared_ptr<BaseEffectSemantic>& semantic)
{
    m_semantics.emplace(semantic->name().name(), semantic);
}

std::shared_ptr<BaseEffectSemantic> EffectSemanticRegistry::find(const low_level_logic::NamedId& name) const
{
    const auto found = m_semantics.find(name.name());
    return found != m_semantics.end() ? found->second : nullptr;
}

} // namespace kq::render_system
