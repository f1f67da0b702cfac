#pragma once

#include <map>
#include <memory>
#include <string>

#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

// The semantics by name, one instance each. Filled during static
// initialisation (EffectSemanticRegistration), read-only afterwards, so
// loading threads look semantics up without a lock.
class EffectSemanticRegistry
{
public:
    static EffectSemanticRegistry& instance();

    // Under the semantic's name; a name already present keeps its semantic.
    void add(const std::shared_ptr<BaseEffectSemantic>& semantic);
    // The semantic of that name, or empty.
    std::shared_ptr<BaseEffectSemantic> find(const low_level_logic::NamedId& name) const;
    size_t size() const { return m_semantics.size(); }

private:
    std::map<std::string, std::shared_ptr<BaseEffectSemantic>> m_semantics;
};

} // namespace kq::render_system
