#pragma once

#include "kq/input_system/BaseInput.h"

namespace kq::input_system {

// An axis: it posts only its changes.
class AnalogInput : public BaseInput
{
public:
    using BaseInput::BaseInput;
};

} // namespace kq::input_system
