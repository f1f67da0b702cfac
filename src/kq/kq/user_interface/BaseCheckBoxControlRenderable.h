#pragma once

#include <memory>

#include "kq/user_interface/BaseButtonControlRenderable.h"

namespace kq::user_interface {

// The look of a check box. Check boxes cannot be copied: their looks hold
// primitives that are not shared.
class BaseCheckBoxControlRenderable : public BaseButtonControlRenderable
{
public:
    BaseCheckBoxControlRenderable() = default;
    ~BaseCheckBoxControlRenderable() override;

    // The unreachable-point exception.
    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;
};

} // namespace kq::user_interface
