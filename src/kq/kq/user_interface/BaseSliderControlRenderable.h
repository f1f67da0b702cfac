#pragma once

#include <memory>

#include "kq/user_interface/BaseButtonControlRenderable.h"

namespace kq::user_interface {

// The look of a slider. Sliders cannot be copied: their looks hold
// primitives that are not shared.
class BaseSliderControlRenderable : public BaseButtonControlRenderable
{
public:
    BaseSliderControlRenderable() = default;
    ~BaseSliderControlRenderable() override;

    // The unreachable-point exception.
    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;
};

} // namespace kq::user_interface
