#pragma once

#include "kq/user_interface/BaseSliderControl.h"

namespace kq::user_interface {

// The toolkit's slider with its own look; its thumb and glow reach past the
// control's rectangle, so it never clips.
class SimpleSliderControl : public BaseSliderControl
{
public:
    explicit SimpleSliderControl(UserInterfaceContext* context);
    ~SimpleSliderControl() override;
};

} // namespace kq::user_interface
