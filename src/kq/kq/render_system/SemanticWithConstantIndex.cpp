/*
 * Serialisation helpers for a semantic binding. Saving needs a semantic whose name it writes.
 * Loading maps the saved name to the registry's shared instance, whose fields the archive then
 * overwrites in place.
 */
#include "kq/render_system/SemanticWithConstantIndex.h"

#include "kq/Exception.h"
#include "kq/render_system/EffectSemanticRegistry.h"

namespace kq::render_system {

const BaseEffectSemantic& SemanticWithConstantIndex::registered_semantic() const
{
    if (!m_semantic) {
        KQ_THROW_UNREACHABLE("SemanticWithConstantIndex: no semantic to write");
    }
    return *m_semantic;
}

std::shared_ptr<BaseEffectSemantic> SemanticWithConstantIndex::find_semantic(const low_level_logic::NamedId& name)
{
    std::shared_ptr<BaseEffectSemantic> semantic = EffectSemanticRegistry::instance().find(name);
    // An unknown name throws here instead of returning a null semantic.
    if (!semantic) {
        KQ_THROW_UNREACHABLE("effect semantic \"" + name.name() + "\" is not registered");
    }
    return semantic;
}

} // namespace kq::render_system
