/*
 * clone returns the pointer it is handed, so every clone of a semantic is the same object.
 */
#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

BaseEffectSemantic::~BaseEffectSemantic() = default;

std::shared_ptr<BaseEffectSemantic> BaseEffectSemantic::clone(const std::shared_ptr<BaseEffectSemantic>& self) const
{
    return self;
}

} // namespace kq::render_system
