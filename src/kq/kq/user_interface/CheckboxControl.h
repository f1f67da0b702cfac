#pragma once

#include "kq/user_interface/BaseCheckboxControl.h"

namespace kq::user_interface {

// The toolkit's check box with its own look, 50 x 50 pixels.
class CheckboxControl : public BaseCheckboxControl
{
public:
    explicit CheckboxControl(UserInterfaceContext* context);
    ~CheckboxControl() override;
};

} // namespace kq::user_interface
