#pragma once

#include <memory>

#include "kq/render_system/EffectSemanticRegistry.h"

namespace kq::render_system {

// A static object of this class registers one semantic before the entry point.
class EffectSemanticRegistration
{
public:
    explicit EffectSemanticRegistration(const std::shared_ptr<BaseEffectSemantic>& semantic)
    {
        EffectSemanticRegistry::instance().add(semantic);
    }
};

} // namespace kq::render_system
