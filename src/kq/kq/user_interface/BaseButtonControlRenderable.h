#pragma once

#include "kq/user_interface/BaseControlRenderable.h"

namespace kq::user_interface {

// The look of a button: also told of a click, before the button's own
// click callback runs.
class BaseButtonControlRenderable : public BaseControlRenderable
{
public:
    BaseButtonControlRenderable() = default;
    ~BaseButtonControlRenderable() override;

    virtual void on_click() {}

protected:
    BaseButtonControlRenderable(const BaseButtonControlRenderable& other) = default;
};

} // namespace kq::user_interface
